// The looks of the map scenes: planar shadows drawn from the light into a texture on a ground
// plane, the water's tint by day and night, and effects shrunk for narrow screens.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Engine.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "tests/core/CoreWorld.h"
#include "world/CameraController.h"
#include "world/MobileShadow.h"
#include "world/SpecialEffectAdaptation.h"
#include "world/WaterColor.h"
#include "world/WorkType.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// Light angles go through Euler angles, which are coarse near straight down in single precision.
constexpr float kAngleSlack = 0.02f;

// Checks each axis by itself, so a failure names the axis that is off, and the test carries on
// after it. The default tolerance suits sums and scales; results that pass through the light's
// Euler angles need kAngleSlack instead.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A layer index, as SetLayer takes it. MobileShadow::layers is a bit mask, so the same layer is
// written there as 1 << 8 = 256.
constexpr int kModelLayer = 8;

// Sets up what a shadow needs: a tagged camera, a root for the models, a light and a ground plane.
// The order within a test matters: turn the light and add the casters first, then call MakeShadow,
// which gathers the casters, and only then step the world so that the plane is placed and the
// texture drawn.
class ShadowTest : public ::testing::Test {
protected:
    ShadowTest() {
        auto& cam = SceneObject::Create("Main Camera");
        // MakeShadow never hands this camera over, yet the shadow's command buffer is expected on
        // it, so it has to exist with this tag before a shadow is made.
        cam.SetTag("MainCamera");
        mainCamera = &cam.AddComponent<engine::Camera>();
        root = &SceneObject::Create("Models");
        // Off the origin in x and z, so a plane left where it was created fails the checks, and at
        // height 0, so the shadow's centre on the ground is the root's own place whatever the
        // slant of the light.
        root->transform().SetPosition({10, 0, 20});
        light = &SceneObject::Create("Sun");
        auto& p = SceneObject::Create("ShadowPlane");
        plane = &p.AddComponent<engine::Renderer>();
        plane->SetSharedMaterial(std::make_shared<engine::Material>("Shadow/Plane", "plane"));
    }

    // Makes a renderer under the root, where the shadow looks for casters. An inactive one is
    // switched off before its renderer is added, so it has never been active when the shadow
    // gathers it.
    engine::Renderer& Caster(const std::string& name, int layer, bool active = true) {
        auto& o = SceneObject::Create(name, &root->transform());
        o.SetLayer(layer);
        o.SetActive(active);
        return o.AddComponent<engine::Renderer>();
    }

    MobileShadow& MakeShadow(float offset = 30, float size = 8) {
        // Lives until the return, so the component wakes only after all the fields below are set.
        // Without it, waking would find no root, plane or light and the default sizes.
        engine::Engine::DeferAwake defer;
        auto& s = SceneObject::Create("MobileShadow").AddComponent<MobileShadow>();
        s.root = engine::Ref<SceneObject>(root);
        s.plane = engine::Ref<engine::Renderer>(plane);
        s.direction = engine::Ref<SceneObject>(light);
        s.drawingMaterial = material;
        s.layers = 1 << kModelLayer;
        s.offset = offset;
        s.size = size;
        return s;
    }

    // Lists the renderers drawn into the shadow texture, in drawing order, and checks that each
    // was drawn with the flat material and not its own. Tests compare the whole list, so a draw
    // left over from an earlier frame would show up as a duplicate.
    std::vector<engine::Renderer*> Drawn(const MobileShadow& s) const {
        std::vector<engine::Renderer*> out;
        for (const auto& d : s.texture->Draws()) {
            EXPECT_EQ(d.material, material);
            out.push_back(d.renderer.Get());
        }
        return out;
    }

    // Declared first, so it is built before the constructor body creates any object and destroyed
    // after the other fields. The raw pointers below only borrow objects that live in this world.
    coretest::CoreWorld world;
    engine::Camera* mainCamera = nullptr;
    SceneObject* root = nullptr;
    SceneObject* light = nullptr;
    engine::Renderer* plane = nullptr;
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Shadow/Flat", "flat");
};

