/*
 * Checks line, trail, sprite and particle renderers: the state they read from documents, what they
 * do with points over time, and what a copied object takes along. The document tests send JSON
 * through the fixture's Build, which parses, validates and instantiates it, and then look the
 * component up on the resulting object. The trail test instead creates its object directly and
 * moves it between world steps, since a trail gains and loses points as frames pass. Copies are
 * expected to keep settings such as sorting and lifetime, but not a trail's points.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "support/World.h"

using namespace engine;

namespace {

class RenderersTest : public ::testing::Test {
protected:
    // Returns null if the text does not parse, so callers check the result before using it. The
    // document stays in the fixture's doc member, which a second call would replace.
    SceneObject* Build(const std::string& json) {
        std::string error;
        doc = DocumentAsset::Parse("Doc", json, &error);
        EXPECT_TRUE(doc) << error;
        if (!doc) return nullptr;
        // The message is built only when the check fails, so front() is not reached on an empty
        // list.
        EXPECT_TRUE(doc->Validate().empty()) << doc->Validate().front().Describe();
        return doc->Instantiate();
    }
    testsupport::World world;
    std::shared_ptr<DocumentAsset> doc;
};

TEST_F(RenderersTest, LinePointsWidthsAndColours) {
    // The two colours use both accepted forms: a hex string, whose missing alpha reads as 1, and a
    // list of numbers with alpha 0.
    SceneObject* o = Build(R"({"kind": "template", "root": {"name": "Path", "components": [{"type": "LineRenderer",
        "fields": {"positions": [[0, 1, 0], [4, 1, 0]], "startWidth": 0.5, "endWidth": 0.1,
                   "startColor": "#FF0000", "endColor": [0, 0, 1, 0], "sortingOrder": 3}}]}})");
    ASSERT_TRUE(o);
    auto* line = o->GetComponent<LineRenderer>();
    ASSERT_TRUE(line);
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(4, 1, 0));
    EXPECT_EQ(line->sortingOrder, 3);
    // Halfway along, the width is the mean of both ends: (0.5 + 0.1) / 2 = 0.3.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.3f);
    EXPECT_EQ(line->ColorAt(0), Color(1, 0, 0, 1));
    EXPECT_EQ(line->ColorAt(1), Color(0, 0, 1, 0));

    // The way points of a path, raised by 1, one per corner.
    std::vector<Vector3> corners = {{0, 0, 0}, {2, 0, 1}, {5, 0.5f, 1}};
    // The count has to be raised from 2 to 3 first, because SetPosition does not add points.
    line->SetPositionCount(static_cast<int>(corners.size()));
    for (int i = 0; i < static_cast<int>(corners.size()); ++i) line->SetPosition(i, corners[i] + Vector3(0, 1, 0));
    ASSERT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(2), Vector3(5, 1.5f, 1));
    line->SetPosition(3, {9, 9, 9});  // outside: refused
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_TRUE(world.Log().Contains("point 3 is outside its 3 points"));
    // Shrinking keeps the points at the front, so point 0 is still the raised first corner.
    line->SetPositionCount(1);
    EXPECT_EQ(line->GetPosition(0), Vector3(0, 1, 0));
}

TEST_F(RenderersTest, TrailFollowsTheObjectAgesOnScaledTimeAndClears) {
    SceneObject& o = SceneObject::Create("goods");
    auto& trail = o.AddComponent<TrailRenderer>();
    trail.time = 0.25f;  // 8 frames
    trail.minVertexDistance = 0.5f;
    // Every move of 1 unit exceeds the minimum distance of 0.5, so each of the four frames lays a
    // point.
    for (int i = 0; i < 4; ++i) {
        o.transform().SetPosition({static_cast<float>(i), 0, 0});
        world.Step(1);
    }
    ASSERT_EQ(trail.positionCount(), 4);
    EXPECT_EQ(trail.GetPosition(0), Vector3(0, 0, 0));
    EXPECT_EQ(trail.GetPosition(3), Vector3(3, 0, 0));
    o.transform().SetPosition({3.2f, 0, 0});  // closer than the minimum distance: no point
    world.Step(1);
    EXPECT_EQ(trail.positionCount(), 4);

    Time::SetTimeScale(0);
    world.Step(20);
    EXPECT_EQ(trail.positionCount(), 4);  // a stopped clock ages nothing
    // The clock has to run again before the ageing below is counted.
    Time::SetTimeScale(1);
    trail.emitting = false;
    // The point at x = 3 had aged one frame before the stop, and 1 + 7 = 8 is still within its
    // lifetime. The point at x = 2 is now 9 frames old and gone.
    world.Step(7);
    EXPECT_EQ(trail.positionCount(), 1);  // the newest, (3, 0, 0), is 8 frames old
    EXPECT_EQ(trail.GetPosition(0), Vector3(3, 0, 0));
    // A move this long would lay a point if the trail were emitting, so an empty trail shows that
    // emitting is obeyed.
    o.transform().SetPosition({10, 0, 0});
    world.Step(1);
    EXPECT_EQ(trail.positionCount(), 0);  // older than 0.25 s, and nothing emitted
    trail.emitting = true;
    for (int i = 0; i < 3; ++i) {
        o.transform().SetPosition({10.f + i, 0, 0});
        world.Step(1);
    }
    EXPECT_EQ(trail.positionCount(), 3);
    // The copy takes the lifetime but none of the three points, which belong to the original's
    // path.
    SceneObject& copy = SceneObject::Instantiate(o);
    EXPECT_EQ(copy.GetComponent<TrailRenderer>()->positionCount(), 0);
    EXPECT_FLOAT_EQ(copy.GetComponent<TrailRenderer>()->time, 0.25f);
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
    // After Clear the jump from x = 12 to 50 must not be joined up: the trail holds just the new
    // place.
    o.transform().SetPosition({50, 0, 0});
    world.Step(1);
    ASSERT_EQ(trail.positionCount(), 1);  // a pooled trail starts afresh where it is
    EXPECT_EQ(trail.GetPosition(0), Vector3(50, 0, 0));
}

TEST_F(RenderersTest, SpriteRendererStateFromADocument) {
    SceneObject* o = Build(R"({"kind": "template", "root": {"name": "Light", "components": [{"type": "SpriteRenderer",
        "fields": {"color": [1, 1, 1, 0.5], "flipX": true, "sortingLayerName": "Effects", "sortingOrder": -2}}]}})");
    ASSERT_TRUE(o);
    auto* sr = o->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sr);
    // The document names no sprite and no flipY, so both show their defaults.
    EXPECT_FALSE(sr->sprite);
    EXPECT_EQ(sr->color, Color(1, 1, 1, 0.5f));
    EXPECT_TRUE(sr->flipX);
    EXPECT_FALSE(sr->flipY);
    EXPECT_EQ(sr->sortingLayerName, "Effects");
    EXPECT_EQ(sr->sortingOrder, -2);
    // A renderer found as a plain Renderer keeps its sorting.
    Renderer* r = o->GetComponent<Renderer>();
    // Looking up the base type must find the very same component, not a second Renderer beside it.
    ASSERT_EQ(r, sr);
    SceneObject& copy = SceneObject::Instantiate(*o);
    EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->sortingOrder, -2);
    EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->sortingLayerName, "Effects");
}

TEST_F(RenderersTest, AParticleSystemsRendererKeepsItsSortingAndItsOwnMaterialCopy) {
    SceneObject* o = Build(R"({"kind": "template", "root": {"name": "Sparkle", "components": [{"type": "ParticleSystem"},
        {"type": "ParticleSystemRenderer", "fields": {"sortingLayerName": "Effects", "sortingOrder": 4}}]}})");
    ASSERT_TRUE(o);
    auto* particles = o->GetComponent<ParticleSystem>();
    ASSERT_TRUE(particles);
    // Found from its system's object, also as a plain Renderer.
    auto* pr = particles->gameObject().GetComponent<ParticleSystemRenderer>();
    ASSERT_TRUE(pr);
    // The particle system itself is not a Renderer, so this lookup has one match on the object.
    EXPECT_EQ(o->GetComponent<Renderer>(), pr);
    EXPECT_EQ(pr->sortingLayerName, "Effects");
    EXPECT_EQ(pr->sortingOrder, 4);

    auto shared = std::make_shared<Material>("Particles/Additive", "spark");
    pr->SetSharedMaterial(shared);
    SceneObject& copy = SceneObject::Instantiate(*o);
    auto* copied = copy.GetComponent<ParticleSystemRenderer>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->sortingOrder, 4);
    // Instantiating shares the material pointer; a separate copy is made only once material() is
    // called below.
    EXPECT_EQ(copied->sharedMaterial(), shared);

    // Changing the copy's own material leaves the shared one and the original renderer alone.
    std::shared_ptr<Material> own = copied->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    own->SetVector("_Area", {1, 2, 3, 4});
    EXPECT_FALSE(shared->HasProperty("_Area"));
    // Only the copied renderer's slot was replaced; the original still holds the shared material.
    EXPECT_EQ(pr->sharedMaterial(), shared);
    // A second call returns the instance already made, so the vector set above is kept.
    EXPECT_EQ(copied->material(), own);
}

}  // namespace
