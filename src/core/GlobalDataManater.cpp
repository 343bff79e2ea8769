/*
 * Runs two clocks and answers lookups over the map registry. The server clock is a received second
 * count plus the local time passed since then; the game clock is an hour and minute that InitTime
 * derives from the account's age and UpdateTime moves on by one minute per call. InitTime reads
 * m_curServerTime and m_createUserTime, so both must be set before it runs. UpdateTime also drives
 * the registered maps and their regions, and SetGameTime goes through it, so a time jump ticks
 * them once too.
 */
#include "core/GlobalDataManater.h"

#include <cmath>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/WallClock.h"
#include "hud/ServiceUpManage.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/DataManager.h"
#include "world/MapData.h"
#include "world/RegionData.h"

using namespace std::chrono;

const GlobalDataManater::DateTime GlobalDataManater::BASE_TIME =
    time_point_cast<milliseconds>(sys_days{year{2010} / January / 1});

namespace {
// The % operator keeps the sign of its left side, so one modulus is added before the second
// reduction: -3 with m = 24 gives -3, then 21. Needs m above 0.
int PositiveMod(int64_t value, int m) { return static_cast<int>(((value % m) + m) % m); }

// Round to the nearest integer, halves to the even one.
int64_t RoundHalfEven(double v) {
    // Casting a NaN or a value outside the int64_t range is undefined behaviour, so these cases
    // are settled before the cast. In range, 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(v)) return 0;
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    double r = std::nearbyint(v);  // the default rounding mode rounds halves to even
    return static_cast<int64_t>(r);
}
}  // namespace

GlobalDataManater::GlobalDataManater() {
    OriginHour = 9;
    m_mapId = "1";
}

int GlobalDataManater::CurMapNum() const {
    int n = 0;
    for (const auto& [id, map] : m_mapDataDic)
        if (!map->IsActivityScene) ++n;
    return n;
}

std::shared_ptr<MapData> GlobalDataManater::GetMapData(const std::string& mapId) const {
    if (const auto* map = m_mapDataDic.get(mapId)) return *map;
    return std::make_shared<MapData>();
}

// A miss changes the registry: the empty record becomes the last entry, so LastestMapId returns
// the current map afterwards. GetRegion, IsVipEnd and UpdateTime can all cause this.
std::shared_ptr<MapData> GlobalDataManater::GetCurMapData() {
    if (const auto* map = m_mapDataDic.get(m_mapId)) return *map;
    auto map = std::make_shared<MapData>();
    m_mapDataDic[m_mapId] = map;
    return map;
}

// The latest map is the one registered last, not the one with the highest id.
std::string GlobalDataManater::LastestMapId() const {
    const std::string id = m_mapDataDic.empty() ? "1" : m_mapDataDic.back().first;
    engine::Log::Info("lastestId:" + id);
    return id;
}

// Searches the current map only. The first region with the name wins, and callers must handle
// null.
std::shared_ptr<RegionData> GlobalDataManater::GetRegion(const std::string& regionName) {
    for (const auto& r : GetCurMapData()->RegionDatas)
        if (r->RegionName == regionName) return r;
    return nullptr;
}

// Starts from the region's own consume and adds consume_total for each item with a level above 0.
// Items are looked up by area name in DataManager's MapDetails; without an entry there the
// region's own figure is the whole result.
int GlobalDataManater::CalRegionConsume(const std::string& regionId) const {
    auto& tables = Manager::ExcelDataHelper::Instance();
    int consume = ExtensionString::ToInt(tables.GetValue("SceneAreaNumber", regionId, "consume"));
    const std::string areaName = tables.GetValue("SceneArea", regionId, "area_id");
    const ItemDetailsList* items = DataManager::Instance().MapDetails->MapItemDetails.get(areaName);
    if (!items) return consume;
    for (const auto& item : *items) {
        if (!item || item->ModelLevel <= 0) continue;
        const std::string group = tables.GetValue("SceneAreaItem", std::to_string(item->ItemID), "level_value");
        // The item names its level group, and group and level together pick the row. The first
        // match is used; an item with no match adds nothing.
        auto rows = tables.GetRowList("SceneAreaItemLvNum", {"group", group, "lv", std::to_string(item->ModelLevel)});
        if (!rows.empty()) consume += ExtensionString::ToInt(tables.GetValue(rows.front(), "consume_total"));
    }
    return consume;
}

// The area name is matched together with the current map id, so the result depends on m_mapId. An
// unknown area costs 0.
int GlobalDataManater::CalRegionConsumeByName(const std::string& regionName) const {
    auto rows = Manager::ExcelDataHelper::Instance().GetRowList("SceneArea", {"area_id", regionName, "scene_id", m_mapId});
    return rows.empty() ? 0 : CalRegionConsume(rows.front()->id);
}

