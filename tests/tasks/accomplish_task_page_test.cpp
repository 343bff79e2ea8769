// The achievement page in the task window over the shipped page, row and effect templates,
// with the HUD routing the server's answers to it: the group's rows, progress and reward
// slots, the order of the rows, the tab's red dot, a single claim ("7055") and the group
// claim ("7054") with their effects, new counters, and the slide to the next group.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "startup/assets/AssetManager.h"
#include "support/BusRecorder.h"
#include "support/ShippedContent.h"
#include "tasks/AccomplishTaskPage.h"
#include "tasks/AchieveGroupData.h"
#include "tasks/TaskManagement.h"
#include "tasks/TaskMessageItem.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/tasks/TaskWindowFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

using Json = nlohmann::ordered_json;
using Ids = std::vector<std::string>;

// The fixture for the tests below. Groups writes the tables, Open feeds in the player's state and
// opens the window, and Close ends a case so that the next can open afresh. The window, page and
// dot pointers are for use between Open and Close.
struct AchievementPage : taskwintest::TaskWindowTest {
    TaskManagement* window = nullptr;
    AccomplishTaskPage* page = nullptr;
    engine::RectTransform* dot = nullptr;

    void SetUp() override {
        StartWindow();
        Groups("1_100#2_20#3_101");
        world.Step();
        // Drops what the setup logged, so that TearDown judges the lines that come after it.
        world.Log().Clear();
    }
    void TearDown() override {
        // The page and the achievement messages run without an error line (the window's
        // other panes have no tables here and say so).
        for (const auto& e : world.Log().Entries())
            if (e.level == engine::LogLevel::Error && e.text.rfind("EveryDataTaskPane", 0) != 0) ADD_FAILURE() << e.text;
        // A search from position 0 with rfind matches at the start of the text alone, so an error
        // that merely mentions the pane further on still fails the test above.
        EXPECT_FALSE(world.Log().Contains("fire error:"));
    }

    // Group 11 of three (counters 5, 6 and 5 again), whose reward cell is given, then group 12
    // of five, the map's last.
    void Groups(const std::string& reward) {
        // A reward cell joins pieces of kind_value with "#": kind 1 is cash, 2 diamonds and 3 a
        // material, whose value is a MaterialFacade id and whose amount comes from the count cell.
        // 901 and 903 share counter 5 with targets 10 and 20, 902 needs 3 on counter 6, and 904 to
        // 908 need 1 to 5 on counter 7.
        worldtest::Tables()
            .Row("AchievementGroup", "11", {{"group_id", "11"}, {"scene_id", "1"}, {"reward", reward}, {"task_list", "901#902#903"}, {"count", "4"}})
            .Row("AchievementGroup", "12", {{"group_id", "12"}, {"scene_id", "1"}, {"reward", "1_300"}, {"task_list", "904#905#906#907#908"}, {"count", "0"}})
            .Row("Achievement", "901", Sub("5", "10", "1", "7"))
            .Row("Achievement", "902", Sub("6", "3", "2", "2"))
            .Row("Achievement", "903", Sub("5", "20", "3", "1"))
            .Row("Achievement", "904", Sub("7", "1", "1", "5"))
            .Row("Achievement", "905", Sub("7", "2", "1", "5"))
            .Row("Achievement", "906", Sub("7", "3", "1", "5"))
            .Row("Achievement", "907", Sub("7", "4", "1", "5"))
            .Row("Achievement", "908", Sub("7", "5", "1", "5"))
            .Row("MaterialFacade", "101", {{"icon_normal", "icon_material_flour"}})
            .Row("UILanguage", "1", {{"name", "receive"}, {"English", "Receive"}})
            .Install();
    }
    // The arguments are the counter's type, the target to reach, then the reward's kind and
    // amount: Sub("6", "3", "2", "2") asks for 3 on counter 6 and pays 2 diamonds.
    static worldtest::Cells Sub(const char* type, const char* target, const char* kind, const char* value) {
        return {{"target_type", type}, {"target_value", target}, {"reward_type", kind}, {"reward_value", value},
                {"dec_English", std::string("goal ") + target}, {"icon", "qw2_cj_icon_001_shengji"}};
    }

