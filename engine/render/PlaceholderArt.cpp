#include "engine/render/PlaceholderArt.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/ColorContrast.h"

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Empty parts are dropped, so doubled, leading or trailing separators make no difference.
std::vector<std::string> Parts(const std::string& s) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == '_' || c == '-' || c == ' ' || c == '.') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

bool AllDigits(const std::string& s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

// Matches lower case only; Stem lowers the name before it asks.
bool IsStateWord(const std::string& s) {
    static constexpr std::array<std::string_view, 16> kWords = {
        "normal", "pressed", "press", "down", "up", "on", "off", "selected",
        "select", "disabled", "disable", "highlight", "hover", "active", "inactive", "gray"};
    for (std::string_view w : kWords)
        if (s == w) return true;
    return s == "grey";
}

// Unsigned overflow wraps by definition, so a name hashes alike on every platform. Changing this
// function would recolour the panels.
uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

float HueChannel(float p, float q, float t) {
    // The caller shifts a hue in 0..1 by at most a third, so one wrap is enough.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0f / 6) return p + (q - p) * 6 * t;
    if (t < 0.5f) return q;
    if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6;
    return p;
}

// Hue 0, saturation 1 and lightness 0.5 give q = 1 and p = 0, which is pure red.
Color FromHsl(float h, float s, float l) {
    float q = l < 0.5f ? l * (1 + s) : l + s - l * s;
    float p = 2 * l - q;
    return {HueChannel(p, q, h + 1.0f / 3), HueChannel(p, q, h), HueChannel(p, q, h - 1.0f / 3), 1};
}

float Quantize(float c) { return std::round(c * 255.0f) / 255.0f; }

}  // namespace

std::string PlaceholderArt::Stem(std::string_view spriteName) {
    std::vector<std::string> parts = Parts(Lower(spriteName));
    if (parts.empty()) return {};
    while (parts.size() > 1 && (AllDigits(parts.back()) || IsStateWord(parts.back()))) parts.pop_back();
    std::string& last = parts.back();
    size_t end = last.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(last[end - 1]))) --end;
    // A sole part made of digits, such as "007", is kept whole instead of becoming empty.
    // "Btn_bg2_on" loses "on", then the 2, and gives "btn_bg".
    if (end > 0) last.resize(end);
    std::string stem;
    for (const std::string& p : parts) {
        if (!stem.empty()) stem += '_';
        stem += p;
    }
    return stem;
}

Color PlaceholderArt::PanelColor(std::string_view spriteName) {
    uint32_t h = Fnv1a(Stem(spriteName));
    float hue = static_cast<float>(h % 360) / 360.0f;
    // Gives 0.45 to 0.60; the target below runs from 0.31 to 0.44.
    float saturation = 0.45f + static_cast<float>((h >> 9) % 16) / 100.0f;
    // Aim inside the 0.30-0.45 band so rounding to whole 1/255 steps cannot leave it.
    float target = 0.31f + static_cast<float>((h >> 13) % 14) / 100.0f;
    float lo = 0, hi = 1;
    // At a fixed hue and saturation luminance rises with lightness, from 0 at black to 1 at white,
    // so halving the interval closes in on the target.
    for (int i = 0; i < 40; ++i) {
        float mid = (lo + hi) / 2;
        if (ColorContrast::RelativeLuminance(FromHsl(hue, saturation, mid)) < target)
            lo = mid;
        else
            hi = mid;
    }
    Color c = FromHsl(hue, saturation, (lo + hi) / 2);
    return {Quantize(c.r), Quantize(c.g), Quantize(c.b), 1};
}

Color PlaceholderArt::OutlineColor(std::string_view spriteName) {
    Color c = PanelColor(spriteName);
    return {Quantize(c.r * 0.55f), Quantize(c.g * 0.55f), Quantize(c.b * 0.55f), 1};
}

bool PlaceholderArt::IsIconSprite(std::string_view spriteName) {
    std::string n = Lower(spriteName);
    // The underscore after "icon" is required: "btn_icon" is not an icon sprite, "btn_icon_shop"
    // is.
    return n.starts_with("icon_") || n.find("_icon_") != std::string::npos;
}

std::string PlaceholderArt::Label(std::string_view spriteName) {
    if (!IsIconSprite(spriteName)) return {};
    // Working from the stem keeps state words and numbers out of the label: "icon_calendar_02"
    // gives "CALE".
    std::vector<std::string> parts = Parts(Stem(spriteName));
    if (parts.empty()) return {};
    std::string label = parts.back().substr(0, 4);
    for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return label;
}

}  // namespace engine
