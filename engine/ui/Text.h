#pragma once
// A text on a canvas. Rich-text tags (colour and the like) stay in the string as written.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string fontName;
    bool supportRichText = true;
};

}  // namespace engine
