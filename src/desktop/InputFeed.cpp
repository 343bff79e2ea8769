/*
 * Turns SDL mouse, wheel, keyboard and text events into injected engine input, and plays mouse
 * gestures as touches as well. A left drag is one finger, a right drag two fingers moving
 * together, and the wheel a two-finger pinch. These gestures share touch ids 0 and 1, so drag_ and
 * pinching_ let only one run at a time. Handle acts on drags at once but only starts a pinch and
 * gathers its notches; BeforeFrame, meant to run once per frame, moves and lifts the pinch
 * fingers. ReleaseAll ends whatever gesture is still held.
 */
#include "desktop/InputFeed.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/InputInjector.h"
#include "engine/input/KeyCode.h"

namespace desktop {

namespace {

using engine::InputInjector;
using engine::Vector2;

constexpr float kPanHalfGap = 40;      // pixels between each pan finger and the pointer
constexpr float kPinchHalfGap = 120;   // where a pinch's fingers start
constexpr float kPinchStep = 1.15f;    // spread change per wheel notch
constexpr int kPinchIdleFrames = 2;    // frames without wheel before the fingers lift

// The engine's name of an SDL key ("a", "space", "left shift"), or empty for keys it lacks.
std::string KeyName(SDL_Keycode key) {
    // SDL keycodes of letters and digits equal their ASCII values, so the cast gives the
    // lower-case name directly.
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>(key));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>(key));
    // SDL numbers F1 to F12 consecutively: SDLK_F5 - SDLK_F1 + 1 is 5, giving "f5".
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        std::string name(1, 'f');
        name += std::to_string(key - SDLK_F1 + 1);
        return name;
    }
    switch (key) {
        case SDLK_SPACE: return "space";
        case SDLK_RETURN: return "return";
        case SDLK_ESCAPE: return "escape";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_TAB: return "tab";
        case SDLK_DELETE: return "delete";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_LSHIFT: return "left shift";
        case SDLK_RSHIFT: return "right shift";
        case SDLK_LCTRL: return "left ctrl";
        case SDLK_RCTRL: return "right ctrl";
        case SDLK_LALT: return "left alt";
        case SDLK_RALT: return "right alt";
        default: return "";
    }
}

// Phase 0 puts the fingers down, 1 moves them and any other value lifts them. Both keep a fixed
// distance from the pointer (x = 300 gives 260 and 340), so the pair shifts without its spread
// changing.
void PanFingers(float x, float y, int phase) {
    Vector2 a{x - kPanHalfGap, y}, b{x + kPanHalfGap, y};
    if (phase == 0) {
        InputInjector::TouchBegin(0, a);
        InputInjector::TouchBegin(1, b);
    } else if (phase == 1) {
        InputInjector::TouchMove(0, a);
        InputInjector::TouchMove(1, b);
    } else {
        InputInjector::TouchEnd(0, a);
        InputInjector::TouchEnd(1, b);
    }
}

}  // namespace

