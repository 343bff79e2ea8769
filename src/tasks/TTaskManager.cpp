/*
 * Keeps the current map's unfinished tasks, feeds game messages into them as counted events and
 * asks for a toast when one is reached. Init fills m_tasks from the table with progress 0 and then
 * drops the finished ids; InitTaskProgress afterwards replays the built regions and their
 * facilities to restore the counts. Live messages reach UpdateTask through OnMsgHandler, and a
 * reached task goes on through FinishTask to ShowReward. The m_showingReward flag allows one toast
 * at a time and is cleared by the reward and tutorial messages.
 */
#include "tasks/TTaskManager.h"

#include <algorithm>

#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LogUtil_dvk.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Log.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

// The server sends ids as texts or as numbers; both name the same row.
std::string IdText(const nlohmann::ordered_json& v) {
    if (v.is_string()) return v.get<std::string>();
    // Only for values that are not strings: dump would put quotes around a string, and the quoted
    // text would match no task key. The number 12 and the text "12" both give 12.
    return v.dump();
}

// An upgrade names the facility (its "SceneAreaFacility" row); conditions, the scene-start replay
// and the region's build count the facility's item. An id without a facility row is taken as is.
std::string ItemIdOf(const std::string& facilityId) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const RowData* row = tables.GetRow("SceneAreaFacility", facilityId);
    const std::string itemId = tables.GetValue(row, "itemId");
    // Also falls back to the given id when the facility row exists but its itemId is empty.
    return itemId.empty() ? facilityId : itemId;
}

bool Listed(const std::vector<TTask>& list, const std::string& taskID) {
    return std::any_of(list.begin(), list.end(), [&](const TTask& t) { return t.TaskID == taskID; });
}

}  // namespace

TTaskManager::TTaskManager() {
    // The messages subscribed here are the ones OnMsgHandler tells apart; a new message needs a
    // change in both places.
    auto& bus = MsgDispatcher::GetInstance();
    for (const char* msg : {GameEvents::Msg_ModelUpgrade, GameEvents::Msg_BuildRegion, GameEvents::Msg_UpdateTask,
                            GameEvents::Msg_TaskRewardFinish, GameEvents::Msg_TaskRewardError,
                            GameEvents::Msg_TutorialFinish, GameEvents::Msg_TutorialFinish2})
        bus.Subscribe(msg, this);
}

void TTaskManager::Init(const nlohmann::ordered_json& data) {
    m_tasks.clear();
    m_tempFinishList.clear();
    const TableData* table = Manager::ExcelDataHelper::Instance().GetTable("SceneTask");
    if (!table) {
        engine::Log::Error("TTaskManager: no SceneTask table; the map has no main tasks");
        return;
    }
    const std::string& mapId = GlobalDataManater::Instance().CurMapId();
    for (const RowData& row : table->rowList) {
        const std::string* scene = row.GetValue("scene_id");
        // Insertion follows the table's rows, and the task window relies on that order.
        if (scene && *scene == mapId) AddTask(row.id, 0);
    }
    // Must come after the tasks are added, since it works by erasing finished ids from m_tasks.
    // Progress is 0 at this point until InitTaskProgress replays the world.
    UpdateTaskList(data);
}

void TTaskManager::ReloadTask() {
    // A copy: Init hands it back to UpdateTaskList, which replaces the member.
    const nlohmann::ordered_json list = m_finishedIdList;
    Init(list);
}

void TTaskManager::UpdateTaskList(const nlohmann::ordered_json& data) {
    // A null list leaves m_finishedIdList as it was, so a later ReloadTask still applies the last
    // real list.
    if (data.is_null()) {
        LogUtil_dvk::LogSocket("UpdateTaskList");
        return;
    }
    if (!data.is_array()) {
        LogUtil_dvk::LogSocket("UpdateTaskList: the finished list is not a list: " + data.dump());
        return;
    }
    m_finishedIdList = data;
    for (const auto& v : data) {
        const std::string id = IdText(v);
        m_tasks.erase(id);
        // A task claimed while it waits for its toast must leave the queue as well, or it would be
        // announced after its claim.
        std::erase_if(m_tempFinishList, [&](const TTask& t) { return t.TaskID == id; });
    }
    // The red dot is only switched off here, and only when the map has no task left.
    if (!m_tasks.empty()) return;
    if (ServiceUpManage* hub = ServiceUpManage::instance.Get())
        if (UiMainInterface* view = hub->uiMainInterface.Get()) view->SetTaskRedDotIcoActive(false);
}

// Run this once on freshly built tasks: region and facility counts go up by one per event, so a
// second replay onto the same unfinished tasks would count the world twice. With three regions
// built, a region condition naming one of them gets 1, because the ids must match.
void TTaskManager::InitTaskProgress() {
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    if (!map) {
        engine::Log::Warning("TTaskManager: no current map to replay into the tasks");
        return;
    }
    // Copies: a toast raised by the replay must not pull the records away under the walk.
    const auto regions = map->RegionDatas;
    for (const std::shared_ptr<RegionData>& region : regions) {
        if (!region) continue;
        UpdateTask(3, region->RegionId, 1);
        const std::vector<ItemData> items = region->ItemDatas;
        for (const ItemData& item : items) UpdateTask(2, item.ItemId, item.Level);
    }
}

