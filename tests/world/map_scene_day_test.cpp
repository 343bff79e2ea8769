#include <gtest/gtest.h>

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "engine/render/Light.h"
#include "engine/ui/Text3D.h"
#include "support/PollUntil.h"
#include "support/ScriptedGameServer.h"
#include "tests/core/SnapshotFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"
#include "world/ModelManager.h"

namespace {

using namespace worldtest;
using R = std::vector<std::string>;

// The fixture scene's builder: it announces the finished map when it starts and records the
// roofs the driver asks for.
class FixtureBuilder : public ModelManager {
public:
    void Start() override { MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish, {std::string("Map1")}); }
    void ChangeRegionBuildType(const std::string& regionName, RegionBuildType type) override {
        roofs.emplace_back(regionName, type);
    }
    std::vector<std::pair<std::string, RegionBuildType>> roofs;
};

// A map scene driven by its driver for a whole game day, after a login over the connection:
// the login snapshot's map "1" holds the front desk (income at 9:30 and 21:00, shifts at
// 8:00 and 20:00, open 8:00 to 22:00) and the parking area; the pool is not built yet.
class MapSceneDayTest : public PlayerStateTest {
protected:
    MapSceneDayTest() {
        tables.Row("SceneArea", "101", {{"area_id", "front_desk"}, {"scene_id", "1"}, {"area_type", "1"},
                                        {"earnTime", "9_30|21_0"}, {"payTime", "8_0|20_0"}, {"openTime", "8_0|22_0"}})
            .Row("SceneArea", "102", {{"area_id", "parking_area"}, {"scene_id", "1"}, {"area_type", "1"}})
            .Row("SceneArea", "103", {{"area_id", "pool"}, {"scene_id", "1"}, {"area_type", "1"}})
            .Row("SceneArea", "201", {{"area_id", "bar"}, {"scene_id", "2"}})
            .Row("SceneAreaNumber", "101", {{"earn_type", "1"}})
            .Row("SceneAreaNumber", "103", {{"price", "8000"}})
            .Row("SceneAreaFacility", "10101", {{"regionId", "101"}, {"index", "0"}, {"itemId", "desk"}})
            .Row("SceneAreaFacility", "10201", {{"regionId", "102"}, {"index", "0"}, {"itemId", "lot"}})
            .Row("Config", "4", {{"deploy", "600"}})
            .Install();
        engine::SceneObject::Create("Sun").AddComponent<engine::Light>();
        engine::SceneObject::Create("CapacityText").AddComponent<engine::Text3D>();
        engine::SceneObject::Create("RoomText").AddComponent<engine::Text3D>();
    }
    Tables tables;
};

TEST_F(MapSceneDayTest, AGameDayOfTheBuiltMap) {
    testsupport::ScriptedGameServer server;
    server.Reply("7000", {coretest::Snapshot().Fields()});
    server.Reply("9998", {{"a003", "39320"}});
    for (auto& p : socket->ServerPort) p = server.Port();
    socket->Init();
    socket->Connect();
    ASSERT_TRUE(world.StepUntil([&] { return socket->EnterGame; }, 5));
    ASSERT_EQ(Player().TotalMinutes(), 18 * 60 + 20);  // 1000 s since the account was made
    ASSERT_EQ(Player().GetCurMapData()->RegionDatas.size(), 2u);

    BusRecorder bus{GameEvents::Msg_DayNightChange, GameEvents::Msg_RegionOpenState, GameEvents::Msg_updateEmployNum,
                    GameEvents::Msg_updateMapValue};
    auto& driver = engine::SceneObject::Create("GameManager").AddComponent<GameManager>();
    driver.m_sunColorArr = {{1, 0.6f, 0.4f, 1}, {1, 1, 0.9f, 1}, {0.9f, 0.5f, 0.3f, 1}, {0.2f, 0.2f, 0.5f, 1}};
    auto& builder = engine::SceneObject::Create("ModelManager").AddComponent<FixtureBuilder>();
    world.Step(2);
    ASSERT_TRUE(driver.m_isInit);
    // At 18:20 no day or night is announced; the desk is open; the pool costs more than the cash.
    EXPECT_EQ(bus.Count(GameEvents::Msg_DayNightChange), 0u);
    EXPECT_EQ(bus.Count(GameEvents::Msg_updateEmployNum), 2u);
    ASSERT_EQ(bus.Count(GameEvents::Msg_RegionOpenState), 1u);
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[1].args[0]), "front_desk");
    EXPECT_TRUE(std::any_cast<bool>(bus.entries[1].args[1]));
    using Roofs = std::vector<std::pair<std::string, RegionBuildType>>;
    EXPECT_EQ(builder.roofs, (Roofs{{"pool", RegionBuildType::CanNotBuild}}));
    bus.entries.clear();

    // 720 s of frames; the driver ticks the clock. A heartbeat that went out waits (on the
    // wall clock, without stepping) until its answer is queued.
    std::vector<std::pair<int, int>> dayNight;
    std::vector<std::pair<int, bool>> openings;
    size_t seen = 0;
    for (int tick = 0; tick < 1440; ++tick) {
        world.Seconds(0.5);
        for (; seen < bus.entries.size(); ++seen) {
            const auto& e = bus.entries[seen];
            if (e.name == GameEvents::Msg_DayNightChange)
                dayNight.emplace_back(Player().TotalMinutes(), std::any_cast<int>(e.args[0]));
            if (e.name == GameEvents::Msg_RegionOpenState)
                openings.emplace_back(Player().TotalMinutes(), std::any_cast<bool>(e.args[1]));
        }
        if (socket->m_requestHeart) {
            ASSERT_TRUE(testsupport::PollUntil([&] { return socket->QueuedLines() > 0; }, 5)) << "tick " << tick;
        }
    }
    EXPECT_EQ(Player().TotalMinutes(), 18 * 60 + 20);
    EXPECT_EQ(dayNight, (std::vector<std::pair<int, int>>{{360, 0}, {1080, 1}}));
    EXPECT_EQ(openings, (std::vector<std::pair<int, bool>>{{1320, false}, {480, true}}));

    // The server pushes more cash: the pool can be built now.
    server.Push({"a020", "0", "1", "9000", "0"});
    ASSERT_TRUE(world.StepUntil([&] { return bus.Count(GameEvents::Msg_updateMapValue) > 0; }, 5));
    EXPECT_DOUBLE_EQ(Player().GetCurMapData()->CashNum, 9000);
    ASSERT_FALSE(builder.roofs.empty());
    EXPECT_EQ(builder.roofs.back(), (std::pair<std::string, RegionBuildType>{"pool", RegionBuildType::CanBuild}));

    world.StepUntil([&] { return !socket->m_requestHeart; }, 5);
    const size_t beats = static_cast<size_t>(socket->m_heartIndex);
    ASSERT_TRUE(server.WaitForRequests(1 + 4 + beats, 5));
    std::vector<R> game;
    for (auto& r : server.Received())
        if (r[0] != "9998") game.push_back(r);
    const std::vector<R> expected = {R{"7000", " "}, R{"7028", "101"}, R{"7024", "101"}, R{"7028", "101"},
                                     R{"7024", "101"}};
    EXPECT_EQ(game, expected);  // 20:00 shift, 21:00 income, 8:00 shift, 9:30 income
    EXPECT_TRUE(socket->Connected());
}

}  // namespace
