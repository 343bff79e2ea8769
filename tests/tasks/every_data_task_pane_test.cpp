// The daily pane of the task window over the shipped templates and tables written here: the
// order of its rows, the activity bar and its points, the reward on offer for the managers
// owned, the claims "7030" and "7031" with their answers, and the server day's countdown and
// rollover at midnight UTC.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "tests/tasks/TaskWindowFixture.h"

namespace {

using Requests = std::vector<std::vector<std::string>>;
using Ids = std::vector<std::string>;
using taskwintest::TaskWindowTest;

constexpr int kDaily = TaskManagement::kDailyTab;
// Server times here are whole days of this length plus a second of the day, so 6000 * kDay is a
// midnight UTC.
constexpr int64_t kDay = 86400;

// Fixture for the daily pane. SetUp puts the clock at noon, twelve hours from the rollover, so
// only tests that move the clock see the day change. Saved progress and owned managers are set
// before OpenDaily, since the pane takes them up as it opens.
struct Daily : TaskWindowTest {
    void SetUp() override {
        StartWindow();
        Tables().Install();
        // Noon of a server day.
        GlobalDataManater::Instance().UpdateServerTime(6000 * kDay + 12 * 3600);
    }
    // Five daily tasks of 10 to 50 points on counters "c1".."c5", three to reach each; a
    // maximum of 100 points; the offers of managers 1 to 3 and the last one.
    static worldtest::Tables Tables() {
        worldtest::Tables t;
        for (int i = 1; i <= 5; ++i) {
            const std::string id = std::to_string(i);
            // The five tasks are worth 10 + 20 + 30 + 40 + 50 = 150 points, more than the maximum
            // of 100, so the tests can reach past a full bar. Each one pays 20 diamonds through
            // TaskReward "20".
            t.Row("DailyTask", id, {{"target_param", "c" + id}, {"point", std::to_string(10 * i)}, {"reward_id", "20"}, {"target_num", "3"}});
            t.Row("DailyTaskFacade", id, {{"task_icon", "qw2_rw_icon_daily_shengji"}, {"desc_English", "Task " + id}});
        }
        // An offer names either a reward or a timed effect. Reward "50" shows as "50"; effect 1
        // lasts 1800 seconds and shows as "30 min", effect 2 lasts 3600 and shows as "60 min". The
        // row with manager 0 belongs to nobody and is the one offered when all three managers are
        // owned.
        return t.Row("TaskReward", "20", {{"zuan", "20"}, {"money", "0"}, {"material", "0"}, {"count", "0"}})
            .Row("TaskReward", "50", {{"zuan", "50"}, {"money", "0"}, {"material", "0"}, {"count", "0"}})
            .Row("Cost", "1002", {{"numValue", "100"}})
            .Row("DailyTaskPoint", "1", {{"manager", "1"}, {"reward_id", ""}, {"reward_buff", "1"}, {"reward_icon", "qw2_lx_icon_014_jianshejingli"}})
            .Row("DailyTaskPoint", "2", {{"manager", "2"}, {"reward_id", "50"}, {"reward_buff", "0"}, {"reward_icon", "icon_zuanshi"}})
            .Row("DailyTaskPoint", "3", {{"manager", "3"}, {"reward_id", ""}, {"reward_buff", "2"}, {"reward_icon", "qw2_lx_icon_014_lixianjingli"}})
            .Row("DailyTaskPoint", "4", {{"manager", "0"}, {"reward_id", "50"}, {"reward_buff", "0"}, {"reward_icon", "zjm_diamond"}})
            .Row("LimitEffect", "1", {{"last_secs", "1800"}})
            .Row("LimitEffect", "2", {{"last_secs", "3600"}})
            .Row("UILanguage", "1", {{"name", "minTex"}, {"English", " min"}})
            .Row("UILanguage", "2", {{"name", "dailyTask"}, {"English", "Daily tasks"}});
    }
    // Replaces the player's whole progress for the day: counts by counter name, ids of claimed
    // tasks, and whether the activity reward was taken. Call it before OpenDaily.
    void Day(std::map<std::string, int> counts, Ids claimed, bool rewardTaken = false) {
        auto& player = GlobalDataManater::Instance();
        // Cleared first, as a counter left from the previous case would keep its task claimable.
        player.DayTaskDic.clear();
        for (const auto& [k, v] : counts) player.DayTaskDic[k] = v;
        player.FinishedDayTaskList = std::move(claimed);
        player.ReceiveDayActivityReward = rewardTaken;
    }
    // Returns null if the window did not open, so callers assert on the result before using it.
    EveryDataTaskPane* OpenDaily() {
        TaskManagement* window = Open();
        return window ? window->everyDataTaskPane.Get() : nullptr;
    }
    // Reads the dot on the window's daily tab, so the window has to be open.
    bool DailyDot() const { return Shown(hud->taskManagement->redIcoRt[kDaily]); }
    // Plays the server's answer, which carries the request's id and no task id. The pane has to
    // remember in curSendId which row it asked for. The step afterwards gives the window a frame
    // to settle.
    void Return(const char* id) {
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ServerReturn, {std::string(id)});
        world.Step();
    }
    void Seconds(int n) { world.Seconds(n); }
};

