// The handlers of the server's replies that update the player state: currencies, player
// data, gifts, daily counters, maps, areas, facility levels, staff, offline earnings, buffs,
// materials, achievements, the activity's chests and ranks, and the mail box.
#include <algorithm>
#include <any>
#include <climits>
#include <memory>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LogUtil_dvk.h"
#include "core/MsgDispatcher.h"
#include "core/ReplyFields.h"
#include "core/ServerJson.h"
#include "core/TaskletManager.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "hud/ServiceUpManage.h"
#include "shop/MailState.h"
#include "startup/net/SocketManager.h"
#include "startup/net/SocketMessage.h"
#include "startup/platform/AdManager.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/ItemData.h"
#include "world/MapData.h"
#include "world/RegionData.h"
#include "world/WorkType.h"

namespace {

using Json = GlobalDataManater::Json;
using Fields = std::vector<std::string>;

MsgDispatcher& Bus() { return MsgDispatcher::GetInstance(); }

// Turns the area id of a reply into its "area_id" text from the SceneArea table. Messages to the
// bus and CurEmployNum take this name, while AddItem, UpdateEmploy and UpdateEmployNum of the map
// take the raw id.
std::string AreaName(const std::string& areaId) {
    return Manager::ExcelDataHelper::Instance().GetValue("SceneArea", areaId, "area_id");
}

// A server text in a log line, cut short: a field may be as long as a line.
std::string Shown(const std::string& text) { return text.size() <= 64 ? text : text.substr(0, 64) + "..."; }

// The index counts from 0 over the whole reply, so "field 4" in the log is the fifth element.
std::string NotANumber(const char* handler, size_t index, const std::string& text) {
    return std::string(handler) + " data error: field " + std::to_string(index) + " is not a number: " + Shown(text);
}

// The numbers of these replies are the server's figures, which the client follows: one that
// does not parse is logged and read as 0, and the rest of the reply still applies.
void ReadAsZero(const char* handler, const Fields& fields, size_t index) {
    engine::Log::Warning(NotANumber(handler, index, fields[index]) + ", read as 0");
}

// Like its int and double siblings below, this indexes the fields without a bounds check: the
// caller must have compared the size first.
int64_t WholeOrZero(const char* handler, const Fields& fields, size_t index) {
    int64_t v = 0;
    if (!ReplyFields::ReadLong(fields[index], v)) ReadAsZero(handler, fields, index);
    return v;
}

int IntOrZero(const char* handler, const Fields& fields, size_t index) {
    int v = 0;
    if (!ReplyFields::ReadInt(fields[index], v)) ReadAsZero(handler, fields, index);
    return v;
}

double DecimalOrZero(const char* handler, const Fields& fields, size_t index) {
    double v = 0;
    if (!ReplyFields::ReadDouble(fields[index], v)) ReadAsZero(handler, fields, index);
    return v;
}

// Empty only for text that is not JSON. Valid JSON of another kind, such as a number where a list
// is expected, comes through, so the callers test is_object or is_array themselves.
std::optional<Json> ParseOrLog(const std::string& text, const char* what) {
    auto value = ReplyFields::Parse(text);
    if (!value) engine::Log::Error(std::string(what) + " data error: not JSON: " + Shown(text));
    return value;
}

// Does nothing while there is no AdManager instance.
void OpenRatingPrompt() {
    if (AdManager* ads = AdManager::instance.Get()) ads->LikeButtonClick();
}

// Clamps instead of wrapping: 3000000000 becomes 2147483647. Callers add and subtract in int64_t
// first, so the sum itself cannot overflow before it gets here.
int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

std::vector<int> Ints(const Json& list) {
    std::vector<int> out;
    for (const Json& v : list) out.push_back(ServerJson::Int(v));
    return out;
}

}  // namespace

// ---- Player and currencies ----

