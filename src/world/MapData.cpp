/*
 * Turns a server map record into the client's state and keeps the derived figures in step with
 * later changes. The constructor reads the record; after that, changes to regions, items and staff
 * go through methods that edit RegionDatas and then recompute the income or the oxygen and
 * prosperity sums. Room operations change a region's state first, then the scene markers, and
 * report the new room count through MsgDispatcher. Achievement counters live in AchieveDataDic and
 * are passed on to the current group, while UpdateMapTime counts the timers down.
 */
#include "world/MapData.h"

#include <algorithm>
#include <any>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LogUtil_dvk.h"
#include "core/MsgDispatcher.h"
#include "core/ServerJson.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/ModelManager.h"
#include "world/TipsType.h"

namespace {
Manager::ExcelDataHelper& Excel() { return Manager::ExcelDataHelper::Instance(); }
MsgDispatcher& Bus() { return MsgDispatcher::GetInstance(); }

// Guest room type, capacity and floor are not stored in the region; they are read from its
// SceneArea row at each call.
int SceneAreaInt(const std::string& regionId, const std::string& column) {
    return ExtensionString::ToInt(Excel().GetValue("SceneArea", regionId, column));
}

// A server stamp given as an integer, or as a number with a fraction (the fraction is cut).
int64_t Stamp(const nlohmann::ordered_json& value) {
    const std::string text = ServerJson::Text(value);
    long long whole = 0;
    // Integers are tried first because a double holds whole numbers exactly only up to 2^53, so
    // large stamps would lose digits on the other path.
    if (ExtensionString::TryParseInteger(text, whole)) return whole;
    double d = 0;
    // The bound stays below the int64_t maximum of about 9.22e18, since casting a larger double is
    // undefined. NaN fails the comparison too and ends as 0. The text "1700000000.75" gives
    // 1700000000.
    if (ExtensionString::TryParseDouble(text, d) && std::fabs(d) < 9.0e18) return static_cast<int64_t>(d);
    return 0;
}

std::vector<int> Ints(const nlohmann::ordered_json& list) {
    std::vector<int> out;
    for (const auto& v : list) out.push_back(ServerJson::Int(v));
    return out;
}

// These three helpers do nothing while no ModelManager exists, so room states can change without a
// scene to show them.
void ShowCleanTips(bool show) {
    if (ModelManager* mm = ModelManager::Instance.Get()) mm->CreatTips("rest_area", TipsType::Clean, show);
}
void ChangeCleanMarker(const std::string& name, bool dirty) {
    if (ModelManager* mm = ModelManager::Instance.Get()) mm->ChangeRegionCleanType(name, dirty);
}
void ChangeCheckInMarker(const std::string& name, bool checkIn) {
    if (ModelManager* mm = ModelManager::Instance.Get()) mm->ChangeRegionCheckInType(name, checkIn);
}
}  // namespace