// False in three cases: no manager data yet, an id that is not listed, or an id listed as false.
bool GlobalDataManater::HaveManagerOf(int id) const {
    if (!m_dicManagerData) return false;
    auto it = m_dicManagerData->find(id);
    return it != m_dicManagerData->end() && it->second;
}

int GlobalDataManater::GetCardPropNum() const {
    if (!CardData) return 0;
    const int* n = CardData->get("100");
    return n ? *n : 0;
}

// The buff counts as running only with both a positive id and seconds left.
bool GlobalDataManater::IsVipEnd() {
    const BuffData& buff = GetCurMapData()->ADDoubleBuffData;
    return !(ExtensionString::ToInt(buff.Id) > 0 && buff.Seconds > 0);
}

// The key is stored before the tutorial is fired or put off, so a second call for the same kind of
// area returns early. With a shop or card page open only a flag is set, and no message is sent
// from here.
void GlobalDataManater::CheckServerTutorial(const std::string& areaName) {
    if (m_mapId != "1") return;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    const bool pageOpen = hud && hud->IsOpenShopOrCardPage();
    if (areaName == "service_table") {
        if (engine::Prefs::HasKey("ServerTutorial")) return;
        engine::Prefs::SetInt("ServerTutorial", 1);
        if (pageOpen)
            SetServiceTutorialDelay = true;
        else
            MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialStartServer);
    } else if (areaName.find("guest_room") != std::string::npos) {
        // Both kinds of area keep their own key, so one tutorial does not use up the other. Any
        // name containing "guest_room" gets here.
        if (engine::Prefs::HasKey("CardTutorial")) return;
        engine::Prefs::SetInt("CardTutorial", 1);
        if (pageOpen)
            SetCardTutorialDelay = true;
        else
            MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialStartCard);
    }
}

// ---- Server clock ----

GlobalDataManater::DateTime GlobalDataManater::LocalNow() {
    // The UTC offset is added to the count itself, so the value reads as local wall time although
    // its type is sys_time. An offset of 7200 s adds 7,200,000 ms.
    return DateTime{milliseconds{engine::WallClock::NowMillis() + int64_t{engine::WallClock::UtcOffsetSeconds()} * 1000}};
}

// The two values form a pair: later readings add the local time passed since m_loginLocalTime to
// m_curServerTime. Changing one without the other shifts the server clock.
void GlobalDataManater::UpdateServerTime(int64_t serverTime) {
    m_loginLocalTime = LocalNow();
    m_curServerTime = serverTime;
}

// The added 0.5 makes a started second count as a whole one: 100 received and 0.3 s passed give
// 100.8, rounded to 101.
int64_t GlobalDataManater::GetCurServerTimeStamp() const {
    const double elapsed = duration<double>(LocalNow() - m_loginLocalTime).count();
    return RoundHalfEven(elapsed + static_cast<double>(m_curServerTime) + 0.5);
}

GlobalDataManater::DateTime GlobalDataManater::GetCurrServerTime() const {
    return BASE_TIME + (LocalNow() - m_loginLocalTime) + seconds{m_curServerTime};
}

// Second 86400 is 2010-01-02 00:00.
GlobalDataManater::DateTime GlobalDataManater::GetSpecServerTime(int64_t time) { return BASE_TIME + seconds{time}; }

int64_t GlobalDataManater::GetTimeStamp(DateTime time) {
    return RoundHalfEven(static_cast<double>(time.time_since_epoch().count()) / 1000.0);
}

// Both sides are local seconds since 1970. Server times count from 2010 and must not be mixed in
// here.
int64_t GlobalDataManater::GetRunTime() const { return GetTimeStamp(LocalNow()) - operaStartTime; }

// ---- Game clock ----

void GlobalDataManater::InitTime() {
    // In the tutorial the clock starts exactly at the origin; the saved origin and the account's
    // age are ignored.
    if (Tutorial::TutorialManager::IsTutorial) {
        m_curHour = PositiveMod(OriginHour, HoursOneDay);
        m_curMinute = PositiveMod(OriginMinute, MinutesOneHour);
        return;
    }
    // The saved form is "hour_minute": "9_30" gives 9 and 30, and a text without the separator
    // gives minute 0.
    if (engine::Prefs::HasKey("OriginTime")) {
        auto parts = ExtensionString::ToStrArray2(engine::Prefs::GetString("OriginTime"), '_');
        OriginHour = ExtensionString::ToInt(parts[0]);
        OriginMinute = parts.size() > 1 ? ExtensionString::ToInt(parts[1]) : 0;
    }
    // Uses the server time as received, without the local time passed since then.
    int64_t since = m_curServerTime - m_createUserTime;
    if (since < 0) {
        engine::Log::Warning("InitTime: account created after the server time; the clock starts at its origin");
        since = 0;
    }
    // Two game minutes per second, through a single-precision float. Only the minute of the
    // day matters, so the count is reduced to one day before it becomes an integer.
    const double elapsed = std::fmod(std::trunc(static_cast<double>(static_cast<float>(since) * 2.0f)), 1440.0);
    // With an origin of 9:00 and an account 3700 s old, 7400 game minutes reduce to 200, and 540 +
    // 200 = 740 gives 12:20.
    const int64_t total = int64_t{OriginMinute} + static_cast<int64_t>(elapsed);
    // (OriginHour + total / 60) mod 24 and total mod 60, read on whole minutes of the day so
    // that a stored origin out of range still gives a clock within the day.
    const int64_t minutes = int64_t{OriginHour} * MinutesOneHour + total;
    // The minute comes first because taking it off leaves an exact multiple of 60, which also
    // divides correctly below zero: -10 gives minute 50, then -60 / 60 = -1, which is hour 23.
    m_curMinute = PositiveMod(minutes, MinutesOneHour);
    m_curHour = PositiveMod((minutes - m_curMinute) / MinutesOneHour, HoursOneDay);
}

