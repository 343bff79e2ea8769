#pragma once
// A switch: a click flips it while it is usable; onValueChanged hears every change.
// Documents set the fields; code changes them through SetIsOn and SetGroup so that the group
// and the listeners hear.
#include "engine/core/Object.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    Toggle() = default;
    // A copy joins its own group when it is enabled, not the original's.
    Toggle(const Toggle& o)
        : Selectable(o), PointerClickHandler(o), isOn(o.isOn), group(o.group), onValueChanged(o.onValueChanged) {}

    bool isOn = false;
    Ref<ToggleGroup> group;  // joined when the toggle is enabled
    UiEvent<bool> onValueChanged;

    // Within an active group, turning on turns the group's others off, and the group may
    // keep its last toggle on. Listeners hear a change only.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void SetGroup(ToggleGroup* newGroup);

    void OnPointerClick(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);

    Ref<ToggleGroup> joined_;
};

}  // namespace engine
