/*
 * Checks materials, the way renderers share or copy them, and the boxes that bound renderers. A
 * material holds keywords and named properties, and reading an unset property gives zero. A
 * renderer starts with shared materials; asking for its own material puts a copy in the slot, and
 * later calls return that same copy. The order of calls therefore matters in the renderer tests:
 * sharedMaterial() gives the original before material() is called and the copy afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "support/World.h"

using namespace engine;

namespace {

TEST(Material, KeywordsAndProperties) {
    Material m("Custom/Glow", "glow");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.EnableKeyword("_EMISSION");
    // Enabling a keyword twice keeps one entry, and the list stays in the order of enabling.
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_ALPHA");
    EXPECT_EQ(m.Keywords(), (std::vector<std::string>{"_EMISSION", "_ALPHA"}));
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHA"));

    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::Clear()) << "unset reads zero";
    EXPECT_FALSE(m.HasProperty("_EmissionColor"));
    m.SetColor("_EmissionColor", {0.2f, 0.45f, 1});
    m.SetFloat("_LightIntense", 0.25f);
    m.SetVector("_Offset", {1, 2, 3, 4});
    m.SetMainTexture("shadowTexture");
    EXPECT_EQ(m.GetColor("_EmissionColor"), (Color{0.2f, 0.45f, 1}));
    EXPECT_EQ(m.GetFloat("_LightIntense"), 0.25f);
    EXPECT_EQ(m.GetVector("_Offset"), (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(m.GetTexture("_MainTex"), "shadowTexture");
    EXPECT_TRUE(m.HasProperty("_LightIntense"));
    EXPECT_EQ(m.GetFloat("_Missing"), 0);
}

TEST(Material, TextureOffsetKeepsTheTilingScaleBesideIt) {
    Material m("Particles/Mask", "mask");
    EXPECT_EQ(m.GetTextureOffset("_Mask"), (Vector2{0, 0})) << "unset reads zero";
    m.SetTextureOffset("_Mask", {0, 0.5f});
    EXPECT_EQ(m.GetTextureOffset("_Mask"), (Vector2{0, 0.5f}));
    // The offset is kept in a vector named after the texture plus _ST: x and y hold the tiling, z
    // and w the offset. Writing an offset for the first time must give a tiling of 1, since zero
    // would be left otherwise.
    EXPECT_EQ(m.GetVector("_Mask_ST"), (Vector4{1, 1, 0, 0.5f})) << "tiling 1 until set";
    m.SetVector("_Mask_ST", {2, 3, 0, 0});
    // Only z and w may change here: (2, 3, 0, 0) becomes (2, 3, 0.25, -0.5).
    m.SetTextureOffset("_Mask", {0.25f, -0.5f});
    EXPECT_EQ(m.GetVector("_Mask_ST"), (Vector4{2, 3, 0.25f, -0.5f})) << "the tiling stays";
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), (Vector2{0, 0})) << "one texture's offset is its own";
    Material copy;
    copy.CopyPropertiesFrom(m);
    EXPECT_EQ(copy.GetTextureOffset("_Mask"), (Vector2{0.25f, -0.5f}));
}

TEST(Material, CopyPropertiesFromReplacesPropertiesAndKeywordsButKeepsNameAndShader) {
    Material picture("Unlit/Texture", "QW_UI_open");
    picture.SetMainTexture("open");
    picture.SetColor({1, 0.5f, 0, 1});
    picture.EnableKeyword("_ALPHA");
    Material slot("Custom/Bubble", "bubble (Instance)");
    slot.renderQueue = 3000;
    // These two exist only in the target, so they show that copying replaces the old set instead
    // of merging into it.
    slot.SetFloat("_Old", 1);
    slot.EnableKeyword("_OLD");
    slot.CopyPropertiesFrom(picture);
    EXPECT_EQ(slot.name, "bubble (Instance)");
    EXPECT_EQ(slot.shaderName, "Custom/Bubble");
    EXPECT_EQ(slot.renderQueue, 3000);
    EXPECT_EQ(slot.mainTexture(), "open");
    EXPECT_EQ(slot.color(), (Color{1, 0.5f, 0, 1}));
    EXPECT_FALSE(slot.HasProperty("_Old"));
    EXPECT_EQ(slot.Keywords(), std::vector<std::string>{"_ALPHA"});
    picture.SetMainTexture("changed");
    EXPECT_EQ(slot.mainTexture(), "open") << "a copy, not a link";
}

class RendererTest : public ::testing::Test {
protected:
    testsupport::World world;
    std::shared_ptr<Material> shared = std::make_shared<Material>("Standard", "wood");
};

TEST_F(RendererTest, WritingTheInstancedMaterialLeavesTheSharedOneAlone) {
    shared->SetColor({1, 1, 1});
    auto& a = SceneObject::Create("a").AddComponent<Renderer>();
    auto& b = SceneObject::Create("b").AddComponent<Renderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);

    // The first call copies the shared material, names the copy with "(Instance)" and stores it in
    // the slot.
    auto own = a.material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "wood (Instance)");
    own->SetColor({1, 0, 0});
    own->EnableKeyword("_EMISSION");
    EXPECT_EQ(shared->color(), (Color{1, 1, 1}));
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(a.material(), own) << "copied once";
    EXPECT_EQ(a.sharedMaterial(), own) << "the slot now holds the copy";

    // Setting a shared material drops the renderer's claim to its own copy, so the next material()
    // call copies again.
    a.SetSharedMaterial(shared);
    EXPECT_EQ(a.sharedMaterial(), shared);
    EXPECT_NE(a.material(), shared) << "a fresh copy after a shared material is set again";

    // With no material there is nothing to copy, and the result is null.
    Renderer empty;
    EXPECT_EQ(empty.material(), nullptr);
}

TEST_F(RendererTest, MaterialsCopyEverySlotAndCopiesOfTheRendererOwnNone) {
    auto second = std::make_shared<Material>("Standard", "glass");
    auto& r = SceneObject::Create("r").AddComponent<Renderer>();
    // The empty middle slot has to stay null and keep its place, so that the slot numbers still
    // match.
    r.SetSharedMaterials({shared, nullptr, second});
    auto own = r.materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], shared);
    EXPECT_EQ(own[1], nullptr);
    EXPECT_NE(own[2], second);
    own[2]->SetFloat("_Glow", 1);
    EXPECT_EQ(second->GetFloat("_Glow"), 0);

    // The copied renderer points at the same materials but does not count them as its own. The
    // slots are compared first because material() then replaces the first one.
    Renderer copy(r);
    EXPECT_EQ(copy.sharedMaterials(), r.sharedMaterials());
    EXPECT_NE(copy.material(), r.sharedMaterial()) << "the copy makes its own instance";

    // SetMaterials hands over materials as already owned, unlike SetSharedMaterials, so material()
    // returns the given one itself.
    auto given = std::make_shared<Material>("Standard", "given");
    r.SetMaterials({given});
    EXPECT_EQ(r.material(), given) << "materials set as the renderer's own are not copied";
}

TEST_F(RendererTest, BoundsFollowTheTransform) {
    auto& r = SceneObject::Create("r").AddComponent<Renderer>();
    r.localBounds = Bounds({1, 0, 0}, {2, 4, 6});
    r.transform().SetPosition({10, 0, 0});
    r.transform().SetLocalScale({2, 1, 1});
    r.transform().SetEulerAngles({0, 90, 0});
    Bounds b = r.bounds();
    // Scaled x becomes 4 wide, then the quarter turn puts it along -z; local x=1 -> z=-2.
    EXPECT_NEAR(b.center.x, 10, 1e-4f);
    EXPECT_NEAR(b.center.z, -2, 1e-4f);
    // The local size (2, 4, 6) scales to (4, 4, 6); the quarter turn about y swaps x and z, giving
    // (6, 4, 4).
    EXPECT_NEAR(b.size.x, 6, 1e-4f);
    EXPECT_NEAR(b.size.y, 4, 1e-4f);
    EXPECT_NEAR(b.size.z, 4, 1e-4f);
}

TEST(Bounds, EncapsulateAndContains) {
    Bounds b({0, 0, 0}, {0, 0, 0});
    b.Encapsulate(Vector3{2, -1, 0});
    // This box spans (-2, -1, -1) to (0, 1, 1). Joined with the earlier (0, -1, 0) to (2, 0, 0),
    // it gives the corners below.
    b.Encapsulate(Bounds({-1, 0, 0}, {2, 2, 2}));
    EXPECT_EQ(b.Min(), (Vector3{-2, -1, -1}));
    EXPECT_EQ(b.Max(), (Vector3{2, 1, 1}));
    EXPECT_TRUE(b.Contains({2, 1, 1})) << "the surface is inside";
    EXPECT_FALSE(b.Contains({2.01f, 0, 0}));
    // Touching counts as meeting: this box begins at x = 2, where b ends. The next one begins at
    // 2.5 and misses.
    EXPECT_TRUE(b.Intersects(Bounds({3, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({3.5f, 0, 0}, {2, 2, 2})));
}

}  // namespace
