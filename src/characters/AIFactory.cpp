/*
 * Creates vehicles from table rows and turns vehicle messages into passengers. The component
 * sleeps from Start until the map-loaded message, when LoadRows collects the car rows, starts the
 * truck routines and enables Update, whose one-second tick then spawns cars. Action messages
 * arrive apart from that tick: one kind calls the bus and stores its group size, the others let
 * passengers out at a point near the vehicle. The bus needs that order, because its get-off step
 * reads the size stored by the call.
 */
#include "characters/AIFactory.h"

#include <algorithm>

#include "characters/AIAction.h"
#include "characters/AIActionMessage.h"
#include "characters/AIActionTable.h"
#include "characters/AICondition.h"
#include "characters/NPCManager.h"
#include "characters/NPCPointType.h"
#include "characters/NewNPCBase.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/CameraController.h"
#include "world/MapData.h"
#include "engine/core/ProcessState.h"

ENGINE_COMPONENT(AIFactory, FIELD(m_busCustomNum));

namespace {

Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }
MsgDispatcher& Bus() { return MsgDispatcher::GetInstance(); }

// A missing row and a missing column both read as an empty string, so callers can chain lookups
// without null checks.
std::string Cell(const RowData* row, const char* column) {
    if (!row) return "";
    const std::string* v = row->GetValue(column);
    return v ? *v : "";
}

bool IsCarRow(const std::string& npcType) {
    return npcType == "normalcar" || npcType == "vipcar" || npcType == "sponsorcar";
}

// Gives nullptr when the index is past the end or the argument holds another type. The pointer
// form of any_cast does not throw, so a malformed message can be dropped by its handler.
template <class T>
const T* Arg(const std::vector<std::any>& args, size_t i) {
    return i < args.size() ? std::any_cast<T>(&args[i]) : nullptr;
}

// Looked up on each call instead of cached, so no pointer is kept past the life of its scene. Null
// when either the object or its component is absent.
NPCManager* SceneNPCManager() {
    engine::SceneObject* holder = engine::SceneObject::Find("NPCManager");
    return holder ? holder->GetComponent<NPCManager>() : nullptr;
}

// Draws uniformly; the upper bound of Range is exclusive, so the size is a valid limit. The list
// must not be empty. The result refers into the list, so a caller passing a temporary has to copy
// the element within the same statement.
template <class T>
const T& Pick(const std::vector<T>& items) {
    return items[engine::Random::Range(0, static_cast<int>(items.size()))];
}

}  // namespace

void AIFactory::Start() {
    Instance = engine::Ref<AIFactory>(this);
    // Keeps Update from ticking before there are rows. Messages do not depend on the enabled
    // state, which is how LoadRows gets to switch it back on.
    SetEnabled(false);
    Bus().Subscribe(GameEvents::Msg_LoadingMapFinish, this);
    Bus().Subscribe(GameEvents::Msg_AIActionEvent, this);
}

void AIFactory::OnDestroy() {
    Bus().UnSubscribe(this);
    // The truck routines are stopped here so that none goes on spawning for a spawner that is
    // being destroyed.
    for (const auto& task : m_tasks)
        if (task) task->Stop();
    m_tasks.clear();
    // A different live spawner may already have registered itself; its reference is left in place.
    if (Instance.Raw() == this || !Instance) Instance = {};
    QueueDic.clear();
}

bool AIFactory::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName == GameEvents::Msg_LoadingMapFinish) {
        LoadRows();
        return false;
    }
    if (msgName != GameEvents::Msg_AIActionEvent) return false;
    switch (static_cast<AIActionEventType>(AIActionMessage::Kind(args))) {
        case AIActionEventType::GetOffCar:
        case AIActionEventType::GetOffNormalCar:
        case AIActionEventType::GetOffBus: GetOff(args); break;
        case AIActionEventType::CallBus: CallBus(args); break;
        default: break;
    }
    return false;
}

