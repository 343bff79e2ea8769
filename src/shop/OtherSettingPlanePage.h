#pragma once
// The settings page of the other phone platform (the same buttons as the Android page, with
// the terms and privacy buttons of its own). It comes with the settings screens; until then
// its template is not shipped and no page of this kind is ever open.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class OtherSettingPlanePage : public engine::Component {
public:
    // The button router, given by the HUD controller.
    std::function<void(const std::string&)> createAction;
};