// The light's rays stretch the square shadow on the ground by 1 / sin(pitch) along the light. With
// size 8 the plane is 16 by 16 under a light at 90 degrees, and 16 by 16 * 1.414 = 22.63 at 45
// degrees.
TEST_F(ShadowTest, PlaneCoversTheShadowSquareProjectedAlongTheLight) {
    const float size = 8, offset = 30;
    const struct {
        const char* name;
        Vector3 euler;
        float depth;  // the plane's second side, in units of 2 size
    } cases[] = {{"straight down", {90, 30, 0}, 1}, {"slanted", {45, 0, 0}, std::sqrt(2.0f)}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        light->transform().SetEulerAngles(k.euler);
        MobileShadow& s = MakeShadow(offset, size);
        // The camera and the plane are placed during a frame, not when the component is made, so
        // one step has to pass before they are read.
        world.Step();

        // The shadow camera stands back from the models along the light, without roll.
        ExpectNear(s.transform().Position(), root->transform().Position() - light->transform().Forward() * offset,
                   kAngleSlack);
        ExpectNear(s.transform().Forward(), light->transform().Forward(), kAngleSlack);
        EXPECT_NEAR(s.transform().EulerAngles().z, 0, 1e-3f);

        const engine::Transform& t = plane->transform();
        ExpectNear(t.LocalScale(), {2 * size, 2 * size * k.depth, 1}, kAngleSlack);
        // Checked apart from the position below, because the slack of 0.02 there would also accept
        // a plane at height 0. The small lift keeps the plane just above the ground.
        EXPECT_FLOAT_EQ(t.Position().y, 0.01f);
        ExpectNear(t.Position(), {10, 0.01f, 20}, kAngleSlack);
        // Pitched by 90 degrees the plane lies flat, with its forward axis pointing straight down.
        ExpectNear(t.Rotation() * Vector3::Forward(), engine::Quaternion::Euler(90, k.euler.y, 0) * Vector3::Forward(),
                   kAngleSlack);
        // Both cases use the same plane, so the first shadow must be gone before the next one is
        // made; the step lets the destruction take effect.
        SceneObject::Destroy(&s.gameObject());
        world.Step();
    }
}

// From height 4 along (0, -1, 1), four units down also go four units forward, so z = 2 + 4 = 6.
// The start below the ground gives the same point: the height counts by its size, not its sign.
// The result lies at 0.01, the plane's height, not at 0.
TEST_F(ShadowTest, GroundProjectionAndGlobalScale) {
    ExpectNear(MobileShadow::GetZeroPlaneProjectedVector({1, 4, 2}, {0, -1, 1}), {1, 0.01f, 6});
    ExpectNear(MobileShadow::GetZeroPlaneProjectedVector({1, -4, 2}, {0, -1, 1}), {1, 0.01f, 6});
    auto& parent = SceneObject::Create("Parent");
    // Different on each axis, so mixed-up axes would show. The wanted global scale is divided by
    // the parent's: 6 / 2 = 3, 2 / 4 = 0.5, 3 / 0.5 = 6.
    parent.transform().SetLocalScale({2, 4, 0.5f});
    auto& child = SceneObject::Create("Child", &parent.transform());
    MobileShadow::SetGlobalScale(child.transform(), {6, 2, 3});
    ExpectNear(child.transform().LossyScale(), {6, 2, 3});
    ExpectNear(child.transform().LocalScale(), {3, 0.5f, 6});
}

