/*
 * Holds the state of one region on a map: its crews, build countdown, items and production lines.
 * The constructor combines the server's record with table rows and derives the current shift, the
 * oxygen and prosperity totals and the time left. After that UpdateTime drives the region: it
 * counts down, sends income and shift requests at set minutes and announces the end of building
 * through CheckBuildTime. Income and pay are not stored but worked out from the tables on request.
 * A positive SurplusBuildTime means the region is still being built, and much of the code branches
 * on it.
 */
#include "world/RegionData.h"

#include <algorithm>
#include <climits>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/ServerJson.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "startup/net/SocketManager.h"
#include "startup/net/SocketMessage.h"
#include "tasks/ConditionType.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/MapData.h"
#include "world/ModelManager.h"
#include "world/TipsType.h"

namespace {
Manager::ExcelDataHelper& Excel() { return Manager::ExcelDataHelper::Instance(); }

int Cell(const char* table, const std::string& id, const char* column) {
    return ExtensionString::ToInt(Excel().GetValue(table, id, column));
}

// The SceneAreaItemLvNum row of the item's level, or nullptr.
const RowData* LevelRow(const ItemData& item) {
    // The lookup takes two steps: the item's row names a level group, then group and level
    // together pick the row. If several rows fit, the first is used.
    const std::string group = Excel().GetValue("SceneAreaItem", item.ItemId, "level_value");
    auto rows = Excel().GetRowList("SceneAreaItemLvNum", {"group", group, "lv", std::to_string(item.Level)});
    return rows.empty() ? nullptr : rows.front();
}

int RowInt(const RowData* row, const char* column) { return ExtensionString::ToInt(Excel().GetValue(row, column)); }
float RowFloat(const RowData* row, const char* column) {
    return ExtensionString::ToFloat(Excel().GetValue(row, column));
}

// Callers calculate in 64 bits and narrow here, so 3000000000 becomes 2147483647 instead of
// wrapping to a negative number.
int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Seconds a region waits between two shift-change requests.
constexpr double kShiftRequestGap = 10;

// Without a socket manager the request is dropped silently; nothing is queued or tried again.
void Send(std::vector<std::string> request) {
    if (SocketManager* s = SocketManager::instance.Get()) s->SendMsg(std::move(request));
}
}  // namespace

// The order of steps matters. RegionId comes first because the table lookups use it, the finish
// stamp precedes CalBuildTime, the shift list precedes CalCurWordType, and the items precede
// UpdateRegionLvValue.
RegionData::RegionData(const Json& regionData, const std::string& regionId, const Json& regionLvData) {
    const std::string record = "region record " + regionId;
    CurRoomState = RoomCleanState::Clean;
    RegionId = regionId;
    // Set even while building is still going on; only SurplusBuildTime tells the two apart.
    IsBuilded = true;
    IsEmpty = true;
    RegionName = Excel().GetValue("SceneArea", RegionId, "area_id");
    m_earnType = static_cast<RegionEarnType>(Cell("SceneAreaNumber", RegionId, "earn_type"));
    m_earnTimeList = EncodeTimeData("earnTime");
    m_employeeType = ServerJson::Int(ServerJson::Required(regionData, "s", record));
    m_dayEmployeeNum = ServerJson::Int(ServerJson::Required(regionData, "dc", record));
    m_nightEmployeeNum = ServerJson::Int(ServerJson::Required(regionData, "nc", record));
    m_buildFinishTime = ServerJson::Long(ServerJson::Required(regionData, "bt", record));
    CalBuildTime();
    m_shiftTimeList = EncodeTimeData("payTime");
    CalCurWordType();
    BuyedProduceNum = ServerJson::Int(ServerJson::Required(regionData, "q", record));

    if (!regionLvData.is_object()) throw ServerRecordError(record + ": level data is not an object");
    const Json* levels = ServerJson::Member(regionLvData, "L");
    if (levels && levels->is_array()) {
        // The position in "L" is the facility slot and the value is its level. [2, 0, 1] gives an
        // item of level 2 for slot 0 and one of level 1 for slot 2; slot 1 is skipped but still
        // counted, so later slots keep their numbers.
        for (size_t i = 0; i < levels->size(); ++i) {
            const int level = ServerJson::Int((*levels)[i]);
            if (level <= 0) continue;
            auto rows = Excel().GetRowList("SceneAreaFacility", {"regionId", RegionId, "index", std::to_string(i)});
            // A filled slot without a table row stops the construction, whereas a missing level
            // list is only logged and leaves the region without items.
            if (rows.empty())
                throw ServerRecordError(record + ": no SceneAreaFacility row for slot " + std::to_string(i));
            ItemDatas.emplace_back(rows.front()->id, level);
        }
    } else {
        engine::Log::Error("parse regionLvData error!!!");
    }
    UpdateRegionLvValue();

    const Json* produce = ServerJson::Member(regionLvData, "P");
    // A missing "P" is passed on as an empty value, which UpdateProduce treats as a bad list: it
    // logs an error and leaves no lines.
    UpdateProduce(produce ? *produce : Json());
    for (const Json& w : ServerJson::RequiredList(regionLvData, "W", record)) ProduceWaitDatas.push_back(ServerJson::Text(w));
}

