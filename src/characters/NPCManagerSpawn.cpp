// The population manager's guests: the rows of "HotelAIFactory" for the map, the half-second
// spawn tick for residents and tourists, groups of one to three, and the guest rooms filled when
// the map has loaded.
#include <cmath>
#include <set>
#include <utility>

#include "characters/AICondition.h"
#include "characters/AIActionTable.h"
#include "characters/ActionBase.h"
#include "characters/Area.h"
#include "characters/Commonmethod.h"
#include "characters/CompanyType.h"
#include "characters/NPCManager.h"
#include "characters/NPCPointType.h"
#include "characters/NewNPCBase.h"
#include "characters/PointManager.h"
#include "core/AudioLoad.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

constexpr char kFactoryTable[] = "HotelAIFactory";
constexpr char kBornArea[] = "born_area";
// Serves both as the tick's period and as the amount Advance adds per call, so the two cannot
// drift apart.
constexpr float kTickSeconds = 0.5f;

const Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }
std::string Cell(const RowData* row, const char* column) { return Tables().GetValue(row, column); }

// Evaluated with no character, since a spawn row is judged before anyone exists.
bool Holds(const std::string& conditionId) { return AICondition::GetInstance().GetConditionResult(nullptr, conditionId); }

// One of the alternatives of a cell joined by separator, drawn uniformly; the cell itself
// without one.
std::string DrawOne(const std::string& cell, char separator) {
    // For "101#102" the split gives two parts and the draw an index of 0 or 1. The draw is made
    // anew on each call.
    if (cell.find(separator) == std::string::npos) return cell;
    const auto parts = ExtensionString::ToStrArray2(cell, separator);
    return parts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(parts.size())))];
}

// The shared timer rule: interval 0 fires on every tick; the timer restarts at 0 when it fires.
bool Advance(float& timer, float interval) {
    // With an interval of 2 the timer reads 0.5, 1, 1.5 and 2, and fires on the fourth call. Any
    // excess is dropped: an interval of 0.7 fires on every second call, at 1.
    timer += kTickSeconds;
    if (timer >= interval) {
        timer = 0;
        return true;
    }
    return false;
}

}  // namespace

const std::vector<std::string>& NPCManager::SubscribedMessages() {
    static const std::vector<std::string> kMessages = {
        GameEvents::Msg_BuildRegion,
        GameEvents::Msg_ModelUpgrade,
        GameEvents::Msg_LoadingMapFinish,
        GameEvents::Msg_updateEmployNum,
        GameEvents::Msg_SpecialEmploy,
        GameEvents::Msg_LeaveSceneEvent,
        // Subscribed without being handled.
        GameEvents::Msg_TutorialFirstCustom,
        GameEvents::Msg_TutorialFinish,
        GameEvents::Msg_GameRandomEvent,
        GameEvents::Msg_UpdateCurrentCapacity,
        GameEvents::Msg_TutorialFirstCarCustom,
        GameEvents::Msg_BunnyGirlState,
        GameEvents::Msg_TutorialShowServerIcon,
        GameEvents::Msg_LingerGuestLeave,
        GameEvents::Msg_CanEnterOrLeaveVehicle,
        GameEvents::Msg_UpdateCardData,
    };
    return kMessages;
}

void NPCManager::AwakeSpawn() {
    auto& bus = MsgDispatcher::GetInstance();
    for (const std::string& msg : SubscribedMessages()) bus.Subscribe(msg, this);
    Area::GetInstance().SubscribeQueueMsg();
    AudioLoad::Init();
}

void NPCManager::DestroySpawn() {
    MsgDispatcher::GetInstance().UnSubscribe(this);
    Area::GetInstance().UnSubscribeQueueMsg();
    StopAllRoutines();
}

void NPCManager::Update() { NewNPCAction(); }

// ---- Map load ----

void NPCManager::LoadAIData() {
    // The order matters. Rows are grouped by map before this map's are picked, and the area tables
    // and way points are set up before anyone is placed. Rooms of vanished guests are checked out
    // before the pre-fill asks for the ready ones.
    InitFactoryList();
    GetCurSceneFactoryList();
    Area::InitAreaQueueList();
    Area::InitAreaEmployeeNumDic();
    Area::InitAreaPeopleDic();
    PointManager::AddMovePathPoints();
    FreeRoomsOfGuestsGone();
    FirstRefreshResident();
}