void GlobalDataManater::UpdateGameValue(const std::vector<std::string>& fields) {
    // The kind is in field 3 and the value in field 4, hence at least five fields. A kind other
    // than "scene", "zuan" or "gold" changes nothing and fires nothing.
    if (fields.size() < 5) {
        LogUtil_dvk::LogSocket("UpdateGameValue data len error!!!");
        return;
    }
    const std::string& kind = fields[3];
    const std::string& value = fields[4];
    if (kind == "scene") {
        // Checked before either id is written, so a refused value leaves both the current and the
        // previous map as they were.
        if (!ReplyFields::IsMapId(value)) {
            engine::Log::Error("UpdateGameValue data error: the map id is not digits only, the map stays " + m_mapId +
                               ": " + Shown(value));
            return;
        }
        // The old id must be saved before it is overwritten, and the message goes out last so that
        // receivers already find the new current map.
        PrevMapId = m_mapId;
        m_mapId = value;
        Bus().Fire(GameEvents::Msg_changeScene, {std::any(value)});
    } else if (kind == "zuan" || kind == "gold") {
        (kind == "zuan" ? m_diamondNum : m_goldNum) = IntOrZero("UpdateGameValue", fields, 4);
        Bus().Fire(GameEvents::Msg_updateMapValue, {std::any(fields[1])});
    }
}

// Only keys "0" and "3" have an effect; other keys are ignored.
void GlobalDataManater::UpdatePlayerValue(const std::string& key, const std::string& value) {
    if (key == "0") {
        m_playerHeadId = value;
        Bus().Fire(GameEvents::Msg_UpdatePlayerHead);
    } else if (key == "3") {
        int index = 0;
        if (!ReplyFields::ReadInt(value, index))
            engine::Log::Warning("UpdatePlayerValue data error: the tutorial index is not a number: " + Shown(value) +
                                 ", read as 0");
        TutorialIndex = index;
    }
}

// Chooses by the record's "T" which part of the player state to update; a record without "T" is
// ignored. It may throw on a malformed record, so it is called through UpdateGiftValue, which
// catches.
void GlobalDataManater::ApplyGift(const Json& gift) {
    static constexpr const char* kRecord = "gift record";
    const Json* type = ServerJson::Member(gift, "T");
    if (!type) return;
    const std::string kind = ServerJson::Text(*type);
    if (kind == "2") {
        // The record's own time "t" decides whether its reward list still applies: it is compared
        // with the last synchronised server time, not with the device clock.
        const int64_t stamp = ServerJson::Long(ServerJson::Required(gift, "t", kRecord));
        const int today = ReplyFields::DayOfMonth(m_curServerTime);
        const int giftDay = ReplyFields::DayOfMonth(stamp);
        engine::Log::Info("time1:" + std::to_string(today));
        engine::Log::Info("time2:" + std::to_string(giftDay));
        if (today == giftDay) {
            const bool taken = ServerJson::Int(ServerJson::Required(gift, "h", kRecord)) == 1;
            // The ids are collected aside and both members are assigned only afterwards, so a bad
            // record that throws halfway leaves the flag and the list unchanged.
            std::vector<std::string> rewarded;
            for (const Json& id : ServerJson::RequiredList(gift, "f", kRecord)) rewarded.push_back(ServerJson::Text(id));
            ReceiveDayActivityReward = taken;
            FinishedDayTaskList = std::move(rewarded);
        } else {
            FinishedDayTaskList.clear();
        }
    } else if (kind == "42") {
        // The record is kept whole and unparsed.
        CardGiftList = gift;
    } else if (kind == "43") {
        const Json* owned = ServerJson::Member(gift, "h");
        if (owned && owned->is_array()) {
            // Ids are only added here: those from earlier records stay true, and a repeated id has
            // no further effect.
            if (!m_dicManagerData) m_dicManagerData.emplace();
            for (const Json& id : *owned) (*m_dicManagerData)[ServerJson::Int(id)] = true;
        }
    } else if (kind == "44") {
        // The list is created even when the record has no "h", so after this it is an empty list
        // rather than none. When "h" is a list it replaces the old one entirely, and the message
        // is fired either way.
        if (!ShopBuyList) ShopBuyList.emplace();
        const Json* bought = ServerJson::Member(gift, "h");
        if (bought && bought->is_array()) *ShopBuyList = Ints(*bought);
        Bus().Fire(GameEvents::Msg_GetActivityShopData);
    }
}

// The boundary for ApplyGift's exceptions: a bad record is logged here and does not reach the
// caller.
void GlobalDataManater::UpdateGiftValue(const Json& gift) {
    try {
        ApplyGift(gift);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UpdateGiftValue data error: ") + e.what());
    }
}