// Any shift other than night gives the day crew.
int RegionData::CurEmployNum(WorkType workType) const {
    return workType == WorkType::night ? m_nightEmployeeNum : m_dayEmployeeNum;
}

// Only the day crew counts. The product is formed in 64 bits, so 50000 staff with 50000 customers
// each stops at the int maximum instead of overflowing.
int RegionData::CurAccepNum() const {
    return Saturate(static_cast<int64_t>(m_dayEmployeeNum) * Cell("SceneAreaNumber", RegionId, "customer_num"));
}

bool RegionData::IsReady() const {
    return SurplusBuildTime <= 0 && CurRoomState == RoomCleanState::Clean && IsEmpty;
}

// A line counts as finished at zero or below, which includes lines that came without a finish
// time.
int RegionData::ProduceFinishNum() const {
    return static_cast<int>(
        std::count_if(ProduceDatas.begin(), ProduceDatas.end(), [](const ProduceData& p) { return p.SurplusTime <= 0; }));
}

// Adds up the profits of the items, then scales the sum by a formula that offlineType selects. A
// region still being built earns 0.
double RegionData::TotalIncome() const {
    if (SurplusBuildTime > 0) return 0;
    float p = 0, q = 0;
    for (const ItemData& item : ItemDatas) {
        // Only items of profit type 1 bring income. For type 2 the same "profit" column is oxygen
        // supply, which UpdateRegionLvValue adds up.
        if (Cell("SceneAreaItem", item.ItemId, "profit_type") != 1) continue;
        const RowData* row = LevelRow(item);
        p += RowFloat(row, "profit");
        q += RowFloat(row, "profit_2");
    }

    const int offlineType = Cell("SceneAreaNumber", RegionId, "offlineType");
    // Types without a formula below return the plain sum, before the map's numbers are needed.
    if (offlineType < 2 || offlineType > 7) return p;

    auto& player = GlobalDataManater::Instance();
    std::shared_ptr<MapData> map = player.GetCurMapData();
    const int64_t c = map->CurrentCapacity;
    const int64_t r = map->CurrentRoomNum;
    // With a capacity of 20 and 4 rooms, f is 8. It drops below zero when three times the rooms
    // exceed the capacity, and nothing here cuts it off.
    const int64_t f = c - 3 * r;
    const float t = ExtensionString::ToFloat(Excel().GetValue("SceneNumber", player.CurMapId(), "time_limit"));
    // t is the divisor in the formulas below, and dividing a float by zero would give infinity or
    // NaN.
    if (t == 0) {
        engine::Log::Warning("region " + RegionId + ": time_limit of map " + player.CurMapId() +
                             " is 0, so its income rate counts 0");
        return 0;
    }
    const int64_t n = CurAccepNum();
    auto cost = [](const char* id) -> int64_t { return Cell("Cost", id, "numValue"); };

    // Single precision, left to right, with the integer factors multiplied as integers.
    float v = 0;
    switch (offlineType) {
        case 2:
            // With p = 10, f = 8, r = 4 and t = 60 this is 10 * 2 * 12 * 720 / 60 = 2880.
            v = p * 2.0f * static_cast<float>(f + r) * 720.0f / t;
            break;
        // This income depends on other regions: it uses the customers accepted by all regions of
        // type 4 or 5 on the map.
        case 3: {
            int64_t a = 0;
            for (const auto& region : map->RegionDatas) {
                const int kind = Cell("SceneAreaNumber", region->RegionId, "offlineType");
                if (kind == 4 || kind == 5) a += region->CurAccepNum();
            }
            v = p * static_cast<float>(a) * 720.0f / t;
            break;
        }
        case 4:
            v = p * static_cast<float>(cost("801") * n) * 720.0f / t;
            break;
        case 5:
            // Only the q part is scaled; p is added once. With p = 100, q = 2, cost times n = 10
            // and t = 60 the result is 100 + 240 = 340.
            v = p + q * static_cast<float>(cost("803") * n) * 720.0f / t;
            break;
        case 6:
            v = p * static_cast<float>(cost("802") * f) * 720.0f / t;
            break;
        case 7:
            v = p * static_cast<float>(f) * 720.0f / t;
            break;
    }
    return v;
}

