/*
 * Drives AdManager against a scripted desktop host, a scripted game server and a local HTTP
 * server, and checks what reaches them. Calls to the host are recorded, and the answers queued
 * there come back as named callbacks. Those callbacks change AdManager, SocketManager and the
 * stored preferences, and fire messages that a bus in the fixture records. The host has to be
 * installed before AdManager is created. Recorded calls and messages pile up, so table tests clear
 * them between cases.
 */
#include <gtest/gtest.h>

#include <any>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/IMsgReceiver.h"
#include "core/LocalizationManager.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/host/SystemBrowser.h"
#include "engine/ui/Canvas.h"
#include "hud/MessageBoxHelper.h"
#include "startup/LoadingHubWindow.h"
#include "startup/assets/PackedContent.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdManager.h"
#include "support/HttpAssetServer.h"
#include "support/ScriptedGameServer.h"
#include "support/ShippedContent.h"
#include "support/TempDir.h"

using assettest::PackedWorld;
using Brindle::Asset::AssetLoadMode;
using Args = std::vector<std::string>;

namespace {

// Cast once because the tests assign CurServerType from an int. They do so before Init(), and then
// take the server address from the sign-in reply instead of ServerPort.
constexpr int kGoogleRoute = static_cast<int>(SocketManager::ServerType::Google);
// The default token of the sign-in replies. It is searched for in the log afterwards, so it must
// be a text that no ordinary log line contains.
constexpr char kToken[] = "tok-8c1f9e2a77";

// Records four kinds of message with their arguments, in order of arrival. The dispatcher is given
// a plain pointer to this object, so the destructor has to unsubscribe it.
struct Bus : IMsgReceiver {
    std::vector<std::pair<std::string, std::vector<std::any>>> got;
    Bus() {
        for (const char* n : {GameEvents::Msg_Tips, GameEvents::Msg_AdDoneCallback, GameEvents::Msg_Login,
                              GameEvents::Msg_Reconnect})
            MsgDispatcher::GetInstance().Subscribe(n, this);
    }
    ~Bus() override { MsgDispatcher::GetInstance().UnSubscribe(this); }
    bool OnMsgHandler(const std::string& name, const std::vector<std::any>& args) override {
        got.emplace_back(name, args);
        return false;
    }
    size_t Count(const std::string& name) const {
        size_t n = 0;
        for (auto& g : got) n += g.first == name;
        return n;
    }
    // at(0) throws when a tip has no argument, and any_cast when it is not a std::string, so a tip
    // of the wrong shape fails the test instead of being skipped.
    std::vector<std::string> Tips() const {
        std::vector<std::string> out;
        for (auto& g : got)
            if (g.first == GameEvents::Msg_Tips) out.push_back(std::any_cast<std::string>(g.second.at(0)));
        return out;
    }
};

// Throws on analytics, as a host whose analytics module is broken would.
class BrokenAnalyticsHost : public engine::DesktopHost {
public:
    // Throws before the base class sees the call, so a failed TrackEvent does not appear in
    // Calls(), while other methods are passed on and recorded.
    void Call(const std::string& method, const std::vector<std::string>& args) override {
        if (method == "TrackEvent") throw std::runtime_error("analytics module missing");
        DesktopHost::Call(method, args);
    }
};

using testsupport::ShippedContent;

// The English column holds the tips the tests expect: loginErrorText gives "Sign-in failed",
// ADNotReady gives "No video yet". PrivateURL is a javascript: address so that a test can see it
// refused.
const char kTexts[] =
    "id,name,English,Chinese\n1,ConnectFail,Connection failed,c\n2,loginErrorText,Sign-in failed,c\n"
    "3,logInAgain,Log in again,c\n4,noText,No,c\n5,ADNotReady,No video yet,c\n"
    "6,UserTermURL,https://example.com/terms.html,c\n7,PrivateURL,javascript:alert(1),c\n";

// Joins the parts without escaping, so a backslash in an argument stays in the JSON. The C++
// literal "tok\\r7022" puts \r into the text, which a JSON parser turns into a carriage return.
std::string SignInReply(const std::string& url, const std::string& token = kToken) {
    return R"({"code":0,"result":{"data":{"url":")" + url + R"(","token":")" + token + R"("},"msg":"ok"}})";
}

// Accepts exactly 32 hexadecimal digits in lower case. The casts are needed because isxdigit and
// isupper are undefined for negative char values.
bool IsDeviceId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
    return true;
}

// The start scene and a map scene, both with a Canvas; the spinner and message box
// templates; the texts and tables the bridge reads; a scripted desktop host installed before
// the bridge is created.
struct Ads : ::testing::Test {
    // Before the world, so that the engine's HTTP connections close before the server stops.
    std::unique_ptr<testsupport::TempDir> webFiles;
    // Declared after webFiles so that it is destroyed first, while the directory it serves still
    // exists. Both stay null unless a test creates them.
    std::unique_ptr<testsupport::HttpAssetServer> web;
    PackedWorld w;
    // Declared after the world, so it is destroyed, and unsubscribes, before the world is torn
    // down.
    Bus bus;
    // Borrowed: the bridge passed to HostBridge::SetCurrent is the owner. A test that installs
    // another bridge must point this at the new one.
    engine::DesktopHost* host = nullptr;
    // This and ads are borrowed from their scene objects, which must outlive the scene changes
    // that tests make after SetUp.
    SocketManager* socket = nullptr;
    AdManager* ads = nullptr;

