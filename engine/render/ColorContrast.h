#pragma once
// How well one colour reads on another: the relative luminance of a colour and the contrast
// ratio of two (from 1:1 to 21:1), as accessibility guidelines define them. 4.5:1 is the
// least a body text needs against what is drawn behind it.
#include "engine/core/Math.h"

namespace engine {

class ColorContrast {
public:
    static constexpr float kMinimumTextRatio = 4.5f;

    // 0 for black to 1 for white; alpha is ignored.
    static float RelativeLuminance(Color c);
    // (lighter + 0.05) / (darker + 0.05); alpha is ignored.
    static float Ratio(Color a, Color b);
    // The colour seen when `over` (with its alpha) is drawn on the opaque `under`.
    static Color Over(Color over, Color under);
    // Channel by channel product, as a tint applies to a sprite.
    static Color Tint(Color tint, Color base);
};

}  // namespace engine