// Multiplies the number of pay periods by the price per employee and by the staff of both shifts.
// With a period of 240, a price of 5 and 4 employees it is 3 * 5 * 4 = 60.
double RegionData::TotalPay() const {
    if (SurplusBuildTime > 0) return 0;
    const int cd = Cell("SceneAreaNumber", RegionId, "staff_expense_cd");
    // Whole-number division drops a started period: 100 gives 7, and anything above 720 gives 0.
    // Values below 1 are caught first, which also avoids dividing by zero.
    const int k = cd >= 1 ? 720 / cd : 0;
    const float price = ExtensionString::ToFloat(
        Excel().GetValue("SceneAreaStaffSpecies", std::to_string(m_employeeType), "settlement_price"));
    const int64_t staff = static_cast<int64_t>(m_dayEmployeeNum) + m_nightEmployeeNum;
    return static_cast<float>(k) * price * static_cast<float>(staff);
}

int RegionData::TotalCapacity() const { return IsBuilded ? Cell("SceneAreaNumber", RegionId, "gambler_num") : 0; }

// True only in a listed minute and only for the two earn types with fixed times. The match is
// exact, so a minute that was skipped is not made up for later.
bool RegionData::CalEarn(int totalMinutes) const {
    if (m_earnType != RegionEarnType::FixTime && m_earnType != RegionEarnType::Mixed) return false;
    return std::find(m_earnTimeList.begin(), m_earnTimeList.end(), totalMinutes) != m_earnTimeList.end();
}

// Not a mere query: in a listed minute it flips the stored shift and returns the new one. A second
// call in the same minute would flip it back, so UpdateTime spaces the calls out. On false,
// workType is daytime whatever the real shift is.
bool RegionData::CalShift(int totalMinutes, WorkType& workType) {
    workType = WorkType::daytime;
    if (SurplusBuildTime > 0) return false;
    if (std::find(m_shiftTimeList.begin(), m_shiftTimeList.end(), totalMinutes) == m_shiftTimeList.end()) return false;
    m_curWorkType = m_curWorkType == WorkType::daytime ? WorkType::night : WorkType::daytime;
    workType = m_curWorkType;
    return true;
}

// Turns "8_0|20_30" into minutes of the day, 480 and 1230. Parts that don't have exactly two
// fields are skipped, so the result can be shorter than the cell suggests.
std::vector<int> RegionData::ParseTimeList(const std::string& cell) {
    std::vector<int> minutes;
    for (const std::string& part : ExtensionString::ToStrArray2(cell, '|')) {
        auto hm = ExtensionString::ToStrArray2(part, '_');
        if (hm.size() != 2) continue;
        minutes.push_back(ExtensionString::ToInt(hm[0]) * 60 + ExtensionString::ToInt(hm[1]));
    }
    return minutes;
}

std::vector<int> RegionData::EncodeTimeData(const std::string& key) const {
    return ParseTimeList(Excel().GetValue("SceneArea", RegionId, key));
}

// Items are matched by Id, not ItemId: a known one is replaced, a new one appended. The result is
// true only for a new one, and the totals are worked out again in both cases.
bool RegionData::AddItem(const ItemData& item) {
    bool added = true;
    auto it = std::find_if(ItemDatas.begin(), ItemDatas.end(), [&](const ItemData& i) { return i.Id == item.Id; });
    if (it != ItemDatas.end()) {
        *it = item;
        added = false;
    } else {
        ItemDatas.push_back(item);
    }
    UpdateRegionLvValue();
    return added;
}

