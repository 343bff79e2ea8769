/*
 * Feeds login snapshots, lists of fields sent at login, into the player state through InitValue()
 * and checks what comes out. One test reads a complete snapshot. The others spoil or replace
 * single fields and look at what was kept, what was logged, whether the tutorial was armed and
 * where the game clock starts. The parts of a snapshot are read in a fixed order, so a failure in
 * one part decides which later ones are still missing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Prefs.h"
#include "tests/core/SnapshotFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using namespace worldtest;
using coretest::Login;
using coretest::Snapshot;

class LoginSnapshotTest : public PlayerStateTest {
protected:
    // The tables are installed in the constructor, so they are in place before any test logs in.
    LoginSnapshotTest() { coretest::SnapshotTables().Install(); }

    // Keeps the order in which the map container is walked, so comparing the result checks the
    // order as well as the ids.
    std::vector<std::string> MapIds() {
        std::vector<std::string> ids;
        for (const auto& [id, map] : Player().m_mapDataDic) ids.push_back(id);
        return ids;
    }
    // The numbers are not padded with zeros, so nine o'clock reads "9:0".
    std::string Clock() { return std::to_string(Player().CurHour()) + ":" + std::to_string(Player().CurMinute()); }
};

TEST_F(LoginSnapshotTest, FillsThePlayerStateFromEveryField) {
    Player().InitValue(Snapshot().Fields());
    auto& p = Player();

    EXPECT_EQ(p.CurServerTime(), coretest::kLoginServerTime);
    // The account is 1000 seconds old in the default snapshot. The expected clock time at the end
    // of this test depends on that age.
    EXPECT_EQ(p.CreateUserTime(), coretest::kLoginServerTime - 1000);
    EXPECT_EQ(p.UserId(), coretest::kGuid);
    EXPECT_EQ(p.UserAcount(), coretest::kAccount);
    // The account name is also written to the stored preferences, not just to the player state.
    EXPECT_EQ(engine::Prefs::GetString(GlobalDataManater::UserAcount_Key), coretest::kAccount);
    EXPECT_EQ(p.UserName(), "Resorter");
    EXPECT_EQ(p.PlayerId(), coretest::kPlayerId);
    EXPECT_EQ(p.CurMapId(), "1");
    EXPECT_EQ(p.DiamondNum(), 250);
    EXPECT_EQ(p.GoldNum(), 0);  // field 10 is not read
    EXPECT_EQ(p.PlayrHeadId(), "7");
    EXPECT_EQ(p.TutorialIndex, 4);

    EXPECT_EQ(MapIds(), (std::vector<std::string>{"1", "2"}));
    auto map1 = p.GetMapData("1");
    // Stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(map1->RegionDatas.size(), 2u);
    EXPECT_EQ(map1->RegionDatas[0]->RegionName, "front_desk");
    EXPECT_EQ(map1->RegionDatas[0]->ItemDatas.size(), 1u);  // level data of field 22
    EXPECT_EQ(*map1->MaterialDic.get("m7"), "0|5");           // material data of field 23
    EXPECT_TRUE(p.GetMapData("2")->MaterialDic.empty());

    // Daily data of the same day: counters kept, one of five adverts watched.
    EXPECT_EQ(*p.DayTaskDic.get("1001"), 2);
    EXPECT_EQ(p.RemainFreeAdCount, 4);
    EXPECT_EQ(p.FreeDiamondTimes, 1);
    EXPECT_EQ(p.ShareTimes, 2);

    // The list exists although it is empty. A refused achievement record would leave the pointer
    // null instead.
    EXPECT_EQ(*p.FinishAchieveGroups, std::vector<int>{});
    EXPECT_EQ(*p.FinishSubAchieves, std::vector<int>{901});
    // The progress of achievements is kept on the map, while the finished ones above belong to the
    // player.
    EXPECT_EQ(map1->AchieveDataDic, Json::parse(R"({"5":"3"})"));

    EXPECT_TRUE(p.ReceiveDayActivityReward);
    EXPECT_EQ(p.FinishedDayTaskList, std::vector<std::string>{"1001"});
    EXPECT_TRUE(p.HaveManagerOf(1));
    EXPECT_FALSE(p.HaveManagerOf(2));
    EXPECT_TRUE(p.HaveManagerOf(3));
    EXPECT_EQ(*p.ShopBuyList, (std::vector<int>{7, 8}));

    EXPECT_EQ(p.GetCardPropNum(), 3);
    EXPECT_EQ(*p.CardData->get("205"), 1);
    // The pointer is checked first because the next line dereferences it.
    ASSERT_TRUE(p.CardLvData);
    EXPECT_EQ(p.CardLvData->size(), 1u);
    EXPECT_FLOAT_EQ(*p.CardValueDatas->get("11"), 150);
    EXPECT_FLOAT_EQ(*p.CardValueDatas->get("12"), 2.5f);

    ASSERT_EQ(p.MailList->size(), 2u);
    EXPECT_EQ((*p.MailList)[0].Id, "m2");  // the unclaimed reward first
    EXPECT_EQ((*p.MailList)[1].Id, "m1");

    ASSERT_EQ(p.DispatchDatas->size(), 1u);
    EXPECT_EQ((*p.DispatchDatas)[0].PlaceID, "3");
    EXPECT_EQ((*p.DispatchDatas)[0].CardList, (std::vector<int>{205, 206}));

    ASSERT_EQ(p.curAlpsMallData->size(), 1u);
    EXPECT_EQ((*p.curAlpsMallData)[0].sceneId, 1);
    EXPECT_EQ((*p.curAlpsMallData)[0].haveId, (std::vector<int>{1, 2}));

    // 1000 seconds give 2000 game minutes, which is 33 hours and 20 minutes. Added to 9:00 that
    // makes 42:20, or 18:20 on the following day.
    EXPECT_EQ(Clock(), "18:20");  // 9:00 plus two game minutes for each of 1000 s
    EXPECT_TRUE(world.Log().Contains("serverTime:11/05/2025 00:53:20"));
    // A part that fails to parse logs a line with this word, so its absence shows that no such
    // failure happened.
    EXPECT_FALSE(world.Log().Contains("Exception"));
}

TEST_F(LoginSnapshotTest, NoLogLineShowsTheAccountFields) {
    // Also when parts of the snapshot are refused.
    Player().InitValue(Snapshot().Fields());
    // Logs in once more with a map id that is not digits and an achievement record lacking a part,
    // so the lines written about refused data are searched too.
    Player().InitValue(Snapshot().Set(Login::mapId, "x1").Set(Login::achieveData, R"({"G":[]})").Fields());
    for (const auto& e : world.Log().Entries()) {
        SCOPED_TRACE(e.text);
        EXPECT_EQ(e.text.find(coretest::kGuid), std::string::npos);
        EXPECT_EQ(e.text.find(coretest::kAccount), std::string::npos);
        EXPECT_EQ(e.text.find(coretest::kPlayerId), std::string::npos);
    }
}

// A broken snapshot is survived: its text is logged, what came before the break stays, and
// the tutorial check and the clock still run.
TEST_F(LoginSnapshotTest, BrokenSnapshotsLogTheirFailureAndKeepWhatCameBefore) {
    // Each case spoils one part of a good snapshot, names a text that must be logged and checks
    // the state that is left. In the checks a null pointer means that reading never got as far as
    // that part, while an empty list means that the part was begun but its record failed.
    struct Case {
        const char* name;
        std::function<void(Snapshot&)> spoil;
        const char* logged;
        std::function<void(GlobalDataManater&)> check;
    } cases[] = {
        {"21 fields", [](Snapshot& s) { s.Resize(21); }, "login data len error!!!",
         [](GlobalDataManater& p) {
             // The length is checked before any field is read, so a snapshot that is too short
             // leaves the player untouched.
             EXPECT_TRUE(p.UserId().empty());
             EXPECT_EQ(p.DiamondNum(), 0);
             EXPECT_TRUE(p.m_mapDataDic.empty());
             EXPECT_FALSE(p.m_dicManagerData);
         }},
        {"22 fields", [](Snapshot& s) { s.Resize(22); }, "parse login data Exception:",
         [](GlobalDataManater& p) {
             EXPECT_EQ(p.UserId(), coretest::kGuid);
             EXPECT_EQ(p.DiamondNum(), 250);
             EXPECT_EQ(p.TutorialIndex, 4);  // the player data came before the region data
             EXPECT_TRUE(p.m_mapDataDic.empty());
             EXPECT_TRUE(p.m_dicManagerData && p.m_dicManagerData->empty());
         }},
        {"25 fields", [](Snapshot& s) { s.Resize(25); }, "parse login data Exception:",
         [](GlobalDataManater& p) {
             // Maps and dispatch data come before the break, so both are complete here.
             EXPECT_EQ(p.m_mapDataDic.size(), 2u);
             EXPECT_EQ(p.DispatchDatas->size(), 1u);
             EXPECT_FALSE(p.curAlpsMallData);  // its field is read before the list is made
         }},
        {"achievements without A", [](Snapshot& s) { s.Set(Login::achieveData, R"({"G":["3"],"R":[]})"); },
         "parse login data Exception:",
         [](GlobalDataManater& p) {
             EXPECT_EQ(p.m_mapDataDic.size(), 2u);   // before the achievements
             EXPECT_EQ(p.RemainFreeAdCount, 4);      // the day data too
             EXPECT_FALSE(p.FinishAchieveGroups);    // the achievement record is refused whole
             EXPECT_FALSE(p.ShopBuyList);            // gifts, cards, mail, dispatch, market after it
             EXPECT_FALSE(p.CardData);
             EXPECT_FALSE(p.MailList);
             EXPECT_FALSE(p.DispatchDatas);
             EXPECT_FALSE(p.curAlpsMallData);
         }},
        {"map list not a list", [](Snapshot& s) { s.Set(Login::mapData, R"({"i":"1"})"); }, "parse login maps data error!!!",
         [](GlobalDataManater& p) {
             EXPECT_TRUE(p.m_mapDataDic.empty());
             EXPECT_EQ(p.GetCardPropNum(), 3);  // the rest goes on
             EXPECT_EQ(p.curAlpsMallData->size(), 1u);
         }},
        {"map list not JSON", [](Snapshot& s) { s.Set(Login::mapData, "[{"); }, "parse login maps data error!!!",
         [](GlobalDataManater& p) {
             EXPECT_TRUE(p.m_mapDataDic.empty());
             EXPECT_EQ(p.MailList->size(), 2u);
         }},
        {"current map id not digits", [](Snapshot& s) { s.Set(Login::mapId, "../2"); }, "the map id is not digits only",
         [](GlobalDataManater& p) {
             // The refused id is not stored. The player has map "1" as the current one instead,
             // and the rest of the snapshot is read as usual.
             EXPECT_EQ(p.CurMapId(), "1");
             EXPECT_EQ(p.m_mapDataDic.size(), 2u);
             EXPECT_EQ(p.DiamondNum(), 250);
         }},
        {"a map record id not digits",
         [](Snapshot& s) {
             Json maps = s.Field(Login::mapData);
             // Only the second record, map "2", is changed before the whole list is written back.
             // Map "1" therefore has to survive.
             maps[1]["i"] = "2/../../x";
             s.Set(Login::mapData, maps);
         },
         "a map record is dropped",
         [](GlobalDataManater& p) {
             EXPECT_EQ(p.m_mapDataDic.size(), 1u);
             EXPECT_TRUE(p.m_mapDataDic.contains("1"));
             EXPECT_EQ(p.curAlpsMallData->size(), 1u);
         }},
        {"server time not a number", [](Snapshot& s) { s.Set(Login::serverTime, "soon"); }, "is not a number",
         [](GlobalDataManater& p) {
             // The server time is read before the user id and the maps, so a failure there leaves
             // all of them at their starting values.
             EXPECT_EQ(p.CurServerTime(), 0);
             EXPECT_TRUE(p.UserId().empty());
             EXPECT_TRUE(p.m_mapDataDic.empty());
         }},
        {"card counts not whole numbers", [](Snapshot& s) { s.Set(Login::cardData, R"({"100":"three"})"); },
         "parse login data Exception:",
         [](GlobalDataManater& p) {
             EXPECT_TRUE(p.ShopBuyList);  // the gifts came before the cards
             EXPECT_FALSE(p.CardData);
             EXPECT_FALSE(p.MailList);
         }},
        {"a mail without its state", [](Snapshot& s) { s.Set(Login::mailData, R"([{"i":"m1","r":"0","t":"a","c":"b","n":"1"}])"); },
         "parse login data Exception:",
         [](GlobalDataManater& p) {
             EXPECT_TRUE(p.CardData);
             // The list is made before its records are read, and the incomplete mail is not added.
             // That is why it exists but is empty, while the dispatch data after it is still null.
             EXPECT_TRUE(p.MailList && p.MailList->empty());
             EXPECT_FALSE(p.DispatchDatas);
         }},
        {"a market without its scene", [](Snapshot& s) { s.Set(Login::alpsMallData, R"([{"c":[],"g":[],"t":"1","rt":"0","d":"0"}])"); },
         "parse login data Exception:",
         [](GlobalDataManater& p) {
             EXPECT_EQ(p.DispatchDatas->size(), 1u);
             // As with the mail, the list is made first and the failing record is left out.
             EXPECT_TRUE(p.curAlpsMallData && p.curAlpsMallData->empty());
         }},
        {"player data nested beyond the limit",
         [](Snapshot& s) { s.Set(Login::playerData, std::string(100, '[') + std::string(100, ']')); }, "field 11 is not JSON",
         [](GlobalDataManater& p) {
             // Only the player data is lost. The tutorial step stays at 0 instead of 4, and the
             // maps that are read later still load.
             EXPECT_EQ(p.TutorialIndex, 0);
             EXPECT_EQ(p.m_mapDataDic.size(), 2u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new player. Values left by the case before it could otherwise pass for
        // values kept from the broken snapshot.
        GlobalDataManater::DestroyInstance();
        world.Log().Clear();
        // These two flags are static and outlive the player singleton, so they are set again for
        // every case. Clearing the second one proves that this login armed the tutorial.
        Tutorial::TutorialManager::EnableTutorial = true;
        Tutorial::TutorialManager::IsTutorial = false;
        Snapshot s;
        c.spoil(s);
        Player().InitValue(s.Fields());
        EXPECT_TRUE(world.Log().Contains(c.logged));
        c.check(Player());
        // The tutorial check and the clock set-up run whatever came before.
        EXPECT_TRUE(Tutorial::TutorialManager::IsTutorial);
        // The good snapshot alone would give 18:20, but an armed tutorial starts the clock at
        // 9:00. The step is 0 or 4 in these cases and the map is "1", so the tutorial is armed
        // each time.
        EXPECT_EQ(Clock(), "9:0");
    }
}

TEST_F(LoginSnapshotTest, TutorialIsArmedOnTheFirstMapUpToStepEight) {
    // The cases sit on both sides of the limit: step 8 still arms the tutorial and step 9 does
    // not. Another map, or the global switch being off, prevents it even at step 8.
    struct Case {
        bool enabled;
        const char* index;
        const char* map;
        bool armed;
    } cases[] = {
        {true, "8", "1", true}, {true, "0", "1", true}, {true, "9", "1", false},
        {true, "8", "2", false}, {false, "8", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " on map " + c.map + (c.enabled ? "" : ", switched off"));
        GlobalDataManater::DestroyInstance();
        Tutorial::TutorialManager::EnableTutorial = c.enabled;
        Tutorial::TutorialManager::IsTutorial = false;
        // The tutorial step travels as text under key "3" of the player data. Replacing the field
        // whole drops its other entries, which this test does not need.
        Player().InitValue(Snapshot().Set(Login::playerData, Json{{"3", c.index}}).Set(Login::mapId, c.map).Fields());
        EXPECT_EQ(Tutorial::TutorialManager::IsTutorial, c.armed);
        // The armed tutorial starts the clock at its origin.
        EXPECT_EQ(Clock(), c.armed ? "9:0" : "18:20");
    }
}

TEST_F(LoginSnapshotTest, ClockStartsFromTheStoredOriginPlusTheAccountAge) {
    // The stored start is the hour and the minute joined by an underscore, and it takes the place
    // of the usual 9:00.
    engine::Prefs::SetString("OriginTime", "20_30");
    Player().InitValue(Snapshot().Set(Login::createUserTime, std::to_string(coretest::kLoginServerTime - 90)).Fields());
    EXPECT_EQ(Clock(), "23:30");  // 30 + 180 minutes past 20:00
}

TEST_F(LoginSnapshotTest, MapRecordsOfTheSameIdAndTheActivityMap) {
    // The second record of map "1" has two regions and the first has one, so the region count
    // tells which of them was kept.
    Json maps = Json::array({coretest::SnapshotMap("1", {"101"}), coretest::SnapshotMap("1", {"101", "102"}),
                             coretest::SnapshotMap("2", {"201"})});
    // The activity map has the same id as an ordinary record in the list, which makes the two
    // compete for one entry.
    Json activity = coretest::SnapshotMap("2", {"201"});
    // The numbers arrive as text and are all different, so values stored in each other's place
    // would show up below.
    activity["a"] = "7";
    activity["ut"] = "400";
    activity["ot"] = "500";
    activity["te"] = "90";
    activity["br"] = Json::array({"1", "2"});
    Player().InitValue(Snapshot().Set(Login::mapData, maps).Set(Login::activityData, Json::array({activity})).Fields());

    EXPECT_EQ(MapIds(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Player().GetMapData("1")->RegionDatas.size(), 1u);  // the first record of "1" stays
    auto map2 = Player().GetMapData("2");
    EXPECT_TRUE(map2->IsActivityScene);  // the activity record replaced "2"
    EXPECT_EQ(Player().ActivityId, 7);
    EXPECT_EQ(Player().ActivityUnlockTime, 400);
    EXPECT_EQ(Player().ActivityOpenTime, 500);
    EXPECT_EQ(Player().ActivityTotalIncome, 90);
    EXPECT_EQ(Player().ActivityFinishedChests, (std::vector<int>{1, 2}));
    EXPECT_EQ(Player().CurMapNum(), 1);
}

TEST_F(LoginSnapshotTest, CurrentMapRatesAreComputedAtLogin) {
    // Only the current map gets its income and pay recomputed.
    BusRecorder bus({GameEvents::Msg_UpdateProfitRate});
    // The message is sent during this call, so the recorder has to be listening before it. Two
    // maps are loaded, yet the message may come only once.
    Player().InitValue(Snapshot().Set(Login::mapId, "2").Fields());
    EXPECT_EQ(bus.Count(GameEvents::Msg_UpdateProfitRate), 1u);
    EXPECT_EQ(Player().CurMapId(), "2");
}

TEST_F(LoginSnapshotTest, SecondLoginKeepsMapsAndAppendsMarkets) {
    Player().InitValue(Snapshot().Fields());
    auto map1 = Player().GetMapData("1");
    Player().InitValue(Snapshot().Set(Login::diamondNum, "300").Fields());
    // Compares the pointers, not the contents. Code that still holds the map from the first login
    // goes on working with the live object.
    EXPECT_EQ(Player().GetMapData("1"), map1);  // not replaced
    EXPECT_EQ(Player().DiamondNum(), 300);
    // Each login adds the one market of its snapshot, so two logins give two entries.
    EXPECT_EQ(Player().curAlpsMallData->size(), 2u);
    EXPECT_EQ(Player().MailList->size(), 2u);  // replaced, not appended
}

}  // namespace
