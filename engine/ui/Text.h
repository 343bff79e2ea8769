#pragma once
// A text on a canvas. Rich-text tags (colour and the like) stay in the string as written.
// For layout it measures itself with the fixed-advance font of TextMetrics.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string fontName;
    bool supportRichText = true;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;  // lines break at the rectangle's width

    // The width of its longest line, and the height of its lines at the rectangle's width.
    float PreferredWidth() const;
    float PreferredHeight() const;
};

}  // namespace engine
