// The login reply "a002": the whole player state in one line. The account fields (the
// player's GUID, account name and player id) are never written to the log.
#include <algorithm>
#include <memory>

#include "core/GlobalDataManater.h"
#include "core/LogUtil_dvk.h"
#include "core/ReplyFields.h"
#include "core/ServerJson.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "tasks/TTaskManager.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/MapData.h"

namespace {

using Json = GlobalDataManater::Json;
using Field = GlobalDataManater::LoginMsgType;

// Keeps log lines short: a text of 65 characters is cut to its first 64 plus three dots.
std::string Shown(const std::string& text) { return text.size() <= 64 ? text : text.substr(0, 64) + "..."; }

// The enum values double as positions in the reply, so reordering LoginMsgType changes which field
// is read.
size_t Index(Field f) { return static_cast<size_t>(f); }

// The fields of the snapshot, read inside its guarded block: a field that is missing ends it.
class Snapshot {
public:
    // Holds only a reference, so the field list must outlive the snapshot. In InitValue the list
    // is the caller's argument and does.
    explicit Snapshot(const std::vector<std::string>& fields) : fields_(fields) {}

    // An index past the end throws, which hands control to the catch in InitValue instead of
    // reading outside the list.
    const std::string& Text(Field f) const {
        if (Index(f) >= fields_.size())
            throw ServerRecordError("login data: field " + std::to_string(Index(f)) + " is missing");
        return fields_[Index(f)];
    }
    // JSON text that does not parse is logged and read as null, which no step takes for the
    // object or list it expects.
    Json Parsed(Field f) const {
        const std::string& text = Text(f);
        auto value = ReplyFields::Parse(text);
        if (!value) {
            engine::Log::Error("login data: field " + std::to_string(Index(f)) + " is not JSON: " + Shown(text));
            return Json();
        }
        return std::move(*value);
    }

private:
    const std::vector<std::string>& fields_;
};

// A map record whose id could reach scene names and asset paths is dropped unless it is
// digits only. A record without an id fails in its constructor, as any incomplete record.
bool AcceptMapRecord(const Json& record) {
    const Json* id = ServerJson::Member(record, "i");
    if (!id || ReplyFields::IsMapId(ServerJson::Text(*id))) return true;
    engine::Log::Error("login data: a map record is dropped, its id is not digits only: " +
                       Shown(ServerJson::Text(*id)));
    return false;
}

// One bad count rejects the whole set. InitValue assigns the result only after a normal return, so
// CardData then keeps what it held.
InsertionOrderedMap<std::string, int> CardCounts(const Json& cards) {
    if (!cards.is_object()) throw ServerRecordError("login data: the card data is not an object");
    InsertionOrderedMap<std::string, int> out;
    for (const auto& [key, count] : cards.items()) {
        int n = 0;
        // The number 3 qualifies here and so does the text "3" if it reads as an int, while 3.0,
        // true and null are refused.
        const bool whole = count.is_number_integer() || count.is_string();
        if (!whole || !ReplyFields::ReadInt(ServerJson::Text(count), n))
            throw ServerRecordError("login data: the count of card " + Shown(key) + " is not a whole number");
        out[key] = n;
    }
    return out;
}

}  // namespace

