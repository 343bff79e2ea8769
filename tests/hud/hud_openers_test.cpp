// The main screen's buttons and the page openers behind them: which page each button opens
// (or that it has none yet), the guards, the roulette entry, the activity stages, the function
// menu, the map selection list and the other routers.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "casino/RouletteController.h"
#include "casino/UILimitGamble.h"
#include "core/GlobalDataManater.h"
#include "core/UiDataManager.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "hud/UiMainInterface.h"
#include "production/OrderInterface.h"
#include "shop/Shop.h"
#include "staff/HiringManagersItem.h"
#include "startup/UpdateMapManager.h"
#include "support/BusRecorder.h"
#include "tasks/TaskManagement.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"
#include "world/SelectMapItem.h"
#include "world/SelectMapProperty.h"

namespace {

using hudtest::PageTemplate;
using Stage = ServiceUpManage::ActivityStage;

// Runs the HUD without templates for the larger pages, so most openers end in a "has no page" line
// that names the opener and the page it wanted. That line shows where a click was routed without
// building the page.
struct Buttons : hudtest::HudPagesTest {
    void SetUp() override { StartWith({}); }
    // The requests and the log are emptied after the start, so that what the tests find there
    // comes from their own clicks and not from setting up the HUD.
    void StartWith(assettest::Files extra) {
        Start(std::move(extra));
        socket->ClearSentRequests();
        world.Log().Clear();
    }
    // A main-screen button's click, as the view passes it on.
    void Click(const std::string& name) {
        // Goes in through the view's callback with the button's name, so no button object has to
        // exist or be hit. The frame afterwards lets the click's effects settle before they are
        // checked.
        hud->uiMainInterface->createAction(name);
        world.Step();
    }
    std::string ChildName(int i) const { return PageAt(i)->gameObject().Name(); }
};

// With the templates of the shop, the task window, the roulette and the order board.
struct BuiltPages : Buttons {
    // Replaces the plain SetUp, so the HUD starts once, with these templates in place. The same
    // clicks that only log in the other fixture build real pages here.
    void SetUp() override {
        StartWith({{"Blueprints/Shop.blueprint", PageTemplate("Shop", "Shop")},
                   {"Blueprints/taskmanagement.blueprint", PageTemplate("taskmanagement", "TaskManagement")},
                   {"Blueprints/roulette.blueprint", PageTemplate("roulette", "RouletteController")},
                   {"Blueprints/OrderInterface.blueprint", PageTemplate("OrderInterface", "OrderInterface")}});
    }
};

}  // namespace

