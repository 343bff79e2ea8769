#pragma once
// One reward of an achievement group.
#include "tasks/RewardType.h"

class RewardData {
public:
    ::RewardType Type = ::RewardType::Money;
    int value = 0;
};
