// The task window over the shipped templates and the task model on tables written here: the
// main screen's opener, the three tabs, up to six main rows in main mode, a claim ("7026" with
// the request counter) and its replacement, the red dot and the "no task" hint, and the
// routing of a "7026" answer while the vault's request of the same id is held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/render/Screen.h"
#include "hud/UiMainInterface.h"
#include "tasks/TTaskManager.h"
#include "tests/tasks/TaskWindowFixture.h"

namespace {

using Requests = std::vector<std::vector<std::string>>;
using Ids = std::vector<std::string>;
using Json = nlohmann::ordered_json;
using taskwintest::TaskWindowTest;

constexpr int kMain = TaskManagement::kMainTab;
// Load writes this number as the condition's kind and Progress passes the same one, so the amounts
// reported by a test reach the tasks in the tables. Change one side alone and no row would move.
constexpr int kCumulative = 4;

// Each test starts with a started window environment and eight fresh tasks. A test that needs
// another count calls Load again before it opens the window.
struct Window : TaskWindowTest {
    void SetUp() override {
        StartWindow();
        Load(8);
    }
    // Map 1's tasks "1".."count", each five of its own counter, rewarded with 20 diamonds or,
    // for even ones, 300 cash.
    void Load(int count, int target = 5) {
        // The tables are installed before the task manager is initialised, because it has to find
        // the new tasks in them. Calling Load again starts a new set with nothing finished, which
        // lets one test run several cases.
        worldtest::Tables t;
        for (int i = 1; i <= count; ++i) {
            const std::string id = std::to_string(i);
            t.Row("SceneTask", id, {{"scene_id", "1"}, {"target_count", std::to_string(target)}, {"target", "c" + id}, {"reward", "r" + id}});
            // Each condition has a parameter of its own, "p1", "p2" and so on, so progress
            // reported for one task leaves the others where they are.
            t.Row("SceneTargetCondition", "c" + id, {{"target", std::to_string(kCumulative)}, {"target_param", "p" + id}});
            t.Row("TaskReward", "r" + id, {{"zuan", i % 2 ? "20" : "0"}, {"money", i % 2 ? "0" : "300"}, {"material", "0"}, {"count", "0"}});
            t.Row("SceneTaskFacade", id, {{"area_id", "area" + id}, {"task_icon", "qw2_rw_icon_daily_guyong"}, {"associat_id", std::to_string(100 + i)},
                                          {"desc_English", "Task " + id}});
        }
        // The tab titles come from these language rows, and the tests compare the window's title
        // with their English cells.
        t.Row("UILanguage", "1", {{"name", "mainTask"}, {"English", "Main tasks"}})
            .Row("UILanguage", "2", {{"name", "dailyTask"}, {"English", "Daily tasks"}})
            .Row("UILanguage", "3", {{"name", "achievementTask"}, {"English", "Achievements"}})
            .Row("Cost", "1002", {{"numValue", "100"}})
            .Install();
        // The empty array is the list of finished tasks: none is done, so task 1 is the first to
        // be offered.
        Tasks().Init(Json::array());
        // No toasts in these tests.
        Tasks().m_showingReward = true;
    }
    TTaskManager& Tasks() { return *TTaskManager::Instance(); }
    void Progress(int task, int amount) { Tasks().UpdateTask(kCumulative, "p" + std::to_string(task), amount); }
    // The server's answer to a claim: the currency push, the finished list, the closing return.
    void Answer(const Ids& finished) {
        // The push goes first, while the claimed row is still listed, since the gain effect takes
        // its amount from that row. The finished list then reaches the model before the return
        // closes the request. `finished` holds every task done so far, not just the newest: after
        // claims of 3 and 7 it is {"3", "7"}.
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {std::string("7026")});
        Json list = Json::array();
        for (const auto& id : finished) list.push_back(id);
        Tasks().UpdateTaskList(list);
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ServerReturn, {std::string("7026")});
        world.Step();
    }
    // Needs an open window, as does NoTaskHint: both go through hud->taskManagement without a null
    // check.
    bool MainDot() const { return Shown(hud->taskManagement->redIcoRt[kMain]); }
    bool NoTaskHint() const { return Shown(hud->taskManagement->contonRt); }
    // Searches the rows listed at this moment and gives nullptr for a task that has none, so look
    // a row up again after an answer has changed the list.
    TaskMessageItem* RowOf(const std::string& id) {
        for (TaskMessageItem* row : Rows(*hud->taskManagement.Get(), kMain))
            if (row->taskId == id) return row;
        return nullptr;
    }
};

