#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/GameEvents.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using namespace worldtest;

constexpr int64_t kServerTime = 500000000;

// Two maps as the login snapshot carries them. Map "1": a fixed-time bar with shift
// changes, a mixed-earning pool, and a lounge still under construction for 60 s. Map "2": a
// fixed-time region under construction for 30 s with a production line.
const char* kMaps = R"([
 {"i":"1","g":"5000","s":"2","sr":["1"],"t":"499999400","B":{"1":"500001000"},"tf":[],
  "A":[{"i":"100","s":"1","dc":"2","nc":"1","bt":"0","q":"0"},
       {"i":"101","s":"1","dc":"1","nc":"0","bt":"0","q":"0"},
       {"i":"102","s":"1","dc":"0","nc":"0","bt":"500000060","q":"0"}],
  "O":{"R":[{"o":"3001","v":"500000300"}],"T":{"1":{"o":"0","t":"500000200"}}}},
 {"i":"2","g":"70","s":"0","sr":[],"t":"499990000","tf":[],
  "A":[{"i":"200","s":"1","dc":"1","nc":"0","bt":"500000030","q":"0"}],
  "O":{"R":[],"T":{}}}
])";

const char* kRegionLevels = R"({
 "100":{"L":["1"],"P":[],"W":[]},
 "101":{"L":[],"P":[],"W":[]},
 "102":{"L":["1"],"P":[],"W":[]},
 "200":{"L":[],"P":[{"r":"501","t":"500000100"}],"W":["502"]}
})";

const char* kMaterials = R"({"1":{"C":{"m1":3}},"2":{"C":{"m2":4}}})";

class GameDayTest : public PlayerStateTest {
protected:
    GameDayTest() {
        Tables()
            .Row("SceneArea", "100", {{"area_id", "bar"}, {"earnTime", "9_30|21_0"}, {"payTime", "8_0|20_0"},
                                      {"openTime", "10_0|22_0"}})
            .Row("SceneArea", "101", {{"area_id", "pool"}, {"earnTime", "12_0"}})
            .Row("SceneArea", "102", {{"area_id", "lounge"}, {"earnTime", "13_0"}})
            .Row("SceneArea", "200", {{"area_id", "beach"}, {"earnTime", "9_30"}, {"payTime", "8_0|20_0"}})
            .Row("SceneAreaNumber", "100", {{"earn_type", "1"}})
            .Row("SceneAreaNumber", "101", {{"earn_type", "3"}})
            .Row("SceneAreaNumber", "102", {{"earn_type", "1"}})
            .Row("SceneAreaNumber", "200", {{"earn_type", "1"}})
            .Row("SceneAreaFacility", "10001", {{"regionId", "100"}, {"index", "0"}, {"itemId", "i1"}})
            .Row("SceneAreaFacility", "10201", {{"regionId", "102"}, {"index", "0"}, {"itemId", "i2"}})
            .Install();
        Player().UpdateServerTime(kServerTime);
        Player().m_createUserTime = kServerTime;  // a new account: the clock starts at 9:00
        const Json levels = Json::parse(kRegionLevels);
        const Json materials = Json::parse(kMaterials);
        for (const Json& record : Json::parse(kMaps)) {
            auto map = std::make_shared<MapData>(record, levels, materials);
            Player().m_mapDataDic[map->MapId] = map;
        }
        Player().InitTime();
    }
};