// Text that is not JSON is logged and dropped; JSON that is not an object is handed on as a null
// value.
void GlobalDataManater::UpdateGiftValue(const std::string& giftJson) {
    if (auto gift = ParseOrLog(giftJson, "UpdateGiftValue")) UpdateGiftValue(gift->is_object() ? *gift : Json());
}

// Applies the daily counters in "V", stamped with the time "t". When the stamp is of another day,
// the counts are treated as zero instead of being carried over. A missing "t" is read as time 0.
void GlobalDataManater::ApplyDayData(const Json& dayData) {
    if (!dayData.is_object()) return;
    const Json& counts = ServerJson::RequiredObject(dayData, "V", "day data");
    const Json* t = ServerJson::Member(dayData, "t");
    // Only the day of the month is compared, against the last synchronised server time.
    const bool sameDay = ReplyFields::DayOfMonth(m_curServerTime) == ReplyFields::DayOfMonth(t ? ServerJson::Long(*t) : 0);

    // Built aside, so that a count that throws leaves DayTaskDic untouched. On another day it
    // stays empty, and assigning it below clears the old tasks.
    InsertionOrderedMap<std::string, int> tasks;
    if (sameDay)
        for (const auto& [key, count] : counts.items()) tasks[key] = ServerJson::Int(count);
    auto count = [&](const char* key) -> const Json* { return ServerJson::Member(counts, key); };

    DayTaskDic = std::move(tasks);
    if (!sameDay) FinishedDayTaskList.clear();
    // With 5 views allowed and 2 watched, 3 remain; if the counts are of another day, all 5 do.
    // Without a "24" entry the previous remainder is kept.
    if (const Json* watched = count("24")) {
        const int allowed = ExtensionString::ToInt(Manager::ExcelDataHelper::Instance().GetValue("GeneralManager", "2", "value"));
        RemainFreeAdCount = Saturate(int64_t{allowed} - (sameDay ? ServerJson::Int(*watched) : 0));
    }
    // Unlike "24", a missing "25" or "26" sets its counter to 0.
    const Json* freeDiamonds = count("25");
    FreeDiamondTimes = freeDiamonds && sameDay ? ServerJson::Int(*freeDiamonds) : 0;
    const Json* shares = count("26");
    ShareTimes = shares && sameDay ? ServerJson::Int(*shares) : 0;
}

// Text that does not parse and a record that throws are both logged, and neither reaches the
// caller.
void GlobalDataManater::UpdateDayData(const std::string& jsonStr) {
    auto dayData = ParseOrLog(jsonStr, "UpdateDayData");
    if (!dayData) return;
    try {
        ApplyDayData(*dayData);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UpdateDayData data error: ") + e.what());
    }
}

// ---- Maps and areas ----

void GlobalDataManater::UpdateMapValue(const std::vector<std::string>& fields) {
    // Field 2 is the map id, 3 its cash and 4 its stars.
    if (fields.size() < 5) {
        engine::Log::Error("UpdateValue data len error!!!");
        return;
    }
    // An unregistered map id skips the update, yet the message at the end is still fired.
    if (auto* entry = m_mapDataDic.get(fields[2])) {
        MapData& map = **entry;
        map.CashNum = DecimalOrZero("UpdateValue", fields, 3);
        // Activity scenes take only the cash. Their star field is not even parsed, so it cannot
        // cause a warning.
        if (!map.IsActivityScene) {
            const int stars = IntOrZero("UpdateValue", fields, 4);
            map.StarNum = stars;
            // Asks for a rating when map "1" is reported with exactly 5 stars. The stored key
            // limits this to one time, also across restarts.
            if (fields[2] == "1" && stars == 5 && !engine::Prefs::HasKey("LikeFullStar")) {
                engine::Prefs::SetInt("LikeFullStar", 1);
                OpenRatingPrompt();
            }
        }
    }
    Bus().Fire(GameEvents::Msg_updateMapValue, {std::any(fields[1])});
}

