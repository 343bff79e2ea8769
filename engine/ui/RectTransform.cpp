/*
 * Works out where UI rectangles lie from their anchors, size, pivot and chain of parents. Locate
 * is the base: it finds the outermost canvas and applies PlaceIn from there down, which gives
 * canvas units; the screen variants multiply by that canvas's scale factor. DrawnScreenRectOf then
 * adds the local scales, which layout itself leaves out. No rectangle is kept here, so a query
 * walks the tree again and sees field changes at once.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_COMPONENT(RectTransform, FIELD(anchoredPosition), FIELD(sizeDelta), FIELD(anchorMin), FIELD(anchorMax),
                 FIELD(pivot));

namespace {

Rect ScreenArea() { return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

Rect ParentRect(const SceneObject& o) {
    const SceneObject* p = o.ParentObject();
    return p ? RectTransform::CanvasRectOf(*p) : ScreenArea();
}

// The rectangle in canvas units and the root canvas's scale factor, in one walk up and one
// down: from the outermost canvas (which covers the screen) or the top object down to o,
// each rectangle placed in its parent's.
Rect Locate(const SceneObject& o, float* scaleOut) {
    const SceneObject* chain[64];
    std::vector<const SceneObject*> deep;
    size_t n = 0, start = 0;
    const Canvas* root = nullptr;
    for (const SceneObject* p = &o; p; p = p->ParentObject()) {
        // The first 64 levels fit on the stack; only deeper trees fill the vector.
        if (n < std::size(chain))
            chain[n] = p;
        else
            deep.push_back(p);
        if (const Canvas* c = p->GetComponent<Canvas>()) {
            // Overwritten at each canvas met on the way up, so the outermost one stands.
            start = n;
            root = c;
        }
        ++n;
    }
    auto at = [&](size_t i) { return i < std::size(chain) ? chain[i] : deep[i - std::size(chain)]; };
    float scale = root ? root->ScaleFactor() : 1.0f;
    if (scaleOut) *scaleOut = scale;
    Rect r = ScreenArea();
    // The screen in the canvas's own units: 1920 pixels at scale 2 are 960 units.
    r.width /= scale;
    r.height /= scale;
    // Starting below the root canvas leaves its own RectTransform out, since it covers the screen.
    // Without a canvas the top object is placed too. Objects with no RectTransform hand their
    // parent's rectangle on unchanged.
    size_t i = root ? start : n;
    while (i-- > 0)
        if (const RectTransform* rt = at(i)->GetComponent<RectTransform>()) r = rt->PlaceIn(r);
    return r;
}

}  // namespace

Rect RectTransform::CanvasRectOf(const SceneObject& o) { return Locate(o, nullptr); }

Rect RectTransform::ScreenRectOf(const SceneObject& o) {
    float scale = 1;
    Rect r = Locate(o, &scale);
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

Rect RectTransform::DrawnScreenRectOf(const SceneObject& o) {
    Rect r = ScreenRectOf(o);
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // Innermost first: each scale maps the rectangle as laid out in its object's space about
    // that object's laid-out pivot, which the scales above then move in turn.
    for (const SceneObject* p = &o; p; p = p->ParentObject()) {
        const SceneObject* up = p->ParentObject();
        if (p->GetComponent<Canvas>() && !(up && up->GetComponentInParent<Canvas>())) break;  // the root canvas
        const Vector3 s = p->transform().LocalScale();
        if (s.x == 1 && s.y == 1) continue;
        const RectTransform* rt = p->GetComponent<RectTransform>();
        if (!rt) continue;
        // For example, x from 100 to 200 about a pivot at 150 with scale 0.5 becomes 125 to 175; a
        // parent with its pivot at 0 and scale 2 then makes it 250 to 350.
        const Vector3 at = rt->PivotWorldPosition();
        x0 = at.x + (x0 - at.x) * s.x;
        x1 = at.x + (x1 - at.x) * s.x;
        y0 = at.y + (y0 - at.y) * s.y;
        y1 = at.y + (y1 - at.y) * s.y;
    }
    // A negative scale swaps the corners, so they are put back in order.
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

float RectTransform::ScaleOf(const SceneObject& o) {
    const Canvas* c = o.GetComponentInParent<Canvas>();
    return c ? c->ScaleFactor() : 1.0f;
}

// The result is in canvas units from the pivot: at scale 2, a point at 300 pixels and a pivot at
// 100 units give 300 / 2 - 100 = 50. Without a RectTransform the centre serves as pivot.
Vector2 RectTransform::ScreenPointToLocal(const SceneObject& o, Vector2 screenPoint) {
    float scale = 1;
    Rect r = Locate(o, &scale);
    Vector2 pivot{0.5f, 0.5f};
    if (const auto* rt = o.GetComponent<RectTransform>()) pivot = rt->pivot;
    return {screenPoint.x / scale - (r.x + pivot.x * r.width), screenPoint.y / scale - (r.y + pivot.y * r.height)};
}

Vector3 RectTransform::PivotWorldPosition() const {
    float scale = 1;
    Rect r = Locate(gameObject(), &scale);
    return {(r.x + pivot.x * r.width) * scale, (r.y + pivot.y * r.height) * scale, 0};
}

void RectTransform::SetPivotWorldPosition(Vector3 world) {
    const Vector3 now = PivotWorldPosition();
    const float scale = ScaleOf(gameObject());
    // anchoredPosition moves the pivot one for one in canvas units, so only the pixel difference
    // has to be scaled down; anchors and size stay.
    anchoredPosition.x += (world.x - now.x) / scale;
    anchoredPosition.y += (world.y - now.y) / scale;
}

bool RectTransform::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                       Vector3& worldPoint) {
    // Under a canvas, world positions are screen pixels, so the point passes through and camera
    // may be null.
    if (rect.gameObject().GetComponentInParent<Canvas>()) {
        worldPoint = {screenPoint.x, screenPoint.y, 0};
        return true;
    }
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    const Vector3 normal = rect.transform().Forward();
    const float along = Vector3::Dot(ray.direction, normal);
    // A ray almost parallel to the plane has no usable crossing, and the division below would blow
    // up. As with the other failures, worldPoint is left untouched.
    if (std::fabs(along) < 1e-6f) return false;
    const float distance = Vector3::Dot(rect.transform().Position() - ray.origin, normal) / along;
    // The plane lies behind the ray's origin.
    if (distance < 0) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

Vector2 RectTransform::SizeWithin(Vector2 parentSize) const {
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

// The pivot goes to its own fraction of the anchor span, moved by anchoredPosition, and the size
// is laid around it. With a parent from 0 to 200, anchors 0 and 1, pivot 0.5, sizeDelta -20 and
// anchoredPosition 5, the size is 180 and the pivot at 105, so x runs from 15 to 195.
Rect RectTransform::PlaceIn(Rect parent) const {
    Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vector2 span = hi - lo;
    Vector2 size = span + sizeDelta;
    Vector2 at{lo.x + span.x * pivot.x + anchoredPosition.x, lo.y + span.y * pivot.y + anchoredPosition.y};
    return {at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const { return ScreenRectOf(gameObject()); }

Rect RectTransform::CanvasRect() const { return CanvasRectOf(gameObject()); }

Vector2 RectTransform::RectSize() const {
    Rect r = CanvasRect();
    return {r.width, r.height};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect parent = ParentRect(gameObject());
    SetSizeWithCurrentAnchors(axis, size, {parent.width, parent.height});
}

// Solves SizeWithin for sizeDelta: 150 in a parent of 200 with anchors 0 and 1 needs -50. The
// anchors stay, so a stretched rectangle still follows later changes of its parent's size.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size, Vector2 parentSize) {
    float parentLength = axis == 0 ? parentSize.x : parentSize.y;
    float anchorSpan = axis == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
    (axis == 0 ? sizeDelta.x : sizeDelta.y) = size - parentLength * anchorSpan;
}

void RectTransform::SetInsetAndSizeFromParentStart(int axis, float inset, float size) {
    if (axis == 0) {
        // With both anchors on one edge the span is 0, so sizeDelta is the length itself.
        anchorMin.x = anchorMax.x = 0;
        sizeDelta.x = size;
        anchoredPosition.x = inset + size * pivot.x;
    } else {
        // y grows upwards: the top edge is the anchor, and going down is negative.
        anchorMin.y = anchorMax.y = 1;
        sizeDelta.y = size;
        // Inset 10, size 40 and pivot 0.5 put the pivot 30 below the parent's top edge.
        anchoredPosition.y = -(inset + size * (1 - pivot.y));
    }
}

// The pivot is the origin: a width of 100 with pivot 0.25 runs from -25 to 75.
Rect RectTransform::LocalRect() const {
    Vector2 s = RectSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

}  // namespace engine
