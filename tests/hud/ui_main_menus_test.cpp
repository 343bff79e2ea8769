/*
 * Drives the main view's lower menus, badges, hints and click routing against a simulated world
 * and checks the widgets they change. A test builds the view with MakeView, steps the world so the
 * first frame runs, then calls view methods directly and reads back the view's fields. Delayed
 * effects are reached by advancing world time, not by waiting. Some cases also depend on state
 * outside the view: the logged-in player's current map, the save data in UiDataManager and the
 * page type held by ServiceUpManage::instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/NumberFormat.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteAtlas.h"
#include "core/UiDataManager.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "support/ScriptedGameServer.h"
#include "support/ShippedContent.h"
#include "tests/core/SnapshotFixture.h"
#include "tests/hud/MainViewFixture.h"
#include "tests/world/WorldFixture.h"
#include "tasks/AchieveGroupData.h"
#include "world/MapData.h"

namespace {

using Brindle::Asset::AssetLoadMode;
using Brindle::Asset::AssetManager;
using Json = nlohmann::ordered_json;

// The menus' tests read texts by their keys and sprites by their names.
struct HudTotals : hudtest::HudTotals {
    // With these switches on, a text reads as "text:" plus its key, for example "text:newTask", so
    // expectations do not depend on any language table.
    HudTotals() {
        keyTexts = true;
        namedSprites = true;
    }
};

using hudtest::Shown;
using hudtest::TextOf;

class MainMenus : public hudtest::MainViewTest {};

// Null in gives null out, so a lost component shows up as a failed parent comparison instead of a
// crash in the helper.
engine::Transform* ParentOf(const engine::Component* c) { return c ? c->transform().Parent() : nullptr; }

std::string SpriteName(const engine::Ref<engine::Image>& i) { return i && i->sprite ? i->sprite->name : "<none>"; }

}  // namespace


TEST_F(MainMenus, TheFunctionMenuStartsFoldedAtTheTemplatesPlaceAndItsButtonShowsTheState) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    ASSERT_TRUE(view->functionParentTf);
    EXPECT_FALSE(view->IsUnfold());
    // The resting height is compared with the template's own position, not with a constant, so
    // moving the menu in the layout does not break the test.
    EXPECT_EQ(view->FY(), view->functionParentTf->anchoredPosition.y);
    view->SetIsUnfold(true);
    // The icon is read after ChangeFunctionSelectImg in both states, so a swapped pair of sprites
    // fails here. Unfolded must give the xsgnaj icon and folded the ycgnaj one.
    view->ChangeFunctionSelectImg();
    EXPECT_EQ(SpriteName(view->functionSelectImg), "icon_zjm_xsgnaj");
    view->SetIsUnfold(false);
    view->ChangeFunctionSelectImg();
    EXPECT_EQ(SpriteName(view->functionSelectImg), "icon_zjm_ycgnaj");
}

TEST_F(MainMenus, TheNewFunctionPromptShowsAtOnceWhenUnfoldedElseAfterTheMenuMoved) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    ASSERT_TRUE(view->newFunctionPromptRt);
    // Hidden by hand first, so that a later visible prompt can come only from
    // OpenNewFunctionPrompt.
    view->newFunctionPromptRt->gameObject().SetActive(false);
    view->OpenNewFunctionPrompt();
    // The menu is folded here, so the prompt is delayed. It must still be hidden after 0.2 seconds
    // and be visible by 0.4, which brackets the delay without fixing its exact length.
    world.Seconds(0.2);
    EXPECT_FALSE(Shown(view->newFunctionPromptRt.Get()));
    world.Seconds(0.2);
    EXPECT_TRUE(Shown(view->newFunctionPromptRt.Get()));

    view->newFunctionPromptRt->gameObject().SetActive(false);
    view->SetIsUnfold(true);
    // No world time passes between this call and the check, so with the menu unfolded the prompt
    // has to appear inside the call itself.
    view->OpenNewFunctionPrompt();
    EXPECT_TRUE(Shown(view->newFunctionPromptRt.Get()));
}

TEST_F(MainMenus, OneBuildRedDotMovesBetweenTheTaskAndFacilitiesButtons) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    // The raw pointer is kept for the whole test because the badge is one object that changes
    // parents. A copy made by the view would leave this pointer under the old button and fail the
    // parent check.
    engine::RectTransform* dot = view->redDotIco.Get();
    ASSERT_TRUE(dot);
    EXPECT_FALSE(Shown(dot));  // hidden on the first frame
    engine::Transform* task = &view->taskButton->transform();
    engine::Transform* facilities = &view->facilitiesButton->transform();
    // Taken before any move. The badge must return to this same local position under either
    // button.
    const engine::Vector2 home = view->redDotPos;

    struct Step {
        bool active;
        int type;
        engine::Transform* parent;
    };
    // The rows form a sequence, not independent cases, since each starts from the parent the
    // previous one left. The third row asks for type 0 while hiding, and the badge must still stay
    // under the facilities button. Reordering the rows changes the expected parents.
    const Step steps[] = {
        {true, 0, task},         // on the task button
        {true, 1, facilities},   // moved, not copied
        {false, 0, facilities},  // hidden wherever it is
        {true, 7, facilities},   // another type shows it where it stands
        {false, 1, facilities},
        {true, 0, task},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.active) + " " + std::to_string(s.type));
        // Thrown far off first, so the position check proves that SetRedDotActive places the badge
        // again and does not merely leave it where it was.
        dot->anchoredPosition = {999, 999};
        view->SetRedDotActive(s.active, s.type);
        EXPECT_EQ(Shown(dot), s.active);
        EXPECT_EQ(ParentOf(dot), s.parent);
        // The position is checked just for a shown badge of type 0 or 1, the two types that choose
        // a button. Hiding it or passing type 7 makes no promise about where it is placed.
        if (s.active && (s.type == 0 || s.type == 1)) {
            EXPECT_EQ(dot->anchoredPosition.x, home.x);
            EXPECT_EQ(dot->anchoredPosition.y, home.y);
        }
        // Never a second badge on the other button.
        int badges = 0;
        for (engine::Transform* b : {task, facilities})
            for (int i = 0; i < b->ChildCount(); ++i) badges += b->GetChild(i) == &dot->transform();
        EXPECT_EQ(badges, 1);
    }
}

TEST_F(MainMenus, TaskAndCardBadgesAndTheTaskHintBox) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    // The first argument shows or hides the hint together with the task's red dot, and the second
    // selects the text: 1 gives toBeCompleted and 0 gives newTask.
    view->TaskHintBox(true, 1);
    EXPECT_TRUE(Shown(view->taskHintImage.Get()));
    EXPECT_TRUE(Shown(view->taskRedDotIco.Get()));
    EXPECT_EQ(TextOf(view->newTask), "text:toBeCompleted");
    view->TaskHintBox(true, 0);
    EXPECT_EQ(TextOf(view->newTask), "text:newTask");
    // Type 1 would select the other text, so finding newTask afterwards proves that hiding leaves
    // the text untouched.
    view->TaskHintBox(false, 1);
    EXPECT_FALSE(Shown(view->taskHintImage.Get()));
    EXPECT_FALSE(Shown(view->taskRedDotIco.Get()));
    EXPECT_EQ(TextOf(view->newTask), "text:newTask");  // a hidden box keeps its text
    // The hint box was hidden just above, so this shows that the red dot can also be raised on its
    // own.
    view->SetTaskRedDotIcoActive(true);
    EXPECT_TRUE(Shown(view->taskRedDotIco.Get()));
    view->CardRedIcoActive(true);
    EXPECT_TRUE(Shown(view->cardRedIcoRt.Get()));
    view->CardRedIcoActive(false);
    EXPECT_FALSE(Shown(view->cardRedIcoRt.Get()));
}

TEST_F(MainMenus, TheStarBadgeShowsForATakeableAchievementOrTheGroupsReward) {
    ASSERT_TRUE(LogIn());
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    // The achievement group hangs on the player's current map, which is why this test logs in
    // before it builds the view.
    auto map = Player().GetCurMapData();
    ASSERT_TRUE(map);
    // One achievement of a case. It is takeable when it is not yet taken and cur has reached
    // target, so 5 of 5 and 7 of 5 both count while 1 of 5 does not.
    struct A {
        bool taken;
        int cur, target;
    };
    struct Case {
        const char* name;
        bool finished;
        std::vector<A> achievements;
        bool due;
    };
    // In "one reached" the first entry is already taken and the second stands at 1 of 5, so the
    // badge is due because of the third alone, at 7 of 5. A finished group is never due, even with
    // an untaken 5 of 5 in it.
    const std::vector<Case> cases = {
        {"group finished", true, {{false, 5, 5}}, false},
        {"none reached", false, {{false, 1, 5}, {false, 0, 3}}, false},
        {"one reached", false, {{true, 5, 5}, {false, 1, 5}, {false, 7, 5}}, true},
        {"reached and taken is not due", false, {{true, 5, 5}, {false, 1, 5}}, false},
        {"every one taken: the group's reward", false, {{true, 5, 5}, {true, 3, 3}}, true},
        {"no achievements counts as all taken", false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto group = std::make_shared<AchieveGroupData>(nullptr, 0, std::vector<int>{});
            // Emptied so that the group holds exactly the achievements of the case, whatever its
            // constructor put there.
            group->AchieveDatas.clear();
            group->IsFinished = c.finished;
            for (const A& a : c.achievements) {
                AchieveData d;
                d.IsFinish = a.taken;
                d.CurValue = a.cur;
                d.TargetValue = a.target;
                group->AchieveDatas.push_back(d);
            }
            map->SetCurAchieveGroup(group);
        }
        EXPECT_EQ(view->IsCanGetAchievementAward(), c.due);
        // IsStarRedIcoActive does not take down a badge that is already showing. Without this
        // reset, the case after a due one would still see the old badge and fail.
        view->SetStarRedNoActive();
        view->IsStarRedIcoActive();
        EXPECT_EQ(Shown(view->starLevelRedIco.Get()), c.due);
        EXPECT_EQ(view->starRedActive, c.due);
    }
    // Once shown it stays until the prosperity page takes the reward.
    auto finished = std::make_shared<AchieveGroupData>(nullptr, 0, std::vector<int>{});
    finished->IsFinished = true;
    map->SetCurAchieveGroup(finished);
    // The last table row left the badge showing. A finished group is not due, yet this call must
    // not hide it; SetStarRedNoActive is what clears both the icon and the starRedActive flag.
    view->IsStarRedIcoActive();
    EXPECT_TRUE(Shown(view->starLevelRedIco.Get()));
    view->SetStarRedNoActive();
    EXPECT_FALSE(Shown(view->starLevelRedIco.Get()));
    EXPECT_FALSE(view->starRedActive);
}

TEST_F(MainMenus, TheCallServiceListDropsDestroyedCallersAndHidesTheButtonWhenEmpty) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    ASSERT_TRUE(view->specialServiceRt);
    engine::SceneObject& a = engine::SceneObject::Create("guestA");
    engine::SceneObject* b = &engine::SceneObject::Create("guestB");
    engine::SceneObject& c = engine::SceneObject::Create("guestC");
    engine::SceneObject& stranger = engine::SceneObject::Create("stranger");
    // The button is hidden by hand, so seeing it after the first call proves that CallServiceEnter
    // shows it.
    view->specialServiceRt->gameObject().SetActive(false);
    view->CallServiceEnter(&a.transform());
    EXPECT_TRUE(Shown(view->specialServiceRt.Get()));
    view->CallServiceEnter(b ? &b->transform() : nullptr);
    view->CallServiceEnter(&c.transform());
    view->CallServiceEnter(&a.transform());  // a second call of the same guest is listed again
    view->CallServiceEnter(nullptr);         // no character: not listed
    // The list is now a, b, c, a. Duplicates are kept and the null call added nothing.
    ASSERT_EQ(view->callServiceList.size(), 4u);

    // b is destroyed while it calls; a walk to a stranger removes b and keeps the others.
    engine::SceneObject::Destroy(b);
    // The step lets the destruction take effect before the list is walked, so b's entry no longer
    // refers to a living object.
    world.Step();
    // The stranger matches no entry, so the walk runs through the whole list and clears b on its
    // way. Four entries become a, c, a.
    view->CallServiceRemove(&stranger.transform());
    ASSERT_EQ(view->callServiceList.size(), 3u);
    EXPECT_EQ(view->callServiceList[0].Get(), &a);
    EXPECT_EQ(view->callServiceList[1].Get(), &c);
    EXPECT_TRUE(Shown(view->specialServiceRt.Get()));

    // The first entry of a goes; the walk stops there.
    view->CallServiceRemove(&a.transform());
    ASSERT_EQ(view->callServiceList.size(), 2u);
    EXPECT_EQ(view->callServiceList[0].Get(), &c);
    EXPECT_EQ(view->callServiceList[1].Get(), &a);
    // This leaves c alone in the list, which is enough to keep the button visible.
    view->CallServiceRemove(&a.transform());
    EXPECT_TRUE(Shown(view->specialServiceRt.Get()));

    // The last caller destroyed: removing anyone empties the list and hides the button.
    engine::SceneObject::Destroy(&c);
    world.Step();
    view->CallServiceRemove(&stranger.transform());
    EXPECT_TRUE(view->callServiceList.empty());
    EXPECT_FALSE(Shown(view->specialServiceRt.Get()));
}

TEST_F(MainMenus, TheHeartbeatStartsOnEveryCallAndStopsOnceTheLastCallerIsGone) {
    auto totals = std::make_shared<HudTotals>();
    UiMainInterface* view = MakeView(totals);
    ASSERT_TRUE(view);
    world.Step();
    const std::string play = "heartBeatSound loop play", stop = "heartBeatSound loop stop";
    // Guest a stays alive throughout, because it has to call again at the end after the list has
    // been emptied.
    engine::SceneObject& a = engine::SceneObject::Create("guestA");
    engine::SceneObject* b = &engine::SceneObject::Create("guestB");
    engine::SceneObject& stranger = engine::SceneObject::Create("stranger");

    view->CallServiceEnter(&a.transform());
    view->CallServiceEnter(b ? &b->transform() : nullptr);
    view->CallServiceEnter(nullptr);  // no character: no call, no heartbeat
    // Two listed calls give two play entries. The sound is requested again even though it is
    // already looping, and the null call leaves no trace.
    EXPECT_EQ(totals->loops, (std::vector<std::string>{play, play}));

    // A caller leaves while another still calls: the heartbeat goes on.
    view->CallServiceRemove(&a.transform());
    // Still two entries, so removing a caller while another is listed neither stops the loop nor
    // starts it again.
    EXPECT_EQ(totals->loops.size(), 2u);
    EXPECT_TRUE(Shown(view->specialServiceRt.Get()));

    // The last caller was destroyed: a removal of anyone else drops it and stops the heartbeat.
    engine::SceneObject::Destroy(b);
    world.Step();
    view->CallServiceRemove(&stranger.transform());
    // The stop comes from the list turning empty during the walk, not from finding the stranger in
    // it.
    EXPECT_EQ(totals->loops, (std::vector<std::string>{play, play, stop}));
    EXPECT_FALSE(Shown(view->specialServiceRt.Get()));

    // A removal with nobody listed stops it again; a new call starts it again.
    view->CallServiceRemove(&stranger.transform());
    view->CallServiceEnter(&a.transform());
    // The second stop shows that an empty list triggers it even when nothing was listed before.
    // Code counting plays against stops must not expect them to pair up.
    EXPECT_EQ(totals->loops, (std::vector<std::string>{play, play, stop, stop, play}));
    EXPECT_TRUE(Shown(view->specialServiceRt.Get()));
}

TEST_F(MainMenus, LowerMenusForPagesAndTheTutorialsBuildMenu) {
    ASSERT_TRUE(LogIn());
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    auto map = Player().GetCurMapData();
    engine::Button* task = view->taskButton.Get();
    ASSERT_TRUE(task && view->leftLowerInterface && view->rightLowerInterface);
    // The first three flags are the input: whether the map is an activity scene, then the two
    // arguments of ConcealBottomUi. The last three are the expected visibility of the left side,
    // the right side and the task button.
    struct Case {
        const char* name;
        bool activity, active, build;
        bool left, right, task;
    };
    const Case cases[] = {
        {"shown", false, true, false, true, true, true},
        {"hidden for a page", false, false, false, false, false, false},
        {"the build menu keeps the right side without the task button", false, false, true, false, true, false},
        // On the activity map the task button stays as it was (here hidden beforehand).
        {"shown on the activity map", true, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->IsActivityScene = c.activity;
        // Hidden and shrunk before each row, so a visible task button can only be the work of
        // ConcealBottomUi. On the activity map it must remain hidden, because the call leaves the
        // button alone there.
        task->gameObject().SetActive(false);
        task->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        view->ConcealBottomUi(c.active, c.build);
        EXPECT_EQ(Shown(view->leftLowerInterface.Get()), c.left);
        EXPECT_EQ(Shown(view->rightLowerInterface.Get()), c.right);
        EXPECT_EQ(Shown(task), c.task);
    }
    // The flag lives in the map data and would outlast the loop. The checks below expect the task
    // button to come back, which needs an ordinary map.
    map->IsActivityScene = false;

    view->BottomUiActive(false);
    EXPECT_FALSE(Shown(view->eventManagerTf.Get()));
    EXPECT_FALSE(Shown(view->rightLowerInterface.Get()));
    view->BottomUiActive(true);
    EXPECT_TRUE(Shown(view->eventManagerTf.Get()));
    EXPECT_TRUE(Shown(task));
    // The loop shrank the button to half size, so by the time the menus are shown again its scale
    // must have been restored to 1.
    EXPECT_EQ(task->transform().LocalScale().x, 1);

    // This switch moves both lower sides together, unlike ConcealBottomUi, which can keep the
    // right side for the build menu.
    view->SetLowerUiState(false);
    EXPECT_FALSE(Shown(view->leftLowerInterface.Get()));
    EXPECT_FALSE(Shown(view->rightLowerInterface.Get()));
    view->SetLowerUiState(true);
    EXPECT_TRUE(Shown(view->leftLowerInterface.Get()));
    EXPECT_TRUE(Shown(view->rightLowerInterface.Get()));
}

TEST_F(MainMenus, AFullPageRaisesTheTopCanvasAndTakesItsTaps) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    ASSERT_TRUE(view->superstratumCanvas && view->curRaycaster && view->playerInformation);
    // While the page is open the canvas sorts at 1 and its raycaster is off, so it draws higher
    // but no longer receives taps. Closing must undo both together, or the menus would stay dead
    // to input.
    view->SelectMapSetCanvas(true);
    EXPECT_EQ(view->superstratumCanvas->sortingOrder, 1);
    EXPECT_FALSE(view->curRaycaster->enabled());
    engine::Vector3 p = view->playerInformation->transform().LocalPosition();
    // Any depth other than 0 will do. Closing the page has to bring the player information back to
    // 0 on this axis.
    p.z = 40;
    view->playerInformation->transform().SetLocalPosition(p);
    view->SelectMapSetCanvas(false);
    EXPECT_EQ(view->superstratumCanvas->sortingOrder, 0);
    EXPECT_TRUE(view->curRaycaster->enabled());
    EXPECT_EQ(view->playerInformation->transform().LocalPosition().z, 0);
}

TEST_F(MainMenus, TheAdButtonIsUsableWithTrueAndGreyWithFalse) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    // A fresh material gives the test a known object to compare by identity, so it does not depend
    // on a grey material being loaded.
    ServiceUpManage::instance->curUiGray = std::make_shared<engine::Material>();
    ASSERT_TRUE(view->adButtonIco);
    // The argument means usable. False puts on the grey material and turns off taps, while true
    // clears the material and accepts taps again.
    view->SetAdButtonIcoIsGray(false);
    EXPECT_EQ(view->adButtonIco->material, ServiceUpManage::instance->curUiGray);
    EXPECT_FALSE(view->adButtonIco->raycastTarget);
    view->SetAdButtonIcoIsGray(true);
    EXPECT_EQ(view->adButtonIco->material, nullptr);
    EXPECT_TRUE(view->adButtonIco->raycastTarget);
}

TEST_F(MainMenus, TheHostessHintShowsItsStateForOneAndAHalfSecondsAndANewStateRestartsIt) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    engine::RectTransform* box = view->bunnyGirlStateRt.Get();
    ASSERT_TRUE(box);
    // The state number is used as a child index, so the box needs a child for states 0 and 1.
    ASSERT_GE(box->transform().ChildCount(), 2);
    // Reads the child's own active flag apart from the box's, so the test can tell that the
    // children are switched off too once the box has closed.
    auto child = [&](int i) { return box->transform().GetChild(i)->gameObject().ActiveSelf(); };
    view->SetBunnyGirlStateHint(1);
    EXPECT_TRUE(Shown(box));
    EXPECT_TRUE(child(1));
    EXPECT_FALSE(child(0));
    world.Seconds(1.0);
    view->SetBunnyGirlStateHint(0);
    EXPECT_TRUE(child(0));
    EXPECT_FALSE(child(1));
    // Two seconds have passed since state 1 but just one since state 0. Without a restart the box
    // would have closed at 1.5 seconds.
    world.Seconds(1.0);
    EXPECT_TRUE(Shown(box));  // restarted by the second state
    // Now 1.7 seconds after the second state, which is past the limit, so the box and both
    // children must be off.
    world.Seconds(0.7);
    EXPECT_FALSE(Shown(box));
    EXPECT_FALSE(child(0));
    EXPECT_FALSE(child(1));
    view->SetBunnyGirlStateHint(5);  // no such state: nothing shows
    EXPECT_FALSE(Shown(box));
}

TEST_F(MainMenus, ClicksDoNothingWhileAPageIsOpenAndTheReceptionBoxAcknowledgesTheShortageHint) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    std::vector<std::string> routed;
    // Replaces the page opener with a recorder, so a forwarded click leaves its name in the list
    // instead of opening a page.
    view->createAction = [&](const std::string& name) { routed.push_back(name); };
    ServiceUpManage& hud = *ServiceUpManage::instance;

    // Any page type other than nullPage stands for an open page. The click must then be dropped
    // before it is forwarded and before the button's scale is touched, which the 0.5 below makes
    // visible.
    hud.serviceType = ServiceType::taskManagement;
    view->taskButton->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    view->CreateUiInterfaceOnClick("TaskButton");
    EXPECT_TRUE(routed.empty());
    EXPECT_EQ(view->taskButton->transform().LocalScale().x, 0.5f);

    // With no page open, the same click is forwarded and the shrunken button returns to full size.
    hud.serviceType = ServiceType::nullPage;
    view->CreateUiInterfaceOnClick("TaskButton");
    EXPECT_EQ(routed, std::vector<std::string>{"TaskButton"});
    EXPECT_EQ(view->taskButton->transform().LocalScale().x, 1);

    // Not shown: only forwarded.
    routed.clear();
    view->isLackHintActive = false;
    view->CreateUiInterfaceOnClick("ReceptionBoxBg");
    EXPECT_FALSE(view->isLackHintKeyDown);
    EXPECT_EQ(routed, std::vector<std::string>{"ReceptionBoxBg"});
    // Shown and not yet acknowledged: hidden, acknowledged, forwarded.
    view->isLackHintActive = true;
    view->peopleLackHintIco->gameObject().SetActive(true);
    // A nonzero running time, so the reset to 0 on acknowledgement can be observed.
    view->lackHintActiveTime = 12;
    view->CreateUiInterfaceOnClick("ReceptionBoxBg");
    EXPECT_TRUE(view->isLackHintKeyDown);
    EXPECT_EQ(view->lackHintActiveTime, 0);
    EXPECT_FALSE(Shown(view->peopleLackHintIco.Get()));
    // One entry from the click above and one from this, so acknowledging the hint does not swallow
    // the click.
    EXPECT_EQ(routed.size(), 2u);
}

TEST_F(MainMenus, LayoutMeasuresForTheIncomeToasts) {
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    world.Step();
    ASSERT_TRUE(view->pictureFrameRect && view->limitGamble);
    EXPECT_FLOAT_EQ(view->GetPictureHeightRadius(), view->pictureFrameRect->RectSize().y / 2);
    // An inactive activity entry takes no room, so its height is reported as 0.
    view->limitGamble->gameObject().SetActive(false);
    EXPECT_EQ(view->GetActivityEntryHeight(), 0);
    // An object counts as active in the scene only if its parents are active too, so the whole
    // chain up to the root is switched on before measuring.
    for (engine::Transform* t = &view->limitGamble->transform(); t; t = t->Parent()) t->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(view->GetActivityEntryHeight(), view->limitGamble->sizeDelta.y + 4);
}

TEST_F(MainMenus, TheMapUnlockHintIsDueOnceAtTheFirstMapsStarCountAndFingerHintsHideAndRecover) {
    // The map shown first in the map list is map 5 here.
    tables.Row("Scene", "5", {{"scene_order", "1"}}).Row("SceneNumber", "5", {{"pre_scene_star", "3"}});
    tables.Install();
    UiMainInterface* view = MakeView(std::make_shared<HudTotals>());
    ASSERT_TRUE(view);
    // Set before the first frame, which picks up the required star count and arms the hint.
    UiDataManager::GetInstance().playerSaveData.isFirstUnlockMap = true;
    world.Step();
    EXPECT_TRUE(world.Log().Contains("当前解锁的星星数量为：3"));
    EXPECT_EQ(view->unlockStarLevel, 3);
    EXPECT_TRUE(view->isHintUnlockMap);

    // starIndex counts from 0, so 1 means two stars and 2 means the required three.
    view->starIndex = 1;  // two stars lit: not yet
    view->UnlockMapHintUpdate();
    EXPECT_EQ(view->curFingersOpenState, -1);
    view->starIndex = 2;
    view->UnlockMapHintUpdate();
    EXPECT_EQ(view->curFingersOpenState, 3);
    EXPECT_TRUE(view->IsShowingFinger());
    // Both the view's flag and the saved one are cleared once the hint is shown, so it is not
    // raised a second time.
    EXPECT_FALSE(view->isHintUnlockMap);
    EXPECT_FALSE(UiDataManager::GetInstance().playerSaveData.isFirstUnlockMap);

    view->SetFingersHide(1);  // another button: the hint stays
    EXPECT_TRUE(view->IsShowingFinger());
    // Hiding works only with the number stored in curFingersOpenState, here 3. It also resets the
    // state to -1, which means no hint is requested.
    view->SetFingersHide(3);
    EXPECT_FALSE(view->IsShowingFinger());
    EXPECT_EQ(view->curFingersOpenState, -1);
    view->SetFingerHintRecover();  // nothing was requested
    EXPECT_FALSE(view->IsShowingFinger());
    // Sets a request while the finger is hidden. Recovery shows the finger again for a stored
    // request and does nothing at -1, as the call above proved.
    view->curFingersOpenState = 2;
    view->SetFingerHintRecover();
    EXPECT_TRUE(view->IsShowingFinger());
}
