#pragma once
// Builds user-interface trees for the tests of engine/ui: a canvas over the whole screen and
// rectangles placed in screen pixels from the bottom left.
#include <ostream>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

inline engine::SceneObject& MakeCanvas(const std::string& name = "Canvas") {
    engine::SceneObject& o = engine::SceneObject::Create(name);
    o.AddComponent<engine::Canvas>();
    o.AddComponent<engine::GraphicRaycaster>();
    return o;
}

// A rectangle at {x, y, width, height} of its parent's rectangle, measured from the parent's
// lower left corner.
inline engine::RectTransform& MakeRect(engine::SceneObject& parent, const std::string& name, engine::Rect r) {
    engine::SceneObject& o = engine::SceneObject::Create(name, &parent.transform());
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.width, r.height};
    return rt;
}

// A rectangle of the given size, where a layout group will put it.
inline engine::RectTransform& MakeChild(engine::SceneObject& parent, const std::string& name, engine::Vector2 size) {
    return MakeRect(parent, name, {0, 0, size.x, size.y});
}

inline engine::Rect ScreenRect(const engine::RectTransform& rt) { return rt.ScreenRect(); }

}  // namespace uitest

namespace engine {
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine
