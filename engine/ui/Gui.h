#pragma once
// The immediate-mode GUI that components draw in their OnGUI pass. Nothing is drawn; each
// label, button and text field is recorded in order, and the record of the latest pass stays
// readable until the next frame starts. A button reports a press when one was queued for its
// text before the frame; a text field returns the text queued for it before the frame, else
// the text it was given.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Gui {
public:
    struct Entry {
        enum class Kind { Label, Button, TextField };
        Kind kind;
        Rect rect;
        std::string text;      // for text fields: what TextField returned
        bool pressed = false;  // for buttons: what Button returned
        int maxLength = -1;    // for text fields
        int field = -1;        // for text fields: its place among the pass's text fields, from 0
    };

    static void Label(Rect rect, const std::string& text);
    static bool Button(Rect rect, const std::string& text);
    // A one-line field over a text the caller keeps: returns the text to keep, cut to
    // maxLength characters (UTF-8 characters; no limit when negative).
    static std::string TextField(Rect rect, const std::string& text, int maxLength = -1);

    static const std::vector<Entry>& Recorded();
    // Every button with this text reports a press in the next frame.
    static void QueuePress(std::string text);
    // The text field at this place among the next frame's text fields (0: the first drawn)
    // returns this text in that frame, as if it had been typed in; a later queue for the same
    // field wins.
    static void QueueText(int field, std::string text);
};

}  // namespace engine
