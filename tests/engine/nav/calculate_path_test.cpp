/*
 * Asks NavMesh for whole paths without any agent and checks the number of corners, the side of the
 * wall they pass and where they end, including a goal that can be reached only in part.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "NavFixture.h"
#include "engine/nav/NavMesh.h"

namespace {

// A 20 x 20 floor with a wall across it open at its right end, and a separate slab off to
// the side that no path reaches.
TEST(NavMeshPath, CornersOfTheShortestPathAtOnce) {
    testsupport::World w;
    engine::NavSurface& surface = navtest::Floor();
    navtest::Box(surface.gameObject(), "Wall", {-2, 1, 0}, {16, 2, 1});
    navtest::Box(surface.gameObject(), "Island", {40, -0.5f, 0}, {6, 1, 6});
    EXPECT_TRUE(engine::NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}).empty()) << "no mesh before it is built";
    // The first step builds the mesh, so the same query that came back empty above can now
    // succeed.
    w.Step();
    ASSERT_GT(surface.PolygonCount(), 0);

    struct Case {
        const char* what;
        engine::Vector3 from, to;
        size_t fewest, most;
        bool aroundTheWall;
    };
    // The corner counts are ranges because the exact number depends on the mesh outline; 0 to 0
    // means that no path may come back.
    const Case cases[] = {
        {"open floor", {-8, 0, -8}, {5, 0, -6}, 2, 2, false},
        {"around the wall", {0, 0, -5}, {0, 0, 5}, 3, 6, true},
        {"to the same point", {3, 0, -4}, {3, 0, -4}, 1, 2, false},
        {"from far above the mesh", {0, 30, -5}, {0, 0, 5}, 0, 0, false},
        {"to an island", {0, 0, -5}, {40, 0, 0}, 2, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<engine::Vector3> corners = engine::NavMesh::CalculatePath(c.from, c.to);
        EXPECT_GE(corners.size(), c.fewest);
        EXPECT_LE(corners.size(), c.most);
        // front() and back() below must not be called on an empty path.
        if (corners.empty()) continue;
        EXPECT_LT(navtest::Flat(corners.front(), c.from), 0.3f) << "starts at the start";
        bool around = false;
        for (const auto& p : corners) around = around || p.x > 6;
        EXPECT_EQ(around, c.aroundTheWall);
        // Goals on the floor have x under 20, while the island lies at 40. The floor ends at x =
        // 10, so a partial path stops before 11.
        if (c.to.x < 20) {
            EXPECT_LT(navtest::Flat(corners.back(), c.to), 0.3f) << "ends at the end";
        } else {
            EXPECT_LT(corners.back().x, 11.f) << "a partial path ends on the floor it reaches";
        }
    }
}

}  // namespace
