#pragma once
// A sprite drawn on a canvas, tinted by the graphic's colour; a filled image shows the
// fraction fillAmount of it.
#include <optional>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };

    std::optional<Sprite> sprite;
    Type type = Type::Simple;
    float fillAmount = 1;  // 0 to 1

    // Sets fillAmount, kept within 0 to 1.
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's size; nothing without a sprite or a RectTransform.
    void SetNativeSize();
};

}  // namespace engine