// Claimable rows come first in reverse table order, then open rows and then claimed rows, both in
// table order. With c2 at 3 and c4 at 5, tasks 2 and 4 have reached their target of 3, which gives
// 4, 2, 1, 3, 5.
TEST_F(Daily, RowsComeClaimableFirstThenOpenThenClaimedWithTheirPoints) {
    struct Case {
        const char* name;
        std::map<std::string, int> counts;
        Ids claimed;
        Ids order;
        // Points come from claimed tasks, not from reached ones: claiming 5 and 3 gives 50 + 30 =
        // 80, while two reachable but unclaimed tasks give 0.
        int points;
        // The dot needs a row that can still be claimed, so a reached task that is already claimed
        // does not light it. The full mark depends on the points found at opening.
        bool dot, fullMark;
    } cases[] = {
        {"nothing done", {}, {}, {"1", "2", "3", "4", "5"}, 0, false, false},
        {"two reachable, reverse table order", {{"c2", 3}, {"c4", 5}}, {}, {"4", "2", "1", "3", "5"}, 0, true, false},
        {"claimed rows last in table order", {{"c2", 3}, {"c3", 3}, {"c5", 3}}, {"5", "3"}, {"2", "1", "4", "3", "5"}, 80, true, false},
        {"claimed and nothing else to take", {{"c1", 3}}, {"1"}, {"2", "3", "4", "5", "1"}, 10, false, false},
        {"the bar found full", {}, {"1", "2", "3", "4"}, {"5", "1", "2", "3", "4"}, 100, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Day(c.counts, c.claimed);
        EveryDataTaskPane* pane = OpenDaily();
        ASSERT_NE(pane, nullptr);
        TaskManagement& window = *hud->taskManagement.Get();
        EXPECT_EQ(RowIds(window, kDaily), c.order);
        EXPECT_EQ(pane->curPoint, c.points);
        EXPECT_EQ(DailyDot(), c.dot);
        EXPECT_EQ(pane->isRedIco, c.dot);
        EXPECT_EQ(Shown(pane->alreadyReceivedTextRt), c.fullMark);
        for (TaskMessageItem* row : Rows(window, kDaily)) {
            const bool claimed = std::find(c.claimed.begin(), c.claimed.end(), row->taskId) != c.claimed.end();
            EXPECT_EQ(row->isAlreadyGet, claimed) << row->taskId;
            // An open row keeps its button even when its target is not reached; claiming is what
            // hides it.
            EXPECT_EQ(Shown(row->getButton), !claimed) << row->taskId;
        }
        // rfind with position 0 can match only at the start, so this tests the prefix and ignores
        // whatever follows it in the name.
        EXPECT_EQ(Rows(window, kDaily)[0]->gameObject().Name().rfind("taskMessageItem", 0), 0u);
        // The window is closed and a frame passes, so the next case opens it afresh from its own
        // progress.
        hud->EscTaskManagement("taskManagement");
        world.Step();
    }
}

// The fill is points / 100, held at 1, and the mask offset is 0.5 minus the fill. Tasks 1 and 2
// give 30 points, a fill of 0.3 and an offset of 0.2; 150 points give 1 and -0.5. The text is not
// held back and shows 150.
TEST_F(Daily, TheBarFillsWithThePointsAndStaysFullPastTheMaximum) {
    struct Case {
        const char* name;
        Ids claimed;
        const char* text;
        float fill, mask;
    } cases[] = {
        {"empty", {}, "( <color=#d7173c>0</color>/100 )", 0, 0.5f},
        {"thirty of a hundred", {"1", "2"}, "( <color=#d7173c>30</color>/100 )", 0.3f, 0.2f},
        {"full", {"1", "2", "3", "4"}, "( <color=#d7173c>100</color>/100 )", 1, -0.5f},
        {"past the maximum", {"1", "2", "3", "4", "5"}, "( <color=#d7173c>150</color>/100 )", 1, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Day({}, c.claimed);
        EveryDataTaskPane* pane = OpenDaily();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->energyProgressText->text, c.text);
        EXPECT_FLOAT_EQ(pane->progressIco->fillAmount, c.fill);
        ASSERT_TRUE(pane->curMaterial);
        // Compared with a tolerance, because the offset is worked out in floating point.
        EXPECT_NEAR(pane->curMaterial->GetTextureOffset("_Mask").y, c.mask, 1e-6);
        EXPECT_EQ(pane->curMaterial->GetTextureOffset("_Mask").x, 0);
        hud->EscTaskManagement("taskManagement");
        world.Step();
    }
}

TEST_F(Daily, ThePoolEffectSitsInItsPlaceHiddenAndEmptyWithItsOwnMaterial) {
    Day({}, {});
    EveryDataTaskPane* pane = OpenDaily();
    ASSERT_NE(pane, nullptr);
    engine::SceneObject* effect = pane->noFinishEff.Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().Parent(), &pane->bgRt->transform());
    // Sibling order decides what is drawn over what in the UI, so the place among the children
    // matters as well as the parent.
    EXPECT_EQ(effect->transform().SiblingIndex(), 1);
    EXPECT_EQ(effect->transform().LocalPosition(), (engine::Vector3{16, -258, -600}));
    EXPECT_FALSE(effect->ActiveSelf());
    auto* renderer = effect->transform().Find("shuijing/shiuijingdi")->gameObject().GetComponent<engine::ParticleSystemRenderer>();
    // The pane moves the mask through curMaterial, so the renderer must hold that very material or
    // the pool would not follow the points.
    EXPECT_EQ(renderer->sharedMaterial(), pane->curMaterial) << "the renderer's own copy";
    EXPECT_EQ(pane->curMaterial->GetTextureOffset("_Mask"), (engine::Vector2{0, 0.5f}));
}

