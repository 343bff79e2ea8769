/*
 * Checks the engine's clocks, random numbers and frame loop in a world stepped by a fixed 1/32 s,
 * which makes exact results possible. The wall clock and realtime follow unscaled time, game time
 * the scaled one.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Folders.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "support/World.h"

using namespace engine;

TEST(Clocks, WallClockStartsAtTheSetDateAndFollowsUnscaledTime) {
    testsupport::World world;
    int64_t start = WallClock::NowMillis();
    EXPECT_EQ(start, EngineSettings{}.wallClockStartMillis);
    world.Engine().GetClock().timeScale = 0;
    world.Step(32);
    EXPECT_EQ(WallClock::NowMillis(), start + 1000);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 0.0);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.0);
    world.Engine().GetClock().timeScale = 2;
    // 16 frames * 1/32 s * scale 2 = 1 s of game time.
    world.Step(16);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 1.0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 16);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 32);
    EXPECT_EQ(Time::FrameCount(), 48);
}

TEST(Clocks, SeededRandomRepeatsAndRangesHold) {
    testsupport::World world;
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 10));
    // Going back to the starting seed repeats the sequence only because nothing was drawn before
    // the first loop.
    Random::Seed(EngineSettings{}.randomSeed);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 10), first[i]);
    for (int v : first) EXPECT_TRUE(v >= 0 && v < 10);
    EXPECT_EQ(Random::Range(5, 5), 5);
    std::string g = Platform::NewGuid();
    EXPECT_EQ(g.size(), 36u);
    EXPECT_NE(g, Platform::NewGuid());
}

TEST(Clocks, RunForStopsOnQuitRequest) {
    testsupport::World world;
    EXPECT_EQ(world.Engine().RunFor(5, 1.0 / 32), 160);
    struct Quitter : Component {
        void Update() override {
            if (Time::FrameCount() == 170) Engine::Current()->RequestQuit();
        }
    };
    SceneObject::Create("q").AddComponent<Quitter>();
    // 160 frames have already run, so the quit at frame 170 ends this call after 10.
    EXPECT_EQ(world.Engine().RunFor(5, 1.0 / 32), 10);
}