    // The order matters: content is packed before the world starts, scenes are registered before
    // one is loaded, and the managers are created once the start scene is there. The final step
    // gives AdManager its first frame, in which it subscribes to Msg_Reconnect.
    void SetUp() override {
        auto bridge = std::make_unique<engine::DesktopHost>();
        // Taken before the move, which leaves bridge empty.
        host = bridge.get();
        engine::HostBridge::SetCurrent(std::move(bridge));
        w.Pack({{"Blueprints/MessageBox.blueprint", ShippedContent("Blueprints/MessageBox.blueprint")},
                {"Blueprints/LoadingWindow.blueprint", ShippedContent("Blueprints/LoadingWindow.blueprint")},
                {"Excel/ExcelAsset/UILanguage.csv", kTexts},
                {"Excel/ExcelAsset/Scene.csv", "id,name\n1,MapName1\n2,MapName2\n"},
                {"Excel/ExcelAsset/Launguage.csv", "id,name,English,Chinese\n1,MapName1,Sunny Bay,c\n2,MapName2,Palm Lagoon,c\n"},
                {"Excel/ExcelAsset/TaskData.csv", "id,associat_id\n1,1001\n"}},
               w.Streaming());
        w.Start(AssetLoadMode::LocalAssetBundler);
        for (const char* name : {"Loading", "Level1"})
            w.Engine().Scenes().Register(name, [](engine::Scene&) {
                engine::SceneObject::Create("Canvas").AddComponent<engine::Canvas>();
            });
        w.Engine().Scenes().LoadScene("Loading");
        socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
        ads = &engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
        w.Step();
    }
    // Overwrites each entry of ServerPort, so whichever one the socket picks leads to the scripted
    // server. The ports are set before Init(), and the tests call Connect() only afterwards.
    void UseServer(const testsupport::ScriptedGameServer& server) {
        for (auto& p : socket->ServerPort) p = server.Port();
        socket->Init();
    }
    bool StepUntil(const std::function<bool()>& f) { return w.StepUntil(f, 5); }
    // Returns copies in call order, so a result does not follow later calls or ClearCalls(); ask
    // again to see new ones.
    std::vector<engine::DesktopHost::CallRecord> CallsOf(const std::string& method) const {
        std::vector<engine::DesktopHost::CallRecord> out;
        for (auto& c : host->Calls())
            if (c.method == method) out.push_back(c);
        return out;
    }
    // Counts what the socket recorded as sent, even with no server connected, which lets the share
    // outcome test run without one.
    size_t ShareRequests() const {
        size_t n = 0;
        for (auto& r : socket->SentRequests()) n += r.at(0) == "7009";
        return n;
    }
    // Searches the entries logged so far, so call it after the actions that might log. An empty
    // text would be found in each entry and fail the test.
    void ExpectSecretsNotLogged(const std::vector<std::string>& secrets) {
        for (auto& s : secrets) {
            SCOPED_TRACE(s);
            for (auto& e : w.Log().Entries()) EXPECT_EQ(e.text.find(s), std::string::npos) << e.text;
        }
    }
};

}  // namespace

// The guest path is the short one: the host answers Signin with LoginCallback directly. The
// reply's url becomes the server address, and its token goes out in the login request.
TEST_F(Ads, GuestSignInThroughTheHostLogsInToTheServerWithTheToken) {
    testsupport::ScriptedGameServer server;
    // A login with a token is request 7001; the tests that connect through UseServer script 7000
    // instead.
    server.Reply("7001", {{"a002", "0", "1"}});
    socket->CurServerType = kGoogleRoute;
    socket->Init();
    std::string url = "127.0.0.1:" + std::to_string(server.Port());
    host->QueueAnswer("Signin", {"LoginCallback", SignInReply(url)});

    ads->Login(1);
    EXPECT_TRUE(LoadingHubWindow::Instance().IsShowing());
    auto signin = CallsOf("Signin");
    ASSERT_EQ(signin.size(), 1u);
    EXPECT_TRUE(signin[0].secret);
    ASSERT_EQ(signin[0].args.size(), 2u);
    // Login's argument arrives as text: "1" for a guest, "0" for a member.
    EXPECT_EQ(signin[0].args[0], "1");
    std::string deviceId = signin[0].args[1];
    EXPECT_TRUE(IsDeviceId(deviceId)) << deviceId;
    EXPECT_EQ(engine::Prefs::GetString("GUID"), deviceId);

    ASSERT_TRUE(StepUntil([&] { return bus.Count(GameEvents::Msg_Login) == 1; }));
    EXPECT_EQ(socket->serverIp, "127.0.0.1");
    EXPECT_EQ(socket->serverPort, std::to_string(server.Port()));
    ASSERT_EQ(server.Received().at(0), (Args{"7001", kToken}));
    EXPECT_FALSE(engine::Prefs::HasKey("LoginSdk"));  // a guest sign-in
    EXPECT_EQ(engine::Prefs::GetString("GUID"), deviceId);
    // Shows that the reply was logged, with its content withheld. Without these two checks the
    // search below would also pass if nothing had been written.
    EXPECT_TRUE(w.Log().Contains("logincallback:"));
    EXPECT_TRUE(w.Log().Contains("<redacted>"));
    ExpectSecretsNotLogged({kToken, deviceId});

    // The stored device id is used again.
    ads->Login(1);
    EXPECT_EQ(CallsOf("Signin").back().args, (Args{"1", deviceId}));
}

