/*
 * Feeds pointer, touch, key and wheel events to the engine through InputInjector and checks what
 * game code then reads from Input. A test injects first and steps the world afterwards; the Probe
 * component copies the input state in its Update, and Frame hands that copy back. What the probe
 * does not record is read from Input straight after the step, when the last frame's state still
 * reads. Down and up are edges that show for one frame, while held is a level that lasts, so the
 * tests check them separately. The last test makes its own worlds because it also needs a moment
 * when none exists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "support/World.h"

using namespace engine;

namespace {

// What a component saw of the input in each Update.
struct Seen {
    bool down, held, up;
    Vector3 position;
    int touches;
    std::vector<Touch> touchList;
    // The probe fills these three through "z", KeyCode::Z and "Z", so the key test also shows that
    // a name finds its key in either case.
    bool keyDown, key, keyUp;
    Vector2 scroll;
};

class Probe : public Component {
public:
    std::vector<Seen> frames;
    void Update() override {
        // The values fill Seen in the order its fields are declared. Several neighbours are plain
        // bools, so a reordered field or call would still compile and swap their meaning; change
        // both together.
        frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                          Input::MousePosition(), Input::TouchCount(), Input::Touches(), Input::GetKeyDown("z"),
                          Input::GetKey(KeyCode::Z), Input::GetKeyUp("Z"), Input::MouseScrollDelta()});
    }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe = &SceneObject::Create("probe").AddComponent<Probe>();
        world.Step();  // Start runs; the probe sees every later frame
        // Drops anything recorded during the warm-up step, so the list holds only frames run by
        // the tests.
        probe->frames.clear();
    }
    // Runs one frame after the injections and returns what the probe saw in it.
    Seen Frame(const std::function<void()>& inject = {}) {
        // An empty function is skipped, so a table row with nullptr and a bare Frame() both run an
        // idle frame.
        if (inject) inject();
        world.Step();
        // Returned as a copy, because the next frame's push_back may move the vector's elements.
        return probe->frames.back();
    }

    testsupport::World world;
    Probe* probe = nullptr;
};

// The rows share one world and build on each other, so their order matters: the second press gives
// no down edge only because the first row left the button held.
TEST_F(InputTest, PointerEdgesLastOneFrame) {
    struct Step {
        const char* name;
        std::function<void()> inject;
        bool down, held, up;
    };
    // A press and release inside one frame must lose neither edge: down and up both read true
    // while held is already false.
    const std::vector<Step> steps = {
        {"press", [] { InputInjector::PointerDown({10, 20}); }, true, true, false},
        {"hold", nullptr, false, true, false},
        {"press again while held", [] { InputInjector::PointerDown({10, 20}); }, false, true, false},
        {"move while held", [] { InputInjector::PointerMove({30, 40}); }, false, true, false},
        {"release", [] { InputInjector::PointerUp({31, 41}); }, false, false, true},
        {"idle", nullptr, false, false, false},
        {"release when up", [] { InputInjector::PointerUp({31, 41}); }, false, false, false},
        {"tap within one frame", [] { InputInjector::PointerDown({5, 5}); InputInjector::PointerUp({5, 5}); }, true, false, true},
        {"after the tap", nullptr, false, false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Seen seen = Frame(s.inject);
        EXPECT_EQ(seen.down, s.down);
        EXPECT_EQ(seen.held, s.held);
        EXPECT_EQ(seen.up, s.up);
    }
    EXPECT_EQ(Input::MousePosition(), (Vector3{5, 5, 0})) << "between frames the last frame's state reads";
}

TEST_F(InputTest, MoveUpdatesPositionAndRightButtonIsSeparate) {
    Seen s = Frame([] { InputInjector::PointerMove({100, 200}); });
    EXPECT_EQ(s.position, (Vector3{100, 200, 0}));
    Frame([] { InputInjector::PointerDown({1, 2}, 1); });
    // The probe watches button 0 only, so button 1 is read here, after the step but before the
    // next frame clears its edge.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // No step follows: a bad button number has to be logged by the injecting call itself.
    InputInjector::PointerDown({0, 0}, 7);
    EXPECT_TRUE(world.Log().Contains("no mouse button 7"));
}

// Each row starts from the fingers the row before left down. A delta is counted from the finger's
// previous position, so moving 7 from {500, 900} to {520, 950} gives {20, 50}, and a lifted or
// cancelled finger stays listed for one last frame.
TEST_F(InputTest, TouchesKeepFingerIdsAndPhases) {
    struct Expect {
        int fingerId;
        TouchPhase phase;
        Vector2 position, delta;
    };
    struct Step {
        const char* name;
        std::function<void()> inject;
        std::vector<Expect> touches;
    };
    const std::vector<Step> steps = {
        {"two fingers down", [] { InputInjector::TouchBegin(3, {100, 100}); InputInjector::TouchBegin(7, {500, 900}); },
         {{3, TouchPhase::Began, {100, 100}, {}}, {7, TouchPhase::Began, {500, 900}, {}}}},
        {"finger 7 moves", [] { InputInjector::TouchMove(7, {520, 950}); },
         {{3, TouchPhase::Stationary, {100, 100}, {}}, {7, TouchPhase::Moved, {520, 950}, {20, 50}}}},
        {"finger 3 lifts", [] { InputInjector::TouchEnd(3, {110, 100}); },
         {{3, TouchPhase::Ended, {110, 100}, {10, 0}}, {7, TouchPhase::Stationary, {520, 950}, {}}}},
        {"ended touch is gone", nullptr, {{7, TouchPhase::Stationary, {520, 950}, {}}}},
        {"finger 7 cancelled", [] { InputInjector::TouchCancel(7); }, {{7, TouchPhase::Canceled, {520, 950}, {}}}},
        {"no touches", nullptr, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Seen seen = Frame(s.inject);
        // A wrong count ends the test here, since the loop below indexes the seen list by the
        // expected size.
        ASSERT_EQ(seen.touches, static_cast<int>(s.touches.size()));
        for (size_t i = 0; i < s.touches.size(); ++i) {
            const Touch& t = seen.touchList[i];
            EXPECT_EQ(t.fingerId, s.touches[i].fingerId);
            EXPECT_EQ(t.phase, s.touches[i].phase);
            EXPECT_EQ(t.position, s.touches[i].position);
            EXPECT_EQ(t.deltaPosition, s.touches[i].delta);
        }
    }
}

TEST_F(InputTest, FirstFingerDrivesThePrimaryPointer) {
    Seen s = Frame([] { InputInjector::TouchBegin(4, {300, 400}); });
    EXPECT_TRUE(s.down);
    EXPECT_TRUE(s.held);
    EXPECT_EQ(s.position, (Vector3{300, 400, 0}));
    s = Frame([] { InputInjector::TouchMove(4, {320, 380}); });
    EXPECT_FALSE(s.down);
    EXPECT_EQ(s.position, (Vector3{320, 380, 0}));
    s = Frame([] { InputInjector::TouchEnd(4, {320, 380}); });
    EXPECT_TRUE(s.up);
    EXPECT_FALSE(s.held);
    s = Frame();
    EXPECT_FALSE(s.up);
    EXPECT_EQ(s.position, (Vector3{320, 380, 0})) << "the pointer stays where the finger left";

    // The touch is listed once, already Ended, so its Began phase is never seen; the pointer still
    // reports both edges.
    s = Frame([] { InputInjector::TouchBegin(9, {1, 1}); InputInjector::TouchEnd(9, {1, 1}); });
    EXPECT_TRUE(s.down && s.up) << "a tap within one frame";
    ASSERT_EQ(s.touches, 1);
    EXPECT_EQ(s.touchList[0].phase, TouchPhase::Ended);
}

// A move for an unknown finger is only logged. A second begin for a finger already down replaces
// the first, leaving one touch at {2, 2} and not two with the same id.
TEST_F(InputTest, BadTouchEventsAreLoggedAndSurvived) {
    Frame([] { InputInjector::TouchMove(5, {1, 1}); });
    EXPECT_TRUE(world.Log().Contains("touch 5 is not down"));
    Seen s = Frame([] {
        InputInjector::TouchBegin(5, {1, 1});
        InputInjector::TouchBegin(5, {2, 2});
    });
    EXPECT_TRUE(world.Log().Contains("touch 5 began while down"));
    ASSERT_EQ(s.touches, 1);
    EXPECT_EQ(s.touchList[0].position, (Vector2{2, 2}));
}

// The key is pressed by name and released by code, so both must reach the same state. The wheel
// delta falls back to zero in the next frame, while the key stays held until its release.
TEST_F(InputTest, KeysByNameAndCodeAndWheel) {
    Seen s = Frame([] {
        InputInjector::KeyDown("z");
        InputInjector::Scroll({0, -2});
    });
    EXPECT_TRUE(s.keyDown);
    EXPECT_TRUE(s.key);
    EXPECT_EQ(s.scroll, (Vector2{0, -2}));
    s = Frame();
    EXPECT_FALSE(s.keyDown);
    EXPECT_TRUE(s.key);
    EXPECT_EQ(s.scroll, (Vector2{0, 0}));
    s = Frame([] { InputInjector::KeyUp(KeyCode::Z); });
    EXPECT_TRUE(s.keyUp);
    EXPECT_FALSE(s.key);

    Frame([] { InputInjector::KeyDown("Left Shift"); });
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(Input::AnyKey());
    // An unknown name reads as not pressed and is logged with the name in quotes.
    EXPECT_FALSE(Input::GetKey("no such key"));
    EXPECT_TRUE(world.Log().Contains("unknown key name 'no such key'"));
}

// Unlike a release, a reset gives no up edge and lists no Ended touch, so game code does not take
// it for a click.
TEST_F(InputTest, ResetReleasesEverythingWithoutEdges) {
    Frame([] {
        InputInjector::PointerDown({1, 1});
        InputInjector::TouchBegin(1, {2, 2});
        InputInjector::KeyDown(KeyCode::X);
    });
    Seen s = Frame([] { InputInjector::Reset(); });
    EXPECT_FALSE(s.held);
    EXPECT_FALSE(s.up);
    EXPECT_EQ(s.touches, 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::X));
}

// The first world ends with the button still held, which gives the second one something it could
// wrongly inherit.
TEST(InputWithoutEngine, InjectionIsDroppedAndANewEngineStartsClean) {
    {
        testsupport::World first;
        InputInjector::PointerDown({1, 1});
        first.Step();
        EXPECT_TRUE(Input::GetMouseButton(0));
    }
    // With no world alive there is no world log to search, so this captures the messages.
    LogCapture log;
    InputInjector::KeyDown(KeyCode::A);
    EXPECT_TRUE(log.Contains("input injected while no engine runs"));
    testsupport::World second;
    second.Step();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "nothing carries over from the previous engine";
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

}  // namespace
