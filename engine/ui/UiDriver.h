#pragma once
// Drives the user interface the way a player would, for tests and development tools.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class UiDriver {
public:
    // Clicks the button of the active object at the path ("Canvas/Panel/Ok") when it is
    // active, enabled and interactable. False, with a log line, when there is no such object
    // or button, or the button cannot be used.
    static bool ClickButton(std::string_view path);
    // Presses and releases the primary pointer at the screen point, in the next frame.
    static void Tap(Vector2 screenPoint);
};

}  // namespace engine
