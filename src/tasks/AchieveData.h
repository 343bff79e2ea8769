#pragma once
// One sub-achievement of an achievement group: a target on one server counter.
#include <string>

#include "tasks/RewardType.h"

class AchieveData {
public:
    std::string Id;  // Achievement row id
    int TargetType = 0;
    int TargetValue = 0;
    int CurValue = 0;  // the server's counter for TargetType
    ::RewardType RewardType = ::RewardType::Money;
    int RewardValue = 0;
    bool IsFinish = false;  // the reward has been claimed
};
