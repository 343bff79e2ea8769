// The tutorial's steps on open pages, each on a small "Tutorial" chain written by the test and
// controls laid out at the pages' scene paths: where the cut-out lies, which page message ends
// the step, and how production, the roulette round, the card box and the server chain move on.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "shop/BuyBoxItem.h"
#include "startup/LoadingHubWindow.h"
#include "support/BusRecorder.h"
#include "tasks/tutorial/OverlayFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using E = GameEvents;
using Tutorial::TutorialManager;

struct PageRow {
    std::string id, type, nextId;
    worldtest::Cells more = {};
};

// A cut-out in overlay units: centre and size.
struct PageHole {
    float x, y, w, h;
};

class TutorialPageSteps : public tutorialtest::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        engine::Prefs::DeleteKey("CardTutorial");
    }
    ~TutorialPageSteps() override {
        TutorialManager::IsTutorial = false;
        engine::Time::SetTimeScale(1);
        engine::Prefs::DeleteKey("CardTutorial");
        engine::Prefs::DeleteKey("Tutorial");
        GlobalDataManater::DestroyInstance();
    }

    // Installs the rows, makes the overlay and shows the first row.
    void Begin(const std::vector<PageRow>& rows, const std::string& first = "1") {
        worldtest::Tables tables;
        for (const PageRow& r : rows) {
            worldtest::Cells cells = {{"type", r.type}, {"nextId", r.nextId}};
            for (const auto& c : r.more) cells.push_back(c);
            tables.Row("Tutorial", r.id, cells);
        }
        tables.Install();
        world.Step();
        tutorial->m_dialog = {};
        Overlay();
        tutorial->ShowTutorial(first);
    }

    // A control at a path under the HUD root; the missing groups on the way fill their parent.
    SceneObject& At(const std::string& path, Vector2 at = {0, 0}, Vector2 size = {100, 100}) {
        SceneObject* parent = SceneObject::Find("ServiceUpManage");
        size_t from = 0;
        while (true) {
            const size_t slash = path.find('/', from);
            const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            if (slash == std::string::npos) return Control(name, at, size, {0.5f, 0.5f}, parent);
            engine::Transform* t = parent->transform().Find(name);
            if (!t) {
                auto& group = SceneObject::Create(name, &parent->transform());
                Stretch(group.AddComponent<engine::RectTransform>());
                t = &group.transform();
            }
            parent = &t->gameObject();
            from = slash + 1;
        }
    }

    PageHole Hole() const {
        const engine::Rect l = ScreenRectOf("Panel_mask/Image_left"), r = ScreenRectOf("Panel_mask/Image_right");
        const engine::Rect u = ScreenRectOf("Panel_mask/Image_up"), d = ScreenRectOf("Panel_mask/Image_down");
        const float px = Px();
        const float x0 = l.x + l.width, x1 = r.x, y0 = d.y + d.height, y1 = u.y;
        return {((x0 + x1) / 2 - engine::Screen::Width() / 2.0f) / px,
                ((y0 + y1) / 2 - engine::Screen::Height() / 2.0f) / px, (x1 - x0) / px, (y1 - y0) / px};
    }
    void ExpectHole(PageHole want) const {
        const PageHole h = Hole();
        EXPECT_NEAR(h.x, want.x, 0.5f);
        EXPECT_NEAR(h.y, want.y, 0.5f);
        EXPECT_NEAR(h.w, want.w, 0.5f);
        EXPECT_NEAR(h.h, want.h, 0.5f);
    }
    void ExpectNoHole() const { ExpectHole({0, 0, 0, 0}); }
    bool FingerShown() const {
        SceneObject* f = Node("Panel_mask/Image_touch");
        return f && f->ActiveSelf();
    }
    float BarAlpha() const { return Node("Panel_mask/Image_left")->GetComponent<engine::Image>()->color.a; }

    bool ReachesRow(const std::string& id, double seconds = 3) {
        return world.StepUntil([&] { return tutorial->m_curTutorialId == id; }, 10, static_cast<long>(seconds * 32) + 2);
    }
    void Fire(const char* msg, const std::vector<std::any>& args = {}) {
        MsgDispatcher::GetInstance().Fire(msg, args);
        world.Step();
    }
    void StepReal(double seconds) {
        const double end = engine::Time::UnscaledTime() + seconds;
        world.StepUntil([&] { return engine::Time::UnscaledTime() >= end; }, 10);
    }
};

