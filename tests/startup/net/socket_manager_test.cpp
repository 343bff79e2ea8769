#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/IMsgReceiver.h"
#include "core/LocalizationManager.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDriver.h"
#include "hud/MessageBoxHelper.h"
#include "startup/LoadingHubWindow.h"
#include "startup/assets/PackedContent.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdManager.h"
#include "support/PollUntil.h"
#include "support/RefusingPort.h"
#include "support/ScriptedGameServer.h"
#include "support/ShippedContent.h"

using assettest::PackedWorld;
using Brindle::Asset::AssetLoadMode;

namespace {

struct Bus : IMsgReceiver {
    std::vector<std::pair<std::string, std::vector<std::any>>> got;
    Bus() {
        for (const char* n : {GameEvents::Msg_ServerReturn, GameEvents::Msg_ServerData, GameEvents::Msg_Login,
                              GameEvents::Msg_Reconnect, GameEvents::Msg_Tips, GameEvents::Msg_Connection})
            MsgDispatcher::GetInstance().Subscribe(n, this);
    }
    ~Bus() override { MsgDispatcher::GetInstance().UnSubscribe(this); }
    bool OnMsgHandler(const std::string& name, const std::vector<std::any>& args) override {
        got.emplace_back(name, args);
        return false;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& g : got) out.push_back(g.first);
        return out;
    }
    std::string LastReturn() const {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->first == GameEvents::Msg_ServerReturn) return std::any_cast<std::string>(it->second.at(0));
        return "<none>";
    }
    size_t Count(const std::string& name) const {
        size_t n = 0;
        for (auto& g : got) n += g.first == name;
        return n;
    }
};

using testsupport::ShippedContent;

const char kTexts[] =
    "id,name,English,Chinese\n1,ConnectFail,Connection failed,连接失败\n2,loginErrorText,Reconnect?,重连?\n"
    "3,logInAgain,Log in again,重新登录\n4,noText,No,否\n";

// A world with the shipped message box and spinner templates, the connection texts, a map
// scene "Level1" and the start scene "Loading", both with a Canvas.
struct Net : ::testing::Test {
    PackedWorld w;
    Bus bus;
    SocketManager* socket = nullptr;

    void SetUp() override {
        w.Pack({{"Blueprints/MessageBox.blueprint", ShippedContent("Blueprints/MessageBox.blueprint")},
                {"Blueprints/LoadingWindow.blueprint", ShippedContent("Blueprints/LoadingWindow.blueprint")},
                {"Excel/ExcelAsset/UILanguage.csv", kTexts}},
               w.Streaming());
        w.Start(AssetLoadMode::LocalAssetBundler);
        for (const char* name : {"Loading", "Level1"})
            w.Engine().Scenes().Register(name, [](engine::Scene&) {
                engine::SceneObject::Create("Canvas").AddComponent<engine::Canvas>();
            });
        auto& obj = engine::SceneObject::Create("SocketManager");
        socket = &obj.AddComponent<SocketManager>();
    }
    void UseServer(const testsupport::ScriptedGameServer& server) { UsePort(server.Port()); }
    void UsePort(uint16_t port) {
        for (auto& p : socket->ServerPort) p = port;
        socket->Init();
    }
    bool StepUntil(const std::function<bool()>& f) { return w.StepUntil(f, 5); }
    size_t Beats(const testsupport::ScriptedGameServer& server) const {
        size_t n = 0;
        for (auto& r : server.Received()) n += r[0] == "9998";
        return n;
    }
};

}  // namespace

