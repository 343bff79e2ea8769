#pragma once
// A row of the achievement page. It comes with the task screens.
#include "engine/core/Component.h"

class TaskMessageItem : public engine::Component {
public:
    // Whether the row's reward is of that kind (0 cash, 1 diamonds), and its amount.
    bool GetRewardType(int type) const { (void)type; return false; }
    int RewardValue() const { return 0; }
    void EffectEnter() {}
    void ReceiveToEarnings() {}
};