// The order steps resume the game, cut out their control with the finger and end with the order
// page's own message only.
TEST_F(TutorialPageSteps, OrderStepsEndWithTheirPageMessage) {
    struct Case {
        const char* kind;
        const char* path;
        bool child;  // the control is the first child of the path
        const char* endMessage;
        const char* otherMessage;
    } cases[] = {
        {"20", "UiMainInterface/RightLowerInterface/TrucksButton", false, E::Msg_TutorialOpenUI, E::Msg_TutorialCloseUI},
        {"21", "FunctionInterface/OrderInterface(Clone)/Panel/Items", true, E::Msg_TutorialOpenUI,
         E::Msg_TutorialCloseUI},
        {"22", "FunctionInterface/OrderInterface(Clone)/Panel/InformationDetails/Panel/ProductPage/GoProduce",
         false, E::Msg_TutorialCloseUI, E::Msg_TutorialOpenUI},
        {"16", "FunctionInterface/OrderInterface(Clone)/Panel/Ship", false,
         E::Msg_TutorialCloseUI, E::Msg_TutorialOpenUI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        if (c.child) {
            At(std::string(c.path) + "/first", {-150, 420}, {200, 90});
            At(std::string(c.path) + "/second", {300, 0}, {50, 50});
        } else {
            At(c.path, {-150, 420}, {200, 90});
        }
        engine::Time::SetTimeScale(0);
        Begin({{"1", c.kind, "2"}, {"2", "0", "0"}});
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        ExpectHole({-150, 420, 200, 90});
        EXPECT_TRUE(FingerShown());
        Fire(c.otherMessage);
        EXPECT_FALSE(ReachesRow("2", 2));
        Fire(c.endMessage);
        EXPECT_TRUE(ReachesRow("2"));
        ExpectNoHole();
    }
}

}  // namespace

namespace {

const char kRecipes[] = "FunctionInterface/goodsproperty(Clone)/ProductionInterface/ChoiceArea/PrimaryCommodity/primaryView/Viewport/Content";
const char kLines[] = "FunctionInterface/goodsproperty(Clone)/ProductionInterface/ProductionArea";

class TutorialProduceStep : public TutorialPageSteps {
protected:
    // The recipe tiles (the row's "num" picks the third, whatever the tiles are named) and the
    // production lines.
    void Lay(int lines) {
        At(std::string(kRecipes) + "/2", {-550, 300}, {80, 80});
        At(std::string(kRecipes) + "/1", {-400, 300}, {80, 80});
        At(std::string(kRecipes) + "/localProducts(Clone)", {-250, 300}, {120, 110});
        for (int i = 0; i < lines; ++i)
            At(std::string(kLines) + "/line" + std::to_string(i), {-300.0f + 150 * i, -200}, {100, 100});
    }
    void Start() { Begin({{"1", "14", "2", {{"num", "2"}}}, {"2", "0", "0"}}); }
    void ExpectHint() {
        ExpectHole({-250, 300, 120, 110});
        EXPECT_TRUE(FingerShown());
        EXPECT_NEAR(BarAlpha(), 0.9f, 0.01f);
        SceneObject* frame = Node("Panel_mask/Image_highLightUI");
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->ActiveSelf());
    }
    void Drag(std::vector<std::any> args) { Fire(E::Msg_TutorialDragItem, args); }
};

// The drag hint goes while the tile is dragged, comes back at once for a drop outside the
// lines, and the step ends with the server's confirmation.
TEST_F(TutorialProduceStep, DropOutsideShowsTheHintAgainAndTheConfirmationEndsTheStep) {
    Lay(5);
    Start();
    ExpectHint();
    Drag({0});
    const PageHole open = Hole();
    EXPECT_NEAR(open.w, 1080, 0.5f);  // the edge form with no bars: nothing masked
    EXPECT_FALSE(FingerShown());
    EXPECT_NEAR(BarAlpha(), 0, 0.01f);
    Drag({1, false});
    ExpectHint();
    Drag({0});
    Drag({1, true});
    ExpectNoHole();
    EXPECT_TRUE(tutorial->checkProduceState);
    Drag({3});
    EXPECT_FALSE(tutorial->checkProduceState);
    EXPECT_TRUE(ReachesRow("2"));
    // The drag messages are no longer listened to.
    Drag({1, false});
    ExpectNoHole();
}

