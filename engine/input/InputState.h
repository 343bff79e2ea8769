#pragma once
// The input of the running frame and what was injected for the next one. Internal to the
// input facility: game code reads Input, tests and headless drivers write InputInjector.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/FrameHook.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class InputState {
public:
    static constexpr int kMouseButtons = 3;

    enum class Kind { MouseDown, MouseUp, MouseMove, Scroll, TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyDown, KeyUp, Character };
    struct Event {
        Kind kind;
        int code = 0;  // mouse button, finger id, key or typed character (a code point)
        Vector2 position;
    };
    struct Finger {
        Touch touch;
        bool began = false, ended = false, moved = false;
    };

    static InputState& Get();

    // Makes the state that of the running frame: the first call in a frame applies what was
    // injected before it. Outside a frame the last frame's state stays readable.
    void Sync();
    // Queues an event for the next frame; false (with a log line) when no engine runs.
    bool Queue(Event e);
    // Drops pending input; the next frame starts with nothing held.
    void Reset();

    bool MouseHeld(int button) const;
    bool MouseDown(int button) const;
    bool MouseUp(int button) const;
    Vector2 MousePosition() const { return mousePosition_; }
    Vector2 Scroll() const { return scroll_; }
    const std::vector<Finger>& Fingers() const { return fingers_; }
    bool KeyHeld(KeyCode k) const { return keysHeld_.count(k) > 0; }
    bool KeyDown(KeyCode k) const { return keysDown_.count(k) > 0; }
    bool KeyUp(KeyCode k) const { return keysUp_.count(k) > 0; }
    const std::string& Typed() const { return typed_; }

private:
    InputState();
    void ClearAll();
    void Promote();
    void Apply(const Event& e);
    Finger* LiveFinger(int id);

    FrameHook hook_;
    long frame_ = -1;
    bool releaseAll_ = false;
    std::vector<Event> pending_;
    std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vector2 mousePosition_;
    Vector2 scroll_;
    std::vector<Finger> fingers_;
    std::set<KeyCode> keysHeld_, keysDown_, keysUp_;
    std::string typed_;
};

}  // namespace engine