// The reading order matters: the activity part comes first because it decides whether stars and
// star rewards are required, and MapId must be set before the material data is looked up by it.
MapData::MapData(const Json& data, const Json& regionLvData, const Json& materialData) {
    static constexpr const char* kRecord = "map record";
    if (!data.is_object()) throw ServerRecordError("map record: not an object");
    IsUnLock = true;

    // The activity fields of the player state are written only once the whole record is read.
    struct Activity {
        int id = 0;
        int64_t unlockTime = 0, openTime = 0, totalIncome = 0;
        std::vector<int> chests;
    };
    std::optional<Activity> activity;
    // The key "a" marks an activity map. Once it is present, "ut", "ot" and "te" are required,
    // while "br" may be missing and then leaves the chest list empty.
    if (const Json* a = ServerJson::Member(data, "a")) {
        Activity act;
        act.id = ServerJson::Int(*a);
        act.unlockTime = ServerJson::Long(ServerJson::Required(data, "ut", kRecord));
        act.openTime = ServerJson::Long(ServerJson::Required(data, "ot", kRecord));
        act.totalIncome = ServerJson::Long(ServerJson::Required(data, "te", kRecord));
        if (const Json* br = ServerJson::Member(data, "br"); br && br->is_array()) act.chests = Ints(*br);
        IsActivityScene = true;
        ActivityID = act.id;
        activity = std::move(act);
    }

    MapId = ServerJson::Text(ServerJson::Required(data, "i", kRecord));
    CashNum = ServerJson::Double(ServerJson::Required(data, "g", kRecord));
    if (!IsActivityScene) {
        StarNum = ServerJson::Int(ServerJson::Required(data, "s", kRecord));
        UpdateStarRewards(ServerJson::RequiredList(data, "sr", kRecord));
    }

    auto& player = GlobalDataManater::Instance();
    OfflineCashNum = 0;
    OfflineSeconds = ServerJson::StampDiff(player.CurServerTime(), Stamp(ServerJson::Required(data, "t", kRecord)));

    if (const Json* b = ServerJson::Member(data, "B"))
        if (const Json* buff = ServerJson::Member(*b, "1")) ADDoubleBuffData = BuffData("1", ServerJson::Text(*buff));

    if (const Json* tf = ServerJson::Member(data, "tf"); tf && tf->is_array()) FinishTasks = *tf;

    GambleIncome = ServiceIncome = ParkIncome = 0;
    CurrentCapacity = 0;
    TotalIncome = EmployeePay = 0;

    const Json* regions = ServerJson::Member(data, "A");
    // A missing region list is only logged and leaves the map without regions. A region inside the
    // list that lacks its id or its level data ends the whole construction with an exception.
    if (regions && regions->is_array()) {
        for (const Json& element : *regions) {
            const std::string id = ServerJson::Text(ServerJson::Required(element, "i", "region record"));
            const Json& level = ServerJson::Required(regionLvData, id, "region level data");
            RegionDatas.push_back(std::make_shared<RegionData>(element, id, level));
        }
    } else {
        LogUtil_dvk::LogSocket("parse login regions data error!!!");
    }

    // A map without an entry here simply has no materials. A count of 12 is stored as "0|12":
    // nothing gained yet, 12 held.
    if (const Json* materials = ServerJson::Member(materialData, MapId)) {
        for (const auto& [key, count] : ServerJson::RequiredObject(*materials, "C", "material data").items())
            MaterialDic[key] = "0|" + ServerJson::Text(count);
    }

    const Json& orders = ServerJson::RequiredObject(data, "O", kRecord);
    const Json& slots = ServerJson::RequiredList(orders, "R", "order data");
    const Json& trucks = ServerJson::RequiredObject(orders, "T", "order data");
    // Taken once, so that all slots and trips are measured against the same moment.
    const int64_t now = player.GetCurServerTimeStamp();
    orderData.clear();
    for (size_t k = 0; k < slots.size(); ++k) {
        OrderData slot;
        // A slot is identified by its position in "R", so the first has sendId "0" and the second
        // "1"; skipping or sorting slots here would change their ids.
        slot.sendId = std::to_string(k);
        slot.orderId = ServerJson::Text(ServerJson::Required(slots[k], "o", "order slot"));
        const Json& v = ServerJson::Required(slots[k], "v", "order slot");
        slot.effectiveTime = ServerJson::Text(v);
        const int64_t available = Stamp(v);
        slot.carriageId = "0";
        // A stamp below 1 means no waiting time. Stamp gives 0 for text it cannot read, so such a
        // slot has no wait either.
        slot.timeRemaining = available >= 1 ? static_cast<double>(ServerJson::StampDiff(available, now)) : 0.0;
        orderData.push_back(std::move(slot));
    }
    orderTransportDataLs.clear();
    for (const auto& [truck, trip] : trucks.items()) {
        OrderTransportData t;
        t.transportId = truck;
        t.sendId = ServerJson::Text(ServerJson::Required(trip, "o", "truck trip"));
        const int64_t arrival = Stamp(ServerJson::Required(trip, "t", "truck trip"));
        if (arrival > 0) {
            t.finishTime = static_cast<float>(ServerJson::StampDiff(arrival, now));
            t.isInTransit = t.finishTime > 0;
        }
        // Only trips still on the road are kept. One whose remaining time comes out at zero or
        // less has isInTransit set to false above and is dropped.
        if (t.isInTransit) orderTransportDataLs.push_back(std::move(t));
    }
    engine::Log::Info("map " + MapId + " orders R:" + std::to_string(slots.size()) +
                      " T:" + std::to_string(trucks.size()));

    if (activity) {
        player.ActivityId = activity->id;
        player.ActivityUnlockTime = activity->unlockTime;
        player.ActivityOpenTime = activity->openTime;
        player.ActivityTotalIncome = activity->totalIncome;
        player.ActivityFinishedChests = std::move(activity->chests);
    }
    // ProsperityNum is still 0 here, so ProsperityAddNum starts as the full sum. TotalIncome and
    // EmployeePay are not computed here and stay 0 until UpdateIncomeAndPay runs.
    UpdateBaseMapValue();
}

