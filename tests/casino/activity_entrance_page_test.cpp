// The activity's entrance page: reward totals by kind, their cells and icons, the countdowns
// of the warm-up and of the open activity, the go button by stage, and its failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casino/UILimitActivityEntrance.h"
#include "casino/UILimitActivityEntranceAwardGrid.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/casino/ActivityFixture.h"

namespace {

using activitytest::At;
using activitytest::Stage;
using activitytest::Time;

// Opens the page over the activity fixture's HUD and reads its cells back as plain values. Task
// rows and extra table rows have to be added before Begin, because Begin installs the tables.
class ActivityEntrancePage : public activitytest::ActivityTest {
public:
    // A page left from an earlier call is closed and a frame is stepped first, so a second call
    // tests a new opening and not the old page. The result is null when the HUD holds no page
    // afterwards.
    UILimitActivityEntrance* Open() {
        if (UILimitActivityEntrance* old = hud->limitactivityentrance.Get()) {
            old->CloseView();
            world.Step();
        }
        hud->LimitGambleEntrance();
        world.Step();
        return hud->limitactivityentrance.Get();
    }
    // The defaulted comparison lets a whole list of cells be checked in one expectation, order
    // included.
    struct Cell {
        std::string name, icon, number;
        bool operator==(const Cell&) const = default;
    };
    // Reads the cells in child order and skips children without the grid component. An image
    // without a sprite gives an empty icon name.
    static std::vector<Cell> Cells(UILimitActivityEntrance& page) {
        std::vector<Cell> out;
        engine::Transform& content = page.content->transform();
        for (int i = 0; i < content.ChildCount(); ++i) {
            auto* grid = content.GetChild(i)->gameObject().GetComponent<UILimitActivityEntranceAwardGrid>();
            if (!grid) continue;
            const auto& s = grid->itemImg->sprite;
            out.push_back({grid->gameObject().Name(), s ? s->name : "", grid->itemNum->text});
        }
        return out;
    }
    // Counts error entries whose text matches exactly. The log is not cleared between calls, so
    // the count covers what has been logged so far in the test.
    size_t ErrorsSaying(const std::string& text) {
        size_t n = 0;
        for (const auto& e : world.Log().Entries()) n += e.level == engine::LogLevel::Error && e.text == text;
        return n;
    }
};

// The group 7 rows add up by kind: 100 and 50 diamonds make 150, the box row gives 7, and card
// "12#3" gives 3. The row that pays nothing makes no cell but still counts among the five task
// rows kept by the page.
TEST_F(ActivityEntrancePage, OneCellPerRewardKindWithTheKindsTotalAgainOnEveryOpening) {
    TaskRow("7", 0, "100");
    TaskRow("7", 100, "0", "7");
    TaskRow("7", 200, "0", "0", "0", "0");  // pays nothing: no entry
    TaskRow("7", 300, "50");
    TaskRow("7", 600, "0", "0", "0", "12#3");
    TaskRow("8", 5, "999");  // another activity's group
    Begin(At(2031, 3, 21));
    const std::vector<Cell> expected{{"taskAward1", "hddc_icon_02_zuanshi", "150"},
                                     {"taskAward2", "hddc_icon_02_zuhelibao", "7"},
                                     {"taskAward3", "hddc_icon_02_kapai", "3"}};
    // The second pass would show 300 diamonds if totals were carried over from the first opening
    // or written back into the shared rows.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        UILimitActivityEntrance* page = Open();
        ASSERT_TRUE(page);
        ASSERT_EQ(page->awardList.size(), 3u);
        EXPECT_EQ(Cells(*page), expected);
        EXPECT_EQ(page->taskExcelList.size(), 5u);
        EXPECT_EQ(page->awardScrollRect->normalizedPosition, (engine::Vector2{0, 0}));
        EXPECT_EQ(page->activityIntroduce->text, "The first casino night.");
    }
    // The rows themselves are left as they were.
    EXPECT_EQ(*Manager::ExcelDataHelper::Instance().GetRow("ActivityCasinoTask", "1")->GetValue("zuan"), "100");
}

