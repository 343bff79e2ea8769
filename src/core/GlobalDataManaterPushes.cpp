// The server's push "a00a": a count, then code and value pairs, each applied on its own. A
// pair that cannot be applied whole is logged and skipped; the others still apply.
#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <map>

#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LogUtil_dvk.h"
#include "core/MsgDispatcher.h"
#include "core/ReplyFields.h"
#include "core/ServerJson.h"
#include "engine/core/Log.h"
#include "production/GetMaterialTips.h"
#include "staff/DispatchPage.h"
#include "tasks/TTaskManager.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using Json = GlobalDataManater::Json;

std::string Shown(const std::string& text) { return text.size() <= 64 ? text : text.substr(0, 64) + "..."; }

// One pair of the push, with the whole line for the handlers that pass field 1 on.
struct Pair {
    // The members are references into UpdateRequestData's field list and the player, so a Pair is
    // valid only during the handler call and must not be stored.
    GlobalDataManater& player;
    const std::string& code;
    const std::string& value;
    const std::vector<std::string>& fields;

    // The value's parts at '#'; at least `min` of them.
    std::vector<std::string> Parts(size_t min) const {
        // More parts than needed are accepted. Too few throw, and UpdateRequestData then logs the
        // pair and goes on with the next.
        auto parts = ExtensionString::ToStrArray2(value, '#');
        if (parts.size() < min)
            throw ServerRecordError(std::to_string(parts.size()) + " parts, " + std::to_string(min) + " needed");
        return parts;
    }
    Json Object() const {
        auto v = ReplyFields::Parse(value);
        if (!v) throw ServerRecordError("not JSON");
        if (!v->is_object()) throw ServerRecordError("not a JSON object");
        return std::move(*v);
    }
    // Field 1 is sure to exist, because UpdateRequestData turns away a push of fewer than four
    // fields.
    const std::string& AnsweredId() const { return fields[1]; }
};

// Throws instead of returning a default, so a handler that converts its numbers before it writes
// leaves the state unchanged on bad input.
int Int(const std::string& text) {
    int v = 0;
    if (!ReplyFields::ReadInt(text, v)) throw ServerRecordError("not a number: " + Shown(text));
    return v;
}
int64_t Long(const std::string& text) {
    int64_t v = 0;
    if (!ReplyFields::ReadLong(text, v)) throw ServerRecordError("not a number: " + Shown(text));
    return v;
}

MsgDispatcher& Bus() { return MsgDispatcher::GetInstance(); }

// Searches the current map only. A region of another map gives null, and the callers then drop the
// pair without a log line.
std::shared_ptr<RegionData> CurRegion(GlobalDataManater& player, const std::string& regionId) {
    for (const auto& r : player.GetCurMapData()->RegionDatas)
        if (r->RegionId == regionId) return r;
    return nullptr;
}

void RedrawDispatchPage() {
    if (DispatchPage* page = DispatchPage::Instance.Get()) page->InitSelectSceneDispatchPlace("");
}

// A stamp of zero or less counts as no time set and gives 0. Other stamps are measured against the
// server time the caller passes in.
double SecondsLeft(int64_t stamp, int64_t now) {
    return stamp >= 1 ? static_cast<double>(ServerJson::StampDiff(stamp, now)) : 0.0;
}

// The third part is the new total, not a change: a value ending in "#250" sets the diamonds to
// 250. The event carries field 1 of the push, not anything from the pair.
void Diamonds(const Pair& p) {
    auto parts = p.Parts(3);
    p.player.m_diamondNum = Int(parts[2]);
    engine::Log::Info("code 100:" + p.AnsweredId());
    Bus().Fire(GameEvents::Msg_updateMapValue, {std::any(p.AnsweredId())});
}

// The first part is the key and the third replaces the progress held for it.
void DailyTaskProgress(const Pair& p) {
    auto parts = p.Parts(3);
    p.player.DayTaskDic[parts[0]] = Int(parts[2]);
}

void MapCash(const Pair& p) {
    auto parts = p.Parts(3);
    double cash = 0;
    // The amount is converted before the map is looked up, so text that is not a number changes
    // nothing and fires no event.
    if (!ReplyFields::ReadDouble(parts[2], cash)) throw ServerRecordError("not a number: " + Shown(parts[2]));
    p.player.GetMapData(parts[0])->CashNum = cash;
    Bus().Fire(GameEvents::Msg_updateMapValue, {std::any(p.AnsweredId())});
}

