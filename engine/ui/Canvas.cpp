/*
 * Works out a canvas's root, sorting order and scale by walking up through the canvases around it.
 * Nothing is cached, so each call reflects the current tree.
 */
#include "engine/ui/Canvas.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

ENGINE_COMPONENT(Canvas, FIELD(sortingOrder), FIELD(overrideSorting));

namespace {
const Canvas* OuterCanvas(const Canvas& c) {
    // The search starts at the parent so that a canvas does not find itself.
    const SceneObject* p = c.gameObject().ParentObject();
    return p ? p->GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

bool Canvas::IsRootCanvas() const { return OuterCanvas(*this) == nullptr; }

const Canvas& Canvas::RootCanvas() const {
    const Canvas* c = this;
    while (const Canvas* outer = OuterCanvas(*c)) c = outer;
    return *c;
}

int Canvas::EffectiveSortingOrder() const {
    const Canvas* c = this;
    // Order 5 without override inside a root of order 2 gives 2; with override it gives 5.
    while (!c->overrideSorting) {
        const Canvas* outer = OuterCanvas(*c);
        if (!outer) break;
        c = outer;
    }
    return c->sortingOrder;
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = RootCanvas().GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ScaleFactor() : 1.0f;
}

}  // namespace engine