// The player state outlives the map scene, and with it the rooms the guests of an earlier visit
// had checked into; those guests went with their scene and will never check out.
void NPCManager::FreeRoomsOfGuestsGone() {
    const std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    if (!map) return;
    // Rooms of guests still alive. Dead handles and guests without a room add nothing.
    std::set<std::string> held;
    for (const auto& [id, who] : newCustomList)
        if (const NewNPCBase* npc = who.Get(); npc && !npc->npcData.LiveRoomName.empty())
            held.insert(npc->npcData.LiveRoomName);
    // Walks a copy of the list, so a check-out may change the map's own. If rooms A and B are
    // occupied and a live guest holds B, only A is checked out.
    const std::vector<std::shared_ptr<RegionData>> regions = map->RegionDatas;
    for (const auto& region : regions)
        if (!region->IsEmpty && !held.count(region->RegionName)) map->CheckOut(region->RegionName);
}

void NPCManager::InitFactoryList() {
    // Grouping is done once, as the rows stay valid in the table store. If the table was missing
    // the list is still empty, and the next load tries again.
    if (!factoryList.empty()) return;
    const TableData* table = Tables().GetTable(kFactoryTable);
    if (!table) return;
    for (const RowData& row : table->rowList) factoryList[Cell(&row, "scene_id")].push_back(&row);
}

void NPCManager::GetCurSceneFactoryList() {
    // Returns before the clearing below, so the map's three lists keep what they had.
    if (factoryList.empty()) {
        engine::Log::Error("Error! factoryList is null");
        return;
    }
    // A second load of the same map must not list its rows twice.
    curSceneFactoryList.clear();
    curRefreshResidentList.clear();
    curFirstRefreshResidentList.clear();
    auto it = factoryList.find(GlobalDataManater::Instance().CurMapId());
    // A map without rows leaves all three lists empty, which also keeps the spawn tick idle.
    if (it == factoryList.end()) return;
    // Table order is kept within each list and carries meaning: residents are chosen by the first
    // fitting row, and pre-fill rows are found by position. Any group other than "1" or "2", an
    // empty one included, makes a general row.
    for (const RowData* row : it->second) {
        const std::string group = Cell(row, "group_type");
        if (group == "1") curRefreshResidentList.push_back(row);
        else if (group == "2") curFirstRefreshResidentList.push_back(row);
        else curSceneFactoryList.push_back(row);
    }
}

void NPCManager::FirstRefreshResident() {
    if (Tutorial::TutorialManager::IsTutorial) return;
    const std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    if (!map) return;
    std::vector<std::shared_ptr<RegionData>> rooms = map->GetReadyRoomDatas();
    // The cell is a percentage and the result is rounded up: 50 with 3 ready rooms gives 1.5,
    // hence 2 rooms. Any positive share therefore tries at least one room.
    const float ratio = ExtensionString::ToFloat(Tables().GetValue("Config", "5", "deploy")) / 100.0f;
    const int count = static_cast<int>(std::ceil(ratio * static_cast<float>(rooms.size())));
    // Reached with no ready rooms as well as with a share of zero.
    if (count <= 0) {
        engine::Log::Error("Error! curRefreshRoomNum is zero!");
        return;
    }
    // Draws rooms without putting them back, so none is filled twice. A room that finds no row
    // still uses up an attempt, which makes count an upper limit; the second test covers a share
    // above 100.
    for (int attempt = 0; attempt < count && !rooms.empty(); ++attempt) {
        const size_t pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rooms.size())));
        const std::shared_ptr<RegionData> room = rooms[pick];
        rooms.erase(rooms.begin() + static_cast<std::ptrdiff_t>(pick));
        const int capacity = ExtensionString::ToInt(Tables().GetValue("SceneArea", room->RegionId, "room_capacity"));
        // Ends the whole pre-fill, not just this room; rooms filled earlier keep their guests.
        if (capacity == 0) {
            engine::Log::Error("Error! roomPeopleNum is null");
            return;
        }
        // Two rows per capacity; a room larger than the rows provide for has no candidates.
        const RowData* chosen = nullptr;
        // Capacity 1 looks at positions 0 and 1, capacity 2 at 2 and 3, and so on; the first row
        // whose condition holds wins. Group "2" rows must therefore stand in the table in pairs by
        // rising capacity.
        for (int pos = 2 * capacity - 2; pos <= 2 * capacity - 1 && !chosen; ++pos) {
            if (pos < 0 || pos >= static_cast<int>(curFirstRefreshResidentList.size())) {
                engine::Log::Error("Error! no room pre-fill row " + std::to_string(pos) + " for a room of " +
                                   std::to_string(capacity));
                continue;
            }
            const RowData* row = curFirstRefreshResidentList[static_cast<size_t>(pos)];
            if (Holds(Cell(row, "condition_id"))) chosen = row;
        }
        // If neither condition holds, the room stays empty and is not checked in.
        if (chosen) RefreshResidenmtFixedPoint(chosen, room->RegionName);
    }
}