// Casters are gathered once, when the shadow is made, by layer and regardless of their active
// state. Whether one is drawn is decided later, as the commands are recorded, which is why the
// list can stay fixed while objects are switched on and off.
TEST_F(ShadowTest, CastersOfTheLayersAreDrawnFlatFromTheLightIntoTheTexture) {
    light->transform().SetEulerAngles({90, 0, 0});
    engine::Renderer& box = Caster("Box", kModelLayer);
    Caster("Floor", 0);
    engine::Renderer& hidden = Caster("Hidden", kModelLayer, false);
    MobileShadow& s = MakeShadow(30, 8);

    ASSERT_TRUE(s.texture);
    EXPECT_EQ(s.texture->Width(), 512);
    EXPECT_EQ(s.texture->Height(), 512);
    EXPECT_EQ(s.texture->Depth(), 0);
    // The material refers to its texture by name, so this equality is what ties the plane to the
    // shadow's own texture.
    EXPECT_EQ(plane->material()->mainTexture(), s.texture->name);
    EXPECT_EQ(s.casters.size(), 2u) << "the inactive caster is gathered too";
    // The buffer hangs on the camera as soon as the shadow is made, before any frame, and it is
    // the only one there.
    EXPECT_EQ(mainCamera->GetCommandBuffers(engine::CameraEvent::AfterEverything),
              std::vector<std::shared_ptr<engine::CommandBuffer>>{s.command});

    world.Step(2);  // recorded after the first frame, drawn in the second
    EXPECT_EQ(Drawn(s), std::vector<engine::Renderer*>{&box});
    ASSERT_FALSE(s.texture->Draws().empty());
    const engine::DrawRecord& d = s.texture->Draws().front();
    // The half extent is size, so the view is 16 units wide, the same as the plane's unstretched
    // side, and 512 pixels give 32 to a unit. The models' root, 30 units away, falls between the
    // near plane at 0 and the far plane at 100.
    EXPECT_EQ(d.projection, engine::Matrix4x4::Ortho(-8, 8, -8, 8, 0, 100));
    // The view looks down its negative z axis: the models lie offset in front, on the axis.
    ExpectNear(d.view.MultiplyPoint(root->transform().Position()), {0, 0, -30}, kAngleSlack);
    // Two units to the camera's right must come out as +2 in x: the view neither mirrors nor
    // scales the models.
    ExpectNear(d.view.MultiplyPoint(root->transform().Position() + s.transform().Right() * 2), {2, 0, -30},
               kAngleSlack);
    // Pixels that no caster covers stay fully transparent, so the plane shows nothing there.
    EXPECT_EQ(s.texture->ClearColor(), engine::Color::Clear());

    // Casters made later never cast; inactive ones cast again once active.
    Caster("Late", kModelLayer);
    hidden.gameObject().SetActive(true);
    // Two frames again: the change is picked up when the commands are recorded and reaches the
    // texture in the frame after.
    world.Step(2);
    EXPECT_EQ(Drawn(s), (std::vector<engine::Renderer*>{&box, &hidden}));
    box.gameObject().SetActive(false);
    world.Step(2);
    EXPECT_EQ(Drawn(s), std::vector<engine::Renderer*>{&hidden});

    // A destroyed caster is dropped.
    SceneObject::Destroy(&hidden.gameObject());
    // One frame more than after a switch, leaving room for the destruction itself before the
    // recording and the drawing.
    world.Step(3);
    EXPECT_TRUE(Drawn(s).empty());
}

// Switching off takes the buffer off the camera at once, without a frame in between, and stops the
// placing of the plane. The root moves meanwhile, so a plane that still followed it would be
// caught.
TEST_F(ShadowTest, DisabledItLeavesTheCameraAndThePlaneAlone) {
    light->transform().SetEulerAngles({90, 0, 0});
    MobileShadow& s = MakeShadow();
    world.Step();
    s.SetEnabled(false);
    EXPECT_TRUE(mainCamera->GetCommandBuffers(engine::CameraEvent::AfterEverything).empty());
    root->transform().SetPosition({50, 0, 50});
    world.Step(2);
    ExpectNear(plane->transform().Position(), {10, 0.01f, 20}, kAngleSlack);

    s.SetEnabled(true);
    // Exactly one, so switching back on attaches the buffer again without leaving a second copy.
    EXPECT_EQ(mainCamera->commandBufferCount(), 1);
    world.Step();
    ExpectNear(plane->transform().Position(), {50, 0.01f, 50}, kAngleSlack);
}

// With a pitch of 0 the light's direction has no downward part, so its rays never meet the ground
// and there is no point to put the plane at. Three frames with a single log line show that the
// message is not repeated each frame.
TEST_F(ShadowTest, LightLevelWithTheGroundIsLoggedAndLeavesThePlane) {
    light->transform().SetEulerAngles({0, 90, 0});
    // A height of 2 gives away any placement, since the shadow would set it to 0.01.
    plane->transform().SetPosition({1, 2, 3});
    MobileShadow& s = MakeShadow();
    world.Step(3);
    ExpectNear(plane->transform().Position(), {1, 2, 3});
    EXPECT_EQ(world.Log().Count("MobileShadow: the light of 'MobileShadow' is level with the ground"), 1);
    (void)s;
}

