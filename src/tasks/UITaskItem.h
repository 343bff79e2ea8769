#pragma once
// One row of the simple task list: the task's name and caption, a line per condition and a
// line per reward, each line a copy of its template placed 20 units below the one before.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "tasks/TTask.h"
#include "tasks/TaskEventArgs.h"

class UITaskItemProcess;
class UITaskItemReward;

class UITaskItem : public engine::Component {
public:
    TTask task;
    // Set on the template.
    engine::Ref<engine::Text> taskName, caption, buttonText;
    // The condition-line template.
    engine::Ref<UITaskItemProcess> process;
    engine::Vector3 processLocalPos{};
    std::vector<engine::Ref<UITaskItemProcess>> processText;
    // The reward-line template.
    engine::Ref<UITaskItemReward> reward;
    engine::Vector3 rewardLocalPos{};
    std::vector<engine::Ref<UITaskItemReward>> rewardText;

    static constexpr float lineHeight = 20;

    // Shows the model's active task of e.taskID; a task the model does not hold is logged and
    // leaves the row empty.
    void Init(const TaskEventArgs& e);
    // Every condition line of that id shows the amount as its current amount.
    void Modify(const std::string& id, int amount);
    void Finish(bool isFinish);
};