    // The map's achievements as the login gives them, then the task window as the main
    // screen's task button opens it, on its achievement tab; the page once it has run.
    AccomplishTaskPage* Open(const Json& counters, std::vector<int> claimed, std::vector<int> finished = {}) {
        // The player's state is in place before the window opens, so the page's first fill already
        // shows the case under test.
        GlobalDataManater::Instance().FinishSubAchieves = claimed;
        GlobalDataManater::Instance().FinishAchieveGroups = finished;
        Map().InitAchieveGroup(Json{{"v", counters}}, finished, claimed);
        // Qualified because this struct's own Open hides the base's.
        window = TaskWindowTest::Open();
        if (!window) return nullptr;
        window->LabelPageOnClick(TaskManagement::kAchievementTab);
        world.Seconds(0.25);
        page = window->accomplishTask.Get();
        // The third dot belongs to the achievement tab. Any other number of dots leaves it null,
        // and Open then returns null.
        dot = window->redIcoRt.size() == 3 ? window->redIcoRt[2].Get() : nullptr;
        // Null when either is missing, so the ASSERT_NE around Open also protects later uses of
        // the page and the dot.
        return page && dot ? page : nullptr;
    }
    void Close() {
        if (window) hud->EscTaskManagement("taskManagement");
        // Gives the closing a frame to run before another case opens the window.
        world.Step();
        window = nullptr;
        page = nullptr;
    }
    using TaskWindowTest::Shown;
    // For plain pointers. On its own it would hide the base's overloads for Ref, which the using
    // declaration above keeps in reach.
    static bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }
    bool DotShown() const { return dot && dot->gameObject().ActiveInHierarchy(); }

    // The order in the page's own record; ListedIds reads the order in the scene, and the ordering
    // test demands that the two agree.
    Ids RowIds() const {
        Ids ids;
        for (const auto& r : page->Rows())
            if (TaskMessageItem* item = r.Get()) ids.push_back(item->GetId());
        return ids;
    }
    TaskMessageItem* Row(const std::string& id) const {
        for (const auto& r : page->Rows())
            if (TaskMessageItem* item = r.Get(); item && item->GetId() == id) return item;
        return nullptr;
    }
    // The rows under the list, in sibling order.
    Ids ListedIds() const {
        Ids ids;
        engine::Transform& content = page->contentTf->transform();
        // Rows being destroyed are passed over, so a replaced group's leftovers do not count as
        // listed.
        for (int i = 0; i < content.ChildCount(); ++i)
            if (auto* item = content.GetChild(i)->gameObject().GetComponent<TaskMessageItem>(); item && !item->gameObject().IsDestroying())
                ids.push_back(item->GetId());
        return ids;
    }
    engine::Text* SlotText(int slot) const {
        // In a reward slot, child 0 is the icon and child 1 the amount.
        return page->awardRt[slot]->transform().GetChild(1)->gameObject().GetComponent<engine::Text>();
    }
    // The cases expect offsets from -0.5 to 0.5, so -99 makes a missing material fail the
    // comparison instead of crashing the test.
    float MaskOffset() const { return page->curMaterial ? page->curMaterial->GetTextureOffset("_Mask").y : -99.f; }
    // Sends the message and runs one frame, so callers see the state after the page has had its
    // turn.
    void Fire(const char* msg, std::vector<std::any> args = {}) {
        MsgDispatcher::GetInstance().Fire(msg, std::move(args));
        world.Step();
    }
};

