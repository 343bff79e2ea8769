#pragma once
// A text placed in the scene rather than on a canvas. Rich-text tags stay in the string as
// written.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text3D : public Component {
public:
    std::string text;
    Color color = Color::White();
    int fontSize = 0;  // 0: the font's own size
    float characterSize = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string fontName;
    bool richText = true;
};

}  // namespace engine
