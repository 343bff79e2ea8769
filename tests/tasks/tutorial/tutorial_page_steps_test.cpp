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
        {"21", "FunctionInterface/OrderInterface(Clone)/halfBottomData/OrderBg/Items", true, E::Msg_TutorialOpenUI,
         E::Msg_TutorialCloseUI},
        {"22", "FunctionInterface/OrderInterface(Clone)/ItemDetails/InterfaceData/ProductiveMaterial/productiveButton",
         false, E::Msg_TutorialCloseUI, E::Msg_TutorialOpenUI},
        {"16", "FunctionInterface/OrderInterface(Clone)/halfBottomData/OrderBg/SendButton", false,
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

const char kRecipes[] = "FunctionInterface/GoodsProperty(Clone)/ProductionInterface/ChoiceArea/PrimaryCommodity/primaryView/Viewport/Content";
const char kLines[] = "FunctionInterface/GoodsProperty(Clone)/ProductionInterface/ProductionArea";

class TutorialProduceStep : public TutorialPageSteps {
protected:
    // The recipe tiles (the row's "num" picks tile "2") and the production lines.
    void Lay(int lines) {
        At(std::string(kRecipes) + "/1", {-400, 300}, {80, 80});
        At(std::string(kRecipes) + "/2", {-250, 300}, {120, 110});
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
