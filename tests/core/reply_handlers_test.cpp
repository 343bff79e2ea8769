/*
 * Feeds server replies, as field lists or JSON, straight into the player's update methods and
 * checks what they leave behind: stored state, messages on the bus, requests sent and lines in the
 * log. The fixture logs in from a snapshot first, so the starting figures in the tests, such as
 * two maps with map 1 current, come from there. A BusRecorder has to exist before the reply it is
 * to observe. Effects that come later, such as the model swap after an upgrade, need world.Seconds
 * to run frames after the reply. Tests of refused replies also check that the earlier state
 * survived.
 */
#include <gtest/gtest.h>

#include "support/BusRecorder.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/IMsgReceiver.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "tests/core/SnapshotFixture.h"
#include "world/ItemData.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using namespace worldtest;
using coretest::Snapshot;
using Fields = std::vector<std::string>;

// std::any_cast throws when the stored type differs, so reading an argument this way also checks
// that it was sent as a std::string and not as a character pointer.
std::string Text(const std::any& a) { return std::any_cast<std::string>(a); }

// Messages with the scaled time at which each arrived.
using TimedRecorder = testsupport::BusRecorder;

class ReplyHandlersTest : public PlayerStateTest {
protected:
    // The tables are installed before the login data is read. The log is cleared last, so that
    // later log checks see lines from the replies under test and not from the login.
    ReplyHandlersTest() {
        coretest::SnapshotTables().Install();
        Player().InitValue(Snapshot().Fields());
        world.Log().Clear();
    }
    // Searches the map's areas in order and gives null when the id is absent. The tests
    // dereference the result directly, so they must ask for areas the snapshot or an earlier reply
    // has created.
    std::shared_ptr<RegionData> Region(const std::string& mapId, const std::string& id) {
        for (auto& r : Player().GetMapData(mapId)->RegionDatas)
            if (r->RegionId == id) return r;
        return nullptr;
    }
};

// ---- Game and player values ----