void TTaskManager::AddTask(const std::string& taskID, int curAmount) {
    if (m_tasks.contains(taskID)) return;
    m_tasks.insert_or_assign(taskID, TTask(taskID, curAmount));
}

void TTaskManager::UpdateTask(int type, const std::string& id, int amount) {
    // By index: a toast receiver may call back into the model; keys are looked up again.
    std::vector<std::string> ids;
    for (const auto& [key, task] : m_tasks) ids.push_back(key);
    for (const std::string& key : ids) {
        TTask* task = m_tasks.get(key);
        // A reached task takes no more events, so its amount stays where it was and it asks for
        // its toast only on the event that completes it.
        if (!task || task->IsFinish()) continue;
        // The task pointer must not be used after FinishTask, because a toast receiver may remove
        // the task from the map.
        if (task->Check(type, id, amount)) FinishTask(task->TaskID);
    }
}

bool TTaskManager::OnMsgHandler(const std::string& msg, const std::vector<std::any>& args) {
    if (msg == GameEvents::Msg_ModelUpgrade) {
        // The casts need exactly a std::string and an int in the arguments; another type, even a
        // const char*, makes any_cast throw. Messages with too few arguments are ignored.
        if (args.size() >= 2) UpdateTask(1, ItemIdOf(std::any_cast<std::string>(args[0])), std::any_cast<int>(args[1]));
    } else if (msg == GameEvents::Msg_BuildRegion) {
        if (args.size() >= 2) UpdateTask(3, std::any_cast<std::string>(args[0]), std::any_cast<int>(args[1]));
    } else if (msg == GameEvents::Msg_UpdateTask) {
        if (args.size() >= 3)
            UpdateTask(std::any_cast<int>(args[0]), std::any_cast<std::string>(args[1]), std::any_cast<int>(args[2]));
    } else if (msg == GameEvents::Msg_TaskRewardFinish || msg == GameEvents::Msg_TaskRewardError) {
        FinishRewardCallback();
    } else if (msg == GameEvents::Msg_TutorialFinish || msg == GameEvents::Msg_TutorialFinish2) {
        // Only frees the toast slot; the waiting queue is not advanced here, unlike in
        // FinishRewardCallback.
        m_showingReward = false;
    }
    return false;
}

void TTaskManager::FinishTask(const std::string& taskID) {
    if (const TTask* task = m_tasks.get(taskID)) ShowReward(*task);
}

void TTaskManager::ShowReward(const TTask& t) {
    if (m_showingReward || Tutorial::TutorialManager::IsTutorial) return;
    // Set before Fire, so an event raised by a receiver cannot start a second toast, and a
    // receiver that ends the toast at once can clear the flag without it being set again
    // afterwards.
    m_showingReward = true;
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ShowTaskReward, {std::any(t)});
}

void TTaskManager::FinishRewardCallback() {
    m_showingReward = false;
    if (m_tempFinishList.empty()) return;
    // Copied because the erase destroys the element. The queue is shortened before ShowReward, so
    // a receiver that calls back in does not meet the same task again.
    const TTask next = m_tempFinishList.front();
    m_tempFinishList.erase(m_tempFinishList.begin());
    ShowReward(next);
}

// The first pass takes reached tasks and the second fills up with the others. With eight tasks of
// which the third and seventh are reached, the result is 3, 7, 1, 2, 4, 5. The entries are copies,
// so later progress does not show in them.
std::vector<TTask> TTaskManager::GetCurrentShowTask() const {
    std::vector<TTask> list;
    for (const auto& [id, task] : m_tasks) {
        if (list.size() >= static_cast<size_t>(ShowTaskNum)) break;
        if (task.IsReached()) list.push_back(task);
    }
    if (list.size() >= static_cast<size_t>(ShowTaskNum)) return list;
    for (const auto& [id, task] : m_tasks) {
        if (list.size() >= static_cast<size_t>(ShowTaskNum)) break;
        if (!Listed(list, task.TaskID)) list.push_back(task);
    }
    return list;
}

// Meant for refilling one place of a list: with 1 to 6 listed and 7 and 8 left, it gives 8 if only
// 8 is reached, otherwise 7.
std::optional<TTask> TTaskManager::GetOneTask(const std::vector<TTask>& curTask) const {
    for (const auto& [id, task] : m_tasks)
        if (task.IsReached() && !Listed(curTask, task.TaskID)) return task;
    for (const auto& [id, task] : m_tasks)
        if (!Listed(curTask, task.TaskID)) return task;
    return std::nullopt;
}