// Needs exactly four parts: map, material, amount gained and amount held. Another number of parts
// is logged here and does not throw.
void Material(const Pair& p) {
    auto parts = ExtensionString::ToStrArray2(p.value, '#');
    if (parts.size() != 4) {
        engine::Log::Error("parse 0xA00A data error!!!");
        return;
    }
    engine::Log::Info("sock:" + p.value);
    const int64_t gained = Long(parts[2]);
    const int64_t held = Long(parts[3]);
    // Both amounts share one string: "1#7#5#40" stores "5|40" for material 7 of map 1. Code
    // reading MaterialDic has to split it at the bar.
    p.player.GetMapData(parts[0])->MaterialDic[parts[1]] = std::to_string(gained) + "|" + std::to_string(held);
    // The tip and the event follow only a gain. When the gain is zero or negative, the stored
    // amounts change without either.
    if (gained >= 1) {
        // The tip takes an int, so a larger gain is capped at INT32_MAX before the cast instead of
        // wrapping.
        if (GetMaterialTips* tips = GetMaterialTips::Instance.Get())
            tips->GetNewMaterial({std::any(parts[1]), std::any(static_cast<int>(std::min<int64_t>(gained, INT32_MAX)))});
        Bus().Fire(GameEvents::Msg_updateMapValue, {std::any(std::string())});
    }
}

// Both members are required before the region is looked up, and the count replaces the old one.
void BoughtProduce(const Pair& p) {
    Json v = p.Object();
    const std::string id = ServerJson::Text(ServerJson::Required(v, "i", "produce push"));
    const int count = ServerJson::Int(ServerJson::Required(v, "q", "produce push"));
    if (auto region = CurRegion(p.player, id)) region->BuyedProduceNum = count;
}

void ProduceLines(const Pair& p) {
    Json v = p.Object();
    const std::string id = ServerJson::Text(ServerJson::Required(v, "id", "production push"));
    const Json& lines = ServerJson::Required(v, "line", "production push");
    // A "line" that is not a list is passed on as null, but a push without "line" fails earlier
    // and leaves the region alone.
    if (auto region = CurRegion(p.player, id)) region->UpdateProduce(lines.is_array() ? lines : Json());
}

// Replaces the whole order list of the current map, while OrderSlot changes a single entry of it.
void Orders(const Pair& p) {
    Json v = p.Object();
    const std::string mapId = ServerJson::Text(ServerJson::Required(v, "id", "order push"));
    auto cur = p.player.GetCurMapData();
    const Json* list = ServerJson::Member(v, "order");
    // The orders held are emptied first: for another map, and for an order list that is not one.
    if (mapId != cur->MapId || !list || !list->is_array()) {
        cur->orderData.clear();
        if (mapId == cur->MapId) engine::Log::Error("parse orderData error!!!");
        return;
    }
    // One reading of the server time serves all slots, so their remaining times are comparable.
    const int64_t now = p.player.GetCurServerTimeStamp();
    // The slots are built aside, so an incomplete element throws and the orders held stay as they
    // were.
    std::vector<OrderData> slots;
    for (size_t k = 0; k < list->size(); ++k) {
        const Json& element = (*list)[k];
        OrderData slot;
        // The slot's id is its position as text, so the third element gets "2". OrderSlot finds
        // its entry by this same id.
        slot.sendId = std::to_string(k);
        slot.orderId = ServerJson::Text(ServerJson::Required(element, "o", "order slot"));
        const Json& expiry = ServerJson::Required(element, "v", "order slot");
        slot.effectiveTime = ServerJson::Text(expiry);
        slot.timeRemaining = SecondsLeft(ServerJson::Long(expiry), now);
        slots.push_back(std::move(slot));
    }
    cur->orderData = std::move(slots);
}

// Takes map, slot id, order id, expiry and carriage. "1#2#57#0#3" gives slot "2" of map 1 the
// order 57 and carriage 3, with no time remaining because the expiry is 0. Another map or an
// unknown slot is ignored.
void OrderSlot(const Pair& p) {
    auto parts = p.Parts(5);
    // Converted ahead of the search, so a bad expiry cannot leave a slot half updated.
    const int64_t expiry = Long(parts[3]);
    auto cur = p.player.GetCurMapData();
    if (parts[0] != cur->MapId) return;
    for (OrderData& slot : cur->orderData) {
        if (slot.sendId != parts[1]) continue;
        slot.orderId = parts[2];
        slot.effectiveTime = parts[3];
        slot.carriageId = parts[4];
        slot.timeRemaining = SecondsLeft(expiry, p.player.GetCurServerTimeStamp());
        return;
    }
}