// A start the server never confirms: once no spinner shows, the hint comes back within a second
// of real time, even while the game is paused.
TEST_F(TutorialProduceStep, AnUnconfirmedStartShowsTheHintAgain) {
    Lay(5);
    Start();
    engine::Time::SetTimeScale(0);
    Drag({1, true});
    ExpectNoHole();
    StepReal(0.5);
    ExpectNoHole();
    StepReal(0.6);
    ExpectHint();
    EXPECT_FALSE(tutorial->checkProduceState);
    EXPECT_EQ(tutorial->m_curTutorialId, "1");
    // The hint listens again: a confirmed second try ends the step.
    Drag({1, true});
    Drag({3});
    EXPECT_TRUE(ReachesRow("2"));
}

// While the blocking spinner shows, the start is still awaited; once it hides with no
// confirmation, the hint comes back within a second.
TEST_F(TutorialProduceStep, TheSpinnerKeepsTheStartAwaited) {
    Lay(5);
    Start();
    auto& spinner = SceneObject::Create("LoadingWindow(Clone)");
    LoadingHubWindow::Instance().m_panel = engine::Ref<SceneObject>(&spinner);
    Drag({1, true});
    StepReal(3.5);
    ExpectNoHole();
    EXPECT_TRUE(tutorial->checkProduceState);
    spinner.SetActive(false);
    StepReal(1.05);
    ExpectHint();
    EXPECT_FALSE(tutorial->checkProduceState);
    LoadingHubWindow::Instance().m_panel = {};
    SceneObject::DestroyImmediate(&spinner);
}

// Fewer than five production lines: logged, no highlight, and the drag messages go unheard.
TEST_F(TutorialProduceStep, AMissingDropTargetIsLoggedAndShowsNothing) {
    Lay(4);
    Start();
    EXPECT_TRUE(world.Log().Contains("Tutorial Exception:could not found dragTarget!!!"));
    ExpectNoHole();
    Drag({1, true});
    Drag({3});
    EXPECT_FALSE(ReachesRow("2", 2));
}

// Collection: nothing with one finished product in the kitchen; with two the eighth slot is cut
// out within a second, and the tap moves on half a second later.
TEST_F(TutorialProduceStep, CollectionWaitsForTwoFinishedProducts) {
    const std::string complete = std::string(kLines) + "/CompleteArea";
    for (int i = 0; i < 8; ++i)
        At(complete + "/slot" + std::to_string(i), {-350.0f + 100 * i, -500}, {90, 90});
    auto kitchen = std::make_shared<RegionData>();
    kitchen->RegionName = "restaurant";
    kitchen->ProduceDatas.resize(3);
    kitchen->ProduceDatas[0].SurplusTime = 0;
    kitchen->ProduceDatas[1].SurplusTime = 30;
    kitchen->ProduceDatas[2].SurplusTime = 60;
    GlobalDataManater::Instance().GetCurMapData()->RegionDatas.push_back(kitchen);
    engine::Time::SetTimeScale(0);
    Begin({{"1", "15", "2"}, {"2", "0", "0"}});
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    StepReal(3);
    ExpectNoHole();
    kitchen->ProduceDatas[1].SurplusTime = -1;
    StepReal(1.05);
    ExpectHole({350, -500, 90, 90});
    EXPECT_TRUE(FingerShown());
    Fire(E::Msg_TutorialGainProduce);
    ExpectNoHole();
    StepReal(0.3);
    EXPECT_EQ(tutorial->m_curTutorialId, "1");
    EXPECT_TRUE(ReachesRow("2"));
}

}  // namespace

