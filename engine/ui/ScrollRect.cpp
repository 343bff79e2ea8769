#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(ScrollRect, FIELD(content), FIELD(horizontal), FIELD(vertical), FIELD(normalizedPosition));

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    if (std::isnan(p.x) || std::isnan(p.y)) return;
    Vector2 clamped{std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
    if (clamped == normalizedPosition) return;
    normalizedPosition = clamped;
    onValueChanged.Invoke(normalizedPosition);
}

}  // namespace engine