// Each row sets its state, clicks once and compares the sound count, the log, the page area and
// the recorded page. Two rows can share a button and differ only in state: TaskButton leads to the
// task window on an ordinary map, but to the activity's ranking on an activity map.
TEST_F(Buttons, EveryMainScreenButtonOpensItsPageOrLogsThatItHasNone) {
    struct Case {
        const char* button;
        std::function<void(Buttons&)> before;
        // An empty string is a check too: the log must then hold no "has no page" line at all, so
        // a button that wrongly reached an opener would show up.
        const char* logged;  // "" for none of the openers' lines
        const char* page;    // the page area's child afterwards, "" for none
    };
    const Case cases[] = {
        {"StoreButton", nullptr, "ShopPlanePageInit has no page Shop", ""},
        {"buyIcoButton", nullptr, "ShopPlanePageInit has no page Shop", ""},
        {"RapidChangeButton", nullptr, "ShopPlanePageInit has no page Shop", ""},
        {"CardButton", nullptr, "CardViewPlanePageInit has no page CardView", ""},
        {"ContributingStaffButton", nullptr, "ContributingStaffButton has no page CardPage", ""},
        {"DispatchInterface", nullptr, "DispatchInterface has no page DispatchPage", ""},
        {"SpecialShopButton", nullptr, "SpecialShopButton has no page SpecialShopInterface", ""},
        {"SelectMapButton", nullptr, "", "selectmapproperty(Clone)"},
        {"SelectMapButton1", nullptr, "", ""},  // the roulette is not unlocked
        {"SelectMapButton1", [](Buttons&) { UiDataManager::GetInstance().playerSaveData.isRouletteOpen = true; },
         "SelectMapButton1 has no page roulette", ""},
        {"SelectMapButton2", nullptr, "SelectMapButton2 has no page goldReservesPage", ""},
        {"SelectMapButton3", nullptr, "", "EarningsSumText(Clone)"},
        {"TrucksButton", nullptr, "OrderInterfaceInit has no page OrderInterface", ""},
        {"HandlerButton", nullptr, "RecommendPlateInit has no page recruitingManagerPage", ""},
        {"TaskButton", nullptr, "TaskManagementInit has no page taskmanagement", ""},
        {"TaskButton", [](Buttons& t) { t.Map().IsActivityScene = true; },
         "LimitGambleRankOpen has no page UILimitGambleRank", ""},
        {"limitGambleIsClickBtn", [](Buttons& t) { t.hud->EntranceShowStage = Stage::YURE; },
         "LimitGambleEntrance has no page UILimitActivityEntrance", ""},
        {"limitGambleIsClickBtn", [](Buttons& t) { t.hud->EntranceShowStage = Stage::NOSCENE; },
         "LimitGambleEntrance has no page UILimitActivityEntrance", ""},
        {"limitGambleIsClickBtn", [](Buttons& t) { t.hud->EntranceShowStage = Stage::OPEN; }, "", "UILimitGamble(Clone)"},
        {"limitGambleIsClickBtn", [](Buttons& t) { t.hud->EntranceShowStage = Stage::RANK; },
         "LimitGambleRankOpen has no page UILimitGambleRank", ""},
        {"limitGambleIsClickBtn", [](Buttons& t) { t.hud->EntranceShowStage = Stage::Null; }, "", ""},
        // These open pages of the area screens or of the event prompts, or nothing settled yet.
        {"StatisticsButton", nullptr, "FacilitiesManagementInit has no page facilitiesManagement", ""},
        {"FacilitiesButton", nullptr, "FacilitiesManagementInit has no page facilitiesManagement", ""},
        {"adButton", nullptr, "", ""},
        {"Stars", nullptr, "", ""},
        {"pictureFrameButton", nullptr, "", ""},
        {"NoSuchButton", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The row's state is set before the log is emptied and the sounds are counted, so neither
        // includes anything the setup caused.
        if (c.before) c.before(*this);
        world.Log().Clear();
        const int clicksBefore = Clicks();
        Click(c.button);
        // The button sound for every name; the activity entrance plays it once more itself.
        const int sounds = std::string(c.button) == "limitGambleIsClickBtn" ? 2 : 1;
        EXPECT_EQ(Clicks(), clicksBefore + sounds);
        if (*c.logged) {
            EXPECT_TRUE(world.Log().Contains(c.logged));
        } else {
            EXPECT_FALSE(world.Log().Contains("has no page"));
        }
        // Stops the test on a wrong count, because the name check after it reads child 0, which
        // has to exist.
        ASSERT_EQ(Pages(), *c.page ? 1 : 0);
        if (*c.page) EXPECT_EQ(ChildName(0), c.page);
        // The activity page is the one of these that records itself as the open page.
        EXPECT_EQ(hud->serviceType, std::string(c.page) == "UILimitGamble(Clone)" ? ServiceType::LimitGamble : ServiceType::nullPage);
        // Holds for the unlocked roulette row as well: without its template the page is not made,
        // and no request goes out for it.
        EXPECT_TRUE(Sent("7030").empty());

        // Back to the main screen as it was.
        for (int i = Pages() - 1; i >= 0; --i) engine::SceneObject::Destroy(&PageAt(i)->gameObject());
        // A page left recorded here would make guarded openers refuse in later rows. The OPEN row
        // records LimitGamble, and the RANK row right after it has to open from a free main
        // screen.
        hud->serviceType = ServiceType::nullPage;
        world.Seconds(1);  // the sound ends
        UiDataManager::GetInstance().playerSaveData.isRouletteOpen = false;
        Map().IsActivityScene = false;
        hud->EntranceShowStage = Stage::Null;
    }
}

TEST_F(Buttons, BeforeTheMapIsBuiltNoButtonDoesAnythingNotEvenTheSound) {
    // With this flag down the HUD takes no clicks. The list mixes buttons that open pages with
    // FunctionSelect, which only moves the menu, so the check covers more than the page openers.
    hud->isKeyDown = false;
    for (const char* b : {"StoreButton", "SelectMapButton", "SelectMapButton3", "TaskButton", "FunctionSelect"}) {
        SCOPED_TRACE(b);
        Click(b);
        EXPECT_EQ(Clicks(), 0);
        EXPECT_EQ(Pages(), 0);
        EXPECT_FALSE(world.Log().Contains("has no page"));
    }
}

TEST_F(BuiltPages, TheRouletteEntrySends7030OrStartsTheRouletteTutorial) {
    testsupport::BusRecorder bus({GameEvents::Msg_TutorialRouletteStart});
    UiDataManager::GetInstance().playerSaveData.isRouletteOpen = true;

    // The tutorial index picks the branch: at 10 the entry asks the server with "7030", at 9 it
    // starts the tutorial and sends nothing. The two must not mix, so each half checks that the
    // other's effect is absent.
    GlobalDataManater::Instance().TutorialIndex = 10;
    Click("SelectMapButton1");
    ASSERT_TRUE(hud->rouletteController);
    EXPECT_EQ(&hud->rouletteController->transform().Parent()->gameObject(), &hud->FunctionInterfaceTf->gameObject());
    EXPECT_EQ(Sent("7030"), (std::vector<std::vector<std::string>>{{"7030", "0"}}));
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialRouletteStart), 0u);
    EXPECT_FALSE(hud->rouletteController->IsInTutorial);
    // The first roulette has to be gone, with a frame to clear it, before the second click.
    // Otherwise the reference would still point to the old page, and the check after the click
    // would prove nothing.
    engine::SceneObject::Destroy(&hud->rouletteController->gameObject());
    world.Step();

    socket->ClearSentRequests();
    GlobalDataManater::Instance().TutorialIndex = 9;
    Click("SelectMapButton1");
    ASSERT_TRUE(hud->rouletteController);
    EXPECT_TRUE(hud->rouletteController->IsInTutorial);
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialRouletteStart), 1u);
    EXPECT_TRUE(Sent("7030").empty());
    // The flag sits in a shared singleton, so it is put back to keep the roulette locked for tests
    // that follow.
    UiDataManager::GetInstance().playerSaveData.isRouletteOpen = false;
}