// The group made here starts with no counters and no claimed sub-achievements, and it ignores
// which groups are finished; ChooseAchieveGroup replaces it with one that has all three. A map
// without rows in AchievementGroup falls back to group id 1.
std::shared_ptr<AchieveGroupData> MapData::CurAchieveGroup() {
    if (!m_curAchieveGroup) {
        auto rows = Excel().GetRowList("AchievementGroup", "scene_id", MapId);
        const int id = rows.empty() ? 1 : ExtensionString::ToInt(rows.front()->id);
        m_curAchieveGroup = std::make_shared<AchieveGroupData>(Json::object(), id, std::vector<int>{});
    }
    return m_curAchieveGroup;
}

// Returns the shared record itself, so callers that change it change the map. An unknown id gives
// null, which the callers here treat as nothing to do.
std::shared_ptr<RegionData> MapData::FindRegion(const std::string& regionId) const {
    for (const auto& r : RegionDatas)
        if (r->RegionId == regionId) return r;
    return nullptr;
}

bool MapData::IsGuestRoom(const RegionData& region) const { return SceneAreaInt(region.RegionId, "area_type") == 2; }

// With contrainBuilding set, a region counts as soon as it is in the list, even if unfinished;
// otherwise it must have IsBuilded set as well.
bool MapData::ContrainRegion(const std::string& id, bool contrainBuilding) const {
    auto r = FindRegion(id);
    if (!r) return false;
    return contrainBuilding ? true : r->IsBuilded;
}

int MapData::CurEmployNum(const std::string& areaName, WorkType workType) const {
    for (const auto& r : RegionDatas)
        if (r->RegionName == areaName) return r->CurEmployNum(workType);
    return 0;
}

// Counts the daytime staff twice and does not ask for any other shift: daytime numbers of 3 and 4
// give 14. The sum is kept in 64 bits so that doubling cannot overflow before the cap is applied.
int MapData::TotalEmployNum() const {
    int64_t sum = 0;
    for (const auto& r : RegionDatas) sum += r->CurEmployNum(WorkType::daytime);
    return static_cast<int>(std::min<int64_t>(2 * sum, INT32_MAX));
}

// The type is the name of a SceneArea column, and regions whose cell equals targetValue are added
// up. "area_type" with 2 gives the income of the guest rooms.
double MapData::GetIncomeByType(const std::string& type, int targetValue) const {
    double sum = 0;
    for (const auto& r : RegionDatas)
        if (SceneAreaInt(r->RegionId, type) == targetValue) sum += r->TotalIncome();
    return sum;
}

std::vector<std::shared_ptr<RegionData>> MapData::GetReadyRoomDatas() const {
    std::vector<std::shared_ptr<RegionData>> rooms;
    for (const auto& r : RegionDatas)
        if (IsGuestRoom(*r) && r->IsReady()) rooms.push_back(r);
    return rooms;
}

int MapData::GetReadyRoomNum() const { return static_cast<int>(GetReadyRoomDatas().size()); }

// Takes the first room in list order that is large enough, not the best fit. For 3 people and
// ready rooms of capacity 2, 6 and 4, it returns the one for 6. An empty text means that no room
// is suitable.
std::string MapData::GetReadyRoomName(int peopleNum, bool markBusy) {
    for (const auto& r : RegionDatas) {
        if (!IsGuestRoom(*r) || SceneAreaInt(r->RegionId, "room_capacity") < peopleNum || !r->IsReady()) continue;
        const std::string name = r->RegionName;
        // Checking in within the same call marks the room as occupied before the caller gets its
        // name.
        if (markBusy) CheckIn(name);
        return name;
    }
    return "";
}

// Only the Dirty state counts. A room already in Cleaning is passed over, so a room handed to
// ClearRoom is not offered a second time.
std::string MapData::GetDirtyRoomName() const {
    for (const auto& r : RegionDatas)
        if (IsGuestRoom(*r) && r->CurRoomState == RoomCleanState::Dirty) return r->RegionName;
    return "";
}

