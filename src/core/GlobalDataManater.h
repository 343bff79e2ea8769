#pragma once
// The client's copy of the player state that the game server holds: identity, currencies,
// the maps (one MapData each, in registration order), cards, mail, tasks and managers; the
// server clock, the game clock and the request counter addId. Main thread only.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/InsertionOrderedMap.h"
#include "core/Singleton.h"
#include "engine/core/Routine.h"
#include "shop/AlpsMallData.h"
#include "shop/MailData.h"
#include "staff/DispatchData.h"

class MapData;
class RegionData;

class GlobalDataManater : public Brindle::Utils::Singleton<GlobalDataManater> {
public:
    using Json = nlohmann::ordered_json;
    // A date and time without time zone, to the millisecond.
    using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

    static constexpr float MinuteInterval = 0.5f;  // real seconds per game minute
    static constexpr int MinutesOneHour = 60;
    static constexpr int HoursOneDay = 24;
    static constexpr const char* UserAcount_Key = "UserAcount_Key";
    // Origin of all server times: 2010-01-01 00:00:00.
    static const DateTime BASE_TIME;

    // Field positions of the login reply "a002".
    enum class LoginMsgType : int {
        msgType = 0,
        serverTime = 1,
        createServerTime = 2,
        createUserTime = 3,
        playerGUID = 4,
        acountName = 5,
        userName = 6,
        playerId = 7,
        mapId = 8,
        diamondNum = 9,
        goldNum = 10,
        playerData = 11,
        mapData = 12,
        dayData = 13,
        achieveData = 14,
        exchangeData = 15,
        giftData = 16,
        cardData = 17,
        cardLvData = 18,
        activityData = 19,
        cardEffectData = 20,
        mailData = 21,
        regionData = 22,
        materialData = 23,
        dispatchData = 24,
        alpsMallData = 25,
    };

    int OriginHour = 9;
    int OriginMinute = 0;
    float LastUpgradeTime = 0;
    int m_curHour = 0;
    int m_curMinute = 0;
    int64_t operaStartTime = 0;  // local time of the login, seconds since 1970
    DateTime m_loginLocalTime{};  // local time at which m_curServerTime was received
    int64_t m_curServerTime = 0;  // seconds since BASE_TIME
    int64_t m_createUserTime = 0;
    std::string m_userId;
    std::string m_userAcount;
    std::string m_userName;
    std::string m_playerId;
    std::string m_playerHeadId;
    int m_goldNum = 0;
    int m_diamondNum = 0;
    bool m_haveManager = false;
    // General managers owned, by ManagerType id; absent until the login.
    std::optional<std::map<int, bool>> m_dicManagerData;
    std::optional<std::vector<int>> ShopBuyList;
    bool IsOpenLittleGame = false;
    int TutorialIndex = 0;
    int RemainFreeAdCount = 0;
    int ParkNum = 0;
    int CurCarNum = 0;
    std::optional<std::vector<int>> FinishAchieveGroups;
    std::optional<std::vector<int>> FinishSubAchieves;
    // The map the player is on ("1" to "5", "101" for the activity map).
    std::string m_mapId = "1";
    std::string PrevMapId;
    int ActivityId = 0;
    int64_t ActivityUnlockTime = 0;
    int64_t ActivityOpenTime = 0;
    int64_t ActivityTotalIncome = 0;
    std::vector<int> ActivityFinishedChests;
    std::vector<Json> ActivityRankData;
    Json ActivityMyRankData = Json::object();
    // The map registry by map id, in registration order; entries are never removed.
    InsertionOrderedMap<std::string, std::shared_ptr<MapData>> m_mapDataDic;
    std::optional<InsertionOrderedMap<std::string, int>> CardData;
    std::optional<InsertionOrderedMap<std::string, int>> CrutCardData;
    std::optional<std::vector<Json>> CardLvData;
    std::optional<Json> CardGiftList;
    std::optional<InsertionOrderedMap<std::string, float>> CardValueDatas;
    std::string boxid;
    int ShareTimes = 0;
    int FreeDiamondTimes = 0;
    InsertionOrderedMap<std::string, int> DayTaskDic;
    std::vector<std::string> FinishedDayTaskList;
    bool ReceiveDayActivityReward = false;
    std::optional<std::vector<MailData>> MailList;
    std::optional<std::vector<DispatchData>> DispatchDatas;
    std::optional<std::vector<AlpsMallData>> curAlpsMallData;
    int addId = 0;  // the request counter; never reset
    bool SetServiceTutorialDelay = false;
    bool SetCardTutorialDelay = false;
    float dismissTimeCheck = 0;
    bool recordAutoDismissal = false;

