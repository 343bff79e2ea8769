#pragma once
// Input of the running frame: the primary pointer, mouse buttons and wheel, touches and keys.
// The state changes once per frame, at its start, from what was injected before it; an edge
// (went down, went up) lasts that one frame. Between frames the last frame's state is read.
// Mouse button 0 is the primary pointer: the left button, or the first finger on a touch
// screen, whose position the pointer position then follows.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButtonUp(int button);    // went up this frame
    static Vector3 MousePosition();              // pixels; z is 0
    static Vector2 MouseScrollDelta();

    static int TouchCount();
    // The touch at an index of this frame's touches (in the order they began); a default
    // touch and a log line when out of range.
    static Touch GetTouch(int index);
    static std::vector<Touch> Touches();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name ("z", "space"); an unknown name is logged and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool AnyKey();
    // The text typed this frame, UTF-8, in the order typed; a backspace is '\b' and the
    // return key '\n'.
    static const std::string& InputString();
};

}  // namespace engine