TEST_F(ReplyHandlersTest, GameValues) {
    // Field 3 names the kind of value and field 4 carries it. The expected map, diamonds and gold
    // are given for refused rows too, where they equal the starting values 1, 250 and 0.
    struct Case {
        const char* name;
        Fields fields;
        std::string map;
        int diamonds, gold;
        const char* message;  // fired, or nullptr
        const char* logged;   // or nullptr
    } cases[] = {
        {"scene", {"a010", "702d", "0", "scene", "2"}, "2", 250, 0, GameEvents::Msg_changeScene, nullptr},
        {"diamonds", {"a010", "7022", "0", "zuan", "90"}, "1", 90, 0, GameEvents::Msg_updateMapValue, nullptr},
        {"gold", {"a010", "7027", "0", "gold", "5000"}, "1", 250, 5000, GameEvents::Msg_updateMapValue, nullptr},
        {"other kind", {"a010", "7027", "0", "stars", "5"}, "1", 250, 0, nullptr, nullptr},
        {"scene not digits", {"a010", "702d", "0", "scene", "../Level1"}, "1", 250, 0, nullptr, "not digits only"},
        {"empty scene", {"a010", "702d", "0", "scene", ""}, "1", 250, 0, nullptr, "not digits only"},
        {"diamonds not a number", {"a010", "7022", "0", "zuan", "9e"}, "1", 250, 0, nullptr, "field 4 is not a number"},
        {"four fields", {"a010", "7022", "0", "zuan"}, "1", 250, 0, nullptr, "UpdateGameValue data len error!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One player serves the whole table, so its values are put back before each row. Without
        // this the "scene" row would leave map 2 current and spoil the rows after it.
        auto& p = Player();
        p.m_mapId = "1";
        p.PrevMapId.clear();
        p.m_diamondNum = 250;
        p.m_goldNum = 0;
        world.Log().Clear();
        BusRecorder bus({GameEvents::Msg_changeScene, GameEvents::Msg_updateMapValue});
        p.UpdateGameValue(c.fields);
        EXPECT_EQ(p.CurMapId(), c.map);
        // The previous map is recorded on a real switch. A refused scene id must leave it empty,
        // as the row's reset did.
        EXPECT_EQ(p.PrevMapId, c.map == "1" ? "" : "1");
        EXPECT_EQ(p.DiamondNum(), c.diamonds);
        EXPECT_EQ(p.GoldNum(), c.gold);
        if (c.message) {
            // Both message kinds are recorded, so a size of 1 also rules out the other kind.
            ASSERT_EQ(bus.entries.size(), 1u);
            EXPECT_EQ(bus.entries[0].name, c.message);
            // The new map id, or the answered id.
            EXPECT_EQ(Text(bus.entries[0].args.at(0)), c.message == std::string(GameEvents::Msg_changeScene) ? "2" : c.fields[1]);
        } else {
            EXPECT_TRUE(bus.entries.empty());
        }
        if (c.logged) {
            EXPECT_TRUE(world.Log().Contains(c.logged));
        }
    }
}

TEST_F(ReplyHandlersTest, PlayerValues) {
    BusRecorder bus({GameEvents::Msg_UpdatePlayerHead});
    // The first argument selects the value: "0" is the head id, "3" the tutorial index. The head
    // id is kept as text, while the index must parse as a number.
    Player().UpdatePlayerValue("0", "12");
    EXPECT_EQ(Player().PlayrHeadId(), "12");
    EXPECT_EQ(bus.Count(GameEvents::Msg_UpdatePlayerHead), 1u);
    Player().UpdatePlayerValue("3", "6");
    EXPECT_EQ(Player().TutorialIndex, 6);
    // The earlier 6 is kept, not replaced by 0 as happens with unreadable cash or stars in a map
    // reply.
    Player().UpdatePlayerValue("3", "six");
    EXPECT_EQ(Player().TutorialIndex, 6);
    EXPECT_TRUE(world.Log().Contains("the tutorial index is not a number"));
    // The count is still 1 from the first call, so neither the tutorial values nor the unhandled
    // "5" announced a head change.
    Player().UpdatePlayerValue("5", "x");
    EXPECT_EQ(bus.Count(GameEvents::Msg_UpdatePlayerHead), 1u);
}

// ---- Gifts and the daily data ----

TEST_F(ReplyHandlersTest, Gifts) {
    // "T" selects the kind of gift record: "2" is the daily activity, "43" managers, "44" the
    // shop's bought list and "42" card gifts. The steps share one player, so later checks build on
    // what earlier records left.
    auto& p = Player();
    BusRecorder bus({GameEvents::Msg_GetActivityShopData});
    // The daily activity of another day clears the rewarded tasks; of the same day it sets them.
    p.UpdateGiftValue(Json{{"T", "2"}, {"t", std::to_string(coretest::kLoginServerTime - 86400)}, {"h", "0"}, {"f", Json::array({"5"})}});
    // The record lists task "5", yet the list ends up empty: a stamp 86400 seconds back falls on
    // the previous day, and its tasks are not taken over.
    EXPECT_TRUE(p.FinishedDayTaskList.empty());
    EXPECT_TRUE(p.ReceiveDayActivityReward);  // untouched on another day
    // The list mixes a string and a number on purpose. Both are accepted and stored as text.
    p.UpdateGiftValue(Json{{"T", "2"}, {"t", std::to_string(coretest::kLoginServerTime)}, {"h", "0"}, {"f", Json::array({"5", 6})}});
    EXPECT_EQ(p.FinishedDayTaskList, (std::vector<std::string>{"5", "6"}));
    EXPECT_FALSE(p.ReceiveDayActivityReward);
    // Same day but "f" missing: the gift is refused whole.
    p.UpdateGiftValue(Json{{"T", "2"}, {"t", std::to_string(coretest::kLoginServerTime)}, {"h", "1"}});
    // The refused record has "h" as "1" where the one before had "0". The flag staying false shows
    // that "h" was not applied ahead of the failure on "f".
    EXPECT_FALSE(p.ReceiveDayActivityReward);
    EXPECT_TRUE(world.Log().Contains("UpdateGiftValue data error: gift record: missing \"f\""));

    p.UpdateGiftValue(Json{{"T", "43"}, {"h", Json::array({"2"})}});
    // Manager 1 is known from the login and manager 2 comes with this record, so such records add
    // to the set.
    EXPECT_TRUE(p.HaveManagerOf(1));  // not cleared first
    EXPECT_TRUE(p.HaveManagerOf(2));

    p.UpdateGiftValue(Json{{"T", "44"}, {"h", "none"}});
    EXPECT_EQ(*p.ShopBuyList, (std::vector<int>{7, 8}));  // not a list: kept
    // The same record kind may come as JSON text instead of a parsed value. A valid list replaces
    // the old one: 7 and 8 are gone, 9 remains.
    p.UpdateGiftValue(std::string(R"({"T":"44","h":["9"]})"));
    EXPECT_EQ(*p.ShopBuyList, std::vector<int>{9});
    // Counted over the whole test so far, so an unexpected message from one of the earlier records
    // would show here.
    EXPECT_EQ(bus.Count(GameEvents::Msg_GetActivityShopData), 2u);

    p.UpdateGiftValue(Json{{"T", "42"}, {"k", Json::array({1, 2})}});
    EXPECT_EQ((*p.CardGiftList)["k"], Json::array({1, 2}));

    // A record without a kind, a null value and a cut-off text are each dropped. The bought list
    // checked at the end is still the one from kind "44", although the first of these has an "h"
    // list.
    p.UpdateGiftValue(Json{{"h", Json::array({"3"})}});  // no kind
    p.UpdateGiftValue(Json());
    p.UpdateGiftValue(std::string("{\"T\":"));
    EXPECT_TRUE(world.Log().Contains("UpdateGiftValue data error: not JSON"));
    EXPECT_EQ(*p.ShopBuyList, std::vector<int>{9});
}

TEST_F(ReplyHandlersTest, DailyDataRules) {
    // Server time: 00:53:20 on the 5th of November 2025.
    const int64_t now = coretest::kLoginServerTime;
    // The counts use task ids as keys: "24" is the adverts watched, "25" the free diamonds and
    // "26" the shares. Five adverts are allowed a day, so a count of 2 leaves 3 and a count of 5
    // leaves 0. On another day the counts are discarded, which gives 5, 0 and 0. The stamp now -
    // 3000 is 00:03:20 and still the same day; 2678400 seconds are 31 days.
    struct Case {
        const char* name;
        int64_t dayStamp;
        Json counts;
        std::vector<std::pair<std::string, int>> tasks;
        bool rewardedKept;
        int remainAds, freeDiamonds, shares;
    } cases[] = {
        {"same day", now - 3000, Json{{"7", "3"}, {"24", "2"}, {"25", "1"}, {"26", "4"}},
         {{"7", 3}, {"24", 2}, {"25", 1}, {"26", 4}}, true, 3, 1, 4},
        {"another day", now - 86400, Json{{"7", "3"}, {"24", "2"}, {"25", "1"}, {"26", "4"}}, {}, false, 5, 0, 0},
        // Only the day of the month is compared: the 5th of October counts as today.
        {"same day of another month", now - 2678400, Json{{"7", "1"}, {"24", "5"}}, {{"7", 1}, {"24", 5}}, true, 0, 0, 0},
        {"no adverts counted", now, Json{{"7", "1"}}, {{"7", 1}}, true, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& p = Player();
        // A non-empty list makes clearing visible. The 4 adverts are what the last row expects
        // back, since a record without "24" leaves the number as it was.
        p.FinishedDayTaskList = {"1001"};
        p.RemainFreeAdCount = 4;
        p.UpdateDayData(Json{{"t", std::to_string(c.dayStamp)}, {"V", c.counts}}.dump());
        // Copied into a vector of pairs so that the order of the tasks is compared as well as
        // their counts.
        std::vector<std::pair<std::string, int>> tasks(p.DayTaskDic.begin(), p.DayTaskDic.end());
        EXPECT_EQ(tasks, c.tasks);
        EXPECT_EQ(p.FinishedDayTaskList.empty(), !c.rewardedKept);
        EXPECT_EQ(p.RemainFreeAdCount, c.remainAds);
        EXPECT_EQ(p.FreeDiamondTimes, c.freeDiamonds);
        EXPECT_EQ(p.ShareTimes, c.shares);
    }
}

TEST_F(ReplyHandlersTest, MalformedDailyDataChangesNothing) {
    // In turn: "V" missing, "V" a list instead of an object, JSON cut off, and no text.
    for (const char* text : {R"({"t":"500000000"})", R"({"t":"1","V":[1]})", "{\"t\":", ""}) {
        SCOPED_TRACE(text);
        world.Log().Clear();
        Player().UpdateDayData(text);
        EXPECT_TRUE(world.Log().Contains("UpdateDayData data error"));
        // These figures come from the login snapshot. The second text carries a stamp of another
        // day, which would have reset the adverts to 5, so a 4 shows that the shape is checked
        // before the day rule acts.
        EXPECT_EQ(*Player().DayTaskDic.get("1001"), 2);
        EXPECT_EQ(Player().RemainFreeAdCount, 4);
        EXPECT_EQ(Player().ShareTimes, 2);
    }
    Player().UpdateDayData("[1]");  // not an object: nothing, as the login's
    EXPECT_EQ(Player().ShareTimes, 2);
}

// ---- Maps and areas ----

TEST_F(ReplyHandlersTest, MapValues) {
    auto& p = Player();
    BusRecorder bus({GameEvents::Msg_updateMapValue});
    // Field 2 is the map, field 3 the cash and field 4 the stars. Four stars leave the rating mark
    // unset; the same reply with five sets it.
    p.UpdateMapValue({"a020", "7050", "1", "1500.5", "4"});
    EXPECT_DOUBLE_EQ(p.GetMapData("1")->CashNum, 1500.5);
    EXPECT_EQ(p.GetMapData("1")->StarNum, 4);
    EXPECT_FALSE(engine::Prefs::HasKey("LikeFullStar"));
    p.UpdateMapValue({"a020", "7050", "1", "1500.5", "5"});
    EXPECT_EQ(engine::Prefs::GetInt("LikeFullStar"), 1);
    p.UpdateMapValue({"a020", "7050", "2", "10", "5"});  // five stars elsewhere ask nothing
    p.UpdateMapValue({"a020", "7050", "9", "10", "5"});  // not registered: only the message
    EXPECT_FALSE(p.m_mapDataDic.contains("9"));
    // Four replies, four messages: the one for the unregistered map 9 is announced too, though no
    // map was created for it.
    EXPECT_EQ(bus.Count(GameEvents::Msg_updateMapValue), 4u);
    EXPECT_EQ(Text(bus.entries.back().args.at(0)), "7050");

    // Turned into an activity map by hand, since the flag decides whether field 4 is read. Its
    // earlier five stars then survive the text "bad".
    p.GetMapData("2")->IsActivityScene = true;
    p.UpdateMapValue({"a061", "7065", "2", "20", "bad"});  // an activity map's stars are not read
    EXPECT_DOUBLE_EQ(p.GetMapData("2")->CashNum, 20);
    EXPECT_EQ(p.GetMapData("2")->StarNum, 5);  // as the ordinary reply left it

    // Figures that do not parse count as 0 and are logged; the message fires in every case.
    bus.entries.clear();
    p.UpdateMapValue({"a020", "7050", "1", "lots", "4"});
    EXPECT_DOUBLE_EQ(p.GetMapData("1")->CashNum, 0);
    EXPECT_EQ(p.GetMapData("1")->StarNum, 4);
    // Stars are read as a whole number, so 5.5 is refused and gives 0 rather than 5. The cash in
    // the same reply is still applied.
    p.UpdateMapValue({"a020", "7050", "1", "7", "5.5"});
    EXPECT_DOUBLE_EQ(p.GetMapData("1")->CashNum, 7);
    EXPECT_EQ(p.GetMapData("1")->StarNum, 0);
    // 1e999 has the form of a number but is beyond the range of a double, so it is treated like
    // text.
    p.UpdateMapValue({"a061", "7065", "2", "1e999", "x"});
    EXPECT_DOUBLE_EQ(p.GetMapData("2")->CashNum, 0);
    EXPECT_EQ(bus.Count(GameEvents::Msg_updateMapValue), 3u);
    EXPECT_TRUE(world.Log().Contains("UpdateValue data error: field 3 is not a number: lots, read as 0"));
    EXPECT_TRUE(world.Log().Contains("UpdateValue data error: field 4 is not a number: 5.5, read as 0"));
    EXPECT_TRUE(world.Log().Contains("field 3 is not a number: 1e999, read as 0"));
    EXPECT_FALSE(world.Log().Contains("field 4 is not a number: x"));  // an activity map's stars are not read

    // One field short. Unlike an unreadable figure, this drops the whole reply, so the message
    // count stays at 3.
    p.UpdateMapValue({"a020", "7050", "1", "7"});
    EXPECT_EQ(bus.Count(GameEvents::Msg_updateMapValue), 3u);
    EXPECT_TRUE(world.Log().Contains("UpdateValue data len error!!!"));
}

TEST_F(ReplyHandlersTest, NewOrdinaryMapIsAnsweredWithTheEnterRequest) {
    BusRecorder bus({GameEvents::Msg_changeScene});
    // The map has no areas, which is why the empty level data "{}" in the reply is enough. A map
    // with areas needs level data for them.
    const Json record = coretest::SnapshotMap("3", {});
    Player().UpdateMap({"a021", "7020", record.dump(), "{}"});
    ASSERT_TRUE(Player().m_mapDataDic.contains("3"));
    EXPECT_TRUE(Player().GetMapData("3")->IsNewUnlock);
    EXPECT_EQ(Player().CurMapId(), "1");  // "a010" of kind "scene" switches later
    EXPECT_TRUE(bus.entries.empty());
    // The request for entering the map goes out at once, while the current map stays 1 until the
    // server answers it.
    ASSERT_EQ(Sent("702d").size(), 1u);
    EXPECT_EQ(Sent("702d")[0], (std::vector<std::string>{"702d", "3"}));

    // A map already registered is replaced and is not new.
    auto old = Player().GetMapData("2");
    // This record lists one area, and the map afterwards has exactly that one, so areas of the old
    // object are not carried over.
    Player().UpdateMap({"a021", "702d", coretest::SnapshotMap("2", {"201"}).dump(), coretest::Snapshot().Field(coretest::Login::regionData).dump()});
    EXPECT_NE(Player().GetMapData("2"), old);
    EXPECT_FALSE(Player().GetMapData("2")->IsNewUnlock);
    EXPECT_EQ(Player().GetMapData("2")->RegionDatas.size(), 1u);
    // The total includes the request for map 3, so replacing a known map sends an enter request as
    // well.
    EXPECT_EQ(Sent("702d").size(), 2u);
}

TEST_F(ReplyHandlersTest, ActivityMapIsEnteredAtOnceAndKeepsTheOfflineFigures) {
    // The plain snapshot map is reshaped into an activity record: four members are added and "sr"
    // is removed. That "sr" may be absent here is part of what the test covers.
    Json record = coretest::SnapshotMap("101", {"10101"});
    record["a"] = "7";
    record["ut"] = "1";
    record["ot"] = "2";
    record["te"] = "3";
    record.erase("sr");
    // Area 10101 needs its entry in the level data, so the snapshot's own table is passed on.
    const std::string levels = coretest::Snapshot().Field(coretest::Login::regionData).dump();
    Player().UpdateMap({"a060", "7060", record.dump(), levels});
    auto first = Player().GetMapData("101");
    EXPECT_TRUE(first->IsNewUnlock);
    EXPECT_EQ(Player().CurMapId(), "101");
    EXPECT_EQ(Player().PrevMapId, "1");

    // These figures are set by hand on the first object, because the map record does not bring
    // them. They can reach the second object only by being copied when the map is replaced.
    first->IsShowOffline = true;
    first->OfflineCashNum = 900;
    first->OfflineSeconds = 3700;
    first->OfflineTimeHour = 1;
    first->OfflineUnemployDatas["10101"] = 2;
    BusRecorder bus({GameEvents::Msg_changeScene});
    Player().UpdateMap({"a060", "7060", record.dump(), levels});
    auto second = Player().GetMapData("101");
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->IsShowOffline);
    EXPECT_DOUBLE_EQ(second->OfflineCashNum, 900);
    EXPECT_EQ(second->OfflineSeconds, 3700);
    EXPECT_EQ(second->OfflineTimeHour, 1);
    EXPECT_EQ(*second->OfflineUnemployDatas.get("10101"), 2);
    EXPECT_FALSE(second->IsNewUnlock);
    // The recorder was created after the first reply, so this is the second reply's message: the
    // scene change is announced even though map 101 is already current.
    ASSERT_EQ(bus.entries.size(), 1u);
    EXPECT_EQ(Text(bus.entries[0].args.at(0)), "101");
    // Covers both replies: an activity map is entered without asking the server, in contrast to an
    // ordinary one.
    EXPECT_TRUE(Sent("702d").empty());
}

TEST_F(ReplyHandlersTest, RefusedMapRecords) {
    // The rows fail at different stages: the field count, parsing the record, parsing the level
    // data, finding an area's level, a required member, and the map id. The last row passes the
    // length check with three fields, so its id is what gets it dropped.
    struct Case {
        const char* name;
        Fields fields;
        const char* logged;
    } cases[] = {
        {"two fields", {"a021", "7020"}, "UpdateMap data len error!!!"},
        {"record not JSON", {"a021", "7020", "{\"i\":"}, "parse UpdateMap data Exception:map record: not JSON"},
        {"level data not JSON", {"a021", "7020", coretest::SnapshotMap("3", {}).dump(), "{"}, "parse UpdateMap data Exception:"},
        {"a region without level data", {"a021", "7020", coretest::SnapshotMap("3", {"101"}).dump(), "{}"},
         "parse UpdateMap data Exception:"},
        {"no orders", {"a021", "7020", [] { Json m = coretest::SnapshotMap("3", {}); m.erase("O"); return m.dump(); }(), "{}"},
         "parse UpdateMap data Exception:"},
        {"map id not digits", {"a021", "7020", [] { Json m = coretest::SnapshotMap("3", {}); m["i"] = "3/../../etc"; return m.dump(); }()},
         "the map id is not digits only, the record is dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Log().Clear();
        Player().UpdateMap(c.fields);
        EXPECT_TRUE(world.Log().Contains(c.logged));
        // Still the two maps from the login, so a record that fails halfway leaves no partly built
        // map behind.
        EXPECT_EQ(Player().m_mapDataDic.size(), 2u);
        EXPECT_EQ(Player().CurMapId(), "1");
        EXPECT_TRUE(Sent("702d").empty());
    }
}

TEST_F(ReplyHandlersTest, RegionReply) {
    BusRecorder bus({GameEvents::Msg_unlockRegionSuccess, GameEvents::Msg_BuildRegion});
    const Json record = RegionRecord("201", 1, 0);
    // The reply names no map in a field of its own. The area joins map 1, which had two areas, and
    // comes third.
    Player().UpdateRegion({"a022", "7021", record.dump(), LevelData().dump()});
    auto map1 = Player().GetMapData("1");
    ASSERT_EQ(map1->RegionDatas.size(), 3u);
    EXPECT_EQ(map1->RegionDatas[2]->RegionName, "bar");
    EXPECT_EQ(bus.Count(GameEvents::Msg_BuildRegion), 1u);  // built at once

    // Under construction: only the unlock message with the time left.
    bus.entries.clear();
    // The record now ends 120 seconds after the login's server time, and the message carries that
    // difference as a double. The id is the same as before, so the count of three areas must not
    // grow.
    Player().UpdateRegion({"a022", "7021", RegionRecord("201", 1, 0, coretest::kLoginServerTime + 120).dump(), LevelData().dump()});
    EXPECT_EQ(map1->RegionDatas.size(), 3u);  // replaced
    ASSERT_EQ(bus.entries.size(), 1u);
    EXPECT_DOUBLE_EQ(std::any_cast<double>(bus.entries[0].args.at(1)), 120);

    // Level data that is a list, a record lacking its members, and text that is not JSON. All
    // three get as far as parsing and share one log prefix, unlike the reply with too few fields
    // below.
    for (const Fields& f : std::vector<Fields>{{"a022", "7021", record.dump(), "[]"},
                                                {"a022", "7021", R"({"s":"1"})", LevelData().dump()},
                                                {"a022", "7021", "not json", LevelData().dump()}}) {
        SCOPED_TRACE(f[2] + " " + f[3]);
        world.Log().Clear();
        Player().UpdateRegion(f);
        EXPECT_TRUE(world.Log().Contains("parse UpdateRegion data Exception:"));
    }
    Player().UpdateRegion({"a022", "7021", record.dump()});
    EXPECT_TRUE(world.Log().Contains("UpdateRegion data len error!!!"));
    EXPECT_EQ(map1->RegionDatas.size(), 3u);
}

TEST_F(ReplyHandlersTest, UpgradeAnnouncedAtOnceAndTheModelSwap1Point4SecondsLater) {
    // Moves the clock off zero, so that the arrival time below is checked as a difference from the
    // moment of the reply and not as an absolute time.
    world.Seconds(1);
    TimedRecorder bus({GameEvents::Msg_upgradeSuccess, GameEvents::Msg_ModelUpgrade});
    const double sent = engine::Time::TimeSinceStart();
    Player().UpdateItem({"a023", "7022", "101", "10101", "3"});
    // No frame has run since the reply, so this message was sent from inside the call itself.
    ASSERT_EQ(bus.entries.size(), 1u);
    EXPECT_EQ(bus.entries[0].name, GameEvents::Msg_upgradeSuccess);
    EXPECT_EQ(Text(bus.entries[0].args.at(0)), "front_desk");
    const auto item = std::any_cast<ItemData>(bus.entries[0].args.at(1));
    EXPECT_EQ(item.Id, "10101");
    EXPECT_EQ(item.ItemId, "desk");
    EXPECT_EQ(item.Level, 3);
    EXPECT_EQ(Region("1", "101")->ItemDatas.at(0).Level, 3);

    // Stops two frames before the 1.4 seconds are up, then runs four frames to end two past it.
    // Timers fire on frame boundaries, so an exact wait could land on either side.
    world.Seconds(1.4 - 2 * world.FrameTime());
    EXPECT_EQ(bus.entries.size(), 1u);
    world.Seconds(4 * world.FrameTime());
    ASSERT_EQ(bus.entries.size(), 2u);
    EXPECT_EQ(bus.entries[1].name, GameEvents::Msg_ModelUpgrade);
    EXPECT_NEAR(bus.entries[1].at - sent, 1.4, 2 * world.FrameTime());
    EXPECT_EQ(Text(bus.entries[1].args.at(0)), "10101");
    EXPECT_EQ(std::any_cast<int>(bus.entries[1].args.at(1)), 3);
    EXPECT_EQ(Text(bus.entries[1].args.at(2)), "front_desk");
}

TEST_F(ReplyHandlersTest, ParkingUpgradeSwapsTheModelTwice) {
    TimedRecorder bus({GameEvents::Msg_ModelUpgrade});
    Player().UpdateItem({"a023", "7022", "102", "10201", "2"});
    // Longer than the 1.4 second delay, so both swaps have arrived. The first carries the new
    // level 2, the second level 0 for the same area.
    world.Seconds(1.5);
    ASSERT_EQ(bus.entries.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args.at(1)), 2);
    EXPECT_EQ(std::any_cast<int>(bus.entries[1].args.at(1)), 0);
    EXPECT_EQ(Text(bus.entries[1].args.at(2)), "parking_area");
}

TEST_F(ReplyHandlersTest, RefusedUpgrades) {
    // Two fields fail the length check, while three pass it and are refused during parsing, which
    // needs five. Hence the two different log texts.
    struct Case {
        const char* name;
        Fields fields;
        std::string map;
        const char* logged;
    } cases[] = {
        {"three fields", {"a023", "7022", "101"}, "1", "parse UpdateItem data Exception:item reply: 3 fields, 5 needed"},
        {"two fields", {"a023", "7022"}, "1", "UpdateItem data len error!!!"},
        {"level not a number", {"a023", "7022", "101", "10101", "top"}, "1", "parse UpdateItem data Exception:"},
        {"current map not registered", {"a023", "7022", "101", "10101", "3"}, "4", "the current map 4 is not registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Log().Clear();
        Player().m_mapId = c.map;
        BusRecorder bus({GameEvents::Msg_upgradeSuccess, GameEvents::Msg_ModelUpgrade});
        Player().UpdateItem(c.fields);
        // The model swap would come 1.4 seconds late, so an empty recorder proves nothing until
        // that time has passed.
        world.Seconds(1.5);
        EXPECT_TRUE(world.Log().Contains(c.logged));
        EXPECT_TRUE(bus.entries.empty());
        EXPECT_EQ(Region("1", "101")->ItemDatas.at(0).Level, 2);
        // Looking up the unregistered current map must not create an entry for it.
        EXPECT_FALSE(Player().m_mapDataDic.contains("4"));
    }
}

// ---- Staff ----

TEST_F(ReplyHandlersTest, HiringAnnouncesTheNewCounts) {
    BusRecorder bus({GameEvents::Msg_employSuccess, GameEvents::Msg_autoDismissal});
    // Field 2 is "0" for hiring, field 3 the area, fields 5 and 6 the day and night staff. Both
    // are new totals, not additions: the area had 2 and 1 and ends with 4 and 2.
    Player().UpdateEmploy({"a024", "7023", "0", "101", "0", "4", "2"});
    EXPECT_EQ(Region("1", "101")->CurEmployNum(WorkType::daytime), 4);
    EXPECT_EQ(Region("1", "101")->CurEmployNum(WorkType::night), 2);
    // Automatic dismissals are recorded too, so a single entry shows that hiring does not raise
    // that message.
    ASSERT_EQ(bus.entries.size(), 1u);
    EXPECT_EQ(Text(bus.entries[0].args.at(0)), "front_desk");
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args.at(1)), 4);
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args.at(2)), 2);
}

