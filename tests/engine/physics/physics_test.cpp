/*
 * Checks the public physics queries and the layer table against small scenes whose distances can
 * be worked out by hand. The fixture lines up shapes on the z axis, some of which must be skipped,
 * and most raycasts run along that axis with a varying mask, length and trigger setting. Further
 * tests add a shape off to the side or beyond the row, so that the fixture's own shapes don't get
 * in the way. The layer test needs no scene and works on the shared name table, which it resets at
 * both ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/World.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

// Shapes along the z axis: a trigger sphere at 3, a box at 5 and a "Wall" box at 10, with a
// disabled box at 2, a box of an inactive object at 1 and a box on "Ignore Raycast" at 7.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before any mask is built from the name "Wall". TearDown undoes it because
        // the table outlives the fixture.
        ASSERT_TRUE(Layers::Define(8, "Wall"));
        Box("near", {0, 0, 5});
        Box("wall", {0, 0, 10}).gameObject().SetLayer(8);
        auto& trigger = SceneObject::Create("trigger").AddComponent<SphereCollider>();
        trigger.transform().SetPosition({0, 0, 3});
        trigger.isTrigger = true;
        Box("disabled", {0, 0, 2}).SetEnabled(false);
        Box("inactive", {0, 0, 1}).gameObject().SetActive(false);
        Box("ignored", {0, 0, 7}).gameObject().SetLayer(2);
    }
    void TearDown() override { Layers::ResetToDefaults(); }

    // Returns the collider itself, so callers can go on to change its layer or state; the scene
    // keeps ownership.
    BoxCollider& Box(const std::string& name, Vector3 at) {
        auto& b = SceneObject::Create(name).AddComponent<BoxCollider>();
        b.transform().SetPosition(at);
        return b;
    }

    testsupport::World world;
    Ray forward{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(PhysicsTest, RaycastReportsTheFirstHitByMaskLengthAndTriggers) {
    struct Case {
        const char* name;
        float maxDistance;
        int mask;
        bool triggers;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const int all = Physics::kAllLayers, def = Physics::kDefaultRaycastLayers;
    // Distances are the centre minus half the size: 5 - 0.5 = 4.5 for "near", 3 - 0.5 = 2.5 for
    // the trigger. A length of exactly 4.5 still counts as a hit, so the limit is inclusive.
    const std::vector<Case> cases = {
        {"trigger first", Physics::kInfinity, def, true, "trigger", 2.5f},
        {"triggers excluded", Physics::kInfinity, def, false, "near", 4.5f},
        {"only the wall layer", Physics::kInfinity, Layers::GetMask("Wall"), true, "wall", 9.5f},
        {"too short", 4.4f, def, false, nullptr, 0},
        {"exactly long enough", 4.5f, def, false, "near", 4.5f},
        {"empty mask", Physics::kInfinity, 0, true, nullptr, 0},
        {"default mask skips Ignore Raycast", Physics::kInfinity, Layers::GetMask("Ignore Raycast", "Wall"), true, "ignored", 6.5f},
        {"all layers", 8, all, false, "near", 4.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = Physics::Raycast(forward, c.maxDistance, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->Name(), c.expected);
        EXPECT_EQ(&hit->collider->gameObject(), hit->object.Get());
        EXPECT_NEAR(hit->distance, c.distance, kEps);
        // The ray starts at the origin and runs along z, so the hit's z equals its distance.
        ExpectNear(hit->point, {0, 0, c.distance});
        ExpectNear(hit->normal, {0, 0, -1});
    }
}

TEST_F(PhysicsTest, RaycastAllIsSortedAndSkipsDisabledAndInactive) {
    auto hits = Physics::RaycastAll(forward, 100, Physics::kAllLayers);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.object->Name());
    // The inactive box at 1 and the disabled one at 2 are nearer than the rest, so a missing
    // filter would put them at the front of the list.
    EXPECT_EQ(names, (std::vector<std::string>{"trigger", "near", "ignored", "wall"}));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

TEST_F(PhysicsTest, ColliderFollowsWorldRotationAndScale) {
    // A unit box scaled by a parent to 2 and turned 45 degrees: the ray meets its edge.
    SceneObject& parent = SceneObject::Create("parent");
    parent.transform().SetLocalScale({2, 2, 2});
    parent.transform().SetPosition({0, 0, 20});
    auto& box = SceneObject::Create("turned", &parent.transform()).AddComponent<BoxCollider>();
    box.transform().SetLocalEulerAngles({0, 45, 0});
    // Starts at z = 15, past the fixture's last box. The scaled box has a half side of 1 and a
    // half diagonal of 1.414, so its edge is 3.586 away.
    Ray r{{0, 0, 15}, {0, 0, 1}};
    auto hit = Physics::Raycast(r, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "turned");
    EXPECT_NEAR(hit->distance, 5 - std::sqrt(2.0f), kEps);
    // The ray meets the edge shared by two faces and either may be reported, so the sign of x is
    // left open.
    EXPECT_NEAR(std::fabs(hit->normal.x), std::sqrt(0.5f), kEps);
    EXPECT_NEAR(hit->normal.z, -std::sqrt(0.5f), kEps);

    // A sphere's world radius follows the largest scale axis; the centre is in local space.
    auto& ball = SceneObject::Create("ball").AddComponent<SphereCollider>();
    ball.center = {0, 1, 0};
    ball.transform().SetPosition({5, 0, 0});
    // The local centre (0, 1, 0) is scaled by 3 along y and lands at world height 3, where the ray
    // runs. The radius becomes 0.5 * 3 = 1.5.
    ball.transform().SetLocalScale({1, 3, 2});
    auto side = Physics::Raycast(Ray{{0, 3, 0}, {1, 0, 0}}, 100);
    ASSERT_TRUE(side);
    EXPECT_EQ(side->object->Name(), "ball");
    EXPECT_NEAR(side->distance, 5 - 1.5f, kEps);
}

TEST_F(PhysicsTest, RaysStartingInsideDoNotHitThatShape) {
    // Starts at the centre of "near", so a result of "wall" shows that the enclosing box was
    // passed over, not reported at distance 0.
    auto hit = Physics::Raycast(Ray{{0, 0, 5}, {0, 0, 1}}, 100, Physics::kDefaultRaycastLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "wall");
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 0}}, 100)) << "zero direction";
    EXPECT_TRUE(world.Log().Contains("zero direction"));
    EXPECT_FALSE(Physics::Raycast(forward, -1)) << "negative length";
}

TEST_F(PhysicsTest, MeshColliderIsHitOnItsTriangles) {
    auto& mesh = SceneObject::Create("quad").AddComponent<MeshCollider>();
    mesh.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    // The quad now spans x = 2 to 4 at z = 4, so the ray at x = 3.5 hits and the one at 4.5 passes
    // beside it.
    mesh.transform().SetPosition({3, 0, 4});
    auto hit = Physics::Raycast(Ray{{3.5f, 0.5f, 0}, {0, 0, 1}}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "quad");
    EXPECT_NEAR(hit->distance, 4, kEps);
    // The winding of the triangles gives a cross product along +z, yet -z is expected: the
    // reported normal faces the ray's origin whatever the winding.
    ExpectNear(hit->normal, {0, 0, -1});
    EXPECT_FALSE(Physics::Raycast(Ray{{4.5f, 0, 0}, {0, 0, 1}}, 100)) << "beside the quad";

    // There are four vertices, so index 9 is out of range, and it also leaves an incomplete
    // triple. The two good triangles must stay hittable while the problem is logged.
    mesh.triangles.push_back(9);
    EXPECT_TRUE(Physics::Raycast(Ray{{3.5f, 0.5f, 0}, {0, 0, 1}}, 100));
    EXPECT_TRUE(world.Log().Contains("bad vertex indices"));
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingShapes) {
    struct Case {
        const char* name;
        Vector3 center;
        float radius;
        int mask;
        bool triggers;
        std::vector<std::string> expected;
    };
    // At z = 4 both the box and the trigger are 0.5 away, hence 0.6 finds them and 0.4 doesn't.
    // The corner case is 0.4 off on three axes, 0.693 in all, within 0.7. Past the edge it is 0.6
    // on two axes, 0.849 in all, beyond 0.8, though a check axis by axis would accept it.
    const std::vector<Case> cases = {
        {"between trigger and box", {0, 0, 4}, 0.6f, Physics::kAllLayers, true, {"near", "trigger"}},
        {"triggers excluded", {0, 0, 4}, 0.6f, Physics::kAllLayers, false, {"near"}},
        {"touching nothing", {0, 0, 4}, 0.4f, Physics::kAllLayers, true, {}},
        {"inside the wall", {0, 0, 10}, 0.01f, Physics::kAllLayers, true, {"wall"}},
        {"wall masked out", {0, 0, 10}, 0.01f, 1, true, {}},
        {"corner reach", {0.9f, 0.9f, 5.9f}, 0.7f, Physics::kAllLayers, true, {"near"}},
        {"past the edge", {1.1f, 1.1f, 5}, 0.8f, Physics::kAllLayers, true, {}},
        {"disabled and inactive skipped", {0, 0, 1.5f}, 0.6f, Physics::kAllLayers, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (auto& r : Physics::OverlapSphere(c.center, c.radius, c.mask, c.triggers)) names.push_back(r->gameObject().Name());
        // Sorted because the expected lists are alphabetical; this test makes no claim about
        // result order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(PhysicsTest, DestroyedCollidersLeaveTheQueries) {
    SceneObject* near = SceneObject::Find("near");
    auto hit = Physics::Raycast(forward, 100, Physics::kDefaultRaycastLayers, false);
    ASSERT_TRUE(hit);
    SceneObject::Destroy(near);
    // The step lets the destruction take effect; the pointer taken above must not be used after
    // it.
    world.Step();
    EXPECT_FALSE(hit->collider) << "a kept hit reads empty";
    hit = Physics::Raycast(forward, 100, Physics::kDefaultRaycastLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "wall");
}

TEST(Layers, TableByName) {
    // The program may name game layers at start-up; this test starts from the built-in ones.
    Layers::ResetToDefaults();
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("Water"), 4);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::NameToLayer("Region"), -1);
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(40), "");

    // In place before the first Define, so that the count below sees one error for each of the
    // four refusals and none from the unknown name passed to GetMask.
    LogCapture log;
    EXPECT_TRUE(Layers::Define(9, "Region"));
    EXPECT_EQ(Layers::NameToLayer("Region"), 9);
    // Layers 0, 4 and 9 give 1 + 16 + 512 = 529, and the unknown name adds no bit.
    EXPECT_EQ(Layers::GetMask("Default", "Water", "Region", "NoSuchLayer"), 1 | 16 | 512);
    EXPECT_FALSE(Layers::Define(4, "Sea")) << "built in";
    EXPECT_FALSE(Layers::Define(32, "Out"));
    EXPECT_FALSE(Layers::Define(10, "Region")) << "name taken";
    EXPECT_FALSE(Layers::Define(10, ""));
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_TRUE(Layers::Define(31, "Top"));
    // Bit 31 is the sign bit of an int, so this mask is negative; shifting an unsigned one avoids
    // overflowing a signed value.
    EXPECT_EQ(Layers::GetMask("Top"), static_cast<int>(1u << 31));
    Layers::ResetToDefaults();
    EXPECT_EQ(Layers::NameToLayer("Region"), -1);
}

}  // namespace