// One row yields one kind, tried in the order zuan, box, general, card: a row with 100 diamonds
// and 7 boxes counts as diamonds. A card's amount is the second part of its text, so "12#3#9"
// gives 3, while "12" and "12#0" give no reward. Negative, empty and non-numeric values also count
// as unpaid.
TEST_F(ActivityEntrancePage, RewardKindsOfTaskRows) {
    struct Case {
        const char *zuan, *box, *general, *card, *kind;
        int amount;
    };
    const Case cases[] = {
        {"100", "7", "0", "0", "zuan", 100}, {"0", "7", "2", "0", "box", 7},      {"0", "0", "2", "1#4", "general", 2},
        {"0", "0", "0", "12#3", "card", 3},  {"0", "0", "0", "12#3#9", "card", 3}, {"0", "0", "0", "12#0", "", 0},
        {"0", "0", "0", "12", "", 0},        {"-5", "x", "", "#", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zuan << " " << c.box << " " << c.general << " " << c.card);
        RowData row;
        row.Add("zuan", c.zuan);
        row.Add("box", c.box);
        row.Add("general", c.general);
        row.Add("card", c.card);
        EXPECT_EQ(UILimitActivityEntrance::JudgeAwardType(row), c.kind);
        // The amount is asked for only when a kind was found, since an unpaid row has no column to
        // read it from.
        if (*c.kind) EXPECT_EQ(UILimitActivityEntrance::AwardAmount(row, c.kind), c.amount);
    }
}

// Both rows are of the general kind, so they share one cell. Its number is the sum of the two
// column values, 2 + 3 = 5, and its icon is that of manager 2, from the first row.
TEST_F(ActivityEntrancePage, AGeneralManagerRewardShowsThatManagersIcon) {
    TaskRow("7", 0, "0", "0", "2");
    TaskRow("7", 50, "0", "0", "3");  // a manager without a row: the cell keeps its image
    tables.Row("GeneralManager", "2", {{"manager_icon", "zjm_handler"}});
    Begin(At(2031, 3, 21));
    UILimitActivityEntrance* page = Open();
    ASSERT_TRUE(page);
    const auto cells = Cells(*page);
    ASSERT_EQ(cells.size(), 1u);  // one entry per kind
    EXPECT_EQ(cells[0].icon, "zjm_handler");
    EXPECT_EQ(cells[0].number, "5");
}

TEST_F(ActivityEntrancePage, TheOpeningCountdownCountsABegunMinuteAsOne) {
    TaskRow("7", 0, "100");
    Begin(At(2031, 3, 19, 13));
    UILimitActivityEntrance* page = Open();
    ASSERT_TRUE(page);
    struct Case {
        Time now;
        const char* text;
    };
    // The activity opens on 20 March at 12:00. Whole minutes are shown, but zero is shown as 1.
    // With the half minute taken off, the first case has 3h 0m 30s left and the second 3h 1m 30s,
    // and both read "3h 1m"; the third has 3h 2m 30s left and reads "3h 2m".
    const Case cases[] = {
        {At(2031, 3, 20, 9, 0), "Opens in 0d 3h 1m"},
        {At(2031, 3, 20, 8, 59), "Opens in 0d 3h 1m"},
        {At(2031, 3, 20, 8, 58), "Opens in 0d 3h 2m"},
        {At(2031, 3, 19, 12, 30), "Opens in 0d 23h 30m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Half a minute earlier: the frame's own time never tips a whole minute.
        SetNow(c.now - std::chrono::seconds(30));
        world.Step();
        EXPECT_EQ(page->countdownStart->text, c.text);
        EXPECT_TRUE(Shown(page->countdownStart.Get()));
        EXPECT_FALSE(Shown(page->countdownOver.Get()));
    }
}

// Begins two seconds before the opening, so the page is built in the warm-up and then has to
// follow two stage changes without being reopened. The player stands on map "1", which is why the
// open activity gives NOSCENE and not OPEN.
TEST_F(ActivityEntrancePage, TheGoButtonFollowsTheStageWhileThePageIsOpen) {
    TaskRow("7", 0, "100");
    Begin(At(2031, 3, 20, 11, 59, 58));
    UILimitActivityEntrance* page = Open();
    ASSERT_TRUE(page);
    ASSERT_EQ(hud->EntranceShowStage, Stage::YURE);
    auto goImage = [&] { return page->goBtnImg->sprite ? page->goBtnImg->sprite->name : ""; };
    // Counts requests under either id, so a click that sent the other one would be noticed too.
    auto mapRequests = [&] { return Sent("7060").size() + Sent("706d").size(); };
    EXPECT_EQ(goImage(), "btn_ty_xj_02");
    page->goToActivitySceneBtn->onClick.Invoke();
    world.Step();
    EXPECT_EQ(mapRequests(), 0u);

    // The activity opens while the page is open.
    SetNow(At(2031, 3, 20, 12, 0, 30));
    // About 31 seconds after the opening, 2d 23h 59m 29s of the 72 hours remain, and the text
    // drops the seconds.
    OneSecond();
    ASSERT_EQ(hud->EntranceShowStage, Stage::NOSCENE);
    EXPECT_FALSE(Shown(page->countdownStart.Get()));
    EXPECT_TRUE(Shown(page->countdownOver.Get()));
    EXPECT_EQ(page->countdownOver->text, "Ends in 2d 23h 59m");
    EXPECT_EQ(goImage(), "btn_ty_xj_01");
    page->goToActivitySceneBtn->onClick.Invoke();
    world.Step();
    EXPECT_EQ(Sent("7060"), (std::vector<std::vector<std::string>>{{"7060", "1"}}));

    // Closed: both countdowns hidden, the go button does nothing.
    SetNow(At(2031, 3, 23, 13));
    OneSecond();
    ASSERT_EQ(hud->EntranceShowStage, Stage::RANK);
    EXPECT_FALSE(Shown(page->countdownStart.Get()));
    EXPECT_FALSE(Shown(page->countdownOver.Get()));
    EXPECT_EQ(goImage(), "btn_ty_xj_02");
    page->goToActivitySceneBtn->onClick.Invoke();
    world.Step();
    // The one request is the click made while the activity was open; the click after the close
    // added nothing.
    EXPECT_EQ(mapRequests(), 1u);

    // The close button takes the page away.
    page->closeBtn->onClick.Invoke();
    world.Step();
    EXPECT_FALSE(hud->limitactivityentrance);
}

// 1 June lies between the end of the first activity's ranking on 24 March and the second one's
// opening on 10 August. The page still opens, but reports the lack of an activity once and leaves
// its list empty.
TEST_F(ActivityEntrancePage, WithoutACurrentActivityThePageListsNoRewards) {
    TaskRow("7", 0, "100");
    Begin(At(2031, 6, 1));
    ASSERT_EQ(hud->curActivity, -1);
    UILimitActivityEntrance* page = Open();
    ASSERT_TRUE(page);
    EXPECT_EQ(ErrorsSaying("Error! curActivity is null"), 1u);
    EXPECT_TRUE(Cells(*page).empty());
    // Later frames must not bring a countdown back when there is no activity to count towards.
    for (int i = 0; i < 40; ++i) world.Step();
    EXPECT_FALSE(Shown(page->countdownStart.Get()));
    EXPECT_FALSE(Shown(page->countdownOver.Get()));
}

// The cell's template is replaced by empty text. Both totals are still worked out, so awardList
// has two entries, but making cells stops at the first failure, which is why one error is logged
// and not two.
TEST_F(ActivityEntrancePage, ACellThatCannotBeMadeEndsTheList) {
    TaskRow("7", 0, "100");
    TaskRow("7", 100, "0", "7");
    Begin(At(2031, 3, 21), "1", true, {{"Blueprints/UILimitActivityEntranceAwardGrid.blueprint", ""}});
    UILimitActivityEntrance* page = Open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->awardList.size(), 2u);
    EXPECT_TRUE(Cells(*page).empty());
    EXPECT_EQ(ErrorsSaying("Error! TaskItem Instantiate Is Wrong"), 1u);
}

