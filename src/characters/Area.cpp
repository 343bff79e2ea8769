/*
 * Keeps the running map's waiting lines, guest counts and staff lists in static tables, and uses
 * the single instance to receive the queue message. Lists are swept of dead characters before they
 * are read or changed, so the sizes and places worked out from them count the living. A character
 * that finds its line full is not added: a message is fired, and the handler takes it out of its
 * area's line, moves the others up and starts its next action. The Init methods have to run for a
 * map first, since an area without a line counts as full and guests are counted only under names
 * already entered.
 */
#include "characters/Area.h"

#include <algorithm>

#include "characters/ActionBase.h"
#include "characters/Commonmethod.h"
#include "characters/NewNPCBase.h"
#include "core/DataAreaManager.h"
#include "core/Define.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "world/MapData.h"
#include "engine/core/ProcessState.h"

namespace {

constexpr char kLeaveArea[] = "leave_area";

// Characters that are gone leave every list the moment a list is looked at.
template <class List>
List& Prune(List& list) {
    // The living keep their order, so the places in a line close up and nobody overtakes.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
    return list;
}

template <class List, class T>
bool Holds(const List& list, const T* npc) {
    // Characters are compared by address, and a null one is never held, whatever the list
    // contains.
    return npc && std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == npc; });
}

template <class List, class T>
void Remove(List& list, const T* npc) {
    // Takes out the first match and leaves the order of the others as it was. A character that is
    // not listed changes nothing.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.Get() == npc; });
    if (it != list.end()) list.erase(it);
}

// A name with '|' counts under the part after its first '|'.
std::string CountName(const std::string& regionName) {
    // "a|b|c" has its first bar at 1, which leaves "b|c" and gives "b". "a" comes back whole, and
    // "a|" gives an empty name, which the counting methods log as an error.
    const size_t bar = regionName.find('|');
    if (bar == std::string::npos) return regionName;
    const std::string rest = regionName.substr(bar + 1);
    return rest.substr(0, rest.find('|'));
}

std::vector<std::string> CurrentRegionNames() {
    std::vector<std::string> names;
    // The map data are used without a test, so the current map has to be set before any Init
    // method runs.
    for (const auto& region : GlobalDataManater::Instance().GetCurMapData()->RegionDatas)
        if (region) names.push_back(region->RegionName);
    return names;
}

std::vector<std::string> CurrentSceneAreaNames() {
    std::vector<std::string> names;
    auto& tables = Manager::ExcelDataHelper::Instance();
    // Head counts take their names from the area table's rows for this scene, while lines and
    // staff lists take theirs from the map's regions. A name can therefore have one and lack the
    // other.
    for (const RowData* row : tables.GetRowList(DataAreaManager::File_Name, DataAreaManager::Property::scene_id,
                                                GlobalDataManater::Instance().CurMapId()))
        names.push_back(tables.GetValue(row, DataAreaManager::Property::area_id));
    return names;
}

}  // namespace

Area& Area::GetInstance() {
    // The slot is made once, on the first call. Its reset drops the instance, and the next call
    // then makes a new one and arms the slot again.
    static engine::ProcessState::Slot slot("Area", [] { instance.reset(); });
    if (!instance) {
        instance = std::make_unique<Area>();
        slot.Arm();
    }
    return *instance;
}

// ---- Lines ----

InsertionOrderedMap<std::string, Area::Line>& Area::GetAreaQueueDic() {
    // Every person's frame looks at all lines: they are swept again only when someone (or
    // anything) has died since the last sweep, as a line only takes people who are there.
    static uint64_t sweptAt = 0;
    // Read once before the sweep, so a death that comes after this reading is noticed by the next
    // call.
    const uint64_t deaths = engine::Object::DeathCount();
    if (deaths != sweptAt) {
        for (auto& [name, line] : areaQueueDic) Prune(line);
        sweptAt = deaths;
    }
    return areaQueueDic;
}

void Area::InitAreaQueueList() {
    for (const std::string& name : CurrentRegionNames()) {
        // An existing line or staff list is replaced, not kept. Staff entered before this call are
        // lost, so it has to come before AddEmployeeNum.
        areaQueueDic.insert_or_assign(name, Line{});
        areaEmployeeNumDic.insert_or_assign(name, StaffList{});
    }
}