// The member path has one step more than the guest path: Signin answers with the account,
// SignInCallback then calls SignInValidate, and the answer to that leads to LoginCallback. After
// the login the account name itself becomes a preference key with the value "1".
TEST_F(Ads, MemberSignInValidatesTheAccountThenRemembersIt) {
    testsupport::ScriptedGameServer server;
    server.Reply("7001", {{"a002", "0", "1"}});
    socket->CurServerType = kGoogleRoute;
    socket->Init();
    const std::string account = "member.7731@example.net";
    host->QueueAnswer("Signin", {"SignInCallback", account});
    host->QueueAnswer("SignInValidate", {"LoginCallback", SignInReply("127.0.0.1:" + std::to_string(server.Port()))});

    ads->Login(0);
    // Read now, because a completed member sign-in removes the GUID entry.
    std::string deviceId = engine::Prefs::GetString("GUID");
    ASSERT_TRUE(StepUntil([&] { return bus.Count(GameEvents::Msg_Login) == 1; }));
    EXPECT_EQ(CallsOf("Signin").at(0).args, (Args{"0", deviceId}));
    auto validate = CallsOf("SignInValidate");
    ASSERT_EQ(validate.size(), 1u);
    EXPECT_TRUE(validate[0].secret);
    EXPECT_EQ(validate[0].args, (Args{deviceId}));  // a new account: the stored device id
    EXPECT_EQ(ads->curAcount, account);
    EXPECT_EQ(ads->LoginType, "0");
    EXPECT_EQ(server.Received().at(0), (Args{"7001", kToken}));
    EXPECT_EQ(engine::Prefs::GetString(account), "1");
    EXPECT_FALSE(engine::Prefs::HasKey("GUID"));  // the next guest gets a new device id
    EXPECT_EQ(engine::Prefs::GetInt("LoginSdk"), 1);
    ExpectSecretsNotLogged({kToken, deviceId, account});
}