// Adds a trip only for the current map and only while the arrival still lies ahead. A stamp below
// 1 or one already reached adds nothing.
void Truck(const Pair& p) {
    auto parts = p.Parts(4);
    const int64_t arrival = Long(parts[3]);
    auto cur = p.player.GetCurMapData();
    if (parts[0] != cur->MapId || arrival < 1) return;
    const int64_t left = ServerJson::StampDiff(arrival, p.player.GetCurServerTimeStamp());
    if (left <= 0) return;
    OrderTransportData trip;
    trip.transportId = parts[1];
    trip.sendId = parts[2];
    trip.finishTime = static_cast<float>(left);
    trip.isInTransit = true;
    cur->orderTransportDataLs.push_back(std::move(trip));
}

// The recipe goes to the end of the region's waiting list, where the same recipe may stand more
// than once.
void QueueRecipe(const Pair& p) {
    auto parts = p.Parts(2);
    if (auto region = CurRegion(p.player, parts[0])) region->ProduceWaitDatas.push_back(parts[1]);
}

void UnqueueRecipe(const Pair& p) {
    auto parts = p.Parts(2);
    if (auto region = CurRegion(p.player, parts[0])) {
        auto& waiting = region->ProduceWaitDatas;
        // Removes only the first match: taking 4 from the waiting recipes 4, 7, 4 leaves 7, 4.
        auto it = std::find(waiting.begin(), waiting.end(), parts[1]);
        if (it != waiting.end()) waiting.erase(it);
    }
}

// A market is identified by its sceneId: one already listed is overwritten in place, a new one is
// appended. The value is read first, so a bad one does not touch the list.
void Market(const Pair& p) {
    AlpsMallData market;
    market.Init(p.Object());
    auto& list = p.player.curAlpsMallData;
    if (!list) list.emplace();
    auto it = std::find_if(list->begin(), list->end(), [&](const AlpsMallData& m) { return m.sceneId == market.sceneId; });
    if (it != list->end())
        *it = std::move(market);
    else
        list->push_back(std::move(market));
}

void MarketBought(const Pair& p) {
    const int item = Int(p.value);
    auto& list = p.player.curAlpsMallData;
    if (!list) return;
    // sceneId is compared as an int while the map id is text, hence the conversion. The item is
    // recorded in the first market of the current map, or nowhere if that map has none.
    const int scene = ExtensionString::ToInt(p.player.CurMapId());
    for (AlpsMallData& m : *list) {
        if (m.sceneId != scene) continue;
        m.haveBoughtId.push_back(item);
        return;
    }
}

void AchieveCounter(const Pair& p) {
    auto parts = ExtensionString::ToStrArray2(p.value, '#');
    if (parts.size() != 4) {
        engine::Log::Error("parse 0xA00A data error!!!");
        return;
    }
    // The new count is the fourth part; the third is not read. A count that is not a number throws
    // before the map is looked up.
    const int count = Int(parts[3]);
    p.player.GetMapData(parts[0])->UpdateAchieveData(parts[1], count);
}

// The whole value is the place id and is not split. The page is redrawn even when no dispatch
// matched.
void DispatchEnded(const Pair& p) {
    auto& list = p.player.DispatchDatas;
    if (list) {
        auto it = std::find_if(list->begin(), list->end(), [&](const DispatchData& d) { return d.PlaceID == p.value; });
        if (it != list->end()) list->erase(it);
    }
    RedrawDispatchPage();
}

void DispatchStarted(const Pair& p) {
    DispatchData dispatch(p.Object());
    auto& list = p.player.DispatchDatas;
    if (!list) list.emplace();
    // A place holds one dispatch at a time through this handler, so a new one for the same PlaceID
    // takes over the old entry.
    auto it = std::find_if(list->begin(), list->end(), [&](const DispatchData& d) { return d.PlaceID == dispatch.PlaceID; });
    if (it != list->end())
        *it = std::move(dispatch);
    else
        list->push_back(std::move(dispatch));
    RedrawDispatchPage();
}

