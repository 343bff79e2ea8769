/*
 * Steps particle systems through frames of fixed length and checks their clock, play state and
 * particle count against values worked out by hand. The tests share one model: the first particle
 * is born as emission starts, the next ones follow at even steps of the system's own time, and a
 * particle leaves the count once its lifetime is up. A count is therefore the number of births
 * within the last lifetime.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/World.h"

namespace {

using engine::ParticleSystem;

// Frames are 1/32 s.
class ParticleSystemTest : public ::testing::Test {
protected:
    testsupport::World w;

    // A rate of 8 and a lifetime of 0.5 s put births 4 frames apart and deaths 16 frames after
    // them, so the counts fall on whole frames and can be compared exactly.
    ParticleSystem& Make(const char* name, float duration, bool looping, engine::Transform* parent = nullptr) {
        auto& obj = engine::SceneObject::Create(name, parent);
        auto& p = obj.AddComponent<ParticleSystem>();
        p.duration = duration;
        p.looping = looping;
        p.emissionRate = 8;
        p.startLifetime = 0.5f;
        return p;
    }
};

TEST_F(ParticleSystemTest, PlaysOnAwakeAndStopsAfterItsDurationAndItsLastParticle) {
    auto& p = Make("Spark", 1, false);
    EXPECT_TRUE(p.isPlaying()) << "it plays as soon as it is enabled";
    // At 0.5 s the births at 1/8, 2/8, 3/8 and 4/8 s are alive. The one at 0 s is already gone, so
    // a particle stops counting at the very moment its lifetime ends.
    w.Step(16);
    EXPECT_TRUE(p.isEmitting());
    EXPECT_FLOAT_EQ(p.time(), 0.5f);
    EXPECT_EQ(p.particleCount(), 4) << "one born every 1/8 s, living 0.5 s";
    // At 1 s the births at 5/8, 6/8 and 7/8 s remain; without looping, the end of the duration
    // brings no birth of its own.
    w.Step(16);
    EXPECT_FALSE(p.isEmitting()) << "the duration is over";
    EXPECT_TRUE(p.isPlaying()) << "while particles are still alive";
    EXPECT_EQ(p.particleCount(), 3);
    EXPECT_FLOAT_EQ(p.time(), 1);
    // 43 frames make 1.34375 s, one frame short of the last death.
    w.Step(11);
    EXPECT_TRUE(p.isPlaying());
    w.Step(1);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying()) << "the last particle, born at 7/8 s, died at 1.375 s";
    EXPECT_TRUE(p.isStopped());
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleSystemTest, LoopingStartDelayAndSimulationSpeed) {
    struct Case {
        const char* name;
        bool looping;
        float delay, speed;
        int frames;
        bool playing, emitting;
        int count;
    };
    // With a duration of 1 s the last death comes at 1.375 s of the system's time. The delay is
    // waited out first: 64 frames less 0.5 s leave 1.5 s. The speed multiplies the clock: 24
    // frames at speed 2 also give 1.5 s, while 64 frames at 0.5 give 1 s with three particles
    // left.
    const Case cases[] = {
        {"during the delay", false, 0.5f, 1, 15, true, false, 0},
        {"the delay has passed", false, 0.5f, 1, 16, true, true, 1},
        {"duration and lifetime after the delay", false, 0.5f, 1, 64, false, false, 0},
        {"looping goes on", true, 0, 1, 320, true, true, 4},
        {"double speed ends in half the time", false, 0, 2, 24, false, false, 0},
        {"half speed", false, 0, 0.5f, 64, true, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& p = Make(c.name, 1, c.looping);
        // Make's system is already playing, so it is stopped and emptied first; Play then starts
        // it with the row's delay and speed.
        p.Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
        p.startDelay = c.delay;
        p.simulationSpeed = c.speed;
        p.Play();
        w.Step(c.frames);
        EXPECT_EQ(p.isPlaying(), c.playing);
        EXPECT_EQ(p.isEmitting(), c.emitting);
        EXPECT_EQ(p.particleCount(), c.count);
        engine::SceneObject::Destroy(&p.gameObject());
        w.Step();
    }
}

TEST_F(ParticleSystemTest, StopAndPauseWithChildren) {
    auto& root = Make("Effect", 1, true);
    // The root emits nothing itself, so whatever keeps it alive below must come from its children.
    root.emissionRate = 0;
    auto& child = Make("Glow", 1, true, &root.transform());
    auto& hidden = Make("Hidden", 1, true, &root.transform());
    hidden.gameObject().SetActive(false);
    w.Step(8);
    ASSERT_EQ(child.particleCount(), 3);

    root.Pause();
    w.Step(8);
    EXPECT_TRUE(root.isPaused());
    EXPECT_TRUE(child.isPaused());
    EXPECT_EQ(child.particleCount(), 3) << "a paused system is frozen";
    root.Play();
    EXPECT_TRUE(child.isPlaying()) << "playing a paused system resumes it";
    EXPECT_FLOAT_EQ(child.time(), 0.25f);

    root.Stop();
    EXPECT_FALSE(root.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    EXPECT_EQ(child.particleCount(), 3) << "stopping ends the emission, not the particles";
    EXPECT_TRUE(root.IsAlive());
    EXPECT_FALSE(root.IsAlive(false)) << "the root's own particles are dead";
    // The youngest particle was born at 0.25 s, so it needs all 16 frames to die after the stop.
    w.Step(16);
    EXPECT_EQ(child.particleCount(), 0);
    EXPECT_FALSE(root.IsAlive());

    root.Play();
    EXPECT_FLOAT_EQ(child.time(), 0) << "playing a stopped system starts it anew";
    EXPECT_FALSE(hidden.isPlaying()) << "a system on an inactive object does not start";
    w.Step(8);
    root.Clear();
    EXPECT_EQ(child.particleCount(), 0);
    EXPECT_TRUE(child.isPlaying()) << "clearing keeps it playing";
    w.Step(8);
    root.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child.particleCount(), 0);
    EXPECT_FALSE(root.IsAlive());

    root.Play(false);
    EXPECT_TRUE(root.isPlaying());
    EXPECT_FALSE(child.isPlaying()) << "without children only the system itself";

    root.gameObject().SetActive(false);
    EXPECT_TRUE(root.isStopped()) << "hiding the effect stops it";
    root.gameObject().SetActive(true);
    EXPECT_TRUE(root.isPlaying()) << "showing it plays it again";
}

TEST_F(ParticleSystemTest, ACopyStartsAfreshWithTheSameSettings) {
    auto& p = Make("Spark", 1, false);
    p.startDelay = 0.25f;
    // Of the 0.5 s, 0.25 s go to the delay; births at 0, 1/8 and 2/8 s after it make three.
    w.Step(16);
    ASSERT_EQ(p.particleCount(), 3);
    auto& copy = *engine::SceneObject::Instantiate(p.gameObject()).GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(copy.startDelay, 0.25f);
    EXPECT_EQ(copy.emissionRate, 8);
    EXPECT_EQ(copy.particleCount(), 0);
    EXPECT_TRUE(copy.isPlaying());
    EXPECT_FLOAT_EQ(copy.time(), 0);
}

TEST_F(ParticleSystemTest, CountsStayWithinTheMaximum) {
    auto& p = Make("Rain", 1, true);
    p.emissionRate = 100000;
    p.startLifetime = 10;
    p.maxParticles = 50;
    // Without the limit one frame would bring 3125 births, and none could die within these 2 s.
    w.Step(64);
    EXPECT_EQ(p.particleCount(), 50);
}

TEST(ParticleSystemClock, CountsFollowTheClockNotTheFrames) {
    // The same 2 s in frames of different lengths give the same count.
    auto count = [](double frame) {
        testsupport::World run({frame});
        auto& q = engine::SceneObject::Create("Q").AddComponent<ParticleSystem>();
        q.emissionRate = 7;
        q.startLifetime = 1.25f;
        run.Seconds(2);
        return q.particleCount();
    };
    // At 2 s the births after 0.75 s are alive: 6/7 s up to 14/7 s, which is nine. Neither the
    // rate nor the lifetime fits the frames evenly, so a count taken per frame would drift.
    EXPECT_EQ(count(1.0 / 32), 9);
    EXPECT_EQ(count(1.0 / 8), 9);
}

}  // namespace
