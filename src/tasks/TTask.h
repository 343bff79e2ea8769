#pragma once
// One main task of the current map, built from its "SceneTask" row, with one condition.
#include <string>
#include <vector>

#include "tasks/TaskCondition.h"
#include "tasks/TaskReward.h"

class TTask {
public:
    TTask() = default;
    // Reads the "SceneTask" row of the id; without a row the task keeps no id, no condition
    // and no reward id.
    TTask(const std::string& taskID, int curAmount);

    std::string TaskID;
    // Set by nothing; shown by simple task lists.
    std::string TaskName;
    std::string Caption;
    std::vector<TaskCondition> TaskConditions;
    // Filled by nothing: rewards come from the "TaskReward" row named by RewardId.
    std::vector<TaskReward> TaskRewards;
    std::string RewardId;

    // Every condition reached as of its last evaluation (true without conditions).
    bool IsFinish() const;
    // Counts one event (kind, id, amount) and says whether every condition is now reached.
    bool Check(int type, const std::string& id, int amount);
    // As Check, but a facility-count condition counts a level event only at level 1.
    bool CheckNewFinish(int type, const std::string& id, int amount);
    // The first condition's progress and target (0 without conditions).
    int TaskProgress() const;
    int TaskTargetAmount() const;
    // Progress has reached the target.
    bool IsReached() const { return TaskProgress() >= TaskTargetAmount(); }

private:
    bool Evaluate(int type, const std::string& id, int amount, bool newOnly);
};
