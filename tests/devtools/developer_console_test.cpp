// The console, the frame counter, the HUD toggle, the task panel buttons and the task event
// printers, on small scenes built in the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "devtools/FrameRT.h"
#include "devtools/MODController.h"
#include "devtools/Notification.h"
#include "devtools/TestHideUI.h"
#include "devtools/TestUI.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiDriver.h"
#include "hud/ServiceUpManage.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdManager.h"
#include "support/World.h"
#include "tasks/tutorial/TutorialManager.h"

namespace {

// Counts the messages that reach it, subscribed after the console.
class ConsoleBusTail : public IMsgReceiver {
public:
    int heard = 0;
    // Counts whatever arrives without looking at the id, which is enough because the scene
    // subscribes it to a single message. Returning false leaves the message unconsumed.
    bool OnMsgHandler(const std::string&, const std::vector<std::any>&) override {
        ++heard;
        return false;
    }
};

// A console as the map scene holds it: an open button at y 40, a window with the input line
// and its two buttons.
class ConsoleScene {
public:
    // Sets up what the console depends on first, the ad manager, the tutorial flag and the socket,
    // then the widgets and the console itself. The closing step lets it start, so the three
    // arguments must be final before the call.
    void Build(bool withAdManager, bool debug, bool tutorial) {
        // Without an ad manager the debug argument has no effect and ad stays null.
        if (withAdManager) {
            ad = &engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
            ad->DebugMod = debug;
        }
        Tutorial::TutorialManager::IsTutorial = tutorial;
        socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
        engine::SceneObject& canvas = uitest::MakeCanvas("DebugCanvas");
        engine::SceneObject& root = engine::SceneObject::Create("MODController", &canvas.transform());
        openRect = &uitest::MakeRect(root, "OpenBtn", {20, 40, 80, 40});
        open = &openRect->gameObject().AddComponent<engine::Button>();
        engine::RectTransform& window = uitest::MakeRect(root, "ModWindow", {20, 200, 500, 200});
        line = &uitest::MakeRect(window.gameObject(), "Input", {10, 100, 480, 40}).gameObject().AddComponent<engine::InputField>();
        ok = &uitest::MakeRect(window.gameObject(), "OkBtn", {10, 10, 100, 40}).gameObject().AddComponent<engine::Button>();
        cancel = &uitest::MakeRect(window.gameObject(), "CancelBtn", {200, 10, 100, 40}).gameObject().AddComponent<engine::Button>();
        // Hidden before the console is added, so a window seen open later was opened by the
        // console.
        window.gameObject().SetActive(false);
        console = &root.AddComponent<MODController>();
        // The references are filled in after the component is added but before the first step, so
        // they are in place when the console starts.
        console->openBtn = engine::Ref<engine::Button>(open);
        console->okBtn = engine::Ref<engine::Button>(ok);
        console->cancelBtn = engine::Ref<engine::Button>(cancel);
        console->inputField = engine::Ref<engine::InputField>(line);
        console->modWindow = engine::Ref<engine::SceneObject>(window.gameObject());
        MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_TutorialFinish, &tail);
        world.Step();
    }
    // The tutorial flag is static and would otherwise carry over into the next scene.
    ~ConsoleScene() { Tutorial::TutorialManager::IsTutorial = false; }
    // Copies the recorded requests into plain nested vectors, so a test can compare the whole
    // history, order and count included, with one equality.
    std::vector<std::vector<std::string>> Sent() const {
        return {socket->SentRequests().begin(), socket->SentRequests().end()};
    }

    // First among the members, so it is built before and destroyed after the others. The raw
    // pointers below refer to objects living in this world and do not own them.
    testsupport::World world;
    ConsoleBusTail tail;
    AdManager* ad = nullptr;
    SocketManager* socket = nullptr;
    MODController* console = nullptr;
    engine::RectTransform* openRect = nullptr;
    engine::Button *open = nullptr, *ok = nullptr, *cancel = nullptr;
    engine::InputField* line = nullptr;
};

