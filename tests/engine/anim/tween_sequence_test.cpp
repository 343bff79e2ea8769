/*
 * Checks timelines built from tweens, pauses, callbacks and nested sequences: when each part runs,
 * where it starts from, and what loops, kills, destroyed objects and wrong building calls do. The
 * parts write into the fixture's two numbers and the callbacks note their frame, so a test builds
 * a sequence, steps frames and compares both. Parts have to be added before the sequence first
 * advances, since later additions are refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Tweens.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "support/World.h"

using namespace engine;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    testsupport::World world;
    float x = 0, y = 0;
    std::vector<std::pair<std::string, long>> events;  // what happened, in which frame

    Tween TweenX(float to, float seconds) {
        return Tweens::To([this] { return x; }, [this](float v) { x = v; }, to, seconds).SetEase(Ease::Linear);
    }
    Tween TweenY(float to, float seconds) {
        return Tweens::To([this] { return y; }, [this](float v) { y = v; }, to, seconds).SetEase(Ease::Linear);
    }
    // The text is captured by value, since the callback runs long after the argument is gone.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.emplace_back(what, Time::FrameCount()); };
    }
};

}  // namespace

TEST_F(SequenceTest, PlaysItsPartsInTimelineOrder) {
    auto seq = Tweens::Sequence();
    seq.Append(TweenX(1, 0.25f).OnComplete(Note("a")))
        .Append(TweenX(3, 0.25f).OnComplete(Note("b")))
        .Join(TweenY(1, 0.25f).OnComplete(Note("c")))
        .AppendInterval(0.25f)
        .AppendCallback(Note("callback"))
        .InsertCallback(0.125f, Note("inserted"))
        .OnComplete(Note("sequence"));
    // The joined move runs beside the second one and the inserted callback lies within the first,
    // so neither adds length: 0.25 + 0.25 + 0.25 s.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
    world.Step(8);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    world.Step(4);
    // The second move starts from where the first one ended.
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 0.5f);
    world.Step(20);
    // The order counts as well as the frames: in frame 24 the callback at the very end of the
    // timeline comes before the completion of the sequence.
    std::vector<std::pair<std::string, long>> expected = {
        {"inserted", 4}, {"a", 8}, {"b", 16}, {"c", 16}, {"callback", 24}, {"sequence", 24}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, LoopsRestartFromTheStartValuesOrPlayBackward) {
    struct Case {
        const char* name;
        LoopType type;
        std::vector<std::pair<int, float>> frameX;
        long completeFrame;
        int startCallbacks;
    } cases[] = {
        {"restart", LoopType::Restart, {{4, 0.5f}, {8, 1}, {12, 1.5f}, {16, 0}, {20, 0.5f}, {32, 2}}, 32, 2},
        // Backward loops call no callbacks.
        {"yoyo", LoopType::Yoyo, {{8, 1}, {16, 2}, {20, 1.5f}, {24, 1}, {28, 0.5f}, {32, 0}}, 32, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        x = 0;
        events.clear();
        long before = Time::FrameCount();
        auto seq = Tweens::Sequence();
        seq.Append(TweenX(1, 0.25f)).Append(TweenX(2, 0.25f)).InsertCallback(0, Note("start")).SetLoops(2, c.type);
        seq.OnComplete(Note("done"));
        int frame = 0;
        for (auto [f, v] : c.frameX) {
            world.Step(f - frame);
            frame = f;
            EXPECT_FLOAT_EQ(x, v) << "frame " << f;
        }
        // A few frames past the end give a second completion the chance to happen; it would
        // overwrite the frame kept in done.
        world.Step(4);
        int starts = 0;
        long done = -1;
        for (auto& [what, when] : events) {
            if (what == "start") ++starts;
            if (what == "done") done = when - before;
        }
        EXPECT_EQ(starts, c.startCallbacks);
        EXPECT_EQ(done, c.completeFrame);
    }
}

TEST_F(SequenceTest, CameraSizeOvershootsAndSettlesOnUnscaledTime) {
    struct Camera : Component {
        float orthographicSize = 20;
    };
    auto& cam = SceneObject::Create("camera").AddComponent<Camera>();
    auto size = [&cam](float to) {
        return Tweens::To([&cam] { return cam.orthographicSize; }, [&cam](float v) { cam.orthographicSize = v; },
                          to, 0.2f);
    };
    Time::SetTimeScale(0);
    long before = Time::FrameCount();
    long doneFrame = -1;
    // The clock is set on the sequence and not on its parts, yet both sizes move while game time
    // stands still, because the sequence passes its own time on to them.
    auto seq = Tweens::Sequence()
                   .Append(size(32))
                   .Append(size(30).SetEase(Ease::Linear))
                   .SetUnscaledTime()
                   .SetTarget(cam)
                   .OnComplete([&] { doneFrame = Time::FrameCount(); });
    float highest = 0;
    for (int i = 0; i < 20; ++i) {
        world.Step(1);
        highest = std::max(highest, cam.orthographicSize);
    }
    // The first move ends at 6.4 frames. Frame 6 is at 0.9375 of it, where out quad gives 20 + 12
    // * 0.9961 = 31.95; frame 7 is already on the way down at 31.81.
    EXPECT_GT(highest, 31.9f);  // the frames pass 32 by without landing on it
    EXPECT_LE(highest, 32);
    EXPECT_EQ(cam.orthographicSize, 30);
    EXPECT_EQ(doneFrame - before, 13);  // 0.4 s is 12.8 frames
    Time::SetTimeScale(1);
}

TEST_F(SequenceTest, KillWithCompleteShowsTheEndWithoutInnerCallbacks) {
    int inner = 0, done = 0;
    auto seq = Tweens::Sequence();
    seq.Append(TweenX(1, 0.25f).OnComplete([&] { ++inner; }))
        .AppendCallback([&] { ++inner; })
        .Append(TweenX(5, 0.25f))
        .Insert(0.1f, TweenY(2, 1))
        .OnComplete([&] { ++done; });
    world.Step(2);
    // Two frames in, no part has finished and the second move to 5 has not begun. Completing must
    // still leave each value where the whole timeline would, the late end of the inserted move
    // included.
    seq.Kill(true);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(done, 1);
    world.Step(40);
    EXPECT_EQ(done, 1);

    // A sequence that kills itself from its own callback stops there.
    x = 0;
    auto self = Tweens::Sequence();
    // The callback holds the handle by reference, so the handle has to stay in scope while the
    // frames are stepped.
    self.Append(TweenX(1, 0.25f))
        .AppendCallback([&] { self.Kill(); })
        .Append(TweenX(9, 0.25f))
        .OnComplete([&] { ++done; });
    world.Step(40);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(SequenceTest, APartWhoseObjectIsDestroyedDropsOutAndTheRestPlaysOn) {
    SceneObject& doomed = SceneObject::Create("doomed");
    auto move = Tweens::Move(doomed.transform(), {9, 9, 9}, 0.5f);
    int done = 0;
    auto seq = Tweens::Sequence();
    seq.Append(move).Join(TweenX(1, 0.5f)).OnComplete([&] { ++done; });
    // The object goes while its move is half-way. The sequence keeps its length of 16 frames, so
    // the joined tween still arrives and the completion is still called once.
    world.Step(4);
    SceneObject::Destroy(&doomed);
    world.Step(20);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(x, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

TEST_F(SequenceTest, NestedSequencesRewindWithTheirParent) {
    auto inner = Tweens::Sequence();
    inner.Append(TweenX(1, 0.125f)).Append(TweenX(2, 0.125f));
    auto outer = Tweens::Sequence();
    // The pause takes 4 frames, then the inner sequence and the joined move share 8, so a loop is
    // 12 frames long. At frame 8 the inner sequence is half done: x has reached 1 and y 0.5.
    outer.AppendInterval(0.125f).Append(inner).Join(TweenY(1, 0.25f)).SetLoops(3);
    EXPECT_FLOAT_EQ(outer.Duration(), 0.375f);
    world.Step(8);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0.5f);
    world.Step(4);  // the start of the second loop: everything shows its start again
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Three loops are 36 frames; 12 + 23 = 35 leave the sequence active for one more.
    world.Step(23);
    EXPECT_TRUE(outer.IsActive());
    world.Step(1);  // three loops of 0.375 s
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, BuildingMistakesAreRefusedWithoutHarm) {
    auto running = TweenX(1, 1);
    auto a = Tweens::Sequence();
    auto b = Tweens::Sequence();
    auto t = TweenY(1, 0.25f);
    a.Append(b);
    b.Append(a);  // b now belongs to a: no cycles
    // A sequence cannot be a part of itself, and in the next line t is refused the second time
    // because it already has a place.
    a.Append(a);
    a.Append(t).Append(t);
    auto endless = TweenY(2, 0.25f).SetLoops(-1, LoopType::Yoyo);
    a.Append(endless);
    world.Step(1);
    a.Append(running);    // a already runs
    auto c = Tweens::Sequence();
    c.Append(running);    // running already advanced on its own
    c.Append(Tween{});
    // The six are b taking a, a taking itself, the second t, running added to a, running added to
    // c, and the empty handle.
    EXPECT_EQ(world.Log().Count("refused"), 6u);
    EXPECT_TRUE(world.Log().Contains("endless loops plays its loop once"));
    // The empty b adds nothing, t adds 0.25 s and the endless tween counts as a single loop of
    // 0.25 s.
    EXPECT_FLOAT_EQ(a.Duration(), 0.5f);
    world.Step(16);
    EXPECT_EQ(y, 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(endless.IsActive());
    EXPECT_TRUE(running.IsActive());
    EXPECT_FALSE(c.IsActive());  // empty: done in its first advance
}