TEST_F(ReplyHandlersTest, AutomaticDismissalsShowOncePerMinuteOfSceneTime) {
    world.Seconds(1);
    BusRecorder bus({GameEvents::Msg_autoDismissal});
    // Two day staff and one night staff; one day staff left.
    Player().UpdateEmploy({"a024", "0", "1", "101", "0", "1", "0"});
    ASSERT_EQ(bus.entries.size(), 1u);
    // The message maps area ids to staff lost, day and night together: 2 - 1 plus 1 - 0 gives 2.
    const auto dismissed = std::any_cast<InsertionOrderedMap<std::string, int>>(bus.entries[0].args.at(0));
    ASSERT_EQ(dismissed.size(), 1u);
    EXPECT_EQ(*dismissed.get("101"), 2);
    EXPECT_TRUE(world.Log().Contains("dismiss oldDay:2,day:1,oldNight:1,night:0"));

    world.Seconds(30);
    Player().UpdateEmploy({"a024", "0", "1", "101", "0", "0", "0"});
    EXPECT_EQ(bus.entries.size(), 1u);                            // within 60 s: no second popup
    EXPECT_EQ(Region("1", "101")->CurEmployNum(WorkType::daytime), 0);  // but the counts change
    // 30 + 31 seconds is 61 since the first popup but 31 since the suppressed one. The new popup
    // therefore shows that a suppressed reply does not restart the minute.
    world.Seconds(31);
    Player().UpdateEmploy({"a024", "0", "1", "101", "0", "0", "0"});
    EXPECT_EQ(bus.entries.size(), 2u);
}

