/*
 * Works out where a graphic shows and what it hits from two rectangles, its own and its masks'
 * clip; the graphic keeps neither.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* Graphic::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect Graphic::ScreenRect() const { return RectTransform::DrawnScreenRectOf(gameObject()); }

Rect Graphic::VisibleRect() const {
    Rect r = ScreenRect();
    auto clip = RectMask::ClipRectOf(gameObject());
    if (!clip) return r;
    float x0 = std::max(r.x, clip->x), y0 = std::max(r.y, clip->y);
    float x1 = std::min(r.x + r.width, clip->x + clip->width), y1 = std::min(r.y + r.height, clip->y + clip->height);
    // Rectangles that miss each other would give a negative size. A graphic from x 0 to 10 under a
    // clip from 20 to 30 has x0 20 and x1 10, so its width becomes 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Graphic::IsShownThroughMasks() const {
    Rect v = VisibleRect();
    return v.width > 0 && v.height > 0;
}

bool Graphic::ContainsScreenPoint(Vector2 point) const {
    if (!ScreenRect().Contains(point)) return false;
    auto clip = RectMask::ClipRectOf(gameObject());
    return !clip || clip->Contains(point);
}

}  // namespace engine
