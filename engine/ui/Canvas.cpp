#include "engine/ui/Canvas.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(Canvas, FIELD(sortingOrder), FIELD(overrideSorting));

namespace {
const Canvas* OuterCanvas(const Canvas& c) {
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
    while (!c->overrideSorting) {
        const Canvas* outer = OuterCanvas(*c);
        if (!outer) break;
        c = outer;
    }
    return c->sortingOrder;
}

}  // namespace engine
