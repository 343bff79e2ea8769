#pragma once
// What a pointer handler is told: which pointer, where, and which objects it is on.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    static constexpr int kMousePointer = -1;

    int pointerId = kMousePointer;  // the mouse, or a touch's finger id
    int button = 0;
    Vector2 position;
    Vector2 delta;  // movement since the previous frame
    Vector2 pressPosition;
    Ref<SceneObject> current;  // the top-most object under the pointer
    Ref<SceneObject> press;    // the object that took the press
    Ref<SceneObject> drag;     // the object being dragged
    bool dragging = false;
};

}  // namespace engine