std::string MapData::GetDirtyRoomNameByFloorName(int floorNum) const {
    for (const auto& r : RegionDatas)
        if (IsGuestRoom(*r) && SceneAreaInt(r->RegionId, "room_floor") == floorNum &&
            r->CurRoomState == RoomCleanState::Dirty)
            return r->RegionName;
    return "";
}

// The flag is changed before the event is fired, because the event carries a freshly counted
// number of ready rooms. The marker is requested even when no region has that name.
void MapData::CheckIn(const std::string& regionName) {
    if (auto r = GlobalDataManater::Instance().GetRegion(regionName)) {
        r->IsEmpty = false;
        Bus().Fire(GameEvents::Msg_UpdateUsedRoomNum, {std::any(GetReadyRoomNum())});
    }
    ChangeCheckInMarker(regionName, true);
}

// Only the occupancy ends here. The cleaning state stays as it was; DirtyRoom is the separate step
// that changes it.
void MapData::CheckOut(const std::string& regionName) {
    if (auto r = GlobalDataManater::Instance().GetRegion(regionName)) {
        r->IsEmpty = true;
        Bus().Fire(GameEvents::Msg_UpdateUsedRoomNum, {std::any(GetReadyRoomNum())});
    }
    ChangeCheckInMarker(regionName, false);
}

void MapData::DirtyRoom(const std::string& regionName) {
    auto r = GlobalDataManater::Instance().GetRegion(regionName);
    if (!r) return;
    r->CurRoomState = RoomCleanState::Dirty;
    ChangeCleanMarker(regionName, true);
}

// The middle step between DirtyRoom and ClearRoomFinish. The dirty marker is left on, and
// ClearRoomFinish takes it off.
void MapData::ClearRoom(const std::string& regionName) {
    if (auto r = GlobalDataManater::Instance().GetRegion(regionName)) r->CurRoomState = RoomCleanState::Cleaning;
}

void MapData::ClearRoomFinish(const std::string& regionName) {
    auto r = GlobalDataManater::Instance().GetRegion(regionName);
    if (!r) return;
    r->CurRoomState = RoomCleanState::Clean;
    ChangeCleanMarker(regionName, false);
    // The hint goes away only after the last dirty room. Rooms still in Cleaning do not hold it
    // back, since GetDirtyRoomName ignores them.
    if (GetDirtyRoomName().empty()) {
        ShowCleanTips(false);
        Bus().Fire(GameEvents::Msg_ShowCleanEvent, {std::any(false)});
    }
    Bus().Fire(GameEvents::Msg_UpdateUsedRoomNum, {std::any(GetReadyRoomNum())});
}

// Finishes dirty rooms and rooms being cleaned in one go. The events follow the loop, so listeners
// see the final state and are told once, even if nothing needed cleaning.
void MapData::ClearAllRoom() {
    for (const auto& r : RegionDatas) {
        if (!IsGuestRoom(*r)) continue;
        if (r->CurRoomState == RoomCleanState::Dirty || r->CurRoomState == RoomCleanState::Cleaning) {
            r->CurRoomState = RoomCleanState::Clean;
            ChangeCleanMarker(r->RegionName, false);
        }
    }
    ShowCleanTips(false);
    Bus().Fire(GameEvents::Msg_ShowCleanEvent, {std::any(false)});
    Bus().Fire(GameEvents::Msg_UpdateUsedRoomNum, {std::any(GetReadyRoomNum())});
}

void MapData::AddRegion(std::shared_ptr<RegionData> region) {
    if (!region) {
        engine::Log::Error("AddRegion: no region");
        return;
    }
    // A region with a known id takes the place of the old one, which keeps ids unique and the list
    // order unchanged. Holders of the old shared pointer keep the old record.
    for (auto& r : RegionDatas) {
        if (r->RegionId == region->RegionId) {
            r = std::move(region);
            return;
        }
    }
    RegionDatas.push_back(std::move(region));
    UpdateIncomeAndPay();
    UpdateBaseMapValue();
    // Comparing for equality makes this fire when the seventh region arrives and not again for the
    // eighth.
    if (GlobalDataManater::Instance().CurMapId() == "1" && RegionDatas.size() == 7)
        Bus().Fire(GameEvents::Msg_TutorialBuildTwice);
}