void MainTaskFinished(const Pair& p) {
    auto parts = p.Parts(2);
    auto cur = p.player.GetCurMapData();
    // FinishTasks may hold something other than a list, such as null, and is made an empty array
    // so that the push_back below can work.
    if (!cur->FinishTasks.is_array()) cur->FinishTasks = Json::array();
    cur->FinishTasks.push_back(parts[1]);
    // The task manager gets the full list of finished tasks, not just the new one.
    if (TTaskManager* tasks = TTaskManager::Instance()) tasks->UpdateTaskList(cur->FinishTasks);
}

void DailyTaskRewarded(const Pair& p) {
    auto& done = p.player.FinishedDayTaskList;
    // A reward reported twice is stored once.
    if (std::find(done.begin(), done.end(), p.value) == done.end()) done.push_back(p.value);
}

// With 20 pairs missing, 16 lines are written singly and one more reports the other 4.
constexpr int64_t kLoggedMissingPairs = 16;

using Handler = std::function<void(const Pair&)>;

// The table is built on the first call and shared afterwards. Codes are matched as text, so "03"
// would not find "3". Codes 1 and 203 only write to the log, and code 5 only has its number of
// parts checked.
const std::map<std::string, Handler>& Handlers() {
    static const std::map<std::string, Handler> table = {
        {"1", [](const Pair& p) { LogUtil_dvk::LogSocket("A00A code 1 value:" + p.value); }},
        {"3", Diamonds},
        {"5", [](const Pair& p) { p.Parts(3); }},
        {"6", DailyTaskProgress},
        {"100", MapCash},
        {"101", Material},
        {"102", BoughtProduce},
        {"103", ProduceLines},
        {"104", Orders},
        {"105", OrderSlot},
        {"106", Truck},
        {"108", QueueRecipe},
        {"109", UnqueueRecipe},
        {"110", Market},
        {"111", MarketBought},
        {"114", AchieveCounter},
        {"201", DispatchEnded},
        {"202", DispatchStarted},
        {"203", [](const Pair& p) { LogUtil_dvk::LogSocket("A00A code 203 value:" + p.value); }},
        {"300", MainTaskFinished},
        {"301", DailyTaskRewarded},
    };
    return table;
}

}  // namespace

// Field 3 holds the number of pairs and the pairs start at field 4, applied in the order sent. A
// later pair therefore sees what earlier ones changed.
void GlobalDataManater::UpdateRequestData(const std::vector<std::string>& fields) {
    if (fields.size() < 4) {
        engine::Log::Error("parse 0xA00A data error --> " + std::to_string(fields.size()) + " fields, 4 needed");
        return;
    }
    int count = 0;
    if (!ReplyFields::ReadInt(fields[3], count)) {
        engine::Log::Error("parse 0xA00A data error --> the pair count is not a number: " + Shown(fields[3]));
        return;
    }
    // A count of zero or less applies nothing and logs nothing. Fields beyond the announced pairs
    // are not read.
    for (int64_t k = 0; k < count; ++k) {
        // Code and value sit side by side: pair 0 is at fields 4 and 5, pair 1 at 6 and 7. A code
        // whose value is absent counts as missing.
        const size_t at = 4 + 2 * static_cast<size_t>(k);
        if (at + 1 >= fields.size()) {
            // Every later pair is missing as well: a line for each of the first few, then one
            // line for the rest, so that a huge count cannot flood the log.
            const int64_t missing = count - k;
            for (int64_t m = 0; m < std::min<int64_t>(missing, kLoggedMissingPairs); ++m)
                engine::Log::Error("parse 0xA00A data error");
            if (missing > kLoggedMissingPairs)
                engine::Log::Error("parse 0xA00A data error --> " + std::to_string(missing - kLoggedMissingPairs) +
                                   " more missing pairs");
            return;
        }
        const std::string& code = fields[at];
        auto handler = Handlers().find(code);
        if (handler == Handlers().end()) {
            engine::Log::Error("parse 0xA00A data error --> not define code:" + Shown(code));
            // An unknown code costs only its own pair, since the position of the next one does not
            // depend on it.
            continue;
        }
        try {
            // The handlers report bad input by throwing. Catching it inside the loop keeps one
            // failed pair from stopping the rest.
            handler->second(Pair{*this, code, fields[at + 1], fields});
        } catch (const std::exception& e) {
            engine::Log::Error("parse 0xA00A data error --> code " + code + ": " + e.what());
        }
    }
}