    GlobalDataManater();

    const std::string& CurMapId() const { return m_mapId; }
    int CurMapNum() const;
    int CurHour() const { return m_curHour; }
    int CurMinute() const { return m_curMinute; }
    int TotalMinutes() const { return m_curHour * MinutesOneHour + m_curMinute; }
    int64_t CreateUserTime() const { return m_createUserTime; }
    int64_t CurServerTime() const { return m_curServerTime; }
    const std::string& UserId() const { return m_userId; }
    const std::string& UserAcount() const { return m_userAcount; }
    const std::string& UserName() const { return m_userName; }
    const std::string& PlayerId() const { return m_playerId; }
    std::string PlayrHeadId() const { return m_playerHeadId.empty() ? "0" : m_playerHeadId; }
    int GoldNum() const { return m_goldNum; }
    int DiamondNum() const { return m_diamondNum; }

    // The registered record, or a new empty one that is not registered (writes to it are lost).
    std::shared_ptr<MapData> GetMapData(const std::string& mapId) const;
    // The current map's record; registers an empty one first when there is none.
    std::shared_ptr<MapData> GetCurMapData();
    std::string LastestMapId() const;
    std::shared_ptr<RegionData> GetRegion(const std::string& regionName);
    int CalRegionConsume(const std::string& regionId) const;
    int CalRegionConsumeByName(const std::string& regionName) const;
    bool HaveManagerOf(int id) const;
    int GetCardPropNum() const;
    bool IsVipEnd();
    // First-build tutorials of map "1", once per installation.
    void CheckServerTutorial(const std::string& areaName);

    // Server clock.
    void UpdateServerTime(int64_t serverTime);
    int64_t GetCurServerTimeStamp() const;
    DateTime GetCurrServerTime() const;
    static DateTime GetSpecServerTime(int64_t time);
    // Seconds from 1970-01-01 00:00 to the time, to the nearest second (halves to even).
    static int64_t GetTimeStamp(DateTime time);
    int64_t GetRunTime() const;
    // The local time now, from the engine's wall clock.
    static DateTime LocalNow();

    // Game clock.
    void InitTime();
    void UpdateTime();
    void SetGameTime(int h, int m);
    void ResetTime(float pauseTime);

    // ---- The login snapshot "a002" (all fields of the line, field 0 the reply id) ----
    void InitValue(const std::vector<std::string>& valueArr);
    // The player state an offline start plays on, shipped as a text: {"mapData": [map records],
    // "regionData": {region level data}}, read as the login snapshot's fields of those names. A
    // map already registered keeps its record. A text that does not read whole is logged and
    // changes nothing; false then. Only for a start with the connection switched off.
    bool InitOfflineState(const std::string& text);
    // Every member value of the gift object as one gift, in member order. Throws
    // ServerRecordError when a gift lacks a key it needs; the gifts before it stay applied.
    void InitGiftData(const std::string& jsonStr);

