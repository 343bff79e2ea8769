#include "tasks/TTaskManager.h"

// The task tables and the task window are read by the task model itself.
void TTaskManager::Init(const nlohmann::ordered_json&) {}
void TTaskManager::UpdateTaskList(const nlohmann::ordered_json&) {}
std::vector<std::any> TTaskManager::GetCurrentShowTask() const { return {}; }
void TTaskManager::InitTaskProgress() {}
void TTaskManager::ReloadTask() {}