// The offer is the first row, in table order, whose manager is not owned. With 1 and 3 owned that
// is row 2. An entry whose value is false counts as not owned, so the presence of a key is not
// enough.
TEST_F(Daily, TheRewardOnOfferFollowsTheManagersOwned) {
    struct Case {
        const char* name;
        std::map<int, bool> owned;
        const char* amount;
        const char* icon;
    } cases[] = {
        {"none owned: the first row's timed effect", {}, "30 min", "qw2_lx_icon_014_jianshejingli"},
        {"managers 1 and 3: the row of manager 2", {{1, true}, {3, true}}, "50", "icon_zuanshi"},
        {"managers 1 and 2: a timed effect of an hour", {{1, true}, {2, true}}, "60 min", "qw2_lx_icon_014_lixianjingli"},
        {"all three: the last row", {{1, true}, {2, true}, {3, true}}, "50", "zjm_diamond"},
        {"a manager listed as not owned", {{1, false}, {2, true}, {3, true}}, "30 min", "qw2_lx_icon_014_jianshejingli"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalDataManater::Instance().m_dicManagerData = c.owned;
        Day({}, {});
        EveryDataTaskPane* pane = OpenDaily();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->timeValText->text, c.amount);
        ASSERT_TRUE(pane->timeIco->sprite);
        EXPECT_EQ(pane->timeIco->sprite->name, c.icon);
        hud->EscTaskManagement("taskManagement");
        world.Step();
    }
}

