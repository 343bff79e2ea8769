// The reply dispatcher's table: each entry reaches its handler or fires its message, a line
// too short for its entry changes nothing, and every line ends with "Msg_ServerReturn".
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/IMsgReceiver.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "startup/net/SocketManager.h"
#include "support/BusRecorder.h"
#include "support/World.h"
#include "world/MapData.h"

namespace {

using Recorder = testsupport::BusRecorder;

// Arguments as text, for comparing whatever their types.
std::string Show(const std::any& a) {
    if (auto* s = std::any_cast<std::string>(&a)) return *s;
    if (auto* i = std::any_cast<int>(&a)) return "i" + std::to_string(*i);
    if (auto* d = std::any_cast<double>(&a)) return "d" + std::to_string(*d);
    if (auto* b = std::any_cast<bool>(&a)) return *b ? "true" : "false";
    return "?";
}

struct ReplyTable : ::testing::Test {
    testsupport::World w;
    SocketManager* socket = nullptr;
    void SetUp() override {
        socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
        socket->Enable = false;
        socket->Init();
    }
    void TearDown() override {
        GlobalDataManater::DestroyInstance();
        MsgDispatcher::ResetForTests();
    }
};

}  // namespace

TEST_F(ReplyTable, EntriesFireTheirMessagesWithTypedArguments) {
    struct Case {
        const char* line;
        const char* message;  // nullptr: the entry fires nothing but the return
        std::vector<std::string> args;
    } cases[] = {
        {"a000\rTASK_NOT_FINISH", GameEvents::Msg_TaskRewardError, {}},
        {"a000\rOTHER_CODE", nullptr, {}},
        {"a026\r28710\r5\r6", GameEvents::Msg_upgradeGoldIncome, {"i5", "i6"}},
        {"a026\r28710\r5", nullptr, {}},
        {"a02b\r28715\r7", GameEvents::Msg_sponsorIncomeSuccess, {"i7"}},
        {"a036\r0\r-300", GameEvents::Msg_incomeOrPaySuccess, {"-1", "d-300.000000", "i0"}},
        {"a036\r0\r0", GameEvents::Msg_incomeOrPaySuccess, {"-1", "d0.000000", "i1"}},
        {"a025\r28709\r1\r2\r5\r120.5\r17", GameEvents::Msg_immediaIncomeSuccess, {"5", "d120.500000", "i17"}},
        {"a025\r28709\r1\r2\r5\r120.5", GameEvents::Msg_immediaIncomeSuccess, {"5", "d120.500000", "i0"}},
        {"a025\r28709\r1\r1\rbar\r9", GameEvents::Msg_incomeOrPaySuccess, {"bar", "d9.000000", "i1"}},
        {"a025\r28709\r1\r3\rbar\r9", GameEvents::Msg_incomeOrPaySuccess, {"bar", "d9.000000"}},
        {"a025\r28709\r4\r9\rbar\r9", GameEvents::Msg_incomeOrPaySuccess, {"bar", "d9.000000", "i4"}},
        {"a025\r28709\r1\r7\rbar\r9", nullptr, {}},
        {"a025\r28709\r1\r1\rbar", nullptr, {}},
        {"a038\r1\r2\r3", GameEvents::Msg_UpdateSingleCardData, {"0001", "2", "3"}},
        {"a039\r1\r9", GameEvents::Msg_UpdateCardTatolData, {"9"}},
        {"a03a\r1\r9", GameEvents::Msg_UpdateCard, {"0001", "9"}},
        {"a03b\r1\r9", GameEvents::Msg_UpdateCardData, {"9"}},
        {"a052\r28754", GameEvents::Msg_AdDoneCallback, {"i0", "i1"}},
        {"aaaa\r1\r2", nullptr, {}},
        {"b123\r1\rx", GameEvents::Msg_ServerData, {"b123", "0001", "x"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        Recorder rec{GameEvents::Msg_TaskRewardError, GameEvents::Msg_upgradeGoldIncome,
                      GameEvents::Msg_sponsorIncomeSuccess, GameEvents::Msg_incomeOrPaySuccess,
                      GameEvents::Msg_immediaIncomeSuccess, GameEvents::Msg_UpdateSingleCardData,
                      GameEvents::Msg_UpdateCardTatolData, GameEvents::Msg_UpdateCard, GameEvents::Msg_UpdateCardData,
                     GameEvents::Msg_AdDoneCallback, GameEvents::Msg_ServerData, GameEvents::Msg_ServerReturn};
        socket->HandleMsg(c.line);
        ASSERT_FALSE(rec.entries.empty());
        EXPECT_EQ(rec.entries.back().name, GameEvents::Msg_ServerReturn);
        if (!c.message) {
            EXPECT_EQ(rec.entries.size(), 1u);
            continue;
        }
        ASSERT_EQ(rec.entries.size(), 2u);
        EXPECT_EQ(rec.entries[0].name, c.message);
        std::vector<std::string> args;
        for (auto& a : rec.entries[0].args) args.push_back(Show(a));
        EXPECT_EQ(args, c.args);
    }
    EXPECT_EQ(engine::Prefs::GetInt("LeaveResult"), 1);
}

TEST_F(ReplyTable, EntriesReachThePlayerState) {
    auto& player = GlobalDataManater::Instance();
    Recorder rec{GameEvents::Msg_updateMapValue};
    socket->HandleMsg("a02a\r28714\r530000000");
    EXPECT_EQ(player.CurServerTime(), 530000000);
    socket->HandleMsg("a02a\r28714\rsoon");  // not a time: nothing changes
    EXPECT_EQ(player.CurServerTime(), 530000000);
    EXPECT_TRUE(w.Log().Contains("is not a server time"));
    socket->HandleMsg("a02a\r28714");
    EXPECT_TRUE(w.Log().Contains("Net_updateServerTime data len error!!!"));

    socket->HandleMsg("a027\r28710\r[1,2,3]");
    EXPECT_EQ(player.GetCurMapData()->FinishTasks, nlohmann::ordered_json::parse("[1,2,3]"));
    for (const char* line : {"a027\r28710\r{}", "a069\r28710\r[1,2", "a027\r28710\r[]\r7"}) {
        SCOPED_TRACE(line);
        // Not a list: the finished tasks read as none.
        player.GetCurMapData()->FinishTasks = nlohmann::ordered_json::parse("[1,2,3]");
        socket->HandleMsg(line);
        EXPECT_TRUE(player.GetCurMapData()->FinishTasks.is_null());
    }
    EXPECT_EQ(w.Log().Count("the task list is not a JSON list, read as none"), 3u);
    socket->HandleMsg("a027\r28710");
    EXPECT_TRUE(w.Log().Contains("Net_updateTaskList data len error!!!"));

    socket->HandleMsg("a023\r28706\r3\r301\r2");
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(rec.entries[0].args.at(0)), "7022");
    socket->HandleMsg("a019\r1\r2");
    EXPECT_TRUE(w.Log().Contains("a019 data len error!!!"));
}
