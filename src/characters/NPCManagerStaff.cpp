// The population manager's staff: the walking staff follow the hired day-shift counts, the
// manager and the owned general managers are placed, and regions that are built or given a new
// facility get their way points.
#include <algorithm>
#include <utility>

#include "characters/AICondition.h"
#include "characters/AIActionTable.h"
#include "characters/ActionBase.h"
#include "characters/Area.h"
#include "characters/Commonmethod.h"
#include "characters/NPCManager.h"
#include "characters/NewNPCBase.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/Define.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Log.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

const Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }
std::string Cell(const RowData* row, const char* column) { return Tables().GetValue(row, column); }

// Arguments are read without throwing: a throw would end the delivery for every later receiver.
template <class T>
const T* Arg(const std::vector<std::any>& args, size_t i) {
    return i < args.size() ? std::any_cast<T>(&args[i]) : nullptr;
}

// The map's region that a staff kind works in: the area of the first "SceneArea" row with that
// staff type. Several areas may share a kind (the desk's receptionists and the power room's
// engineers are both waiters): a staff row's own area wins when it has that staff type, so
// each area's hires are checked against its own build.
std::shared_ptr<RegionData> RegionOfStaffKind(const std::string& npcType, const std::string& staffRegion = "") {
    const std::vector<const RowData*> areas = Tables().GetRowList("SceneArea", "staff_type", npcType);
    if (areas.empty()) return nullptr;
    auto& data = GlobalDataManater::Instance();
    if (!staffRegion.empty())
        for (const RowData* area : areas)
            if (Tables().GetValue(area, "area_id") == staffRegion)
                if (auto region = data.GetRegion(staffRegion)) return region;
    return data.GetRegion(Tables().GetValue(areas.front(), "area_id"));
}

// The action id of a staged cell "A_n#B_m#…" for a list that already holds `staff`: part 0
// while fewer than n, a later part while fewer than its own count plus n. Empty when no part
// applies.
std::string StagedActionId(const std::string& cell, int staff) {
    int first = 0;
    const auto parts = ExtensionString::ToStrArray2(cell, '#');
    for (size_t k = 0; k < parts.size(); ++k) {
        const auto idCount = ExtensionString::ToStrArray2(parts[k], '_');
        if (idCount.size() < 2) continue;
        const int count = ExtensionString::ToInt(idCount[1]);
        if (k == 0) first = count;
        if (staff < (k == 0 ? count : count + first)) return idCount[0];
    }
    return "";
}

int PointTypeOf(const RowData* action) { return ExtensionString::ToInt(Cell(action, "targetPoint_type")); }

// The first free point of the action row's type in its area, taken unless the type is shared.
engine::SceneObject* FixedBornPoint(const RowData* action) {
    const int type = PointTypeOf(action);
    return PointManager::GetMovePointTran(Cell(action, "area_id"), type, Commonmethod::GetInstance().IsNotOccupy(type),
                                          false);
}

// A point taken for a character that could not be made goes back.
void GiveBack(engine::SceneObject* point) {
    if (PointRecord* record = point ? point->GetComponent<PointRecord>() : nullptr) record->useing = false;
}

}  // namespace

bool NPCManager::OnSpawnMsg(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName == GameEvents::Msg_BuildRegion) {
        MsgBuildRegion(args);
    } else if (msgName == GameEvents::Msg_ModelUpgrade) {
        MsgModelUpgrade(args);
    } else if (msgName == GameEvents::Msg_LoadingMapFinish) {
        LoadAIData();
    } else if (msgName == GameEvents::Msg_updateEmployNum) {
        const std::string* region = Arg<std::string>(args, 0);
        const int* sum = Arg<int>(args, 1);
        if (!region || !sum) {
            engine::Log::Error("NPCManager: Msg_updateEmployNum needs a region name and a staff count");
            return true;
        }
        MsguUpdateEmployNum(*region, *sum);
    } else if (msgName == GameEvents::Msg_SpecialEmploy) {
        const std::string* region = Arg<std::string>(args, 0);
        RefreshManager(region ? *region : std::string());
    } else {
        return false;
    }
    return true;
}

const RowData* NPCManager::StaffRow(const std::string& regionName) const {
    for (const RowData* row : curSceneFactoryList)
        if (Cell(row, "regionname") == regionName) return row;
    return nullptr;
}

// ---- Staff in step with hiring ----