TEST_F(Daily, NoOfferWhenEveryListedManagerIsOwnedButNotAllThree) {
    // Only manager 1's row: owning it but not the other two leaves nothing to offer.
    worldtest::Tables()
        .Row("DailyTask", "1", {{"target_param", "c1"}, {"point", "10"}, {"reward_id", "20"}, {"target_num", "3"}})
        .Row("DailyTaskPoint", "1", {{"manager", "1"}, {"reward_id", "50"}, {"reward_buff", "0"}, {"reward_icon", "icon_zuanshi"}})
        .Row("TaskReward", "50", {{"zuan", "50"}})
        .Row("Cost", "1002", {{"numValue", "100"}})
        .Install();
    // The search finds no row with an unowned manager, and the fallback to the last row needs all
    // three managers, so the amount stays empty.
    GlobalDataManater::Instance().m_dicManagerData = std::map<int, bool>{{1, true}};
    Day({}, {});
    EveryDataTaskPane* pane = OpenDaily();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->timeValText->text, "");
    EXPECT_EQ(pane->timeIco->sprite->name, "icon_zuanshi") << "the template's icon stays";
}

// Follows two claims from click to answer. The click sends the request and remembers the row; the
// answer marks it claimed, adds its points and moves it to its place among the claimed rows.
TEST_F(Daily, ADailyClaimSendsTheCounterAndItsAnswerMovesTheRowDown) {
    auto& player = GlobalDataManater::Instance();
    // A known start value for the number sent along with requests. It goes out as it stands and is
    // then raised by one, so the first claim carries 7 and the second 8.
    player.addId = 7;
    Day({{"c2", 3}, {"c4", 3}}, {});
    EveryDataTaskPane* pane = OpenDaily();
    ASSERT_NE(pane, nullptr);
    TaskManagement& window = *hud->taskManagement.Get();
    ASSERT_EQ(RowIds(window, kDaily), (Ids{"4", "2", "1", "3", "5"}));
    // The pointer is kept across the answer: the row object is moved in the list and not built
    // anew, so it can be checked again below.
    TaskMessageItem* four = Rows(window, kDaily)[0];
    four->getButton->Click();
    EXPECT_EQ(Sent("7030"), (Requests{{"7030", "7", "4"}}));
    EXPECT_EQ(player.addId, 8);
    EXPECT_EQ(pane->curSendId, "4");
    EXPECT_EQ(window.curTaskMessageItem.Get(), four);

    // The gain effect of the claim is the row's diamonds.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {std::string("7030")});
    // Task 4 pays through TaskReward "20", hence 20 diamonds, although it is worth 40 points.
    EXPECT_EQ(hud->CurAddDiamondVal, 20);
    world.Step();
    Return("7030");
    EXPECT_EQ(RowIds(window, kDaily), (Ids{"2", "1", "3", "5", "4"}));
    EXPECT_TRUE(four->isAlreadyGet);
    EXPECT_EQ(pane->curPoint, 40);
    EXPECT_TRUE(DailyDot()) << "row 2 can still be claimed";

    Rows(window, kDaily)[0]->getButton->Click();
    EXPECT_EQ(Sent("7030").back(), (std::vector<std::string>{"7030", "8", "2"}));
    Return("7030");
    // 40 from the first claim plus 20 for task 2.
    EXPECT_EQ(pane->curPoint, 60);
    EXPECT_FALSE(DailyDot()) << "nothing left to claim";
    EXPECT_FALSE(pane->isRedIco);

    // An answer for a row that is not listed moves nothing.
    pane->curSendId = "99";
    const Ids before = RowIds(window, kDaily);
    Return("7030");
    EXPECT_EQ(RowIds(window, kDaily), before);
    EXPECT_EQ(pane->curPoint, 60);
}

