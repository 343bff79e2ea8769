/*
 * Drives a falling crate and a walking capsule through simulated frames and checks where they end
 * up against positions worked out by hand. The fixture builds the floor and the crate in a fresh
 * world before a test runs. A test then sets fields on the body or adds a walker, advances the
 * world, and reads the transform back. Rigid bodies move inside the world's steps, while a
 * character moves when its own move call is made.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/World.h"

using namespace engine;

namespace {

// A 20 x 1 x 20 floor whose top is at height 0, and a unit box with a rigid body above it.
class BodiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& floor = SceneObject::Create("floor").AddComponent<BoxCollider>();
        floor.size = {20, 1, 20};
        floor.transform().SetPosition({0, -0.5f, 0});
        SceneObject& crate = SceneObject::Create("crate");
        crate.AddComponent<BoxCollider>();
        body = &crate.AddComponent<Rigidbody>();
        crate.transform().SetPosition({0, 10, 0});
    }
    float Height() const { return body->transform().Position().y; }

    testsupport::World world;
    // Borrowed: the crate object owns the component, the fixture just remembers its address.
    Rigidbody* body = nullptr;
};

TEST_F(BodiesTest, NothingMovesWhileTheTimeScaleIsZero) {
    body->velocity = {3, 0, 0};
    Time::SetTimeScale(0);
    world.Step(64);
    // Exact equality, because no time passes at scale zero. The velocity must survive the pause,
    // so that one frame at scale 1 already shows both the fall and the drift along x.
    EXPECT_EQ(body->transform().Position(), Vector3(0, 10, 0));
    EXPECT_EQ(body->velocity, Vector3(3, 0, 0));
    Time::SetTimeScale(1);
    world.Step(1);
    EXPECT_LT(Height(), 10);
    EXPECT_GT(body->transform().Position().x, 0);
}

TEST_F(BodiesTest, FallsOntoTheFloorAndRestsThere) {
    world.Step(2);
    // Two frames of gravity: v1 = g dt, v2 = 2 g dt; fallen (g dt + 2 g dt) dt.
    float dt = 1 / 32.f;
    // Velocity is updated before position, so the first frame already moves the crate. With dt =
    // 1/32 the drop is 9.81 * 3 / 1024, about 0.0287.
    EXPECT_NEAR(Height(), 10 - 9.81f * 3 * dt * dt, 1e-4f);
    world.Seconds(3);
    EXPECT_NEAR(Height(), 0.5f, 1e-4f);  // the box's bottom on the floor's top
    EXPECT_NEAR(body->velocity.y, 0, 1e-4f);
    float rested = Height();
    world.Seconds(1);
    // Compared exactly: a resting body must not creep or jitter, even by an amount the tolerances
    // above would hide.
    EXPECT_EQ(Height(), rested);
}

TEST_F(BodiesTest, KinematicBodiesAndFrozenAxesAreLeftAlone) {
    body->isKinematic = true;
    world.Seconds(1);
    EXPECT_EQ(Height(), 10);
    body->isKinematic = false;
    body->constraints = Rigidbody::FreezePositionY;
    body->velocity = {1, 0, 0};
    world.Seconds(1);
    EXPECT_EQ(Height(), 10);
    EXPECT_NEAR(body->transform().Position().x, 1, 1e-4f);
    body->constraints = 0;
    body->useGravity = false;
    // The sideways velocity from the frozen phase is cleared, so that with gravity off nothing is
    // left to move the body.
    body->velocity = {};
    world.Seconds(1);
    EXPECT_EQ(Height(), 10);
}

TEST_F(BodiesTest, TwoRunsGiveTheSameHeightsToTheBit) {
    std::vector<float> first;
    // Forty frames drop the crate 9.81 / 1024 * 820, about 7.86, so it is still in the air near
    // height 2.14 and both runs compare free fall without contact.
    for (int i = 0; i < 40; ++i) {
        world.Step(1);
        first.push_back(Height());
    }
    body->transform().SetPosition({0, 10, 0});
    body->velocity = {};
    for (int i = 0; i < 40; ++i) {
        world.Step(1);
        EXPECT_EQ(Height(), first[i]) << "frame " << i;
    }
}

TEST_F(BodiesTest, CharacterWalksOnTheFloorWithGravity) {
    SceneObject& walker = SceneObject::Create("walker");
    auto& cc = walker.AddComponent<CharacterController>();
    walker.transform().SetPosition({-5, 3, 0});
    for (int i = 0; i < 64; ++i) {
        world.Step(1);
        // The argument is a speed, not a distance: 64 frames of 1/32 s at 2 per second give 4
        // units, from x = -5 to -1.
        cc.SimpleMove({2, 0, 0});
    }
    Vector3 p = walker.transform().Position();
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(p.y, 1, 1e-4f);  // the capsule's bottom (height 2) on the floor
    EXPECT_NEAR(p.x, -5 + 2 * 64 / 32.0f, 1e-4f);
    EXPECT_NEAR(cc.velocity().x, 2, 1e-3f);
    EXPECT_NEAR(cc.velocity().y, 0, 1e-3f);

    Time::SetTimeScale(0);
    world.Step(1);
    cc.SimpleMove({2, 0, 0});
    EXPECT_EQ(walker.transform().Position(), p);
}

TEST_F(BodiesTest, CharacterStopsAtAWall) {
    auto& wall = SceneObject::Create("wall").AddComponent<BoxCollider>();
    wall.size = {1, 4, 4};
    wall.transform().SetPosition({3, 2, 0});  // its near face at x = 2.5
    SceneObject& walker = SceneObject::Create("walker");
    auto& cc = walker.AddComponent<CharacterController>();
    walker.transform().SetPosition({0, 1, 0});
    // A distance this time, applied in one call without a world step. The full move would end at x
    // = 5, beyond the far face at 3.5, so testing just the end position would miss the wall.
    int flags = cc.Move({5, 0, 0});
    EXPECT_TRUE(flags & CharacterController::Sides);
    EXPECT_NEAR(walker.transform().Position().x, 2.5f - cc.radius, 1e-4f);
}

TEST_F(BodiesTest, CharacterClimbsLowStepsAndIsStoppedByHigherOnes) {
    struct Case {
        float stepHeight;
        bool climbs;
    } cases[] = {{0.2f, true}, {0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepHeight);
        auto& step = SceneObject::Create("step").AddComponent<BoxCollider>();
        step.size = {2, c.stepHeight, 4};
        step.transform().SetPosition({2, c.stepHeight / 2, 0});  // from x = 1 to 3
        SceneObject& walker = SceneObject::Create("walker");
        auto& cc = walker.AddComponent<CharacterController>();
        walker.transform().SetPosition({0, 1, 0});
        int flags = cc.Move({1.5f, -0.1f, 0});  // the capsule's axis over the step
        if (c.climbs) {
            // Equality rather than a bit test: a climbed step must not be reported as a side
            // contact too.
            EXPECT_EQ(flags, CharacterController::Below);
            EXPECT_NEAR(walker.transform().Position().y, 1 + c.stepHeight, 1e-4f);
            EXPECT_NEAR(walker.transform().Position().x, 1.5f, 1e-4f);
        } else {
            EXPECT_TRUE(flags & CharacterController::Sides);
            EXPECT_TRUE(flags & CharacterController::Below);
            EXPECT_NEAR(walker.transform().Position().x, 0, 1e-4f);
            EXPECT_NEAR(walker.transform().Position().y, 1, 1e-4f);
        }
        // Both objects go at once, since the next case builds its own step and walker in the same
        // places.
        SceneObject::DestroyImmediate(&step.gameObject());
        SceneObject::DestroyImmediate(&walker);
    }
}

}  // namespace
