/*
 * Builds one main task from the table rows and keeps its progress by matching world events against
 * its condition. The constructor joins the "SceneTask" row to its "SceneTargetCondition" row, and
 * Check and CheckNewFinish both run Evaluate, which changes the counts and the isFinish flags.
 * IsFinish reads those flags, while the progress getters read the raw amounts, so the two can
 * differ until a first event has been evaluated.
 */
#include "tasks/TTask.h"

#include <algorithm>
#include <cstdint>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "engine/core/Log.h"

TTask::TTask(const std::string& taskID, int curAmount) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const RowData* row = tables.GetRow("SceneTask", taskID);
    if (!row) return;
    TaskID = taskID;
    const int target = ExtensionString::ToInt(tables.GetValue(row, "target_count"));
    const RowData* condition = tables.GetRow("SceneTargetCondition", tables.GetValue(row, "target"));
    if (!condition) engine::Log::Warning("task " + taskID + ": no SceneTargetCondition row " + tables.GetValue(row, "target"));
    const int kind = ExtensionString::ToInt(tables.GetValue(condition, "target"));
    // isFinish starts false even when curAmount already meets the target; the next Evaluate sets
    // it.
    TaskConditions.emplace_back(tables.GetValue(condition, "target_param"), curAmount, target,
                                static_cast<ConditionType>(kind));
    RewardId = tables.GetValue(row, "reward");
}

bool TTask::IsFinish() const {
    for (const TaskCondition& c : TaskConditions)
        if (!c.isFinish) return false;
    return true;
}

bool TTask::Check(int type, const std::string& id, int amount) { return Evaluate(type, id, amount, false); }

bool TTask::CheckNewFinish(int type, const std::string& id, int amount) { return Evaluate(type, id, amount, true); }

bool TTask::Evaluate(int type, const std::string& id, int amount, bool newOnly) {
    bool all = true;
    for (TaskCondition& c : TaskConditions) {
        if (c.id == id) {
            switch (c.type) {
            case ConditionType::ItemLevel:
                // Keeps the highest level seen: at 3, an event of level 2 changes nothing and one
                // of level 5 makes it 5.
                if ((type == 1 || type == 2) && amount > c.nowAmount) c.nowAmount = amount;
                break;
            case ConditionType::ItemAmount:
                // With newOnly off, a replayed facility (type 2) counts once at whatever level it
                // has, but a live upgrade (type 1) counts only on reaching level 1. So a replayed
                // level 7 adds one, and a live upgrade to 7 adds none.
                if (newOnly ? ((type == 1 || type == 2) && amount == 1) : (type == 2 || (type == 1 && amount == 1)))
                    ++c.nowAmount;
                break;
            case ConditionType::RegionAmount:
                if (type == 3 && amount == 1) ++c.nowAmount;
                break;
            case ConditionType::Cumulative:
            case ConditionType::ProduceAmount:
            case ConditionType::MarketBuyedAmount:
                // Summed wide: a long run of large amounts must not wrap.
                if (type == static_cast<int>(c.type))
                    c.nowAmount = static_cast<int>(std::clamp<int64_t>(int64_t{c.nowAmount} + amount, INT32_MIN, INT32_MAX));
                break;
            }
        }
        if (c.nowAmount < 0) c.nowAmount = 0;
        // Runs for conditions of other ids too, so an unrelated event still refreshes the flag; a
        // target of 0 is reached by the first event of whatever kind.
        c.isFinish = c.nowAmount >= c.targetAmount;
        all = all && c.isFinish;
    }
    return all;
}

int TTask::TaskProgress() const { return TaskConditions.empty() ? 0 : TaskConditions.front().nowAmount; }

int TTask::TaskTargetAmount() const { return TaskConditions.empty() ? 0 : TaskConditions.front().targetAmount; }
