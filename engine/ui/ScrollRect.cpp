/*
 * Moves a content rectangle within a view by drag, spring, inertia, scroll bar or code, and
 * expresses its place as a fraction per axis. Measure supplies the bounds of both and Offset the
 * correction that brings the content back to its ends. OnDrag only writes the content's position;
 * the next UpdateMovement works out the speed from it. Both UpdateMovement and Place finish in
 * AfterMove, which sets the bars, stores the fraction and calls the listeners. run_ carries speed,
 * drag start and last seen rectangles between these calls.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

ENGINE_COMPONENT(ScrollRect, FIELD(content), FIELD(viewport), FIELD(horizontal), FIELD(vertical), FIELD(movementType),
                 FIELD(elasticity), FIELD(inertia), FIELD(decelerationRate), FIELD(horizontalScrollbar),
                 FIELD(verticalScrollbar), FIELD(normalizedPosition));

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far a drag beyond an end shows: less and less the further it goes, never a whole view.
float RubberDelta(float beyond, float viewLength) {
    if (viewLength <= 0) return 0;
    // The result approaches viewLength without reaching it and keeps the sign of beyond: 100 past
    // the end of a 400 view gives (1 - 1 / 1.1375) * 400, about 48.
    return (1 - 1 / (std::fabs(beyond) * 0.55f / viewLength + 1)) * viewLength * (beyond < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards the target, reached in about smoothTime seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    if (dt <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Stands in for exp(-x). It stays between 0 and 1 however long the frame is, so a slow frame
    // cannot throw the spring outwards.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0) == (out > target)) {  // never past the target
        out = target;
        speed = 0;
    }
    return out;
}

// Canvas units are also those of anchoredPosition, so a distance between two of these rectangles
// can be added to it unconverted.
Rect RectOf(const RectTransform& rt) { return RectTransform::CanvasRectOf(rt.gameObject()); }

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// False means there is no content and b is left unfilled. The bounds are a snapshot: after the
// content moves they must be measured again.
bool ScrollRect::Measure(Bounds& b) const {
    RectTransform* c = content.Get();
    if (!c) return false;
    Rect view = View() ? RectOf(*View()) : RectTransform::CanvasRectOf(gameObject());
    Rect r = RectOf(*c);
    b.viewMin = {view.x, view.y};
    b.viewSize = {view.width, view.height};
    b.contentMin = {r.x, r.y};
    b.contentSize = {r.width, r.height};
    // Content smaller than the view counts as filling it, around its pivot: a short list
    // anchored at its top stays at the top.
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(b.viewSize, axis) - At(b.contentSize, axis);
        if (excess > 0) {
            // With a view of 400, content of 100 and pivot 1, the start moves down by 300 and the
            // top edge stays put; with pivot 0 the extra length is all added above.
            At(b.contentMin, axis) -= excess * At(c->pivot, axis);
            At(b.contentSize, axis) = At(b.viewSize, axis);
        }
    }
    return true;
}

// The correction to add after a trial move of delta so that no gap shows at an end; zero when
// there is none. With a view from 0 to 400 and content from 0 to 1000, a delta of 50 on x opens a
// gap on the left and gives -50. An axis that is switched off gets no correction.
Vector2 ScrollRect::Offset(const Bounds& b, Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = b.contentMin, max = b.contentMin + b.contentSize;
    Vector2 viewMax = b.viewMin + b.viewSize;
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        if (min.x > b.viewMin.x)
            offset.x = b.viewMin.x - min.x;
        else if (max.x < viewMax.x)
            offset.x = viewMax.x - max.x;
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        if (max.y < viewMax.y)
            offset.y = viewMax.y - max.y;
        else if (min.y > b.viewMin.y)
            offset.y = b.viewMin.y - min.y;
    }
    return offset;
}

Vector2 ScrollRect::NormalizedFrom(const Bounds& b) const {
    Vector2 n;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = At(b.contentSize, axis) - At(b.viewSize, axis);
        float beyond = At(b.viewMin, axis) - At(b.contentMin, axis);
        // Content from -150 to 850 in a view from 0 to 400 hides 600, of which 150 lies before the
        // view: 0.25. The fraction is not clamped, so content pulled past an end reads below 0 or
        // above 1. With nothing hidden there is no length to divide by, and only 0 or 1 comes out.
        At(n, axis) = std::fabs(hidden) < 1e-4f || hidden < 0 ? (beyond > 0 ? 1.0f : 0.0f) : beyond / hidden;
    }
    return n;
}

float ScrollRect::HorizontalNormalizedPosition() const {
    Bounds b;
    return Measure(b) ? NormalizedFrom(b).x : normalizedPosition.x;
}

float ScrollRect::VerticalNormalizedPosition() const {
    Bounds b;
    return Measure(b) ? NormalizedFrom(b).y : normalizedPosition.y;
}

// Keeps the axes that may not be dragged where they are. Callers must have checked that there is
// content.
void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    c->anchoredPosition = p;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    // Rows added this frame count: the content is laid out before the position is worked out.
    if (RectTransform* c = content.Get()) Layout::RebuildNow(*c);
    bool both[2] = {true, true};
    Place(p, both, true);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    if (RectTransform* c = content.Get()) Layout::RebuildNow(*c);
    SetAxisPosition(0, x);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    if (RectTransform* c = content.Get()) Layout::RebuildNow(*c);
    SetAxisPosition(1, y);
}

// The scroll bars' listeners come in here as well. The other axis is passed along with its stored
// value but not marked, so Place leaves the content alone on it.
void ScrollRect::SetAxisPosition(int axis, float fraction) {
    bool axes[2] = {axis == 0, axis == 1};
    Vector2 p = normalizedPosition;
    At(p, axis) = fraction;
    Place(p, axes, true);
}

void ScrollRect::Place(Vector2 p, bool axes[2], bool notify) {
    // std::clamp lets a NaN through, and it would then end up in the content's position.
    if (std::isnan(p.x) || std::isnan(p.y)) return;
    Vector2 clamped{std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
    Bounds b;
    // Without content the fraction is just stored; UpdateMovement applies it once there is
    // content, if it has not placed any before.
    if (!Measure(b)) {
        if (clamped == normalizedPosition) return;
        normalizedPosition = clamped;
        if (notify) onValueChanged.Invoke(normalizedPosition);
        return;
    }
    RectTransform* c = content.Get();
    Vector2 pos = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        float hidden = At(b.contentSize, axis) - At(b.viewSize, axis);
        // The inverse of NormalizedFrom: fraction 0.25 with 600 hidden puts the content's start
        // 150 before the view's.
        float wantedMin = At(b.viewMin, axis) - At(clamped, axis) * hidden;
        float move = wantedMin - At(b.contentMin, axis);
        if (std::fabs(move) > 0.01f) At(pos, axis) += move;
        // Otherwise leftover inertia would carry the content away from the place just set.
        At(run_.velocity, axis) = 0;
    }
    // Set directly: placing by code is not bound to the axes a drag may move.
    c->anchoredPosition = pos;
    // The content has moved, so the old bounds would give the bars and the stored fraction the
    // previous place.
    Measure(b);
    AfterMove(b, Offset(b, {}), notify);
}

void ScrollRect::AfterMove(const Bounds& b, Vector2 offset, bool notify) {
    RectTransform* c = content.Get();
    Rect view{b.viewMin.x, b.viewMin.y, b.viewSize.x, b.viewSize.y};
    Rect own = RectOf(*c);
    bool changed = view != run_.prevView || own != run_.prevContent || c->anchoredPosition != run_.prevPosition;
    Vector2 n = NormalizedFrom(b);
    Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        float length = At(b.contentSize, axis);
        // The handle shrinks while content is pulled past an end: a view of 400 on content of 1000
        // gives 0.4, and 0.3 when pulled 100 too far.
        bar->SetSize(length > 0 ? std::clamp((At(b.viewSize, axis) - std::fabs(At(offset, axis))) / length, 0.0f, 1.0f) : 1);
        // A notifying call would come back through the bar's listener into SetAxisPosition and
        // stop the movement under way.
        bar->SetValueWithoutNotify(At(n, axis));
    }
    // Saved before the listeners run, so one that sets the position again is compared with the
    // current state.
    run_.prevView = view;
    run_.prevContent = own;
    run_.prevPosition = c->anchoredPosition;
    bool moved = n != normalizedPosition;
    normalizedPosition = n;
    if (notify && (changed || moved)) onValueChanged.Invoke(normalizedPosition);
}

void ScrollRect::UpdateMovement() {
    // Repeated each frame because the bar references may be exchanged while the view is enabled.
    Listen();
    RectTransform* c = content.Get();
    Bounds b;
    if (!c || !Measure(b)) return;
    if (!run_.placed) {
        // The document's position, once the content is laid out.
        run_.placed = true;
        bool both[2] = {true, true};
        Place(normalizedPosition, both, false);
        return;
    }
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = Offset(b, {});
    if (!run_.dragging && (offset != Vector2{} || run_.velocity != Vector2{})) {
        Vector2 pos = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = At(run_.velocity, axis);
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float from = At(pos, axis), to = from + At(offset, axis);
                At(pos, axis) = SmoothDamp(from, to, speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                // The last hundredth of a pixel is not worth frames of creeping.
                if (std::fabs(to - At(pos, axis)) < 0.01f) {
                    At(pos, axis) = to;
                    speed = 0;
                }
            } else if (inertia) {
                // A rate outside 0 to 1 (from a document) would turn the speed into no number
                // or let it grow without end.
                float rate = std::isnan(decelerationRate) ? 0 : std::clamp(decelerationRate, 0.0f, 1.0f);
                // Raising the rate to the frame time makes the slowdown independent of the frame
                // rate: at 0.135, a speed of 1000 is 135 after a second, in however many steps.
                speed *= std::pow(rate, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(pos, axis) += speed * dt;
            } else {
                speed = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Tests the whole planned step, since b still describes the content before it.
            Vector2 stop = Offset(b, pos - c->anchoredPosition);
            pos = pos + stop;
            // Held at an end, the content has nowhere to go.
            if (stop.x != 0) run_.velocity.x = 0;
            if (stop.y != 0) run_.velocity.y = 0;
        }
        SetContentPosition(pos);
        Measure(b);
        offset = Offset(b, {});
    }
    if (run_.dragging && inertia && dt > 0) {
        // prevPosition is from the last AfterMove, so this must run before the call below
        // overwrites it. Blending by dt * 10 evens out jerky fingers: a frame of 0.02 seconds
        // takes over a fifth of the difference.
        Vector2 now = (c->anchoredPosition - run_.prevPosition) / dt;
        float t = std::min(1.0f, dt * 10);
        run_.velocity = run_.velocity + (now - run_.velocity) * t;
    }
    AfterMove(b, offset, true);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    RectTransform* c = content.Get();
    if (data.button != 0 || !c || !IsActiveAndEnabled()) return;
    run_.dragging = true;
    run_.pointerStart = data.position;
    run_.contentStart = c->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* c = content.Get();
    Bounds b;
    if (!run_.dragging || data.button != 0 || !c || !Measure(b)) return;
    // The pointer moves in screen pixels, the content in canvas units.
    float scale = RectTransform::ScaleOf(gameObject());
    Vector2 moved = data.position - run_.pointerStart;
    // Counted from the start of the drag, not from the last event, so the rubber effect and
    // rounding do not add up. At scale 2, 100 pixels move the content 50 units.
    Vector2 pos = run_.contentStart + Vector2{moved.x / scale, moved.y / scale};
    Vector2 offset = Offset(b, pos - c->anchoredPosition);
    // Puts the content exactly at the end it passed; clamped movement stays there, while elastic
    // movement gives part of the distance back below.
    pos = pos + offset;
    if (movementType == MovementType::Elastic) {
        // Beyond an end the content follows the finger less and less.
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0) At(pos, axis) -= RubberDelta(At(offset, axis), At(b.viewSize, axis));
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
    if (data.button == 0) run_.dragging = false;
}

void ScrollRect::OnEnable() {
    Layout::Track(*this);
    Listen();
}

// run_.placed stays set, so a view enabled again goes on from where its content stands.
void ScrollRect::OnDisable() {
    Layout::Untrack(*this);
    Unlisten();
    run_.dragging = false;
    run_.velocity = {};
}

void ScrollRect::Listen() {
    Ref<Scrollbar> bars[2] = {horizontalScrollbar, verticalScrollbar};
    for (int axis = 0; axis < 2; ++axis) {
        // A bar already listened to is skipped, as is an empty reference seen before. A reference
        // that is set but finds no bar yet keeps id 0 and is tried again on the next call.
        if (run_.listened[axis] == bars[axis] && (run_.listenerIds[axis] != 0 || !bars[axis])) continue;
        if (Scrollbar* old = run_.listened[axis].Get()) old->onValueChanged.RemoveListener(run_.listenerIds[axis]);
        run_.listened[axis] = bars[axis];
        run_.listenerIds[axis] = 0;
        if (Scrollbar* bar = bars[axis].Get()) {
            // The listener holds a reference instead of this, so a call after the view is gone
            // does nothing.
            Ref<ScrollRect> self(this);
            run_.listenerIds[axis] = bar->onValueChanged.AddListener([self, axis](float v) {
                if (ScrollRect* s = self.Get()) s->SetAxisPosition(axis, v);
            });
        }
    }
}

void ScrollRect::Unlisten() {
    for (int axis = 0; axis < 2; ++axis) {
        if (Scrollbar* old = run_.listened[axis].Get()) old->onValueChanged.RemoveListener(run_.listenerIds[axis]);
        run_.listened[axis].Reset();
        run_.listenerIds[axis] = 0;
    }
}

}  // namespace engine