TEST_F(GameDayTest, OneDayOfTicksOverTwoMaps) {
    auto map1 = Player().GetMapData("1");
    auto map2 = Player().GetMapData("2");
    ASSERT_EQ(map1->RegionDatas.size(), 3u);
    ASSERT_EQ(map2->RegionDatas.size(), 1u);
    ASSERT_EQ(Player().TotalMinutes(), 540);
    ASSERT_EQ(map1->RegionDatas[0]->CurWorkType(), WorkType::daytime);
    BusRecorder bus{GameEvents::Msg_BuildRegion, GameEvents::Msg_RegionOpenState, GameEvents::Msg_unlockRegionSuccess};

    // The map scene driver's tick: every 0.5 s of frame time, for one game day (720 s).
    std::vector<std::pair<int, std::vector<std::string>>> requests;
    size_t seen = 0;
    for (int tick = 0; tick < 1440; ++tick) {
        world.Seconds(0.5);
        Player().UpdateTime();
        const auto& sent = socket->SentRequests();
        for (; seen < sent.size(); ++seen) requests.emplace_back(Player().TotalMinutes(), sent[seen]);
    }

    EXPECT_EQ(Player().TotalMinutes(), 540);
    using R = std::vector<std::string>;
    const std::vector<std::pair<int, R>> expected = {
        {570, R{"7024", "100"}},   // 9:30, bar
        {720, R{"7024", "101"}},   // 12:00, pool (mixed)
        {780, R{"7024", "102"}},   // 13:00, the lounge built after 60 s
        {1200, R{"7028", "100"}},  // 20:00, shift change
        {1260, R{"7024", "100"}},  // 21:00
        {480, R{"7028", "100"}},   // 8:00 of the next day
    };
    EXPECT_EQ(requests, expected);  // nothing of map "2", which is not the current map

    // The lounge was announced once, when its construction ended on the current map; the
    // beach on map "2" finished silently.
    EXPECT_EQ(bus.Count("Msg_BuildRegion"), 1u);
    EXPECT_EQ(std::any_cast<std::string>(bus.Last("Msg_BuildRegion")->args[2]), "lounge");
    EXPECT_EQ(bus.Count("Msg_RegionOpenState"), 2u);
    EXPECT_LE(map2->RegionDatas[0]->SurplusBuildTime, 0);
    EXPECT_EQ(map2->RegionDatas[0]->ProduceFinishNum(), 1);

    // Map timers: 720 s run down on each map; the other map's offline time rose per tick.
    EXPECT_EQ(map1->OfflineSeconds, 600);
    EXPECT_EQ(map2->OfflineSeconds, 10000 + 1440);
    EXPECT_FLOAT_EQ(map1->ADDoubleBuffData.Seconds, 280);
    EXPECT_DOUBLE_EQ(map1->orderData[0].timeRemaining, 0);
    EXPECT_FALSE(map1->orderTransportDataLs[0].isInTransit);
    EXPECT_EQ(*map2->MaterialDic.get("m2"), "0|4");
    EXPECT_EQ(map1->RegionDatas[0]->CurWorkType(), WorkType::daytime);  // night at 20:00, day again at 8:00
}

}  // namespace

#include "support/PollUntil.h"
#include "support/ScriptedGameServer.h"

namespace {

using namespace worldtest;

// The same day with the connection up: the requests reach a scripted game server, which
// answers every heartbeat; the test waits (on the wall clock, without stepping) until each
// answer is queued, so the virtual clock never races the socket.
TEST_F(GameDayTest, OneDayOverTheConnection) {
    testsupport::ScriptedGameServer server;
    server.Reply("7000", {{"a002", "0"}});
    server.Reply("9998", {{"a003", "39320"}});
    for (auto& p : socket->ServerPort) p = server.Port();
    socket->Init();
    socket->Connect();
    ASSERT_TRUE(world.StepUntil([&] { return socket->EnterGame; }, 5));
    world.Log().Clear();

    for (int tick = 0; tick < 1440; ++tick) {
        world.Seconds(0.5);
        Player().UpdateTime();
        // A beat that went out and has not been answered yet: wait until its answer is queued.
        if (socket->m_requestHeart) {
            ASSERT_TRUE(testsupport::PollUntil([&] { return socket->QueuedLines() > 0; }, 5)) << "tick " << tick;
        }
    }
    const size_t beats = static_cast<size_t>(socket->m_heartIndex);
    world.StepUntil([&] { return !socket->m_requestHeart; }, 5);

    ASSERT_TRUE(server.WaitForRequests(1 + 6 + beats, 5));
    using R = std::vector<std::string>;
    std::vector<R> game, heart;
    for (auto& r : server.Received()) (r[0] == "9998" ? heart : game).push_back(r);
    const std::vector<R> expected = {R{"7000", " "},     R{"7024", "100"}, R{"7024", "101"}, R{"7024", "102"},
                                     R{"7028", "100"}, R{"7024", "100"}, R{"7028", "100"}};
    EXPECT_EQ(game, expected);
    EXPECT_GE(beats, 23u);  // one every 30 s of real time
    EXPECT_LE(beats, 24u);
    ASSERT_EQ(heart.size(), beats);
    for (size_t i = 0; i < heart.size(); ++i) EXPECT_EQ(heart[i][1], std::to_string(i));
    EXPECT_EQ(Player().TotalMinutes(), 540);
    EXPECT_TRUE(socket->Connected());
    EXPECT_FALSE(world.Log().Contains("Disconnect"));
}

}  // namespace
