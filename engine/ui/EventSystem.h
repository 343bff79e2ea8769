#pragma once
// Turns the frame's pointer input into pointer events on user-interface objects, and answers
// what lies under a screen point. A point hits the raycast targets (active, enabled graphics
// with raycastTarget set) whose rectangle holds it, inside the RectMasks above them, on
// enabled canvases with an enabled GraphicRaycaster, outside CanvasGroups that let raycasts
// through. The top-most target is on the canvas of highest sorting order and, within it,
// the one drawn last (later in sibling order). Events go to the nearest handler at or above the target.
// Each frame, at its start, touches are the pointers (by finger id) when there are any, the
// mouse's left button (pointer id -1) otherwise. What a pointer is over is looked up again
// when it moves, is pressed or is released.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;

class EventSystem {
public:
    // Raycast targets under the point, top-most first.
    static std::vector<Ref<Graphic>> RaycastAll(Vector2 screenPoint);
    // Whether the mouse pointer / the touch with the finger id is over a raycast target now.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(int fingerId);

    // Pixels a pressed pointer moves before a drag begins.
    static float DragThreshold();
    static void SetDragThreshold(float pixels);

    // Starts the per-frame pointer events on the running engine; raycasters call it.
    static void Ensure();
};

}  // namespace engine
