/*
 * Walks NavAgents over small floors and checks the paths they get, how they move and where they
 * stop. A test usually places an agent, steps once so that the mesh is built and the agent stands
 * on it, sets a destination and steps on. SetDestination answers at once whether the goal is
 * accepted, but the path itself comes in a later step, so the order of these calls matters. Most
 * distances are small enough to check by hand, and the walks have frame limits so that a stuck
 * agent fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "NavFixture.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

using namespace engine;
using namespace navtest;

namespace {

// Follows one walk through its stages: a request that is pending, a path in the next step, the
// walk, and a rest that no longer changes.
TEST(NavAgent, WalksToItsDestinationAndStopsOnIt) {
    testsupport::World w;
    NavSurface& surface = Floor();
    SceneObject& people = SceneObject::Create("People");
    NavAgent& a = Agent("guest", {-8, 0, -8}, &people.transform());
    w.Step();
    ASSERT_GT(surface.PolygonCount(), 0);

    Vector3 goal{7, 0, 6};
    ASSERT_TRUE(a.SetDestination(goal));
    EXPECT_TRUE(a.pathPending());
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(Flat(a.destination(), goal), 0);
    // While the path is pending the distance left is not taken for arrival.
    EXPECT_GT(a.remainingDistance(), 15);

    w.Step();
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(a.hasPath());
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
    // The goal is 15 away in x and 14 in z, so about 20.5 in a straight line.
    float straight = Flat({-8, 0, -8}, goal);
    EXPECT_NEAR(a.remainingDistance(), straight, 0.2f);
    auto corners = a.corners();
    // Nothing stands in the way, so the path has just its start and its end.
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_NEAR(Flat(corners.back(), goal), 0, 1e-4f);

    int frames = WalkUntilArrived(w, a);
    // WalkUntilArrived gives -1 when the frame limit runs out, which fails here.
    ASSERT_GT(frames, 0);
    // At speed 2 with the default acceleration, the walk takes about straight / 2 seconds.
    double seconds = frames * w.FrameTime();
    // Top speed alone would need about 10.3 seconds, so a shorter walk means the agent went too
    // fast; the 1.5 seconds above it leave room for speeding up and braking.
    EXPECT_GT(seconds, straight / 2);
    EXPECT_LT(seconds, straight / 2 + 1.5);
    // Positions compare as the game compares them: local position of the root and destination.
    Vector3 local = a.transform().LocalPosition();
    EXPECT_LE(Vector3::Distance(local, a.destination()), 0.01f);
    EXPECT_LE(Vector3::Distance(local, goal), 0.01f);
    EXPECT_EQ(a.remainingDistance(), 0);
    // It faces the way it walked.
    float yaw = a.transform().EulerAngles().y;
    // Yaw is counted from the z axis towards x, so x goes first: atan2(15, 14) is about 47
    // degrees.
    float expected = std::atan2(7.0f + 8, 6.0f + 8) * kRad2Deg;
    EXPECT_NEAR(yaw, expected, 1.0f);
    // Compared exactly afterwards, so even a tiny drift at rest fails.
    w.Step(10);
    EXPECT_EQ(a.transform().LocalPosition(), local);
}

TEST(NavAgent, PathGoesAroundAWall) {
    testsupport::World w;
    NavSurface& surface = Floor();
    // A wall across the floor, open only at its right end (x from 6 to 10).
    Box(surface.gameObject(), "Wall", {-2, 1, 0}, {16, 2, 1});
    NavAgent& a = Agent("guest", {0, 0, -5});
    w.Step();
    ASSERT_TRUE(a.SetDestination({0, 0, 5}));
    w.Step();
    ASSERT_TRUE(a.hasPath());
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
    auto corners = a.corners();
    // A start, at least one turn at the wall's end, and the goal.
    ASSERT_GE(corners.size(), 3u);
    bool aroundTheEnd = false;
    for (const auto& c : corners) aroundTheEnd = aroundTheEnd || c.x > 6;
    EXPECT_TRUE(aroundTheEnd);
    // The wall covers x from -10 to 6, so the way leads past x = 6. Twice hypot(6, 5) is about
    // 15.6, against 10 straight through.
    EXPECT_GT(a.remainingDistance(), 2 * std::hypot(6.0f, 5.0f));

    for (int f = 0; f < 2000 && a.remainingDistance() > 0; ++f) {
        w.Step();
        Vector3 p = a.transform().Position();
        // Never through the wall: about the agent's radius from it all the way (the mesh's
        // outline is simplified by a voxel or so).
        float dx = std::max(0.0f, p.x - 6), dz = std::max(0.0f, std::fabs(p.z) - 0.5f);
        // dx and dz are the gaps to the wall's right end and to its faces, and are zero within its
        // span. At (7, 0) they give a distance of 1, inside the wall 0. The left end needs no term
        // because the wall reaches the floor's edge there.
        ASSERT_GT(std::hypot(dx, dz), 0.3f) << "frame " << f << " at " << p.x << "," << p.z;
    }
    EXPECT_LE(Vector3::Distance(a.transform().Position(), {0, 0, 5}), 0.01f);
}

TEST(NavAgent, StoppingDistanceAndStop) {
    testsupport::World w;
    Floor();
    NavAgent& car = Agent("Car", {-8, 0, 0});
    car.speed = 5;
    car.acceleration = 100;
    car.angularSpeed = 200;
    car.stoppingDistance = 0.2f;
    car.height = 0.5f;
    w.Step();
    ASSERT_TRUE(car.SetDestination({8, 0, 0}));
    ASSERT_GT(WalkUntilArrived(w, car), 0);
    float left = Flat(car.transform().Position(), {8, 0, 0});
    EXPECT_LE(left, 0.2f);
    // The agent must stop short of the goal, within the stopping distance but not on the point
    // itself.
    EXPECT_GT(left, 0.0f);

    // Stopped, it brakes and stays; going on, it walks again along the path it kept.
    ASSERT_TRUE(car.SetDestination({-8, 0, 0}));
    w.Step(10);
    Vector3 moving = car.transform().Position();
    car.isStopped = true;
    w.Step(10);
    Vector3 held = car.transform().Position();
    // From speed 5 at an acceleration of 100, braking takes 25 / 200 = 0.125 units, well under the
    // limit.
    EXPECT_LT(Flat(held, moving), 0.3f);
    w.Step(5);
    EXPECT_EQ(car.transform().Position(), held);
    EXPECT_TRUE(car.hasPath());
    car.isStopped = false;
    w.Step(5);
    // The goal lies towards negative x, so going on makes x smaller. No new destination was set:
    // the kept path is enough.
    EXPECT_LT(car.transform().Position().x, held.x - 0.1f);
}

TEST(NavAgent, TurnsNoFasterThanItsAngularSpeed) {
    testsupport::World w;
    Floor();
    NavAgent& a = Agent("guest", {0, 0, 0});
    a.angularSpeed = 90;
    w.Step();
    ASSERT_TRUE(a.SetDestination({0, 0, -8}));  // straight behind it
    w.Step(2);
    float after = a.transform().EulerAngles().y;
    // Two frames of 1/32 s at 90 degrees a second (the path came in the first).
    float turned = std::min(after, 360 - after);
    // The angle may read just above 0 or just below 360 depending on the side it turns to, so it
    // was folded to the smaller value first. Two frames make 5.625 degrees.
    EXPECT_NEAR(turned, 2 * 90.0f / 32, 0.01f);
}

TEST(NavAgent, DestinationOffTheMeshIsRefused) {
    testsupport::World w;
    Floor();
    NavAgent& a = Agent("guest", {0, 0, 0});
    w.Step();
    // Far to the side, far above, far below, and 2.5 past the floor's edge at x = 10.
    const std::vector<Vector3> away = {{50, 0, 50}, {0, 10, 0}, {0, -6, 0}, {10.5f + 2, 0, 0}};
    for (Vector3 p : away) {
        // The sums 100, 10, -6 and 12.5 differ, so the trace tells which point failed.
        SCOPED_TRACE(p.x + p.y + p.z);
        EXPECT_FALSE(a.SetDestination(p));
        EXPECT_FALSE(a.pathPending());
        EXPECT_FALSE(a.hasPath());
    }
    EXPECT_FALSE(NavMesh::SamplePosition({50, 0, 50}, 5).has_value());
    auto hit = NavMesh::SamplePosition({3, 1.5f, 2}, 2);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->position.y, 0, 1e-5f);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
    // The result's mask is a bit, not an area number: area 0 reads as 1.
    EXPECT_EQ(hit->mask, 1);

    // An agent off the mesh gets no destination either.
    NavAgent& lost = Agent("lost", {60, 0, 60});
    // This step gives the agent its chance to be placed; it must neither find the mesh nor be
    // pulled towards it.
    w.Step();
    EXPECT_FALSE(lost.SetDestination({0, 0, 0}));
    EXPECT_EQ(lost.transform().Position(), (Vector3{60, 0, 60}));
}

// An agent left standing off the mesh is not searched for again while nothing changes; it is
// placed as soon as its point, its mask or the mesh lets it stand.
TEST(NavAgent, AnAgentOffTheMeshIsPlacedOnceItsPointMaskOrMeshAllowsIt) {
    testsupport::World w;
    NavSurface& surface = Floor();
    SceneObject& ground = surface.gameObject();
    NavAgent& moved = Agent("moved", {60, 0, 60});
    NavAgent& masked = Agent("masked", {5, 0, 5});
    masked.areaMask = 2;  // area 1 only: the floor is area 0
    NavAgent& outside = Agent("outside", {15, 0, 15});
    w.Step(3);
    for (NavAgent* a : {&moved, &masked, &outside}) {
        SCOPED_TRACE(a->name());
        EXPECT_FALSE(a->SetDestination({0, 0, 0}));
    }

    // One agent gets a new point and another a new mask, while the third stays as it was and must
    // still be refused.
    moved.transform().SetPosition({5, 0, -5});
    masked.areaMask = -1;
    w.Step();
    EXPECT_TRUE(moved.SetDestination({0, 0, 0}));
    EXPECT_TRUE(masked.SetDestination({0, 0, 0}));
    EXPECT_FALSE(outside.SetDestination({0, 0, 0}));

    // The annex covers x from 10 to 20 and z from -5 to 20 with its top at height 0, so the agent
    // at (15, 15) now has floor under it.
    Box(ground, "Annex", {15, -0.5f, 7.5f}, {10, 1, 25});  // joins the floor along its edge
    // The surface has already built its mesh, so the added box counts only after this rebuild.
    ASSERT_TRUE(surface.BuildNavMesh());
    w.Step();
    for (NavAgent* a : {&moved, &masked, &outside}) {
        SCOPED_TRACE(a->name());
        ASSERT_TRUE(a->SetDestination({0, 0, 0}));
        EXPECT_GT(WalkUntilArrived(w, *a), 0);
        EXPECT_LT(Flat(a->transform().Position(), {0, 0, 0}), 0.05f);
    }
}

TEST(NavAgent, WithoutAMeshSetDestinationFailsAndLogsOnce) {
    testsupport::World w;
    NavAgent& a = Agent("guest", {0, 0, 0});
    NavAgent& b = Agent("guest2", {1, 0, 0});
    w.Step();
    EXPECT_FALSE(a.SetDestination({1, 0, 1}));
    EXPECT_FALSE(b.SetDestination({1, 0, 1}));
    EXPECT_FALSE(a.SetDestination({2, 0, 1}));
    // Three refused calls from two agents leave one message, so the log is limited across agents
    // and not for each one.
    EXPECT_EQ(w.Log().Count("no navigation mesh"), 1u);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 10).has_value());
    w.Step(3);
    EXPECT_EQ(a.transform().Position(), (Vector3{0, 0, 0}));
}

TEST(NavAgent, WarpPutsItOnTheMeshAndDropsThePath) {
    testsupport::World w;
    Floor();
    NavAgent& a = Agent("guest", {-5, 0, -5});
    w.Step();
    ASSERT_TRUE(a.SetDestination({5, 0, 5}));
    w.Step(10);
    ASSERT_TRUE(a.hasPath());
    // Shows that the agent was moving, without which the zero velocity after the warp would prove
    // nothing.
    EXPECT_NE(a.velocity(), Vector3{});

    // The point lies 0.3 above the floor: x and z are kept and the height snaps to the mesh.
    ASSERT_TRUE(a.Warp({3, 0.3f, -4}));
    EXPECT_EQ(a.transform().Position(), (Vector3{3, 0, -4}));
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    EXPECT_EQ(a.velocity(), Vector3{});
    w.Step(5);
    EXPECT_EQ(a.transform().Position(), (Vector3{3, 0, -4}));

    // A refused warp leaves the agent where it was.
    EXPECT_FALSE(a.Warp({40, 0, 40}));
    EXPECT_EQ(a.transform().Position(), (Vector3{3, 0, -4}));

    // A disabled agent is carried to the point and walks from there once enabled.
    a.SetEnabled(false);
    ASSERT_TRUE(a.Warp({-2, 0, 2}));
    EXPECT_EQ(a.transform().Position(), (Vector3{-2, 0, 2}));
    EXPECT_FALSE(a.SetDestination({0, 0, 0}));
    a.SetEnabled(true);
    // No step runs between enabling and this call, so the agent has to be back on the mesh at
    // once.
    ASSERT_TRUE(a.SetDestination({-2, 0, 6}));
    ASSERT_GT(WalkUntilArrived(w, a), 0);
    EXPECT_LE(Vector3::Distance(a.transform().Position(), {-2, 0, 6}), 0.01f);
}

TEST(NavAgent, MovedByHandItWalksOnFromThere) {
    testsupport::World w;
    Floor();
    NavAgent& a = Agent("guest", {-6, 0, 0});
    w.Step();
    ASSERT_TRUE(a.SetDestination({6, 0, 0}));
    w.Step(8);
    // Sets the transform directly instead of calling Warp, so the agent must notice the jump and
    // keep its destination.
    a.transform().SetPosition({0, 0, 6});
    w.Step();
    EXPECT_EQ(a.transform().Position(), (Vector3{0, 0, 6}));
    ASSERT_GT(WalkUntilArrived(w, a), 0);
    EXPECT_LE(Vector3::Distance(a.transform().Position(), {6, 0, 0}), 0.01f);
}

TEST(NavAgent, BaseOffsetRaisesTheObject) {
    testsupport::World w;
    Floor();
    NavAgent& a = Agent("guest", {2, 3, 2});
    a.baseOffset = 0.5f;
    // Floor height 0 plus the offset of 0.5. The destination below is given on the mesh, without
    // the offset.
    a.transform().SetPosition({2, 0.5f, 2});
    w.Step();
    ASSERT_TRUE(a.SetDestination({4, 0, 2}));
    ASSERT_GT(WalkUntilArrived(w, a), 0);
    EXPECT_NEAR(a.transform().Position().y, 0.5f, 1e-6f);
    EXPECT_NEAR(a.transform().Position().x, 4, 1e-5f);
}

// Several agents walking about: every position, frame by frame, as bits.
std::vector<uint32_t> WalkAbout() {
    testsupport::World w;
    // Eight agents ask in the same frame with a request limit of 3, so the order in which waiting
    // requests are served must repeat too.
    NavSurface& surface = Floor(3);
    Box(surface.gameObject(), "Pillar", {0, 1, 0}, {3, 2, 3});
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        NavAgent& a = Agent("walker", {-8.0f + 2 * i, 0, -7.5f});
        a.speed = 1.5f + 0.25f * static_cast<float>(i);
        a.acceleration = 4 + i;
        a.stoppingDistance = 0.1f * static_cast<float>(i % 3);
        agents.push_back(&a);
    }
    w.Step();
    std::vector<uint32_t> bits;
    for (int f = 0; f < 400; ++f) {
        for (size_t i = 0; i < agents.size(); ++i) {
            NavAgent& a = *agents[i];
            // The goals swap between z = 8 and z = -8 every 90 frames, and x runs against the
            // starting order, so the walkers cross each other around the pillar.
            if (f % 90 == 0) a.SetDestination({7.5f - 2 * static_cast<float>(i), 0, f % 180 == 0 ? 8.0f : -8.0f});
            Vector3 p = a.transform().Position();
            Quaternion q = a.transform().Rotation();
            for (float v : {p.x, p.y, p.z, q.y, q.w, a.remainingDistance()}) {
                uint32_t u;
                // Copying the bits makes the comparison exact: 0 and -0 differ, though as floats
                // they would compare equal.
                std::memcpy(&u, &v, sizeof u);
                bits.push_back(u);
            }
        }
        w.Step();
    }
    return bits;
}

// Each run has its own world, so state left over from the first or an order that varies between
// runs can show up as a changed bit.
TEST(NavAgent, TwoRunsAreIdenticalToTheBit) {
    auto first = WalkAbout();
    auto second = WalkAbout();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second);
}

}  // namespace

namespace {

// Two agents walking head-on along one line: the closest they come.
float ClosestPass(ObstacleAvoidanceType avoidance) {
    testsupport::World w;
    Floor();
    NavAgent& a = Agent("a", {-8, 0, 0});
    NavAgent& b = Agent("b", {8, 0, 0});
    a.obstacleAvoidanceType = b.obstacleAvoidanceType = avoidance;
    w.Step();
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(a.SetDestination({8, 0, 0}));
    EXPECT_TRUE(b.SetDestination({-8, 0, 0}));
    float closest = 100;
    // At 1/32 s a frame this is 18.75 seconds, while 16 units at speed 2 take about 8, so there is
    // time for a detour.
    for (int f = 0; f < 600; ++f) {
        w.Step();
        closest = std::min(closest, Flat(a.transform().Position(), b.transform().Position()));
    }
    EXPECT_LE(Flat(a.transform().Position(), {8, 0, 0}), 0.01f);
    EXPECT_LE(Flat(b.transform().Position(), {-8, 0, 0}), 0.01f);
    return closest;
}

// Without avoidance the two walk through each other; with it, their centres must stay more than
// 0.6 apart and both must still arrive.
TEST(NavAgent, AvoidsOtherAgentsOnlyWhenAskedTo) {
    EXPECT_LT(ClosestPass(ObstacleAvoidanceType::NoObstacleAvoidance), 0.1f);
    EXPECT_GT(ClosestPass(ObstacleAvoidanceType::LowQualityObstacleAvoidance), 0.6f);
    EXPECT_GT(ClosestPass(ObstacleAvoidanceType::HighQualityObstacleAvoidance), 0.6f);
}

}  // namespace