// Sets absolute crew numbers and announces them, while UpdateEmployNum adds differences and sends
// no message.
void RegionData::UpdateEmloy(int dayNum, int nightNum) {
    m_dayEmployeeNum = dayNum;
    m_nightEmployeeNum = nightNum;
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateEmployNum,
                                      {std::any(RegionName), std::any(m_dayEmployeeNum), std::any(m_nightEmployeeNum),
                                       std::any(static_cast<int>(m_curWorkType))});
}

void RegionData::UpdateEmployNum(int addDay, int addNight) {
    m_dayEmployeeNum = Saturate(static_cast<int64_t>(m_dayEmployeeNum) + addDay);
    m_nightEmployeeNum = Saturate(static_cast<int64_t>(m_nightEmployeeNum) + addNight);
}

// Replaces all production lines. Anything but an array empties the list, while an exception thrown
// by a bad element leaves the old lines as they were.
void RegionData::UpdateProduce(const Json& produceList) {
    if (!produceList.is_array()) {
        ProduceDatas.clear();
        engine::Log::Error("parse regionProduceData error!!!");
        return;
    }
    // Read whole before it replaces the old lines.
    std::vector<ProduceData> lines;
    const int64_t now = GlobalDataManater::Instance().GetCurServerTimeStamp();
    for (const Json& element : produceList) {
        ProduceData line;
        line.RecipeId = ServerJson::Text(ServerJson::Required(element, "r", "production line"));
        line.FinishTime = ServerJson::Long(ServerJson::Required(element, "t", "production line"));
        // A line without a finish time gets 0 and so counts as finished. A finish 60 seconds ahead
        // of now gives 60.
        line.SurplusTime = line.FinishTime > 0 ? static_cast<float>(ServerJson::StampDiff(line.FinishTime, now)) : 0.0f;
        lines.push_back(std::move(line));
    }
    ProduceDatas = std::move(lines);
}

// Starts afresh each time instead of adding differences, so it can be called after any change to
// ItemDatas. Consumption begins with the region's own base value; supply and prosperity come from
// items alone.
void RegionData::UpdateRegionLvValue() {
    ConsumeOxygen = Cell("SceneAreaNumber", RegionId, "consume");
    SupplyOxygen = 0;
    Prosperity = 0;
    for (const ItemData& item : ItemDatas) {
        const RowData* row = LevelRow(item);
        ConsumeOxygen += RowInt(row, "consume_total");
        if (Cell("SceneAreaItem", item.ItemId, "profit_type") == 2) SupplyOxygen += RowInt(row, "profit");
        Prosperity += RowInt(row, "prosperity_total");
    }
}

// A stamp of zero or below is copied unchanged, so the region counts as built without asking the
// clock.
void RegionData::CalBuildTime() {
    if (m_buildFinishTime > 0)
        SurplusBuildTime = static_cast<double>(
            ServerJson::StampDiff(m_buildFinishTime, GlobalDataManater::Instance().GetCurServerTimeStamp()));
    else
        SurplusBuildTime = static_cast<double>(m_buildFinishTime);
}

// The list holds shift changes in rising order, beginning with the start of the day shift. Fewer
// than two entries mean daytime.
void RegionData::CalCurWordType() {
    if (m_shiftTimeList.size() < 2) {
        m_curWorkType = WorkType::daytime;
        return;
    }
    const int t = GlobalDataManater::Instance().TotalMinutes();
    for (size_t i = 1; i < m_shiftTimeList.size(); ++i) {
        // With 480 and 1200, minute 600 is below entry 1 and gives day, while 1300 passes the loop
        // and gives night. Minute 100 also gives day, because the loop starts at entry 1.
        if (t < m_shiftTimeList[i]) {
            m_curWorkType = i % 2 == 1 ? WorkType::daytime : WorkType::night;
            return;
        }
    }
    m_curWorkType = WorkType::night;
}