void NPCManager::RefreshResidenmtFixedPoint(const RowData* rowData, const std::string& roomName) {
    const RoleList roles = GetRefreshNPCType(Cell(rowData, "role_type"));
    const RowData* action = AIActionTable::GetActionRow(Cell(rowData, "action_id"));
    // The room's name doubles as its region name, so the guests begin inside their room rather
    // than in the born area.
    engine::SceneObject* point = PointManager::GetMovePointTran(roomName, static_cast<int>(NPCPointType::LuggagePoint));
    // The map is used without a test here; FirstRefreshResident has already returned if there is
    // none.
    GlobalDataManater::Instance().GetCurMapData()->CheckIn(roomName);
    // With isCompany false the group counts as ended from the start, so a leaving leader takes
    // nobody along. The room name ends up in each guest's LiveRoomName, which
    // FreeRoomsOfGuestsGone reads to tell held rooms.
    NewFormTheCompany(NewNPCType::resident, point, action, roles, false, false, roomName);
}

// ---- The spawn tick ----

void NPCManager::NewNPCAction() {
    if (Tutorial::TutorialManager::IsTutorial) return;
    // Both lists need rows, so a map with residents alone spawns nobody on the tick. This also
    // guards the front() in LoopRefreshResidentList.
    if (curSceneFactoryList.empty() || curRefreshResidentList.empty()) return;
    updateCountDownTime += engine::Time::DeltaTime();
    if (updateCountDownTime < kTickSeconds) return;
    // The excess is dropped, so even a very long frame gives a single tick.
    updateCountDownTime = 0;
    LoopRefreshResidentList();
    LoopRefreshNPCList();
}

void NPCManager::LoopRefreshResidentList() {
    const RowData* first = curRefreshResidentList.front();
    // The first row's condition and interval gate all residents; the conditions of the later rows
    // are not consulted. While it fails the timer is held at 0, so a full interval has to pass
    // once it holds again.
    if (!Holds(Cell(first, "condition_id"))) {
        curResidentRefreshTime = 0;
        return;
    }
    if (!JudgeResidentTimeInterval(first)) return;
    // The roll is 0 to 99 and the rates are rising thresholds, not separate chances. With rates
    // 30, 70 and 100, a roll of 50 passes over the first row and takes the second. A row whose
    // rate is no higher than an earlier one's is never reached by the roll, and if none fits the
    // first row is used.
    const int roll = engine::Random::Range(0, 100);
    const RowData* chosen = first;
    for (const RowData* row : curRefreshResidentList) {
        if (ExtensionString::ToInt(Cell(row, "refresh_rate")) >= roll) {
            chosen = row;
            break;
        }
    }
    RefreshResident(chosen);
}

void NPCManager::LoopRefreshNPCList() {
    // Walk a copy: what a row starts may not change the list under the walk.
    const std::vector<const RowData*> rows = curSceneFactoryList;
    for (const RowData* row : rows) {
        // Of conditions joined by '&' only one is drawn and tested on each tick: "a&b" needs
        // whichever was drawn to hold, not both.
        const std::string conditionId = DrawOne(Cell(row, "condition_id"), '&');
        if (conditionId.empty() || !Holds(conditionId)) continue;
        // Rows tied to a region are not the tick's business.
        if (!Cell(row, "regionname").empty()) continue;
        const std::string type = Cell(row, "npc_type");
        if (type == "waiter" || type == "cleaner" || type == "chef" || type == "bartender" || type == "skicoach") {
            RefreshEmployee(row);
        } else if (type == "manager") {
            RefreshManager(row);
        } else if (type == "tourist") {
            // The timer is advanced only here, after the row's condition has held. Unlike the
            // residents' timer it keeps its value while conditions fail.
            if (JudgeTouristTimeInterval(row)) RefreshTourist(row);
        } else if (type == "normalcar" || type == "vipcar" || type == "sponsorcar" || type == "taxi") {
            // The vehicle spawner's rows.
        } else if (unknownTypeLogged.insert(row).second) {
            // Once per row: a truck row holds on every tick.
            engine::Log::Error("cur NPCType Not Found! NPCType is: " + type);
        }
    }
}

