/*
 * Turns presses and drags on a track into a value from 0 to 1, and shows value and size through
 * the handle's anchors. Pointer events pass through FollowPointer to SetValue, which tells
 * listeners of a change; SetValueWithoutNotify takes the same path silently. A press stores where
 * the handle was taken, and the drags after it rely on that.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_COMPONENT(Scrollbar, FIELD(interactable), FIELD(handleRect), FIELD(direction), FIELD(value), FIELD(size));

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

int Scrollbar::Axis() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom ? 1 : 0; }
bool Scrollbar::Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float wanted, bool notify) {
    // A NaN would survive the clamp and count as a change every time, as it differs even from
    // itself.
    if (std::isnan(wanted)) {
        Log::Warning("scroll bar '" + name() + "' given no number: value kept");
        return;
    }
    float v = std::clamp(wanted, 0.0f, 1.0f);
    bool changed = v != value;
    value = v;
    UpdateHandle();
    if (changed && notify) onValueChanged.Invoke(value);
}

void Scrollbar::SetSize(float s) {
    if (std::isnan(s)) return;
    size = std::clamp(s, 0.0f, 1.0f);
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    RectTransform* h = handleRect.Get();
    if (!h) return;
    int axis = Axis();
    // Documents set the fields directly: keep what they hold within the bar.
    float share = std::isnan(size) ? 0 : std::clamp(size, 0.0f, 1.0f);
    float at = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
    // The handle's start can travel only the part it does not cover: size 0.2 and value 0.5 give
    // anchors 0.4 to 0.6.
    float travel = at * (1 - share);
    float lo = Reversed() ? 1 - travel - share : travel;
    At(h->anchorMin, axis) = lo;
    At(h->anchorMax, axis) = lo + share;
}

Rect Scrollbar::Track() const {
    RectTransform* h = handleRect.Get();
    const SceneObject* o = h && h->gameObject().ParentObject() ? h->gameObject().ParentObject() : &gameObject();
    return RectTransform::ScreenRectOf(*o);
}

void Scrollbar::FollowPointer(Vector2 point) {
    Rect track = Track();
    int axis = Axis();
    float start = axis == 0 ? track.x : track.y;
    float length = axis == 0 ? track.width : track.height;
    float share = std::isnan(size) ? 0 : std::clamp(size, 0.0f, 1.0f);
    float room = length * (1 - share);
    // A handle that fills the track has nowhere to go; the value stays and the division below is
    // avoided.
    if (room <= 0) return;
    // On a track of 200 pixels with share 0.2, a point 100 along gives 100 - 20 = 80 of 160 free
    // pixels, so 0.5.
    float along = (axis == 0 ? point.x : point.y) - run_.grab - start - length * share / 2;
    float v = std::clamp(along / room, 0.0f, 1.0f);
    SetValue(Reversed() ? 1 - v : v);
}

void Scrollbar::OnPointerDown(const PointerEventData& data) {
    if (data.button != 0 || !IsUsable()) return;
    run_.grab = 0;
    if (RectTransform* h = handleRect.Get()) {
        Rect r = h->ScreenRect();
        if (r.Contains(data.position)) {
            int axis = Axis();
            // Subtracted again in FollowPointer, so a handle taken off its middle does not jump
            // when the drag starts.
            run_.grab = axis == 0 ? data.position.x - (r.x + r.width / 2) : data.position.y - (r.y + r.height / 2);
            return;
        }
    }
    FollowPointer(data.position);
}

void Scrollbar::OnDrag(const PointerEventData& data) {
    if (data.button == 0 && IsUsable()) FollowPointer(data.position);
}

void Scrollbar::OnEnable() { UpdateHandle(); }
// References set by code after the component was added show from the first frame.
void Scrollbar::Start() { UpdateHandle(); }

}  // namespace engine
