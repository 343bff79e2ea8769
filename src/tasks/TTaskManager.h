#pragma once
// The main tasks of the current map. The client counts world events (facilities bought or
// upgraded, regions built) against each task's condition; the server keeps the finished
// (claimed) ids and sends them back after a claim. Progress lives in memory only and is
// replayed from the world each time a map scene starts.
#include <any>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/IMsgReceiver.h"
#include "core/InsertionOrderedMap.h"
#include "core/Singleton.h"
#include "tasks/TTask.h"

class TTaskManager : public Brindle::Utils::Singleton<TTaskManager>, public IMsgReceiver {
public:
    // The instance, made on first use (never null).
    static TTaskManager* Instance() { return &GetInstance(); }

    TTaskManager();

    // The most tasks the task window lists.
    static constexpr int ShowTaskNum = 6;

    // The last finished list applied (null: none yet).
    nlohmann::ordered_json m_finishedIdList;
    // The unfinished tasks of the current map, in "SceneTask" row order.
    InsertionOrderedMap<std::string, TTask> m_tasks;
    // Tasks waiting for a toast.
    std::vector<TTask> m_tempFinishList;
    // A task toast is on screen.
    bool m_showingReward = false;

    // Rebuilds the map's tasks from the tables and applies the finished list (null: none).
    void Init(const nlohmann::ordered_json& data);
    // Init again with the last finished list, after the tables were reloaded.
    void ReloadTask();
    // Drops the tasks the server lists as finished (a JSON list of ids; null: none sent).
    void UpdateTaskList(const nlohmann::ordered_json& data);
    // Replays the current map's regions and facilities as task events.
    void InitTaskProgress();
    // Adds the task of that id unless it is present.
    void AddTask(const std::string& taskID, int curAmount);
    // Counts one event against every task not yet reached.
    void UpdateTask(int type, const std::string& id, int amount);
    bool OnMsgHandler(const std::string& msg, const std::vector<std::any>& args) override;
    void FinishTask(const std::string& taskID);
    // Requests the toast of a reached task: one at a time, never in the tutorial.
    void ShowReward(const TTask& t);
    // A toast has ended.
    void FinishRewardCallback();
    // Up to six tasks for the task window, reached ones first, each pass in row order.
    std::vector<TTask> GetCurrentShowTask() const;
    // The next task for a window that lists curTask: reached ones first; none when all listed.
    std::optional<TTask> GetOneTask(const std::vector<TTask>& curTask) const;
};
