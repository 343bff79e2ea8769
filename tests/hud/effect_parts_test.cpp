/*
 * Checks two small components, EffectClip and UiFlourishAnim, by building throwaway scenes and
 * stepping a test world frame by frame. A clip gets its scroll view through SetInit, does its work
 * on the next step, and is judged by the rectangle written into the particle and mesh renderers'
 * own materials while the shared material stays untouched. A flourish is judged by the sprite its
 * image shows after a step and by a Ref to its object turning empty once the animation state has
 * run out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/EffectClip.h"
#include "hud/UiFlourishAnim.h"
#include "support/World.h"

namespace {

using engine::Vector4;

// Every call makes a new material, so two renderers share one only when they are handed the same
// pointer. That lets a test compare pointers to see whether a renderer still draws with the shared
// material.
std::shared_ptr<engine::Material> Additive() { return std::make_shared<engine::Material>("Particles/Additive", "spark"); }

// A scroll view of 400 x 200 centred at (100, 50) under a canvas scaled by 0.5, and an effect
// with a particle system (and its renderer), an inactive particle child, a mesh child and a
// sprite child, all drawing with one shared material.
struct EffectClipTest : ::testing::Test {
    // Declared first, so it is built before the members below and destroyed after them.
    testsupport::World world;
    engine::SceneObject* canvas = nullptr;
    engine::RectTransform* scroll = nullptr;
    engine::SceneObject* effect = nullptr;
    std::shared_ptr<engine::Material> shared = Additive();

    void SetUp() override {
        canvas = &engine::SceneObject::Create("Canvas");
        // This scale enters the clip's half sizes: 400 / 2 * 0.5 = 100 and 200 / 2 * 0.5 = 50.
        canvas->transform().SetLocalScale({0.5f, 0.5f, 1});
        auto& view = engine::SceneObject::Create("ScrollView", &canvas->transform());
        scroll = &view.AddComponent<engine::RectTransform>();
        scroll->sizeDelta = {400, 200};
        view.transform().SetPosition({100, 50, 0});

        effect = &engine::SceneObject::Create("Sparkle");
        effect->AddComponent<engine::ParticleSystem>();
        effect->AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(shared);
        auto& later = engine::SceneObject::Create("Later", &effect->transform());
        later.AddComponent<engine::ParticleSystem>();
        later.AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(shared);
        // The child is switched off but keeps its renderer. The clip must still find it, which is
        // why the tests expect three materials and not two.
        later.SetActive(false);
        engine::SceneObject::Create("Mesh", &effect->transform()).AddComponent<engine::Renderer>().SetSharedMaterial(shared);
        engine::SceneObject::Create("Picture", &effect->transform())
            .AddComponent<engine::SpriteRenderer>()
            .SetSharedMaterial(shared);
    }
    // An empty path means the effect itself. Null can mean that the child was not found or that it
    // has no R, so a caller that may meet either has to check before dereferencing.
    template <class R>
    R* RendererOf(const std::string& path) {
        engine::Transform* t = path.empty() ? &effect->transform() : effect->transform().Find(path);
        return t ? t->gameObject().GetComponent<R>() : nullptr;
    }
};

TEST(EffectClipArea, TheAreaIsTheRectangleAroundThePosition) {
    testsupport::World world;
    EffectClip clip;
    clip.m_halfWidth = 100;
    clip.m_halfHeight = 50;
    // The vector holds the low x, low y, high x and high y: 100 - 100, 50 - 50, 100 + 100, 50 +
    // 50. The z of 7 plays no part.
    EXPECT_EQ(clip.CalculateArea({100, 50, 7}), (Vector4{0, 0, 200, 100}));
    EXPECT_EQ(clip.CalculateArea({-10, 0, 0}), (Vector4{-110, -50, 90, 50}));
}

TEST_F(EffectClipTest, TheFirstFrameClipsEveryParticleAndMeshMaterialToTheScaledScrollView) {
    // The canvas handed in is not the scene's; the scene's "Canvas" gives the scale.
    auto& other = engine::SceneObject::Create("OtherCanvas");
    other.transform().SetLocalScale({2, 2, 1});
    auto& clip = effect->AddComponent<EffectClip>();
    clip.SetInit(scroll, &other.transform());
    // SetInit alone leaves the shared material without the property; the same check after the step
    // shows that the clipping did not write to it either.
    EXPECT_FALSE(shared->HasProperty(EffectClip::kAreaProperty));
    world.Step();

    EXPECT_EQ(clip.m_canvas.Get(), canvas);
    EXPECT_FLOAT_EQ(clip.m_canvasScale, 0.5f);
    EXPECT_FLOAT_EQ(clip.m_halfWidth, 100);
    EXPECT_FLOAT_EQ(clip.m_halfHeight, 50);
    ASSERT_EQ(clip.m_materialList.size(), 3u);  // the two particle systems and the mesh
    const Vector4 area{0, 0, 200, 100};
    for (const char* path : {"", "Later"}) {
        SCOPED_TRACE(path);
        auto* r = RendererOf<engine::ParticleSystemRenderer>(path);
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->material());
        EXPECT_EQ(r->material()->shaderName, EffectClip::kShader);
        EXPECT_EQ(r->material()->GetVector(EffectClip::kAreaProperty), area);
    }
    auto* mesh = RendererOf<engine::Renderer>("Mesh");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->material()->GetVector(EffectClip::kAreaProperty), area);
    // Sprites are not clipped, and the shared material stays as authored.
    auto* picture = RendererOf<engine::SpriteRenderer>("Picture");
    EXPECT_EQ(picture->sharedMaterial(), shared);
    EXPECT_EQ(shared->shaderName, "Particles/Additive");
    EXPECT_FALSE(shared->HasProperty(EffectClip::kAreaProperty));

    // The rectangle is taken once.
    scroll->transform().SetPosition({500, 500, 0});
    // A clip that followed the view to (500, 500) would now hold {400, 450, 600, 550}, so the old
    // value proves that later frames do not recompute it.
    world.Step(3);
    EXPECT_EQ(mesh->material()->GetVector(EffectClip::kAreaProperty), area);
}

TEST_F(EffectClipTest, WithoutTheScenesCanvasTheGivenOneScalesAndWithoutAScrollViewNothingIsClipped) {
    // The clip finds the scene's canvas by its name, so a rename is enough to make the lookup fail
    // and bring in the canvas given to SetInit.
    canvas->SetName("NotTheCanvas");
    auto& other = engine::SceneObject::Create("OtherCanvas");
    other.transform().SetLocalScale({2, 2, 1});
    auto& clip = effect->AddComponent<EffectClip>();
    clip.SetInit(scroll, &other.transform());
    world.Step();
    // Half of 400 at scale 2 is 400 and half of 200 is 200; around the centre (100, 50) that gives
    // -300, -150, 500 and 250.
    EXPECT_FLOAT_EQ(clip.m_halfWidth, 400);
    EXPECT_EQ(RendererOf<engine::Renderer>("Mesh")->material()->GetVector(EffectClip::kAreaProperty),
              (Vector4{-300, -150, 500, 250}));

    auto& bare = engine::SceneObject::Create("Bare");
    bare.AddComponent<engine::Renderer>().SetSharedMaterial(Additive());
    // SetInit is left out on purpose, so the clip reaches its first frame with no scroll view.
    bare.AddComponent<EffectClip>();
    world.Step();
    EXPECT_TRUE(world.Log().Contains("Bare has no scroll view to clip to"));
    EXPECT_FALSE(bare.GetComponent<engine::Renderer>()->material()->HasProperty(EffectClip::kAreaProperty));
}

// A flourish of one 0.5 s pass (16 frames), or looping passes of 0.25 s.
struct FlourishTest : ::testing::Test {
    testsupport::World world;

    // Builds the flourish with a controller whose only state is also its default, so the animator
    // has nowhere to go after it. A parse error is reported with its text, and the object is still
    // returned.
    engine::SceneObject& Make(bool loop) {
        std::string error;
        auto controller = engine::AnimatorController::Parse(
            "Flourish",
            std::string(R"({"layers": [{"name": "Base Layer", "default": "play", "states": [{"name": "play", )") +
                (loop ? R"("length": 0.25, "loop": true)" : R"("length": 0.5)") + "}]}]}",
            error);
        EXPECT_TRUE(controller) << error;
        auto& o = engine::SceneObject::Create("Flourish");
        o.AddComponent<engine::RectTransform>();
        o.AddComponent<engine::Image>();
        o.AddComponent<engine::SpriteRenderer>();
        o.AddComponent<engine::Animator>().SetController(controller);
        o.AddComponent<UiFlourishAnim>();
        return o;
    }
};

TEST_F(FlourishTest, TheImageShowsEachFrameOfTheSpriteRendererAndTheFlourishGoesAtTheEndOfItsState) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "one pass");
        engine::Ref<engine::SceneObject> o(&Make(loop));
        auto* frames = o->GetComponent<engine::SpriteRenderer>();
        engine::Ref<engine::Image> image(o->GetComponent<engine::Image>());
        for (const char* frame : {"flourish_1", "flourish_2", "flourish_3"}) {
            // The sprite is changed before the step, so a match afterwards means the image was
            // updated within that same frame.
            frames->sprite = engine::Sprite{frame, {64, 64}, "ui_goods"};
            world.Step();
            ASSERT_TRUE(image);
            ASSERT_TRUE(image->sprite);
            EXPECT_EQ(image->sprite->name, frame);
        }
        const int passFrames = loop ? 8 : 16;
        // Three frames have already run, so this ends at frame 15 of 16, or 7 of 8 when looping:
        // one frame short of the end.
        world.Step(passFrames - 4);
        EXPECT_TRUE(o) << "still before the end of its state";
        // Two more frames reach 17 or 9, just past the end. A looping state must not keep the
        // object alive for a second pass.
        world.Step(2);
        EXPECT_FALSE(o) << "gone once its state reached the end";
    }
}

TEST_F(FlourishTest, AFlourishWithoutItsPartsSaysSoAndStays) {
    engine::Ref<engine::SceneObject> o(&engine::SceneObject::Create("Bare"));
    o->AddComponent<UiFlourishAnim>();
    // Two seconds are far longer than either pass length, so a flourish that still removed itself
    // would be noticed.
    world.Seconds(2);
    EXPECT_TRUE(o);
    EXPECT_TRUE(world.Log().Contains("Bare lacks its image, sprite renderer or animator"));
}

}  // namespace