namespace {

const char kTable[] = "FunctionInterface/roulette(Clone)/GameMainUI/";

class TutorialRouletteSteps : public TutorialPageSteps {};

// The chip bar's cut-out is 50 units smaller each way and shifted 10 units left.
TEST_F(TutorialRouletteSteps, TheChipHighlightIsSmallerThanTheBarAndTheChipEndsIt) {
    At(std::string(kTable) + "DownInterface/ChipView/ChipView2", {40, -700}, {900, 200});
    Begin({{"1", "11", "2"}, {"2", "0", "0"}});
    ExpectHole({30, -700, 850, 150});
    EXPECT_NEAR(BarAlpha(), 0.8f, 0.01f);
    EXPECT_TRUE(FingerShown());
    Fire(E::Msg_TutorialRouletteChip);
    EXPECT_TRUE(ReachesRow("2"));
}

// Three bet highlights on their fields; the first two bets move on, the third only clears the
// mask and the round's end moves on. A later bet highlight closes at the centre.
TEST_F(TutorialRouletteSteps, TheThirdBetWaitsForTheRoundsEnd) {
    At(std::string(kTable) + "MiddleInterface/BetsFrame1/Red", {-300, 100}, {120, 60});
    At(std::string(kTable) + "MiddleInterface/BetsFrame1/712", {0, 100}, {140, 70});
    At(std::string(kTable) + "MiddleInterface/BetsFrame1/BetsView/Viewport/Content/Bets (12)", {300, -100}, {90, 90});
    Begin({{"1", "12", "2"}, {"2", "12", "3"}, {"3", "12", "4"}, {"4", "0", "0"}});
    struct Case {
        PageHole hole;
        const char* nextRow;  // empty: the bet does not move on
    } cases[] = {
        {{-300, 100, 120, 60}, "2"},
        {{0, 100, 140, 70}, "3"},
        {{300, -100, 90, 90}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tutorial->m_betIndex);
        ExpectHole(c.hole);
        EXPECT_NEAR(BarAlpha(), 0.8f, 0.01f);
        Fire(E::Msg_TutorialRouletteBet);
        ExpectNoHole();
        if (*c.nextRow) EXPECT_TRUE(ReachesRow(c.nextRow));
    }
    EXPECT_FALSE(ReachesRow("4", 2));
    Fire(E::Msg_TutorialRouletteFinish);
    EXPECT_TRUE(ReachesRow("4"));
    EXPECT_EQ(tutorial->m_betIndex, 3);

    // A second round in the same scene: the index keeps counting and the bet never moves on.
    tutorial->ShowTutorial("1");
    ExpectNoHole();
    EXPECT_TRUE(FingerShown());
    EXPECT_EQ(tutorial->m_betIndex, 4);
    Fire(E::Msg_TutorialRouletteBet);
    EXPECT_FALSE(ReachesRow("2", 2));
}

// The close step pauses the game over the close button; closing ends the tutorial.
TEST_F(TutorialRouletteSteps, TheCloseStepPausesAndTheCloseEndsTheTutorial) {
    testsupport::BusRecorder bus{E::Msg_TutorialFinish};
    At(std::string(kTable) + "UpInterface/CloseButton", {480, 880}, {80, 80});
    TutorialManager::IsTutorial = true;
    Begin({{"1", "13", "2"}, {"2", "0", "0"}});
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    ExpectHole({480, 880, 80, 80});
    EXPECT_TRUE(FingerShown());
    Fire(E::Msg_TutorialRouletteClose);
    EXPECT_FALSE(TutorialManager::IsTutorial);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(bus.Count(E::Msg_TutorialFinish), 1u);
}

class TutorialCardSteps : public TutorialPageSteps {
protected:
    void Tap() {
        engine::InputInjector::PointerDown({5, 5});
        world.Step();
        engine::InputInjector::PointerUp({5, 5});
        world.Step();
    }
};

// The card button and the fragments button are cut out; neither ends by itself.
TEST_F(TutorialCardSteps, CardMenuAndFragmentsButtonAreCutOut) {
    struct Case {
        const char* kind;
        std::string path;
    } cases[] = {
        {"23", "UiMainInterface/RightLowerInterface/CardButton"},
        {"24", "FunctionInterface/CardView(Clone)/GetDebris"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        At(c.path, {410, -800}, {130, 120});
        Begin({{"1", c.kind, "2"}, {"2", "0", "0"}});
        ExpectHole({410, -800, 130, 120});
        EXPECT_TRUE(FingerShown());
        EXPECT_FALSE(ReachesRow("2", 2));
    }
}

// The card box's buy button of the first active box; on a row ending the chain, the next tap
// anywhere ends the side tutorial, otherwise it only hides the finger.
TEST_F(TutorialCardSteps, TheCardBoxTapHidesTheFingerOrEndsTheSideTutorial) {
    struct Case {
        const char* nextId;
        size_t finish2;
    } cases[] = {{"-1", 1}, {"2", 0}};
    SceneObject& off = At("FunctionInterface/Shop/boxOff", {0, 0}, {300, 300});
    off.AddComponent<BuyBoxItem>().SetEnabled(false);
    At("FunctionInterface/Shop/boxOff/buyButton", {-400, 0}, {60, 60});
    SceneObject& box = At("FunctionInterface/Shop/box", {0, -300}, {300, 300});
    box.AddComponent<BuyBoxItem>();
    At("FunctionInterface/Shop/box/buyButton", {100, 20}, {150, 70});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextId);
        testsupport::BusRecorder bus{E::Msg_TutorialFinish2};
        TutorialManager::IsTutorial = true;
        Begin({{"1", "25", c.nextId}, {"2", "0", "0"}});
        ExpectHole({100, -280, 150, 70});
        EXPECT_TRUE(FingerShown());
        EXPECT_TRUE(tutorial->AutoHideFingerByClick);
        Tap();
        EXPECT_FALSE(FingerShown());
        EXPECT_EQ(bus.Count(E::Msg_TutorialFinish2), c.finish2);
        EXPECT_EQ(TutorialManager::IsTutorial, c.finish2 == 0);
    }
}