// Calls SignInCallback directly to isolate what it sends. An account with its own preference key
// sends an empty text; another sends the stored GUID or, with none stored, a newly made id. In the
// second case both entries exist, and the account's entry decides.
TEST_F(Ads, SignInValidationSendsTheDeviceIdOnlyForAnAccountNotSeenBefore) {
    struct Case {
        const char* name;
        bool seenBefore;
        bool guidStored;
    } cases[] = {
        {"new account, stored device id", false, true},
        {"account seen before", true, true},
        {"new account, no device id", false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An account or id left over from the case before would select a different branch.
        engine::Prefs::DeleteAll();
        if (c.seenBefore) engine::Prefs::SetString("acct-1", "1");
        if (c.guidStored) engine::Prefs::SetString("GUID", "0123456789abcdef0123456789abcdef");
        // Starts as the guest type, so that "0" afterwards shows that the callback changed it.
        ads->LoginType = "1";
        host->ClearCalls();
        ads->SignInCallback("acct-1");
        auto validate = CallsOf("SignInValidate");
        ASSERT_EQ(validate.size(), 1u);
        ASSERT_EQ(validate[0].args.size(), 1u);
        EXPECT_TRUE(validate[0].secret);
        EXPECT_EQ(ads->LoginType, "0");
        EXPECT_EQ(ads->curAcount, "acct-1");
        const std::string& sent = validate[0].args[0];
        if (c.seenBefore)
            EXPECT_EQ(sent, "");
        else if (c.guidStored)
            EXPECT_EQ(sent, "0123456789abcdef0123456789abcdef");
        else
            EXPECT_TRUE(IsDeviceId(sent)) << sent;
        EXPECT_EQ(engine::Prefs::HasKey("GUID"), c.guidStored);  // a new id here is not stored
    }
}

// Hands LoginCallback replies that cannot be used. Each must hide the spinner, give exactly one
// tip, and leave the server address, the token and the preferences as they were.
TEST_F(Ads, FailedSignInRepliesShowTheTipAndChangeNothing) {
    socket->CurServerType = kGoogleRoute;
    socket->Init();
    struct Case {
        std::string reply;
        // True when the reply must also raise the reconnect flag. That holds for the empty text
        // and for "0"; the malformed replies give only the tip.
        bool lossPolicy;
    } cases[] = {
        {"", true},
        {"0", true},
        {"<html>502</html>", false},
        {"[1,2]", false},
        {R"({"result":{}})", false},
        {R"({"result":{"data":"x"}})", false},
        {R"({"result":"x"})", false},
        {SignInReply("127.0.0.1"), false},          // no port
        {SignInReply("127.0.0.1:99999"), false},    // port out of range
        {SignInReply("127.0.0.1:9000:1"), false},
        {SignInReply("bad host:9000"), false},
        {SignInReply("127.0.0.1:9000", ""), false},
        {SignInReply("127.0.0.1:9000", "tok\\r7022\\r1"), false},  // would cut the login line
        {R"({"result":{"data":{"url":"127.0.0.1:9000"}}})", false},
        {std::string(50000, '[') + std::string(50000, ']'), false},  // nested beyond what is read
    };
    // Prepared so that a reply wrongly taken as a success would leave traces: a finished member
    // sign-in stores the account, removes GUID and sets LoginSdk.
    ads->curAcount = "acct-1";
    ads->LoginType = "0";
    engine::Prefs::SetString("GUID", "0123456789abcdef0123456789abcdef");
    for (auto& c : cases) {
        // Cut short because the last reply is 100000 characters long.
        SCOPED_TRACE(c.reply.substr(0, 80));
        bus.got.clear();
        // The first two cases raise this flag, so without the reset the third would find it still
        // set. The spinner is shown again for the same reason, as each case hides it.
        socket->m_showReconnect = false;
        MessageBoxHelper::Instance().Hide();
        LoadingHubWindow::Instance().Show();
        ads->LoginCallback(c.reply);
        w.Step(2);
        EXPECT_FALSE(LoadingHubWindow::Instance().IsShowing());
        EXPECT_EQ(bus.Tips(), (Args{"Sign-in failed"}));
        // The start scene before the first login: the policy shows the reconnect box.
        EXPECT_EQ(socket->m_showReconnect, c.lossPolicy);
        EXPECT_EQ(socket->serverIp, "");
        EXPECT_EQ(socket->SdkToken, "");
        // The log is not cleared between cases, so this covers the earlier ones too.
        EXPECT_FALSE(w.Log().Contains("connect:"));  // nothing queued for the dispatcher
        EXPECT_FALSE(engine::Prefs::HasKey("acct-1"));
        EXPECT_TRUE(engine::Prefs::HasKey("GUID"));
        EXPECT_FALSE(engine::Prefs::HasKey("LoginSdk"));
    }
    // Text from refused replies is kept out of the log as well. The first sample is the raw form,
    // with a backslash and an r.
    ExpectSecretsNotLogged({"tok\\r7022", "<html>"});
}

// A reward request without an answer stays owed. The server receives 7009 but is told to keep
// silent, so needShareReward remains set and the reconnection sends 7009 again.
TEST_F(Ads, ShareRewardIsAskedOnceAndSentAgainAfterEveryReconnectionUntilAnswered) {
    testsupport::ScriptedGameServer server;
    server.Reply("7000", {{"a002", "0", "1"}});
    server.Silent("7009", true);
    w.Engine().Scenes().LoadScene("Level1");
    UseServer(server);
    socket->Connect();
    ASSERT_TRUE(StepUntil([&] { return bus.Count(GameEvents::Msg_Login) == 1; }));
    // Counts arrivals at the server, so a request that has not left the client is not included.
    auto shares = [&] {
        size_t n = 0;
        for (auto& r : server.Received()) n += r.at(0) == "7009";
        return n;
    };

    host->QueueAnswer("Share", {"ShareCallback", "1"});
    ads->Share();
    EXPECT_EQ(CallsOf("Share").size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return shares() == 1; }));
    EXPECT_EQ(server.Received().back(), (Args{"7009", " "}));
    EXPECT_TRUE(ads->needShareReward);
    EXPECT_EQ(engine::Prefs::GetInt(AdManager::SHOWAPPRAISE_KEY), 1);

    server.CloseClient();
    // The first connection was announced by Msg_Login, a later one by Msg_Reconnect, and it is
    // Msg_Reconnect that triggers the resend.
    ASSERT_TRUE(StepUntil([&] { return bus.Count(GameEvents::Msg_Reconnect) == 1; }));
    ASSERT_TRUE(StepUntil([&] { return shares() == 2; }));
    EXPECT_TRUE(ads->needShareReward);

    // The answer to "7009" (its id in decimal) settles the reward.
    server.Silent("7009", false);
    // Read as hexadecimal, 7009 is 7 * 4096 + 9 = 28681, the number this reply carries.
    server.Reply("7009", {{"a009", "28681", "1"}});
    // Sent by hand to draw that reply without another reconnection. It raises the count too, which
    // is why sent is read only once the reward is settled.
    socket->SendMsg({"7009", " "});
    ASSERT_TRUE(StepUntil([&] { return !ads->needShareReward; }));
    size_t sent = shares();
    server.CloseClient();
    ASSERT_TRUE(StepUntil([&] { return bus.Count(GameEvents::Msg_Reconnect) == 2; }));
    // A few more frames give an unwanted resend the chance to arrive before the counts are
    // compared.
    w.Step(4);
    EXPECT_EQ(shares(), sent);
}