void InputFeed::Handle(const SDL_Event& e, int screenHeight) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            x_ = static_cast<float>(e.button.x);
            // SDL counts y from the top, the engine from the bottom: with a height of 720, y = 100
            // becomes 620.
            y_ = static_cast<float>(screenHeight - e.button.y);
            // A press during another gesture is dropped, since its touches would reuse ids already
            // down; the position above is still recorded.
            if (drag_ != Drag::None || pinching_) break;
            if (e.button.button == SDL_BUTTON_LEFT) {
                drag_ = Drag::Left;
                InputInjector::PointerDown({x_, y_}, 0);
                InputInjector::TouchBegin(0, {x_, y_});
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                drag_ = Drag::Right;
                InputInjector::PointerDown({x_, y_}, 1);
                PanFingers(x_, y_, 0);
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                InputInjector::PointerDown({x_, y_}, 2);
            }
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            x_ = static_cast<float>(e.button.x);
            y_ = static_cast<float>(screenHeight - e.button.y);
            // Only the button that began the drag ends it, so the release of a dropped left or
            // right press lifts no finger.
            if (e.button.button == SDL_BUTTON_LEFT && drag_ == Drag::Left) {
                drag_ = Drag::None;
                InputInjector::PointerUp({x_, y_}, 0);
                InputInjector::TouchEnd(0, {x_, y_});
            } else if (e.button.button == SDL_BUTTON_RIGHT && drag_ == Drag::Right) {
                drag_ = Drag::None;
                InputInjector::PointerUp({x_, y_}, 1);
                PanFingers(x_, y_, 2);
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                InputInjector::PointerUp({x_, y_}, 2);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            x_ = static_cast<float>(e.motion.x);
            y_ = static_cast<float>(screenHeight - e.motion.y);
            InputInjector::PointerMove({x_, y_});
            // During a pinch neither line applies: the pointer moves, but the fingers stay around
            // the point where the pinch began.
            if (drag_ == Drag::Left) InputInjector::TouchMove(0, {x_, y_});
            if (drag_ == Drag::Right) PanFingers(x_, y_, 1);
            break;
        }
        case SDL_MOUSEWHEEL: {
            InputInjector::Scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            // The scroll itself is passed on in any case; a pinch needs vertical movement and both
            // touch ids free.
            if (e.wheel.y == 0 || drag_ != Drag::None) break;
            if (!pinching_) {
                pinching_ = true;
                pinchX_ = x_;
                pinchY_ = y_;
                spread_ = kPinchHalfGap;
                justBegan_ = true;
                InputInjector::TouchBegin(0, {pinchX_ - spread_, pinchY_});
                InputInjector::TouchBegin(1, {pinchX_ + spread_, pinchY_});
            }
            // Notches add up with their sign until BeforeFrame uses them, so several wheel events
            // in one frame make a single finger move.
            pinchSteps_ += e.wheel.y;
            idleFrames_ = 0;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is skipped, so a held key gives one KeyDown until it is released.
            if (e.key.repeat) break;
            std::string name = KeyName(e.key.keysym.sym);
            if (name.empty()) break;
            if (e.type == SDL_KEYDOWN) InputInjector::KeyDown(name);
            else InputInjector::KeyUp(name);
            break;
        }
        case SDL_TEXTINPUT:
            InputInjector::TypeText(e.text.text);
            break;
        default:
            break;
    }
}

void InputFeed::BeforeFrame() {
    if (!pinching_) return;
    // The fingers first touch down where they start, so that the pinch reads a change.
    if (justBegan_) {
        // Gathered notches stay in pinchSteps_ and are applied on the next call.
        justBegan_ = false;
        return;
    }
    if (pinchSteps_ != 0) {
        // Each notch multiplies the spread, so one up and one down cancel out unless the clamp
        // steps in. From 120, two notches up give about 158.7 and one down about 104.3. The lower
        // bound keeps the fingers from meeting or crossing.
        spread_ = std::clamp(spread_ * std::pow(kPinchStep, static_cast<float>(pinchSteps_)), 8.0f, 4000.0f);
        pinchSteps_ = 0;
        InputInjector::TouchMove(0, {pinchX_ - spread_, pinchY_});
        InputInjector::TouchMove(1, {pinchX_ + spread_, pinchY_});
        return;
    }
    // Each wheel event with vertical movement resets the count, so continued scrolling extends the
    // same pinch; the second call in a row without notches lifts the fingers where they last were.
    if (++idleFrames_ >= kPinchIdleFrames) {
        pinching_ = false;
        InputInjector::TouchEnd(0, {pinchX_ - spread_, pinchY_});
        InputInjector::TouchEnd(1, {pinchX_ + spread_, pinchY_});
    }
}

// Ends the held drag or pinch at its last known position, so that no touch of it stays down; with
// neither active it injects nothing.
void InputFeed::ReleaseAll() {
    if (drag_ == Drag::Left) {
        InputInjector::PointerUp({x_, y_}, 0);
        InputInjector::TouchEnd(0, {x_, y_});
    } else if (drag_ == Drag::Right) {
        InputInjector::PointerUp({x_, y_}, 1);
        PanFingers(x_, y_, 2);
    }
    drag_ = Drag::None;
    if (pinching_) {
        InputInjector::TouchEnd(0, {pinchX_ - spread_, pinchY_});
        InputInjector::TouchEnd(1, {pinchX_ + spread_, pinchY_});
        pinching_ = false;
    }
}

}  // namespace desktop
