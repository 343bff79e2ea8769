/*
 * Checks how tweens are steered once they run: punches that swing and return, pausing, jumping,
 * restarting, killing by target or id, and the choice of clock. Each test starts tweens, steps
 * whole frames of 1/32 s and compares the shown value with one computed by hand. Durations are
 * chosen so that most of these values are exact fractions. Tweens write through setters into
 * locals, fixture members or scene objects, and these have to stay alive while frames are stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "support/World.h"

using namespace engine;

namespace {

class TweenControlTest : public ::testing::Test {
protected:
    // A float from 0 to 1 over 1 s, linear: after k frames of 1/32 s it shows k / 32.
    Tween Linear(float seconds = 1) {
        // The start value is not passed in but read through the getter. Both lambdas and the
        // callback point at the fixture, which outlives the tweens of its test.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, seconds)
            .SetEase(Ease::Linear)
            .OnComplete([this] { ++completes; });
    }
    testsupport::World world;
    float value = 0;
    int completes = 0;
};

TEST_F(TweenControlTest, PunchScaleSwingsAroundTheStartAndEndsOnIt) {
    // A punch of (0.2, 0.2, 0) over 1 s with vibrato 6: six half swings, out first.
    struct Case {
        float elasticity;
        float atFrame4, atFrame8;
    };
    // At frame 4, t is 0.125, so the sine is taken at 6 * pi * 0.125 = 0.75 pi, and the swing has
    // faded to 1 - t = 0.875 of its size.
    const float out4 = 1 + 0.2f * std::sin(0.75f * std::numbers::pi_v<float>) * 0.875f;
    // At frame 8, t is 0.25 and the sine is at its lowest, -1, so the full swing back is 0.2 *
    // 0.75 = 0.15. Elasticity scales the swings back but not those out: 1 gives 0.85, 0.5 gives
    // 0.925 and 0 stays on 1, while frame 4 is the same in all three rows.
    const Case cases[] = {{1, out4, 0.85f}, {0.5f, out4, 0.925f}, {0, out4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elasticity);
        SceneObject& dot = SceneObject::Create("dot");
        int done = 0;
        Tween t = Tweens::PunchScale(dot.transform(), {0.2f, 0.2f, 0}, 1, 6, c.elasticity).OnComplete([&] { ++done; });
        world.Step(4);
        EXPECT_NEAR(dot.transform().LocalScale().x, c.atFrame4, 1e-5f);
        EXPECT_NEAR(dot.transform().LocalScale().y, c.atFrame4, 1e-5f);
        EXPECT_EQ(dot.transform().LocalScale().z, 1);
        world.Step(4);
        EXPECT_NEAR(dot.transform().LocalScale().x, c.atFrame8, 1e-5f);
        // 8 + 23 = 31 frames leave the punch one short of its end. The last frame must then show
        // the start value exactly, with no rest of the swing.
        world.Step(23);
        EXPECT_TRUE(t.IsActive());
        world.Step(1);
        EXPECT_EQ(dot.transform().LocalScale(), Vector3(1, 1, 1));
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(t.IsActive());
        SceneObject::DestroyImmediate(&dot);
    }
}

TEST_F(TweenControlTest, PunchPositionMovesTheLocalPositionAndReturns) {
    SceneObject& parent = SceneObject::Create("parent");
    // With the parent moved away, a punch that wrote the world position would show up in the local
    // one.
    parent.transform().SetPosition({100, 0, 0});
    SceneObject& balloon = SceneObject::Create("balloon", &parent.transform());
    balloon.transform().SetLocalPosition({1, 2, 3});
    // Half a second with vibrato 20: ten half swings; a fifth of the way is the end of the
    // second half swing, back on the start.
    Tweens::PunchPosition(balloon.transform(), {0, 4, 0}, 0.5f, 20, 1);
    world.Step(1);
    // One frame of 1/32 s is 1/16 of the 0.5 s, inside the first of the ten half swings.
    float n = 1 / 16.0f;
    EXPECT_NEAR(balloon.transform().LocalPosition().y, 2 + 4 * std::sin(10 * std::numbers::pi_v<float> * n) * (1 - n), 1e-5f);
    EXPECT_EQ(balloon.transform().LocalPosition().x, 1);
    world.Step(15);
    EXPECT_EQ(balloon.transform().LocalPosition(), Vector3(1, 2, 3));
    // Destroying the object stops a punch silently.
    Tween t = Tweens::PunchPosition(balloon.transform(), {0, 4, 0}, 0.5f);
    world.Step(2);
    SceneObject::DestroyImmediate(&balloon);
    world.Step(1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControlTest, AnchoredPositionAndVectorGetterSetterTweens) {
    SceneObject& panel = SceneObject::Create("panel");
    auto& rect = panel.AddComponent<RectTransform>();
    rect.anchoredPosition = {0, 0};
    Tween slide = Tweens::AnchorPos(rect, {100, -50}, 0.5f).SetEase(Ease::Linear);
    Vector3 v{1, 1, 1};
    Tween vec = Tweens::To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{3, -1, 1}, 0.5f).SetEase(Ease::Linear);
    // 8 of 16 frames are half the way: the vector goes from (1, 1, 1) towards (3, -1, 1) and shows
    // (2, 0, 1).
    world.Step(8);
    EXPECT_EQ(rect.anchoredPosition, Vector2(50, -25));
    EXPECT_EQ(v, Vector3(2, 0, 1));
    world.Step(8);
    EXPECT_EQ(rect.anchoredPosition, Vector2(100, -50));
    EXPECT_EQ(v, Vector3(3, -1, 1));
    EXPECT_FALSE(slide.IsActive());
    EXPECT_FALSE(vec.IsActive());

    // Killed through its rectangle, and stopped once its object is gone.
    Tween back = Tweens::AnchorPos(rect, {0, 0}, 1);
    world.Step(1);
    // The count is 1 because the finished slide on the same rectangle is no longer among the
    // running tweens.
    EXPECT_EQ(Tweens::Kill(rect), 1);
    EXPECT_FALSE(back.IsActive());
    back = Tweens::AnchorPos(rect, {0, 0}, 1);
    world.Step(1);
    SceneObject::DestroyImmediate(&panel);
    world.Step(1);
    EXPECT_FALSE(back.IsActive());
}

TEST_F(TweenControlTest, PausePlayGotoAndRestart) {
    Tween t = Linear();
    world.Step(8);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    // These frames must not be made up for later: after Play, 8 more frames give 16 / 32 and not
    // 24 / 32.
    world.Step(8);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.Play();
    world.Step(8);
    EXPECT_FLOAT_EQ(value, 0.5f);

    t.Goto(0.875f);  // shows it at once and stays there
    EXPECT_FLOAT_EQ(value, 0.875f);
    world.Step(4);
    EXPECT_FLOAT_EQ(value, 0.875f);
    t.Play();
    // Playing goes on from the place jumped to: 28 / 32 plus two frames is 30 / 32.
    world.Step(2);
    EXPECT_FLOAT_EQ(value, 0.9375f);

    t.Restart();
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(t.IsPlaying());
    world.Step(4);
    EXPECT_FLOAT_EQ(value, 0.125f);

    t.Goto(5, true);  // beyond the end: it completes
    EXPECT_EQ(value, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    t.Restart();  // a finished tween stays finished
    world.Step(1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenControlTest, RestartWaitsForTheDelayAgain) {
    Tween t = Linear().SetDelay(0.25f);
    // The first 8 frames are the delay and the next 8 move the value, so 16 frames show 0.25.
    world.Step(16);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.Restart();
    EXPECT_EQ(value, 0);
    world.Step(8);
    EXPECT_EQ(value, 0);
    world.Step(8);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.Goto(0.5f);  // seconds after the delay
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenControlTest, KillByIdStopsOnlyThoseTweens) {
    float a = 0, b = 0, c = 0;
    int doneA = 0;
    Tween ta = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1).SetId("bob").OnComplete([&] { ++doneA; });
    Tween tb = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1).SetId("bob");
    Tween tc = Tweens::To([&] { return c; }, [&](float v) { c = v; }, 1.0f, 1).SetId("other");
    EXPECT_EQ(ta.Id(), "bob");
    world.Step(4);
    // Completing jumps to the end values and calls the callback within this call, before another
    // frame is stepped.
    EXPECT_EQ(Tweens::KillById("bob", true), 2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(doneA, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_TRUE(tc.IsActive());
    EXPECT_EQ(Tweens::KillById("bob"), 0);
    EXPECT_EQ(Tweens::KillById(""), 0);
    // Killed without completing, the tween has to leave the value where this frame showed it.
    float before = c;
    EXPECT_EQ(Tweens::KillById("other"), 1);
    world.Step(4);
    EXPECT_EQ(c, before);
}

TEST_F(TweenControlTest, EachTweenChoosesItsClock) {
    SceneObject& panel = SceneObject::Create("panel");
    auto& rect = panel.AddComponent<RectTransform>();
    Tweens::AnchorPos(rect, {32, 0}, 1).SetEase(Ease::Linear).SetUnscaledTime();
    Tween scaled = Linear();
    // With game time stopped, the unscaled tween still covers 8 / 32 of its way to 32, which is 8.
    // The scaled one stands still but counts as playing, since nobody paused it.
    Time::SetTimeScale(0);
    world.Step(8);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 8);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(scaled.IsPlaying());
}

TEST_F(TweenControlTest, TweensInASequenceFollowIt) {
    Tween inner = Linear();
    TweenSequence seq = Tweens::Sequence().Append(inner);
    inner.Pause();
    EXPECT_TRUE(world.Log().Contains("pausing ignored: the tween belongs to a sequence"));
    // The sequence drives its parts, so pausing it holds the inner tween too. The refused pause
    // above leaves no trace: after Play the value moves at once.
    seq.Pause();
    world.Step(8);
    EXPECT_EQ(value, 0);
    seq.Play();
    world.Step(8);
    EXPECT_FLOAT_EQ(value, 0.25f);
    seq.Goto(0.75f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

}  // namespace