bool NPCManager::JudgeResidentTimeInterval(const RowData* rowData) {
    // Zero means the interval has not been read. A cell of 0 is thus read again each time and
    // fires on every tick, while any other value is kept from then on.
    if (residentRefreshTime == 0)
        residentRefreshTime = static_cast<float>(ExtensionString::ToInt(Cell(rowData, "time_interval")));
    return Advance(curResidentRefreshTime, residentRefreshTime);
}

bool NPCManager::JudgeTouristTimeInterval(const RowData* rowData) {
    // One interval and one timer serve all tourist rows. The first row asked about supplies the
    // interval, and two rows holding in the same tick advance the timer by 1 second in total.
    if (touristRefreshTime == 0) touristRefreshTime = ExtensionString::ToFloat(Cell(rowData, "time_interval"));
    return Advance(curTouristRefreshTime, touristRefreshTime);
}

void NPCManager::SwitRefreshNPCType(const std::string& identification, const RowData* rowData) {
    if (identification == "resident") RefreshResident(rowData);
    else if (identification == "tourist") RefreshTourist(rowData);
    else if (identification == "waiter" || identification == "cleaner" || identification == "chef" ||
             identification == "bartender" || identification == "skicoach")
        RefreshEmployee(rowData);
    else if (identification == "manager") RefreshManager(rowData);
}

void NPCManager::RefreshResident(const RowData* rowData) {
    // Alternatives in the cell are drawn here, so the same row can bring a different group each
    // time.
    const RoleList roles = GetRefreshNPCType(Cell(rowData, "role_type"));
    const RowData* action = AIActionTable::GetActionRow(Cell(rowData, "action_id"));
    engine::SceneObject* point = PointManager::GetMovePointTran(kBornArea, static_cast<int>(NPCPointType::BornPoint));
    // The members walk with their leader, and the empty room name leaves LiveRoomName unset at
    // creation.
    NewFormTheCompany(NewNPCType::resident, point, action, roles, false, true, "");
}

void NPCManager::RefreshTourist(const RowData* rowData) {
    const RoleList roles = GetRefreshNPCType(Cell(rowData, "role_type"));
    const RowData* action = AIActionTable::GetActionRow(Cell(rowData, "action_id"));
    engine::SceneObject* point = PointManager::GetMovePointTran(kBornArea, static_cast<int>(NPCPointType::BornPoint));
    NewFormTheCompany(NewNPCType::tourist, point, action, roles, false, true, "");
}

// ---- Groups ----