void GlobalDataManater::UpdateTime() {
    if (++m_curMinute >= MinutesOneHour) {
        m_curMinute = 0;
        if (++m_curHour >= HoursOneDay) m_curHour = 0;
    }

    // The current map is ticked here, and the loop below leaves it out so that it does not advance
    // twice. Regions are ticked in the loop for every map, the current one included.
    GetCurMapData()->UpdateMapTime();

    // Ticks may register or replace maps and regions; walk copies.
    std::vector<std::pair<std::string, std::shared_ptr<MapData>>> maps(m_mapDataDic.begin(), m_mapDataDic.end());
    for (const auto& [id, map] : maps) {
        const bool isCur = id == m_mapId;
        if (!isCur) {
            map->UpdateMapTime();
            // Each tick adds one for a map the player is not on; a negative count is lifted to 0.
            map->OfflineSeconds = std::max<int64_t>(0, map->OfflineSeconds + 1);
        }
        const std::string activityId = std::to_string(map->ActivityID);
        const std::vector<std::shared_ptr<RegionData>> regions = map->RegionDatas;
        for (const auto& region : regions) region->UpdateTime(isCur, map->IsActivityScene, activityId);
    }
}

void GlobalDataManater::SetGameTime(int h, int m) {
    int dh = h - m_curHour;
    if (dh < 0) dh += HoursOneDay;
    int dm = m - m_curMinute;
    if (dm < 0) dm += MinutesOneHour;
    int skipH = dh, skipM = dm;
    if (dm > MinutesOneHour) {
        skipH = dh + 1;
        skipM = dm - MinutesOneHour;
    }
    engine::Log::Info("setTime1:" + std::to_string(skipH) + ", skipM:" + std::to_string(skipM) +
                      ", originH:" + std::to_string(OriginHour) + ", originM:" + std::to_string(OriginMinute));
    OriginHour = PositiveMod(int64_t{OriginHour} + skipH, HoursOneDay);
    OriginMinute = PositiveMod(int64_t{OriginMinute} + skipM, MinutesOneHour);
    // Stored in the form that InitTime reads back at the next start.
    engine::Prefs::SetString("OriginTime", std::to_string(OriginHour) + "_" + std::to_string(OriginMinute));
    engine::Log::Info("setTime2:" + std::to_string(OriginHour) + "_" + std::to_string(OriginMinute));

    m_curHour = PositiveMod(h, HoursOneDay);
    // UpdateTime adds one minute, so the clock lands a minute before the target and the next
    // regular tick reaches it: 6:30 sets 28, then 29.
    m_curMinute = m - 2;
    UpdateTime();
    // A target minute below 1 would leave the clock before the hour; borrow it from the hour.
    if (m_curMinute < 0) {
        // A target of 6:00 arrives here as 6 h and -1 min: 359 minutes, so 5:59. For 0:00 the
        // total wraps from -1 to 1439, so 23:59.
        const int total = PositiveMod(int64_t{m_curHour} * MinutesOneHour + m_curMinute, HoursOneDay * MinutesOneHour);
        m_curHour = total / MinutesOneHour;
        m_curMinute = total % MinutesOneHour;
    }
}

// Touches only regions with build time left. CalBuildTime runs on every map, CheckBuildTime
// follows it on the current map alone. The walk uses copies, so changes to the lists during these
// calls do not disturb it.
void GlobalDataManater::ResetTime(float) {
    engine::Log::Info("resetTime");
    std::vector<std::pair<std::string, std::shared_ptr<MapData>>> maps(m_mapDataDic.begin(), m_mapDataDic.end());
    for (const auto& [id, map] : maps) {
        const std::vector<std::shared_ptr<RegionData>> regions = map->RegionDatas;
        for (const auto& region : regions) {
            if (region->SurplusBuildTime <= 0) continue;
            region->CalBuildTime();
            if (id == m_mapId) region->CheckBuildTime(true);
        }
    }
}
