#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "support/BusRecorder.h"
#include "support/ScriptedGameServer.h"
#include "tests/hud/HudFixture.h"

namespace {

using Fields = std::vector<std::string>;

void Fire(const char* msg, std::vector<std::any> args = {}) { MsgDispatcher::GetInstance().Fire(msg, args); }

// A HUD past its first frame and a connection logged in to the scripted server, which leaves
// the reward requests unanswered.
struct Resend : hudtest::HudTest {
    testsupport::ScriptedGameServer server;
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_Reconnect};
    ServiceUpManage* hud = nullptr;

    void SetUp() override {
        hud = &MakeHud();
        world.Step();
        server.Reply("7000", {{"a002", "0", "1"}});
        for (const char* id : {"7051", "7068", "7026", "7066", "702b", "706a", "702a", "7069"}) server.Silent(id, true);
        for (auto& p : socket->ServerPort) p = server.Port();
        socket->Init();
        socket->Connect();
        ASSERT_TRUE(world.StepUntil([&] { return bus.Count(GameEvents::Msg_Login) == 1; }, 10));
    }

    // Drops the connection and steps until the connection is back.
    bool Reconnect() {
        const size_t before = bus.Count(GameEvents::Msg_Reconnect);
        server.CloseClient();
        return world.StepUntil([&] { return bus.Count(GameEvents::Msg_Reconnect) == before + 1; }, 10);
    }

    size_t Received(const std::string& id) const {
        size_t n = 0;
        for (const auto& r : server.Received()) n += r.at(0) == id;
        return n;
    }
};

}  // namespace

TEST_F(Resend, TheHeldRequestGoesOutAgainOncePerReconnectionInTheLayoutItWasFirstSentIn) {
    struct Case {
        bool activity;
        Fields held;  // type, parameter, area
        Fields sent;
    } cases[] = {
        {false, {"7051", "1", "118"}, {"7051", "1", "118"}},
        {false, {"7026", "", ""}, {"7026", ""}},
        {false, {"702b", "1", ""}, {"702b", "1"}},
        {false, {"702a", "1", ""}, {"702a", "1"}},
        {true, {"7068", "1", "118"}, {"7068", "7", "1", "118"}},
        {true, {"7069", "1", ""}, {"7069", "7", "1"}},
        {true, {"7066", "1", ""}, {"7066", "1", "7"}},
        {true, {"706a", "1", ""}, {"706a", "1", "7"}},
    };
    Map().ActivityID = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held[0] + (c.activity ? " on the activity map" : ""));
        Map().IsActivityScene = c.activity;
        // As a page does: the request goes out, then it is held.
        const size_t total = server.Received().size();
        socket->SendMsg(c.sent);
        hud->SetResendSendSaveData(c.held[0], c.held[1], c.held[2]);
        ASSERT_TRUE(server.WaitForRequests(total + 1, 5));
        // A "Msg_Reconnect" on the connection it went out on sends nothing.
        const size_t sent = socket->SentRequests().size();
        Fire(GameEvents::Msg_Reconnect);
        EXPECT_EQ(socket->SentRequests().size(), sent);

        const size_t before = Received(c.held[0]);
        ASSERT_TRUE(Reconnect());
        ASSERT_TRUE(world.StepUntil([&] { return Received(c.held[0]) == before + 1; }, 10));
        EXPECT_EQ(server.Received().back(), c.sent);
        // Once on this connection, however often the message comes.
        Fire(GameEvents::Msg_Reconnect);
        world.Step(4);
        EXPECT_EQ(Received(c.held[0]), before + 1);
        // And again after the next reconnection, as long as no answer came.
        ASSERT_TRUE(Reconnect());
        ASSERT_TRUE(world.StepUntil([&] { return Received(c.held[0]) == before + 2; }, 10));
        EXPECT_EQ(hud->GetSendSaceData(), c.held[0]);
    }
}

TEST_F(Resend, ItsAnswerClearsTheHeldRequestAndIsNotPassedOnSoNothingIsSentAgain) {
    socket->SendMsg({"7026", ""});
    hud->SetResendSendSaveData("7026", "", "");
    // The answer names the request in decimal (0x7026).
    server.Push({"a999", "28710"});
    ASSERT_TRUE(world.StepUntil([&] { return hud->GetSendSaceData().empty(); }, 10));
    EXPECT_TRUE(world.Log().Contains("socket:7026   成功!"));
    EXPECT_FALSE(world.Log().Contains("主线任务成功返回"));
    EXPECT_FALSE(world.Log().Contains("has no page MainTaskPane"));
    const size_t sent = Received("7026");
    ASSERT_TRUE(Reconnect());
    world.Step(10);
    EXPECT_EQ(Received("7026"), sent);
}

// The held request is forgotten by its own answer or, for the sponsor, by the value update
// that books the sponsor's money; nothing else clears it.
TEST_F(Resend, WhatClearsTheHeldRequest) {
    struct Case {
        const char* held;
        const char* msg;
        const char* id;
        bool clears;
    } cases[] = {
        {"7051", GameEvents::Msg_ServerReturn, "7051", true},
        {"7051", GameEvents::Msg_ServerReturn, "7049", false},
        {"702b", GameEvents::Msg_updateMapValue, "702b", true},
        {"706a", GameEvents::Msg_updateMapValue, "706a", true},
        {"7051", GameEvents::Msg_updateMapValue, "702b", false},
        {"702b", GameEvents::Msg_updateMapValue, "706a", false},
        {"7051", GameEvents::Msg_updateMapValue, "7051", false},
        {"7069", GameEvents::Msg_ServerReturn, "7069", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " " + c.msg + " " + c.id);
        hud->SetResendSendSaveData(c.held, "1", "118");
        Fire(c.msg, {std::string(c.id)});
        EXPECT_EQ(hud->GetSendSaceData(), c.clears ? "" : c.held);
        // The other two fields stay as they were; they are not read while nothing is held.
        EXPECT_EQ(hud->resendSendSave.sendAreaId, "118");
    }

    // A newer request replaces the held one; with nothing held a reconnection sends nothing.
    hud->SetResendSendSaveData("7051", "1", "118");
    hud->SetResendSendSaveData("702b", "1", "");
    const size_t speedUps = Received("7051");
    ASSERT_TRUE(Reconnect());
    ASSERT_TRUE(world.StepUntil([&] { return Received("702b") == 1; }, 10));
    EXPECT_EQ(Received("7051"), speedUps);
    Fire(GameEvents::Msg_ServerReturn, {std::string("702b")});
    auto sponsorSends = [&] {
        size_t n = 0;
        for (const auto& r : socket->SentRequests()) n += r.at(0) == "702b";
        return n;
    };
    const size_t sponsor = sponsorSends();
    ASSERT_TRUE(Reconnect());
    world.Step(4);
    EXPECT_EQ(sponsorSends(), sponsor);
}
