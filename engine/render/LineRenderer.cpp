/*
 * Registers the line's fields, some inherited from the renderer base, and edits its points by
 * index. The size of the list is the point count, so SetPositionCount has to make room before
 * SetPosition can write.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/BoundsField.h"

namespace engine {

ENGINE_COMPONENT(LineRenderer, FIELD(localBounds), FIELD(sortingLayerName), FIELD(sortingOrder), FIELD(positions),
                 FIELD(useWorldSpace), FIELD(loop), FIELD(startWidth), FIELD(endWidth), FIELD(startColor),
                 FIELD(endColor));

// The clamp comes before the cast, since a negative count would turn into a huge size. Shrinking
// drops points from the end; growing keeps those already there.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("line renderer '" + name() + "': point " + std::to_string(index) + " is outside its " +
                   std::to_string(positionCount()) + " points");
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("line renderer '" + name() + "': point " + std::to_string(index) + " is outside its " +
                   std::to_string(positionCount()) + " points");
        return {};
    }
    return positions[static_cast<size_t>(index)];
}

float LineRenderer::WidthAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // From width 1 to width 3, t = 0.25 gives 1.5, and t = 2 is clamped to give 3.
    return startWidth + (endWidth - startWidth) * t;
}

Color LineRenderer::ColorAt(float t) const { return Color::Lerp(startColor, endColor, std::clamp(t, 0.0f, 1.0f)); }

}  // namespace engine