// Diamond spends are reported by the request that spends them; a request that lacks a field
// its report reads reports nothing, and goes out all the same.
TEST_F(Ads, DiamondSpendsAreReportedFromTheRequestsSent) {
    testsupport::ScriptedGameServer server;
    server.Reply("7000", {{"a002", "0", "1"}});
    w.Engine().Scenes().LoadScene("Level1");
    UseServer(server);
    socket->Connect();
    ASSERT_TRUE(StepUntil([&] { return bus.Count(GameEvents::Msg_Login) == 1; }));
    // For 7052 the last field picks the event: 0 gives gemSponsorGet, 5 gemOfflineIncome3x and 9
    // gemDawnGet, while 3 gives none although the request is complete. The requests short of a
    // field are the two-part 7052 and 7036 and the bare 7051.
    struct Case {
        Args request;
        const char* reported;  // nullptr: nothing
    } cases[] = {
        {{"7052", "1"}, nullptr},
        {{"7052", "1", "0"}, "gemSponsorGet"},
        {{"7052", "1", "5"}, "gemOfflineIncome3x"},
        {{"7052", "1", "9"}, "gemDawnGet"},
        {{"7052", "1", "3"}, nullptr},
        {{"7052", "0", "1"}, nullptr},
        {{"7051", "0"}, "gemBuildComplete"},
        {{"7051"}, nullptr},
        {{"7036", "0", "3"}, "gemLegendaryChest"},
        {{"7036", "0"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.at(0) + " " + std::to_string(c.request.size()));
        host->ClearCalls();
        socket->SendMsg(c.request);
        // Read with no step in between: the report is made inside SendMsg itself.
        auto events = CallsOf("TrackEvent");
        if (!c.reported) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].args, (Args{c.reported, ""}));
    }
    // The extra one is the login, which the server receives first. The ten cases thus need 11
    // requests, and case i is compared with request i + 1.
    ASSERT_TRUE(server.WaitForRequests(1 + std::size(cases), 30));
    auto received = server.Received();
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(received.at(i + 1), cases[i].request);
}

// Calls ShareCallback directly, with "1" for a completed share. ShareTimes then decides whether a
// reward is still to be asked for.
TEST_F(Ads, ShareOutcomesTipRewardOrNothing) {
    auto& player = GlobalDataManater::Instance();
    // Not completed: the host's text as a tip, nothing stored or sent.
    ads->ShareCallback("Share cancelled");
    EXPECT_EQ(bus.Tips(), (Args{"Share cancelled"}));
    EXPECT_FALSE(engine::Prefs::HasKey(AdManager::SHOWAPPRAISE_KEY));
    EXPECT_EQ(ShareRequests(), 0u);

    // Already rewarded today: remembered for the rating prompt, nothing owed.
    player.ShareTimes = 1;
    ads->ShareCallback("1");
    EXPECT_EQ(engine::Prefs::GetInt(AdManager::SHOWAPPRAISE_KEY), 1);
    EXPECT_FALSE(ads->needShareReward);
    EXPECT_EQ(ShareRequests(), 0u);

    player.ShareTimes = 0;
    ads->ShareCallback("1");
    EXPECT_TRUE(ads->needShareReward);
    EXPECT_EQ(ShareRequests(), 1u);
    EXPECT_EQ(socket->SentRequests().back(), (Args{"7009", " "}));

    // The resend only while owed and while no share was rewarded today.
    player.ShareTimes = 1;
    // Fired by hand in place of a real reconnection; AdManager has been subscribed since the step
    // that ends SetUp.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_Reconnect);
    EXPECT_EQ(ShareRequests(), 1u);
    player.ShareTimes = 0;
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_Reconnect);
    EXPECT_EQ(ShareRequests(), 2u);
    // Clears the debt, so the next Msg_Reconnect sends nothing even though ShareTimes is still 0.
    ads->ShareRewardDone();
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_Reconnect);
    EXPECT_EQ(ShareRequests(), 2u);
}

// A click raises clickingAd, which drops after one second of game time. A click in between changes
// neither _curRewardId nor the host's calls. The two waits of half a second add up to that second.
TEST_F(Ads, AdRequestsWithinOneSecondOfGameTimeAreIgnored) {
    ads->EnableTradPlus = false;
    // Serves each AdButton call, so both accepted clicks get a completed ad without an answer
    // queued for each.
    host->SetDefaultAnswer("AdButton", engine::DesktopHost::Answer{"AdButtonCallBack", "0"});
    ads->AdButtonClick(AdEventId::Reward_sponsor);
    EXPECT_TRUE(ads->clickingAd);
    w.Seconds(0.5);
    ads->AdButtonClick(AdEventId::Reward_vip);  // ignored
    EXPECT_EQ(ads->_curRewardId, AdEventId::Reward_sponsor);
    ASSERT_EQ(CallsOf("AdButton").size(), 1u);
    w.Seconds(0.5);
    EXPECT_FALSE(ads->clickingAd);
    ads->AdButtonClick(AdEventId::Reward_vip);
    ASSERT_EQ(CallsOf("AdButton").size(), 2u);
    EXPECT_EQ(CallsOf("AdButton")[1].args, (Args{"vipdouble_click"}));
    EXPECT_FALSE(CallsOf("AdButton")[1].secret);
    w.Step();
    // Both completed ads were rewarded, each with its own placement.
    ASSERT_EQ(bus.Count(GameEvents::Msg_AdDoneCallback), 2u);
    // any_cast needs the exact type: the placement has to be stored as an int, and an AdEventId in
    // its place would throw.
    EXPECT_EQ(std::any_cast<int>(bus.got.back().second.at(0)), static_cast<int>(AdEventId::Reward_vip));
    EXPECT_EQ(std::any_cast<int>(bus.got.back().second.at(1)), 0);

    // While game time stands still, so does the guard.
    w.Seconds(1);
    ads->AdButtonClick(AdEventId::Reward_bus);
    // Three seconds at scale 0 add no game time, so the guard holds. One second at scale 1 then
    // releases it.
    w.Engine().GetClock().timeScale = 0;
    w.Seconds(3);
    EXPECT_TRUE(ads->clickingAd);
    w.Engine().GetClock().timeScale = 1;
    w.Seconds(1);
    EXPECT_FALSE(ads->clickingAd);
}

