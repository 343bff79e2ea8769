#pragma once
// The single condition of a main task: what it counts, how far it is and its target.
#include <string>

#include "tasks/ConditionType.h"

class TaskCondition {
public:
    TaskCondition() = default;
    TaskCondition(std::string id, int nowAmount, int targetAmount, ConditionType type)
        : id(std::move(id)), nowAmount(nowAmount), targetAmount(targetAmount), type(type) {}

    // A facility item id (kinds 1, 2), a region id (kind 3) or any id (kinds 4 to 6).
    std::string id;
    int nowAmount = 0;
    int targetAmount = 0;
    // As of the last evaluation; false before the first.
    bool isFinish = false;
    ConditionType type = ConditionType::ItemLevel;
};