TEST(Console, TheOpenButtonShowsOnlyWithTheDebugSwitchAndOutsideTheTutorial) {
    struct Case {
        const char* what;
        bool withAdManager, debug, tutorial;
        // The tutorial only delays the button: with debug on it appears once the finish message
        // comes. With debug off that message changes nothing, and without an ad manager the button
        // stays hidden as well.
        bool shownAtStart, shownAfterFinish;
    };
    const Case cases[] = {
        {"debug off", true, false, false, false, false},
        {"debug off in the tutorial", true, false, true, false, false},
        {"no ad manager", false, false, false, false, false},
        {"debug on", true, true, false, true, true},
        {"debug on in the tutorial", true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case, because the finish message, the moved button and the bound
        // listener would all spill over into the next one.
        ConsoleScene t;
        t.Build(c.withAdManager, c.debug, c.tutorial);
        EXPECT_EQ(t.open->gameObject().ActiveSelf(), c.shownAtStart);
        // Binding depends on the debug switch alone. In the last case the button is still hidden
        // by the tutorial at this point, yet it already has its listener.
        EXPECT_EQ(t.open->onClick.ListenerCount(), c.debug ? 1 : 0) << "bound only with the debug switch";
        // The button is built at y 40, so binding puts it at 40 + 100 = 140.
        EXPECT_FLOAT_EQ(t.openRect->anchoredPosition.y, c.debug ? 140.f : 40.f) << "moved up by 100 when bound";
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialFinish);
        t.world.Step();
        EXPECT_EQ(t.open->gameObject().ActiveSelf(), c.shownAfterFinish);
        // The tail stands behind the console in the subscription order, so a console that consumed
        // the message would leave this at 0.
        EXPECT_EQ(t.tail.heard, 1) << "the console does not consume the message";
    }
}

// Opens the scene's members to the test bodies directly. Build is not called by a constructor, so
// each test must call it before touching any of the pointers.
class ConsoleTest : public ::testing::Test, public ConsoleScene {};

TEST_F(ConsoleTest, OpeningFillsAnEmptyLineAndOkSendsTheLineAsItStands) {
    Build(true, true, false);
    ASSERT_TRUE(engine::UiDriver::ClickButton("DebugCanvas/MODController/OpenBtn"));
    EXPECT_TRUE(console->modWindow.Get()->ActiveSelf());
    // The line was empty before the press, so this sample command comes from opening the window.
    EXPECT_EQ(line->text, "AddCash||100000");

    // Pressing twice shows that a send neither clears nor changes the line: the second request
    // equals the first.
    ASSERT_TRUE(engine::UiDriver::ClickButton("DebugCanvas/MODController/ModWindow/OkBtn"));
    ASSERT_TRUE(engine::UiDriver::ClickButton("DebugCanvas/MODController/ModWindow/OkBtn"));
    using Requests = std::vector<std::vector<std::string>>;
    EXPECT_EQ(Sent(), (Requests{{"0000", "AddCash||100000"}, {"0000", "AddCash||100000"}}));
    EXPECT_TRUE(console->modWindow.Get()->ActiveSelf()) << "the window stays open after a send";

    // The spaces at both ends are deliberate. They would vanish if opening or sending trimmed the
    // text.
    line->SetText(" AddDiamond||5 ");
    ASSERT_TRUE(engine::UiDriver::ClickButton("DebugCanvas/MODController/ModWindow/CancelBtn"));
    EXPECT_FALSE(console->modWindow.Get()->ActiveSelf());
    ASSERT_TRUE(engine::UiDriver::ClickButton("DebugCanvas/MODController/OpenBtn"));
    EXPECT_EQ(line->text, " AddDiamond||5 ") << "a typed line is kept";
    // Drops the two requests sent above, so the comparison below sees just the new one.
    socket->ClearSentRequests();
    ASSERT_TRUE(engine::UiDriver::ClickButton("DebugCanvas/MODController/ModWindow/OkBtn"));
    EXPECT_EQ(Sent(), (Requests{{"0000", " AddDiamond||5 "}})) << "sent exactly as typed";
}

