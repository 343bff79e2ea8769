#pragma once
// The layout pass. Once a frame, in the render phase (a render hook, put on the engine when
// the first layout group, fitter or scroll view is enabled) and so after LateUpdate and before
// the GUI pass, every layout root (an object with an enabled layout group or content size
// fitter whose parent has no layout group) is laid out, outer roots before inner ones; then
// the scroll views move. Within a root, sizes
// are gathered from the children up and rectangles set from the root down, first across (x),
// then down (y).
// What an object asks of its group comes from its enabled LayoutElement, layout group, text
// and image; of those that ask (values of 0 and more), the highest layoutPriority wins (the
// LayoutElement's, 1 by default, over the others' 0), the largest value among equals.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class Layout {
public:
    // Lays out the rectangle's object and everything below it now, for code that reads
    // sizes in the same frame (a list just filled).
    static void RebuildNow(RectTransform& rect);
    static void RebuildNow(SceneObject& object);

    // What the object asks for on an axis (0 x, 1 y); the preferred size is never below the
    // minimum; the flexible size is 0 when nothing asks.
    static float MinSize(const SceneObject& object, int axis);
    static float PreferredSize(const SceneObject& object, int axis);
    static float FlexibleSize(const SceneObject& object, int axis);
    struct Sizes {
        float min, preferred, flexible;
    };
    static Sizes SizesOf(const SceneObject& object, int axis);
    // The object's rectangle in canvas units (RectTransform::CanvasRectOf), quicker during
    // the pass.
    static Rect CanvasRect(const SceneObject& object);
    // The children a layout group on the object places: active, with a RectTransform, not
    // ignoring layout.
    static std::vector<RectTransform*> ChildrenInLayout(const SceneObject& parent);

    // Layout groups, content size fitters and scroll views join the frame's pass while they
    // are enabled.
    static void Track(Component& component);
    static void Untrack(Component& component);
};

}  // namespace engine