void AIFactory::LoadRows() {
    const std::string mapId = GlobalDataManater::Instance().CurMapId();
    m_timeRefreshRows.clear();
    m_refreshTimeCnt.clear();
    m_intervalTimeCnt = 0;
    for (const RowData* row : Tables().GetRowList(FactoryTable, "scene_id", mapId)) {
        const std::string npcType = Cell(row, "npc_type");
        if (IsCarRow(npcType)) {
            // Rows with the same id would share one counter and advance it twice per tick, so only
            // the first is taken.
            if (m_refreshTimeCnt.contains(row->id)) continue;
            m_refreshTimeCnt[row->id] = 0;
            m_timeRefreshRows.push_back(row);
        } else if (npcType == "truck") {
            // The star level is read once, at loading, and its truck count is passed by value;
            // stars gained later do not change the number of trucks sent out.
            const int stars = GlobalDataManater::Instance().GetCurMapData()->StarNum;
            const RowData* star = Tables().GetRow("SceneStar", {"star_id", mapId, "lv", std::to_string(stars)});
            const int trucks = ExtensionString::ToInt(Cell(star, "truck"));
            auto task = TaskletManager::CreateTask(CreateTruck(engine::Ref<AIFactory>(this), Cell(row, "role_type"),
                                                               Cell(row, "action_id"),
                                                               ExtensionString::ToFloat(Cell(row, "moveSpeed")), trucks));
            task->Start();
            m_tasks.push_back(std::move(task));
        }
    }
    m_loaded = true;
    SetEnabled(true);
}

// The strings are taken by value because the routine outlives the call that created it, and
// references to the caller's temporaries would dangle after the first wait. The spawner is held as
// a Ref for the same reason and is checked again before each truck. Trucks are numbered from 1,
// while cars and the bus get 0.
engine::Routine AIFactory::CreateTruck(engine::Ref<AIFactory> self, std::string roleType, std::string actionId,
                                       float speed, int num) {
    co_yield engine::WaitSeconds{1.0};
    for (int index = 1; index <= num; ++index) {
        AIFactory* factory = self.Get();
        if (!factory) co_return;
        if (engine::Transform* truck = factory->CreateNPC(roleType, actionId, speed, index))
            if (AIAction* action = truck->gameObject().GetComponent<AIAction>()) action->SetAgentMask(TruckAreaMask);
    }
}

void AIFactory::Update() {
    // No time is gathered during the tutorial, so the intervals pause and later go on from where
    // they stood.
    if (Tutorial::TutorialManager::IsTutorial || !m_loaded) return;
    m_intervalTimeCnt += engine::Time::DeltaTime();
    if (m_intervalTimeCnt < 1.0f) return;
    // The remainder is dropped: a single frame of 2.5 seconds counts as one tick, not two.
    m_intervalTimeCnt = 0;
    // Iterating over a copy keeps the loop valid should a spawn lead to the rows being loaded
    // again.
    const std::vector<const RowData*> rows = m_timeRefreshRows;
    for (const RowData* row : rows) {
        if (!AICondition::GetInstance().Check(Cell(row, "condition_id"))) continue;
        // Counts only the ticks on which the row's conditions hold. A failing condition pauses the
        // count without resetting it, so an interval of 30 means 30 such ticks, not necessarily 30
        // seconds in a row.
        int& count = m_refreshTimeCnt[row->id];
        ++count;
        if (static_cast<float>(count) < ExtensionString::ToFloat(Cell(row, "time_interval"))) continue;
        // Restarted before the draw, so an unlucky draw costs the row another full interval.
        count = 0;
        const int draw = engine::Random::Range(0, 100);
        if (ExtensionString::ToInt(Cell(row, "refresh_rate")) >= draw) CreateNPC(row);
    }
}

// With "301_302&303#305", the '#' draw picks either the first set or 305 alone. The first set then
// gives two codes: 301 or 302, followed by 303. Empty members are left out, so the result may be
// shorter than the set.
std::vector<std::string> AIFactory::DrawRoleCodes(const std::string& roleTypeCell) {
    std::vector<std::string> codes;
    if (roleTypeCell.empty()) return codes;
    const std::string set = Pick(ExtensionString::ToStrArray2(roleTypeCell, '#'));
    for (const std::string& member : ExtensionString::ToStrArray2(set, '&')) {
        const std::string code = Pick(ExtensionString::ToStrArray2(member, '_'));
        if (!code.empty()) codes.push_back(code);
    }
    return codes;
}

engine::Transform* AIFactory::CreateNPC(const RowData* rowData) {
    engine::Transform* first = nullptr;
    if (!rowData) return first;
    const std::string actionId = Cell(rowData, "action_id");
    const float speed = ExtensionString::ToFloat(Cell(rowData, "moveSpeed"));
    for (const std::string& code : DrawRoleCodes(Cell(rowData, "role_type"))) {
        engine::Transform* made = CreateNPC(code, actionId, speed, 0);
        // A code that yields no vehicle is passed over, so the result is the first success and is
        // null only when none was made.
        if (!first) first = made;
    }
    return first;
}

