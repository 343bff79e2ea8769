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
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the types
    // can be tried in turn. The "i" and "d" prefixes keep the type in the text: an int 5 shows as
    // "i5" and cannot pass for the string "5", and a double 120.5 shows as "d120.500000" because
    // std::to_string prints six decimals.
    if (auto* s = std::any_cast<std::string>(&a)) return *s;
    if (auto* i = std::any_cast<int>(&a)) return "i" + std::to_string(*i);
    if (auto* d = std::any_cast<double>(&a)) return "d" + std::to_string(*d);
    if (auto* b = std::any_cast<bool>(&a)) return *b ? "true" : "false";
    // An argument of another type, a const char* for instance, ends here. No expected list holds
    // "?", so it fails the comparison instead of slipping through.
    return "?";
}

// Both kinds of check, on messages and on player state, start from a fresh world and a socket
// manager whose lines are handed straight to HandleMsg. The pointer does not own the component.
struct ReplyTable : ::testing::Test {
    testsupport::World w;
    SocketManager* socket = nullptr;
    void SetUp() override {
        socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
        // Switched off before Init, so the tests need no server.
        socket->Enable = false;
        socket->Init();
    }
};

}  // namespace

TEST_F(ReplyTable, EntriesFireTheirMessagesWithTypedArguments) {
    // The expected arguments are written as Show prints them. For "a036" with -300 the entry
    // passes the string "-1", the double -300 and the int 0; with an amount of 0 the last int is
    // 1.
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
        // A new recorder for each case starts empty. It holds only the messages named here, so a
        // new case needs its message added to this list: otherwise a fired message goes unseen and
        // the count below stays at 1.
        Recorder rec{GameEvents::Msg_TaskRewardError, GameEvents::Msg_upgradeGoldIncome,
                      GameEvents::Msg_sponsorIncomeSuccess, GameEvents::Msg_incomeOrPaySuccess,
                      GameEvents::Msg_immediaIncomeSuccess, GameEvents::Msg_UpdateSingleCardData,
                      GameEvents::Msg_UpdateCardTatolData, GameEvents::Msg_UpdateCard, GameEvents::Msg_UpdateCardData,
                     GameEvents::Msg_AdDoneCallback, GameEvents::Msg_ServerData, GameEvents::Msg_ServerReturn};
        socket->HandleMsg(c.line);
        // Fatal on failure, since back() on an empty vector is undefined.
        ASSERT_FALSE(rec.entries.empty());
        EXPECT_EQ(rec.entries.back().name, GameEvents::Msg_ServerReturn);
        if (!c.message) {
            EXPECT_EQ(rec.entries.size(), 1u);
            continue;
        }
        // Exactly the entry's own message and then the return. Fatal too, because with one entry,
        // index 0 would be the return itself.
        ASSERT_EQ(rec.entries.size(), 2u);
        EXPECT_EQ(rec.entries[0].name, c.message);
        std::vector<std::string> args;
        for (auto& a : rec.entries[0].args) args.push_back(Show(a));
        EXPECT_EQ(args, c.args);
    }
    // A stored effect that no recorded message carries, read once after all the cases have run.
    EXPECT_EQ(engine::Prefs::GetInt("LeaveResult"), 1);
}