TEST_F(Net, DispatcherAnswersIdsEndsTheWaitAndAlwaysReturns) {
    socket->Init();
    struct Case {
        const char* line;
        const char* awaited;
        const char* answered;
        bool waitEnds;
    } cases[] = {
        {"a023\r28706\r3\r301\r2", "7022", "7022", true},
        {"a03b\r28730\r{}", "703A", "703a", true},  // letter case does not count
        {"a003\r0", "7022", "0000", false},
        {"a082\r{\"id\":1}", "7022", "null", false},
        {"a000\rTASK_HAVE_OVER", "7051", "null", true},
        {"0", "7051", "null", true},
        {"zzzz\r1\rx", "7051", "0001", false},
        {"a025\rabc\r1", "7051", "0000", false},
        {"error\rserver disconnected!", "7051", "0000", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        bus.got.clear();
        socket->m_sendMsgType = c.awaited;
        socket->HandleMsg(c.line);
        EXPECT_EQ(bus.LastReturn(), c.answered);
        EXPECT_EQ(!socket->m_sendMsgType.has_value(), c.waitEnds);
        EXPECT_EQ(bus.Count(GameEvents::Msg_ServerReturn), 1u);
        EXPECT_EQ(bus.got.back().first, GameEvents::Msg_ServerReturn);
    }
    bus.got.clear();
    socket->HandleMsg("zzzz\r1\rx");
    ASSERT_EQ(bus.got.size(), 2u);
    EXPECT_EQ(bus.got[0].first, GameEvents::Msg_ServerData);
    std::vector<std::string> fields;
    for (auto& a : bus.got[0].second) fields.push_back(std::any_cast<std::string>(a));
    EXPECT_EQ(fields, (std::vector<std::string>{"zzzz", "0001", "x"}));
    socket->m_requestHeart = true;
    socket->HandleMsg("a003\r7");
    EXPECT_FALSE(socket->m_requestHeart);
}

TEST_F(Net, OfflineStartFiresConnectionAndLogin) {
    socket->Enable = false;
    socket->Init();
    socket->Login();
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{GameEvents::Msg_Connection, GameEvents::Msg_Login}));
    EXPECT_FALSE(socket->enabled());
    socket->SendMsg({"7022", "1"});  // dropped: nothing to send it on
    EXPECT_FALSE(socket->m_sendMsgType.has_value());
}

// Offline no login reply sets the game clock: it starts from its origin as for an account made
// just now (9:00, or the stored origin), once, so a second login does not wind it back.
TEST_F(Net, OfflineStartSetsTheGameClockFromItsOrigin) {
    struct Case {
        const char* stored;  // the preference "OriginTime"; null: none
        int hour, minute;
    };
    for (const Case& c : {Case{nullptr, 9, 0}, Case{"17_8", 17, 8}, Case{"23_59", 23, 59}}) {
        SCOPED_TRACE(c.stored ? c.stored : "no origin stored");
        GlobalDataManater::DestroyInstance();
        engine::Prefs::DeleteKey("OriginTime");
        if (c.stored) engine::Prefs::SetString("OriginTime", c.stored);
        auto& offline = engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
        offline.Enable = false;
        offline.Init();
        offline.Login();
        auto& player = GlobalDataManater::Instance();
        EXPECT_EQ(player.CurHour(), c.hour);
        EXPECT_EQ(player.CurMinute(), c.minute);
        player.UpdateTime();
        offline.Login();
        EXPECT_EQ(player.TotalMinutes(), (c.hour * 60 + c.minute + 1) % 1440) << "a second login keeps the clock";
    }
}

// Switched off, every heartbeat finds no connection; the log says so once, not every 30 s, while
// a connection that is there logs each of its losses.
TEST_F(Net, AConnectionSwitchedOffLogsItsLossOnceHowEverManyBeatsFindIt) {
    engine::LogCapture log;
    w.Engine().Scenes().LoadScene("Level1");
    socket->Enable = false;
    socket->Init();
    w.Engine().GetClock().timeScale = 0;  // real time drives the beat, game time not at all
    w.Seconds(5 * 60);  // ten beats
    EXPECT_EQ(log.Count("Socket----:Disconnect"), 1u);
    socket->Disconnect();
    EXPECT_EQ(log.Count("Socket----:Disconnect"), 1u);

    testsupport::RefusingPort closed;
    auto& other = engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
    for (auto& p : other.ServerPort) p = closed.Port();
    other.Init();
    other.EnterGame = true;
    for (int loss = 1; loss <= 3; ++loss) other.Disconnect();
    EXPECT_EQ(log.Count("Socket----:Disconnect"), 4u);
}

