#pragma once
// The main tasks of the current map. The task model comes with the tasks subsystem; until
// then there is no instance and callers skip it.
#include <any>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

class TTaskManager {
public:
    static TTaskManager* Instance() { return s_instance.get(); }

    // Rebuilds the map's active tasks and applies the finished-task list (null: none).
    void Init(const nlohmann::ordered_json& data);
    // The finished main-task ids as the server sent them (null: no data).
    void UpdateTaskList(const nlohmann::ordered_json& data);
    // Up to six active main tasks to show, reached ones first.
    std::vector<std::any> GetCurrentShowTask() const;
    // Replays the current map's areas and items into the task conditions.
    void InitTaskProgress();
    // Rebuilds the main-task definitions from reloaded tables.
    void ReloadTask();

private:
    static inline std::unique_ptr<TTaskManager> s_instance;
};