// Builds a map from the record in field 2 and the optional region levels in field 3, puts it in
// the dictionary in place of any map with the same id, then makes it current or asks the server
// to.
void GlobalDataManater::UpdateMap(const std::vector<std::string>& fields) {
    if (fields.size() <= 2) {
        engine::Log::Error("UpdateMap data len error!!!");
        return;
    }
    try {
        // Failures are thrown to the catch at the end, which logs them; at this point nothing has
        // been registered yet.
        auto record = ReplyFields::Parse(fields[2]);
        if (!record) throw ServerRecordError("map record: not JSON");
        Json regionLv;
        if (fields.size() > 3) {
            auto lv = ReplyFields::Parse(fields[3]);
            if (!lv) throw ServerRecordError("region level data: not JSON");
            // Levels that are valid JSON but not an object are passed on as null, the same as when
            // field 3 is absent.
            if (lv->is_object()) regionLv = std::move(*lv);
        }
        // This runs before the MapData is built, so a refused record changes neither the
        // dictionary nor the current map. A record without "i" is not stopped here.
        if (const Json* id = ServerJson::Member(*record, "i"); id && !ReplyFields::IsMapId(ServerJson::Text(*id))) {
            engine::Log::Error("UpdateMap data error: the map id is not digits only, the record is dropped: " +
                               Shown(ServerJson::Text(*id)));
            return;
        }
        auto map = std::make_shared<MapData>(*record, regionLv, Json());
        if (auto* old = m_mapDataDic.get(map->MapId)) {
            // The replacement is built from the record, so an activity map's offline figures are
            // copied over from the old object. This must happen before the dictionary entry is
            // overwritten, because "o" refers to the object held there. An ordinary map does not
            // take them over.
            if (map->IsActivityScene) {
                const MapData& o = **old;
                map->IsShowOffline = o.IsShowOffline;
                map->OfflineCashNum = o.OfflineCashNum;
                map->OfflinePay = o.OfflinePay;
                map->OfflineSeconds = o.OfflineSeconds;
                map->OfflineTimeHour = o.OfflineTimeHour;
                map->OfflineTimeMinute = o.OfflineTimeMinute;
                map->OfflineTimeSecond = o.OfflineTimeSecond;
                map->OfflineUnemployDatas = o.OfflineUnemployDatas;
            }
            *old = map;
        } else {
            // Only an id not yet in the dictionary counts as newly unlocked; a repeated record for
            // a known map does not set this.
            map->IsNewUnlock = true;
            m_mapDataDic[map->MapId] = map;
        }
        // An activity map becomes current at once, without a message to the server. For another
        // map m_mapId stays as it is here, and UpdateGameValue changes it when the server answers.
        if (map->IsActivityScene) {
            PrevMapId = m_mapId;
            m_mapId = map->MapId;
            Bus().Fire(GameEvents::Msg_changeScene, {std::any(map->MapId)});
        } else if (SocketManager* socket = SocketManager::instance.Get()) {
            // The server's "a010" of kind "scene" makes the map current.
            socket->SendMsg({SocketMessage::Net_changeMap, map->MapId});
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("parse UpdateMap data Exception:") + e.what());
    }
}

// Adds a region to the map that is current when the reply arrives; field 2 holds the region's
// record and field 3 its level data.
void GlobalDataManater::UpdateRegion(const std::vector<std::string>& fields) {
    if (fields.size() <= 3) {
        engine::Log::Error("UpdateRegion data len error!!!");
        return;
    }
    try {
        auto record = ReplyFields::Parse(fields[2]);
        if (!record) throw ServerRecordError("region record: not JSON");
        // Both texts must parse before anything is built, so a half-readable reply adds no region.
        auto level = ReplyFields::Parse(fields[3]);
        if (!level) throw ServerRecordError("region level data: not JSON");
        const std::string id = ServerJson::Text(ServerJson::Required(*record, "i", "region record"));
        auto region = std::make_shared<RegionData>(*record, id, *level);
        // The region joins its map before its build time is checked.
        if (auto* cur = m_mapDataDic.get(m_mapId)) (*cur)->AddRegion(region);
        region->CheckBuildTime(true);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("parse UpdateRegion data Exception:") + e.what());
    }
}

