/*
 * Evaluates rows of the condition table to true or false against the game clock, regions, rooms,
 * way points, queues and, for some types, one character. Check joins several ids with "and" and
 * asks without a character; GetConditionResult evaluates a single id, first refusing unknown rows,
 * unknown types and types that lack the character they need, then running the branch for the type.
 * Most branches just read current state, but type 5 keeps a start time per character between
 * calls, so asking it has a side effect.
 */
#include "characters/AICondition.h"

#include <algorithm>

#include "characters/AIFactory.h"
#include "characters/ActionBase.h"
#include "characters/Area.h"
#include "characters/PointManager.h"
#include "core/DataAreaManager.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "world/MapData.h"
#include "world/RegionData.h"
#include "engine/core/ProcessState.h"

namespace {

// Packs the time as hour * 100 + minute, so 9:05 is 905 and 22:30 is 2230. Such values can be
// compared, but their difference is not a number of minutes.
int Clock() {
    const auto& player = GlobalDataManater::Instance();
    return player.CurHour() * 100 + player.CurMinute();
}

// Type 1: both ends included; across midnight the window wraps.
bool InWindow(int t, int start, int end) {
    // Equal ends match that one minute only, not the whole day. With start 2200 and end 600 the
    // last line applies: 2330 and 530 are inside, 1200 is outside.
    if (start == end) return t == end;
    if (start < end) return start <= t && t <= end;
    return (start <= t && t <= 2400) || (0 <= t && t <= end);
}

// Type 2: true while the region is under construction, and for a region the map lacks.
bool UnderConstruction(const std::string& regionName) {
    const auto region = GlobalDataManater::Instance().GetRegion(regionName);
    if (!region) return true;
    // Either sign of completion is enough: no build time left, or the built flag set.
    return !(region->SurplusBuildTime <= 0 || region->IsBuilded);
}

bool DirtyRoomOnFloor(int floor) {
    return !GlobalDataManater::Instance().GetCurMapData()->GetDirtyRoomNameByFloorName(floor).empty();
}

// Type 7: no listed type has a free point in the region.
bool NoFreePoint(const std::string& region, const std::string& types) {
    // The first listed type with a free point settles the answer; if none has one, the result is
    // true.
    for (const std::string& type : ExtensionString::ToStrArray2(types, '&'))
        if (PointManager::GetMovePointTran(region, ExtensionString::ToInt(type))) return false;
    return true;
}

// Lists the types whose branches use the character. Types 7 and 12 need it only for "room", where
// the region name comes from the character's own data. A new branch that reads ab must be added
// here, or a call through Check would dereference null.
bool NeedsCharacter(const std::string& type, const std::string& value1) {
    static const char* const kTypes[] = {"4", "5", "6", "8", "11", "19"};
    if (std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes)) return true;
    return (type == "7" || type == "12") && value1 == "room";
}

}  // namespace

AICondition& AICondition::GetInstance() {
    static engine::ProcessState::Slot slot("AICondition", [] { instance.reset(); });
    if (!instance) {
        // Arming follows each creation, not just the first, because the slot's callback drops the
        // instance and a later call builds a new one.
        instance = std::make_unique<AICondition>();
        slot.Arm();
    }
    return *instance;
}

std::string AICondition::GetVirtualTime() { return std::to_string(Clock()); }

bool AICondition::Check(const std::string& conditionIdStr) {
    if (conditionIdStr.empty()) return true;
    for (const std::string& id : ExtensionString::ToStrArray2(conditionIdStr, '&')) {
        if (id == "0") continue;
        // No character is passed, so an id whose type needs one makes the whole list fail.
        if (!GetConditionResult(nullptr, id)) return false;
    }
    return true;
}