TEST_F(Window, TheMainScreensTaskButtonOpensTheWindowOnceOnItsMainTab) {
    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_NE(view, nullptr);
    hud->SelectMapAction("TaskButton");
    world.Step();
    TaskManagement* window = hud->taskManagement.Get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->gameObject().transform().Parent(), &hud->FunctionInterfaceTf->transform());
    EXPECT_EQ(hud->serviceType, ServiceType::taskManagement);
    EXPECT_EQ(window->curIndex, 0);
    EXPECT_EQ(window->titleTex->text, "Main tasks");
    // Panes are shown and hidden by their vertical scale: 1 for the selected tab, 0 for the
    // others.
    EXPECT_EQ(window->labelPaneRt[0]->transform().LocalScale().y, 1);
    EXPECT_EQ(window->labelPaneRt[1]->transform().LocalScale().y, 0);
    EXPECT_EQ(window->labelPaneRt[2]->transform().LocalScale().y, 0);
    // Eight tasks are loaded, but the main pane lists no more than six when it opens.
    EXPECT_EQ(Rows(*window, kMain).size(), 6u);
    EXPECT_EQ(Rows(*window, TaskManagement::kDailyTab).size(), 0u) << "no daily rows in these tables";

    hud->SelectMapAction("TaskButton");
    world.Step();
    EXPECT_EQ(hud->taskManagement.Get(), window) << "a second open is ignored";
    // The child count catches a second window that was created without replacing the handle, which
    // the pointer comparison above would miss.
    EXPECT_EQ(hud->FunctionInterfaceTf->transform().ChildCount(), 1);

    window->escButton->Click();
    world.Step();
    EXPECT_EQ(hud->taskManagement.Get(), nullptr);
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    // The window is opened again because the background button has to close it just as the close
    // button did.
    ASSERT_NE(Open(), nullptr);
    hud->taskManagement->bgButton->Click();
    world.Step();
    EXPECT_EQ(hud->taskManagement.Get(), nullptr);
}

TEST_F(Window, MainRowsShowTheTaskProgressRewardAndControls) {
    // `amount` is the progress reported, `barShare` the filled part of the bar, and `slots` the
    // visible rewards in the order cash, diamonds, material.
    struct Case {
        const char* name;
        int task, amount;
        const char* text;
        float barShare;
        bool claimable;
        std::vector<bool> slots;
    } cases[] = {
        {"three of five", 1, 3, "3/5", 0.6f, false, {false, true, false}},
        {"five of five", 1, 5, "5/5", 1, true, {false, true, false}},
        {"cash, not yet begun", 2, 0, "0/5", 0, false, {true, false, false}},
        {"past the target", 2, 9, "9/5", 1, true, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading clears the progress of the case before: task 1 gets 3 and then 5, and the
        // second case must read "5/5", not "8/5".
        Load(2);
        Progress(c.task, c.amount);
        TaskManagement* window = Open();
        ASSERT_NE(window, nullptr);
        TaskMessageItem* row = RowOf(std::to_string(c.task));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->curTaskType, 0);
        EXPECT_EQ(row->progressSum->text, c.text);
        // The bar stops at its full length while the text goes on counting: 9 of 5 reads "9/5" but
        // fills a share of 1, not 1.8.
        EXPECT_NEAR(BarWidth(*row), row->curProgressLength * c.barShare, 0.01f);
        // In main mode the two buttons exclude each other: the jump button shows until the target
        // is reached, then the claim button takes over.
        EXPECT_EQ(Shown(row->leaveForButton), !c.claimable);
        EXPECT_EQ(Shown(row->getButton), c.claimable);
        EXPECT_EQ(row->isCanGet, c.claimable);
        // The other of the two loaded tasks has no progress, so the dot depends on this row alone.
        EXPECT_EQ(MainDot(), c.claimable);
        EXPECT_EQ(SlotsShown(*row), c.slots);
        EXPECT_EQ(row->areaName, "area" + std::to_string(c.task));
        EXPECT_EQ(row->associatId, 100 + c.task);
        EXPECT_EQ(row->describeText->text, "Task " + std::to_string(c.task));
        ASSERT_TRUE(row->taskIco->sprite);
        // The table names the icon without a suffix, and the row adds "01" for a reward not yet
        // received.
        EXPECT_EQ(row->taskIco->sprite->name, "qw2_rw_icon_daily_guyong01");
        // The window is closed so that the next case builds its rows from the reloaded tables.
        hud->EscTaskManagement("taskManagement");
        world.Step();
    }
}

