#pragma once
// A scroll view: a viewport (its own rectangle unless set) through which its content is seen
// and dragged. The position is also a fraction per axis, from 0 (left, bottom) to 1 (right,
// top). Movement beyond the content's ends is free (unrestricted), springs back (elastic,
// the time of the spring being elasticity seconds) or stops at the ends (clamped). Let go,
// dragged content moves on (inertia), its speed kept by decelerationRate each second until
// it is below a pixel a second. Scroll bars show the position and the visible share, and
// move the content when they are moved.
// Each frame after the layout pass the content moves and the scroll bars follow; listeners
// hear when the position, content or view changed. Code sets the position through
// SetNormalizedPosition, which moves the content at once and tells the listeners.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Scrollbar;

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after a second
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    // Where the view is scrolled to; a document's value is where the view starts.
    Vector2 normalizedPosition{0, 1};  // top left, where a fresh list starts
    UiEvent<Vector2> onValueChanged;

    // Kept within 0 to 1 on each axis; listeners hear a change only. The content is laid out
    // first, so that rows added in the same frame count.
    void SetNormalizedPosition(Vector2 position);
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    // The position as the content stands now (the stored one without content).
    float HorizontalNormalizedPosition() const;
    float VerticalNormalizedPosition() const;

    // Pixels a second the content moves by itself.
    Vector2 Velocity() const { return run_.velocity; }
    void SetVelocity(Vector2 v) { run_.velocity = v; }
    void StopMovement() { run_.velocity = {}; }
    bool IsDragging() const { return run_.dragging; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

    // One frame's movement; called by the layout pass.
    void UpdateMovement();

private:
    struct Bounds {
        Vector2 viewMin, viewSize, contentMin, contentSize;
    };
    // State of a running view; a copy starts afresh.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        bool placed = false;  // the stored position was applied to the content
        bool dragging = false;
        Vector2 velocity, pointerStart, contentStart, prevPosition;
        Rect prevView, prevContent;
        Ref<Scrollbar> listened[2];
        int listenerIds[2] = {0, 0};
    };

    RectTransform* View() const;
    bool Measure(Bounds& b) const;
    Vector2 Offset(const Bounds& b, Vector2 delta) const;
    Vector2 NormalizedFrom(const Bounds& b) const;
    // Moves the content so that the axes marked show the fractions given.
    void Place(Vector2 fractions, bool axes[2], bool notify);
    void SetAxisPosition(int axis, float fraction);
    void SetContentPosition(Vector2 position);
    void AfterMove(const Bounds& b, Vector2 offset, bool notify);
    void Listen();
    void Unlisten();

    Runtime run_;
};

}  // namespace engine
