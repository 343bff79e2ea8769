// Window events into engine input: the left button as the primary pointer and touch 0, the
// right button as a two-finger pan, the wheel as a pinch, keys and typed text as keys and text.
#include <SDL.h>
#include <gtest/gtest.h>

#include "desktop/InputFeed.h"
#include "engine/input/Input.h"
#include "support/World.h"

namespace {

using engine::Input;
using engine::TouchPhase;

// Passed to each Handle call so that the feed can turn window y, which grows downward, into engine
// y, which grows upward. Expected positions are 400 minus the window y: 300 becomes 100 and 280
// becomes 120.
constexpr int kHeight = 400;

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// Only the position is filled in; the button state and relative motion stay zero. A drag therefore
// has to follow from an earlier button event and the x and y given here.
SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    return e;
}
SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

// GoogleTest builds a new fixture for each test, so no test inherits a feed with a button held.
// The world is declared first, so it exists before the feed and outlives it.
class InputFeedTest : public ::testing::Test {
protected:
    testsupport::World world;
    desktop::InputFeed feed;
    void Send(const SDL_Event& e) { feed.Handle(e, kHeight); }
    // Tests send events, call this, then read Input. Events sent between two calls share one
    // frame, and BeforeFrame has to come ahead of the world's step.
    void Frame() {
        feed.BeforeFrame();
        world.Step();
    }
};

TEST_F(InputFeedTest, LeftButtonPressDragReleaseIsThePrimaryPointerAndTouchZero) {
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 300));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (engine::Vector2{10, 100})) << "window y runs down, the engine's up";
    Send(Motion(30, 280));
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The window move from (10, 300) to (30, 280) is (10, 100) to (30, 120) in engine space, so
    // dragging up gives a positive y delta.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vector2{20, 20}));
    EXPECT_EQ(Input::MousePosition(), (engine::Vector3{30, 120, 0}));
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 280));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A released touch is still listed, as Ended, in the frame of its release; it takes one more
    // frame without events to clear it.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputFeedTest, RightDragMovesTwoFingersTogether) {
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 200));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    ASSERT_EQ(Input::TouchCount(), 2);
    Send(Motion(215, 190));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    for (const auto& t : Input::Touches()) {
        EXPECT_EQ(t.phase, TouchPhase::Moved);
        // Window y going from 200 to 190 is engine y going from 200 to 210, hence (15, 10). Both
        // fingers get the same delta, which keeps their spacing at 80.
        EXPECT_EQ(t.deltaPosition, (engine::Vector2{15, 10}));
    }
    EXPECT_FLOAT_EQ(engine::Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position), 80);
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 215, 190));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    for (const auto& t : Input::Touches()) EXPECT_EQ(t.phase, TouchPhase::Ended);
}

TEST_F(InputFeedTest, WheelPinchesTwoFingersApartOrTogetherThenLiftsThem) {
    struct Case {
        int notches;
        bool apart;
    };
    // Both cases run on the same feed and world, so the first pinch must have lifted before the
    // second wheel event is sent.
    for (Case c : {Case{2, true}, Case{-3, false}}) {
        SCOPED_TRACE(c.notches);
        Send(Motion(100, 100));
        Send(Wheel(c.notches));
        Frame();
        EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, static_cast<float>(c.notches));
        ASSERT_EQ(Input::TouchCount(), 2);
        // The first frame only puts the fingers down at their starting distance; the pinch shows
        // in the next frame, so the two distances are taken one frame apart.
        float before = engine::Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
        Frame();
        ASSERT_EQ(Input::TouchCount(), 2);
        float after = engine::Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
        EXPECT_EQ(after > before, c.apart) << before << " -> " << after;
        int frames = 0;
        // The limit of 10 frames keeps a pinch that never lifts from hanging the test; the check
        // after the loop then reports it.
        while (Input::TouchCount() > 0 && frames < 10) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(Input::TouchCount(), 0) << "the pinch's fingers lift once the wheel rests";
    }
}

TEST_F(InputFeedTest, KeysAndTypedTextReachTheEngine) {
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Send(Key(SDL_KEYDOWN, SDLK_a));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "h\xC3\xA9");
    Send(text);
    // Backspace arrives as a key, not as text, yet is expected in InputString as "\b" after the
    // typed characters. The earlier key press of "a" adds no character, since letters come from
    // the text event.
    Send(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(engine::KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey("a"));
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9\b");
    Send(Key(SDL_KEYUP, SDLK_a));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("a"));
    EXPECT_FALSE(Input::GetKey(engine::KeyCode::A));
}

}  // namespace