// Works in two passes: the first builds and checks the records, the second registers them. A false
// result therefore means that m_mapDataDic was not touched.
bool GlobalDataManater::InitOfflineState(const std::string& text) {
    auto doc = ReplyFields::Parse(text);
    if (!doc || !doc->is_object()) {
        engine::Log::Error("offline start state: not a JSON object: " + Shown(text));
        return false;
    }
    const Json* maps = ServerJson::Member(*doc, "mapData");
    const Json* levels = ServerJson::Member(*doc, "regionData");
    if (!maps || !maps->is_array() || !levels || !levels->is_object()) {
        engine::Log::Error("offline start state: needs a list \"mapData\" and an object \"regionData\"");
        return false;
    }
    // Every record is built before any is registered, so that a bad one changes nothing.
    std::vector<std::shared_ptr<MapData>> built;
    try {
        for (const Json& element : *maps) {
            // One refused id rejects the entire start state here, whereas InitValue skips just
            // that record and goes on.
            if (!AcceptMapRecord(element)) return false;
            auto map = std::make_shared<MapData>(element, *levels, Json());
            // No time was spent away: a start state has no offline earnings to show.
            map->OfflineSeconds = 0;
            built.push_back(std::move(map));
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("offline start state: ") + e.what());
        return false;
    }
    for (auto& map : built) {
        // A map already held wins over the one in the start state, and of two records with the
        // same id the first is kept.
        if (m_mapDataDic.contains(map->MapId)) continue;
        m_mapDataDic[map->MapId] = map;
        // Only the current map has its income worked out and its finished tasks handed to the task
        // manager. The others are just registered.
        if (map->MapId == m_mapId) {
            map->UpdateIncomeAndPay();
            if (TTaskManager* tasks = TTaskManager::Instance()) tasks->Init(map->FinishTasks);
        }
    }
    return true;
}

