#pragma once
// One reward line of a simple task row: the currency's name and the amount.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class UITaskItemReward : public engine::Component {
public:
    // Set on the template.
    engine::Ref<engine::Text> id, amount;
};
