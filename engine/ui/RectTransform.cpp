#include "engine/ui/RectTransform.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_COMPONENT(RectTransform, FIELD(anchoredPosition), FIELD(sizeDelta), FIELD(anchorMin), FIELD(anchorMax),
                 FIELD(pivot));

namespace {

Rect ScreenArea() { return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

Rect ParentRect(const SceneObject& o) {
    const SceneObject* p = o.ParentObject();
    return p ? RectTransform::ScreenRectOf(*p) : ScreenArea();
}

}  // namespace

Rect RectTransform::ScreenRectOf(const SceneObject& o) {
    if (const Canvas* c = o.GetComponent<Canvas>(); c && c->IsRootCanvas()) return ScreenArea();
    if (const RectTransform* rt = o.GetComponent<RectTransform>()) return rt->Place(ParentRect(o));
    return ParentRect(o);
}

Rect RectTransform::Place(Rect parent) const {
    Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vector2 span = hi - lo;
    Vector2 size = span + sizeDelta;
    Vector2 at{lo.x + span.x * pivot.x + anchoredPosition.x, lo.y + span.y * pivot.y + anchoredPosition.y};
    return {at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const { return ScreenRectOf(gameObject()); }

Vector2 RectTransform::RectSize() const {
    Rect r = ScreenRect();
    return {r.width, r.height};
}

Rect RectTransform::LocalRect() const {
    Vector2 s = RectSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

}  // namespace engine
