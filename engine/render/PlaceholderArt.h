#pragma once
// What stands in for a sprite whose picture does not ship: a panel in a colour derived from
// the sprite name's stem (so the same kind of sprite always looks the same and different
// kinds differ), a darker outline, and for icon sprites a short label from the name.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class PlaceholderArt {
public:
    // The name without the parts that only tell variants apart: trailing "_<digits>" parts,
    // trailing state words ("normal", "pressed", "on", "off", "selected", "disabled", ...)
    // and digits ending the last part; lower case. "btn_bg_02" and "Btn_BG_pressed" both
    // give "btn_bg". A name that is nothing but such parts keeps its first part.
    static std::string Stem(std::string_view spriteName);

    // The panel's colour: opaque, mid-saturated, with a relative luminance between 0.30
    // and 0.45, so near-black text reads on it at 4.5:1 or better. A pure function of the
    // stem; every channel is a whole multiple of 1/255, as a display draws it.
    static Color PanelColor(std::string_view spriteName);
    // The panel's outline: the panel colour at 55% brightness.
    static Color OutlineColor(std::string_view spriteName);

    // Names starting "icon_" or holding "_icon_" (any case).
    static bool IsIconSprite(std::string_view spriteName);
    // For icon sprites, the stem's last part in upper case, at most 4 letters
    // ("icon_zjm_lpd" gives "LPD"); empty for other sprites.
    static std::string Label(std::string_view spriteName);
};

}  // namespace engine
