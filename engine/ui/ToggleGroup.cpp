/*
 * Keeps the joined toggles and turns the others off when one goes on. Members copies the live
 * ones, so the loops do not walk toggles_ itself while a listener makes a toggle join or leave.
 * Switching goes back through the toggles' own setters.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine {

ENGINE_COMPONENT(ToggleGroup, FIELD(allowSwitchOff));

std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (Toggle* p = t.Get()) out.push_back(p);
    return out;
}

void ToggleGroup::Join(Toggle& toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    for (const auto& t : toggles_)
        if (t.Get() == &toggle) return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Leave(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // The toggle's isOn is already true here, so AnyTogglesOn holds and the others are not turned
    // back on by Toggle::Set.
    for (Toggle* t : Members()) {
        if (t == &toggle || !t->isOn) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    auto m = Members();
    return std::any_of(m.begin(), m.end(), [](const Toggle* t) { return t->isOn; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Members())
        if (t->isOn) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Without this, the last toggle would turn itself on again; the old setting returns after the
    // loop.
    allowSwitchOff = true;
    for (Toggle* t : Members()) {
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

}  // namespace engine
