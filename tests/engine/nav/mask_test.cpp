#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NavFixture.h"
#include "engine/nav/NavMesh.h"

using namespace engine;
using namespace navtest;

namespace {

// Three strips side by side: area 0 on the left, area 4 in the middle, area 5 on the right.
NavSurface& Strips() {
    SceneObject& root = SceneObject::Create("Ground");
    auto& surface = root.AddComponent<NavSurface>();
    Box(root, "Left", {-6, -0.5f, 0}, {4, 1, 8});
    Box(root, "Middle", {-2, -0.5f, 0}, {4, 1, 8}, 4);
    SceneObject& right = SceneObject::Create("Right", &root.transform());
    right.AddComponent<NavArea>().area = 5;
    // The mark covers the children of its object.
    Box(right, "Tiles", {2, -0.5f, 0}, {4, 1, 8});
    return surface;
}

TEST(NavAreaMask, AgentsWalkOnlyTheAreasOfTheirMask) {
    struct Case {
        int mask;
        bool reaches;
    };
    const std::vector<Case> cases = {
        {-1, true},
        {49, true},   // areas 0, 4 and 5
        {81, false},  // areas 0, 4 and 6: the right strip is not on its mesh
        {33, false},  // areas 0 and 5: the middle strip is forbidden, so the right is cut off
        {136, false}, // areas 3 and 7: the agent does not stand on its mesh
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        testsupport::World w;
        Strips();
        NavAgent& a = Agent("guest", {-6.5f, 0, 0});
        a.areaMask = c.mask;
        w.Step();
        EXPECT_EQ(a.SetDestination({2, 0, 1}), c.reaches);
        if (!c.reaches) {
            EXPECT_FALSE(a.pathPending());
            continue;
        }
        ASSERT_GT(WalkUntilArrived(w, a), 0);
        EXPECT_LE(Vector3::Distance(a.transform().Position(), {2, 0, 1}), 0.01f);
    }
}

TEST(NavAreaMask, AnAgentKeepsOffAForbiddenArea) {
    testsupport::World w;
    SceneObject& root = SceneObject::Create("Ground");
    root.AddComponent<NavSurface>();
    Box(root, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    // A lawn in the middle, slightly raised so that its area wins over the floor's.
    Box(root, "Lawn", {0, 0, 0}, {8, 0.01f, 8}, 3);
    NavAgent& a = Agent("guest", {0, 0, -8});
    a.areaMask = 1;
    w.Step();
    ASSERT_TRUE(a.SetDestination({0, 0, 8}));
    w.Step();
    EXPECT_GT(a.remainingDistance(), 16.5f);
    for (int f = 0; f < 2000 && a.remainingDistance() > 0; ++f) {
        w.Step();
        Vector3 p = a.transform().Position();
        ASSERT_FALSE(std::fabs(p.x) < 3.9f && std::fabs(p.z) < 3.9f) << p.x << "," << p.z;
    }
    EXPECT_LE(Vector3::Distance(a.transform().Position(), {0, 0, 8}), 0.01f);

    // The lawn's point is not on the mesh of area 0, and sampling names its area.
    EXPECT_FALSE(a.SetDestination({0, 0, 0}));
    auto lawn = NavMesh::SamplePosition({0, 0, 0}, 0.5f, 1 << 3);
    ASSERT_TRUE(lawn.has_value());
    EXPECT_EQ(lawn->mask, 1 << 3);
    auto floor = NavMesh::SamplePosition({0, 0, 0}, 10, 1);
    ASSERT_TRUE(floor.has_value());
    EXPECT_GT(floor->distance, 3.9f);
}

TEST(NavAreaMask, ManyMasksInTurnKeepTheirAnswers) {
    testsupport::World w;
    Strips();
    NavAgent& a = Agent("guest", {-6.5f, 0, 0});
    w.Step();
    // More masks than the mesh keeps at once: those used longest ago are made again.
    for (int round = 0; round < 2; ++round)
        for (int extra = 0; extra < 20; ++extra) {
            int areas = 1 << 4 | 1 << 5;
            a.areaMask = 1 | areas | (1 << (8 + extra % 20));
            EXPECT_TRUE(a.SetDestination({2, 0, 1})) << extra;
            a.areaMask = 1 | (1 << (8 + extra % 20));
            EXPECT_FALSE(a.SetDestination({2, 0, 1})) << extra;
        }
}

TEST(NavAreaMask, AreaOutOfRangeIsLoggedAndTakenAsZero) {
    testsupport::World w;
    SceneObject& root = SceneObject::Create("Ground");
    root.AddComponent<NavSurface>();
    Box(root, "Floor", {0, -0.5f, 0}, {10, 1, 10}, 40);
    w.Step();
    EXPECT_EQ(w.Log().Count("navigation area 40"), 1u);
    auto hit = NavMesh::SamplePosition({0, 0, 0}, 1, 1);
    ASSERT_TRUE(hit.has_value());
}

}  // namespace