// Two guards are at work. An opener refuses while a page is recorded in serviceType, and the task
// window, unlike the shop, records itself. So the window blocks the shop, and a later opener must
// not count on serviceType to tell whether the shop is open.
TEST_F(BuiltPages, GuardedOpenersOpenOncePerPageAndNotOverARecordedPage) {
    Click("TaskButton");
    ASSERT_TRUE(hud->taskManagement);
    EXPECT_EQ(hud->serviceType, ServiceType::taskManagement);
    EXPECT_EQ(Pages(), 1);
    // A second window does not open, nor the shop over the recorded window.
    Click("TaskButton");
    Click("StoreButton");
    EXPECT_EQ(Pages(), 1);
    EXPECT_FALSE(hud->shopPlanePage);
    EXPECT_FALSE(hud->IsOpenShopOrCardPage());

    // Closing through the HUD both removes the window and frees the recorded page; the shop click
    // after it succeeds only because of that.
    hud->EscTaskManagement("taskManagement");
    world.Step();
    Click("StoreButton");
    ASSERT_TRUE(hud->shopPlanePage);
    EXPECT_TRUE(hud->IsOpenShopOrCardPage());
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);  // the shop is not recorded
    // Called while the shop is already open, so it must leave the single page there and not add
    // another.
    hud->ShopToBx();
    EXPECT_EQ(Pages(), 1);
    // Destroys the page directly, without a closing call on the HUD: IsOpenShopOrCardPage has to
    // follow the page object itself and not a flag that would stay set.
    engine::SceneObject::Destroy(&hud->shopPlanePage->gameObject());
    world.Step();
    EXPECT_FALSE(hud->IsOpenShopOrCardPage());
}

TEST_F(BuiltPages, TheOrderBoardOpensOverARecordedPageAndGivesThePageAreaBack) {
    // Puts the HUD in the state that stops the guarded openers, a recorded page, with isDisappear
    // set as well. The order board has to open all the same and clear both, or later openers would
    // stay blocked by a page no longer recorded for good reason.
    hud->serviceType = ServiceType::multielement;
    hud->isDisappear = true;
    hud->OrderInterfaceInit("1203");
    ASSERT_TRUE(hud->CurOrderInterface());
    EXPECT_EQ(hud->buildingMaterialsId, "1203");
    // The logged line says that the building material was found and ends with the id searched for,
    // so it shows that the id passed in reached the search.
    EXPECT_TRUE(world.Log().Contains("找到该建筑材料了:找的ID为：1203"));
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    EXPECT_FALSE(hud->isDisappear);
}