void NPCManager::MsguUpdateEmployNum(const std::string& regionName, int sum) {
    if (regionName.empty() || sum == 0) return;
    Area& area = Area::GetInstance();
    auto& lists = area.GetAreaEmployeeNumDic();
    if (!lists.contains(regionName)) lists.insert_or_assign(regionName, {});
    const int size = static_cast<int>(area.GetemployeeListByRegionName(regionName)->size());
    if (sum == size) return;
    if (sum > size) {
        if (const RowData* row = StaffRow(regionName)) RefreshEmployeeFixedPoint(row, sum - size);
    } else {
        const RowData* leave = AIActionTable::GetActionRow(Define::EmployeeLeaveSceneID);
        for (int i = 0; i < size - sum; ++i) {
            Area::StaffList* list = area.GetemployeeListByRegionName(regionName);
            if (!list || list->empty()) break;
            NewNPCBase* npc = list->back().Get();
            Area::UpdateNumByRegionName(Area::UpdateRegionNPCNumType::Reduce,
                                        Cell(npc->npcData.CurActionRowData, "area_id"));
            npc->npcData.CurActionRowData = leave;
            npc->npcGameState.IsFire = true;
            GiveBack(npc->npcData.StartPoint.Get());
            // The point it walked to is held by it as well: both go back, so that neither stays
            // held once it has gone.
            if (npc->npcData.EndPoint != npc->npcData.StartPoint) GiveBack(npc->npcData.EndPoint.Get());
            // Held by handle: the leave row may take the character off the map at once.
            const engine::Ref<NewNPCBase> handle(npc);
            npc->FirstAction();
            // This employee, wherever its first step has moved it in the list.
            // A character already gone has left the list by itself.
            if (NewNPCBase* still = handle.Get()) area.RemoveEmployee(regionName, still);
        }
    }
    if (regionName == "ski_resort") return;
    const Area::Line* line = Area::GetAreaQueueDic().get(regionName);
    if (!line || line->empty()) return;
    if (ActionBase* head = line->front().Get()) {
        if (head->npcData.LastActionRowData) head->npcData.CurActionRowData = head->npcData.LastActionRowData;
        head->Action();
    }
}

void NPCManager::RefreshEmployeeFixedPoint(const RowData* rowData, int num) {
    const std::string npcType = Cell(rowData, "npc_type");
    const std::string staffRegion = Cell(rowData, "regionname");
    for (int i = 0; i < num; ++i) {
        const RoleList roles = GetRefreshNPCType(Cell(rowData, "role_type"));
        const std::shared_ptr<RegionData> region = RegionOfStaffKind(npcType, staffRegion);
        if (!region) {
            engine::Log::Error("Error! no region on this map for the staff kind " + npcType);
            return;
        }
        if (!region->IsBuilded) {
            engine::Log::Info("NPCManager: " + region->RegionName + " is not built; no staff added");
            return;
        }
        if (!AICondition::GetInstance().GetConditionResult(nullptr, Cell(rowData, "condition_id"))) {
            engine::Log::Info("NPCManager: the condition of staff row " + rowData->id + " does not hold");
            return;
        }
        std::string actionId = Cell(rowData, "action_id");
        if (actionId.find('#') != std::string::npos) {
            const Area::StaffList* list = Area::GetInstance().GetemployeeListByRegionName(staffRegion);
            actionId = StagedActionId(actionId, list ? static_cast<int>(list->size()) : 0);
            if (actionId.empty()) {
                engine::Log::Error("Error! no stage of staff row " + rowData->id + " applies any more");
                return;
            }
        }
        const NewNPCType kind = Commonmethod::GetInstance().GetNewEmployeeType(npcType);
        if (kind == NewNPCType::none) {
            engine::Log::Error("Error! npcType is none!");
            return;
        }
        const RowData* action = AIActionTable::GetActionRow(actionId);
        if (!action) {
            engine::Log::Error("Error! staff row " + rowData->id + " names no action row " + actionId);
            return;
        }
        if (roles.empty() || roles[0].size() < 2) {
            engine::Log::Error("Error! staff row " + rowData->id + " has no role");
            return;
        }
        engine::SceneObject* point = FixedBornPoint(action);
        NewNPCBase* npc = NewEntrance(kind, point, action, roles[0][0], roles[0][1], 1, false, false, "");
        if (!npc) {
            GiveBack(point);
            continue;
        }
        Area::GetInstance().AddEmployeeNum(Cell(action, "area_id"), npc);
    }
}

// ---- Staff and managers of general rows ----