TEST_F(Daily, TheActivityRewardIsSentOnlyWithAFullBarAndShowsAsReceived) {
    auto& player = GlobalDataManater::Instance();
    // With all three managers owned the offer is the last row, a plain reward of 50 diamonds,
    // which the gain effect can count.
    player.m_dicManagerData = std::map<int, bool>{{1, true}, {2, true}, {3, true}};
    player.addId = 3;
    Day({}, {"1", "2", "3"});
    EveryDataTaskPane* pane = OpenDaily();
    ASSERT_NE(pane, nullptr);
    // Below the maximum a click sends nothing, uses up no request number and leaves the button
    // active.
    pane->energyProgressIcoBut->Click();
    EXPECT_TRUE(Sent("7031").empty()) << "60 of 100 points";
    EXPECT_EQ(player.addId, 3);
    EXPECT_TRUE(pane->energyProgressIcoBut->interactable);
    EXPECT_FALSE(Shown(pane->alreadyReceivedText));
    hud->EscTaskManagement("taskManagement");
    world.Step();

    Day({}, {"1", "2", "3", "4"});
    pane = OpenDaily();
    ASSERT_NE(pane, nullptr);
    pane->energyProgressIcoBut->Click();
    // The click itself does not lock the button, so the second tap goes out with the next number,
    // 4. The button is locked by the answer further down.
    pane->energyProgressIcoBut->Click();
    EXPECT_EQ(Sent("7031"), (Requests{{"7031", "3"}, {"7031", "4"}})) << "a second tap sends again";
    EXPECT_EQ(player.addId, 5);
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {std::string("7031")});
    EXPECT_EQ(hud->CurAddDiamondVal, 50);
    Return("7031");
    EXPECT_TRUE(Shown(pane->alreadyReceivedText));
    EXPECT_FALSE(pane->energyProgressIcoBut->interactable);
    // Being disabled is not enough: the image must also take the HUD's gray material.
    EXPECT_EQ(pane->energyProgressIcoBut->GetComponent<engine::Image>()->material, hud->curUiGray);
    hud->EscTaskManagement("taskManagement");
    world.Step();

    // Claimed earlier today: the window opens with the reward received.
    Day({}, {"1", "2", "3", "4"}, true);
    pane = OpenDaily();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(Shown(pane->alreadyReceivedText));
    EXPECT_FALSE(pane->energyProgressIcoBut->interactable);
}

TEST_F(Daily, ATimedRewardGivesNoDiamondsToCount) {
    // With no manager owned the first row is offered, a timed effect with no diamonds in it.
    GlobalDataManater::Instance().m_dicManagerData = std::map<int, bool>{};
    Day({}, {"1", "2", "3", "4"});
    EveryDataTaskPane* pane = OpenDaily();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->timeValText->text, "30 min");
    // A leftover value that is not zero, so the check below proves that EffectEnter writes the 0
    // itself.
    hud->CurAddDiamondVal = 9;
    pane->EffectEnter();
    EXPECT_EQ(hud->CurAddDiamondVal, 0);
}