TEST_F(Buttons, TheFunctionMenuFoldsAndUnfoldsIn03Seconds) {
    UiMainInterface* view = hud->uiMainInterface.Get();
    auto& menu = engine::SceneObject::Create("FunctionParent", &view->transform()).AddComponent<engine::RectTransform>();
    // The view gets a menu made here in place of its own, so the travel can be checked from known
    // numbers: folded at fY, -300, unfolded at -86, which is 214 units up.
    view->functionParentTf = &menu;
    view->fY = -300;
    menu.transform().SetLocalPosition({5, -300, 0});
    Click("FunctionSelect");
    EXPECT_TRUE(view->IsUnfold());
    world.Seconds(0.3);
    // Compared as equal floats and not within a tolerance: after 0.3 seconds the move has to have
    // ended exactly on its target. The x of 5 shows that only the height is moved.
    EXPECT_FLOAT_EQ(menu.transform().LocalPosition().y, -86);
    EXPECT_FLOAT_EQ(menu.transform().LocalPosition().x, 5);
    Click("FunctionSelect");
    EXPECT_FALSE(view->IsUnfold());
    world.Seconds(0.3);
    EXPECT_FLOAT_EQ(menu.transform().LocalPosition().y, -300);
}

// The time is checked from both sides. The default text is still there after 0.4 seconds and gone
// after 0.6; a given text is still there after 0.6 and gone after 1.1. The half second and the
// full second lie between those marks.
TEST_F(Buttons, TheNotOpenYetTextShowsHalfASecondAndNotOverARecordedPage) {
    Click("SelectMapButton3");
    ASSERT_EQ(Pages(), 1);
    engine::Text* text = PageAt(0)->gameObject().GetComponent<engine::Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "功能暂未开放");
    world.Seconds(0.4);
    EXPECT_EQ(Pages(), 1);
    world.Seconds(0.2);
    EXPECT_EQ(Pages(), 0);

    hud->FunctionNotOpen("Soon");
    ASSERT_EQ(Pages(), 1);
    EXPECT_EQ(PageAt(0)->gameObject().GetComponent<engine::Text>()->text, "Soon");
    world.Seconds(0.6);
    EXPECT_EQ(Pages(), 1);  // a given text stays a second
    world.Seconds(0.5);
    EXPECT_EQ(Pages(), 0);

    // With a page recorded, both forms must do nothing, the one with a given text included.
    hud->serviceType = ServiceType::settingPage;
    hud->FunctionNotOpen();
    hud->FunctionNotOpen("Soon");
    world.Step();
    EXPECT_EQ(Pages(), 0);
}

TEST_F(Buttons, TheActivityMapOfTheRunningActivity) {
    // The second row's scene is a word and not a number, to see what becomes of a table value that
    // cannot be read as a map id.
    worldtest::Tables()
        .Row("ActivityCasino", "1", {{"id", "1"}, {"open_scene", "101"}})
        .Row("ActivityCasino", "2", {{"id", "2"}, {"open_scene", "soon"}})
        .Install();
    struct Case {
        int activity;
        Stage stage;
        int sceneId;
    };
    // Two results mean no usable map, and they differ: -1 when no activity runs or the stage has
    // no map (Null, RANK), and 0 when the stage has one but the table's value is not a number.
    // Activity 1 at YURE, NOSCENE or OPEN gives 101; activity 2 at OPEN gives 0.
    const Case cases[] = {
        {-1, Stage::OPEN, -1}, {1, Stage::Null, -1}, {1, Stage::RANK, -1}, {1, Stage::YURE, 101},
        {1, Stage::NOSCENE, 101}, {1, Stage::OPEN, 101}, {2, Stage::OPEN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.activity) + " stage " + std::to_string(static_cast<int>(c.stage)));
        hud->curActivity = c.activity;
        hud->EntranceShowStage = c.stage;
        // Despite its name this returns a map id and not a yes or no. Used bare as a condition,
        // the -1 for no map would count as true.
        EXPECT_EQ(hud->IsActivitySceneOpen(), c.sceneId);
        EXPECT_EQ(hud->GetActivitySceneId(), c.sceneId);
    }
}

