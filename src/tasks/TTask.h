#pragma once
// A main task as shown. Only its rewards are used so far; the rest comes with the task model.
#include <vector>

#include "tasks/TaskReward.h"

class TTask {
public:
    std::vector<TaskReward> TaskRewards;
};
