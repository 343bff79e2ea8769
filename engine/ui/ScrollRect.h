#pragma once
// A scroll view's state: its content and where it is scrolled to, as fractions from 0 (left,
// bottom) to 1 (right, top). Nothing moves by itself headless. Code changes the position
// through SetNormalizedPosition so that the listeners hear.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    Vector2 normalizedPosition{0, 1};  // top left, where a fresh list starts
    UiEvent<Vector2> onValueChanged;

    // Kept within 0 to 1 on each axis; listeners hear a change only.
    void SetNormalizedPosition(Vector2 position);
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition.y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition.x, y}); }
};

}  // namespace engine