TEST_F(Buttons, TheMapListShowsTheMapsBelow100AndTheRunningActivitysMapFirst) {
    worldtest::Tables().Row("ActivityCasino", "1", {{"id", "1"}, {"open_scene", "101"}}).Install();
    hud->selectMapDataList.clear();
    // 101 stands in the middle to show that the running activity's map is moved to the front, and
    // 102 belongs to no running activity, so it must not be listed at any stage. The ordinary maps
    // keep their order.
    for (int id : {1, 2, 101, 3, 102}) {
        SelectMapData entry;
        entry.mapId = id;
        entry.ico = "map" + std::to_string(id);
        hud->selectMapDataList.push_back(entry);
    }
    hud->curActivity = 1;
    struct Case {
        Stage stage;
        std::vector<int> shown;
    };
    for (const Case& c : {Case{Stage::YURE, {101, 1, 2, 3}}, Case{Stage::NOSCENE, {101, 1, 2, 3}},
                          Case{Stage::OPEN, {101, 1, 2, 3}}, Case{Stage::RANK, {1, 2, 3}}, Case{Stage::Null, {1, 2, 3}}}) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        hud->EntranceShowStage = c.stage;
        Click("SelectMapButton");
        SelectMapProperty* page = hud->selectMapProperty.Get();
        ASSERT_TRUE(page);
        // Counts the records and not the tiles: it is 5 at every stage, though only three or four
        // maps are shown.
        EXPECT_EQ(page->mapSum, 5);
        EXPECT_EQ(page->curMapIndex, 1);
        std::vector<int> shown;
        for (const auto& child : page->initParent->gameObject().Children())
            if (auto* item = child->GetComponent<SelectMapItem>()) {
                shown.push_back(item->mapId);
                // Only the listed maps pass their buttons on.
                EXPECT_EQ(bool(item->createAction), item->mapId < 100);
            }
        EXPECT_EQ(shown, c.shown);
        // The guard: a second press opens no second list.
        Click("SelectMapButton");
        EXPECT_EQ(Pages(), 1);
        // The guard would refuse the next stage's click while this list is open, so it is
        // destroyed and given a frame to go.
        engine::SceneObject::Destroy(&page->gameObject());
        world.Step();
    }
}

TEST_F(Buttons, TheOtherRouters) {
    worldtest::Tables()
        .Row("ActivityCasino", "1", {{"id", "1"}, {"open_scene", "101"}})
        .Row("ActivityCasino", "2", {{"id", "2"}, {"open_scene", "../1"}})
        .Install();
    struct Case {
        std::function<void(ServiceUpManage&)> press;
        const char* logged;
    };
    // Each row calls a router with a button name and looks for the line of the opener it should
    // reach. None of these pages has a template here, so the page area stays empty throughout.
    const Case cases[] = {
        {[](ServiceUpManage& h) { h.SettingAction("ChangeHeadBtn"); }, "SettingChangePlayerHeadOpen has no page UISelectHead"},
        {[](ServiceUpManage& h) { h.SettingAction("MailBtn"); }, "MailOpen has no page UIMail"},
        {[](ServiceUpManage& h) { h.LimitGambleAction("LimitGambleRankBtn"); }, "LimitGambleRankOpen has no page UILimitGambleRank"},
        {[](ServiceUpManage& h) { h.LimitGambleAction("TaskGridIsClickBtn"); },
         "LimitGambleItemInfoOpen has no page UILimitGambleTaskInfo"},
        {[](ServiceUpManage& h) { h.LimitGambleAction("LimitGambleRankHelpBtn"); },
         "LimitGambleRankHelpOpen has no page UILimitGambleHelp"},
        {[](ServiceUpManage& h) { h.MailAction("MailGetBtn"); }, "GetSuccessOpen has no page UIGetItem"},
        {[](ServiceUpManage& h) { h.MailAction("MailDeleteBtn"); }, "Delete"},
        {[](ServiceUpManage& h) {
             // Activity 2 names "../1" as its scene. That must be refused as a map id and logged,
             // not passed on to the map change. This row comes last because it leaves the activity
             // and stage changed for whatever follows.
             h.curActivity = 2;
             h.EntranceShowStage = Stage::NOSCENE;
             h.LimitGambleAction("GotoActivitySceneBtn");
         },
         "names no map to go to: \"../1\""},
    };
    for (const Case& c : cases) {
        world.Log().Clear();
        c.press(*hud);
        EXPECT_TRUE(world.Log().Contains(c.logged)) << c.logged;
        EXPECT_EQ(Pages(), 0);
    }
    EXPECT_EQ(UpdateMapManager::Instance().m_mapId, "");

    // The activity's own map, only while the activity runs on another map.
    hud->curActivity = 1;
    // The stage that must not change the map is tried first, while the map id is still empty.
    // After the NOSCENE call it stays at "101", and a refusal could no longer be told from a
    // second change.
    hud->EntranceShowStage = Stage::OPEN;
    hud->LimitGambleAction("GotoActivitySceneBtn");
    EXPECT_EQ(UpdateMapManager::Instance().m_mapId, "");
    hud->EntranceShowStage = Stage::NOSCENE;
    hud->LimitGambleAction("GotoActivitySceneBtn");
    EXPECT_EQ(UpdateMapManager::Instance().m_mapId, "101");
}