TEST(FrameCounter, ShowsFramesPerSecondOfRealTimeEachInterval) {
    struct Case {
        const char* what;
        double frameTime;
        // The interval is measured in real time, so the case with a time scale of 0 still has to
        // show 64.
        float interval, timeScale;
        int frames;
        // Whether the frame in which the counter starts stays in the count. With it, 17 frames
        // fall into 0.5 s and the text reads 34, and without it 16 frames give 32.
        bool countStartFrame;
        std::string shown;
    };
    // The text is the number of frames divided by the time they took. In the last case an interval
    // of 0.3 is passed only at 3 * 0.125 = 0.375 s, and 4 / 0.375 = 10.66667. After 31 frames the
    // second interval is one frame short, so the first result still stands.
    const Case cases[] = {
        {"before the first interval", 1.0 / 32, 0.5f, 1, 15, false, "0"},
        {"32 frames a second", 1.0 / 32, 0.5f, 1, 16, false, "32"},
        {"64 frames a second", 1.0 / 64, 0.5f, 1, 32, false, "64"},
        {"game time paused", 1.0 / 64, 0.5f, 0, 32, false, "64"},
        {"one-second interval", 1.0 / 16, 1, 1, 16, false, "16"},
        {"stays until the next interval", 1.0 / 32, 0.5f, 1, 31, false, "32"},
        {"the starting frame counts too", 1.0 / 32, 0.5f, 1, 16, true, "34"},
        {"seven digits", 0.125, 0.3f, 1, 3, true, "10.66667"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::World world;
        engine::SceneObject& canvas = uitest::MakeCanvas();
        auto& text = uitest::MakeRect(canvas, "FrameText", {0, 0, 100, 30}).gameObject().AddComponent<engine::Text>();
        auto& counter = text.gameObject().AddComponent<FrameRT>();
        counter.m_frameText = engine::Ref<engine::Text>(text);
        counter.m_UpdateShowDeltaTime = c.interval;
        // The frame times are powers of two, which add up without rounding, so an interval of 0.5
        // ends exactly on the 16th frame of 1/32 and not one later.
        world.Engine().Step(c.frameTime);  // the counter starts in this frame
        if (!c.countStartFrame) counter.m_FrameUpdate = 0;  // frames from here on
        // Set after the starting step, so the scale covers just the counted frames.
        engine::Time::SetTimeScale(static_cast<float>(c.timeScale));
        for (int i = 0; i < c.frames; ++i) world.Engine().Step(c.frameTime);
        EXPECT_EQ(text.text, c.shown);
        // The scale is static, so a paused case would otherwise also pause the next one.
        engine::Time::SetTimeScale(1);
    }
}

TEST(FrameCounter, FormatsUpToSevenSignificantDigits) {
    struct Case {
        float fps;
        const char* shown;
    };
    // The seven digits are counted across the decimal point, so 59.523809 keeps five decimals and
    // 123.45678 only four. Trailing zeros and a bare point are dropped, as 60 and 1.5 show.
    const Case cases[] = {{0, "0"}, {60, "60"}, {59.523809f, "59.52381"}, {1.5f, "1.5"}, {123.45678f, "123.4568"}};
    for (const Case& c : cases) EXPECT_EQ(FrameRT::Format(c.fps), c.shown) << c.fps;
}

// The text reference is left empty on purpose: measuring must work without anything to show the
// result on.
TEST(FrameCounter, CountsWithoutAText) {
    testsupport::World world;
    auto& counter = engine::SceneObject::Create("Counter").AddComponent<FrameRT>();
    world.Step(17);
    // The first of the 17 steps starts the counter and adds a frame but no time. The other 16 take
    // 16 / 32 = 0.5 s, which gives 17 / 0.5 = 34.
    EXPECT_FLOAT_EQ(counter.m_FPS, 34) << "17 frames, its first included, in 0.5 s";
    // The count returns to zero when an interval closes, so the next step begins again at 1.
    EXPECT_EQ(counter.m_FrameUpdate, 0);
    world.Step();
    EXPECT_EQ(counter.m_FrameUpdate, 1);
}

// A toggle on its own canvas and, when asked, a map scene's HUD controller on "Canvas".
class HudToggleScene {
public:
    // Sets the ad manager's switch and the HUD before the toggle is added and started by the
    // closing step. The switch therefore has to be chosen here, not changed afterwards.
    void Build(bool switchOn, bool withHud) {
        ad = &engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
        ad->ShowHideUIBtn = switchOn;
        if (withHud) {
            hudCanvas = &uitest::MakeCanvas("Canvas");
            auto& hud = engine::SceneObject::Create("ServiceUpManage", &hudCanvas->transform()).AddComponent<ServiceUpManage>();
            hud.canvas = engine::Ref<engine::Canvas>(hudCanvas->GetComponent<engine::Canvas>());
            // The static instance is set by hand, since the toggle is given no reference to the
            // HUD controller.
            ServiceUpManage::instance = engine::Ref<ServiceUpManage>(hud);
        }
        // The toggle has a canvas of its own, so hiding the HUD's canvas does not take the button
        // away and a second press can bring the HUD back.
        engine::SceneObject& root = uitest::MakeCanvas("TestHideUI");
        button = &uitest::MakeRect(root, "HideBtn", {0, 0, 60, 60}).gameObject().AddComponent<engine::Button>();
        toggle = &root.AddComponent<TestHideUI>();
        toggle->hideBtn = engine::Ref<engine::Button>(button);
        world.Step();
    }
    testsupport::World world;
    AdManager* ad = nullptr;
    engine::SceneObject* hudCanvas = nullptr;
    engine::Button* button = nullptr;
    TestHideUI* toggle = nullptr;
};

class HudToggleTest : public ::testing::Test, public HudToggleScene {};

TEST_F(HudToggleTest, TwoPressesHideAndShowTheHudCanvas) {
    Build(true, true);
    EXPECT_TRUE(toggle->gameObject().ActiveSelf());
    // One button does both jobs: the first press hides the canvas and the next one shows it again.
    button->Click();
    EXPECT_FALSE(hudCanvas->ActiveSelf());
    button->Click();
    EXPECT_TRUE(hudCanvas->ActiveSelf());
    EXPECT_EQ(toggle->gameObject().GetScene(), &world.Engine().Scenes().PersistentScene()) << "survives scene loads";
}

TEST_F(HudToggleTest, AbsentWithoutItsSwitch) {
    Build(false, true);
    EXPECT_FALSE(toggle->gameObject().ActiveSelf());
    // With the switch off the toggle leaves no trace: it is inactive, its button has no listener
    // and it stays in its own scene.
    EXPECT_EQ(button->onClick.ListenerCount(), 0);
    EXPECT_NE(toggle->gameObject().GetScene(), &world.Engine().Scenes().PersistentScene());
}

TEST_F(HudToggleTest, WithoutAHudAPressDoesNothing) {
    Build(true, false);
    // The button is bound even when there is no HUD, so the missing controller has to be dealt
    // with at the press.
    EXPECT_EQ(button->onClick.ListenerCount(), 1);
    button->Click();
    EXPECT_TRUE(toggle->gameObject().ActiveSelf());
    // The instance is static, so this also shows that no HUD from an earlier test is still
    // reachable through it.
    EXPECT_EQ(ServiceUpManage::instance.Get(), nullptr);
}

TEST(TaskPanelButtons, OpenAndCloseThePanel) {
    testsupport::World world;
    auto& panel = engine::SceneObject::Create("TaskPanel");
    // Hidden from the start, so the open button has a visible effect.
    panel.SetActive(false);
    auto& buttons = engine::SceneObject::Create("TestUI").AddComponent<TestUI>();
    buttons.taskPanel = engine::Ref<engine::SceneObject>(panel);
    world.Step();
    const auto& rec = engine::Gui::Recorded();
    // Asserted, not just expected, because the lines below index both entries.
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].text, "打开任务面板");
    EXPECT_EQ(rec[1].text, "关闭任务面板");
    // The vertical axis of these rectangles grows downwards, so the smaller y is the upper button.
    EXPECT_LT(rec[0].rect.y, rec[1].rect.y) << "close below open";
    // A press is queued by the button's label and takes effect in the next step, so the label must
    // match the recorded text exactly.
    engine::Gui::QueuePress("打开任务面板");
    world.Step();
    EXPECT_TRUE(panel.ActiveSelf());
    engine::Gui::QueuePress("关闭任务面板");
    world.Step();
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST(TaskEventPrinters, OneLineEach) {
    testsupport::World world;
    TaskEventArgs e;
    e.taskID = "101";
    e.id = "7";
    e.amount = 3;
    // Only the reward line prints the coins. The other three stop after the amount, although they
    // are given the same arguments.
    e.coin = 250;
    Notification& n = Notification::Instance();
    n.GetPrintInfoGetEvent({}, e);
    n.GetPrintInfoFinishEvent({}, e);
    n.GetPrintInfoCancelEvent({}, e);
    n.GetPrintInfoRewardEvent({}, e);
    // The fields are looked up with their exact spacing, including the wider gap before the coins.
    for (const char* expected : {"GetEvent:   101  7  3", "FinishEvent:   101  7  3", "CancelEvent:   101  7  3",
                                 "RewardEvent:   101  7  3   250"})
        EXPECT_TRUE(world.Log().Contains(expected)) << expected;
}

}  // namespace
