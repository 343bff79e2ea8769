/*
 * Flips a switch and keeps it in step with its ToggleGroup. Clicks and code both go through Set,
 * which settles the group before calling this toggle's listeners. The group actually joined is
 * kept in joined_, so leaving works even after the group field has changed.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ENGINE_COMPONENT(Toggle, FIELD(interactable), FIELD(isOn), FIELD(group));

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    bool before = isOn;
    isOn = on;
    ToggleGroup* g = group.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // When the last toggle may not go off, it is turned on again; isOn then equals before, so
        // its listeners hear nothing.
        if (isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    if (notify && isOn != before) onValueChanged.Invoke(isOn);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = joined_.Get()) old->Leave(*this);
    joined_.Reset();
    group = Ref<ToggleGroup>(newGroup);
    if (newGroup && IsActiveAndEnabled()) {
        newGroup->Join(*this);
        joined_ = group;
        if (isOn) newGroup->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(const PointerEventData& data) {
    if (data.button == 0 && IsUsable()) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.Get()) {
        g->Join(*this);
        joined_ = group;
    }
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = joined_.Get()) g->Leave(*this);
    joined_.Reset();
}

}  // namespace engine