TEST_F(Ads, EachPlacementGoesToTheHostByItsNameUnlessTheOtherAdNetworkServesIt) {
    ads->EnableTradPlus = false;
    // Indexed by the value of AdEventId, so the order must follow the enum. Ids 3 and 4 have an
    // empty name and still go to the host, with an empty argument.
    const char* names[] = {"sponsor_click", "vipdouble_click", "taxi_click", "", "",
                           "relogin_click", "clean_click", "shorten_20mins", "normalchest_click", "dawn_click"};
    for (int id = 0; id < 10; ++id) {
        SCOPED_TRACE(id);
        host->ClearCalls();
        ads->AdButtonClick(static_cast<AdEventId>(id));
        ASSERT_EQ(CallsOf("AdButton").size(), 1u);
        EXPECT_EQ(CallsOf("AdButton")[0].args, (Args{names[id]}));
        // Lets the guard from this click run out; otherwise the next click would be ignored.
        w.Seconds(1);
    }
    // A placement beyond the names is logged, not sent.
    host->ClearCalls();
    // The ten names cover ids 0 to 9, so 10 is the first value past them.
    ads->AdButtonClick(static_cast<AdEventId>(10));
    EXPECT_TRUE(CallsOf("AdButton").empty());
    EXPECT_TRUE(w.Log().Contains("no placement name for ad 10"));
    w.Seconds(1);

    ads->EnableTradPlus = true;
    host->ClearCalls();
    ads->AdButtonClick(AdEventId::Reward_clear);
    // The click still records the placement and raises the guard, but makes no host call at all.
    EXPECT_TRUE(host->Calls().empty());
    EXPECT_EQ(ads->_curRewardId, AdEventId::Reward_clear);
    EXPECT_TRUE(ads->clickingAd);
}

// Runs two report formats, eleven placements and two outcomes, 2 * 11 * 2 = 44 cases. State "0" is
// a completed ad and fires Msg_AdDoneCallback; "2" does not, but is tracked as well.
TEST_F(Ads, AdOutcomesRewardAndTrackByPlacement) {
    // Indexed by the same ids as the placement names. Ids 3 and 4 have no event and id 10 lies
    // past the array, so these three are rewarded on "0" without being tracked.
    const char* tracked[] = {"adSponsorGet", "adVIPGuestGet", "adTouristTaxi", "", "",
                             "adOfflineIncome2x", "adRoomClean", "adBuildTimeReduce", "adShopFreeChest", "adDawnGet"};
    for (bool withValue : {false, true})
        for (int id = 0; id < 11; ++id)
            for (const char* state : {"0", "2"}) {
                SCOPED_TRACE(std::to_string(id) + (withValue ? " with value " : " ") + state);
                bus.got.clear();
                host->ClearCalls();
                ads->TrackEventWithValue = withValue;
                // Set directly instead of through a click, which the one-second guard would hold
                // up.
                ads->_curRewardId = static_cast<AdEventId>(id);
                ads->AdButtonCallBack(state);
                bool done = std::string(state) == "0";
                ASSERT_EQ(bus.Count(GameEvents::Msg_AdDoneCallback), done ? 1u : 0u);
                if (done) {
                    EXPECT_EQ(std::any_cast<int>(bus.got[0].second.at(0)), id);
                    EXPECT_EQ(std::any_cast<int>(bus.got[0].second.at(1)), 0);
                }
                auto events = CallsOf("TrackEvent");
                // The bound is tested first, as id 10 would read past the ten entries.
                std::string name = id < 10 ? tracked[id] : "";
                if (name.empty()) {
                    EXPECT_TRUE(events.empty());
                    continue;
                }
                ASSERT_EQ(events.size(), 1u);
                // With values on, the event is adWatch and the placement's event name moves into
                // the JSON. Id 0 with state "2" gives
                // {"adUnit":"adSponsorGet","adComplete":"incomplete"}. With values off, the name
                // is the event itself and the outcome is not reported.
                if (withValue)
                    EXPECT_EQ(events[0].args, (Args{"adWatch", R"({"adUnit":")" + name + R"(","adComplete":")" +
                                                                   (done ? "complete" : "incomplete") + "\"}"}));
                else
                    EXPECT_EQ(events[0].args, (Args{name, ""}));
            }
}