// Two seconds before midnight the countdown reads 1, then 0, and the rebuild comes on the tick
// after that. It empties the saved progress as well as the rows, the bar, the dot and the received
// marks.
TEST_F(Daily, TheCountdownRunsToMidnightUtcAndTheNewDayRebuildsThePane) {
    auto& player = GlobalDataManater::Instance();
    player.UpdateServerTime(6000 * kDay + kDay - 2);  // 23:59:58
    // Tasks 1 to 4 make exactly 100 points and task 5 can still be claimed, so the bar, the dot
    // and the received marks are all on and each has something to lose at midnight.
    Day({{"c1", 3}, {"c5", 3}}, {"1", "2", "3", "4"}, true);
    EveryDataTaskPane* pane = OpenDaily();
    ASSERT_NE(pane, nullptr);
    TaskManagement& window = *hud->taskManagement.Get();
    ASSERT_EQ(RowIds(window, kDaily), (Ids{"5", "1", "2", "3", "4"}));
    ASSERT_TRUE(DailyDot());
    ASSERT_TRUE(Shown(pane->alreadyReceivedTextRt));
    EXPECT_EQ(pane->timeText->text, "") << "first written a second after the start";
    Seconds(1);
    EXPECT_EQ(pane->timeText->text, "00:00:01");
    Seconds(1);
    EXPECT_EQ(pane->timeText->text, "00:00:00");
    EXPECT_EQ(RowIds(window, kDaily), (Ids{"5", "1", "2", "3", "4"})) << "still the old day";
    Seconds(1);
    EXPECT_EQ(pane->timeText->text, "00:00:00");
    // With no claims and no counts the rows fall back to plain table order.
    EXPECT_EQ(RowIds(window, kDaily), (Ids{"1", "2", "3", "4", "5"}));
    for (TaskMessageItem* row : Rows(window, kDaily)) {
        EXPECT_FALSE(row->isAlreadyGet);
        EXPECT_FALSE(row->isCanGet) << "today's counts are gone";
    }
    EXPECT_TRUE(player.FinishedDayTaskList.empty());
    EXPECT_TRUE(player.DayTaskDic.empty());
    EXPECT_FALSE(player.ReceiveDayActivityReward);
    EXPECT_EQ(pane->curPoint, 0);
    EXPECT_EQ(pane->energyProgressText->text, "( <color=#d7173c>0</color>/100 )");
    EXPECT_EQ(pane->curMaterial->GetTextureOffset("_Mask"), (engine::Vector2{0, 0.5f}));
    EXPECT_FALSE(DailyDot());
    EXPECT_FALSE(Shown(pane->alreadyReceivedText));
    EXPECT_FALSE(Shown(pane->alreadyReceivedTextRt)) << "the full bar was the old day's";
    EXPECT_TRUE(pane->energyProgressIcoBut->interactable);
    // More ticks must neither start a new countdown nor rebuild again; the list still holds five
    // rows and not ten.
    Seconds(3);
    EXPECT_EQ(pane->timeText->text, "00:00:00") << "until the window opens again";
    EXPECT_EQ(Rows(window, kDaily).size(), 5u);
}

// The text is 86400 minus the second of the day, less the one second that passes. For 3661, or
// 01:01:01, that leaves 82738 seconds, which is 22:58:58.
TEST_F(Daily, TheCountdownShowsHoursMinutesAndSecondsLeftOfTheServerDay) {
    struct Case {
        int64_t secondOfDay;
        const char* after1s;
    } cases[] = {{12 * 3600, "11:59:59"}, {0, "23:59:59"}, {3600 + 61, "22:58:58"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after1s);
        GlobalDataManater::Instance().UpdateServerTime(6000 * kDay + c.secondOfDay);
        Day({}, {});
        EveryDataTaskPane* pane = OpenDaily();
        ASSERT_NE(pane, nullptr);
        // The text is first written a second after opening, so there is nothing to compare before
        // this.
        Seconds(1);
        EXPECT_EQ(pane->timeText->text, c.after1s);
        hud->EscTaskManagement("taskManagement");
        world.Step();
    }
}

}  // namespace
