/*
 * Fills the main tab of the task window with one row per current task and keeps that list in step
 * with claims. SetDataInit stores the window and builds the rows, so it has to run before the
 * rest; GetTaskReturn later takes out the claimed row and appends the next task. A row's place
 * under the list stands for the same place in tTask, and isRedIco remembers whether this pane lit
 * the tab's red dot.
 */
#include "tasks/MainTaskPane.h"

#include "core/GameConfigs.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "hud/PageParts.h"
#include "startup/assets/AssetManager.h"
#include "tasks/TTaskManager.h"
#include "tasks/TaskManagement.h"
#include "tasks/TaskMessageItem.h"

ENGINE_COMPONENT(MainTaskPane);

namespace {

constexpr int kMainTab = TaskManagement::kMainTab;

engine::RectTransform* MainList(const TaskManagement* window) {
    return window ? pageparts::At(window->contentRt, kMainTab) : nullptr;
}

void SetRedDot(TaskManagement* window, bool shown) {
    if (engine::RectTransform* dot = window ? pageparts::At(window->redIcoRt, kMainTab) : nullptr)
        dot->gameObject().SetActive(shown);
}

}  // namespace

void MainTaskPane::Start() {
    if (tTask.empty()) ShowNoTaskHint();
}

// The dot is switched off only if isRedIco says this pane lit it, so repeated calls leave it
// alone.
void MainTaskPane::ShowNoTaskHint() {
    TaskManagement* window = taskManagement.Get();
    if (engine::RectTransform* hint = window ? window->contonRt.Get() : nullptr) hint->gameObject().SetActive(true);
    if (isRedIco) {
        SetRedDot(window, false);
        isRedIco = false;
    }
}

void MainTaskPane::SetDataInit(TaskManagement* window) {
    taskManagement = window;
    TTaskManager* tasks = TTaskManager::Instance();
    if (!tasks) {
        engine::Log::Error("MainTaskPane: no task model; no main task listed");
        return;
    }
    tTask = tasks->GetCurrentShowTask();
    for (const TTask& task : tTask) MainTaskInit(task);
}

void MainTaskPane::MainTaskInit(const TTask& task) {
    TaskManagement* window = taskManagement.Get();
    engine::RectTransform* list = MainList(window);
    if (!list) {
        engine::Log::Error("MainTaskPane: no main list for a row");
        return;
    }
    engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("taskMessageItem"));
    TaskMessageItem* item = made ? made->GetComponent<TaskMessageItem>() : nullptr;
    if (!item) {
        engine::Log::Error("MainTaskPane: no template taskMessageItem with its row");
        if (made) engine::SceneObject::Destroy(made);
        return;
    }
    made->SetName("taskMessageItem" + std::to_string(indexId));
    made->transform().SetParent(&list->transform(), false);
    item->curIndex = indexId;
    item->SetRewardTypeSum(task, window, 0);
    if (!isRedIco && item->isCanGet) {
        SetRedDot(window, true);
        isRedIco = true;
    }
    // The counter never goes back after a claim, so names stay distinct: with rows 0 to 5 built,
    // the replacement for a claimed row becomes taskMessageItem6, although it is again the sixth
    // child.
    indexId += 1;
}

void MainTaskPane::GetTaskReturn() {
    TaskManagement* window = taskManagement.Get();
    if (engine::RectTransform* list = MainList(window)) {
        engine::Transform& rows = list->transform();
        // The same i addresses the row and its task; both bounds are tested so that neither access
        // runs past its end.
        for (int i = 0; i < rows.ChildCount() && i < static_cast<int>(tTask.size()); ++i) {
            if (tTask[static_cast<size_t>(i)].TaskID != curTask.TaskID) continue;
            // The row leaves the list at once, so the list and tTask stay side by side.
            engine::Transform* row = rows.GetChild(i);
            row->SetParent(nullptr, false);
            engine::SceneObject::Destroy(&row->gameObject());
            tTask.erase(tTask.begin() + i);
            break;
        }
    }
    if (TTaskManager* tasks = TTaskManager::Instance()) {
        // The claimed task is already erased here, so the model chooses against the tasks still
        // listed.
        if (std::optional<TTask> next = tasks->GetOneTask(tTask)) {
            MainTaskInit(*next);
            tTask.push_back(*next);
        }
    }
    // Runs after the new task is added, so a replacement that is already reached, say 5 of 5,
    // keeps the dot lit.
    if (isRedIco) {
        bool reached = false;
        for (const TTask& task : tTask) reached = reached || task.TaskProgress() >= task.TaskTargetAmount();
        if (!reached) {
            SetRedDot(window, false);
            isRedIco = false;
        }
    }
    if (tTask.empty()) ShowNoTaskHint();
}
