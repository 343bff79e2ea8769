/*
 * Checks the player state that the rest of the game shares: its defaults, the lookup of maps and
 * regions, buff times, the consumption of areas and the first-build tutorials. Maps are put into
 * its dictionary by hand, and most lookups depend on the current map id, so tests change that id
 * to show the difference. Tables have to be installed before regions are built or consumption is
 * asked for, because names and figures come from them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BuffData.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Prefs.h"
#include "engine/core/WallClock.h"
#include "tests/world/WorldFixture.h"
#include "world/DataManager.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using namespace worldtest;

class GlobalDataManaterTest : public PlayerStateTest {
protected:
    // Stores the map under its id and returns the same shared record, so later changes through the
    // result are seen by the player state.
    std::shared_ptr<MapData> Register(const std::string& id, bool activity = false) {
        auto map = std::make_shared<MapData>();
        map->MapId = id;
        map->IsUnLock = true;
        map->IsActivityScene = activity;
        Player().m_mapDataDic[id] = map;
        return map;
    }
};

TEST_F(GlobalDataManaterTest, StartsEmpty) {
    auto& p = Player();
    EXPECT_EQ(p.OriginHour, 9);
    EXPECT_EQ(p.OriginMinute, 0);
    EXPECT_EQ(p.CurMapId(), "1");
    EXPECT_EQ(p.addId, 0);
    EXPECT_TRUE(p.m_mapDataDic.empty());
    // These three start unset, which is different from present but empty; the chests and day tasks
    // below start as empty containers.
    EXPECT_FALSE(p.MailList.has_value());
    EXPECT_FALSE(p.CardData.has_value());
    EXPECT_FALSE(p.curAlpsMallData.has_value());
    EXPECT_TRUE(p.ActivityFinishedChests.empty());
    EXPECT_TRUE(p.DayTaskDic.empty());
    EXPECT_EQ(p.MinuteInterval, 0.5f);
    EXPECT_EQ(std::string(GlobalDataManater::UserAcount_Key), "UserAcount_Key");
}

TEST_F(GlobalDataManaterTest, UnregisteredMapsYieldEmptyRecords) {
    // An unknown id gives a fresh empty record, not null. It is not stored, so each call starts
    // from zero again.
    auto map = Player().GetMapData("7");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->CashNum, 0);
    EXPECT_TRUE(map->RegionDatas.empty());
    map->CashNum = 50;  // lost
    EXPECT_FALSE(Player().m_mapDataDic.contains("7"));
    EXPECT_EQ(Player().GetMapData("7")->CashNum, 0);

    Player().m_mapId = "7";
    // In contrast to GetMapData, this stores the empty record under the current id, and from then
    // on both calls return that same object.
    auto cur = Player().GetCurMapData();
    EXPECT_TRUE(Player().m_mapDataDic.contains("7"));
    EXPECT_EQ(cur->MapId, "1");  // the empty record's own id
    EXPECT_EQ(Player().GetCurMapData(), cur);
    EXPECT_EQ(Player().GetMapData("7"), cur);
}

TEST_F(GlobalDataManaterTest, MapCountsAndRegistrationOrder) {
    EXPECT_EQ(Player().LastestMapId(), "1");
    Register("1");
    Register("3");
    Register("101", true);
    Register("2");
    // Four maps are registered, but the activity map is not counted.
    EXPECT_EQ(Player().CurMapNum(), 3);
    // Cleared because the call at the top of the test may have logged as well.
    world.Log().Clear();
    // The last one registered, not the highest id: 2 came after 3 and 101. The dictionary
    // therefore has to keep the order of insertion.
    EXPECT_EQ(Player().LastestMapId(), "2");
    EXPECT_TRUE(world.Log().Contains("lastestId:2"));
}

TEST_F(GlobalDataManaterTest, IdentityManagersCardsAndBuff) {
    auto& p = Player();
    EXPECT_EQ(p.PlayrHeadId(), "0");
    p.m_playerHeadId = "12";
    EXPECT_EQ(p.PlayrHeadId(), "12");

    // No manager data at all, a stored false and a missing key all count as not owned.
    EXPECT_FALSE(p.HaveManagerOf(1));
    p.m_dicManagerData = std::map<int, bool>{{1, true}, {2, false}};
    EXPECT_TRUE(p.HaveManagerOf(1));
    EXPECT_FALSE(p.HaveManagerOf(2));
    EXPECT_FALSE(p.HaveManagerOf(3));

    EXPECT_EQ(p.GetCardPropNum(), 0);
    p.CardData.emplace();
    // Card data without the key 100 also gives 0.
    EXPECT_EQ(p.GetCardPropNum(), 0);
    (*p.CardData)["100"] = 4;
    EXPECT_EQ(p.GetCardPropNum(), 4);

    struct Case {
        const char* id;
        float seconds;
        bool ended;
    } cases[] = {{"1", 10, false}, {"1", 0, true}, {"1", -0.5f, true}, {"", 10, true}, {"x", 10, true}};
    // The buff runs only with id 1 and more than zero seconds; exactly 0 has ended, and x has
    // ended despite its 10 s.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.seconds));
        p.GetCurMapData()->ADDoubleBuffData = BuffData(c.id, c.seconds);
        EXPECT_EQ(p.IsVipEnd(), c.ended);
    }
}

TEST_F(GlobalDataManaterTest, BuffSecondsFromTheLastServerTime) {
    Player().UpdateServerTime(500000000);
    engine::WallClock::Advance(30);  // the buff reads the last sync, not the extrapolated time
    // A text argument is an end time: 500000100 - 500000000 = 100 s. The subtraction has to come
    // before the conversion to float, which at this size moves in steps of 32 and would lose the
    // exact difference.
    BuffData b("1", "500000100");
    EXPECT_EQ(b.Id, "1");
    EXPECT_FLOAT_EQ(b.Seconds, 100);
    EXPECT_FLOAT_EQ(BuffData("1", "499999990").Seconds, -10);
    // Text that is not a number counts as end time 0, which leaves the negated server time.
    EXPECT_FLOAT_EQ(BuffData("1", "soon").Seconds, -500000000);
    // A float is taken as the remaining seconds directly.
    EXPECT_FLOAT_EQ(BuffData("2", 7.5f).Seconds, 7.5f);
}

TEST_F(GlobalDataManaterTest, RegionsByNameOnTheCurrentMap) {
    // Installed first, because a region takes its name from the table when it is built.
    Tables().Row("SceneArea", "5", {{"area_id", "bar"}}).Install();
    auto map = Register("1");
    map->RegionDatas.push_back(std::make_shared<RegionData>(RegionRecord("5"), "5", LevelData()));
    // The same area on another map, so the pointer comparison below proves that the current map
    // was searched.
    Register("2")->RegionDatas.push_back(std::make_shared<RegionData>(RegionRecord("5"), "5", LevelData()));
    EXPECT_EQ(Player().GetRegion("bar"), map->RegionDatas[0]);
    EXPECT_EQ(Player().GetRegion("pool"), nullptr);
}

TEST_F(GlobalDataManaterTest, RegionConsumption) {
    Tables()
        .Row("SceneArea", "301", {{"area_id", "bar"}, {"scene_id", "1"}})
        .Row("SceneArea", "401", {{"area_id", "bar"}, {"scene_id", "2"}})
        .Row("SceneAreaNumber", "301", {{"consume", "5"}})
        .Row("SceneAreaNumber", "401", {{"consume", "x"}})
        .Install();
    EXPECT_EQ(Player().CalRegionConsume("301"), 5);
    // A cell that is not a number and an unknown id both count as 0.
    EXPECT_EQ(Player().CalRegionConsume("401"), 0);
    EXPECT_EQ(Player().CalRegionConsume("999"), 0);
    // Both areas are called bar; the scene of the current map, 1, selects row 301. On map 3 no row
    // fits and the result is 0.
    EXPECT_EQ(Player().CalRegionConsumeByName("bar"), 5);
    EXPECT_EQ(Player().CalRegionConsumeByName("pool"), 0);
    Player().m_mapId = "3";
    EXPECT_EQ(Player().CalRegionConsumeByName("bar"), 0);
}

TEST_F(GlobalDataManaterTest, RegionConsumptionAddsTheBuiltLayoutItemsLevels) {
    // An item's level_value names a group, and its ModelLevel selects the lv within that group:
    // item 11 at level 2 leads to g1, lv 2 and so to 7.
    Tables()
        .Row("SceneArea", "301", {{"area_id", "bar"}, {"scene_id", "1"}})
        .Row("SceneAreaNumber", "301", {{"consume", "5"}})
        .Row("SceneAreaItem", "11", {{"level_value", "g1"}})
        .Row("SceneAreaItem", "12", {{"level_value", "g2"}})
        .Row("SceneAreaItemLvNum", "1", {{"group", "g1"}, {"lv", "2"}, {"consume_total", "7"}})
        .Row("SceneAreaItemLvNum", "2", {{"group", "g1"}, {"lv", "2"}, {"consume_total", "100"}})
        .Row("SceneAreaItemLvNum", "3", {{"group", "g2"}, {"lv", "1"}, {"consume_total", "bad"}})
        .Row("SceneAreaItemLvNum", "4", {{"group", "g2"}, {"lv", "3"}, {"consume_total", "4"}})
        .Install();
    // Starts from a new instance, so items left by an earlier test cannot add to the sum.
    DataManager::DestroyInstance();
    auto& items = DataManager::Instance().MapDetails->MapItemDetails["bar"];
    for (auto [itemId, level] : {std::pair{11, 2}, {12, 1}, {12, 3}, {11, 0}}) {
        auto item = std::make_shared<ItemDetails>();
        item->ItemID = itemId;
        item->ModelLevel = level;
        items.push_back(item);
    }
    // 5 + 7 (the first matching row) + 0 (a cell that does not parse) + 4; unbuilt items add nothing.
    EXPECT_EQ(Player().CalRegionConsume("301"), 16);
}

TEST_F(GlobalDataManaterTest, FirstBuildTutorialsOncePerInstallation) {
    BusRecorder bus{GameEvents::Msg_TutorialStartServer, GameEvents::Msg_TutorialStartCard};
    Player().m_mapId = "2";
    Player().CheckServerTutorial("service_table");
    EXPECT_TRUE(bus.entries.empty());
    // The wrong map must not use up the one-time key, or the tutorial could not start on map 1
    // later.
    EXPECT_FALSE(engine::Prefs::HasKey("ServerTutorial"));

    Player().m_mapId = "1";
    // Of these five calls two start something: the first service_table and guest_room_1. The
    // stored key stops the repeat, and bar and guest_room_2 have no tutorial.
    Player().CheckServerTutorial("bar");
    Player().CheckServerTutorial("service_table");
    Player().CheckServerTutorial("service_table");
    Player().CheckServerTutorial("guest_room_2");
    Player().CheckServerTutorial("guest_room_1");
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"Msg_TutorialStartServer", "Msg_TutorialStartCard"}));
    EXPECT_EQ(engine::Prefs::GetInt("ServerTutorial"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("CardTutorial"), 1);
    // Both messages went out at once, so neither tutorial is marked as put off.
    EXPECT_FALSE(Player().SetServiceTutorialDelay);
    EXPECT_FALSE(Player().SetCardTutorialDelay);
}

}  // namespace