// The manager's row exists but names a sprite no atlas has. A failed icon does not stop the number
// from being written.
TEST_F(ActivityEntrancePage, AnIconMissingFromTheAtlasesIsReportedAndTheCellKeepsItsImage) {
    TaskRow("7", 0, "0", "0", "2");
    tables.Row("GeneralManager", "2", {{"manager_icon", "no_such_sprite"}});
    Begin(At(2031, 3, 21));
    UILimitActivityEntrance* page = Open();
    ASSERT_TRUE(page);
    const auto cells = Cells(*page);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].icon, "");
    EXPECT_EQ(cells[0].number, "2");
    EXPECT_EQ(ErrorsSaying("Error! current Sprite Not Exist in Atlas"), 1u);
}

// Calls the cell's methods directly on a bare object, without a page or a template, so that each
// failure can be provoked alone: a null row, a row whose manager is not in the tables, and an
// empty sprite name.
TEST_F(ActivityEntrancePage, ACellWithoutANameableIconSaysSo) {
    Begin(At(2031, 3, 21));
    auto& obj = engine::SceneObject::Create("cell");
    auto& grid = obj.AddComponent<UILimitActivityEntranceAwardGrid>();
    EXPECT_EQ(grid.GetCurTaskAwardSpriteName(nullptr), "");
    EXPECT_EQ(ErrorsSaying("Error! rowdata is null"), 1u);
    RowData nothing;
    nothing.Add("general", "4");  // a manager without a row
    EXPECT_EQ(grid.GetCurTaskAwardSpriteName(&nothing), "");
    EXPECT_EQ(ErrorsSaying("Error! Current Task Null Award"), 1u);
    grid.SetAwardImg("");
    EXPECT_EQ(ErrorsSaying("Error! spriteName is null"), 1u);
    grid.itemTotal = -3;
    grid.SetItemNum();  // no text to write: survived
}

}  // namespace
