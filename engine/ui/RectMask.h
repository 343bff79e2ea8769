#pragma once
// Clips what lies below its object to its object's rectangle: graphics show only their part
// inside, a graphic wholly outside is not shown, and pointers reach a graphic only inside the
// rectangles of all the masks above it (the way rows of a scroll view are cut off at its
// edges).
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectMask : public Component {
public:
    // The area the enabled masks at and above the object leave, or nothing when no mask is
    // there. An empty rectangle (width or height 0) when they leave nothing.
    static std::optional<Rect> ClipRectOf(const SceneObject& object);
};

}  // namespace engine
