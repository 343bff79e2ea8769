#pragma once
// Toggles of a group exclude one another: turning one on turns the others off. Unless
// switching off is allowed, the last toggle that is on stays on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    ToggleGroup() = default;
    // A copy starts without members; its toggles join it when they are enabled.
    ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff(o.allowSwitchOff) {}

    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    // Called by toggles as they are enabled and disabled.
    void Join(Toggle& toggle);
    void Leave(Toggle& toggle);

private:
    std::vector<Toggle*> Members() const;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