TEST_F(Window, SixMainRowsReachedOnesFirstNamedInOrder) {
    Progress(3, 5);
    Progress(7, 5);
    TaskManagement* window = Open();
    ASSERT_NE(window, nullptr);
    // Reached tasks 3 and 7 lead in id order, then the unreached ones follow in theirs. Six places
    // are filled after 5, so 6 and 8 wait.
    EXPECT_EQ(RowIds(*window, kMain), (Ids{"3", "7", "1", "2", "4", "5"}));
    const auto rows = Rows(*window, kMain);
    for (int i = 0; i < 6; ++i) {
        // Names and indexes follow the place in the list, not the task: the first row is
        // "taskMessageItem0" although it shows task 3.
        EXPECT_EQ(rows[i]->gameObject().Name(), "taskMessageItem" + std::to_string(i));
        EXPECT_EQ(rows[i]->curIndex, i);
    }
    EXPECT_TRUE(MainDot());
    EXPECT_FALSE(NoTaskHint());
    EXPECT_EQ(window->mainTaskPane->GetCurTaskSum(), 6);
}

TEST_F(Window, AClaimSendsTheCounterAndItsAnswerReplacesTheRowWithTheNextTask) {
    auto& player = GlobalDataManater::Instance();
    // A known start for the request counter: the first claim carries 12 and leaves 13 behind,
    // which the second tap then sends.
    player.addId = 12;
    Progress(3, 5);
    Progress(7, 5);
    TaskManagement* window = Open();
    ASSERT_NE(window, nullptr);
    TaskMessageItem* three = RowOf("3");
    three->getButton->Click();
    EXPECT_EQ(Sent("7026"), (Requests{{"7026", "12", "3"}}));
    EXPECT_EQ(player.addId, 13);
    // The pane and the window both remember what was claimed, because the answer carries only the
    // message id and does not say which task it is for.
    EXPECT_EQ(window->mainTaskPane->CurTask().TaskID, "3");
    EXPECT_EQ(window->curTaskMessageItem.Get(), three);
    three->getButton->Click();
    EXPECT_EQ(Sent("7026").back(), (std::vector<std::string>{"7026", "13", "3"})) << "a second tap sends again";

    // Set to zero after the taps, so the 20 read below can come only from the answer.
    hud->CurAddDiamondVal = 0;
    Answer({"3"});
    EXPECT_EQ(hud->CurAddDiamondVal, 20) << "the claimed row's diamonds";
    // Task 3 leaves and task 6, the first one waiting, joins at the end. Task 8 has to wait for
    // the next claim.
    EXPECT_EQ(RowIds(*window, kMain), (Ids{"7", "1", "2", "4", "5", "6"}));
    EXPECT_TRUE(MainDot()) << "task 7 is still to claim";

    RowOf("7")->getButton->Click();
    Answer({"3", "7"});
    // With 3 and 7 both finished, task 8 takes the free place. None of the six rows is reached
    // now, so the dot goes out.
    EXPECT_EQ(RowIds(*window, kMain), (Ids{"1", "2", "4", "5", "6", "8"}));
    EXPECT_FALSE(MainDot());
    EXPECT_FALSE(window->mainTaskPane->isRedIco);
    EXPECT_EQ(window->mainTaskPane->GetCurTaskSum(), 6);
}

TEST_F(Window, ACashRewardPlaysTheCashEffectWithItsAmount) {
    Progress(2, 5);
    TaskManagement* window = Open();
    ASSERT_NE(window, nullptr);
    RowOf("2")->getButton->Click();
    hud->CurAddGreenBackVal = 0;
    hud->CurAddDiamondVal = 0;
    // Only the push is fired here: the effect needs neither the finished list nor the closing
    // return. Task 2 is even, so its reward is 300 cash and the diamond amount must stay 0.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {std::string("7026")});
    EXPECT_EQ(hud->CurAddGreenBackVal, 300);
    EXPECT_EQ(hud->CurAddDiamondVal, 0);
}

TEST_F(Window, ClaimingTheLastTaskShowsTheNoTaskHintAndHidesTheDot) {
    // With a single task there is no successor to fill the place, so the claim leaves the pane
    // empty.
    Load(1);
    Progress(1, 5);
    TaskManagement* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(MainDot());
    EXPECT_FALSE(NoTaskHint());
    RowOf("1")->getButton->Click();
    Answer({"1"});
    EXPECT_TRUE(RowIds(*window, kMain).empty());
    EXPECT_TRUE(NoTaskHint());
    EXPECT_FALSE(MainDot());
}

