#pragma once
// A value between a minimum and a maximum (whole numbers only, when set so), with listeners
// of its changes. Documents set the fields; code changes the value through SetValue so that
// the range holds and the listeners hear.
// The fill rectangle stretches from the start of its parent to the value, the handle stands
// at the value. The player presses the slider to put the value under the pointer (pressing
// the handle takes it where it was taken) and drags it along; the handle's parent (else the
// fill's parent, else the slider) is the track.
#include "engine/core/Object.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable, public PointerDownHandler, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;

    // Kept within the range (and rounded for whole numbers); listeners hear a change only.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEnable() override;
    void Start() override;

private:
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        float grab = 0;  // where on the handle it was taken, from its middle
    };
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FollowPointer(Vector2 point);
    int Axis() const;
    bool Reversed() const;

    Runtime run_;
};

}  // namespace engine
