// The whole road of a login over the connection: the scripted game server answers "7000"
// with a full "a002" snapshot of two maps, pushes "a00a" updates and answers the upgrade
// request "7022" with "a023".
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/IMsgReceiver.h"
#include "core/MsgDispatcher.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "startup/net/SocketManager.h"
#include "support/BusRecorder.h"
#include "support/ScriptedGameServer.h"
#include "tests/core/SnapshotFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

// The answered ids of the returns, in order.
std::vector<std::string> Returns(const testsupport::BusRecorder& bus) {
    std::vector<std::string> out;
    for (auto& e : bus.entries)
        if (e.name == GameEvents::Msg_ServerReturn) out.push_back(std::any_cast<std::string>(e.args.at(0)));
    return out;
}

class LoginEndToEnd : public worldtest::PlayerStateTest {
protected:
    LoginEndToEnd() {
        coretest::SnapshotTables().Install();
        world.Engine().Scenes().Register("Level1", [](engine::Scene&) {});
        world.Engine().Scenes().LoadScene("Level1");
    }
};

}  // namespace

TEST_F(LoginEndToEnd, SnapshotPushesAndAnUpgradeOverTheConnection) {
    testsupport::ScriptedGameServer server;
    coretest::Snapshot snapshot;
    server.Reply("7000", {snapshot.Fields()});
    // The upgrade's push (diamonds spent) and its item reply, answering 7022 (28706).
    server.Reply("7022", {{"a00a", "28706", "0", "1", "3", "0#0#90"}, {"a023", "28706", "101", "10101", "3"}});
    for (auto& p : socket->ServerPort) p = server.Port();
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_ServerReturn, GameEvents::Msg_updateMapValue,
                  GameEvents::Msg_upgradeSuccess, GameEvents::Msg_ModelUpgrade, GameEvents::Msg_Reconnect};

    socket->Init();
    socket->Connect();
    ASSERT_TRUE(world.StepUntil([&] { return bus.First(GameEvents::Msg_Login) != nullptr; }, 5));
    auto& player = GlobalDataManater::Instance();
    EXPECT_EQ(player.CurMapId(), "1");
    EXPECT_EQ(player.DiamondNum(), 250);
    EXPECT_EQ(player.m_mapDataDic.size(), 2u);
    ASSERT_NE(player.GetMapData("2"), nullptr);
    EXPECT_EQ(player.GetMapData("1")->RegionDatas.size(), 2u);
    EXPECT_EQ(player.CurServerTime(), coretest::kLoginServerTime);
    ASSERT_TRUE(player.MailList.has_value());
    EXPECT_EQ(player.MailList->size(), 2u);
    // No secret of the snapshot in the log.
    for (const char* secret : {coretest::kGuid, coretest::kAccount, coretest::kPlayerId})
        EXPECT_FALSE(world.Log().Contains(secret)) << secret;

    // A push that the server sends on its own.
    server.Push({"a00a", "0", "0", "1", "3", "0#0#200"});
    ASSERT_TRUE(world.StepUntil([&] { return player.DiamondNum() == 200; }, 5));

    socket->SendMsg({"7022", "1", "10101"});
    EXPECT_EQ(socket->m_sendMsgType, std::optional<std::string>("7022"));
    ASSERT_TRUE(world.StepUntil([&] { return bus.First(GameEvents::Msg_upgradeSuccess) != nullptr; }, 5));
    EXPECT_FALSE(socket->m_sendMsgType.has_value());
    EXPECT_EQ(player.DiamondNum(), 90);
    EXPECT_EQ(player.GetMapData("1")->RegionDatas.at(0)->ItemDatas.at(0).Level, 3);
    const double upgradedAt = bus.First(GameEvents::Msg_upgradeSuccess)->at;
    world.Seconds(1.5);
    const auto* swap = bus.First(GameEvents::Msg_ModelUpgrade);
    ASSERT_NE(swap, nullptr);
    EXPECT_NEAR(swap->at - upgradedAt, 1.4, 2 * world.FrameTime());

    // Every line ended with its return; the ids answered in order.
    std::vector<std::string> returns = Returns(bus);
    std::vector<std::string> expected{"0001", "null", "0000", "7022", "7022"};
    EXPECT_EQ(returns, expected);
    ASSERT_TRUE(server.WaitForRequests(2, 5));
    auto received = server.Received();
    EXPECT_EQ(received[0], (std::vector<std::string>{"7000", " "}));
    EXPECT_EQ(received[1], (std::vector<std::string>{"7022", "1", "10101"}));
    EXPECT_EQ(bus.First(GameEvents::Msg_Reconnect), nullptr);
}
