#pragma once
// Measures text for layout with a fixed-advance font: every character advances half the font
// size and a line is one and a quarter font sizes high. Enough to size rows and boxes the
// same way on every machine; nothing is drawn headless.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class TextMetrics {
public:
    static float Advance(int fontSize) { return fontSize * 0.5f; }
    static float LineHeight(int fontSize) { return fontSize * 1.25f; }

    // The characters that take room: rich-text tags (<b>, <i>, <color=...>, <size=...> and
    // their ends) are left out when richText is set.
    static std::u32string Visible(std::string_view utf8, bool richText);
    // The lines the text falls into: broken at '\n' and, when wrapWidth > 0, between words
    // (inside a word that does not fit on a line of its own).
    static std::vector<std::u32string> Lines(std::string_view utf8, int fontSize, bool richText, float wrapWidth);
    // Width of the widest line unwrapped, and height of the lines wrapped at wrapWidth
    // (0: no wrapping). Empty text measures 0 by 0.
    static float PreferredWidth(std::string_view utf8, int fontSize, bool richText);
    static float PreferredHeight(std::string_view utf8, int fontSize, bool richText, float wrapWidth);
};

}  // namespace engine