// No answer is queued and no step runs before the first checks, so the reward must come from
// within the click.
TEST_F(Ads, DebugAdsAreRewardedAtOnceWithoutTheHost) {
    ads->DebugAD = true;
    ads->EnableTradPlus = false;
    ads->AdButtonClick(AdEventId::Reward_offline);
    ASSERT_EQ(bus.Count(GameEvents::Msg_AdDoneCallback), 1u);
    EXPECT_EQ(std::any_cast<int>(bus.got[0].second.at(0)), static_cast<int>(AdEventId::Reward_offline));
    EXPECT_TRUE(CallsOf("AdButton").empty());
    EXPECT_EQ(CallsOf("TrackEvent").at(0).args, (Args{"adOfflineIncome2x", ""}));

    w.Seconds(1);
    ads->TrackEventWithValue = true;
    ads->AdButtonClick(AdEventId::Reward_offline);
    // Index 1, because the first click's TrackEvent is still in the list.
    EXPECT_EQ(CallsOf("TrackEvent").at(1).args,
              (Args{"adWatch", R"({"adUnit":"adOfflineIncome2x","adComplete":"complete"})"}));

    w.Seconds(1);
    host->ClearCalls();
    bus.got.clear();
    // Rewarded like the other placement, but it has no event name, so not even TrackEvent is
    // called.
    ads->AdButtonClick(AdEventId::Reward_gold);
    EXPECT_EQ(bus.Count(GameEvents::Msg_AdDoneCallback), 1u);
    EXPECT_TRUE(host->Calls().empty());
}

// The host answers through AdStateChange instead of AdButtonCallBack. The player sees the table's
// text for ADNotReady, not the host's "no fill", and gets no reward.
TEST_F(Ads, NoAdReadyShowsTheTipAndTracksAnIncompleteAd) {
    ads->EnableTradPlus = false;
    ads->TrackEventWithValue = true;
    host->QueueAnswer("AdButton", {"AdStateChange", "no fill"});
    ads->AdButtonClick(AdEventId::Reward_clear);
    w.Step();
    EXPECT_EQ(bus.Tips(), (Args{"No video yet"}));
    EXPECT_EQ(bus.Count(GameEvents::Msg_AdDoneCallback), 0u);
    EXPECT_EQ(CallsOf("TrackEvent").at(0).args,
              (Args{"adWatch", R"({"adUnit":"adRoomClean","adComplete":"incomplete"})"}));
}

