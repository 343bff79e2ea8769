/*
 * Checks coroutines that components run across frames: when each kind of wait lets them go on, how
 * they nest, and what ends them. A routine runs at once up to its first wait, and the engine
 * resumes it during later steps. The small routines at the top write to variables of the test
 * through pointers, so those variables must live as long as the routine may run. Forever serves as
 * a measure: it ticks once at the start and once per frame while it lives, which turns a tick
 * count into a lifetime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/World.h"

using namespace engine;

namespace {

class Host : public Component {};

Host& MakeHost(const char* name = "host") { return SceneObject::Create(name).AddComponent<Host>(); }

// Waits once in the way chosen by which, then notes the frame in which it got to go on.
Routine WaitThen(Wait* unused, std::vector<long>* frames, int which, std::function<bool()> pred,
                 AsyncOperationPtr op) {
    (void)unused;
    switch (which) {
        case 0: co_yield NextFrame{}; break;
        case 1: co_yield WaitSeconds{0.5}; break;
        case 2: co_yield WaitRealSeconds{0.5}; break;
        case 3: co_yield WaitUntil{pred}; break;
        case 4: co_yield op; break;
        case 5: co_yield EndOfFrame{}; break;
    }
    frames->push_back(Time::FrameCount());
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_yield WaitSeconds{0.25};
    log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    // The parent does not go on until the child's last line has run.
    co_yield Child(log);
    log->push_back("parent end@" + std::to_string(Time::FrameCount()));
}

Routine Deep(int depth, int* reached) {
    // Each level waits for the one below, so the count goes up from the innermost level outwards.
    if (depth > 0) co_yield Deep(depth - 1, reached);
    ++*reached;
}

Routine Forever(int* ticks) {
    while (true) {
        ++*ticks;
        co_yield NextFrame{};
    }
}

Routine Throws() {
    // Lets StartRoutine return normally, so the exception comes up later, inside a step.
    co_yield NextFrame{};
    throw std::runtime_error("bad step");
}

}  // namespace

TEST(Routines, EachWaitUnderTimeScaleOneAndZero) {
    // Frame in which the routine resumes when started before frame 1 (1/32 s frames).
    struct Case {
        const char* name;
        int which;
        // 0.5 s at 1/32 s per frame is 16 frames. Real seconds keep running at scale 0, so that
        // row has 16 in both columns.
        long atScale1;
        long atScale0;  // -1: never within the run
    } cases[] = {
        {"next frame", 0, 1, 1},
        {"scaled seconds", 1, 16, -1},
        {"real seconds", 2, 16, 16},
        {"until predicate", 3, 5, 5},
        {"async operation", 4, 7, 7},
        {"end of frame", 5, 0, 0},
    };
    for (auto& c : cases) {
        for (float scale : {1.0f, 0.0f}) {
            SCOPED_TRACE(std::string(c.name) + " scale " + std::to_string(scale));
            testsupport::World world;
            world.Engine().GetClock().timeScale = scale;
            auto& host = MakeHost();
            std::vector<long> frames;
            auto op = std::make_shared<AsyncOperation>();
            // The predicate first holds in frame 5, and the operation is finished just before step
            // 7; this is where the table's 5 and 7 come from.
            host.StartRoutine(WaitThen(nullptr, &frames, c.which, [] { return Time::FrameCount() >= 5; }, op));
            // 40 frames go well past 16, so a scaled wait that has not ended by then is standing
            // still.
            for (int f = 1; f <= 40; ++f) {
                if (f == 7) op->Finish();
                world.Step();
            }
            long expected = scale == 1.0f ? c.atScale1 : c.atScale0;
            if (c.which == 5) expected = 1;  // end of frame waits for the end of the first frame
            if (expected < 0) {
                EXPECT_TRUE(frames.empty());
            } else {
                ASSERT_EQ(frames.size(), 1u);
                EXPECT_EQ(frames[0], expected);
            }
        }
    }
}

TEST(Routines, ChildRoutineRunsToItsEndBeforeParentGoesOn) {
    testsupport::World world;
    auto& host = MakeHost();
    std::vector<std::string> log;
    auto h = host.StartRoutine(Parent(&log));
    std::vector<std::string> started{"parent start", "child start"};
    EXPECT_EQ(log, started);  // runs at once up to the first wait
    // The child's 0.25 s are 8 frames, and the parent goes on in that same frame 8.
    world.Step(8);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "child end");
    EXPECT_EQ(log[3], "parent end@8");
    EXPECT_FALSE(h.IsRunning());
}

TEST(Routines, DeepNestingDoesNotExhaustTheStack) {
    testsupport::World world;
    auto& host = MakeHost();
    int reached = 0;
    host.StartRoutine(Deep(20000, &reached));
    // One for each depth from 20000 down to 0.
    EXPECT_EQ(reached, 20001);
}

TEST(Routines, EndWithTheirComponentOrInactiveObjectAndCanBeStopped) {
    testsupport::World world;
    auto& a = MakeHost("a");
    auto& b = MakeHost("b");
    auto& c = MakeHost("c");
    int ta = 0, tb = 0, tc = 0;
    a.StartRoutine(Forever(&ta));
    b.StartRoutine(Forever(&tb));
    auto hc = c.StartRoutine(Forever(&tc));
    world.Step(2);
    // Takes effect at the end of the next frame, which is why a ticks once more, whereas b and c
    // stop before it.
    SceneObject::Destroy(&a.gameObject());
    b.gameObject().SetActive(false);
    c.StopRoutine(hc);
    world.Step(3);
    EXPECT_EQ(ta, 4);  // at start, frames 1 and 2, and the frame at whose end it was destroyed
    EXPECT_EQ(tb, 3);
    EXPECT_EQ(tc, 3);
    b.gameObject().SetActive(true);
    world.Step(2);
    EXPECT_EQ(tb, 3);  // not resumed by reactivation
    // An empty routine is accepted but gives a handle that is not running.
    EXPECT_FALSE(b.StartRoutine(Routine()).IsRunning());
    b.gameObject().SetActive(false);
    // An inactive object does not start routines; the refusal is logged.
    EXPECT_FALSE(b.StartRoutine(Forever(&tb)).IsRunning());
    EXPECT_TRUE(world.Log().Contains("inactive"));
}

TEST(Routines, ExceptionEndsOnlyThatRoutine) {
    testsupport::World world;
    auto& host = MakeHost();
    int ticks = 0;
    auto bad = host.StartRoutine(Throws());
    host.StartRoutine(Forever(&ticks));
    world.Step(3);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(world.Log().Contains("bad step"));
    // One tick at the start and one in each of the three frames: the failure next to it cost
    // nothing.
    EXPECT_EQ(ticks, 4);
}

TEST(Routines, InvokeAfterDelayAndRepeating) {
    testsupport::World world;
    auto& host = MakeHost();
    std::vector<long> once, repeat;
    host.Invoke([&] { once.push_back(Time::FrameCount()); }, 0.25);
    host.Invoke([&] { repeat.push_back(Time::FrameCount()); }, 0.5, 0.5);
    world.Step(48);
    EXPECT_EQ(once, std::vector<long>{8});
    // The first call comes after the delay of 0.5 s, or 16 frames, and each further one 16 frames
    // later.
    EXPECT_EQ(repeat, (std::vector<long>{16, 32, 48}));
    host.CancelInvoke();
    // Would reach frames 64 and 80 if the repeating call were still active.
    world.Step(32);
    EXPECT_EQ(repeat.size(), 3u);
}

TEST(Routines, PlainCodeRunsRoutinesOnTheEngineHostAcrossLoads) {
    testsupport::World world;
    int ticks = 0;
    world.Engine().StartRoutine(Forever(&ticks));
    world.Engine().Scenes().Register("Next", [](Scene&) {});
    world.Engine().Scenes().LoadScene("Next");
    world.Step(2);
    // One tick at the start, before the load, and two from the steps after it.
    EXPECT_EQ(ticks, 3);
}

namespace {

// The flag selects which of the two wait types carries the predicate; after counts whether the
// routine ever got past it.
Routine WaitOn(bool until, std::function<bool()> predicate, int* after) {
    if (until) {
        WaitUntil w{std::move(predicate)};
        co_yield std::move(w);
    } else {
        WaitWhile w{std::move(predicate)};
        co_yield std::move(w);
    }
    ++*after;
}

}  // namespace

// The predicate runs inside the routine's own wait; ending the routine from there must not
// free the wait (or the predicate) while it still runs.
TEST(Routines, PredicateThatEndsItsOwnRoutine) {
    struct Case {
        const char* name;
        bool destroyOwner;  // else stop the routine through its handle
    } cases[] = {{"stops its routine", false}, {"destroys the owner at once", true}};
    for (auto& c : cases) {
        for (bool until : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (until ? ", until" : ", while"));
            testsupport::World world;
            auto& host = MakeHost("host");
            auto& other = MakeHost("other");
            int after = 0, ticks = 0, asked = 0;
            // Captured by reference, because the handle is assigned only when StartRoutine
            // returns, before the predicate is first asked in a step.
            RoutineHandle self;
            bool destroyOwner = c.destroyOwner;
            Host* hostPtr = &host;
            // The host pointer and the flags are captured by value, so the predicate does not
            // depend on loop variables for them.
            auto predicate = [&, destroyOwner, hostPtr, until] {
                ++asked;
                if (destroyOwner)
                    SceneObject::DestroyImmediate(&hostPtr->gameObject());
                else
                    hostPtr->StopRoutine(self);
                // True ends a WaitUntil and false ends a WaitWhile, so in both forms the answer
                // says the wait is over. The routine must stay ended all the same.
                return until;  // would let the routine go on
            };
            self = host.StartRoutine(WaitOn(until, predicate, &after));
            other.StartRoutine(Forever(&ticks));
            world.Step(3);
            // Asked in the first step and not again in the two that follow.
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(after, 0);
            EXPECT_FALSE(self.IsRunning());
            // The other host's routine ticks at its start and in all three frames, undisturbed by
            // the one that ended.
            EXPECT_EQ(ticks, 4);
        }
    }
}
