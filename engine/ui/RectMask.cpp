/*
 * Finds what masks leave visible of an object, walking from it to the top of the tree and
 * intersecting the drawn rectangles of the enabled masks met.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(RectMask);

namespace {

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that lie apart would give a negative size; held at 0, the result stays empty
    // through further masks.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

std::optional<Rect> RectMask::ClipRectOf(const SceneObject& object) {
    std::optional<Rect> clip;
    for (const SceneObject* o = &object; o; o = o->ParentObject())
        for (const RectMask* m : o->GetComponents<RectMask>()) {
            if (!m->IsActiveAndEnabled()) continue;
            Rect r = RectTransform::DrawnScreenRectOf(*o);
            clip = clip ? Intersect(*clip, r) : r;
        }
    return clip;
}

}  // namespace engine