TEST_F(ReplyTable, EntriesReachThePlayerState) {
    auto& player = GlobalDataManater::Instance();
    // Subscribed to one message for the whole test. The count of 1 near the end therefore also
    // shows that none of the time and task lines before it fired this message.
    Recorder rec{GameEvents::Msg_updateMapValue};
    socket->HandleMsg("a02a\r28714\r530000000");
    EXPECT_EQ(player.CurServerTime(), 530000000);
    // A time that does not parse reads as 0, logged once.
    for (const char* line : {"a02a\r28714\rsoon", "a02a\r28714\r5.3e8", "a02a\r28714\r\r"}) {
        SCOPED_TRACE(line);
        // A good time goes in before each bad one, so the 0 read afterwards comes from the bad
        // line and is not left over from the previous round.
        socket->HandleMsg("a02a\r28714\r530000000");
        // Cleared after the good line, so the count of 1 belongs to the bad line alone.
        w.Log().Clear();
        socket->HandleMsg(line);
        EXPECT_EQ(player.CurServerTime(), 0);
        EXPECT_EQ(w.Log().Count("is not a server time, read as 0"), 1u);
    }
    socket->HandleMsg("a02a\r28714");
    EXPECT_TRUE(w.Log().Contains("Net_updateServerTime data len error!!!"));

    socket->HandleMsg("a027\r28710\r[1,2,3]");
    EXPECT_EQ(player.GetCurMapData()->FinishTasks, nlohmann::ordered_json::parse("[1,2,3]"));
    // Three ways to miss being a list: valid JSON that is an object, text that does not parse, and
    // a list followed by one more field. The tasks are refilled in each round, so a null can only
    // come from that round's line.
    for (const char* line : {"a027\r28710\r{}", "a069\r28710\r[1,2", "a027\r28710\r[]\r7"}) {
        SCOPED_TRACE(line);
        // Not a list: the finished tasks read as none.
        player.GetCurMapData()->FinishTasks = nlohmann::ordered_json::parse("[1,2,3]");
        socket->HandleMsg(line);
        EXPECT_TRUE(player.GetCurMapData()->FinishTasks.is_null());
    }
    // The log was last cleared in the time loop, so this adds up one entry for each of the three
    // lines.
    EXPECT_EQ(w.Log().Count("the task list is not a JSON list, read as none"), 3u);
    socket->HandleMsg("a027\r28710");
    EXPECT_TRUE(w.Log().Contains("Net_updateTaskList data len error!!!"));

    socket->HandleMsg("a023\r28706\r3\r301\r2");
    ASSERT_EQ(rec.entries.size(), 1u);
    // any_cast needs the exact type: the argument must be a std::string, and anything else throws
    // std::bad_any_cast.
    EXPECT_EQ(std::any_cast<std::string>(rec.entries[0].args.at(0)), "7022");
    // Three fields where "a019" needs four.
    socket->HandleMsg("a019\r1\r2");
    EXPECT_TRUE(w.Log().Contains("a019 data len error!!!"));
}

namespace {

// Every id the dispatcher routes, with the least field count its entry reads and what a
// shorter line logs: nullptr for nothing, "" for the length error naming the counts.
struct Route {
    const char* id;
    size_t least;
    const char* lenError;
};
// Written out by hand as a second copy of the dispatcher's table, so an entry added, dropped or
// changed there needs the same change here. Rows are looked up by id, so their order is free.
const Route kRoutes[] = {
    {"error", 1, nullptr}, {"0", 2, nullptr},    {"sdklogin", 1, nullptr}, {"a000", 2, nullptr},
    {"a002", 1, nullptr},  {"a003", 1, nullptr}, {"a00a", 1, nullptr},     {"a010", 1, nullptr},
    {"a011", 5, nullptr},  {"a014", 4, nullptr}, {"a019", 4, ""},          {"a020", 1, nullptr},
    {"a061", 1, nullptr},  {"a021", 1, nullptr}, {"a060", 1, nullptr},     {"a022", 1, nullptr},
    {"a062", 1, nullptr},  {"a023", 1, nullptr}, {"a063", 1, nullptr},     {"a024", 1, nullptr},
    {"a064", 1, nullptr},  {"a026", 4, nullptr}, {"a066", 4, nullptr},     {"a028", 1, nullptr},
    {"a06a", 1, nullptr},  {"a029", 1, nullptr}, {"a067", 1, nullptr},     {"a02b", 3, nullptr},
    {"a068", 3, nullptr},  {"a02e", 1, nullptr}, {"a030", 3, ""},          {"a031", 3, ""},
    {"a032", 4, ""},       {"a033", 4, ""},      {"a034", 3, ""},          {"a035", 4, ""},
    {"a070", 5, ""},       {"a071", 5, ""},      {"a036", 3, ""},          {"a038", 4, ""},
    {"a039", 3, ""},       {"a03a", 3, ""},      {"a03b", 3, ""},          {"a03c", 1, nullptr},
    {"a050", 3, ""},       {"a052", 1, nullptr}, {"a054", 1, nullptr},     {"a055", 1, nullptr},
    {"a056", 1, nullptr},  {"a06b", 3, nullptr}, {"a06c", 4, ""},          {"a080", 3, nullptr},
    {"a082", 2, nullptr},  {"aaaa", 1, nullptr},
    {"a025", 6, "Net_updateIncome data len error!!!"},     {"a065", 6, "Net_updateIncome data len error!!!"},
    {"a027", 3, "Net_updateTaskList data len error!!!"},   {"a069", 3, "Net_updateTaskList data len error!!!"},
    {"a02a", 3, "Net_updateServerTime data len error!!!"},
};

// A line of `count` fields: the id, then 1s.
std::string LineOf(const std::string& id, size_t count) {
    // LineOf("a019", 3) gives "a019\r1\r1". A count of 0 or 1 gives the id alone.
    std::string line = id;
    for (size_t i = 1; i < count; ++i) line += "\r1";
    return line;
}

}  // namespace