// Fields 2, 3 and 4 are the area id, the item id and the level. Nothing is stored until the level
// has been read and the current map found.
void GlobalDataManater::UpdateItem(const std::vector<std::string>& fields) {
    if (fields.size() <= 2) {
        engine::Log::Error("UpdateItem data len error!!!");
        return;
    }
    try {
        if (fields.size() < 5)
            throw ServerRecordError("item reply: " + std::to_string(fields.size()) + " fields, 5 needed");
        const std::string& areaId = fields[2];
        const std::string& itemId = fields[3];
        int level = 0;
        // Here a bad number drops the reply instead of being read as 0, since a 0 would be stored
        // as the item's level.
        if (!ReplyFields::ReadInt(fields[4], level)) throw ServerRecordError("item reply: the level is not a number");
        auto* cur = m_mapDataDic.get(m_mapId);
        if (!cur) throw ServerRecordError("item reply: the current map " + m_mapId + " is not registered");
        ItemData item(itemId, level);
        (*cur)->AddItem(areaId, item);
        const std::string areaName = AreaName(areaId);
        // Fired after AddItem, so receivers find the new level in the map. The model message
        // follows later, from the task started next.
        Bus().Fire(GameEvents::Msg_upgradeSuccess, {std::any(areaName), std::any(item)});
        TaskletManager::CreateTask(SendUpgradeMsgDelay(itemId, level, areaName))->Start();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("parse UpdateItem data Exception:") + e.what());
    }
}

// The parameters are taken by value on purpose: the routine goes on after UpdateItem has returned,
// and references to its local area name or to the reply's fields would dangle after the wait.
engine::Routine GlobalDataManater::SendUpgradeMsgDelay(std::string itemId, int level, std::string regionName) {
    engine::WaitSeconds wait{1.4};
    co_yield wait;
    Bus().Fire(GameEvents::Msg_ModelUpgrade, {std::any(itemId), std::any(level), std::any(regionName)});
    // These areas' models are swapped whole: the second message resets them to their base.
    if (regionName == "parking_area" || regionName == "ship_area")
        Bus().Fire(GameEvents::Msg_ModelUpgrade, {std::any(itemId), std::any(0), std::any(regionName)});
}

// Field 2 is the kind, 3 the area id, 5 and 6 the day and night staff. These two are new totals,
// not changes, and are stored for either kind; the kind only decides which message follows.
void GlobalDataManater::UpdateEmploy(const std::vector<std::string>& fields) {
    if (fields.size() < 7) {
        LogUtil_dvk::LogSocket("UpdateEmploy data len error!!! len:" + std::to_string(fields.size()));
        return;
    }
    try {
        static constexpr const char* kHandler = "UpdateEmploy";
        const int kind = IntOrZero(kHandler, fields, 2);
        const int day = IntOrZero(kHandler, fields, 5);
        const int night = IntOrZero(kHandler, fields, 6);
        const std::string& areaId = fields[3];
        const std::string areaName = AreaName(areaId);

        // The old totals must be read before UpdateEmploy overwrites them, as the number of
        // dismissed staff is their difference. They stay 0 if the current map is not registered.
        int oldDay = 0, oldNight = 0;
        if (auto* cur = m_mapDataDic.get(m_mapId)) {
            oldDay = (*cur)->CurEmployNum(areaName, WorkType::daytime);
            oldNight = (*cur)->CurEmployNum(areaName, WorkType::night);
            (*cur)->UpdateEmploy(areaId, day, night);
        }
        // Kind 1 goes on to the dismissal popup; another kind reports a successful hiring and ends
        // here.
        if (kind != 1) {
            Bus().Fire(GameEvents::Msg_employSuccess, {std::any(areaName), std::any(day), std::any(night)});
            return;
        }
        // One popup of dismissed staff per minute of scene time.
        const float now = static_cast<float>(engine::Time::TimeSinceLevelLoad());
        // A check time of 0 means no popup yet. After one at second 100, a reply at 130 returns
        // here and one at 160 passes. The staff numbers are already updated, so only the popup is
        // skipped.
        if (dismissTimeCheck != 0 && now - dismissTimeCheck < 60) return;
        dismissTimeCheck = now;
        engine::Log::Info("dismiss oldDay:" + std::to_string(oldDay) + ",day:" + std::to_string(day) +
                          ",oldNight:" + std::to_string(oldNight) + ",night:" + std::to_string(night));
        // From 5 day and 3 night staff down to 4 and 2, this gives 8 - 6 = 2.
        const int dismissed = Saturate(int64_t{oldDay} + oldNight - day - night);
        engine::Log::Info("dismiss num:" + std::to_string(dismissed));
        // The message is keyed by the raw area id, not by the area name that Msg_employSuccess
        // carries.
        InsertionOrderedMap<std::string, int> byArea;
        byArea[areaId] = dismissed;
        Bus().Fire(GameEvents::Msg_autoDismissal, {std::any(byArea)});
    } catch (const std::exception& e) {
        LogUtil_dvk::LogSocket(std::string("UpdateEmploy error:") + e.what());
    }
}