void NPCManager::RefreshEmployee(const RowData* rowData) {
    RoleList roles = GetRefreshNPCType(Cell(rowData, "role_type"));
    std::shared_ptr<RegionData> region = RegionOfStaffKind(Cell(rowData, "npc_type"));
    if (!region) return;
    if (region->IsBuilded) StartRoutine(IE_RefreshEmployee(std::move(roles), std::move(region), rowData));
}

engine::Routine NPCManager::IE_RefreshEmployee(RoleList roleTypeList, std::shared_ptr<RegionData> rd,
                                              const RowData* rowData) {
    for (int i = 0; i < rd->GetDayEmployeeNum(); ++i) {
        const std::string actionId = Cell(rowData, "action_id");
        if (actionId.find('#') != std::string::npos || actionId.find('_') != std::string::npos)
            co_yield engine::NextFrame{};
        const RowData* action = AIActionTable::GetActionRow(actionId);
        if (!action) co_return;
        const NewNPCType kind = Commonmethod::GetInstance().GetNewEmployeeType(Cell(rowData, "npc_type"));
        const std::string age = !roleTypeList.empty() && roleTypeList[0].size() >= 2 ? roleTypeList[0][0] : "";
        const std::string sex = !roleTypeList.empty() && roleTypeList[0].size() >= 2 ? roleTypeList[0][1] : "";
        NewEntrance(kind, Cell(action, "area_id"), PointTypeOf(action), action, age, sex, 1, false, false, "");
        co_yield engine::WaitSeconds{Define::EmployeeFrfreshInterval};
    }
    co_yield engine::NextFrame{};
}

void NPCManager::RefreshManager(const RowData* rowData) {
    const RowData* action = AIActionTable::GetActionRow(Cell(rowData, "action_id"));
    const std::string area = Cell(action, "area_id");
    const int type = PointTypeOf(action);
    NewEntrance(NewNPCType::manager, area, type, action, "1", "1", 1, false, false, "");
    for (int id = 1; id <= 3; ++id)
        if (GlobalDataManater::Instance().HaveManagerOf(id))
            NewEntrance(Commonmethod::GetInstance().GetNewManagerType(id), area, type, action, "1", "1", 1, false, false,
                        "");
}

void NPCManager::RefreshManager(const std::string& regionName) {
    if (regionName.empty()) {
        engine::Log::Error("Error! regionName is null");
        return;
    }
    const RowData* row = StaffRow(regionName);
    if (!row) {
        engine::Log::Error("Error! factoryRowData is null");
        return;
    }
    const NewNPCType kind = Commonmethod::GetInstance().GetNewEmployeeType(Cell(row, "npc_type"));
    if (kind == NewNPCType::none) {
        engine::Log::Error("Error! npcType is none!");
        return;
    }
    const RowData* action = AIActionTable::GetActionRow(Cell(row, "action_id"));
    if (!action) {
        engine::Log::Error("Error! staff row " + row->id + " names no action row " + Cell(row, "action_id"));
        return;
    }
    engine::SceneObject* point = FixedBornPoint(action);
    NewNPCBase* npc = NewEntrance(kind, point, action, "1", "1", 1, false, false, "");
    if (!npc) {
        GiveBack(point);
        return;
    }
    Area::GetInstance().AddEmployeeNum(Cell(action, "area_id"), npc);
}

// ---- New way points ----

void NPCManager::MsgBuildRegion(const std::vector<std::any>& args) {
    if (args.size() < 3) return;
    const int* state = Arg<int>(args, 1);
    const std::string* region = Arg<std::string>(args, 2);
    if (!state || !region) {
        engine::Log::Error("NPCManager: a build message needs a whole number and a region name");
        return;
    }
    if (*state > 1) return;
    StopRoutine(onReceiveBuildFun);
    onReceiveBuildFun = StartRoutine(OnReceiveBuild(*region, true));
}

void NPCManager::MsgModelUpgrade(const std::vector<std::any>& args) { MsgBuildRegion(args); }

engine::Routine NPCManager::OnReceiveBuild(std::string regionName, bool isBuild) {
    (void)isBuild;
    co_yield engine::WaitSeconds{0.1};
    PointManager::AddMovePathPoints();
    auto& bus = MsgDispatcher::GetInstance();
    bus.Fire(GameEvents::Msg_UpdateParkNum);
    bus.Fire(GameEvents::Msg_ChangePointEvent, {regionName});
}