// The first frame alone brings the intensity from 1 to 0.25, so night holds before any message has
// come. The component sits on the sea only, but both renderers share one material, so the bay
// changes with it.
TEST(WaterColor, NightUntilTheDriverSaysDayThenFollowsTheShift) {
    coretest::CoreWorld world;
    auto material = std::make_shared<engine::Material>("Water", "sea");
    // Set through the class's constant and read below by the literal name, so the test fails if
    // the constant stops naming that property.
    material->SetFloat(WaterColor::kLightIntense, 1);
    auto& sea = SceneObject::Create("Sea");
    sea.AddComponent<engine::Renderer>().SetSharedMaterial(material);
    auto& bay = SceneObject::Create("Bay");
    bay.AddComponent<engine::Renderer>().SetSharedMaterial(material);
    auto& water = sea.AddComponent<WaterColor>();
    world.Step();
    EXPECT_EQ(water.m_waterMat, material);
    EXPECT_FLOAT_EQ(material->GetFloat("_LightIntense"), 0.25f);

    auto& bus = MsgDispatcher::GetInstance();
    // Day comes back after night with the full 1, so each shift sets its own value and does not
    // scale the one before it.
    const struct {
        WorkType shift;
        float intense;
    } cases[] = {{WorkType::daytime, 1}, {WorkType::night, 0.25f}, {WorkType::daytime, 1}};
    for (const auto& k : cases) {
        bus.Fire(GameEvents::Msg_DayNightChange, {static_cast<int>(k.shift)});
        EXPECT_FLOAT_EQ(material->GetFloat("_LightIntense"), k.intense);
        EXPECT_FLOAT_EQ(bay.GetComponent<engine::Renderer>()->sharedMaterial()->GetFloat("_LightIntense"), k.intense);
    }
    // Besides the return value, this call leaves the material at 0.25. The daytime message sent
    // after the component is destroyed would raise it to 1 if the bus still reached the component.
    EXPECT_FALSE(water.OnMsgHandler(GameEvents::Msg_DayNightChange, {static_cast<int>(WorkType::night)}));

    SceneObject::Destroy(&sea);
    world.Step();
    bus.Fire(GameEvents::Msg_DayNightChange, {static_cast<int>(WorkType::daytime)});
    EXPECT_FLOAT_EQ(material->GetFloat("_LightIntense"), 0.25f);
}

TEST(WaterColor, WithoutAMaterialItIsLoggedAndIgnoresTheShift) {
    coretest::CoreWorld world;
    SceneObject::Create("Sea").AddComponent<WaterColor>();
    world.Step();
    EXPECT_TRUE(world.Log().Contains("WaterColor: 'Sea' has no water material"));
    // There is no value to compare here; getting through the message without a material is the
    // check.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_DayNightChange, {static_cast<int>(WorkType::daytime)});
}

// The factor is the screen's width to height against that of 1080x1920, at most 1. For 1080x2340
// that is (1080 / 2340) / (1080 / 1920) = 0.8205. 1440x1920 would give 1.33 and is held at 1, so
// wider screens never enlarge an effect.
TEST(SpecialEffectAdaptation, EffectsShrinkOnNarrowScreensFromTheirFirstScale) {
    const struct {
        int width, height;
        float factor;
    } cases[] = {{1080, 2340, 0.8205f}, {1080, 1920, 1}, {1440, 1920, 1}, {1920, 1080, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height));
        coretest::CoreWorld world;
        engine::Screen::SetSize(k.width, k.height);
        auto& effect = SceneObject::Create("EFF_shuijingqiu");
        auto& glow = SceneObject::Create("Glow", &effect.transform());
        glow.AddComponent<engine::ParticleSystem>();
        auto& sparks = SceneObject::Create("Sparks", &glow.transform());
        sparks.transform().SetLocalScale({2, 2, 2});
        sparks.AddComponent<engine::ParticleSystem>();
        // Nested one level deeper and switched off, yet still expected among the scaled effects:
        // the search covers the whole subtree and inactive objects too.
        sparks.SetActive(false);
        auto& frame = SceneObject::Create("Frame", &effect.transform());  // no particles: untouched
        frame.transform().SetLocalScale({3, 3, 3});

        auto& a = effect.AddComponent<SpecialEffectAdaptation>();
        world.Step();
        EXPECT_EQ(a.m_ScaleData.size(), 2u);
        ExpectNear(glow.transform().LocalScale(), Vector3::One() * k.factor);
        ExpectNear(sparks.transform().LocalScale(), Vector3::One() * 2 * k.factor);
        ExpectNear(frame.transform().LocalScale(), {3, 3, 3});

        // Never cumulative.
        a.Refresh();
        a.Refresh();
        // On the narrowest screen, scaling from the current value would by now have given 0.8205
        // cubed, about 0.55.
        ExpectNear(glow.transform().LocalScale(), Vector3::One() * k.factor);

        // A new effect under the object is seen once the children change.
        auto& late = SceneObject::Create("Late", &effect.transform());
        late.transform().SetLocalScale({4, 4, 4});
        late.AddComponent<engine::ParticleSystem>();
        world.Step();
        ExpectNear(late.transform().LocalScale(), Vector3::One() * 4 * k.factor);
        ExpectNear(glow.transform().LocalScale(), Vector3::One() * k.factor);
        // The new effect joins with its own first scale, 4, which becomes 3.282, while the two
        // known ones keep theirs. Recording those again at this point would have taken their
        // shrunk scales as the first ones.
        EXPECT_EQ(a.m_ScaleData.size(), 3u);
    }
}