TEST_F(Buttons, TheManagerHireItemIsOfferedOnlyForAManagerNotOwned) {
    auto& parent = engine::SceneObject::Create("Offers");
    struct Case {
        bool onTaskWindow;
        std::map<int, bool> owned;
        bool offered;
    };
    // The task window asks about manager 1, the other place about manager 2. An entry alone does
    // not mean owned: in the last case manager 2 is listed with false and is still offered, while
    // in the third it is listed with true and is not.
    for (const Case& c : {Case{true, {{1, true}}, false}, Case{true, {{2, true}}, true}, Case{false, {{2, true}}, false},
                          Case{false, {{1, true}, {2, false}}, true}}) {
        SCOPED_TRACE(std::to_string(c.onTaskWindow) + " " + std::to_string(c.owned.size()));
        GlobalDataManater::Instance().m_dicManagerData = c.owned;
        world.Log().Clear();
        hud->HiringManagersItemInit(c.onTaskWindow, &parent.transform());
        world.Step();
        EXPECT_FALSE(world.Log().Contains("HiringManagersItemInit has no page hiringManagersItem"));
        // The parent is shared by the cases, so this count is right only because each offered item
        // is destroyed at the end of its round.
        ASSERT_EQ(parent.transform().ChildCount(), c.offered ? 1 : 0);
        if (!c.offered) continue;
        engine::Transform* made = parent.transform().GetChild(0);
        auto* item = made->gameObject().GetComponent<HiringManagersItem>();
        ASSERT_TRUE(item);
        // The selection is counted from zero: 0 stands for manager 1 and 1 for manager 2.
        EXPECT_EQ(item->selectId, c.onTaskWindow ? 0 : 1);
        EXPECT_EQ(made->LocalPosition(), c.onTaskWindow ? engine::Vector3(0, -25, 0) : engine::Vector3(0, -563, 0));
        engine::SceneObject::Destroy(&made->gameObject());
        world.Step();
    }
}

TEST_F(Buttons, APingPongBobsToItsHeightAndBackEveryHalfSecond) {
    auto& pointer = engine::SceneObject::Create("Pointer").AddComponent<engine::RectTransform>();
    pointer.transform().SetLocalPosition({3, 10, 0});
    // The 40 is the height to reach, not a distance to add: starting from 10, the pointer goes to
    // 40 and not to 50.
    engine::Tween bob = hud->MyPingPong(pointer, 40);
    for (int half = 1; half <= 4; ++half) {
        world.Seconds(0.5);
        // After an odd number of halves the pointer is at the top, after an even number back at
        // 10: 40 at 0.5 seconds, 10 at 1, 40 at 1.5, 10 at 2. The small tolerance allows for
        // rounding as frame times add up.
        EXPECT_NEAR(pointer.transform().LocalPosition().y, half % 2 ? 40 : 10, 1e-3) << half;
    }
    EXPECT_EQ(pointer.transform().LocalPosition().x, 3);
    // The bob repeats without an end of its own within the test, so it is stopped here before the
    // pointer it moves goes away.
    bob.Kill();
}
