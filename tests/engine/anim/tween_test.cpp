/*
 * Checks single tweens from start to end: the frame in which they finish, the exact end value,
 * delays, loops, time scale, killing, lost targets, throwing callbacks and late settings. A tween
 * reads its start through a getter or from a transform, is advanced once a frame before the
 * components' Update, and calls its completion once. The tests step frames of 1/32 s and compare
 * values and frame numbers; the last one runs with no engine at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Tweens.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/World.h"

using namespace engine;

namespace {

// Being a component, it can be given to SetTarget and Kill, which ties a getter and setter tween
// to the life of an object.
struct FakeCamera : Component {
    float orthographicSize = 10;
};

// A float tweened through a getter and setter, with a count of completions and the frame of the
// last one.
struct Probe {
    float value = 0;
    int completes = 0;
    long completeFrame = -1;
    // The lambdas hold this, so a probe must not be moved or go out of scope while its tween runs;
    // the loops below finish or kill the tween before their probe is gone. Setting another
    // OnComplete on the result replaces the counting one.
    Tween Start(float to, float seconds) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, to, seconds)
            .OnComplete([this] {
                ++completes;
                completeFrame = Time::FrameCount();
            });
    }
};

class TweenTest : public ::testing::Test {
protected:
    testsupport::World world;
};

}  // namespace

TEST_F(TweenTest, EveryKindEndsExactlyOnItsValueInFrameSixteen) {
    struct Case {
        const char* name;
        // Starts a 0.5 s tween on the object and returns a check that the end value is shown.
        std::function<std::pair<Tween, std::function<bool()>>(SceneObject&)> start;
    };
    const Vector3 to{4, -2, 8};
    const Color red{1, 0, 0, 1};
    std::vector<Case> cases = {
        {"move (world)",
         [&](SceneObject& o) {
             // The parent stands at (10, 0, 0), so reaching the world position means a local
             // position of (-6, -2, 8). A move that mixed up the two spaces would fail one half of
             // the check.
             auto t = Tweens::Move(o.transform(), to, 0.5f);
             return std::pair{t, std::function<bool()>([&o, to] {
                                  return o.transform().Position() == to &&
                                         o.transform().LocalPosition() == to - Vector3(10, 0, 0);
                              })};
         }},
        {"local move",
         [&](SceneObject& o) {
             auto t = Tweens::LocalMove(o.transform(), to, 0.5f);
             return std::pair{t, std::function<bool()>([&o, to] { return o.transform().LocalPosition() == to; })};
         }},
        {"scale",
         [&](SceneObject& o) {
             // This curve runs past its target on the way, which makes it the harder case for an
             // exact end.
             auto t = Tweens::Scale(o.transform(), to, 0.5f).SetEase(Ease::OutBack);
             return std::pair{t, std::function<bool()>([&o, to] { return o.transform().LocalScale() == to; })};
         }},
        {"uniform scale",
         [&](SceneObject& o) {
             auto t = Tweens::Scale(o.transform(), 0.2f, 0.5f).SetEase(Ease::InSine);
             return std::pair{t, std::function<bool()>([&o] {
                                  return o.transform().LocalScale() == Vector3(0.2f, 0.2f, 0.2f);
                              })};
         }},
        {"colour",
         [&](SceneObject&) {
             // The colour is shared between the setter and the check, because both are used after
             // this function has returned.
             auto colour = std::make_shared<Color>(0.1f, 0.7f, 0.3f, 0.9f);
             auto t = Tweens::To([colour] { return *colour; }, [colour](Color v) { *colour = v; }, red, 0.5f)
                          .SetEase(Ease::InOutQuad);
             return std::pair{t, std::function<bool()>([colour, red] { return *colour == red; })};
         }},
        {"fade",
         [&](SceneObject&) {
             auto alpha = std::make_shared<float>(1.0f);
             auto t = Tweens::Fade([alpha] { return *alpha; }, [alpha](float a) { *alpha = a; }, 0.7f, 0.5f)
                          .SetEase(Ease::OutSine);
             return std::pair{t, std::function<bool()>([alpha] { return *alpha == 0.7f; })};
         }},
        {"camera size",
         [&](SceneObject& o) {
             auto& cam = o.AddComponent<FakeCamera>();
             auto t = Tweens::To([&cam] { return cam.orthographicSize; }, [&cam](float v) { cam.orthographicSize = v; },
                                 15.3f, 0.5f)
                          .SetEase(Ease::InOutSine)
                          .SetTarget(cam);
             return std::pair{t, std::function<bool()>([&cam] { return cam.orthographicSize == 15.3f; })};
         }},
    };
    SceneObject& parent = SceneObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = SceneObject::Create(c.name, &parent.transform());
        // The start differs from the target in each space, so the check cannot pass before the
        // tween has arrived.
        o.transform().SetLocalPosition({1, 1, 1});
        int completes = 0;
        auto [tween, atEnd] = c.start(o);
        tween.OnComplete([&] { ++completes; });
        // 0.5 s are 16 frames: after 15 the tween must still be active and short of its end, and
        // one more finishes it.
        world.Step(15);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_TRUE(tween.IsPlaying());
        EXPECT_FALSE(atEnd());
        EXPECT_EQ(completes, 0);
        world.Step(1);
        EXPECT_TRUE(atEnd());
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(tween.IsActive());
        // The extra frames show that a finished tween neither writes its value nor calls back
        // again.
        world.Step(4);
        EXPECT_TRUE(atEnd());
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, CompletionFrameFollowsDurationDelayAndLoops) {
    struct Case {
        float seconds, delay;
        int loops;
        LoopType type;
        long frame;
        float end;
    } cases[] = {
        {0.5f, 0, 1, LoopType::Restart, 16, 1},      {0.3f, 0, 1, LoopType::Restart, 10, 1},
        {1.0f, 0, 1, LoopType::Restart, 32, 1},      {0, 0, 1, LoopType::Restart, 1, 1},
        {0, 0, -1, LoopType::Yoyo, 1, 1},            {0.5f, 0.25f, 1, LoopType::Restart, 24, 1},
        {0, 0.25f, 1, LoopType::Restart, 8, 1},      {0.25f, 0, 3, LoopType::Restart, 24, 1},
        {0.25f, 0, 2, LoopType::Yoyo, 16, 0},        {0.25f, 0.125f, 3, LoopType::Yoyo, 28, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, delay " << c.delay << ", loops " << c.loops);
        Probe p;
        long before = Time::FrameCount();
        p.Start(1, c.seconds).SetEase(Ease::Linear).SetDelay(c.delay).SetLoops(c.loops, c.type);
        // Three frames more than needed would reveal a late or repeated completion.
        world.Step(static_cast<int>(c.frame) + 3);
        EXPECT_EQ(p.completeFrame - before, c.frame);
        EXPECT_EQ(p.completes, 1);
        EXPECT_EQ(p.value, c.end);
    }
}

TEST_F(TweenTest, StartedInUpdateAdvancesFromTheNextFrameBeforeUpdate) {
    struct Starter : Component {
        Probe probe;
        std::vector<float> seen;  // the value each Update saw
        void Update() override {
            seen.push_back(probe.value);
            // A way of 32 in 32 frames makes the value equal to the number of frames the tween has
            // advanced.
            if (Time::FrameCount() == 3) probe.Start(32, 1).SetEase(Ease::Linear);
        }
    };
    auto& s = SceneObject::Create("starter").AddComponent<Starter>();
    world.Step(3);
    EXPECT_EQ(s.probe.value, 0);
    world.Step(1);
    // A value of 1 in frame 4 means the starting frame itself did not count; counting it would
    // give 2 here and an end in frame 34.
    EXPECT_EQ(s.probe.value, 1);
    EXPECT_EQ(s.seen.back(), 1);  // frame 4's Update already sees frame 4's value
    world.Step(40);
    EXPECT_EQ(s.probe.completeFrame, 3 + 32);
    EXPECT_EQ(s.probe.value, 32);

    // The same holds for a tween started by another one as it ends, within the tweens' own pass.
    Probe first, second;
    long before = Time::FrameCount();
    // The second tween is added while the tweens are being advanced. If the same pass picked it
    // up, it would end in frame 31 instead of 32.
    first.Start(1, 0.5f).OnComplete([&] {
        first.completeFrame = Time::FrameCount();
        second.Start(1, 0.5f);
    });
    world.Step(40);
    EXPECT_EQ(first.completeFrame - before, 16);
    EXPECT_EQ(second.completeFrame - before, 32);
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesIgnoreIt) {
    struct Case {
        float timeScale;
        bool unscaled;
        long frame;  // -1: never
    } cases[] = {{1, false, 16}, {2, false, 8}, {0.5f, false, 32}, {0, false, -1}, {0, true, 16}, {2, true, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << (c.unscaled ? " unscaled" : " scaled"));
        Time::SetTimeScale(c.timeScale);
        Probe p;
        long before = Time::FrameCount();
        auto t = p.Start(1, 0.5f).SetEase(Ease::Linear).SetUnscaledTime(c.unscaled);
        world.Step(100);
        if (c.frame < 0) {
            EXPECT_TRUE(t.IsActive());
            EXPECT_EQ(p.value, 0);
            EXPECT_EQ(p.completes, 0);
            // The stopped tween goes on where it stood once time runs again.
            Time::SetTimeScale(1);
            // The 100 frames at scale 0 added nothing, so 8 frames bring the tween from 0 to half
            // its way.
            world.Step(8);
            EXPECT_EQ(p.value, 0.5f);
            world.Step(8);
            EXPECT_EQ(p.completes, 1);
        } else {
            EXPECT_EQ(p.completeFrame - before, c.frame);
            EXPECT_EQ(p.value, 1);
        }
        Time::SetTimeScale(1);
    }
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEndOnce) {
    {
        SCOPED_TRACE("plain kill");
        Probe p;
        auto t = p.Start(1, 0.5f).SetEase(Ease::Linear);
        world.Step(8);
        t.Kill();
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(t.IsPlaying());
        world.Step(20);
        EXPECT_EQ(p.value, 0.5f);
        EXPECT_EQ(p.completes, 0);
        t.Kill(true);  // a dead tween stays dead
        EXPECT_EQ(p.value, 0.5f);
        EXPECT_EQ(p.completes, 0);
    }
    struct Case {
        const char* name;
        float delay;
        int loops;
        int framesBefore;
    } cases[] = {{"mid-way", 0, 1, 8}, {"in its delay", 1, 1, 4}, {"before it ever ran", 0, 1, 0},
                 {"endless yoyo going back", 0, -1, 24}, {"endless yoyo going forth", 0, -1, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p;
        auto t = p.Start(1, 0.5f).SetEase(Ease::Linear).SetDelay(c.delay).SetLoops(c.loops, LoopType::Yoyo);
        world.Step(c.framesBefore);
        t.Kill(true);
        EXPECT_EQ(p.value, 1);
        EXPECT_EQ(p.completes, 1);
        EXPECT_FALSE(t.IsActive());
        // Both this second kill and the frames after it must leave the count of completions at 1.
        t.Kill(true);
        world.Step(40);
        EXPECT_EQ(p.value, 1);
        EXPECT_EQ(p.completes, 1);
    }
    {
        SCOPED_TRACE("killed from its own callbacks");
        Probe p;
        Tween t = p.Start(1, 0.5f);
        int updates = 0;
        t.OnUpdate([&] {
            // Killing from the update callback has to take hold at once: the fourth update never
            // comes, and neither does the completion.
            if (++updates == 3) t.Kill();
        });
        world.Step(20);
        EXPECT_EQ(updates, 3);
        EXPECT_EQ(p.completes, 0);
        Probe q;
        Tween u = q.Start(1, 0.25f);
        u.OnComplete([&] {
            ++q.completes;
            // Completing again from inside the completion callback must not call it a second time,
            // or it would call itself without end.
            u.Kill(true);
        });
        world.Step(10);
        EXPECT_EQ(q.completes, 1);
    }
    Tween empty;
    empty.Kill(true);
    EXPECT_FALSE(empty.IsActive());
    // Killing a dead tween or an empty handle is ordinary use and logs no warning, unlike changing
    // the settings of a finished tween.
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 0u);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    SceneObject& a = SceneObject::Create("a");
    SceneObject& b = SceneObject::Create("b");
    auto& cam = a.AddComponent<FakeCamera>();
    int completes = 0;
    auto move = Tweens::Move(a.transform(), {5, 0, 0}, 1);
    auto scale = Tweens::Scale(a.transform(), 3, 1);
    auto other = Tweens::Move(b.transform(), {5, 0, 0}, 1);
    auto size = Tweens::To([&cam] { return cam.orthographicSize; },
                           [&cam](float v) { cam.orthographicSize = v; }, 20, 1)
                    .SetTarget(cam)
                    .OnComplete([&] { ++completes; });
    world.Step(4);
    // The position after 4 frames is kept, because a kill without completion has to leave the
    // object where it stood.
    Vector3 where = a.transform().Position();
    EXPECT_EQ(Tweens::Kill(a.transform()), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(size.IsActive());
    // Targets are matched by the very object given: the moves belong to the transform and the size
    // to the camera, so the scene object that carries them finds none.
    EXPECT_EQ(Tweens::Kill(a), 0);  // the object itself is not the move's target
    EXPECT_EQ(Tweens::Kill(cam, true), 1);
    EXPECT_EQ(cam.orthographicSize, 20);
    EXPECT_EQ(completes, 1);
    world.Step(4);
    EXPECT_EQ(a.transform().Position(), where);
    EXPECT_EQ(Tweens::Kill(cam), 0);
}

TEST_F(TweenTest, YoyoPlaysEverySecondLoopBackward) {
    struct Case {
        LoopType type;
        Ease ease;
        std::vector<std::pair<int, float>> frameValues;
    } cases[] = {
        {LoopType::Yoyo, Ease::Linear, {{8, 0.5f}, {16, 1}, {20, 0.75f}, {24, 0.5f}, {32, 0}, {40, 0.5f}, {48, 1}}},
        {LoopType::Restart, Ease::Linear, {{8, 0.5f}, {16, 0}, {20, 0.25f}, {24, 0.5f}, {32, 0}}},
        // Going back mirrors the curve in time: 0.5 s into the yoyo shows what 0.25 s showed.
        {LoopType::Yoyo, Ease::OutQuad, {{4, 0.4375f}, {8, 0.75f}, {24, 0.75f}, {28, 0.4375f}, {32, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type == LoopType::Yoyo ? "yoyo" : "restart");
        Probe p;
        auto t = p.Start(1, 0.5f).SetEase(c.ease).SetLoops(-1, c.type);
        int frame = 0;
        for (auto [f, v] : c.frameValues) {
            world.Step(f - frame);
            frame = f;
            EXPECT_FLOAT_EQ(p.value, v) << "frame " << f;
        }
        EXPECT_TRUE(t.IsActive());
        EXPECT_EQ(p.completes, 0);
        // An endless tween would go on writing through p, which goes out of scope here.
        t.Kill();
    }
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
    SceneObject& o = SceneObject::Create("mover");
    auto& cam = SceneObject::Create("camera").AddComponent<FakeCamera>();
    FakeCamera* raw = &cam;  // deliberately raw: the tween must never call the setter once cam is gone
    int completes = 0;
    // A move is tied to its transform from the start, while the getter and setter tween below
    // depends on SetTarget to notice that the camera is gone.
    auto move = Tweens::Move(o.transform(), {1, 2, 3}, 0.5f).OnComplete([&] { ++completes; });
    auto size = Tweens::To([raw] { return raw->orthographicSize; },
                           [raw](float v) { raw->orthographicSize = v; }, 3, 0.5f)
                    .SetTarget(cam)
                    .SetLoops(-1, LoopType::Yoyo)
                    .OnComplete([&] { ++completes; });
    world.Step(4);
    SceneObject::Destroy(&o);
    SceneObject::Destroy(&cam.gameObject());
    world.Step(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(size.IsActive());
    // Killing with completion after the target is lost must neither write the end value nor call
    // the callback.
    move.Kill(true);
    size.Kill(true);
    world.Step(30);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndOutBackOvershoots) {
    Probe plain;
    plain.Start(1, 1);
    Probe back;
    back.Start(1, 1).SetEase(Ease::OutBack);
    float highest = 0;
    for (int i = 0; i < 32; ++i) {
        world.Step(1);
        highest = std::max(highest, back.value);
        // This is the 16th frame, half of the 1 s, where out quad gives 1 - 0.5 * 0.5 = 0.75;
        // linear would give 0.5.
        if (i == 15) {
            EXPECT_FLOAT_EQ(plain.value, 0.75f);
        }
    }
    EXPECT_GT(highest, 1.09f);
    EXPECT_LT(highest, 1.11f);
    EXPECT_EQ(back.value, 1);
    EXPECT_EQ(plain.value, 1);
}

TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndOthersGoOn) {
    Probe loud;
    loud.Start(1, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    int sets = 0;
    auto broken = Tweens::To([] { return 0.0f; },
                             [&](float) {
                                 ++sets;
                                 throw MissingReference("gone");
                             },
                             1, 1);
    // The quiet tween is started after the two that throw, so its completion shows that an
    // exception ends neither the pass nor the tweens behind it.
    Probe quiet;
    quiet.Start(1, 0.25f);
    world.Step(8);
    EXPECT_EQ(loud.value, 1);
    EXPECT_EQ(quiet.completes, 1);
    EXPECT_FALSE(broken.IsActive());
    // The setter threw in its first frame, and the tween was dropped there instead of throwing
    // again in the seven frames after it.
    EXPECT_EQ(sets, 1);
    EXPECT_TRUE(world.Log().Contains("exception in tween complete callback: boom"));
    EXPECT_TRUE(world.Log().Contains("exception in tween value: gone"));
}

TEST_F(TweenTest, TweensSurviveSceneLoadsUnlessTheirObjectGoes) {
    world.Engine().Scenes().Register("Next", [](Scene&) {});
    SceneObject& o = SceneObject::Create("in the old scene");
    auto move = Tweens::Move(o.transform(), {1, 0, 0}, 1);
    Probe p;
    p.Start(1, 1).SetEase(Ease::Linear);
    world.Step(8);
    // The object belongs to the scene being left, so its move ends with it. The probe has no
    // target and keeps its own time: 8 frames before the load and 8 after show 0.5.
    ASSERT_TRUE(world.Engine().Scenes().LoadScene("Next"));
    world.Step(8);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(p.value, 0.5f);
    world.Step(16);
    EXPECT_EQ(p.completes, 1);
}

TEST_F(TweenTest, SettingsThatComeTooLateAreRefusedWithAWarning) {
    Probe p;
    auto t = p.Start(1, 0.5f).SetEase(Ease::Linear);
    world.Step(4);
    t.SetLoops(3).SetDelay(1);
    EXPECT_EQ(world.Log().Count("ignored: the tween already runs"), 2u);
    t.SetEase(Ease::InQuad);  // the ease may change on the way
    // 4 + 12 frames are the original 0.5 s. A delay or extra loops that had slipped in would keep
    // the completion from coming here.
    world.Step(12);
    EXPECT_EQ(p.completes, 1);
    t.OnComplete([] {});
    EXPECT_TRUE(world.Log().Contains("setting on-complete ignored: the tween is no longer active"));
    // An empty getter leaves the tween nothing to read its start from, so the result is a handle
    // that was never active.
    auto none = Tweens::To(std::function<float()>{}, [](float) {}, 1, 1);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(world.Log().Contains("needs both a getter and a setter"));
}

TEST(TweenWithoutEngine, IsRefusedWithALogLine) {
    Log::SetStderr(false);
    // No World is built here, so the log has to be captured directly.
    LogCapture log;
    float v = 0;
    // A refused tween still returns a handle, so a chain such as SetLoops can go on and has no
    // effect.
    auto t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 1).SetLoops(2);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(log.Contains("tween refused: no engine is running"));
    EXPECT_EQ(Tweens::Kill(Object{}), 0);
}
