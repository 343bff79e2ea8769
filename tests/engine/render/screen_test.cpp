/*
 * Checks that setting a target frame rate stores the request, that bad values leave the stored one
 * in place, and that the stepped clock keeps its own pace.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "support/World.h"

using namespace engine;

TEST(ScreenTest, TargetFrameRateIsARequestThatLeavesTheVirtualClockAlone) {
    testsupport::World world;
    EXPECT_EQ(Screen::TargetFrameRate(), -1);
    Screen::SetTargetFrameRate(30);
    EXPECT_EQ(Screen::TargetFrameRate(), 30);
    for (int bad : {0, -2, 1001}) {
        SCOPED_TRACE(bad);
        Screen::SetTargetFrameRate(bad);
        EXPECT_EQ(Screen::TargetFrameRate(), 30);
    }
    EXPECT_TRUE(world.Log().Contains("target frame rate 0 refused"));
    world.Step(3);
    // A step of 1/32 s is 0.03125 and one at 30 frames a second would be 0.0333, so this would
    // catch the request leaking into the clock.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1 / 32.f);
    Screen::SetTargetFrameRate(-1);
    EXPECT_EQ(Screen::TargetFrameRate(), -1);
}
