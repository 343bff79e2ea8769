#pragma once
// The immediate-mode GUI that components draw in their OnGUI pass. Nothing is drawn; each
// label and button is recorded in order, and the record of the latest pass stays readable
// until the next frame starts. A button reports a press when one was queued for its text
// before the frame.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Gui {
public:
    struct Entry {
        enum class Kind { Label, Button };
        Kind kind;
        Rect rect;
        std::string text;
        bool pressed = false;  // for buttons: what Button returned
    };

    static void Label(Rect rect, const std::string& text);
    static bool Button(Rect rect, const std::string& text);

    static const std::vector<Entry>& Recorded();
    // Every button with this text reports a press in the next frame.
    static void QueuePress(std::string text);
};

}  // namespace engine
