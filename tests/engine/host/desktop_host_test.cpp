#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/DesktopHost.h"

using engine::DesktopHost;
using engine::HostBridge;
using engine::LogCapture;

namespace {

using Callback = std::pair<std::string, std::string>;

// Each test gets its own fixture, hence a fresh host with no script, no recorded calls and an
// empty received list.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures this, which works because the host is a member and goes away
        // together with the list it fills.
        host.SetReceiver([this](const std::string& method, const std::string& payload) {
            received.emplace_back(method, payload);
        });
    }
    void PollTimes(int n) {
        for (int i = 0; i < n; ++i) host.Poll();
    }

    DesktopHost host;
    std::vector<Callback> received;
};

const std::string kSignInReply = R"({"result":{"data":{"url":"127.0.0.1:9000","token":"tok-5f1e"}}})";

TEST_F(DesktopHostTest, ScriptedAnswersArriveOnTheNextPollOnly) {
    struct Case {
        const char* name;
        std::string method;
        std::vector<std::string> args;
        Callback answer;
    };
    const std::vector<Case> cases = {
        {"sign-in success", "Signin", {"1", "0123456789abcdef0123456789abcdef"}, {"LoginCallback", kSignInReply}},
        {"ad finished", "AdButton", {"taxi_click"}, {"AdButtonCallBack", "0"}},
        {"ad failed", "AdButton", {"taxi_click"}, {"AdButtonCallBack", "1"}},
        {"no ad ready", "AdButton", {"dawn_click"}, {"AdStateChange", ""}},
        {"share done", "Share", {}, {"ShareCallback", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one host. The received list is reset here, while recorded calls pile up,
        // which is why only the last one is compared below.
        received.clear();
        host.QueueAnswer(c.method, {c.answer.first, c.answer.second});
        host.Call(c.method, c.args);
        EXPECT_TRUE(received.empty()) << "delivered inside Call";
        host.Poll();
        EXPECT_EQ(received, std::vector<Callback>{c.answer});
        // Further polls must bring nothing: the answer has been used and no default is set.
        PollTimes(3);
        EXPECT_EQ(received.size(), 1u) << "a queued answer is used once";
        ASSERT_FALSE(host.Calls().empty());
        EXPECT_EQ(host.Calls().back().method, c.method);
        EXPECT_EQ(host.Calls().back().args, c.args);
    }
}

TEST_F(DesktopHostTest, DelayCountsPollCalls) {
    // The third value is the number of polls to wait. Without it an answer arrives on the next
    // poll, as with 1.
    host.QueueAnswer("AdButton", {"AdButtonCallBack", "0", 3});
    host.QueueAnswer("Share", {"ShareCallback", "1", 1});
    host.QueueAnswer("Appraise", {"AppraiseDone", "", 0});  // below 1: still not inside Call
    host.Call("AdButton", {"clean_click"});
    host.Call("Share", {});
    host.Call("Appraise", {});
    EXPECT_TRUE(received.empty());
    host.Poll();
    // Delays 1 and 0 both fall due on the first poll and arrive in the order of their calls; the
    // delay of 3 is left for the third poll.
    EXPECT_EQ(received, (std::vector<Callback>{{"ShareCallback", "1"}, {"AppraiseDone", ""}}));
    host.Poll();
    EXPECT_EQ(received.size(), 2u);
    host.Poll();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received.back(), (Callback{"AdButtonCallBack", "0"}));
}

TEST_F(DesktopHostTest, QueueBeforeDefaultAndDefaultRepeats) {
    host.QueueAnswer("AdButton", {"AdButtonCallBack", "0"});
    host.SetDefaultAnswer("AdButton", DesktopHost::Answer{"AdStateChange", "none"});
    // The first call takes the queued answer and the other two fall back to the default, which is
    // not used up.
    for (int i = 0; i < 3; ++i) host.Call("AdButton", {"sponsor_click"});
    host.Poll();
    EXPECT_EQ(received, (std::vector<Callback>{
                            {"AdButtonCallBack", "0"}, {"AdStateChange", "none"}, {"AdStateChange", "none"}}));

    received.clear();
    // Passing nullopt removes the default, and ClearScript drops the queued Share answer, so
    // neither call below has anything to deliver.
    host.SetDefaultAnswer("AdButton", std::nullopt);
    host.QueueAnswer("Share", {"ShareCallback", "1"});
    host.ClearScript();
    host.Call("AdButton", {"sponsor_click"});
    host.Call("Share", {});
    PollTimes(3);
    EXPECT_TRUE(received.empty());
}

TEST_F(DesktopHostTest, WithoutScriptCallsAreRecordedAndUnanswered) {
    host.Call("Appraise", {});
    host.Call("TrackEvent", {"mapUnlock", "3"});
    host.Call("", {"x"});
    PollTimes(5);
    EXPECT_TRUE(received.empty());
    // Three calls were made, but the one with an empty name leaves no record.
    ASSERT_EQ(host.Calls().size(), 2u) << "a call without a method name is refused";
    EXPECT_EQ(host.Calls()[0].method, "Appraise");
    EXPECT_TRUE(host.Calls()[0].args.empty());
    EXPECT_EQ(host.Calls()[1].args, (std::vector<std::string>{"mapUnlock", "3"}));
}

// A member sign-in: the receiver answers SignInCallback by calling the host again, and the
// answer to that call must wait for the next frame instead of re-entering the receiver.
TEST_F(DesktopHostTest, CallFromInsideCallbackIsAnsweredOnALaterPoll) {
    host.QueueAnswer("Signin", {"SignInCallback", "player@example"});
    host.QueueAnswer("SignInValidate", {"LoginCallback", kSignInReply});
    int depth = 0;
    int maxDepth = 0;
    // Replaces the fixture's receiver. The depth counter rises above 1 only if a callback starts
    // while another is still running.
    host.SetReceiver([&](const std::string& method, const std::string& payload) {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        received.emplace_back(method, payload);
        if (method == "SignInCallback") host.CallSecret("SignInValidate", {""});
        --depth;
    });
    host.CallSecret("Signin", {"0", "0123456789abcdef0123456789abcdef"});
    host.Poll();
    // The nested call was made during this poll, so its answer must not join the same round; a
    // Poll that ran until nothing was pending would deliver both here.
    EXPECT_EQ(received, (std::vector<Callback>{{"SignInCallback", "player@example"}}));
    host.Poll();
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(received.back(), (Callback{"LoginCallback", kSignInReply}));
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(DesktopHostTest, LogRedactsSecretArgumentsAndPayloads) {
    // Created before the calls so that it captures their log lines.
    LogCapture log;
    const std::string deviceId = "d3v1ce0123456789abcdef0123456789";
    host.QueueAnswer("Signin", {"LoginCallback", kSignInReply});
    host.CallSecret("Signin", {"0", deviceId});
    host.Call("TrackEvent", {"ftue_00_gameload", "plain-value"});
    host.Poll();

    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.text.find(deviceId), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("tok-5f1e"), std::string::npos) << e.text;
    }
    // A secret call logs its method and the number of arguments, not their values.
    EXPECT_EQ(log.Count("host call Signin [2 arguments redacted]"), 1u);
    EXPECT_TRUE(log.Contains("host call TrackEvent [ftue_00_gameload, plain-value]"));
    // Callbacks log only the payload's size, since a reply may carry a token.
    EXPECT_TRUE(log.Contains("host callback LoginCallback (payload " + std::to_string(kSignInReply.size()) +
                             " bytes)"));
    // Kept in memory in full for whoever inspects the calls.
    ASSERT_EQ(host.Calls().size(), 2u);
    EXPECT_TRUE(host.Calls()[0].secret);
    EXPECT_EQ(host.Calls()[0].args, (std::vector<std::string>{"0", deviceId}));
    EXPECT_FALSE(host.Calls()[1].secret);
}