// An item can affect both groups of totals, so both are recomputed. The staff methods below
// refresh only income and pay.
void MapData::AddItem(const std::string& regionId, const ItemData& item) {
    auto r = FindRegion(regionId);
    if (!r) return;
    r->AddItem(item);
    UpdateIncomeAndPay();
    UpdateBaseMapValue();
}

void MapData::UpdateEmploy(const std::string& regionId, int dayNum, int nightNum) {
    auto r = FindRegion(regionId);
    if (!r) return;
    r->UpdateEmloy(dayNum, nightNum);
    UpdateIncomeAndPay();
}

void MapData::UpdateEmployNum(const std::string& regionId, int addDay, int addNight) {
    auto r = FindRegion(regionId);
    if (!r) return;
    r->UpdateEmployNum(addDay, addNight);
    UpdateIncomeAndPay();
}

// Sums from scratch instead of adjusting the old totals, so repeated calls cannot drift. Both
// members are stored before the event, so a listener never sees a new income beside an old pay.
void MapData::UpdateIncomeAndPay() {
    double income = 0, pay = 0;
    for (const auto& r : RegionDatas) {
        income += r->TotalIncome();
        pay += r->TotalPay();
    }
    TotalIncome = income;
    EmployeePay = pay;
    Bus().Fire(GameEvents::Msg_UpdateProfitRate);
}

// Adds up in 64 bits and clamps the oxygen totals to int, so extreme region values saturate
// instead of wrapping round.
void MapData::UpdateBaseMapValue() {
    int64_t used = 0, supplied = 0, prosperity = 0;
    for (const auto& r : RegionDatas) {
        used += r->ConsumeOxygen;
        supplied += r->SupplyOxygen;
        prosperity += r->Prosperity;
    }
    OxygenNum = static_cast<int>(std::clamp<int64_t>(used, INT32_MIN, INT32_MAX));
    MaxOxygenNum = static_cast<int>(std::clamp<int64_t>(supplied, INT32_MIN, INT32_MAX));
    // Must come before ProsperityNum is overwritten, as it is the change since the last call: from
    // 120 to 150 it gives 30. A second call without changes in between resets it to 0.
    ProsperityAddNum = static_cast<double>(prosperity) - ProsperityNum;
    ProsperityNum = static_cast<double>(prosperity);

    // Fires when at most 2 units of oxygen are left, for example 20 supplied and 18 used. The
    // subtraction is done in 64 bits because the two clamped values can lie further apart than an
    // int can hold.
    if (static_cast<int64_t>(MaxOxygenNum) - OxygenNum <= 2 && GlobalDataManater::Instance().CurMapNum() == 1 &&
        !engine::Prefs::HasKey("UpgradeOxygen") && !Tutorial::TutorialManager::IsTutorial) {
        // The key is stored before the event, so a handler that leads back into this method does
        // not fire it again. It also limits the hint to once per preference store.
        engine::Prefs::SetInt("UpgradeOxygen", 1);
        Bus().Fire(GameEvents::Msg_TutorialStartOxygen);
    }
}

void MapData::UpdateCapacity() { Bus().Fire(GameEvents::Msg_UpdateTotalRoomNum); }

// Anything that is not a list clears the finished rewards, whereas the text overload below keeps
// the old ones when its input is too short.
void MapData::UpdateStarRewards(const Json& srList) {
    std::vector<int> levels;
    if (srList.is_array()) levels = Ints(srList);
    FinishedStarRewards = std::move(levels);
}

void MapData::UpdateStarRewards(const std::string& starRewardData) {
    // Without this test, size() - 2 would wrap round for texts shorter than two characters.
    if (starRewardData.size() < 2) {
        engine::Log::Warning("UpdateStarRewards: not a bracketed list: " + starRewardData);
        return;
    }
    std::vector<int> levels;
    // Cuts off the first and last character without checking that they are brackets: "[1,2,3]"
    // becomes "1,2,3" and then the levels 1, 2 and 3.
    for (const auto& part : ExtensionString::ToStrArray2(starRewardData.substr(1, starRewardData.size() - 2), ','))
        levels.push_back(ExtensionString::ToInt(part));
    FinishedStarRewards = std::move(levels);
}