engine::Transform* AIFactory::CreateNPC(const std::string& roleType, const std::string& startActionId, float speed,
                                        int index) {
    (void)speed;  // vehicles drive at their own speed
    const int code = ExtensionString::ToInt(roleType);
    // The number range of the code selects the table: below 300 the roles, 300 to 399 the
    // vehicles. From 400 on there is no table, which ends in the error below.
    const char* table = code < 300 ? RoleTable : code < 400 ? VehicleTable : nullptr;
    std::vector<const RowData*> rows;
    // The match is a substring search, so a row whose cell lists several codes serves each of
    // them.
    if (table)
        if (const TableData* t = Tables().GetTable(table))
            for (const RowData& row : t->rowList)
                if (Cell(&row, "role_type").find(roleType) != std::string::npos) rows.push_back(&row);
    // An empty role is refused explicitly because an empty search text is found in every cell and
    // would match the whole table.
    if (roleType.empty() || rows.empty()) {
        engine::Log::Error("Error! no vehicle model for role: " + roleType);
        return nullptr;
    }
    const std::string modelName = Cell(Pick(rows), "model_name");
    engine::SceneObject* model = ObjectPoolManager::Instance().GetObject(modelName);
    if (!model) {
        engine::Log::Error("Error! no pooled model " + modelName + " for role: " + roleType);
        return nullptr;
    }
    engine::SceneObject& car = engine::SceneObject::Create("Car");
    model->transform().SetParent(&car.transform(), false);
    // A pooled model may still carry the placement of its last use; it is reset so that it sits
    // exactly on its new parent.
    model->transform().SetLocalPosition({});
    model->transform().SetLocalRotation({});
    model->transform().SetLocalScale(engine::Vector3::One());
    car.AddComponent<AIAction>().Init(startActionId, index);
    return &car.transform();
}

// Each cell holds '#'-separated pairs of conditions and action, split at the first underscore:
// "6&7_1002" offers action 1002 when conditions 6 and 7 both hold. The walk ends at the first
// missing or empty column, so cells behind a gap are not read.
std::string AIFactory::NextActionId(const std::string& actionId) {
    if (actionId.empty()) return "";
    const RowData* row = AIActionTable::GetActionRow(actionId);
    if (!row) return "";
    std::vector<std::string> candidates;
    for (int n = 1;; ++n) {
        const std::string* cell = row->GetValue("nextAction" + std::to_string(n));
        if (!cell || cell->empty()) break;
        for (const std::string& pair : ExtensionString::ToStrArray2(*cell, '#')) {
            const size_t underscore = pair.find('_');
            if (underscore == std::string::npos) continue;
            if (AICondition::GetInstance().Check(pair.substr(0, underscore)))
                candidates.push_back(pair.substr(underscore + 1));
        }
        // Stopping here keeps candidates of different columns from mixing; a later column counts
        // only when no pair of the earlier ones held.
        if (!candidates.empty()) break;
    }
    return candidates.empty() ? "" : Pick(candidates);
}

// An entry that has dropped to 0 stays in the map, so later changes take the clamped path: a count
// of 1 with addNum -3 gives 0, and a following +1 gives 1.
int AIFactory::UpdateQueueNum(const std::string& regionName, int addNum) {
    int* count = QueueDic.get(regionName);
    if (!count) {
        // A leave without an entry (a count forgotten with its scene) starts nothing.
        if (addNum <= 0) return 0;
        QueueDic[regionName] = addNum;
        return addNum;
    }
    *count = std::max(0, *count + addNum);
    return *count;
}

int AIFactory::GetQueueNum(const std::string& regionName) {
    // Read through get, since indexing would create an entry for a region that was merely asked
    // about.
    const int* count = QueueDic.get(regionName);
    return count ? *count : 0;
}

std::string AIFactory::CompanyRoleText(int num) { return num == 2 ? "101&102" : "101&102&103#104"; }

engine::SceneObject* AIFactory::GetOffPoint(PointRecord* p) {
    if (!p) return nullptr;
    return PointManager::GetNearPointByPointType(&p->gameObject(), static_cast<int>(NPCPointType::GetOffPoint), true);
}

NewNPCType AIFactory::VisitorType(const std::string& code) {
    if (code == "107") return NewNPCType::sponsor;
    if (code == "108") return NewNPCType::vip;
    return NewNPCType::resident;
}