// Works in stages: the three numbers are checked, the account fields are stored, and the JSON
// sections are applied in order inside one guarded block. The tutorial check and InitTime at the
// end run even when the reply was unreadable.
void GlobalDataManater::InitValue(const std::vector<std::string>& valueArr) {
    const size_t size = valueArr.size();
    int64_t serverTime = 0, createTime = 0;
    int diamonds = 0;
    bool readable = true;
    // The length test has to come first, because the number checks in the same chain index the
    // list directly. They read into locals, so a failed check leaves the members as they were.
    if (size < 22) {
        LogUtil_dvk::LogSocket("login data len error!!!");
        readable = false;
    } else if (!ReplyFields::ReadLong(valueArr[Index(Field::serverTime)], serverTime) ||
               !ReplyFields::ReadLong(valueArr[Index(Field::createUserTime)], createTime) ||
               !ReplyFields::ReadInt(valueArr[Index(Field::diamondNum)], diamonds)) {
        LogUtil_dvk::LogSocket("login data error: the server time, the creation time or the diamonds is not a number");
        readable = false;
    }

    if (readable) {
        // One reading of the local clock serves both members, so the two cannot drift apart.
        m_loginLocalTime = LocalNow();
        operaStartTime = GetTimeStamp(m_loginLocalTime);
        m_curServerTime = serverTime;
        engine::Log::Info("serverTime:" + ReplyFields::DateText(m_curServerTime));
        m_createUserTime = createTime;
        m_userId = valueArr[Index(Field::playerGUID)];
        m_userAcount = valueArr[Index(Field::acountName)];
        engine::Prefs::SetString(UserAcount_Key, m_userAcount);
        m_userName = valueArr[Index(Field::userName)];
        m_playerId = valueArr[Index(Field::playerId)];
        const std::string& mapId = valueArr[Index(Field::mapId)];
        // m_mapId has to be settled before the map records are read, since the loop below compares
        // each map with it to find the current one.
        if (ReplyFields::IsMapId(mapId))
            m_mapId = mapId;
        else
            engine::Log::Error("login data: the map id is not digits only, the map stays " + m_mapId + ": " +
                               Shown(mapId));
        m_diamondNum = diamonds;
        // Gold arrives with the "gold" game value, not here.
        m_dicManagerData.emplace();

        // A throw in any step skips the steps after it, but what was already applied stays. If the
        // card counts fail, for instance, the maps and day data are in place while card levels,
        // effects, mail, dispatches and markets are not read.
        try {
            const Snapshot snap(valueArr);

            if (Json player = snap.Parsed(Field::playerData); player.is_object())
                for (const auto& [key, value] : player.items()) UpdatePlayerValue(key, ServerJson::Text(value));

            // Levels and materials are read before the maps because the MapData constructor takes
            // both. Anything but an object is turned into null, so it receives an object or null.
            Json regionLv = snap.Parsed(Field::regionData);
            if (!regionLv.is_object()) regionLv = Json();
            Json materials = snap.Parsed(Field::materialData);
            if (!materials.is_object()) materials = Json();

            if (const Json maps = snap.Parsed(Field::mapData); maps.is_array()) {
                for (const Json& element : maps) {
                    if (!AcceptMapRecord(element)) continue;
                    auto map = std::make_shared<MapData>(element, regionLv, materials);
                    // The id is known only once the MapData is built, so even a record for a map
                    // already held must be complete or it ends the block.
                    if (m_mapDataDic.contains(map->MapId)) continue;
                    m_mapDataDic[map->MapId] = map;
                    if (map->MapId == m_mapId) {
                        map->UpdateIncomeAndPay();
                        if (TTaskManager* tasks = TTaskManager::Instance()) tasks->Init(map->FinishTasks);
                    }
                }
            } else {
                LogUtil_dvk::LogSocket("parse login maps data error!!!");
            }

            // Only the first element of the activity list is used. An empty list or another kind
            // of value changes nothing.
            if (const Json activity = snap.Parsed(Field::activityData); activity.is_array() && !activity.empty()) {
                const Json& element = activity.front();
                if (AcceptMapRecord(element)) {
                    auto map = std::make_shared<MapData>(element, regionLv, materials);
                    map->UpdateIncomeAndPay();
                    // Replaces a map held under the same id, unlike the loop above, which keeps
                    // the first. Its income is worked out whether or not it is the current map.
                    m_mapDataDic[map->MapId] = map;
                    // A record without "a" still registers its map but leaves the activity members
                    // alone. Once "a" is present, "ut", "ot" and "te" are required as well.
                    if (const Json* a = ServerJson::Member(element, "a")) {
                        ActivityId = ServerJson::Int(*a);
                        ActivityUnlockTime = ServerJson::Long(ServerJson::Required(element, "ut", "activity record"));
                        ActivityOpenTime = ServerJson::Long(ServerJson::Required(element, "ot", "activity record"));
                        ActivityTotalIncome = ServerJson::Long(ServerJson::Required(element, "te", "activity record"));
                        if (const Json* br = ServerJson::Member(element, "br"); br && br->is_array()) {
                            for (const Json& chest : *br) {
                                const int id = ServerJson::Int(chest);
                                auto& chests = ActivityFinishedChests;
                                // An id that is already in the list is not added again, so a chest
                                // sent twice is stored once.
                                if (std::find(chests.begin(), chests.end(), id) == chests.end()) chests.push_back(id);
                            }
                        }
                    }
                }
            }

            ApplyDayData(snap.Parsed(Field::dayData));

            // Must follow both map sections, because progress is handed to the maps registered by
            // then.
            if (const Json achieve = snap.Parsed(Field::achieveData); achieve.is_object()) {
                static constexpr const char* kRecord = "achievement data";
                std::vector<int> groups, claimed;
                // Both lists and the progress object are read before any member is assigned, so an
                // incomplete record leaves the earlier achievement lists unchanged.
                for (const Json& g : ServerJson::RequiredList(achieve, "G", kRecord)) groups.push_back(ServerJson::Int(g));
                for (const Json& r : ServerJson::RequiredList(achieve, "R", kRecord)) claimed.push_back(ServerJson::Int(r));
                const Json& progress = ServerJson::RequiredObject(achieve, "A", kRecord);
                FinishAchieveGroups = groups;
                FinishSubAchieves = claimed;
                // The loop runs over a copy, so a change to m_mapDataDic during InitAchieveGroup
                // could not invalidate it, and the shared pointers keep the maps alive meanwhile.
                const std::vector<std::pair<std::string, std::shared_ptr<MapData>>> maps(m_mapDataDic.begin(),
                                                                                        m_mapDataDic.end());
                for (const auto& [id, map] : maps) {
                    // Progress is keyed by map id. A map without an entry is passed over, except
                    // the current one, which is set up with null progress.
                    if (const Json* p = ServerJson::Member(progress, id))
                        map->InitAchieveGroup(*p, groups, claimed);
                    else if (id == m_mapId)
                        map->InitAchieveGroup(Json(), groups, claimed);
                }
            }

            InitGiftData(snap.Text(Field::giftData));
            CardData = CardCounts(snap.Parsed(Field::cardData));
            // Anything but a list clears the levels, so none from before remain.
            if (Json levels = snap.Parsed(Field::cardLvData); levels.is_array())
                CardLvData.emplace(levels.begin(), levels.end());
            else
                CardLvData.reset();
            // Filled on the side and then moved in whole, replacing the former effects. If the
            // section is not an object, GetCardValue finds an empty table and leaves figures
            // unscaled apart from its floor of zero.
            InsertionOrderedMap<std::string, float> effects;
            if (const Json cardEffects = snap.Parsed(Field::cardEffectData); cardEffects.is_object())
                for (const auto& [key, value] : cardEffects.items()) effects[key] = ServerJson::Float(value);
            CardValueDatas = std::move(effects);
            const Json mail = snap.Parsed(Field::mailData);
            InitMailData(mail.is_array() ? mail : Json());
            const Json dispatches = snap.Parsed(Field::dispatchData);
            // Here a wrong kind of value ends the block, whereas mail of the wrong kind is merely
            // passed on as null. The markets below are then not read.
            if (!dispatches.is_object()) throw ServerRecordError("login data: the dispatch data is not an object");
            std::vector<DispatchData> running;
            // The key is not used: each DispatchData is built from the record alone. The list
            // replaces the old one only after all records were built.
            for (const auto& [place, dispatch] : dispatches.items()) running.emplace_back(dispatch);
            DispatchDatas = std::move(running);

            const std::string& marketText = snap.Text(Field::alpsMallData);
            engine::Log::Info("(int)LoginMsgType.alpsMallData:" + marketText);
            // Created before the market section is checked, so the list exists, perhaps empty,
            // even if that section is refused.
            if (!curAlpsMallData) curAlpsMallData.emplace();
            const Json markets = snap.Parsed(Field::alpsMallData);
            if (!markets.is_array()) throw ServerRecordError("login data: the market data is not a list");
            // Markets are collected here first, so a bad element adds none of them to the player's
            // list.
            std::vector<AlpsMallData> read;
            for (const Json& element : markets) {
                AlpsMallData market;
                market.Init(element);
                read.push_back(std::move(market));
            }
            for (AlpsMallData& market : read) curAlpsMallData->push_back(std::move(market));
        } catch (const std::exception& e) {
            LogUtil_dvk::LogSocket(std::string("parse login data Exception:") + e.what());
        }
    }

    // All three conditions must hold: on map "1" a TutorialIndex of 8 still starts the tutorial
    // and 9 does not. IsTutorial is only ever set here, not cleared.
    if (Tutorial::TutorialManager::EnableTutorial && TutorialIndex <= 8 && m_mapId == "1")
        Tutorial::TutorialManager::IsTutorial = true;
    InitTime();
}

// Applies each gift on its own through ApplyGift, which gets null for an entry that is not an
// object. Text that is not JSON is logged, while valid JSON of another kind is ignored silently.
// The entry's key is not used.
void GlobalDataManater::InitGiftData(const std::string& jsonStr) {
    auto gifts = ReplyFields::Parse(jsonStr);
    if (!gifts) {
        engine::Log::Error("login data: the gift data is not JSON: " + Shown(jsonStr));
        return;
    }
    if (!gifts->is_object()) return;
    for (const auto& [kind, gift] : gifts->items()) ApplyGift(gift.is_object() ? gift : Json());
}