// Does not use the fixture, whose SetUp would install a receiver.
TEST(DesktopHost, CallbackWithoutReceiverIsDroppedWithWarning) {
    LogCapture log;
    DesktopHost host;
    host.QueueAnswer("Share", {"ShareCallback", "1"});
    host.Call("Share", {});
    host.Poll();
    EXPECT_TRUE(log.Contains("host callback ShareCallback (payload 1 bytes) dropped: no receiver"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST(HostBridge, CurrentDefaultsToDesktopAndCanBeReplaced) {
    EXPECT_NE(dynamic_cast<DesktopHost*>(&HostBridge::Current()), nullptr);
    auto replacement = std::make_unique<DesktopHost>();
    // SetCurrent takes ownership, so this pointer may be used only until the current host is
    // replaced again.
    DesktopHost* raw = replacement.get();
    HostBridge::SetCurrent(std::move(replacement));
    HostBridge::Current().Call("Appraise", {});
    EXPECT_EQ(raw->Calls().size(), 1u);

    // The fresh host may reuse the old one's memory, so tell them apart by their state.
    HostBridge::SetCurrent(nullptr);
    // Passing null installs a new desktop host instead of leaving none, so Current can still
    // return a reference.
    auto* fresh = dynamic_cast<DesktopHost*>(&HostBridge::Current());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Calls().empty());
}

}  // namespace

#include "support/World.h"

TEST(DesktopHost, EngineFramesDeliverTheCallbacks) {
    testsupport::World world;
    auto host = std::make_unique<engine::DesktopHost>();
    auto* raw = host.get();
    engine::HostBridge::SetCurrent(std::move(host));
    std::vector<std::string> got;
    raw->SetReceiver([&](const std::string& m, const std::string&) { got.push_back(m); });
    // A delay of 2 shows that each engine frame polls once: nothing after the first step, the
    // callback after the second.
    raw->QueueAnswer("Share", {"ShareCallback", "ok", 2});
    raw->Call("Share", {});
    world.Step();
    EXPECT_TRUE(got.empty());
    world.Step();
    EXPECT_EQ(got, std::vector<std::string>{"ShareCallback"});
    // The current host outlives this test while its receiver refers to the local list, so it must
    // be replaced before the list goes.
    engine::HostBridge::SetCurrent(nullptr);
}
