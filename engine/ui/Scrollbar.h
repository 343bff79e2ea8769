#pragma once
// A scroll bar: a handle that covers the share `size` of its track and stands at `value`
// (0 to 1) along it. Pressing the track puts the handle's middle under the pointer; dragging
// moves it with the pointer. A scroll view sets both as its content moves and follows the
// bar when the player moves it.
#include "engine/core/Object.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Scrollbar : public Selectable, public PointerDownHandler, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> handleRect;  // its parent's rectangle is the track
    Direction direction = Direction::LeftToRight;
    float value = 0;
    float size = 0.2f;
    UiEvent<float> onValueChanged;

    // Kept within 0 to 1; listeners hear a change only.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    void SetSize(float size);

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
    void UpdateHandle();
    void FollowPointer(Vector2 point);
    int Axis() const;
    bool Reversed() const;
    Rect Track() const;

    Runtime run_;
};

}  // namespace engine