// With groups 1, 2 and 3 for the map and 1 finished, group 2 is chosen; with all three finished,
// group 3 is chosen and flagged. A map without groups gets id 1, flagged as finished too.
void MapData::ChooseAchieveGroup(const std::vector<int>& finishedAchieveGroups,
                                 const std::vector<int>& finishedSubAchieve) {
    auto rows = Excel().GetRowList("AchievementGroup", "scene_id", MapId);
    for (const RowData* row : rows) {
        const int id = ExtensionString::ToInt(row->id);
        if (std::find(finishedAchieveGroups.begin(), finishedAchieveGroups.end(), id) == finishedAchieveGroups.end()) {
            m_curAchieveGroup = std::make_shared<AchieveGroupData>(AchieveDataDic, id, finishedSubAchieve);
            return;
        }
    }
    const int last = rows.empty() ? 1 : ExtensionString::ToInt(rows.back()->id);
    m_curAchieveGroup = std::make_shared<AchieveGroupData>(AchieveDataDic, last, finishedSubAchieve);
    m_curAchieveGroup->IsFinished = true;
}

// The counters have to be in place before the group is chosen, because the new group is built from
// them. Null data means no progress yet and gives an empty object.
void MapData::InitAchieveGroup(const Json& data, const std::vector<int>& finishedAchieveGroups,
                               const std::vector<int>& finishedSubAchieve) {
    if (data.is_null()) {
        AchieveDataDic = Json::object();
    } else {
        const Json* v = ServerJson::Member(data, "v");
        AchieveDataDic = v && v->is_object() ? *v : Json();
    }
    ChooseAchieveGroup(finishedAchieveGroups, finishedSubAchieve);
}

void MapData::UpdateAchieveGroups(const std::vector<int>& finishedAchieveGroups) {
    // The claimed list may not be set yet; the new group then starts with none claimed.
    const auto& claimed = GlobalDataManater::Instance().FinishSubAchieves;
    ChooseAchieveGroup(finishedAchieveGroups, claimed ? *claimed : std::vector<int>{});
    Bus().Fire(GameEvents::Msg_FinishAchieveGroup);
}

void MapData::UpdateFinishSubAchieve(const std::vector<int>& finishSubAchieves) {
    CurAchieveGroup()->Update(finishSubAchieves);
}

// Replaces all counters by the ones sent, so those missing from the message are gone. The overload
// below changes a single counter.
void MapData::UpdateAchieveData(const Json& data) {
    const Json* v = ServerJson::Member(data, "v");
    AchieveDataDic = v && v->is_object() ? *v : Json();
    CurAchieveGroup()->Update(AchieveDataDic);
    Bus().Fire(GameEvents::Msg_UpdateAchieveData);
}

void MapData::UpdateAchieveData(const std::string& targetType, int num) {
    // Counters can be null after a message without a usable "v"; counting then starts again from
    // an empty object.
    if (!AchieveDataDic.is_object()) AchieveDataDic = Json::object();
    AchieveDataDic[targetType] = num;
    CurAchieveGroup()->Update(AchieveDataDic);
    Bus().Fire(GameEvents::Msg_UpdateAchieveData);
}

// Each call takes off half a second, so it has to run twice a second for the timers to match real
// time.
void MapData::UpdateMapTime() {
    if (ADDoubleBuffData.Seconds > 0) ADDoubleBuffData.Seconds -= 0.5;
    OrderTimeUpdate();
}

void MapData::OrderTimeUpdate() {
    // The last step may go below zero: 0.7 becomes 0.2, then -0.3, and stays there. Readers must
    // therefore test for <= 0, not for equality with 0.
    for (OrderData& slot : orderData)
        if (slot.timeRemaining > 0) slot.timeRemaining -= 0.5;
    for (OrderTransportData& trip : orderTransportDataLs) {
        // Finished trips stay in the list with isInTransit cleared; nothing is removed here, so
        // indexes into the list stay valid.
        if (trip.finishTime <= 0) continue;
        trip.finishTime -= 0.5f;
        if (trip.finishTime <= 0) trip.isInTransit = false;
    }
    // The mall list belongs to the player state, not to this map, so ticking several maps in the
    // same half second would run its timers too fast. Unlike the others, these timers are set to
    // exactly 0 at the end.
    if (auto& market = GlobalDataManater::Instance().curAlpsMallData) {
        for (AlpsMallData& m : *market) {
            if (m.refreshTime <= 0) continue;
            m.refreshTime -= 0.5f;
            if (m.refreshTime <= 0) m.refreshTime = 0;
        }
    }
}
