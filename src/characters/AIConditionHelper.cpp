/*
 * Evaluates an '&'-joined list of condition ids, stopping at the first that fails. Each id is
 * looked up in the condition table, and its condition_type picks the test, which reads its limits
 * from the row's value columns. Only the region test keeps state, so its answer can outlast the
 * map state it came from.
 */
#include "characters/AIConditionHelper.h"

#include "characters/AICondition.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/MapData.h"

namespace {

Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }

}  // namespace

bool AIConditionHelper::Check(const std::string& idData) {
    for (const std::string& id : ExtensionString::ToStrArray2(idData, '&'))
        if (!CheckOne(id)) return false;
    return true;
}

bool AIConditionHelper::CheckOne(const std::string& id) {
    const RowData* row = Tables().GetRow(AICondition::ConditionTable, "id", id);
    switch (ExtensionString::ToInt(row ? Tables().GetValue(row, "condition_type") : "")) {
        case 1: return CheckTimeSlot(row);
        case 2: return CheckOpenArea(row);
        case 4: return CheckTutorial(row);
        default: return false;
    }
}

bool AIConditionHelper::CheckTimeSlot(const RowData* rowData) const {
    const int t = ExtensionString::ToInt(AICondition::GetVirtualTime());
    const int start = ExtensionString::ToInt(Tables().GetValue(rowData, "value1"));
    const int end = ExtensionString::ToInt(Tables().GetValue(rowData, "value2"));
    if (start <= end) return start <= t && t < end;
    // A start after the end is a window across midnight: with 2200 and 600, 2300 passes the first
    // half, 530 the second, and 1200 neither.
    return (start < t && t <= 2400) || (0 < t && t < end);
}

bool AIConditionHelper::CheckOpenArea(const RowData* rowData) {
    if (!rowData) return false;
    if (m_saveConditionDic.contains(rowData->id)) return true;
    const auto map = GlobalDataManater::Instance().GetCurMapData();
    for (const std::string& regionId : ExtensionString::ToStrArray2(Tables().GetValue(rowData, "value1"), '&'))
        if (!map->ContrainRegion(regionId, false)) return false;
    // Only success is stored; a failed test leaves no entry and is made again on the next call.
    m_saveConditionDic[rowData->id] = true;
    return true;
}

bool AIConditionHelper::CheckTutorial(const RowData* rowData) const {
    const bool running = Tutorial::TutorialManager::IsTutorial;
    return ExtensionString::ToInt(Tables().GetValue(rowData, "value1")) == 1 ? running : !running;
}

bool AIConditionHelper::CheckFreeArea(const RowData*) const { return true; }