TEST_F(Net, LoginOverTheServerThenLossInAMapSceneReconnectsSilently) {
    testsupport::ScriptedGameServer server;
    server.Reply("7000", {{"a002", "0", "1"}});
    w.Engine().Scenes().LoadScene("Level1");
    UseServer(server);
    socket->Connect();
    ASSERT_TRUE(StepUntil([&] { return bus.Count(GameEvents::Msg_Login) == 1; }));
    ASSERT_EQ(server.Received().at(0), (std::vector<std::string>{"7000", " "}));  // no stored account
    EXPECT_TRUE(socket->EnterGame);
    EXPECT_FALSE(LoadingHubWindow::Instance().IsShowing());

    server.CloseClient();
    ASSERT_TRUE(StepUntil([&] { return bus.Count(GameEvents::Msg_Reconnect) == 1; }));
    EXPECT_EQ(bus.Count(GameEvents::Msg_Login), 1u);  // the reconnection does not log in again
    EXPECT_EQ(socket->m_autoReconnectTimes, -1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(socket->m_showReconnect);
    EXPECT_EQ(server.Received().size(), 2u);
}

TEST_F(Net, FailedSilentReconnectStopsTimeAndShowsTheBoxConfirmRetriesCancelQuits) {
    testsupport::RefusingPort closed;
    w.Engine().Scenes().LoadScene("Level1");
    UsePort(closed.Port());
    socket->EnterGame = true;
    socket->Disconnect();  // first loss: a silent reconnection, which fails
    EXPECT_EQ(socket->m_autoReconnectTimes, 0);
    ASSERT_TRUE(StepUntil([&] { return socket->m_showReconnect; }));
    EXPECT_EQ(socket->m_autoReconnectTimes, 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(bus.Count(GameEvents::Msg_Tips), 0u);

    // Confirm retries; each failure adds a tip and keeps the box.
    ASSERT_TRUE(engine::UiDriver::ClickButton("Canvas/MessageBox(Clone)/Button_ok"));
    ASSERT_TRUE(StepUntil([&] { return bus.Count(GameEvents::Msg_Tips) == 1; }));
    EXPECT_TRUE(socket->m_showReconnect);
    EXPECT_EQ(std::any_cast<std::string>(bus.got.back().second.at(0)), "0000");
    ASSERT_TRUE(engine::UiDriver::ClickButton("Canvas/MessageBox(Clone)/Button_cancle"));
    EXPECT_TRUE(w.Engine().QuitRequested());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

// One box from the loss to the reconnection's login: OK retries with the box up, a loss while
// it is up shows nothing more, and a press while a retry is connecting or logging in starts
// no second one.
TEST_F(Net, TheBoxStaysUpThroughRetriesAndAPressDuringARetryStartsNoSecond) {
    testsupport::ScriptedGameServer server;
    server.Silent("7000", true);
    server.StopListening();
    w.Engine().Scenes().LoadScene("Level1");
    UseServer(server);
    socket->EnterGame = true;
    // Frames run only once the line they need is queued; the wait for it is on the wall clock.
    auto nextLine = [&] {
        if (!testsupport::PollUntil([&] { return socket->QueuedLines() > 0; }, 20)) return false;
        w.Step();
        return true;
    };
    auto boxUp = [] {
        engine::SceneObject* box = engine::SceneObject::Find("Canvas/MessageBox(Clone)");
        return box && box->ActiveSelf();
    };
    auto reconnects = [&] { return w.Log().Count("Socket----:reconnect"); };
    const char ok[] = "Canvas/MessageBox(Clone)/Button_ok";

    socket->Disconnect();  // the silent reconnection, refused
    ASSERT_TRUE(nextLine());
    ASSERT_TRUE(socket->m_showReconnect);
    ASSERT_TRUE(boxUp());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);

    ASSERT_TRUE(engine::UiDriver::ClickButton(ok));
    EXPECT_TRUE(boxUp()) << "the box stays up while the retry runs";
    ASSERT_TRUE(nextLine());
    EXPECT_EQ(bus.Count(GameEvents::Msg_Tips), 1u);
    EXPECT_TRUE(boxUp());
    EXPECT_EQ(reconnects(), 2u);

    // A loss while the box is up, as the heartbeat finds with no connection.
    socket->Disconnect();
    EXPECT_EQ(reconnects(), 2u);
    EXPECT_FALSE(socket->client->Connecting());
    EXPECT_TRUE(boxUp());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);

    // The server is back: the retry connects and logs in; a press meanwhile is ignored.
    const uint16_t port = server.StartListening();
    for (auto& p : socket->ServerPort) p = port;
    ASSERT_TRUE(engine::UiDriver::ClickButton(ok));
    ASSERT_TRUE(nextLine());
    ASSERT_TRUE(server.WaitForRequests(1, 20));
    EXPECT_TRUE(boxUp());
    ASSERT_TRUE(engine::UiDriver::ClickButton(ok));
    EXPECT_EQ(reconnects(), 3u);
    EXPECT_TRUE(w.Log().Contains("a retry is under way"));
    EXPECT_TRUE(socket->Connected());

    server.Push({"a002", "0", "1"});
    ASSERT_TRUE(nextLine());
    EXPECT_FALSE(boxUp());
    EXPECT_FALSE(socket->m_showReconnect);
    EXPECT_EQ(bus.Count(GameEvents::Msg_Reconnect), 1u);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(server.Received(), (std::vector<std::vector<std::string>>{{"7000", " "}}));
}

TEST_F(Net, LossInTheStartSceneShowsTheBoxOnlyBeforeTheFirstLogin) {
    w.Engine().Scenes().LoadScene("Loading");
    socket->Init();
    socket->Disconnect();
    EXPECT_TRUE(socket->m_showReconnect);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(socket->m_autoReconnectTimes, -1);
    socket->m_showReconnect = false;
    socket->EnterGame = true;
    socket->Disconnect();
    EXPECT_FALSE(socket->m_showReconnect);
}

TEST_F(Net, HeartbeatEveryThirtyRealSecondsWrapsAndAnUnansweredBeatEndsTheConnection) {
    testsupport::ScriptedGameServer server;
    server.Reply("7000", {{"a002", "0"}});
    server.Reply("9998", {{"a003", "39320"}});
    w.Engine().Scenes().LoadScene("Level1");
    UseServer(server);
    // The virtual clock never races the socket: while the test waits for the peer it waits on
    // the wall clock without stepping, and a frame runs only once the line it needs is queued.
    auto nextLine = [&] {
        if (!testsupport::PollUntil([&] { return socket->QueuedLines() > 0; }, 10)) return false;
        w.Step();
        return true;
    };
    socket->Connect();
    for (int line = 0; line < 8 && !socket->EnterGame; ++line) ASSERT_TRUE(nextLine()) << "line " << line;
    ASSERT_TRUE(socket->EnterGame);
    w.Engine().GetClock().timeScale = 0;  // real time drives the beat
    // Between beats the frames run without waiting for the peer, up to the frame that sends
    // the next beat; then the test waits for the server to have it.
    double sentAt = -1;
    auto nextBeat = [&](size_t n) {
        const long bound = static_cast<long>(31 / w.FrameTime());
        for (long frame = 0; frame < bound && !socket->m_requestHeart; ++frame) w.Step();
        sentAt = engine::Time::RealtimeSinceStartup();
        return socket->m_requestHeart && testsupport::PollUntil([&] { return Beats(server) == n; }, 10);
    };
    auto answered = [&] { return nextLine() && !socket->m_requestHeart; };
    for (size_t beat = 1; beat <= 6; ++beat) {
        ASSERT_TRUE(nextBeat(beat)) << beat;
        ASSERT_TRUE(answered()) << beat;
    }
    auto received = server.Received();
    EXPECT_EQ(received.back(), (std::vector<std::string>{"9998", "5"}));
    EXPECT_NEAR(engine::Time::RealtimeSinceStartup(), 180, 1.0);

    socket->m_heartIndex = 10000;
    ASSERT_TRUE(nextBeat(7));
    ASSERT_TRUE(answered());
    ASSERT_TRUE(nextBeat(8));
    ASSERT_TRUE(answered());
    received = server.Received();
    EXPECT_EQ(received[received.size() - 2][1], "10000");
    EXPECT_EQ(received.back()[1], "0");

    // Silent server: 10 s after the beat the connection is ended and, in a map scene,
    // reconnected once without a box.
    server.Silent("9998", true);
    ASSERT_TRUE(nextBeat(9));
    w.Seconds(9);
    EXPECT_EQ(socket->m_autoReconnectTimes, -1);
    for (int frame = 0; frame < 64 && socket->m_autoReconnectTimes != 0; ++frame) w.Step();
    ASSERT_EQ(socket->m_autoReconnectTimes, 0);
    EXPECT_NEAR(engine::Time::RealtimeSinceStartup() - sentAt, 10, 0.1);
}

TEST_F(Net, ReceivedLinesPastTheQueueBoundsCloseTheConnectionWithAnErrorLine) {
    testsupport::ScriptedGameServer server;
    server.Reply("7000", {{"a002", "0", "1"}});
    w.Engine().Scenes().LoadScene("Level1");
    socket->maxQueuedLines = 50;
    socket->maxQueuedBytes = 2000;
    UseServer(server);
    socket->Connect();
    ASSERT_TRUE(StepUntil([&] { return socket->EnterGame; }));
    struct Case {
        const char* name;
        size_t lineBytes;  // as handed on
        size_t sent;
        size_t kept;
    } cases[] = {
        {"too many lines", 6, 60, 50},
        {"too many bytes", 300, 10, 6},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server.WaitForClient(5));
        std::string bytes;
        for (size_t i = 0; i < c.sent; ++i) bytes += "a003\r" + std::string(c.lineBytes - 5, '1') + "\r\r\n";
        server.SendRaw(bytes);
        // No frame runs meanwhile, so nothing is drained while the peer is watched.
        ASSERT_TRUE(testsupport::PollUntil([&] { return !server.ClientConnected(); }, 5));
        EXPECT_EQ(socket->QueuedLines(), c.kept + 1);
        // The "error" line runs the policy: in a map scene, a silent reconnection.
        size_t reconnects = bus.Count(GameEvents::Msg_Reconnect);
        ASSERT_TRUE(StepUntil([&] { return bus.Count(GameEvents::Msg_Reconnect) == reconnects + 1; }));
    }
    EXPECT_EQ(w.Log().Count("received lines not handled in time"), 2u);
}