// Field 2 is the map id, 3 the seconds away, 4 the cash earned and 5 the number of staff groups,
// which follow from field 6 in fours: area id, a field not read here, day and night staff who
// left.
void GlobalDataManater::UpdateOfflineCash(const std::vector<std::string>& fields) {
    if (fields.size() < 6) {
        engine::Log::Error("UpdateOfflineCash data len error!!!");
        return;
    }
    auto* entry = m_mapDataDic.get(fields[2]);
    if (!entry) return;
    static constexpr const char* kHandler = "UpdateOfflineCash";
    const int64_t seconds = WholeOrZero(kHandler, fields, 3);
    const int64_t cash = WholeOrZero(kHandler, fields, 4);
    const int count = IntOrZero(kHandler, fields, 5);
    struct Left {
        std::string areaId;
        int day, night;
    };
    std::vector<Left> left;
    // The group's last field, 9 + 4k, must exist, so a reply cut short gives only its whole
    // groups: with a count of 2 and 12 fields, the second would need field 13 and is left out. A
    // negative count reads none.
    for (int64_t k = 0; k < count && 9 + 4 * static_cast<size_t>(k) < fields.size(); ++k) {
        const size_t at = 6 + 4 * static_cast<size_t>(k);
        left.push_back({fields[at], IntOrZero(kHandler, fields, at + 2), IntOrZero(kHandler, fields, at + 3)});
    }

    MapData& map = **entry;
    map.OfflineSeconds = 0;
    // The time is split for display: 3725 seconds become 1 hour, 2 minutes and 5 seconds.
    map.OfflineTimeHour = Saturate(seconds / 3600);
    map.OfflineTimeMinute = static_cast<int>(seconds % 3600 / 60);
    map.OfflineTimeSecond = static_cast<int>(seconds % 60);
    // During the tutorial the flag is left as it is, while the figures are still filled in.
    if (!Tutorial::TutorialManager::IsTutorial) map.IsShowOffline = true;
    map.OfflineCashNum = static_cast<double>(cash);
    // Wages grow with the time away, one EmployeePay for each 720 seconds: a pay of 100 over 3600
    // seconds costs 500.
    map.OfflinePay = static_cast<float>(map.EmployeePay) * static_cast<float>(seconds) / 720.0f;
    map.OfflineUnemployDatas.clear();
    // The groups are changes, unlike the totals in UpdateEmploy: with 2 day and 1 night staff
    // gone, 3 is recorded for the area and the map's numbers are changed by -2 and -1.
    for (const Left& l : left) {
        map.OfflineUnemployDatas[l.areaId] = Saturate(int64_t{l.day} + l.night);
        map.UpdateEmployNum(l.areaId, -l.day, -l.night);
    }
}

// Field 2 is the map id, 3 goes to the buff as text and 4 is its seconds. The new buff replaces
// the old one; the times are not added up.
void GlobalDataManater::UpdateBuffer(const std::vector<std::string>& fields) {
    if (fields.size() < 5) {
        engine::Log::Error("UpdateBuffer data len error!!!");
        return;
    }
    const int64_t seconds = WholeOrZero("UpdateBuffer", fields, 4);
    GetMapData(fields[2])->ADDoubleBuffData = BuffData(fields[3], static_cast<double>(seconds));
    Bus().Fire(GameEvents::Msg_UpdateBuffer);
}