    // ---- Replies and pushes; `fields` is the whole line with field 1 already rewritten to
    // the answered id. None of them throws; a number that does not parse is logged and read
    // as 0, and a reply malformed otherwise is logged and changes nothing that it cannot apply
    // whole. ----
    // "a00a": the push of code and value pairs.
    void UpdateRequestData(const std::vector<std::string>& fields);
    // "a010": field 3 the kind ("scene", "zuan", "gold"), field 4 the value.
    void UpdateGameValue(const std::vector<std::string>& fields);
    // "a011" (field 3, field 4) and the login's player data: "0" avatar, "3" tutorial index.
    void UpdatePlayerValue(const std::string& key, const std::string& value);
    // "a014": one gift object (null: none).
    void UpdateGiftValue(const Json& gift);
    // The same from the gift's JSON text (field 3).
    void UpdateGiftValue(const std::string& giftJson);
    // "a019" (field 3) and the login's day data.
    void UpdateDayData(const std::string& jsonStr);
    // "a020", "a061": map cash and stars.
    void UpdateMapValue(const std::vector<std::string>& fields);
    // "a021", "a060": a map record (field 2) with its region level data (field 3).
    void UpdateMap(const std::vector<std::string>& fields);
    // "a022", "a062": an area record (field 2) with its level data (field 3).
    void UpdateRegion(const std::vector<std::string>& fields);
    // "a023", "a063": area id, facility id and level (fields 2 to 4).
    void UpdateItem(const std::vector<std::string>& fields);
    // Fires "Msg_ModelUpgrade" [itemId, level, regionName] 1.4 s of scaled time later.
    static engine::Routine SendUpgradeMsgDelay(std::string itemId, int level, std::string regionName);
    // "a024", "a064": kind, area id, -, day staff, night staff (fields 2 to 6).
    void UpdateEmploy(const std::vector<std::string>& fields);
    // "a028", "a06a": the offline earnings of a map.
    void UpdateOfflineCash(const std::vector<std::string>& fields);
    // "a029", "a067": the double-income buff of a map.
    void UpdateBuffer(const std::vector<std::string>& fields);
    // "a02e": the material stock of a map.
    void updateMaterials(const std::vector<std::string>& fields);
    // "a054", "a055": a bracketed id list in field 2.
    void UpdateFinishAchieveGroups(const std::vector<std::string>& fields);
    void UpdateFinishSubAchieve(const std::vector<std::string>& fields);
    // "a056": the achievement counters of the current map in field 3.
    void UpdateAchieveData(const std::vector<std::string>& fields);
    // "a06b" (field 2): the JSON list of claimed activity chests.
    void ResetActivityFinishedChests(const std::string& list);
    // "a06c" (field 2, then field 3): the player's own rank row and the rank list.
    void GetActivityMyRankData(const std::string& text);
    void GetActivityRankData(const std::string& text);
    // The login's mail list (null: absent, the old mail stays). Throws ServerRecordError when
    // a mail object lacks a key; the mail box is unchanged then.
    void InitMailData(const Json& list);
    // "a080" (field 2), "a082" (field 1): one mail, replaced by id or added.
    void UpdateMailData(const Json& mail);
    void UpdateMailData(const std::string& mailJson);
    // Unclaimed mails with rewards first, then new mails, then the rest in their order.
    void SortMail();

    // ---- Cards ----
    // originValue adjusted by the card effects of the given SceneEffect types that apply to
    // the region on the map; never below 0.
    float GetCardValue(const std::string& regionId, float originValue, const std::string& mapId,
                       const std::vector<int>& valueTypes) const;
    // The same on the current map.
    float GetCardValue(const std::string& regionId, float originValue, const std::vector<int>& valueTypes) const;
    // "a03c": effect id (field 2) and value (field 3, read as 0 when it is not a number).
    void UpdateCardValue(const std::vector<std::string>& fields);

private:
    // The throwing forms that the login snapshot runs inside its guarded block: a required
    // key that is missing throws ServerRecordError before anything is stored.
    void ApplyGift(const Json& gift);
    void ApplyDayData(const Json& dayData);
};