// Gem purchases follow the same switch as ads: with values off the unit's name is the event, with
// values on the event is gemBuy and the name goes under gemUnit.
TEST_F(Ads, DiamondOneTimeAndUpgradeAnalytics) {
    ads->TrackGemBuyEvent("gemRoomClean");
    ads->TrackEventWithValue = true;
    ads->TrackGemBuyEvent("gemDawnGet");
    auto events = CallsOf("TrackEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].args, (Args{"gemRoomClean", ""}));
    EXPECT_EQ(events[1].args, (Args{"gemBuy", R"({"gemUnit":"gemDawnGet"})"}));

    host->ClearCalls();
    ads->TrackOneTimeEvent("ftue_00_gameload", "");
    ads->TrackOneTimeEvent("ftue_00_gameload", "");
    // Stands for an event reported earlier. TrackOneTimeEvent uses the event name as its
    // preference key, so the three calls here produce one report.
    engine::Prefs::SetString("ftue_01_mainMenuEnter", "1");
    ads->TrackOneTimeEvent("ftue_01_mainMenuEnter", "");
    ASSERT_EQ(CallsOf("TrackEvent").size(), 1u);
    EXPECT_EQ(engine::Prefs::GetString("ftue_00_gameload"), "1");

    // The camera upgrade of the first task is also a one-time event.
    host->ClearCalls();
    // 1001 is the associat_id of task 1 in the packed TaskData table, so this upgrade gives two
    // events. The next gives one, as the one-time event is already stored, and 2002 belongs to no
    // task: 2 + 1 + 1 = 4.
    ads->TrackUpgrade("Lobby", "1001", "Sofa", 3);
    ads->TrackUpgrade("Lobby", "1001", "Sofa", 4);
    ads->TrackUpgrade("Pool", "2002", "Slide", 1);
    events = CallsOf("TrackEvent");
    ASSERT_EQ(events.size(), 4u);
    // The map's name is found in two steps: Scene row 1 gives MapName1, whose English text is
    // "Sunny Bay". The level is written as text, in quotes.
    EXPECT_EQ(events[0].args,
              (Args{"facilityUpgrade", R"({"map":"Sunny Bay","area":"Lobby","facility":"Sofa","level":"3"})"}));
    EXPECT_EQ(events[1].args, (Args{"ftue_40_cameraUpgrade", ""}));
    EXPECT_EQ(events[2].args.at(0), "facilityUpgrade");
    EXPECT_EQ(events[3].args,
              (Args{"facilityUpgrade", R"({"map":"Sunny Bay","area":"Pool","facility":"Slide","level":"1"})"}));
}

TEST_F(Ads, RatingSharingAndTheTermsPages) {
    ads->LikeButtonClick();
    ads->Share();
    ASSERT_EQ(host->Calls().size(), 2u);
    EXPECT_EQ(host->Calls()[0].method, "Appraise");
    EXPECT_TRUE(host->Calls()[0].args.empty());
    EXPECT_EQ(host->Calls()[1].method, "Share");

    ads->OpenUserterm();
    ads->OpenPrivatePage();  // the table's address is not a web address: refused
    // Comparing the whole list also shows that the second address was not opened.
    EXPECT_EQ(engine::SystemBrowser::Opened(), (Args{"https://example.com/terms.html"}));
    EXPECT_TRUE(w.Log().Contains("not an http or https address"));
}

// Follows one manager through a scene change, then a second that takes over AdManager::instance at
// once. When the second is destroyed, instance is empty although the first still exists, and a
// host callback no longer finds a receiver.
TEST_F(Ads, LivesAcrossScenesListensFromItsFirstFrameAndLetsGoOfTheHostWhenDestroyed) {
    EXPECT_EQ(AdManager::instance.Get(), ads);
    w.Engine().Scenes().LoadScene("Level1");
    w.Step();
    ASSERT_EQ(AdManager::instance.Get(), ads);

    // Subscribed on the first frame, not before.
    auto& late = engine::SceneObject::Create("AdManager2").AddComponent<AdManager>();
    EXPECT_EQ(AdManager::instance.Get(), &late);
    EXPECT_FALSE(MsgDispatcher::GetInstance().Check(GameEvents::Msg_Reconnect, &late));
    w.Step();
    EXPECT_TRUE(MsgDispatcher::GetInstance().Check(GameEvents::Msg_Reconnect, &late));

    // Neither this name nor the unknown one after it may fire a message on the bus; the unknown
    // one must also be logged.
    host->QueueAnswer("Share", {"FaceBookEventCallback1", "x"});
    late.Share();
    host->QueueAnswer("Share", {"NoSuchCallback", "x"});
    late.Share();
    w.Step();
    EXPECT_TRUE(bus.got.empty());
    EXPECT_TRUE(w.Log().Contains("unknown host callback \"NoSuchCallback\""));

    engine::SceneObject::Destroy(&late.gameObject());
    w.Step();
    EXPECT_FALSE(AdManager::instance);
    host->QueueAnswer("Share", {"ShareCallback", "cancelled"});
    ads->Share();
    w.Step();
    EXPECT_TRUE(bus.got.empty());
    // The payload "cancelled" has 9 characters; the line gives its length, not its text.
    EXPECT_TRUE(w.Log().Contains("host callback ShareCallback (payload 9 bytes) dropped"));
}

TEST_F(Ads, AFailingAnalyticsHostIsSwallowed) {
    auto broken = std::make_unique<BrokenAnalyticsHost>();
    // host has to follow the replacement, since the last check reads the calls recorded by the new
    // bridge.
    host = broken.get();
    engine::HostBridge::SetCurrent(std::move(broken));
    // Host analytics calls are made while ads are rewarded and diamond requests are sent, so an
    // exception let out here could cut those short.
    EXPECT_NO_THROW(ads->TrackEvent("ftue_00_gameload", ""));
    EXPECT_TRUE(w.Log().Contains("trackevent error"));
    ads->Share();  // other calls still reach the host
    EXPECT_EQ(host->Calls().back().method, "Share");
}

// Runs LoginServer as a routine. A good body is handled like a host's sign-in reply and fills in
// address, port and token, while an HTTP error or a file: address leaves the token empty.
TEST_F(Ads, SignInOverHttpHandsTheBodyToTheSignInReply) {
    webFiles = std::make_unique<testsupport::TempDir>();
    web = std::make_unique<testsupport::HttpAssetServer>(webFiles->Path());
    web->Override("/login", SignInReply("127.0.0.1:9100"));
    ads->LoginServerUrl = web->BaseUrl() + "/";
    const std::string deviceId = "fedcba9876543210fedcba9876543210";
    ads->StartRoutine(ads->LoginServer(deviceId));
    ASSERT_TRUE(StepUntil([&] { return socket->SdkToken == kToken; }));
    EXPECT_EQ(socket->serverIp, "127.0.0.1");
    EXPECT_EQ(socket->serverPort, "9100");
    ASSERT_EQ(web->Requests().size(), 1u);
    // The recorded path leaves out the query string, in which the device id is sent.
    EXPECT_EQ(web->Requests()[0].path, "/login");

    // An HTTP error is logged with the address, its device id withheld.
    web->NotFound("/login");
    // Emptied so that a token found afterwards could only have come from the failed request.
    socket->SdkToken.clear();
    auto running = ads->StartRoutine(ads->LoginServer(deviceId));
    // Waits for the routine to end, because a failure sets no value that could be waited for.
    ASSERT_TRUE(StepUntil([&] { return !running.IsRunning(); }));
    EXPECT_TRUE(w.Log().Contains("HTTP 404:" + web->BaseUrl() + "/login?atype=5&id_cellphone=<redacted>&g=2"));
    EXPECT_EQ(socket->SdkToken, "");
    ExpectSecretsNotLogged({deviceId, kToken});

    // Only a web address is asked.
    ads->LoginServerUrl = "file:///etc";
    ads->StartRoutine(ads->LoginServer(deviceId));
    w.Step();
    EXPECT_TRUE(w.Log().Contains("LoginServer: the login endpoint is not an http or https address"));
    // The two are the successful request and the 404; the file: address added none.
    EXPECT_EQ(web->Requests().size(), 2u);
}
