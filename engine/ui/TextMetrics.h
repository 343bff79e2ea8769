#pragma once
// Measures text for layout with a fixed-advance font: every character advances half the font
// size and a line is one and a quarter font sizes high. Enough to size rows and boxes the
// same way on every machine; nothing is drawn headless.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class TextMetrics {
public:
    static float Advance(int fontSize) { return fontSize * 0.5f; }
    static float LineHeight(int fontSize) { return fontSize * 1.25f; }

    // The characters that take room: rich-text tags (<b>, <i>, <color=...>, <size=...> and
    // their ends) are left out when richText is set.
    static std::u32string Visible(std::string_view utf8, bool richText);
    // Width of the widest line unwrapped, and height of the lines wrapped at wrapWidth (0: no
    // wrapping). Lines break at '\n' and, when wrapped, between words (inside a word that does
    // not fit on a line of its own). Empty text measures 0 by 0.
    static float PreferredWidth(std::string_view utf8, int fontSize, bool richText);
    static float PreferredHeight(std::string_view utf8, int fontSize, bool richText, float wrapWidth);
};

}  // namespace engine
