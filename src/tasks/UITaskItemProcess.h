#pragma once
// One condition line of a simple task row: the condition's id, its current and target amount.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class UITaskItemProcess : public engine::Component {
public:
    // Set on the template.
    engine::Ref<engine::Text> id, now, target;
};
