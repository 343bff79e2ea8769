/*
 * Drives an Animator frame by frame through a two-layer controller and compares its state names
 * and normalised times with values worked out by hand. The fixture gives each test a new object in
 * the controller's default states; tests then change parameters or call Play and CrossFade, step
 * the world, and read the result back. Normalised time is elapsed time times speed divided by the
 * state's length, and it keeps counting past 1. The last test needs no world: it parses faulty
 * controller documents and checks the error texts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/World.h"

namespace {

using engine::Animator;
using engine::AnimatorController;

// One pass of "walk" takes 1 s, of "idle" 2 s; frames are 1/32 s.
const char* kGuest = R"({
  "parameters": [{"name": "Normal", "type": "trigger"},
                 {"name": "Sitting", "type": "bool"},
                 {"name": "Mood", "type": "int", "default": 2},
                 {"name": "Pace", "type": "float"}],
  "layers": [
    {"name": "Base Layer", "default": "idle",
     "states": [{"name": "idle", "length": 2, "loop": true},
                {"name": "walk", "length": 1, "loop": true, "events": [{"time": 0.5, "name": "Step"}]},
                {"name": "sit", "length": 0.5},
                {"name": "wave", "length": 0.5, "speed": 2, "events": [{"time": 0, "name": "WaveStart"}, {"time": 1, "name": "WaveEnd"}]},
                {"name": "cheer", "length": 1},
                {"name": "sulk", "length": 1}],
     "transitions": [{"from": "idle", "to": "wave", "conditions": [{"parameter": "Normal", "mode": "if"}]},
                     {"from": "wave", "to": "idle", "exitTime": 1, "duration": 0.25},
                     {"to": "sit", "conditions": [{"parameter": "Sitting", "mode": "if"}]},
                     {"from": "sit", "to": "idle", "conditions": [{"parameter": "Sitting", "mode": "ifNot"}], "offset": 0.5},
                     {"from": "idle", "to": "cheer", "conditions": [{"parameter": "Mood", "mode": "greater", "value": 4}]},
                     {"from": "idle", "to": "sulk", "conditions": [{"parameter": "Mood", "mode": "equals", "value": 0}]},
                     {"from": "idle", "to": "walk", "conditions": [{"parameter": "Pace", "mode": "greater", "value": 0.1}]}]},
    {"name": "Face", "default": "blink",
     "states": [{"name": "blink", "length": 0.25, "loop": true}, {"name": "smile", "length": 1}]}]})";

// A document that does not parse is recorded as a test failure with its reason, but the test goes
// on with a null controller.
std::shared_ptr<AnimatorController> Parse(const std::string& json) {
    std::string error;
    auto c = AnimatorController::Parse("Guest", json, error);
    EXPECT_TRUE(c) << error;
    return c;
}

// SetUp hands the controller over directly, so these tests need no bundle and no lookup by name.
class AnimatorTest : public ::testing::Test {
protected:
    testsupport::World w;
    engine::SceneObject* guest = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        guest = &engine::SceneObject::Create("Guest");
        animator = &guest->AddComponent<Animator>();
        animator->SetController(Parse(kGuest));
    }
    std::string State(int layer = 0) { return animator->GetCurrentAnimatorStateInfo(layer).name; }
    // Not wrapped for looping states: 1.25 means one full pass and a quarter of the next.
    float Time(int layer = 0) { return animator->GetCurrentAnimatorStateInfo(layer).normalizedTime; }
};

TEST_F(AnimatorTest, NormalisedTimeAdvancesWithScaledTimeAndSpeed) {
    struct Case {
        const char* name;
        float animatorSpeed, timeScale;
        int frames;
        const char* state;
        float expected;
    };
    // The figures follow from frames / 32 * time scale * animator speed * state speed / length.
    // For wave, 4 frames are 0.125 s, times its speed 2, over 0.5 s, which gives 0.5. Four frames
    // also keep it short of its exit time, which it would reach after 8.
    const Case cases[] = {
        {"a quarter of a 2 s pass", 1, 1, 16, "idle", 0.25f},
        {"looping past its end", 1, 1, 80, "idle", 1.25f},
        {"the animator's speed", 1.5f, 1, 16, "idle", 0.375f},
        {"the state's own speed", 1, 1, 4, "wave", 0.5f},
        {"half time scale", 1, 0.5f, 32, "walk", 0.5f},
        {"time scale 0 holds it", 1, 0, 32, "walk", 0},
        {"a state that does not loop counts past 1", 1, 1, 32, "cheer", 1},
        {"and goes on", 1, 1, 48, "cheer", 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The explicit time 0 matters: several rows in a row use idle, and Play without a time
        // would carry on from where the previous row stopped.
        animator->Play(c.state, 0, 0);
        animator->speed = c.animatorSpeed;
        engine::Time::SetTimeScale(c.timeScale);
        w.Step(c.frames);
        EXPECT_EQ(State(), c.state);
        EXPECT_FLOAT_EQ(Time(), c.expected);
    }
}

TEST_F(AnimatorTest, StartsInTheDefaultStatesAndHoldsWhileDisabled) {
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(State(0), "idle");
    EXPECT_EQ(State(1), "blink");
    EXPECT_EQ(animator->GetLayerIndex("Face"), 1);
    EXPECT_EQ(animator->GetLayerIndex("Legs"), -1);
    // 8 frames are 0.25 s: an eighth of the 2 s idle pass and one whole pass of the 0.25 s blink.
    // The layers advance independently of each other.
    w.Step(8);
    EXPECT_FLOAT_EQ(Time(0), 0.125f);
    EXPECT_FLOAT_EQ(Time(1), 1);

    animator->SetEnabled(false);
    w.Step(32);
    EXPECT_FLOAT_EQ(Time(0), 0.125f) << "a disabled animator keeps its place";
    animator->SetEnabled(true);
    EXPECT_FLOAT_EQ(Time(0), 0.125f) << "switching it on again does not rewind it";
    // The 32 frames spent disabled add nothing; these 8 take idle from 0.125 to 0.25.
    w.Step(8);
    EXPECT_FLOAT_EQ(Time(0), 0.25f);
}

TEST_F(AnimatorTest, PlayWithAndWithoutATime) {
    // Play takes effect at once, so state and time can be read back before any frame has run.
    animator->Play("walk", 0, 0.4f);
    EXPECT_EQ(State(), "walk");
    EXPECT_FLOAT_EQ(Time(), 0.4f);
    w.Step(16);
    EXPECT_FLOAT_EQ(Time(), 0.9f);
    animator->Play("walk");
    EXPECT_FLOAT_EQ(Time(), 0.9f) << "playing the current state without a time goes on where it is";
    animator->Play("sit");
    EXPECT_FLOAT_EQ(Time(), 0) << "another state starts at its beginning";

    // Here smile exists on layer 1 alone, so layer 0 keeps playing sit.
    animator->Play("smile");  // layer -1: the first layer that has the state
    EXPECT_EQ(State(1), "smile");
    EXPECT_EQ(State(0), "sit");

    // An unknown state or layer leaves the current state as it was.
    animator->Play("dance", 0, 0.5f);
    animator->Play("dance", 0, 0.5f);
    animator->Play("walk", 7, 0);
    EXPECT_EQ(State(), "sit");
    EXPECT_EQ(w.Log().Count("animator on 'Guest': Play ignored: no state 'dance' on layer 0"), 1u)
        << "a repeated mistake is logged once";
    EXPECT_TRUE(w.Log().Contains("Play ignored: no layer 7"));
}

TEST_F(AnimatorTest, CrossFadeKeepsTheSourceCurrentUntilTheFadeEnds) {
    animator->Play("walk", 0, 0);
    w.Step(8);
    // A quarter of walk's 1 s pass: 8 frames of fade.
    animator->CrossFade("cheer", 0.25f, -1, 0.5f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "cheer");
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.5f);
    // Both states advance during the fade. Four frames add 0.125 s to each 1 s state: walk goes
    // from 0.25 to 0.375, cheer from its offset 0.5 to 0.625.
    w.Step(4);
    EXPECT_EQ(State(), "walk");
    EXPECT_FLOAT_EQ(Time(), 0.375f);
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.625f);
    // The eighth frame completes the fade. Cheer becomes current with the time it has already
    // gathered, 0.5 + 0.25 = 0.75, and is not restarted. With no fade running, the next state has
    // an empty name.
    w.Step(4);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(State(), "cheer");
    EXPECT_FLOAT_EQ(Time(), 0.75f) << "the target has played through the fade";
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "");

    animator->CrossFade("walk", 0, -1, 0);
    EXPECT_EQ(State(), "walk") << "a fade of no length switches at once";
    EXPECT_FALSE(animator->IsInTransition(0));
    // Play must also drop the pending target, otherwise idle would still take over from sit when
    // the fade ran out.
    animator->CrossFade("idle", 1);
    animator->Play("sit");
    EXPECT_FALSE(animator->IsInTransition(0)) << "playing a state cancels the fade";
    EXPECT_EQ(State(), "sit");
}

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceAndIsUsedUp) {
    animator->Play("walk", 0, 0);
    animator->SetTrigger("Normal");
    w.Step(4);
    EXPECT_EQ(State(), "walk") << "no transition from walk tests the trigger";
    EXPECT_TRUE(animator->GetBool("Normal")) << "so it stays set";

    // The trigger set while in walk is still waiting, so the first frame in idle takes the
    // transition. Wave is entered at 0 in that frame and gets none of the frame's time.
    animator->Play("idle", 0, 0);
    w.Step();
    EXPECT_EQ(State(), "wave");
    EXPECT_FLOAT_EQ(Time(), 0);
    EXPECT_FALSE(animator->GetBool("Normal")) << "the transition used it up";

    // wave leaves by its exit time, fading 0.25 s into idle, and then stays there.
    w.Step(8);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "idle");
    w.Step(8);
    EXPECT_EQ(State(), "idle");
    EXPECT_FLOAT_EQ(Time(), 0.125f);
    // Two more seconds in idle would show a trigger that had not been used up, as it would start
    // wave again.
    w.Step(64);
    EXPECT_EQ(State(), "idle");

    // Parameters are tested when a frame runs, so a trigger cleared before the next step starts
    // nothing.
    animator->SetTrigger("Normal");
    animator->ResetTrigger("Normal");
    w.Step();
    EXPECT_EQ(State(), "idle");
}

TEST_F(AnimatorTest, TransitionsOnParameters) {
    struct Case {
        const char* name;
        void (*set)(Animator&);
        const char* state;
    };
    // The "not greater" rows sit exactly on the limits of 4 and 0.1, which shows the comparison is
    // strict. The transition to sit has no "from", which makes it apply in any state.
    const Case cases[] = {
        {"int equals", [](Animator& a) { a.SetInteger("Mood", 0); }, "sulk"},
        {"int greater", [](Animator& a) { a.SetInteger("Mood", 5); }, "cheer"},
        {"int not greater", [](Animator& a) { a.SetInteger("Mood", 4); }, "idle"},
        {"float greater", [](Animator& a) { a.SetFloat("Pace", 0.5f); }, "walk"},
        {"float not greater", [](Animator& a) { a.SetFloat("Pace", 0.1f); }, "idle"},
        {"bool from any state", [](Animator& a) { a.SetBool("Sitting", true); }, "sit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting a new controller puts states and parameters back to their defaults, so a value
        // set by one row cannot trigger a transition in the next.
        animator->SetController(Parse(kGuest));
        // One frame with the defaults first: Mood is 2, which fits neither "greater than 4" nor
        // "equals 0", so idle is kept until the row changes something.
        w.Step();
        c.set(*animator);
        w.Step();
        EXPECT_EQ(State(), c.state);
    }
    EXPECT_EQ(animator->GetInteger("Mood"), 2) << "a new controller starts from its defaults";

    // From any state: it does not enter the state it is in again, and leaves it when the bool clears.
    animator->SetBool("Sitting", true);
    // The last row above has just entered sit at 0, so 8 frames bring its 0.5 s pass to 0.5.
    // Entering it again each frame would hold the time at 0.
    w.Step(8);
    EXPECT_EQ(State(), "sit");
    EXPECT_FLOAT_EQ(Time(), 0.5f) << "sit was entered once, not every frame";
    animator->SetBool("Sitting", false);
    w.Step();
    EXPECT_EQ(State(), "idle");
    EXPECT_FLOAT_EQ(Time(), 0.5f) << "the transition's offset";

    // Setters do not convert between types or create parameters: both calls are logged and change
    // nothing.
    animator->SetFloat("Mood", 1);
    animator->SetInteger("Nope", 1);
    EXPECT_EQ(animator->GetInteger("Mood"), 2);
    EXPECT_TRUE(w.Log().Contains("SetFloat ignored: the parameter 'Mood' is of another type"));
    EXPECT_TRUE(w.Log().Contains("SetInteger ignored: no parameter 'Nope'"));
}

TEST_F(AnimatorTest, EventsFireAsTheNormalisedTimePassesThem) {
    std::vector<std::string> events;
    // Each event is recorded with the frame it fired in, so a late, early or repeated event shows
    // up in the comparison.
    animator->onEvent = [&](const std::string& e) { events.push_back(e + "@" + std::to_string(engine::Time::FrameCount())); };
    long start = engine::Time::FrameCount();
    // Event times count within one pass, so a looping state fires them again in every pass: Step
    // comes at normalised times 0.5 and 1.5.
    animator->Play("walk", 0, 0);
    w.Step(48);  // walk passes 0.5 at frames 16 and 48 (frame time 1/32, 1 s pass)
    EXPECT_EQ(events, (std::vector<std::string>{"Step@" + std::to_string(start + 16), "Step@" + std::to_string(start + 48)}));

    events.clear();
    // An event at time 0 fires in the first frame after Play, not inside the call, hence start +
    // 49. Wave reaches 1 eight frames after Play, at start + 56, and its end event still fires
    // although the exit transition begins in that same frame.
    animator->Play("wave", 0, 0);  // 0.25 s at its speed; then its exit time fades it out
    w.Step(8);
    EXPECT_EQ(events, (std::vector<std::string>{"WaveStart@" + std::to_string(start + 49),
                                                "WaveEnd@" + std::to_string(start + 56)}));
}

TEST_F(AnimatorTest, ACopyStartsInTheDefaultStates) {
    animator->speed = 1.5f;
    animator->Play("walk", 0, 0.5f);
    int calls = 0;
    animator->onEvent = [&](const std::string&) { ++calls; };
    // Controller and speed carry over to the copy; the playing state and the event handler do not.
    // The original is in the middle of walk here, and the copy still begins in idle.
    auto* copy = engine::SceneObject::Instantiate(*guest).GetComponent<Animator>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->controller(), animator->controller());
    EXPECT_FLOAT_EQ(copy->speed, 1.5f);
    EXPECT_EQ(copy->GetCurrentAnimatorStateInfo(0).name, "idle");
    // Both animators pass walk's event at 0.5 within the next 4 frames: the original starts right
    // on it, and the copy goes from 0.4 to 0.525. A handler shared with the copy would make the
    // count 2.
    copy->Play("walk", 0, 0.4f);
    w.Step(4);
    EXPECT_EQ(calls, 1) << "the original's handler hears the original only";
}

TEST_F(AnimatorTest, AnAnimatorWithoutControllerLogsAndAnswersEmpty) {
    // Without a controller the calls are ignored, stepping still works, and queries give an empty
    // state name and a layer count of 0.
    auto& bare = engine::SceneObject::Create("Bare").AddComponent<Animator>();
    bare.Play("idle");
    bare.SetTrigger("Normal");
    w.Step();
    EXPECT_EQ(bare.GetCurrentAnimatorStateInfo(0).name, "");
    EXPECT_EQ(bare.layerCount(), 0);
    EXPECT_EQ(w.Log().Count("animator on 'Bare': Play ignored: it has no controller"), 1u);

    // The name is looked up when the controller is asked for, so it can be assigned after the
    // component has been added. A failed lookup gives null and a log line.
    bare.controllerName = "Missing";
    EXPECT_EQ(bare.controller(), nullptr);
    EXPECT_TRUE(w.Log().Contains("animator on 'Bare': no animator controller 'Missing' in the loaded bundles"));
}

TEST_F(AnimatorTest, TwoRunsAreIdenticalToTheBit) {
    // The world's clock is not reset between the runs, so the second one starts at a later frame.
    // Equal results therefore also show that playback does not depend on absolute time.
    auto run = [this] {
        animator->SetController(Parse(kGuest));
        // Setting the controller does not reset the speed, which the previous run left at 1.7.
        animator->speed = 1;
        std::vector<float> seen;
        for (int frame = 0; frame < 200; ++frame) {
            if (frame == 10) animator->SetTrigger("Normal");
            if (frame == 40) animator->SetFloat("Pace", 1);
            // By now Pace has moved the layer from idle to walk. A fade of 0.3 of walk's 1 s pass
            // is 9.6 frames, so it ends between two frames, where rounding differences would be
            // likely to show.
            if (frame == 77) animator->CrossFade("cheer", 0.3f);
            if (frame == 120) animator->speed = 1.7f;
            w.Step();
            seen.push_back(Time(0));
            seen.push_back(animator->GetNextAnimatorStateInfo(0).normalizedTime);
        }
        return seen;
    };
    auto a = run();
    auto b = run();
    // The sizes must agree before the raw comparison, which reads a.size() floats from both.
    // Comparing bytes is stricter than comparing values: even 0.0 and -0.0 would count as
    // different.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST(AnimatorControllerDocument, ProblemsAreNamedWithTheirPlace) {
    // Wraps JSON fragments into a document with a single layer named "Base", so a row spells out
    // just the part that is wrong. Parameters come last in the argument list because few rows need
    // them, though they stand first in the document.
    auto layer = [](const std::string& states, const std::string& transitions = "[]", const std::string& params = "[]") {
        return R"({"parameters": )" + params + R"(, "layers": [{"name": "Base", "states": )" + states +
               R"(, "transitions": )" + transitions + "}]}";
    };
    const std::string two = R"([{"name": "a", "length": 1}, {"name": "b", "length": 1}])";
    // One trigger and one float are enough for the mode checks: "greater" is refused for the
    // trigger and "equals" for the float.
    const std::string trig = R"([{"name": "Go", "type": "trigger"}, {"name": "N", "type": "float"}])";
    struct Case {
        const char* name;
        std::string json;
        const char* expected;
    };
    const Case cases[] = {
        {"no layers", R"({"layers": []})", "a controller needs at least one layer"},
        {"unknown key", R"({"layers": [], "speed": 1})", "unknown key 'speed'"},
        {"no states", layer("[]"), "layer 0 ('Base'): a layer needs at least one state"},
        {"length 0", layer(R"([{"name": "a", "length": 0}])"), "state 'a': 'length' must be above 0 seconds"},
        {"no length", layer(R"([{"name": "a"}])"), "state 'a': 'length' is missing"},
        {"twice", layer(R"([{"name": "a", "length": 1}, {"name": "a", "length": 1}])"), "state 'a': listed twice"},
        {"event outside", layer(R"([{"name": "a", "length": 1, "events": [{"time": 1.5, "name": "x"}]}])"),
         "event 0: 'time' must lie between 0 and 1"},
        {"unknown target", layer(two, R"([{"from": "a", "to": "c", "exitTime": 1}])"),
         "transition 0: 'to' names 'c', which is not a state of the layer"},
        {"no condition", layer(two, R"([{"from": "a", "to": "b"}])"), "a transition needs a condition or an exit time"},
        {"unknown parameter", layer(two, R"([{"to": "b", "conditions": [{"parameter": "Run", "mode": "if"}]}])", trig),
         "condition 0: no parameter 'Run'"},
        {"mode of another type", layer(two, R"([{"to": "b", "conditions": [{"parameter": "Go", "mode": "greater", "value": 1}]}])", trig),
         "the mode 'greater' does not fit the parameter's type"},
        {"float equals", layer(two, R"([{"to": "b", "conditions": [{"parameter": "N", "mode": "equals", "value": 1}]}])", trig),
         "the mode 'equals' does not fit the parameter's type"},
        {"no value", layer(two, R"([{"to": "b", "conditions": [{"parameter": "N", "mode": "less"}]}])", trig),
         "condition 0: 'value' is missing"},
        {"bad type", layer(two, "[]", R"([{"name": "x", "type": "vector"}])"), "unknown parameter type 'vector'"},
        {"unknown default", R"({"layers": [{"name": "Base", "default": "z", "states": [{"name": "a", "length": 1}]}]})",
         "the default state 'z' is not a state of the layer"},
        {"malformed", "{\"layers\": [", "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that the message of an earlier row cannot satisfy this one.
        std::string error;
        // A rejected document has to give both a null controller and a message; the message is
        // matched in part, as the rows name just the place or reason they are about.
        EXPECT_EQ(AnimatorController::Parse("Bad", c.json, error), nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