void Area::pushAreaQueueList(const std::string& regionName, ActionBase* npc) {
    if (!npc) {
        engine::Log::Error("npc is null");
        return;
    }
    // The index makes a line for an unknown area before IsFull looks. Without it IsFull would find
    // no line there and turn everyone away.
    Line& line = Prune(areaQueueDic[regionName]);
    if (IsFull(regionName)) {
        // The character's state is settled before the message goes out, because the handler
        // already starts its next action. It was never put in this line.
        npc->npcGameState.IsOpenCountDown = false;
        npc->npcGameState.QueueIsAction = false;
        npc->npcData.QueueTime = 10000;
        // The message names the area the character is in by its own data, not regionName, and the
        // handler works on the line of that area.
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_QueueOverTimeEvent,
                                          {engine::Ref<ActionBase>(npc), npc->npcData.CurInArea});
        return;
    }
    line.emplace_back(npc);

    // The first time two guests wait at the front desk of the first map, the tutorial is told.
    const char* key = GameEvents::Msg_TutorialFrontDeskEmploy;
    if (GlobalDataManater::Instance().CurMapId() == "1" && regionName == Define::frontDeskStr &&
        !engine::Prefs::HasKey(key) && line.size() >= 2) {
        // The key is stored before the message is fired, so a receiver that adds another guest
        // cannot set the tutorial off twice. The guest who just joined is counted, so the second
        // one to arrive starts it.
        engine::Prefs::SetInt(key, 1);
        MsgDispatcher::GetInstance().Fire(key);
    }
}

bool Area::IsFull(const std::string& regionName) {
    Line* line = areaQueueDic.get(regionName);
    if (!line) return true;
    const int places = ExtensionString::ToInt(DataAreaManager::GetWaitPerNumValue(regionName));
    // With 3 places, 2 waiting leave room and 3 make it full. With 0 places even an empty line is
    // full.
    return static_cast<int>(Prune(*line).size()) >= places;
}

bool Area::IsEmpty(const std::string& regionName) {
    Line* line = areaQueueDic.get(regionName);
    // An area without a line is not empty here, yet IsFull calls it full and GetAreaQueueCount
    // gives 0. Ask for the one that is meant, as they are not each other's opposite.
    return line && Prune(*line).empty();
}

int Area::GetAreaQueueCount(const std::string& regionName) {
    Line* line = areaQueueDic.get(regionName);
    return line ? static_cast<int>(Prune(*line).size()) : 0;
}

void Area::PopAreaQueueList(const std::string& regionName, ActionBase* npc) {
    // The others are not sent forward by this. UpdateQueuePosList has to follow when they should
    // close the gap.
    if (Line* line = areaQueueDic.get(regionName)) Remove(Prune(*line), npc);
}

void Area::ClearListByRegion(const std::string& regionName) {
    Line* line = areaQueueDic.get(regionName);
    if (!line) {
        engine::Log::Error("Clear Failed! regionName is:" + regionName);
        return;
    }
    // The people go but the key stays, since IsFull would report an area without a key as full.
    line->clear();
}

void Area::QueueClearList() {
    // Goes by the current map's regions, so a line that was made under another name keeps its
    // people.
    for (const std::string& name : CurrentRegionNames())
        if (Line* line = areaQueueDic.get(name)) line->clear();
}

Area::Line& Area::GetAreaQueueListByRegionName(const std::string& regionName) {
    return Prune(areaQueueDic[regionName]);
}

void Area::UpdateQueuePosList(const std::string& regionName) {
    Line* line = areaQueueDic.get(regionName);
    if (!line || Prune(*line).empty()) return;
    MoveToQueuePos(*line, regionName);
}

void Area::MoveToQueuePos(const Line& regionList, const std::string& regionName) {
    // A copy: a character sent on its way may change the line.
    const Line line = regionList;
    ActionBase* head = line.empty() ? nullptr : line.front().Get();
    if (!head) return;
    engine::SceneObject* start = head->npcData.StartPoint.Get();
    if (!start) {
        engine::Log::Error("Error! queue head has no StartPoint, regionName is:" + regionName);
        return;
    }
    // The line grows against the way the head's start point faces. This direction also stays in
    // use at the front desk when the second character has no end point.
    engine::Vector3 dir = start->transform().Forward() * -1.f;
    if (regionName == Define::frontDeskStr && line.size() >= 2) {
        // The desk's line runs away from the second character's check-in point.
        if (ActionBase* second = line[1].Get(); second && second->npcData.EndPoint)
            dir = second->npcData.EndPoint->transform().Forward() * -1.f;
        else
            engine::Log::Error("Error! second in the front desk line has no EndPoint");
    }
    const engine::Vector3 origin = start->transform().LocalPosition();
    engine::SceneObject* headEnd = head->npcData.EndPoint.Get();
    for (size_t i = 0; i < line.size(); ++i) {
        ActionBase* npc = line[i].Get();
        if (!npc) continue;
        // Places are counted from the head's start point: i = 0 stands on it, and at an interval
        // of 1.5 the third character (i = 2) stands 3 behind it.
        npc->SetEndPosByQueue(origin + dir * (static_cast<float>(i) * Define::queueInterval));
        if (!npc->npcGameState.IsLeader || npc->npcGameState.CurCompanyType != CompanyType::startCompany) continue;
        // Members are placed from the head's end point. Without one they get no new place, though
        // their leader has already been sent.
        if (!headEnd) continue;
        const auto members = npc->npcData.memberList;
        // At most two members are placed, with the numbers 1 and 2 (j + 1). Further members keep
        // the target they had.
        for (size_t j = 0; j < members.size() && j < 2; ++j)
            if (ActionBase* member = members[j].Get())
                member->SetEndPosByQueue(Commonmethod::GetInstance().GetMemberPosByQueue(
                    &headEnd->transform(), dir, static_cast<int>(i), static_cast<int>(j) + 1));
    }
}