TEST_F(AchievementPage, ShowsTheGroupsProgressAndRewardSlots) {
    struct Case {
        const char* name;
        Json counters;
        std::vector<int> claimed;
        std::vector<int> finished;
        const char* progress;
        float fill, mask;
        bool claimable;
    } cases[] = {
        {"nothing claimed", Json::object(), {}, {}, "(0/3)", 0, 0.5f, false},
        {"one of three", Json{{"6", "3"}}, {902}, {}, "(1/3)", 1.f / 3, 0.5f - 1.f / 3, false},
        {"two of five", Json::object(), {904, 906}, {11}, "(2/5)", 0.4f, 0.1f, false},
        {"all three", Json::object(), {901, 902, 903}, {}, "(3/3)", 1, -0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 11 in the finished list the page shows group 12, which is why that case counts out
        // of five.
        ASSERT_NE(Open(c.counters, c.claimed, c.finished), nullptr);
        // Progress counts claimed achievements, not reached ones: the last case has no counters at
        // all and still reads (3/3).
        EXPECT_EQ(page->groupProgress->text, c.progress);
        EXPECT_NEAR(page->progressBarState->fillAmount, c.fill, 1e-5);
        // The mask moves down as the bar fills, at 0.5 minus the fill: two of five gives 0.5 - 0.4
        // = 0.1, and a full bar -0.5.
        EXPECT_NEAR(MaskOffset(), c.mask, 1e-5);
        EXPECT_TRUE(Shown(page->noFinishEff)) << "the progress effect shows on its tab";
        EXPECT_EQ(page->getButton->interactable, c.claimable);
        // The progress text gives way once the group's reward can be claimed.
        EXPECT_EQ(Shown(page->groupProgress), !c.claimable);
        Close();
    }

    // Cash and diamonds show their amounts; the material shows its icon and the group's count.
    ASSERT_NE(Open(Json::object(), {}), nullptr);
    EXPECT_EQ(page->groupContentId, "11");
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(Shown(&page->awardRt[slot]->gameObject())) << slot;
    EXPECT_EQ(SlotText(0)->text, "100");
    EXPECT_EQ(SlotText(1)->text, "20");
    // The 4 is the group's count cell; the 101 in the reward names the material.
    EXPECT_EQ(SlotText(2)->text, "4");
    auto* icon = page->awardRt[2]->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    ASSERT_TRUE(icon->sprite);
    // Found through the material's row: 3_101 leads to MaterialFacade 101 and its icon_normal.
    EXPECT_EQ(icon->sprite->name, "icon_material_flour");
    window->LabelPageOnClick(TaskManagement::kMainTab);
    EXPECT_FALSE(Shown(page->noFinishEff)) << "and goes with it";
    Close();

    // A reward cell with a piece that does not split in two and a kind the page does not know.
    Groups("1_100#bad#9_5");
    ASSERT_NE(Open(Json::object(), {}), nullptr);
    EXPECT_TRUE(Shown(&page->awardRt[0]->gameObject()));
    // A piece that cannot be used hides its own slot; the 1_100 ahead of it still shows.
    EXPECT_FALSE(Shown(&page->awardRt[1]->gameObject()));
    EXPECT_FALSE(Shown(&page->awardRt[2]->gameObject()));
}

// Rows that are reached but not yet claimed move to the front, and the rest follow; both parts
// keep the order of the group's task list.
TEST_F(AchievementPage, ReachedRowsComeFirstInListOrder) {
    struct Case {
        const char* name;
        Json counters;
        std::vector<int> claimed;
        Ids order;
    } cases[] = {
        {"none reached", Json::object(), {}, {"901", "902", "903"}},
        {"the last reached", Json{{"5", "25"}}, {901}, {"903", "901", "902"}},
        {"two reached", Json{{"5", "10"}, {"6", "3"}}, {}, {"901", "902", "903"}},
        {"second and third", Json{{"5", "20"}, {"6", "5"}}, {901}, {"902", "903", "901"}},
        {"claimed rows stay in place", Json{{"6", "3"}}, {901, 903}, {"902", "901", "903"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With counter 5 at 25 and 901 claimed, 903 is the one row waiting (25 is past 20), so it
        // leads and 901 and 902 follow. A claimed row gets no place in front, however high its
        // counter.
        ASSERT_NE(Open(c.counters, c.claimed), nullptr);
        EXPECT_EQ(RowIds(), c.order);
        EXPECT_EQ(ListedIds(), c.order);
        Close();
    }
}

// The dot stands for something to collect: a reached row not yet claimed, or the group's reward
// once its rows are all claimed. Counter 5 at 9 is one short of 901's target, so the first case
// shows none.
TEST_F(AchievementPage, TheTabsRedDotShowsWhatCanBeClaimed) {
    struct Case {
        const char* name;
        Json counters;
        std::vector<int> claimed;
        std::vector<int> finished;
        bool dot;
    } cases[] = {
        {"nothing reached", Json{{"5", "9"}}, {}, {}, false},
        {"two claimed, the third reached", Json{{"5", "20"}}, {901, 902}, {}, true},
        {"a reached one unclaimed", Json{{"6", "3"}}, {}, {}, true},
        {"all claimed: the group reward waits", Json::object(), {901, 902, 903}, {}, true},
        {"the map's last group, finished", Json{{"7", "9"}}, {904, 905, 906, 907, 908}, {11, 12}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open(c.counters, c.claimed, c.finished), nullptr);
        EXPECT_EQ(DotShown(), c.dot);
        EXPECT_EQ(page->starRedActive, c.dot);
                if (c.dot) {
            // Hiding the dot does not change the rule behind it, so the page's next frame turns it
            // on again.
            page->SetStarRedNoActive();
            EXPECT_FALSE(DotShown());
            world.Step();
            EXPECT_TRUE(DotShown()) << "back the next frame while the rule holds";
        }
        Close();
    }
    // The finished last group keeps its claim button, inert.
    ASSERT_NE(Open(Json::object(), {904, 905, 906, 907, 908}, {11, 12}), nullptr);
    EXPECT_TRUE(Shown(page->getButton));
    EXPECT_FALSE(page->getButton->interactable);
}

TEST_F(AchievementPage, ASubAchievementIsClaimedAndMarkedReceived) {
    // Counter 5 at 12 reaches 901 (10) but not 903 (20), and counter 6 at 3 reaches 902, so two
    // rows can be claimed.
    ASSERT_NE(Open(Json{{"5", "12"}, {"6", "3"}}, {}), nullptr);
    TaskMessageItem* cash = Row("901");
    TaskMessageItem* diamonds = Row("902");
    ASSERT_TRUE(cash && diamonds);
    ASSERT_TRUE(cash->getButton->Click());
    ASSERT_TRUE(diamonds->getButton->Click());
    // Each message is its code and the achievement's id, sent in the order of the taps.
    EXPECT_EQ(Sent("7055"), (std::vector<Ids>{{"7055", "901"}, {"7055", "902"}})) << "no request counter";
    EXPECT_EQ(page->GetItem.Get(), diamonds) << "the row tapped last waits";

    // The server books the diamonds: the HUD takes the row's amount for its gain effect.
    hud->CurAddDiamondVal = hud->CurAddGreenBackVal = 0;
    // The message names the claim but no amount; that comes from the waiting row. 902 pays 2
    // diamonds, so the cash gain stays 0 even though 901 was tapped as well.
    Fire(GameEvents::Msg_updateMapValue, {std::string("7055")});
    EXPECT_EQ(hud->CurAddDiamondVal, 2);
    EXPECT_EQ(hud->CurAddGreenBackVal, 0);

    // The claimed list: the row shows its received mark and the group its progress.
    GlobalDataManater::Instance().UpdateFinishSubAchieve({"a055", "7055", "[902]"});
    world.Step();
    EXPECT_TRUE(Shown(diamonds->alreadyReceivedIco));
    EXPECT_FALSE(Shown(diamonds->getButton));
    EXPECT_FALSE(diamonds->isCanGet);
    // A tap by itself counts for nothing: 901 was sent too, but the server has confirmed just one
    // of the three.
    EXPECT_EQ(page->groupProgress->text, "(1/3)");
    EXPECT_TRUE(DotShown()) << "901 still waits";
    EXPECT_FALSE(Shown(cash->alreadyReceivedIco));
}

// Claiming the group sends its id and hands the HUD the cash and diamond amounts from the reward
// cell.
TEST_F(AchievementPage, TheGroupClaimPlaysTheGainOfItsRewards) {
    struct Case {
        const char* reward;
        double cash, diamonds;
    } cases[] = {
        {"1_100", 100, 0},
        {"2_20", 0, 20},
        {"3_101", 0, 0},  // a material: nothing flies to the counters
        {"1_100#2_20#3_101", 100, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        Groups(c.reward);
        ASSERT_NE(Open(Json::object(), {901, 902, 903}), nullptr);
        ASSERT_TRUE(page->getButton->interactable);
        // Sent messages pile up over the cases, so the check is for one more than before.
        const size_t before = Sent("7054").size();
        ASSERT_TRUE(page->getButton->Click());
        ASSERT_EQ(Sent("7054").size(), before + 1);
        EXPECT_EQ(Sent("7054").back(), (Ids{"7054", "11"}));
        hud->CurAddDiamondVal = hud->CurAddGreenBackVal = 0;
        // Fired directly, not through Fire, so that the gains are read before another frame can
        // use them up.
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {std::string("7054")});
        // From 1_100#2_20#3_101 the HUD gets 100 cash and 20 diamonds, and the material adds to
        // neither.
        EXPECT_EQ(hud->CurAddGreenBackVal, c.cash);
        EXPECT_EQ(hud->CurAddDiamondVal, c.diamonds);
        world.Step();
        Close();
    }
}

TEST_F(AchievementPage, NewCountersRefillTheRowsAndAnnounceACrossingOutsideTheTutorial) {
    struct Case {
        const char* name;
        bool tutorial;
        Ids announced;
    } cases[] = {
        {"in the game", false, {"901"}},
        {"during the tutorial", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counter 5 starts at 4, below the targets of 901 and 903, so the pushes below make the
        // crossing.
        ASSERT_NE(Open(Json{{"5", "4"}}, {}), nullptr);
        TaskMessageItem* row = Row("901");
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->isCanGet);
        EXPECT_FALSE(page->starRedActive);
        // A static flag shared by all cases. It is put back before the checks, and no ASSERT may
        // come in between, since that would leave the test with the flag still set.
        Tutorial::TutorialManager::IsTutorial = c.tutorial;
        // Made after the page has opened, so it records just what the pushes cause.
        testsupport::BusRecorder crossings{GameEvents::Msg_FinishSubAchieve};
        // The server's counter pushes for map 1, type 5: 10 reaches 901's target, 12 is past it.
        GlobalDataManater::Instance().UpdateRequestData({"a00a", "0", "0", "1", "114", "1#5#0#10"});
        world.Step();
        // Goes from 10 to 12, both at or above 901's target, so it must not announce the row a
        // second time.
        GlobalDataManater::Instance().UpdateRequestData({"a00a", "0", "0", "1", "114", "1#5#0#12"});
        world.Step();
        Tutorial::TutorialManager::IsTutorial = false;
        Ids announced;
        for (const auto& e : crossings.entries) announced.push_back(std::any_cast<std::string>(e.args.at(0)));
        // The tutorial silences the announcement and nothing else: the row, its progress and the
        // dot below are the same in both cases.
        EXPECT_EQ(announced, c.announced);
        EXPECT_EQ(Row("901"), row) << "the same row, filled again";
        EXPECT_EQ(row->CurAchieveData().CurValue, 12);
        EXPECT_TRUE(row->isCanGet);
        // The text stops at the target, 10/10, while the row's data keeps the real count of 12.
        // 903 reads the same counter against 20 and shows 12/20.
        EXPECT_EQ(row->progressSum->text, "( 10/10 )");
        EXPECT_EQ(Row("903")->progressSum->text, "( 12/20 )");
        EXPECT_TRUE(page->starRedActive);
        EXPECT_TRUE(DotShown());
        Close();
    }
}

// Follows one change of group through time: the moment the server reports it, the slide, the
// clean-up after it, and then a change with no further group to go to.
TEST_F(AchievementPage, AFinishedGroupSlidesOutAndTheNextSlidesIn) {
    // Group 11 is fully claimed, and counter 7 at 2 already reaches 904 (target 1) and 905 (target
    // 2) of the group to come.
    ASSERT_NE(Open(Json{{"7", "2"}}, {901, 902, 903}), nullptr);
    world.Step(2);  // laid out by the list
    // Copied because the page replaces its own list. A Ref turns empty once its object is
    // destroyed, which is how the end of the old rows is seen later.
    std::vector<engine::Ref<TaskMessageItem>> old = page->Rows();
    std::vector<engine::Rect> placed;
    // Canvas positions do not depend on the anchors, so they can be compared after the rows have
    // been anchored anew.
    for (const auto& r : old) placed.push_back(r->GetComponent<engine::RectTransform>()->CanvasRect());
    ASSERT_EQ(placed.size(), 3u);
    ASSERT_GT(placed[0].y, placed[1].y) << "listed top down";

    // The server reports group 11 finished: 12, of five, becomes current.
    GlobalDataManater::Instance().UpdateFinishAchieveGroups({"a054", "7054", "[11]"});
    EXPECT_TRUE(page->isRefresh);
    // Scrolling and the layout group are off during the slide, as the layout would otherwise put
    // the rows back in its own places.
    EXPECT_FALSE(page->curScrollRect->enabled());
    EXPECT_FALSE(page->verticalGroup->enabled());
    EXPECT_EQ(page->groupContentId, "12");
    EXPECT_EQ(page->groupProgress->text, "(0/5)");
    EXPECT_FALSE(page->getButton->interactable);
    EXPECT_EQ(RowIds(), (Ids{"904", "905", "906", "907", "908"})) << "904 and 905 are reached";
    // The old rows are anchored at the list's centre where they stood, and start sliding left.
    std::vector<engine::Vector2> from;
    for (size_t i = 0; i < old.size(); ++i) {
        SCOPED_TRACE(i);
        auto* rt = old[i]->GetComponent<engine::RectTransform>();
        EXPECT_EQ(rt->anchorMin, (engine::Vector2{0.5f, 0.5f}));
        const engine::Rect now = rt->CanvasRect();
        // The anchors have changed but the row must not jump on screen, so its canvas position
        // stays equal to the one noted before.
        EXPECT_NEAR(now.x, placed[i].x, 1e-2);
        EXPECT_NEAR(now.y, placed[i].y, 1e-2);
        from.push_back(rt->anchoredPosition);
    }
    // The new rows start 900 to the right of the old rows' places; the two extra ones below
    // them at the old spacing.
    const float step = from[0].y - from[1].y;
    for (size_t i = 0; i < page->Rows().size(); ++i) {
        SCOPED_TRACE(i);
        auto* rt = page->Rows()[i]->GetComponent<engine::RectTransform>();
        // With three old rows, the fourth new row lies one step below the last old one and the
        // fifth two steps: for i = 4, 4 - 3 + 1 = 2.
        const float y = i < from.size() ? from[i].y : from.back().y - step * static_cast<float>(i - from.size() + 1);
        // The extra rows have no old row beside them, so they take the x of the last one.
        EXPECT_NEAR(rt->anchoredPosition.x, from[std::min(i, from.size() - 1)].x + 900, 1e-2);
        EXPECT_NEAR(rt->anchoredPosition.y, y, 1e-2);
    }

    // A second change while this one runs is ignored.
    const auto rows = page->Rows();
    Fire(GameEvents::Msg_FinishAchieveGroup);
    EXPECT_EQ(page->Rows(), rows);

    // By now the movement is complete but the clean-up is not, so the old rows can still be
    // measured at their end positions.
    world.Seconds(0.32);
    for (size_t i = 0; i < old.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(old[i]) << "still there until 0.35 s";
        EXPECT_NEAR(old[i]->GetComponent<engine::RectTransform>()->anchoredPosition.x, from[i].x - 900, 1e-2);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* rt = rows[i]->GetComponent<engine::RectTransform>();
        // The new rows finish centred, at x 0 from their middle anchor.
        EXPECT_NEAR(rt->anchoredPosition.x, 0, 1e-2) << i;
    }
    EXPECT_TRUE(page->isRefresh);

    // 0.32 and 0.06 make 0.38 s, past the moment when the old rows are removed.
    world.Seconds(0.06);
    for (const auto& r : old) EXPECT_FALSE(r) << "gone after 0.35 s";
    EXPECT_FALSE(page->isRefresh);
    // Scrolling and layout come back with the end of the change, so the list behaves normally with
    // the new rows.
    EXPECT_TRUE(page->curScrollRect->enabled());
    EXPECT_TRUE(page->verticalGroup->enabled());
    EXPECT_EQ(ListedIds(), (Ids{"904", "905", "906", "907", "908"}));
    EXPECT_TRUE(page->starRedActive) << "the reached rows of the new group";

    // Now a change runs again: the last group, finished, stays with an inert claim button.
    GlobalDataManater::Instance().FinishSubAchieves = std::vector<int>{904, 905, 906, 907, 908};
    // The report lists both groups, and the claims were set before it, so the page works from a
    // consistent state when it refreshes.
    GlobalDataManater::Instance().UpdateFinishAchieveGroups({"a054", "7054", "[11,12]"});
    world.Seconds(0.4);
    // No group follows 12, so the same one is shown again. Its five rows are claimed and its
    // reward taken, which leaves nothing for the dot.
    EXPECT_EQ(page->groupContentId, "12");
    EXPECT_EQ(ListedIds(), (Ids{"904", "905", "906", "907", "908"}));
    EXPECT_TRUE(Shown(page->getButton));
    EXPECT_FALSE(page->getButton->interactable);
    EXPECT_FALSE(page->starRedActive);
}

}  // namespace
