// The activity map "101" on the shipped content: a player logged in during the first
// activity's open window, with an activity map record, enters the scene "Level101" built from
// the layout "Map101"; the main screen finds the activity open on its own map.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "casino/ActivitySchedule.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "support/BusRecorder.h"
#include "tests/world/Map1Session.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"
#include "world/Model.h"
#include "world/ModelManager.h"

namespace {

using MapJson = nlohmann::ordered_json;

// Seconds of the server clock (since 2010) at a UTC date-time.
int64_t ActivityMapClock(int y, unsigned m, unsigned d, int h) {
    using namespace std::chrono;
    // Subtracting two sys_days gives a plain UTC duration, so no time zone enters. For 21 March
    // 2026 at hour 0 it is 5923 days, which is 511747200 seconds.
    const auto at = sys_days(year{y} / month{m} / day{d}) + hours(h);
    return duration_cast<seconds>(at - sys_days(year{2010} / January / 1)).count();
}

class ActivityMap : public worldtest::PlayerStateTest {
protected:
    // The session needs the base fixture's world and socket, which exist before this member is
    // built. A constructor cannot hold a fatal ASSERT, so a failed session is reported with EXPECT
    // and the test body still runs.
    ActivityMap() : session(world, *socket) { EXPECT_TRUE(session.Error().empty()) << session.Error(); }
    map1test::Map1Session session;
};

TEST_F(ActivityMap, ThePlayerEntersTheCasinoMapWhileItsActivityIsOpen) {
    // 21 March 2026, 00:00: the first activity (20 March 12:00, 72 h) is open.
    const int64_t now = ActivityMapClock(2026, 3, 21, 0);
    // The same region ids go to two places: the region records sit inside the map record, and
    // their level data is keyed by id for the separate region field of the login.
    MapJson regions = MapJson::array(), levels = MapJson::object();
    const struct {
        const char* id;
        std::vector<std::string> levels;
    } owned[] = {{"10101", {"1", "1", "1"}}, {"10107", {"1"}}, {"10108", {"1", "1"}}, {"10126", {"1", "1", "0"}},
                 {"10127", {"1"}}};
    for (const auto& r : owned) {
        regions.push_back(worldtest::RegionRecord(r.id, 1, 0, 0));
        levels[r.id] = worldtest::LevelData(r.levels);
    }
    // The activity record starts as an ordinary map record, then loses "s" and "sr" and gains its
    // own keys. The "te" value of 250 comes back below as ActivityTotalIncome and as the text on
    // the main screen.
    MapJson casino = worldtest::MapRecord("101", regions, now - 600);
    casino.erase("s");
    casino.erase("sr");
    casino["a"] = "1";
    casino["ut"] = std::to_string(now - 3600);
    casino["ot"] = std::to_string(now - 3600);
    casino["te"] = "250";
    MapJson map4 = worldtest::MapRecord("4", MapJson::array(), now - 600);
    map4["s"] = "3";
    coretest::Snapshot snapshot = map1test::Map1Snapshot();
    // The snapshot's own maps and regions are kept and extended. Replacing them outright would
    // drop the maps the shared session data already holds.
    MapJson maps = snapshot.Field(coretest::Login::mapData);
    maps.push_back(map4);
    maps.push_back(casino);
    MapJson allLevels = snapshot.Field(coretest::Login::regionData);
    for (auto& [id, level] : levels.items()) allLevels[id] = level;
    snapshot.Set(coretest::Login::mapData, maps)
        .Set(coretest::Login::regionData, allLevels)
        .Set(coretest::Login::mapId, "101")
        .Set(coretest::Login::serverTime, std::to_string(now));

    // The recorder has to exist before the socket connects, or the login message could pass before
    // it is listening.
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    session.server.Reply("7000", {snapshot.Fields()});
    // Every port entry is pointed at the test server, so whichever one the socket picks reaches
    // the prepared "7000" reply.
    for (auto& p : socket->ServerPort) p = session.server.Port();
    socket->Init();
    socket->Connect();
    ASSERT_TRUE(world.StepUntil([&] { return bus.First(GameEvents::Msg_Login) != nullptr; }, 10));
    auto& player = GlobalDataManater::Instance();
    ASSERT_EQ(player.CurMapId(), "101");
    ASSERT_TRUE(player.GetCurMapData()->IsActivityScene);
    EXPECT_EQ(player.ActivityTotalIncome, 250);

    auto& store = DataManager::Instance();
    store.InitConfiguration();
    // The tables must be fully loaded before the scene is, and the scene's bundle before LoadScene
    // asks for it by name.
    ASSERT_TRUE(world.StepUntil([&] { return store.NowLoadCount == store.AllLoadCount; }, 10));
    ASSERT_TRUE(Brindle::Asset::AssetManager::Instance().LoadBundle<engine::Bundle>(GameConfigs::GetScenePath("Level101")));
    ASSERT_TRUE(world.Engine().Scenes().LoadScene("Level101"));
    ASSERT_TRUE(world.StepUntil([&] { return bus.First(GameEvents::Msg_LoadingMapFinish) != nullptr; }, 30));
    world.Seconds(2);

    // The casino side of the resort stands on the ground of its own map.
    int placed = 0;
    // Adding the comparison counts one for each child that carries a Model. Other children add
    // nothing, so at least six models are needed to pass.
    for (const auto& child : ModelManager::Instance->EquipParent()->gameObject().Children())
        placed += child->GetComponent<Model>() != nullptr;
    EXPECT_GT(placed, 5);
    for (const char* region : {"front_desk", "slot_machine", "chip_room"})
        EXPECT_TRUE(engine::SceneObject::Find(region)) << region;

    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->EntranceShowStage, ServiceUpManage::ActivityStage::OPEN);
    EXPECT_EQ(hud->curActivity, 1);
    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->limitGamble->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(view->vipButton->gameObject().ActiveSelf());
    EXPECT_EQ(view->nextProcessTxt->text, "250");
    // The window closes on 23 March at 12:00, 60 hours after the login time, or 2 days and 12
    // hours. The seconds already played take it just under that, so the whole hours read 11.
    const auto left = ActivitySchedule::TimeLeft(*hud, ActivitySchedule::Close);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->days, 2);
    EXPECT_EQ(left->hours, 11);
}

}  // namespace