TEST_F(Window, AnOpenWindowWithoutTasksShowsTheHintAndWithoutAReachedOneNoDot) {
    Load(0);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(NoTaskHint());
    EXPECT_FALSE(MainDot());
    hud->EscTaskManagement("taskManagement");
    world.Step();

    // The hint and the dot answer different questions: eight tasks put rows in the list and remove
    // the hint, but with no progress none is reached and the dot stays hidden.
    Load(8);
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(NoTaskHint());
    EXPECT_FALSE(MainDot());
}

TEST_F(Window, AnAnswerForATaskNotListedRemovesNoRowButStillAddsTheNext) {
    Progress(8, 5);
    TaskManagement* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(RowIds(*window, kMain), (Ids{"8", "1", "2", "3", "4", "5"}));
    // Task 6, not listed, was claimed elsewhere; the pane still holds task 8 as its claim.
    RowOf("8")->getButton->Click();
    TTask other("6", 0);
    // Overrides the claim that the click has just stored, so the pane looks for a row of task 6
    // and finds none.
    window->mainTaskPane->SetCurTask(other);
    Answer({"6"});
    // Nothing is removed, yet the next task is still appended. Task 6 is finished, so that is 7,
    // and the list grows to seven rows, one more than it opens with.
    EXPECT_EQ(RowIds(*window, kMain), (Ids{"8", "1", "2", "3", "4", "5", "7"}));
}

TEST_F(Window, AHeldVaultRequestTakesTheFirstAnswerOfItsIdAndTheMainPaneTheNext) {
    Progress(3, 5);
    TaskManagement* window = Open();
    ASSERT_NE(window, nullptr);
    RowOf("3")->getButton->Click();
    // The vault's extraction shares the id and is held for a resend.
    hud->SetResendSendSaveData("7026", "", "");
    hud->CurAddDiamondVal = 0;
    // While a request is held under "7026", this push belongs to the vault, so the task's diamond
    // effect must not play.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {std::string("7026")});
    EXPECT_EQ(hud->CurAddDiamondVal, 0) << "the vault's gold, not the task's diamonds";
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ServerReturn, {std::string("7026")});
    world.Step();
    EXPECT_EQ(RowIds(*window, kMain), (Ids{"3", "1", "2", "4", "5", "6"})) << "the task row stays";
    // The first return clears the held request. Without that the next answer would go to the vault
    // again and the task could never be completed.
    EXPECT_EQ(hud->resendSendSave.sendType, "");

    Answer({"3"});
    EXPECT_EQ(hud->CurAddDiamondVal, 20);
    EXPECT_EQ(RowIds(*window, kMain), (Ids{"1", "2", "4", "5", "6", "7"}));
}

TEST_F(Window, TabsSwitchTheirLooksAndPanesAndTheEffectsFollowTheTween) {
    TaskManagement* window = Open();
    ASSERT_NE(window, nullptr);
    EveryDataTaskPane* daily = window->everyDataTaskPane.Get();
    // Gives an empty name when no sprite is set, so a missing image fails the comparison instead
    // of crashing the test.
    auto sprite = [&](int i) { return window->buttonImg[i]->sprite ? window->buttonImg[i]->sprite->name : std::string(); };
    auto paneY = [&](int i) { return window->labelPaneRt[i]->transform().LocalScale().y; };
    auto effectOn = [&] { return daily->noFinishEff->ActiveSelf(); };

    // Tab 0 is already selected, so no tween may start.
    window->LabelPageOnClick(0);
    EXPECT_EQ(window->curIndex, 0) << "the selected tab again does nothing";
    EXPECT_FALSE(window->iTween.IsActive());

    window->labelPageBut[1]->Click();
    EXPECT_EQ(window->curIndex, 1);
    EXPECT_EQ(window->titleTex->text, "Daily tasks");
    EXPECT_EQ(sprite(0), "qw2_common_btn_007_anniu08");
    EXPECT_EQ(sprite(1), "qw2_common_btn_007_anniu09");
    EXPECT_EQ(window->buttonImg[1]->GetComponent<engine::RectTransform>()->sizeDelta, (engine::Vector2{220, 100}));
    EXPECT_EQ(window->buttonTex[0]->color, (engine::Color{104 / 255.f, 141 / 255.f, 206 / 255.f, 1}));
    EXPECT_EQ(window->buttonTex[1]->color, engine::Color::White());
    EXPECT_EQ(window->buttonTex[0]->fontSize, 36);
    // An unselected tab shows its icon and hides its text, the selected one does the reverse. The
    // colour and size of the hidden text are set all the same.
    EXPECT_FALSE(Shown(window->buttonTex[0]));
    EXPECT_TRUE(Shown(window->icoRt[0]));
    EXPECT_TRUE(Shown(window->buttonTex[1]));
    EXPECT_FALSE(Shown(window->icoRt[1]));
    // The pane that is left collapses at once, only the new one grows over time.
    EXPECT_EQ(paneY(0), 0);
    EXPECT_FALSE(effectOn()) << "not before the tween ends";
    // A quarter of a second is enough for the tween to finish, and the daily effect comes on only
    // then.
    world.Seconds(0.25);
    EXPECT_EQ(paneY(1), 1);
    EXPECT_TRUE(effectOn());

    // Another tab while its tween runs: the running tween stops and the new one plays.
    window->labelPageBut[2]->Click();
    EXPECT_FALSE(effectOn()) << "leaving the daily tab";
    // Short enough to stop partway, so the next click meets a tween that is still running.
    world.Seconds(0.1);
    const float halfway = paneY(2);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    window->labelPageBut[0]->Click();
    EXPECT_EQ(paneY(2), 0);
    // The wait is long enough for a tween left running to have opened pane 2 again, which the
    // check on its scale would catch.
    world.Seconds(0.25);
    EXPECT_EQ(paneY(0), 1);
    EXPECT_EQ(paneY(2), 0) << "the stopped tween does not come back";
    EXPECT_EQ(window->titleTex->text, "Main tasks");
    EXPECT_FALSE(effectOn());

    // The achievement pane's entry.
    window->ShowAchievementPane();
    EXPECT_EQ(window->curIndex, TaskManagement::kAchievementTab);
    EXPECT_EQ(window->titleTex->text, "Achievements");
}