// Field 2 is the map id and 3 the number of materials, which follow from field 4 in threes: id,
// amount gained, amount held.
void GlobalDataManater::updateMaterials(const std::vector<std::string>& fields) {
    if (fields.size() < 4) {
        engine::Log::Error("updateMaterials data len error!!!");
        return;
    }
    static constexpr const char* kHandler = "updateMaterials";
    const int count = IntOrZero(kHandler, fields, 3);
    struct Entry {
        std::string id;
        int64_t gained, held;
    };
    std::vector<Entry> entries;
    // As with the staff groups, only whole entries are read: with a count of 2 and 9 fields, the
    // second entry would need field 9, one past the end, and is left out.
    for (int64_t k = 0; k < count && 6 + 3 * static_cast<size_t>(k) < fields.size(); ++k) {
        const size_t at = 4 + 3 * static_cast<size_t>(k);
        entries.push_back({fields[at], WholeOrZero(kHandler, fields, at + 1), WholeOrZero(kHandler, fields, at + 2)});
    }
    auto map = GetMapData(fields[2]);
    for (const Entry& e : entries) {
        // Both numbers share one string: 5 gained and 20 held is stored as "5|20". Readers must
        // split it at the bar.
        map->MaterialDic[e.id] = std::to_string(e.gained) + "|" + std::to_string(e.held);
        // Sent for each material that was gained; an entry with nothing gained is stored silently.
        if (e.gained > 0) Bus().Fire(GameEvents::Msg_updateMapValue, {std::any(std::string())});
    }
}

// ---- Achievements and activity ----

void GlobalDataManater::UpdateFinishAchieveGroups(const std::vector<std::string>& fields) {
    if (fields.size() < 3) {
        engine::Log::Error("UpdateFinishAchieveGroups data len error!!!");
        return;
    }
    // Parsed before the member is touched, so a malformed list leaves the old groups in place.
    auto groups = ReplyFields::ReadIntList(fields[2]);
    if (!groups) {
        engine::Log::Error("UpdateFinishAchieveGroups data error: not a list of numbers: " + Shown(fields[2]));
        return;
    }
    FinishAchieveGroups = std::move(*groups);
    // The prompt appears when exactly three groups are finished, and the stored key keeps it from
    // returning.
    if (FinishAchieveGroups->size() == 3 && !engine::Prefs::HasKey("LikeAchieveDone")) {
        engine::Prefs::SetInt("LikeAchieveDone", 1);
        OpenRatingPrompt();
    }
    // The current map gets the new list as well, so the two stay in step.
    GetCurMapData()->UpdateAchieveGroups(*FinishAchieveGroups);
}

void GlobalDataManater::UpdateFinishSubAchieve(const std::vector<std::string>& fields) {
    if (fields.size() < 3) {
        engine::Log::Error("UpdateFinishSubAchieve data len error!!!");
        return;
    }
    // The reply carries the complete list, which replaces the old one; a malformed list leaves
    // both the member and the map unchanged.
    auto claimed = ReplyFields::ReadIntList(fields[2]);
    if (!claimed) {
        engine::Log::Error("UpdateFinishSubAchieve data error: not a list of numbers: " + Shown(fields[2]));
        return;
    }
    FinishSubAchieves = std::move(*claimed);
    GetCurMapData()->UpdateFinishSubAchieve(*FinishSubAchieves);
}

// The data is in field 3; field 2 is not read. JSON that is not an object reaches the map as a
// null value.
void GlobalDataManater::UpdateAchieveData(const std::vector<std::string>& fields) {
    if (fields.size() < 4) {
        engine::Log::Error("UpdateAchieveData data len error!!!");
        return;
    }
    auto data = ParseOrLog(fields[3], "UpdateAchieveData");
    if (!data) return;
    GetCurMapData()->UpdateAchieveData(data->is_object() ? *data : Json());
}

void GlobalDataManater::ResetActivityFinishedChests(const std::string& list) {
    auto chests = ParseOrLog(list, "ResetActivityFinishedChests");
    if (!chests) return;
    if (!chests->is_array()) {
        engine::Log::Error("ResetActivityFinishedChests data error: not a list: " + Shown(list));
        return;
    }
    // The whole list is replaced, and before the message, so receivers read the new chests.
    ActivityFinishedChests = Ints(*chests);
    Bus().Fire(GameEvents::Msg_GetTaskAward);
}