// The way a map scene sets these up: the camera with its listener child, the shadow under
// the sun over the static models, the water's tint.
TEST(MapSceneLooks, ASceneDocumentWiresTheCameraShadowAndWater) {
    coretest::CoreWorld world;
    engine::Screen::SetSize(1080, 1920);
    // Components are named by type and find each other by object path, as "Shadow/ShadowPlane"
    // does. The mask 1 is the bit of layer 0, where QW1_dizuo stays because its entry names no
    // layer.
    auto doc = engine::DocumentAsset::Parse("Level", R"({"kind": "scene", "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [-88, 100, -78], "rotation": [30.93, 45, 0],
       "components": [{"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 20}},
                      {"type": "CameraController", "fields": {"LBCornerPos": [-30, 0, -30], "RTCornerPos": [90, 0, 110]}}],
       "children": [{"name": "audioListener", "components": [{"type": "AudioListener"}]}]},
      {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
      {"name": "AllItem", "children": [{"name": "QW1_dizuo", "components": [{"type": "Renderer"}]}]},
      {"name": "Shadow", "components": [{"type": "MobileShadow", "fields": {
          "root": {"ref": "AllItem"}, "plane": {"ref": "Shadow/ShadowPlane", "component": "Renderer"},
          "direction": {"ref": "Sun"}, "layers": 1, "offset": 50, "size": 40}}],
       "children": [{"name": "ShadowPlane", "components": [{"type": "Renderer"}]}]},
      {"name": "Water", "layer": "Water", "components": [{"type": "Renderer"}, {"type": "WaterColor"}]}]})");
    ASSERT_TRUE(doc);
    // Counts the top-level objects only: camera, sun, models, shadow and water, without their
    // children.
    ASSERT_EQ(doc->BuildScene().size(), 5u);
    // The second frame is needed for the shadow's draw checked below.
    world.Step(2);

    CameraController* camera = CameraController::Instance.Get();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->RTCornerPos, (Vector3{90, 0, 110}));
    // These are the limits of the camera's movement; if they crossed, no position would satisfy
    // both.
    EXPECT_LT(camera->m_Left, camera->m_Right) << "the frame fits the map at the first size";
    EXPECT_LT(camera->m_Back, camera->m_Front);
    camera->UpdateCameraSize(camera->m_ScaleMax, false);
    EXPECT_LT(camera->m_Left, camera->m_Right) << "and when zoomed out";

    auto* shadow = SceneObject::Find("Shadow")->GetComponent<MobileShadow>();
    ASSERT_TRUE(shadow);
    ASSERT_EQ(shadow->casters.size(), 1u);
    EXPECT_EQ(shadow->casters[0]->gameObject().Name(), "QW1_dizuo");
    // The document gives the shadow no camera, so this one was found by its tag.
    EXPECT_EQ(shadow->camera.Get(), camera->GetComponent<engine::Camera>());
    EXPECT_EQ(shadow->texture->Draws().size(), 1u);
    // The plane is a child of the object that moves up along the light, so its world height is
    // checked: it must stay on the ground while its parent leaves it.
    EXPECT_NEAR(SceneObject::Find("Shadow/ShadowPlane")->transform().Position().y, 0.01f, 1e-5f);
    // The water here has no material (the shipped scene names one): that is said, and survived.
    EXPECT_TRUE(SceneObject::Find("Water")->GetComponent<WaterColor>());
    EXPECT_TRUE(world.Log().Contains("WaterColor: 'Water' has no water material"));
}

}  // namespace