// The card page's entry starts the card chain once, on map 1, when no tutorial runs.
TEST_F(TutorialCardSteps, TheCardPageEntryStartsTheChainOnceOnMapOne) {
    struct Case {
        const char* map;
        bool seenBefore;
        bool running;
        const char* row;  // the row shown; empty: none
    } cases[] = {
        {"1", false, false, "401"},
        {"1", true, false, ""},
        {"2", false, false, ""},
        {"2", true, true, "401"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + (c.seenBefore ? " seen" : "") + (c.running ? " running" : ""));
        Begin({{"401", "0", "0"}, {"1", "0", "0"}});
        GlobalDataManater::Instance().m_mapId = c.map;
        engine::Prefs::DeleteKey("CardTutorial");
        if (c.seenBefore) engine::Prefs::SetInt("CardTutorial", 1);
        TutorialManager::IsTutorial = c.running;
        tutorial->OpenCardPageCallback();
        EXPECT_EQ(tutorial->m_curTutorialId, *c.row ? c.row : "1");
        EXPECT_EQ(TutorialManager::IsTutorial, *c.row != 0);
        EXPECT_EQ(engine::Prefs::HasKey("CardTutorial"), c.seenBefore || *c.row);
    }
    Begin({{"403", "0", "0"}, {"1", "0", "0"}});
    tutorial->OpenCardBoxPageCallback();
    EXPECT_EQ(tutorial->m_curTutorialId, "403");
}

class TutorialServerStep : public TutorialPageSteps {};

// Without the server character's report the chain ends 0.2 s after its step; with it, the
// finger phase ends on the next frame, once, and a later call changes nothing.
TEST_F(TutorialServerStep, TheChainEndsOnceWithOrWithoutTheServer) {
    struct Case {
        bool serverReports;
        size_t logsFalse, logsTrue;  // the check logs the flag at the step and 0.2 s later
    } cases[] = {{false, 2, 0}, {true, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serverReports);
        testsupport::BusRecorder bus{E::Msg_TutorialFinish2, E::Msg_TutorialShowServerIcon};
        world.Log().Clear();
        tutorial->m_showServerIcon = false;
        engine::Time::SetTimeScale(0);
        Begin({{"1", "9", "2"}, {"2", "0", "0"}});
        TutorialManager::IsTutorial = true;
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_EQ(bus.Count(E::Msg_TutorialShowServerIcon), 1u);
        if (c.serverReports) {
            MsgDispatcher::GetInstance().Fire(E::Msg_TutorialFirstServer, {std::any(0)});
            EXPECT_TRUE(tutorial->m_showServerFinger);
            world.Step();
            world.Step();
            EXPECT_FALSE(tutorial->m_showServerFinger);
            EXPECT_EQ(bus.Count(E::Msg_TutorialFinish2), 1u);
        }
        StepReal(0.1);
        EXPECT_EQ(bus.Count(E::Msg_TutorialFinish2), c.serverReports ? 1u : 0u);
        StepReal(0.2);
        EXPECT_EQ(bus.Count(E::Msg_TutorialFinish2), 1u);
        EXPECT_EQ(world.Log().Count("server:False"), c.logsFalse);
        EXPECT_EQ(world.Log().Count("server:True"), c.logsTrue);
        // A late call or time-out must not end a tutorial that runs by then.
        TutorialManager::IsTutorial = true;
        Fire(E::Msg_TutorialCallServer);
        Fire(E::Msg_TutorialServerTimeup);
        EXPECT_EQ(bus.Count(E::Msg_TutorialFinish2), 1u);
        EXPECT_TRUE(TutorialManager::IsTutorial);
    }
}

}  // namespace
