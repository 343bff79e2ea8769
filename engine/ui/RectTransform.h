#pragma once
// The rectangle of a user-interface object, laid out in its parent's rectangle. Canvases are
// screen-space and cover the whole screen, from the bottom left. Pages are laid out in canvas
// units: a root canvas spans the screen's size divided by its scale factor (see CanvasScaler),
// and a unit covers that many screen pixels. A rectangle's anchors are fractions of the
// parent's rectangle, its pivot a fraction of its own, and the anchored position places the
// pivot relative to the anchors' reference point, all in canvas units. Scale and rotation of
// the objects do not change the laid-out rectangles; scale changes where a graphic is drawn
// and takes taps (see DrawnScreenRectOf). Rotation is not drawn.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

class RectTransform : public Component {
public:
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};  // size beyond the anchors' span
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};

    // Where the rectangle lies on the screen, in pixels: what is drawn and what a pointer hits.
    Rect ScreenRect() const;
    // Where it lies in its root canvas, in canvas units (the screen rectangle divided by the
    // scale factor).
    Rect CanvasRect() const;
    // Width and height, in canvas units.
    Vector2 RectSize() const;
    // The rectangle relative to the pivot, as the object's own space sees it.
    Rect LocalRect() const;

    // Axis 0 is x, 1 is y. Makes the rectangle that long on the axis, keeping its anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetSizeWithCurrentAnchors(int axis, float size, Vector2 parentSize);
    // Places the rectangle at an inset from its parent's left edge (axis 0) or top edge
    // (axis 1), anchored there, with the length given; how layout groups place children.
    void SetInsetAndSizeFromParentStart(int axis, float inset, float size);
    // Its size in a parent of the given size.
    Vector2 SizeWithin(Vector2 parentSize) const;

    // The screen rectangle of any object, in pixels: a root canvas covers the screen; an
    // object without a RectTransform takes its parent's rectangle; outside any parent, the
    // screen.
    static Rect ScreenRectOf(const SceneObject& object);
    // The same in canvas units (for objects outside any canvas, pixels).
    static Rect CanvasRectOf(const SceneObject& object);
    // Where the object is drawn and takes taps: its screen rectangle with the scale of it and of
    // each object above it (below the root canvas) applied about that object's pivot, as a
    // scaled page scales all it holds. A scale of 0 on any of them leaves an empty rectangle.
    static Rect DrawnScreenRectOf(const SceneObject& object);
    // Screen pixels per canvas unit for the object: its root canvas's scale factor, else 1.
    static float ScaleOf(const SceneObject& object);
    // A screen point in the object's own space: canvas units from its pivot.
    static Vector2 ScreenPointToLocal(const SceneObject& object, Vector2 screenPoint);

    // Canvases lie on the screen plane, so the world position of a user-interface object is
    // where its pivot lies on the screen, in pixels, at z 0. Placing it there moves the
    // anchored position; size and anchors stay.
    Vector3 PivotWorldPosition() const;
    void SetPivotWorldPosition(Vector3 world);
    // The world point under a screen point on the plane of the rectangle. On a canvas that is
    // the screen point itself (z 0) and the camera is not needed. Outside any canvas the
    // camera's ray through the point meets the plane through the object's position, facing
    // its forward axis; false without a camera, or when the ray runs along the plane or
    // meets it behind the camera.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);

    // Where the rectangle lies in a parent rectangle.
    Rect PlaceIn(Rect parent) const;
};

}  // namespace engine