TEST_F(ReplyHandlersTest, RefusedStaffReplies) {
    BusRecorder bus({GameEvents::Msg_employSuccess, GameEvents::Msg_autoDismissal});
    // One field short, then a count that is not a number. The second has a valid night count of 2,
    // but the reply is dropped as a whole.
    Player().UpdateEmploy({"a024", "7023", "0", "101", "0", "4"});
    Player().UpdateEmploy({"a024", "7023", "0", "101", "0", "four", "2"});
    EXPECT_TRUE(world.Log().Contains("UpdateEmploy data len error!!!"));
    EXPECT_TRUE(world.Log().Contains("UpdateEmploy error:"));
    EXPECT_TRUE(bus.entries.empty());
    EXPECT_EQ(Region("1", "101")->CurEmployNum(WorkType::daytime), 2);
}

// ---- Offline earnings, buffs and materials ----

TEST_F(ReplyHandlersTest, OfflineEarnings) {
    auto map = Player().GetMapData("1");
    map->EmployeePay = 1440;
    // 3725 s away; cash 800; two areas lost staff (the second entry is cut off by the line).
    Player().UpdateOfflineCash({"a028", "7029", "1", "3725", "800", "3", "101", "0", "1", "1", "102", "0", "2", "0", "103", "0"});
    // The total is used up by the split: 3725 = 1 x 3600 + 2 x 60 + 5.
    EXPECT_EQ(map->OfflineSeconds, 0);
    EXPECT_EQ(map->OfflineTimeHour, 1);
    EXPECT_EQ(map->OfflineTimeMinute, 2);
    EXPECT_EQ(map->OfflineTimeSecond, 5);
    EXPECT_TRUE(map->IsShowOffline);
    EXPECT_DOUBLE_EQ(map->OfflineCashNum, 800);
    EXPECT_FLOAT_EQ(static_cast<float>(map->OfflinePay), 7450);  // 1440 x 3725 / 720
    ASSERT_EQ(map->OfflineUnemployDatas.size(), 2u);
    EXPECT_EQ(*map->OfflineUnemployDatas.get("101"), 2);
    EXPECT_EQ(*map->OfflineUnemployDatas.get("102"), 2);
    // The entries are reductions, unlike the totals in a hiring reply: 2 - 1 leaves one by day and
    // 1 - 1 leaves none by night.
    EXPECT_EQ(Region("1", "101")->CurEmployNum(WorkType::daytime), 1);
    EXPECT_EQ(Region("1", "101")->CurEmployNum(WorkType::night), 0);
    EXPECT_EQ(Region("1", "102")->CurEmployNum(WorkType::daytime), 0);

    // During the tutorial the popup is not due.
    auto map2 = Player().GetMapData("2");
    // A static flag, so it also holds for the later replies in this test. The cash is still
    // stored; just the popup is held back.
    Tutorial::TutorialManager::IsTutorial = true;
    Player().UpdateOfflineCash({"a028", "7029", "2", "60", "5", "0"});
    EXPECT_FALSE(map2->IsShowOffline);
    EXPECT_DOUBLE_EQ(map2->OfflineCashNum, 5);
    // Figures that do not parse count as 0 and are logged; the staff entries still apply.
    Region("2", "201")->UpdateEmployNum(0, 3);
    // Read back from the area rather than assumed, so the check below depends on the difference of
    // 2 alone.
    const int night = Region("2", "201")->CurEmployNum(WorkType::night);
    // Cash must be a whole number here, so 900.7 gives 0, while a map reply accepts 1500.5. The
    // unreadable day count "x" adds 0 to the night's 2.
    Player().UpdateOfflineCash({"a028", "7029", "2", "1h", "900.7", "1", "201", "0", "x", "2"});
    EXPECT_DOUBLE_EQ(map2->OfflineCashNum, 0);
    EXPECT_EQ(map2->OfflineTimeSecond, 0);
    ASSERT_EQ(map2->OfflineUnemployDatas.size(), 1u);
    EXPECT_EQ(*map2->OfflineUnemployDatas.get("201"), 2);
    EXPECT_EQ(Region("2", "201")->CurEmployNum(WorkType::night), night - 2);
    for (const char* logged : {"field 3 is not a number: 1h, read as 0", "field 4 is not a number: 900.7, read as 0",
                               "field 8 is not a number: x, read as 0"})
        EXPECT_TRUE(world.Log().Contains(std::string("UpdateOfflineCash data error: ") + logged)) << logged;
    // One short of the six fields that the shortest accepted reply has, where the entry count is
    // "0".
    Player().UpdateOfflineCash({"a028", "7029", "2", "60", "7"});
    EXPECT_TRUE(world.Log().Contains("UpdateOfflineCash data len error!!!"));
    Player().UpdateOfflineCash({"a028", "7029", "9", "60", "7", "0"});  // not registered
    EXPECT_FALSE(Player().m_mapDataDic.contains("9"));
}