// An empty text is not an error: the row already held stays, or an empty object is put in place of
// null, and the HUD is still refreshed. Text that does not parse returns without a refresh.
void GlobalDataManater::GetActivityMyRankData(const std::string& text) {
    if (ActivityMyRankData.is_null()) ActivityMyRankData = Json::object();
    if (!text.empty()) {
        auto row = ParseOrLog(text, "GetActivityMyRankData");
        if (!row) return;
        ActivityMyRankData = row->is_object() ? std::move(*row) : Json();
    }
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->RefreshActivityMyRankData();
}

void GlobalDataManater::GetActivityRankData(const std::string& text) {
    auto ranks = ParseOrLog(text, "GetActivityRankData");
    if (!ranks) return;
    // Without a "data" list the earlier ranks are kept, but the HUD is refreshed all the same.
    if (const Json* rows = ServerJson::Member(*ranks, "data"); rows && rows->is_array()) {
        std::vector<Json> list;
        // A row that is not an object becomes an empty one rather than being dropped, so the rows
        // after it keep their positions.
        for (const Json& row : *rows) list.push_back(row.is_object() ? row : Json::object());
        ActivityRankData = std::move(list);
    }
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->RefreshActivityRankData();
}

// ---- Mail ----

void GlobalDataManater::InitMailData(const Json& list) {
    // Creating the list first means that a reply without an array still leaves a list, empty if
    // there was none before.
    if (!MailList) MailList.emplace();
    if (!list.is_array()) return;
    // Built aside and swapped in whole, so mails missing from the reply disappear.
    std::vector<MailData> mails;
    for (const Json& element : list) {
        MailData mail;
        if (element.is_object()) mail.SetData(element);
        mails.push_back(std::move(mail));
    }
    *MailList = std::move(mails);
    SortMail();
}

// Updates the mail with the same id or adds a new one. A mail that throws is logged, and then
// neither the sorting nor the message takes place.
void GlobalDataManater::UpdateMailData(const Json& mail) {
    if (!mail.is_object()) {
        engine::Log::Warning("UpdateMailData: the mail is not an object");
        return;
    }
    try {
        const std::string id = ServerJson::Text(ServerJson::Required(mail, "i", "mail record"));
        if (!MailList) MailList.emplace();
        // The id is the identity of a mail: a repeated one is refreshed in place and makes no
        // second entry.
        auto it = std::find_if(MailList->begin(), MailList->end(), [&](const MailData& m) { return m.Id == id; });
        if (it != MailList->end()) {
            it->SetData(mail);
        } else {
            MailData added;
            added.SetData(mail);
            MailList->push_back(std::move(added));
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UpdateMailData data error: ") + e.what());
        return;
    }
    // Sorting is needed after an update too, because a changed state or reward can move a mail to
    // another group.
    SortMail();
    Bus().Fire(GameEvents::Msg_UpdateMail);
}

void GlobalDataManater::UpdateMailData(const std::string& mailJson) {
    if (auto mail = ParseOrLog(mailJson, "UpdateMailData")) UpdateMailData(*mail);
}

// Orders the mails in three groups: those with a reward not yet accepted, then new ones, then the
// rest. The first two come out in reverse order and the rest keeps its order: R1, N1, O1, R2, N2,
// O2 becomes R2, R1, N2, N1, O1, O2.
void GlobalDataManater::SortMail() {
    if (!MailList) return;
    std::vector<MailData> sorted;
    sorted.reserve(MailList->size());
    size_t withReward = 0;
    for (MailData& mail : *MailList) {
        // Tested first, so a new mail with a reward goes to the top group, not among the new ones.
        if (mail.State != static_cast<int>(MailState::Accepted) && ExtensionString::ToInt(mail.RewardId) > 0) {
            sorted.insert(sorted.begin(), std::move(mail));
            // This count is also the position where the group of new mails begins, so it must grow
            // with each insertion at the front.
            ++withReward;
        } else if (mail.State == static_cast<int>(MailState::New)) {
            sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(withReward), std::move(mail));
        } else {
            sorted.push_back(std::move(mail));
        }
    }
    *MailList = std::move(sorted);
}