void Area::SubscribeQueueMsg() { MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_QueueOverTimeEvent, this); }

void Area::UnSubscribeQueueMsg() {
    MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_QueueOverTimeEvent, this);
}

bool Area::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName != GameEvents::Msg_QueueOverTimeEvent) return false;
    // Both casts need the exact type that was sent, a Ref<ActionBase> and then a std::string. A
    // plain pointer or a text literal would throw here.
    ActionBase* npc = std::any_cast<engine::Ref<ActionBase>>(args.at(0)).Get();
    const std::string area = std::any_cast<std::string>(args.at(1));
    // The character leaves before the line is laid out again, or its place would stay reserved.
    // One that was turned away at a full line may not be in it, hence the test.
    if (Line* line = areaQueueDic.get(area); line && Holds(*line, npc)) PopAreaQueueList(area, npc);
    UpdateQueuePosList(area);
    // Tested only now, so the line still closes up when the character has died in the meantime.
    if (!npc) return false;
    npc->npcData.QueueTime = 10000;
    npc->SetBubbleStage(Define::MoodList.front(), "3");
    // Comes last, when the line no longer holds the character and its waiting time and mood are
    // set, because from here it goes on to its next row.
    npc->Action();
    return false;
}

// ---- Head counts ----

void Area::InitAreaPeopleDic() {
    for (const std::string& name : CurrentSceneAreaNames()) areaPeopleDic.insert_or_assign(name, 0);
    reportedMissing.clear();  // new counts: what is still missing is told again
}

// Clearing sets the scene's counts to 0 and keeps their names. Without the names, later reductions
// and readings would log errors.
void Area::ClearAreaPeopleDic() { InitAreaPeopleDic(); }

void Area::UpdateNumByRegionName(UpdateRegionNPCNumType type, const std::string& regionName) {
    if (type == UpdateRegionNPCNumType::Add) AddNumByRegionName(regionName);
    else if (type == UpdateRegionNPCNumType::Reduce) ReduceNumByRegionName(regionName);
}

void Area::AddNumByRegionName(const std::string& regionName) {
    const std::string name = CountName(regionName);
    if (name.empty()) {
        engine::Log::Error("Error! curRegionName is null regionName is:" + regionName);
        return;
    }
    int* count = areaPeopleDic.get(name);
    // An area without a count is passed over in silence here, while ReduceNumByRegionName logs it.
    if (count && name != kLeaveArea) ++*count;
}

void Area::ReduceNumByRegionName(const std::string& regionName) {
    const std::string name = CountName(regionName);
    if (name.empty()) {
        engine::Log::Error("Error! curRegionName is null regionName is:" + regionName);
        return;
    }
    int* count = areaPeopleDic.get(name);
    if (!count) {
        engine::Log::Error("Reduce Failed! areaPeopleDic not ContainsKey:   " + regionName);
        return;
    }
    // The count stops at 0, so one reduction too many cannot make it negative.
    if (*count > 0 && name != kLeaveArea) --*count;
}

int Area::GetAreaPeopleNumByRegionName(const std::string& regionName) {
    const std::string name = CountName(regionName);
    if (name.empty()) {
        engine::Log::Error("Error! curRegionName is null regionName is:" + regionName);
        return 0;
    }
    if (const int* count = areaPeopleDic.get(name)) return *count;
    engine::Log::Error("Error! areaPeopleDic not ContainsKey:" + name);
    return 0;
}

bool Area::HasHeadCount(const std::string& regionName) {
    const std::string name = CountName(regionName);
    // Lets a caller ask first, as GetAreaPeopleNumByRegionName logs an error for a name that has
    // no count.
    return !name.empty() && areaPeopleDic.get(name) != nullptr;
}