// Argument 1 is the vehicle's point for all three kinds. A single car carries the role code in 2
// and the action id in 3; a normal car and the bus carry the action id in 2. A missing or mistyped
// argument ends the handling without a passenger.
void AIFactory::GetOff(const std::vector<std::any>& args) {
    const auto kind = static_cast<AIActionEventType>(AIActionMessage::Kind(args));
    const auto* point = Arg<engine::Ref<PointRecord>>(args, 1);
    engine::SceneObject* at = GetOffPoint(point ? point->Get() : nullptr);
    if (!at) {
        engine::Log::Error("Error! no point for passengers to get off, event " + std::to_string(static_cast<int>(kind)));
        return;
    }
    if (kind == AIActionEventType::GetOffCar) {
        const auto* code = Arg<std::string>(args, 2);
        const auto* actionId = Arg<std::string>(args, 3);
        if (!code || !actionId) return;
        CreateVisitor(VisitorType(*code), at, AIActionTable::GetActionRow(*actionId));
        return;
    }
    const auto* actionId = Arg<std::string>(args, 2);
    if (!actionId) return;
    if (kind == AIActionEventType::GetOffNormalCar) {
        const std::string mapId = GlobalDataManater::Instance().CurMapId();
        const std::vector<std::string> range =
            ExtensionString::ToStrArray2(Tables().GetValue("Scene", mapId, "car_num"), '_');
        if (range.size() != 2) {
            engine::Log::Error("car_num format error in map:" + mapId);
            return;
        }
        const int low = ExtensionString::ToInt(range[0]), high = ExtensionString::ToInt(range[1]);
        // The 1 is added because Range excludes its upper bound: a car_num of "2_4" gives 2, 3 or
        // 4 passengers.
        CreateCompanyCustom(engine::Random::Range(low, high + 1), at, *actionId, true);
        return;
    }
    // CallBus made the camera follow the bus; the empty reference releases it once the passengers
    // get off.
    if (CameraController* camera = CameraController::Instance.Get()) camera->SetFollow({});
    CreateCompanyCustom(m_busCustomNum, at, *actionId, false);
}

void AIFactory::CallBus(const std::vector<std::any>& args) {
    const int* guests = Arg<int>(args, 1);
    if (!guests) return;
    // Kept for the bus's later get-off message, from which GetOff reads no group size.
    m_busCustomNum = *guests;
    const std::vector<const RowData*> rows =
        Tables().GetRowList(FactoryTable, {"scene_id", GlobalDataManater::Instance().CurMapId(), "npc_type", "taxi"});
    if (rows.empty()) {
        engine::Log::Error("Error! no bus row in map:" + GlobalDataManater::Instance().CurMapId());
        return;
    }
    engine::Transform* bus = CreateNPC(rows.front());
    if (!bus) return;
    if (CameraController* camera = CameraController::Instance.Get())
        camera->SetFollow(engine::Ref<engine::SceneObject>(bus->gameObject()), true);
}

void AIFactory::CreateCompanyCustom(int num, engine::SceneObject* point, const std::string& actionId, bool returnCar) {
    NPCManager* manager = SceneNPCManager();
    if (!manager) {
        engine::Log::Error("Error! NPCManager is null, no group leaves the vehicle");
        return;
    }
    // A walking group of the vehicle's size, out at the get-off point, without a room.
    manager->NewFormTheCompany(NewNPCType::resident, point, AIActionTable::GetActionRow(actionId),
                               NPCManager::GetRefreshNPCType(CompanyRoleText(num)), returnCar, true, "");
}

NewNPCBase* AIFactory::CreateVisitor(NewNPCType type, engine::SceneObject* point, const RowData* actionRow) {
    NPCManager* manager = SceneNPCManager();
    if (!manager) {
        engine::Log::Error("Error! NPCManager is null, no visitor leaves the vehicle");
        return nullptr;
    }
    NewNPCBase* visitor = manager->NewEntrance(type, point, actionRow, "1", "1", 1, false, false, "");
    if (visitor) visitor->npcGameState.IsLeader = true;
    return visitor;
}

namespace {
// The vehicle queues belong to the map that runs; the process-wide reset drops them.
const engine::ProcessState::Slot g_processReset("AIFactory queues", [] { AIFactory::QueueDic.clear(); }, engine::ProcessState::kGameRegistry, true);
}  // namespace