// The old connection's worker is held just before it reports a line too long, until the
// main thread has given that connection up for a new one; its "error" line then arrives
// late and must not end the new connection.
TEST_F(Net, ALateLineOfAClosedConnectionCannotEndTheNewOne) {
    testsupport::ScriptedGameServer server;
    server.Reply("7000", {{"a002", "0", "1"}});
    w.Engine().Scenes().LoadScene("Level1");
    socket->maxPendingBytes = 1000;
    UseServer(server);
    socket->Connect();
    ASSERT_TRUE(StepUntil([&] { return socket->EnterGame; }));

    struct Hold {
        std::mutex mutex;
        std::condition_variable changed;
        bool holding = false;
        bool release = false;
    };
    auto hold = std::make_shared<Hold>();
    auto mainThread = std::this_thread::get_id();
    int sink = engine::Log::AddSink([hold, mainThread](engine::LogLevel, const std::string& text) {
        if (std::this_thread::get_id() == mainThread || text.find("received line too long") == std::string::npos)
            return;
        std::unique_lock lock(hold->mutex);
        hold->holding = true;
        hold->changed.notify_all();
        hold->changed.wait_for(lock, std::chrono::seconds(5), [&] { return hold->release; });
    });
    server.SendRaw(std::string(5000, 'q'));
    {
        std::unique_lock lock(hold->mutex);
        ASSERT_TRUE(hold->changed.wait_for(lock, std::chrono::seconds(5), [&] { return hold->holding; }));
    }
    socket->Disconnect();  // in a map scene: the silent reconnection begins a new connection at once
    EXPECT_EQ(socket->m_autoReconnectTimes, 0);
    {
        std::lock_guard lock(hold->mutex);
        hold->release = true;
        hold->changed.notify_all();
    }
    engine::Log::RemoveSink(sink);

    ASSERT_TRUE(StepUntil([&] { return bus.Count(GameEvents::Msg_Reconnect) == 1; }));
    EXPECT_TRUE(socket->Connected());
    EXPECT_FALSE(socket->m_showReconnect);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(w.Log().Contains("lines of an earlier connection dropped: 1"));
}

namespace {

// A sign-in host that fails with something that is not a standard exception.
struct ThrowingSignInHost : engine::DesktopHost {
    void CallSecret(const std::string& method, const std::vector<std::string>& args) override {
        if (method == "Signin") throw 42;
        DesktopHost::CallSecret(method, args);
    }
};

}  // namespace

TEST_F(Net, ALineWhoseHandlingThrowsAnythingCostsTheOtherLinesNothing) {
    engine::HostBridge::SetCurrent(std::make_unique<ThrowingSignInHost>());
    w.Engine().Scenes().LoadScene("Level1");
    engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
    socket->CurServerType = static_cast<int>(SocketManager::ServerType::Google);
    socket->Init();
    // The loss runs the silent reconnection, which signs in again through the host.
    socket->OnMessage("error\rserver disconnected!");
    socket->OnMessage("zzzz\r1\rx");
    w.Step();
    EXPECT_EQ(bus.Count(GameEvents::Msg_ServerData), 1u);
    EXPECT_EQ(socket->QueuedLines(), 0u);
    EXPECT_TRUE(w.Log().Contains("HandleMsg failed on a line"));
    engine::HostBridge::SetCurrent(nullptr);
}