void NPCManager::NewFormTheCompany(NewNPCType newcustomType, engine::SceneObject* point, const RowData* actionRowData,
                                   const RoleList& roleTypeList, bool resourceInCar, bool isCompany,
                                   const std::string& liveRoomName) {
    const int n = static_cast<int>(roleTypeList.size());
    if (n < 1 || n > 3) {
        engine::Log::Error("Error! roleTypeList.Count is wrong! roleTypeList.Count is: " + std::to_string(n));
        return;
    }
    // Only the first pair's sex is read; the rest of the group's looks follow from its size.
    if (roleTypeList[0].size() < 2) {
        // GetNPCRoleType returns an empty list for an unknown code; it is stopped here, before the
        // index below.
        engine::Log::Error("Error! the group's first role has no sex");
        return;
    }
    const std::string& firstSex = roleTypeList[0][1];
    if (n == 1) {
        // A lone guest is an adult whatever its code says: "103", a boy, gives a man, because only
        // the sex is taken from it. The first false lets Entrance start the guest at once.
        NewNPCBase* single = NewEntrance(newcustomType, point, actionRowData, "1", firstSex, 1, false, false, liveRoomName);
        if (!single) return;
        single->npcGameState.IsLeader = true;
        single->npcGameState.ResourceInCar = resourceInCar;
        return;
    }
    // The leader of a larger group is a man whatever the codes say. The literal true only means
    // that this method does the starting; whether the members walk with him is decided by the
    // isCompany parameter below.
    NewNPCBase* leader = NewEntrance(newcustomType, point, actionRowData, "1", "1", n, true, false, liveRoomName);
    if (!leader) {
        engine::Log::Error("Error! leader is null");
        return;
    }
    leader->npcGameState.IsLeader = true;
    // NewLeave reads this on the members: with startCompany they are taken off together with their
    // leader.
    leader->npcGameState.CurCompanyType = isCompany ? CompanyType::startCompany : CompanyType::endCompany;
    leader->ClearMemberList();
    leader->npcData.LeaderTran = {};
    leader->npcGameState.ResourceInCar = resourceInCar;

    struct Look {
        std::string age, sex;
    };
    // The second person is a woman, the third a child of the first role's sex: "101&102&103" gives
    // man, woman and boy, while "102&101&103" gives man, woman and girl. The two entries are why a
    // group may not exceed three.
    const Look looks[2] = {{"1", "0"}, {"0", firstSex}};
    // Handles: starting one member may end another's life before its own start.
    std::vector<std::pair<engine::Ref<NewNPCBase>, Look>> started = {{engine::Ref<NewNPCBase>(leader), {"1", "1"}}};
    for (int i = 0; i < n - 1; ++i) {
        NewNPCBase* member =
            NewEntrance(newcustomType, point, actionRowData, looks[i].age, looks[i].sex, n, true, false, liveRoomName);
        // The group goes on without this member, though the others' PeopleNum still counts it.
        if (!member) continue;
        member->npcGameState.IsLeader = false;
        member->npcGameState.CurCompanyType = leader->npcGameState.CurCompanyType;
        member->npcData.LeaderTran = engine::Ref<ActionBase>(leader);
        leader->AddMemberList(member);
        // Each member was created on the leader's own point and now moves to its place beside him,
        // number 1 or 2. A place left by a failed member is not filled by the next.
        member->transform().SetLocalPosition(Commonmethod::GetInstance().GetMemberPos(&leader->transform(), i + 1));
        member->npcGameState.ResourceInCar = resourceInCar;
        started.emplace_back(engine::Ref<NewNPCBase>(member), looks[i]);
    }
    // Starting comes last, leader first, so that a first row already finds the whole group linked
    // and in position.
    for (auto& [who, look] : started)
        if (NewNPCBase* npc = who.Get()) npc->Entrance(newcustomType, actionRowData, look.sex, look.age);
}

NPCManager::RoleList NPCManager::GetRefreshNPCType(const std::string& roletype) {
    RoleList roles;
    // '&' is split before '#': "101&102#103" makes two members, the second being 102 or 103. An
    // unknown code still adds an empty entry, so the group keeps its size.
    for (const std::string& code : ExtensionString::ToStrArray2(roletype, '&'))
        roles.push_back(GetNPCRoleType(DrawOne(code, '#')));
    return roles;
}

std::vector<std::string> NPCManager::GetNPCRoleType(const std::string& rolytypestr) {
    // Several codes may share a pair: 101, 105 and 202 all give ["1", "1"], so the code cannot be
    // recovered from the result.
    static const std::pair<const char*, std::pair<const char*, const char*>> kCodes[] = {
        {"101", {"1", "1"}}, {"102", {"1", "0"}}, {"103", {"0", "1"}}, {"104", {"0", "0"}},
        {"105", {"1", "1"}}, {"106", {"1", "0"}}, {"202", {"1", "1"}}, {"203", {"1", "1"}},
        {"204", {"1", "0"}}, {"205", {"1", "1"}}, {"206", {"1", "1"}}, {"207", {"1", "1"}},
        {"301", {"-1", "-1"}}, {"302", {"-1", "-1"}}, {"303", {"-1", "-1"}}, {"304", {"-1", "-1"}},
    };
    for (const auto& [code, pair] : kCodes)
        if (rolytypestr == code) return {pair.first, pair.second};
    // The empty result stops a group only when it comes first; for later members NewFormTheCompany
    // does not read the pair.
    engine::Log::Error("Error! current rolytypestr not found rolytypestr : " + rolytypestr);
    return {};
}