TEST_F(Window, TheJumpButtonClosesTheWindowAndWithoutARowTheEffectDoesNothing) {
    TaskManagement* window = Open();
    ASSERT_NE(window, nullptr);
    hud->CurAddDiamondVal = 0;
    // Nothing has been claimed yet, so there is no row to take an amount from and the call has to
    // leave the total alone.
    window->EffectEnter();
    EXPECT_EQ(hud->CurAddDiamondVal, 0);
    RowOf("1")->leaveForButton->Click();
    world.Step();
    EXPECT_EQ(hud->taskManagement.Get(), nullptr);
}

}  // namespace

namespace {

bool TaskRowRectsMeet(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so rectangles that only touch do not meet: with a from 0 to 10
    // and b starting at 10, 10 < 10 is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Each reward chip of a row, whichever are shown, lies inside the row's text column and clear
// of the row's buttons, on phone screens of either size.
TEST_F(Window, EveryRewardChipLiesInItsColumnClearOfTheButtons) {
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{540, 960}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // The size is set before the window opens, so the rows are laid out for it. The second
        // screen is exactly half the first in both directions.
        engine::Screen::SetSize(width, height);
        worldtest::Tables t;
        // Only reward "r1", which task 1 points to, is rewritten. The other rows from SetUp stay,
        // and task 1 now fills all three chips at once.
        t.Row("TaskReward", "r1", {{"zuan", "20"}, {"money", "300"}, {"material", "101"}, {"count", "2"}}).Install();
        TaskManagement* window = Open();
        ASSERT_NE(window, nullptr);
        TaskMessageItem* row = RowOf("1");
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(SlotsShown(*row), (std::vector<bool>{true, true, true}));
        const engine::Rect column = engine::RectTransform::DrawnScreenRectOf(row->dataRt->gameObject());
        const engine::Rect go = engine::RectTransform::DrawnScreenRectOf(row->leaveForButton->gameObject());
        const engine::Rect claim = engine::RectTransform::DrawnScreenRectOf(row->getButton->gameObject());
        for (size_t i = 0; i < row->rewardTypeRt.size(); ++i) {
            SCOPED_TRACE("chip " + std::to_string(i));
            const engine::Rect chip = engine::RectTransform::DrawnScreenRectOf(row->rewardTypeRt[i]->gameObject());
            EXPECT_GE(chip.x, column.x);
            EXPECT_LE(chip.x + chip.width, column.x + column.width);
            EXPECT_FALSE(TaskRowRectsMeet(chip, go));
            // Only one of the two buttons shows at a time, but the claim button appears once the
            // target is reached, so the chips must keep clear of both.
            EXPECT_FALSE(TaskRowRectsMeet(chip, claim));
        }
        hud->EscTaskManagement("taskManagement");
        world.Step();
    }
}

}  // namespace
