/*
 * Turns pointer positions and calls from code into a value within the range, then moves the fill
 * and handle anchors to match. Both routes end in Set, which limits, stores, redraws and then
 * notifies. A press records run_.grab and later drags subtract it, so a drag relies on the press
 * before it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_COMPONENT(Slider, FIELD(interactable), FIELD(minValue), FIELD(maxValue), FIELD(wholeNumbers), FIELD(value),
                 FIELD(fillRect), FIELD(handleRect), FIELD(direction));

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

int Slider::Axis() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom ? 1 : 0; }
bool Slider::Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float wanted, bool notify) {
    if (std::isnan(wanted)) {
        Log::Warning("slider '" + name() + "' given no number: value kept");
        return;
    }
    // std::clamp needs its low bound first, so a range given backwards is put in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float v = std::clamp(wanted, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Stopping here also ends the recursion when a listener sets the same value again.
    if (v == value) return;
    value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    return (value - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float fraction) {
    if (std::isnan(fraction)) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    int axis = Axis();
    // The value field can be set directly, past the range, so the fraction is limited again here.
    float f = std::clamp(NormalizedValue(), 0.0f, 1.0f);
    if (RectTransform* fill = fillRect.Get()) {
        // With f at 0.3 the fill spans anchors 0 to 0.3, or 0.7 to 1 when reversed.
        if (Reversed()) {
            At(fill->anchorMin, axis) = 1 - f;
            At(fill->anchorMax, axis) = 1;
        } else {
            At(fill->anchorMin, axis) = 0;
            At(fill->anchorMax, axis) = f;
        }
    }
    if (RectTransform* handle = handleRect.Get())
        At(handle->anchorMin, axis) = At(handle->anchorMax, axis) = Reversed() ? 1 - f : f;
}

void Slider::FollowPointer(Vector2 point) {
    const SceneObject* track = &gameObject();
    if (RectTransform* h = handleRect.Get(); h && h->gameObject().ParentObject())
        track = h->gameObject().ParentObject();
    else if (RectTransform* f = fillRect.Get(); f && f->gameObject().ParentObject())
        track = f->gameObject().ParentObject();
    Rect r = RectTransform::ScreenRectOf(*track);
    int axis = Axis();
    float length = axis == 0 ? r.width : r.height;
    // A track without length would mean dividing by zero below.
    if (length <= 0) return;
    // For a track from 100, 200 long, a point at 160 and a grab of 10, this gives (60 - 10) / 200
    // = 0.25.
    float along = ((axis == 0 ? point.x - r.x : point.y - r.y) - run_.grab) / length;
    float f = std::clamp(along, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - f : f);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    if (data.button != 0 || !IsUsable()) return;
    // Cleared first, so that a press on the track is not shifted by an earlier grab of the handle.
    run_.grab = 0;
    if (RectTransform* h = handleRect.Get()) {
        Rect r = h->ScreenRect();
        if (r.Contains(data.position)) {
            // Only the offset from the handle's middle is noted; the value stays until a drag, so
            // the handle does not jump.
            run_.grab = Axis() == 0 ? data.position.x - (r.x + r.width / 2) : data.position.y - (r.y + r.height / 2);
            return;
        }
    }
    FollowPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (data.button == 0 && IsUsable()) FollowPointer(data.position);
}

void Slider::OnEnable() { UpdateVisuals(); }
// References set by code after the component was added show from the first frame.
void Slider::Start() { UpdateVisuals(); }

}  // namespace engine