// Announces a finished build with the full set of messages. While building is still going on, only
// unlock makes it send one, carrying the time left.
void RegionData::CheckBuildTime(bool unlock) {
    auto& bus = MsgDispatcher::GetInstance();
    if (SurplusBuildTime <= 0) {
        bus.Fire(GameEvents::Msg_UpdateTotalRoomNum);
        bus.Fire(GameEvents::Msg_unlockRegionSuccess, {std::any(RegionName), std::any(SurplusBuildTime)});
        bus.Fire(GameEvents::Msg_BuildRegion, {std::any(RegionId), std::any(1), std::any(RegionName)});
        // A receiver may change the items; announce those present when the build ended.
        const std::vector<ItemData> items = ItemDatas;
        for (const ItemData& item : items)
            bus.Fire(GameEvents::Msg_UpdateTask, {std::any(static_cast<int>(ConditionType::ItemAmount)),
                                                  std::any(item.ItemId), std::any(item.Level)});
        // The numbers don't change here; the call is made for the message it sends.
        UpdateEmloy(m_dayEmployeeNum, m_nightEmployeeNum);
        GlobalDataManater::Instance().CheckServerTutorial(RegionName);
    } else if (unlock) {
        bus.Fire(GameEvents::Msg_unlockRegionSuccess, {std::any(RegionName), std::any(SurplusBuildTime)});
    }
}

// Each call takes half a second off the countdowns, so it has to run twice a second for them to
// keep time. Regions on other maps only count down: they send no requests and no messages.
void RegionData::UpdateTime(bool isCurMap, bool isActivityScene, const std::string& activityId) {
    if (isCurMap && SurplusBuildTime <= 0) {
        auto& player = GlobalDataManater::Instance();
        const int t = player.TotalMinutes();
        if (CalEarn(t)) {
            if (isActivityScene)
                Send({SocketMessage::Net_activityFixTimeIncome, activityId, RegionId});
            else
                Send({SocketMessage::Net_fixTimeIncome, RegionId});
        }

        const std::vector<int> open = EncodeTimeData("openTime");
        // Needs exactly an opening and a closing minute; with any other number of entries no open
        // or close message is sent.
        if (open.size() == 2) {
            if (t == open[0])
                MsgDispatcher::GetInstance().Fire(GameEvents::Msg_RegionOpenState, {std::any(RegionName), std::any(true)});
            else if (t == open[1])
                MsgDispatcher::GetInstance().Fire(GameEvents::Msg_RegionOpenState, {std::any(RegionName), std::any(false)});
        }

        // Real time, so that neither the time scale nor a scene change stretches or cuts the wait.
        const double now = engine::Time::RealtimeSinceStartup();
        // Zero means that no shift request has been sent yet, so the first one doesn't have to
        // wait.
        const bool waited = shiftTimeCheck == 0 || now - shiftTimeCheck >= kShiftRequestGap;
        WorkType shift = WorkType::daytime;
        // CalShift must stay last. It flips the shift when it succeeds, and the tests before it
        // keep that from happening during the wait or the tutorial.
        if (waited && !Tutorial::TutorialManager::IsTutorial && CalShift(t, shift)) {
            shiftTimeCheck = now;
            if (isActivityScene)
                Send({SocketMessage::Net_activityPay, activityId, RegionId});
            else
                Send({SocketMessage::Net_employPay, RegionId});
            // A shift change in the rest area also asks for cleaning, but only if the map has
            // dirty rooms.
            if (RegionName == "rest_area" && !player.GetCurMapData()->GetDirtyRoomName().empty()) {
                if (ModelManager* mm = ModelManager::Instance.Get()) mm->CreatTips("rest_area", TipsType::Clean, true);
                MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ShowCleanEvent, {std::any(true)});
            }
        }
    }

    if (SurplusBuildTime > 0) {
        SurplusBuildTime -= 0.5;
        // Reached once per countdown, since a value at or below zero no longer enters this block.
        // A start of 0.3 ends at -0.2, hence the test for zero or less.
        if (SurplusBuildTime <= 0 && isCurMap) CheckBuildTime(false);
    }

    for (ProduceData& line : ProduceDatas)
        if (line.SurplusTime > 0) line.SurplusTime -= 0.5f;
}

void RegionData::AddServerTimeListener() {
    MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_UpdateServerTime, this);
}

void RegionData::RemoveServerTimeListener() {
    MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_UpdateServerTime, this);
}

// Corrects the countdown once. It unsubscribes on the first server time, so AddServerTimeListener
// must be called again for another correction.
bool RegionData::OnMsgHandler(const std::string& msgName, const std::vector<std::any>&) {
    if (msgName == GameEvents::Msg_UpdateServerTime) {
        RemoveServerTimeListener();
        CalBuildTime();
        engine::Log::Info("buil region name:" + RegionName);
    }
    return false;
}
