#pragma once
// The main-task pane of the task window: up to six main tasks of the current map as task rows,
// reached ones first; a claimed row is replaced by the next task.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "tasks/TTask.h"

class TaskManagement;

class MainTaskPane : public engine::Component {
public:
    std::vector<TTask> tTask;
    int indexId = 0;
    engine::Ref<TaskManagement> taskManagement;
    bool isRedIco = false;

    void Start() override;

    void SetDataInit(TaskManagement* window);
    void MainTaskInit(const TTask& task);
    // The server answered the claim of CurTask(): drops its row and adds the next task.
    void GetTaskReturn();
    int GetCurTaskSum() const { return static_cast<int>(tTask.size()); }
    const TTask& CurTask() const { return curTask; }
    void SetCurTask(const TTask& task) { curTask = task; }

private:
    void ShowNoTaskHint();

    TTask curTask;
};
