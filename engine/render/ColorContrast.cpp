/*
 * Reduces a colour to one luminance by clamping each channel, undoing its display curve and
 * weighting the three, then compares two such values. Over and Tint instead work on the channels
 * as stored.
 */
#include "engine/render/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Linear(float channel) {
    float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

float ColorContrast::RelativeLuminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float ColorContrast::Ratio(Color a, Color b) {
    float la = RelativeLuminance(a);
    float lb = RelativeLuminance(b);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color ColorContrast::Over(Color over, Color under) {
    float a = std::clamp(over.a, 0.0f, 1.0f);
    return {over.r * a + under.r * (1 - a), over.g * a + under.g * (1 - a), over.b * a + under.b * (1 - a), 1};
}

Color ColorContrast::Tint(Color tint, Color base) {
    return {tint.r * base.r, tint.g * base.g, tint.b * base.b, tint.a * base.a};
}

}  // namespace engine