bool AICondition::GetConditionResult(ActionBase* ab, const std::string& condition_id) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const RowData* row = tables.GetRow(ConditionTable, "id", condition_id);
    if (!row) {
        engine::Log::Error("Error! rowData is null ConditionID is : " + condition_id);
        return false;
    }
    const std::string type = tables.GetValue(row, "condition_type");
    const std::string value1 = tables.GetValue(row, "value1");
    const std::string value2 = tables.GetValue(row, "value2");
    static const char* const kValid[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                         "10", "11", "12", "13", "14", "15", "19", "20"};
    // This gate must stay in step with the branches below, because the last return takes whatever
    // type is left.
    if (std::find(std::begin(kValid), std::end(kValid), type) == std::end(kValid)) {
        engine::Log::Error("Error! Unknow ConditionType: " + type);
        return false;
    }
    // A list read without a character gives these types nothing to test.
    if (!ab && NeedsCharacter(type, value1)) return false;

    auto& player = GlobalDataManater::Instance();
    if (type == "1") return InWindow(Clock(), ExtensionString::ToInt(value1), ExtensionString::ToInt(value2));
    if (type == "2") return UnderConstruction(value1);
    if (type == "20") return !UnderConstruction(value1);
    if (type == "3") return DirtyRoomOnFloor(1);
    if (type == "14") return DirtyRoomOnFloor(2);
    if (type == "15") return DirtyRoomOnFloor(3);
    if (type == "4") {
        const NPCData& data = ab->npcData;
        // With both times at zero the comparison below would hold, so that case is ruled out
        // first.
        if (data.QueueTime == 0 && data.QueueOverTime == 0) return false;
        return data.QueueTime >= data.QueueOverTime;
    }
    // Works as a timer that starts at the first question. With value1 "5", asking at 0, 3 and 6
    // seconds gives false, false, true; the true answer erases the entry, so the next question
    // starts a new wait. Entries are keyed by character alone, not by condition id.
    if (type == "5") {
        // Characters that are gone never ask again.
        std::erase_if(actionRuntimeDic, [](const auto& entry) { return !entry.first; });
        const int64_t now = engine::WallClock::NowMillis();
        auto it = std::find_if(actionRuntimeDic.begin(), actionRuntimeDic.end(),
                               [&](const auto& entry) { return entry.first.Get() == ab; });
        if (it == actionRuntimeDic.end()) {
            actionRuntimeDic.emplace_back(engine::Ref<ActionBase>(ab), now);
            // The iterator is taken again because emplace_back may reallocate the vector and
            // invalidate the old one.
            it = actionRuntimeDic.end() - 1;
        }
        const double elapsed = static_cast<double>(now - it->second) / 1000.0;
        if (elapsed <= ExtensionString::ToFloat(value1)) return false;
        actionRuntimeDic.erase(it);
        return true;
    }
    if (type == "6") {
        if (value1.empty()) {
            engine::Log::Error("excelAreaName is null,excelAreaName is:" + value1);
            return false;
        }
        const Area::Line* line = Area::GetAreaQueueDic().get(value1);
        // Holds when at least two are in line and this character is not the first; a character
        // that is not in the line at all also passes.
        return line && line->size() >= 2 && line->front().Get() != ab;
    }
    if (type == "7" || type == "12") {
        const std::string region = value1 == "room" ? ab->npcData.LiveRoomName : value1;
        const bool none = NoFreePoint(region, value2);
        // Type 12 is the exact opposite of type 7: at least one listed type has a free point.
        return type == "7" ? none : !none;
    }
    if (type == "8") return player.GetCurMapData()->GetReadyRoomName(ab->npcData.PeopleNum, false).empty();
    if (type == "9" || type == "10") return false;
    if (type == "11") {
        const RowData* area = tables.GetRow(DataAreaManager::File_Name, "area_id", value1);
        const RowData* number = tables.GetRow("SceneAreaNumber", "id", tables.GetValue(area, "id"));
        const int c = ExtensionString::ToInt(tables.GetValue(number, "customer_num"));
        // A region the game data lacks is logged and makes the condition hold, before any head
        // count is done.
        if (!player.GetRegion(value1)) {
            engine::Log::Error("Error! curRegionData not Found! Excel regionName: " + value1);
            return true;
        }
        Area& registry = Area::GetInstance();
        const int s0 = registry.GetEmployeeNumByRegionName(tables.GetValue(ab->npcData.CurActionRowData, "area_id"));
        if (s0 == 0) return false;
        // Compares the people in value1's area, less s0, with its employees times the customers
        // allowed for each. With c = 3, two employees and s0 = 1, seven people give 6 >= 6, which
        // holds; six give 5 >= 6, which does not. s0 is counted in the area of the character's
        // current action row.
        return Area::GetAreaPeopleNumByRegionName(value1) - s0 >= registry.GetEmployeeNumByRegionName(value1) * c;
    }
    if (type == "13") {
        const int places = ExtensionString::ToInt(DataAreaManager::GetWaitPerNumValue(value1));
        const int* queued = AIFactory::QueueDic.get(value1);
        // A region without a queue entry counts as zero waiting. With 2 places the condition holds
        // at 0 or 1 queued and fails at 2.
        return (queued ? *queued : 0) < places;
    }
    return ab->npcGameState.ResourceInCar;  // 19
}
