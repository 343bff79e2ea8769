/*
 * Checks the easing curves as plain functions from progress to value: exact ends, clamping outside
 * 0 to 1, known points on the way and the overshoot of the back curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"

using namespace engine;

TEST(TweenEase, CurvesHitTheirEndsExactlyAndKnownMidpoints) {
    const float s = std::sqrt(0.5f);
    struct Case {
        Ease ease;
        const char* name;
        float quarter, half;
    } cases[] = {
        {Ease::Linear, "linear", 0.25f, 0.5f},
        {Ease::InSine, "in sine", 1 - std::cos(kPi / 8), 1 - s},
        {Ease::OutSine, "out sine", std::sin(kPi / 8), s},
        {Ease::InOutSine, "in-out sine", (1 - s) / 2, 0.5f},
        {Ease::InQuad, "in quad", 0.0625f, 0.25f},
        {Ease::OutQuad, "out quad", 0.4375f, 0.75f},
        {Ease::InOutQuad, "in-out quad", 0.125f, 0.5f},
        {Ease::OutBack, "out back", 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EaseValue(c.ease, 0), 0);
        EXPECT_EQ(EaseValue(c.ease, 1), 1);
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0);
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1);
        // NaN fails every comparison, so it could slip past a plain clamp; it has to come out as
        // 0.
        EXPECT_EQ(EaseValue(c.ease, std::nanf("")), 0);
        if (c.ease == Ease::OutBack) continue;
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.quarter, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f);
        // Every curve but the back one stays within its ends and never turns back.
        float last = 0;
        for (int i = 1; i <= 64; ++i) {
            float v = EaseValue(c.ease, i / 64.0f);
            EXPECT_GE(v, last);
            EXPECT_LE(v, 1);
            last = v;
        }
    }
}

TEST(TweenEase, OutBackOvershootsByAboutATenthThenSettles) {
    float highest = 0, at = 0;
    // The peak is searched in steps of 0.001, fine enough for both tolerances.
    for (int i = 1; i < 1000; ++i) {
        float t = i / 1000.0f;
        float v = EaseValue(Ease::OutBack, t);
        if (v > highest) {
            highest = v;
            at = t;
        }
    }
    EXPECT_NEAR(highest, 1.0999f, 1e-3f);
    EXPECT_NEAR(at, 0.58f, 0.01f);
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.999f), 1.0f, 1e-2f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}