TEST_F(ReplyTable, EveryIdHasItsLeastFieldCount) {
    const auto& table = SocketManager::ReplyRoutes();
    // Equal sizes, together with each distinct id below being found exactly once, leave no room
    // for a route that this list does not name.
    EXPECT_EQ(table.size(), std::size(kRoutes));
    for (const Route& want : kRoutes) {
        SCOPED_TRACE(want.id);
        size_t found = 0;
        for (const SocketManager::ReplyRoute& r : table) {
            // The scan goes on after a match so that an id routed twice is counted twice.
            if (r.id != want.id) continue;
            ++found;
            EXPECT_EQ(r.leastFields, want.least);
            EXPECT_EQ(r.shortLine == SocketManager::ShortLine::Logged, want.lenError != nullptr);
            // A silent route and one whose error names the counts both hold an empty text here;
            // only the shortLine check above tells "a000" from "a019".
            EXPECT_EQ(r.lenError, want.lenError ? want.lenError : "");
        }
        EXPECT_EQ(found, 1u);
    }
}

// A line one field short of its entry does nothing but log its length error, when it has one,
// and return; a line of the least count passes the check. Field 0 is matched in lower case.
TEST_F(ReplyTable, AShortLineIsRefusedAsItsEntrySays) {
    for (const Route& r : kRoutes) {
        // An entry content with the id alone has no shorter line to refuse.
        if (r.least < 2) continue;
        for (bool upper : {false, true}) {
            std::string id = r.id;
            // Only letters change: "a02b" becomes "A02B", while "0" is sent the same way in both
            // passes.
            if (upper)
                for (char& c : id) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            SCOPED_TRACE(id + (upper ? " (upper case)" : ""));
            w.Log().Clear();
            Recorder rec{GameEvents::Msg_TaskRewardError, GameEvents::Msg_upgradeGoldIncome,
                         GameEvents::Msg_sponsorIncomeSuccess, GameEvents::Msg_incomeOrPaySuccess,
                         GameEvents::Msg_immediaIncomeSuccess, GameEvents::Msg_UpdateSingleCardData,
                         GameEvents::Msg_UpdateCardTatolData, GameEvents::Msg_UpdateCard, GameEvents::Msg_UpdateCardData,
                         GameEvents::Msg_AdDoneCallback, GameEvents::Msg_ServerData, GameEvents::Msg_updateMapValue,
                         GameEvents::Msg_Login, GameEvents::Msg_UpdatePlayerHead, GameEvents::Msg_GetActivityShopData,
                         GameEvents::Msg_GetTaskAward, GameEvents::Msg_UpdateMail, GameEvents::Msg_ServerReturn};
            socket->HandleMsg(LineOf(id, r.least - 1));
            EXPECT_EQ(rec.Names(), (std::vector<std::string>{GameEvents::Msg_ServerReturn}));
            std::vector<std::string> logged;
            // The exact comparison below covers whatever else was logged, so an extra message on a
            // short line fails the test as well.
            for (const auto& e : w.Log().Entries())
                if (e.text.find("Socket----:msg:") == std::string::npos) logged.push_back(e.text);
            std::vector<std::string> expected;
            // The counted text repeats the id as it was sent, so the upper case pass for "a019"
            // expects "Socket----:A019 data len error!!! (3 fields, 4 needed)". A fixed text, as
            // for "a025", is the same in both passes.
            if (r.lenError)
                expected.push_back("Socket----:" + (*r.lenError ? std::string(r.lenError)
                                                                 : id + " data len error!!! (" + std::to_string(r.least - 1) +
                                                                       " fields, " + std::to_string(r.least) + " needed)"));
            EXPECT_EQ(logged, expected);

            // Without this the short line's own error would still be in the log and fail the check
            // below. That check looks for the length error only, because an entry may log other
            // things about fields that are all 1.
            w.Log().Clear();
            socket->HandleMsg(LineOf(id, r.least));
            EXPECT_FALSE(w.Log().Contains("len error"));
        }
    }
}
