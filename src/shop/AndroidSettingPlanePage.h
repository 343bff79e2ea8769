#pragma once
// The settings page. It comes with the settings screens; until then no page of this kind is
// ever open and callers skip it.
#include "engine/core/Component.h"

class AndroidSettingPlanePage : public engine::Component {
public:
    // Shows the avatar of the player's head id.
    void RefreshPlayerHeadImg() {}
    // Refreshes the share label and tag after "7009".
    void RefreshShare() {}
};