TEST_F(ReplyHandlersTest, BuffsAndMaterials) {
    BusRecorder bus({GameEvents::Msg_UpdateBuffer, GameEvents::Msg_updateMapValue});
    // Field 2 is the map, field 3 the buff and field 4 its seconds. The next two replies, with
    // unreadable seconds and with none, must leave the 1800 in place and send no message.
    Player().UpdateBuffer({"a029", "702a", "1", "1", "1800"});
    EXPECT_EQ(Player().GetMapData("1")->ADDoubleBuffData.Id, "1");
    EXPECT_FLOAT_EQ(Player().GetMapData("1")->ADDoubleBuffData.Seconds, 1800);
    Player().UpdateBuffer({"a029", "702a", "1", "1", "long"});
    Player().UpdateBuffer({"a029", "702a", "1", "1"});
    EXPECT_FLOAT_EQ(Player().GetMapData("1")->ADDoubleBuffData.Seconds, 1800);
    EXPECT_EQ(bus.Count(GameEvents::Msg_UpdateBuffer), 1u);

    // Two materials counted, three sent: the third is ignored; m7 gained 2.
    Player().updateMaterials({"a02e", "7046", "1", "2", "m7", "2", "7", "m8", "0", "1", "m9", "5", "5"});
    auto map = Player().GetMapData("1");
    EXPECT_EQ(*map->MaterialDic.get("m7"), "2|7");
    EXPECT_EQ(*map->MaterialDic.get("m8"), "0|1");
    EXPECT_FALSE(map->MaterialDic.contains("m9"));
    // One message for the reply, not one for each of its two materials.
    EXPECT_EQ(bus.Count(GameEvents::Msg_updateMapValue), 1u);
    // m7 is valid and comes first, yet keeps its old text because m8 fails. The amounts therefore
    // have to be checked before any is stored.
    Player().updateMaterials({"a02e", "7046", "1", "2", "m7", "3", "10", "m8", "x", "1"});
    EXPECT_EQ(*map->MaterialDic.get("m7"), "2|7");  // refused whole
    EXPECT_TRUE(world.Log().Contains("an amount of material m8 is not a number"));
}

}  // namespace