// ---- Missing data, reported once ----

bool Area::ReportMissingOnce(const std::string& regionName, int missing) {
    int* seen = reportedMissing.get(regionName);
    if (missing == 0) {
        if (seen) reportedMissing.erase(regionName);
        return false;
    }
    // For one area the values 2, 2, 3, 0, 2 give true, false, true, false, true: the 0 erases the
    // entry, so the last 2 counts as new.
    if (seen && *seen == missing) return false;
    reportedMissing.insert_or_assign(regionName, missing);
    return true;
}

// ---- Staff on duty ----

InsertionOrderedMap<std::string, Area::StaffList>& Area::GetAreaEmployeeNumDic() {
    // Swept on each call, unlike the lines, which wait for a change in the death count.
    for (auto& [name, list] : areaEmployeeNumDic) Prune(list);
    return areaEmployeeNumDic;
}

void Area::InitAreaEmployeeNumDic() {
    for (const std::string& name : CurrentRegionNames()) areaEmployeeNumDic.insert_or_assign(name, StaffList{});
}

void Area::AddEmployeeNum(const std::string& regionName, NewNPCBase* npc) {
    if (regionName.empty()) return;
    StaffList& list = Prune(areaEmployeeNumDic[regionName]);
    // A character already listed is not added again, so entering it twice still counts as one on
    // duty.
    if (npc && !Holds(list, npc)) list.emplace_back(npc);
}

void Area::RemoveEmployee(const std::string& regionName, NewNPCBase* npc) {
    if (regionName.empty()) return;
    StaffList* list = areaEmployeeNumDic.get(regionName);
    if (!list) return;
    // The sweep comes before pop_back, or a dead entry at the end could be removed in place of
    // someone still on duty.
    Prune(*list);
    if (npc) Remove(*list, npc);
    else if (!list->empty()) list->pop_back();
}

Area::StaffList* Area::GetemployeeListByRegionName(const std::string& regionName) {
    if (regionName.empty()) {
        engine::Log::Error("Error! regionName is null");
        return nullptr;
    }
    StaffList* list = areaEmployeeNumDic.get(regionName);
    if (!list) {
        engine::Log::Error("Error! areaEmployeeNumDic not ContainsKey key is:" + regionName);
        return nullptr;
    }
    return &Prune(*list);
}

int Area::GetEmployeeNumByRegionName(const std::string& regionName) {
    if (regionName.empty()) {
        engine::Log::Error("Error! regionName is null");
        return 1;
    }
    // Asking for an unknown name enters it with an empty list, after which
    // GetemployeeListByRegionName finds it and no longer returns nullptr.
    return static_cast<int>(Prune(areaEmployeeNumDic[regionName]).size());
}

// ---- The cable-car wait list ----

void Area::PushPeopleByWaitClabeCarPeopleList(ActionBase* npc) {
    // The sweep runs before the null test, so even a call without a character clears out the dead.
    Prune(WaitClabeCarPeopleList);
    if (!npc) return;
    if (Holds(WaitClabeCarPeopleList, npc)) {
        engine::Log::Error("Error! WaitClabeCarPeopleList contains npc");
        return;
    }
    WaitClabeCarPeopleList.emplace_back(npc);
}

void Area::PopPeopleByWaitClabeCarPeopleList(ActionBase* npc) {
    Prune(WaitClabeCarPeopleList);
    // An empty list and a character that is not in it end the same way, with the same log line.
    if (WaitClabeCarPeopleList.empty() || !Holds(WaitClabeCarPeopleList, npc)) {
        engine::Log::Error("Error! WaitClabeCarPeopleList Count is zero");
        return;
    }
    Remove(WaitClabeCarPeopleList, npc);
}

bool Area::ContainNpcByWaitClabeCarPeopleList(ActionBase* npc) {
    return Holds(Prune(WaitClabeCarPeopleList), npc);
}

void Area::ClearWaitClabeCarPeopleList() { WaitClabeCarPeopleList.clear(); }

void Area::ResetForMapEnd() {
    // The names go along with the contents, so the Init methods must run again for the next map.
    // The instance and its message subscription are left alone.
    areaQueueDic.clear();
    areaPeopleDic.clear();
    areaEmployeeNumDic.clear();
    WaitClabeCarPeopleList.clear();
    reportedMissing.clear();
}

namespace {
// The lines and counts belong to the map that runs; the process-wide reset drops them.
const engine::ProcessState::Slot g_processReset("Area lines", [] { Area::ResetForMapEnd(); }, engine::ProcessState::kGameRegistry, true);
}  // namespace
