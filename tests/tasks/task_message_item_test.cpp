// The task row over the shipped row template: its daily and achievement modes (slots, progress,
// controls), the short number form, the claim button's two looks, and the claims it sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "engine/ui/EventSystem.h"
#include "tests/tasks/TaskWindowFixture.h"

namespace {

using Requests = std::vector<std::vector<std::string>>;
using taskwintest::TaskWindowTest;

// The reward rows cover diamonds alone, cash alone and all three kinds together. The achievements
// use reward types 1, 2 and 3, one for each slot.
struct Row : TaskWindowTest {
    void SetUp() override {
        StartWindow();
        worldtest::Tables()
            .Row("TaskReward", "20", {{"zuan", "20"}, {"money", "0"}, {"material", "0"}, {"count", "0"}})
            .Row("TaskReward", "21", {{"zuan", "0"}, {"money", "1500"}, {"material", "0"}, {"count", "0"}})
            .Row("TaskReward", "22", {{"zuan", "5"}, {"money", "800"}, {"material", "3"}, {"count", "2"}})
            .Row("DailyTask", "1", {{"target_param", "11"}, {"point", "20"}, {"reward_id", "20"}, {"target_num", "3"}})
            .Row("DailyTask", "2", {{"target_param", "12"}, {"point", "30"}, {"reward_id", "22"}, {"target_num", "5"}})
            .Row("DailyTaskFacade", "1", {{"task_icon", "qw2_rw_icon_daily_shengji"}, {"desc_English", "Upgrade 3 times"}})
            .Row("DailyTaskFacade", "2", {{"task_icon", "qw2_rw_icon_daily_guyong"}, {"desc_English", "Hire 5 staff"}})
            .Row("Achievement", "101", {{"dec_English", "Earn cash"}, {"icon", "zjm_cash"}, {"reward_type", "1"}, {"reward_value", "300"}})
            .Row("Achievement", "102", {{"dec_English", "Buy"}, {"icon", "zjm_diamond"}, {"reward_type", "2"}, {"reward_value", "40"}})
            .Row("Achievement", "103", {{"dec_English", "Make"}, {"icon", "zjm_task"}, {"reward_type", "3"}, {"reward_value", "6"}})
            .Install();
    }
    // Looks the row up at the time of the call, so a row that a test installs later, such as "9",
    // is found too.
    const RowData* Daily(const std::string& id) { return Manager::ExcelDataHelper::Instance().GetRow("DailyTask", id); }
    // An unset sprite gives an empty name, which fails a comparison instead of being dereferenced.
    // ClaimSprite does the same for the button.
    std::string IconName(const TaskMessageItem& row) const {
        const auto& sprite = row.taskIco->sprite;
        return sprite ? sprite->name : std::string();
    }
    std::string ClaimSprite(const TaskMessageItem& row) const {
        const auto& sprite = row.getButIco->sprite;
        return sprite ? sprite->name : std::string();
    }
};

TEST_F(Row, DailyModeShowsSlotsProgressAndTheClaimButtonForTheCount) {
    struct Case {
        const char* name;
        const char* id;
        int progress;
        const char* text;
        float barShare;
        std::vector<bool> slots;
        bool claimable;
    } cases[] = {
        {"nothing yet", "1", 0, "0/3", 0, {false, true, false}, false},
        {"part way", "2", 2, "2/5", 0.4f, {true, true, true}, false},
        {"reached", "1", 3, "3/3", 1, {false, true, false}, true},
        {"past the target", "2", 9, "9/5", 1, {true, true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskMessageItem& row = NewRow();
        world.Step();
        // The last argument selects the mode: 1 for daily here, 2 for achievements in the tests
        // below. The row keeps it as curTaskType.
        row.SetEveryDataInit(Daily(c.id), c.progress, nullptr, 1);
        EXPECT_EQ(row.curTaskType, 1);
        EXPECT_EQ(row.taskId, c.id);
        EXPECT_EQ(row.progressSum->text, c.text);
        // With a length of zero every expected width would be zero as well, and the bar check
        // below would pass without proving anything.
        ASSERT_GT(row.curProgressLength, 0);
        // The share is progress over target, held at 1: 2 of 5 fills 0.4, while 9 of 5 fills the
        // whole bar and still reads "9/5".
        EXPECT_FLOAT_EQ(BarWidth(row), row.curProgressLength * c.barShare);
        EXPECT_EQ(SlotsShown(row), c.slots);
        // Unlike main mode, a daily row has no jump button. An unreached target turns the claim
        // button grey instead of replacing it.
        EXPECT_FALSE(Shown(row.leaveForButton));
        EXPECT_TRUE(Shown(row.getButton)) << "grey or not, the claim button shows";
        EXPECT_EQ(row.isCanGet, c.claimable);
        EXPECT_EQ(ClaimSprite(row), c.claimable ? "qw2_common_btn_007_anniu05" : "qw2_common_btn_007_anniu03");
        // The sprite, the touch target and the outline have to change together, or a grey button
        // could still take a tap.
        EXPECT_EQ(row.getButIco->raycastTarget, c.claimable);
        EXPECT_EQ(row.getButOutline->enabled(), c.claimable);
        EXPECT_EQ(IconName(row), std::string(row.icoName) + "01");
    }
}

TEST_F(Row, RewardSlotsCountEveryCellButZeroAndKeepTheirAmounts) {
    TaskMessageItem& both = NewRow();
    world.Step();
    both.SetEveryDataInit(Daily("2"), 0, nullptr, 1);
    // The slots are in the order cash, diamonds, material. For the material the text is the count,
    // 2, and not its id, 3.
    EXPECT_EQ(SlotText(both, 0), "800");
    EXPECT_EQ(SlotText(both, 1), "5");
    EXPECT_EQ(SlotText(both, 2), "2") << "a material shows its count";
    EXPECT_EQ((std::vector<int>{both.GetAwardVal(0), both.GetAwardVal(1), both.GetAwardVal(2)}), (std::vector<int>{800, 5, 2}));
    EXPECT_EQ(both.everyDataPoint, 30);
    EXPECT_EQ(both.describeText->text, "Hire 5 staff");

    // Diamonds only: the row's gain effect after its claim is the diamond effect with 20.
    TaskMessageItem& diamonds = NewRow();
    world.Step();
    diamonds.SetEveryDataInit(Daily("1"), 3, nullptr, 1);
    EXPECT_FALSE(diamonds.GetAwardValType(0));
    EXPECT_TRUE(diamonds.GetAwardValType(1));
    EXPECT_EQ(diamonds.GetAwardVal(1), 20);
    EXPECT_FALSE(diamonds.GetAwardValType(2));
    // Indexes outside 0 to 2 are answered with false and 0, so a caller may ask without checking
    // the range first.
    EXPECT_FALSE(diamonds.GetAwardValType(3)) << "outside the slots";
    EXPECT_EQ(diamonds.GetAwardVal(-1), 0);

    // A reward row that is missing leaves empty cells, which count as rewards of nothing.
    world.Log().Clear();
    worldtest::Tables().Row("DailyTask", "9", {{"reward_id", "404"}, {"target_num", "1"}}).Install();
    TaskMessageItem& missing = NewRow();
    world.Step();
    missing.SetEveryDataInit(Daily("9"), 0, nullptr, 1);
    EXPECT_TRUE(world.Log().Contains("no \"TaskReward\" row 404"));
    // A slot is hidden only for a cell that reads "0". Cells of a missing reward are empty, which
    // is not "0", so all three slots show with an amount of 0.
    EXPECT_EQ(SlotsShown(missing), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(missing.GetAwardVal(0), 0);
}

TEST_F(Row, AchievementModeShowsShortNumbersAndTheClaimForTheRecord) {
    struct Case {
        const char* name;
        const char* id;
        int cur, target;
        bool claimed;
        const char* text;
        float barShare;
        std::vector<bool> slots;
        bool claimShown, claimable, receivedShown;
    } cases[] = {
        {"small numbers", "101", 3, 5, false, "( 3/5 )", 0.6f, {true, false, false}, true, false, false},
        {"short form", "102", 12034, 20000, false, "( 12.03k/20k )", 0.6017f, {false, true, false}, true, false, false},
        {"past the target", "103", 25000, 20000, false, "( 20k/20k )", 1, {false, false, true}, true, true, false},
        {"just under the short form", "101", 9999, 9999, false, "( 9999/9999 )", 1, {true, false, false}, true, true, false},
        {"claimed", "101", 5, 5, true, "( 5/5 )", 1, {true, false, false}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskMessageItem& row = NewRow();
        world.Step();
        AchieveData data;
        data.Id = c.id;
        data.CurValue = c.cur;
        data.TargetValue = c.target;
        // Differs from the 300, 40 and 6 in the achievement table, which shows that the row
        // reports the value from the record it was given.
        data.RewardValue = 77;
        data.IsFinish = c.claimed;
        row.Init(data, nullptr, 2);
        EXPECT_EQ(row.curTaskType, 2);
        EXPECT_EQ(row.GetId(), c.id);
        // Achievement text is capped at the target, unlike daily text: 25000 of 20000 reads
        // "20k/20k".
        EXPECT_EQ(row.progressSum->text, c.text);
        // The share is worked out from the full numbers, not the shortened text: 12034 / 20000 is
        // 0.6017.
        EXPECT_NEAR(BarWidth(row), row.curProgressLength * c.barShare, 0.01f);
        EXPECT_EQ(SlotsShown(row), c.slots);
        EXPECT_FALSE(Shown(row.leaveForButton));
        EXPECT_EQ(Shown(row.getButton), c.claimShown);
        // A reached target is not enough: the claimed record stands at 5 of 5 but cannot be
        // claimed again, and the received mark replaces the button.
        EXPECT_EQ(row.isCanGet, c.claimable);
        EXPECT_EQ(Shown(row.alreadyReceivedIco), c.receivedShown);
        EXPECT_EQ(row.RewardValue(), 77);
        // The cap applies to the text alone, so the stored record still holds 25000.
        EXPECT_EQ(row.CurAchieveData().CurValue, c.cur);
    }
}

TEST(TransitionString, ShortensFromTenThousandAndOneGroupUpFromAMillion) {
    struct Case {
        int val;
        const char* text;
    } cases[] = {
        {0, "0"},          {-5, "-5"},         {9999, "9999"},       {10000, "10k"},       {12345, "12.34k"},
        {12300, "12.3k"},  {12034, "12.03k"},  {12000, "12k"},       {12009, "12k"},       {999999, "999.99k"},
        {1000000, "1m"},   {1234567, "1.23m"}, {1030000, "1.03m"},   {1200000, "1.2m"},    {2147483647, "2147.48m"},
    };
    for (const Case& c : cases) EXPECT_EQ(TaskMessageItem::TransitionString(c.val), c.text) << c.val;
}

TEST_F(Row, TheGreyClaimButtonTakesNoTouchAndTheNormalOneDoes) {
    TaskMessageItem& row = NewRow();
    world.Step();
    // Zero of three leaves the target unreached, which puts the button in its grey look.
    row.SetEveryDataInit(Daily("1"), 0, nullptr, 1);
    world.Step();
    // Casts at the centre of the button and accepts a hit anywhere in the results, so something
    // drawn above the button does not hide it from this check.
    auto hitsClaim = [&] {
        const engine::Rect r = row.getButton->GetComponent<engine::RectTransform>()->ScreenRect();
        for (const auto& hit : engine::EventSystem::RaycastAll({r.x + r.width / 2, r.y + r.height / 2}))
            if (hit && hit->gameObject().transform().IsChildOf(&row.getButton->transform())) return true;
        return false;
    };
    EXPECT_FALSE(hitsClaim());
    EXPECT_EQ(row.getToTex->color, (engine::Color{83 / 255.f, 103 / 255.f, 137 / 255.f, 1}));
    // The argument asks for the grey look, so false restores the normal one and makes the button
    // touchable again, although the progress is still 0.
    row.SetGetToButtonState(false);
    EXPECT_TRUE(hitsClaim());
    EXPECT_EQ(row.getToTex->color, engine::Color::White());
    EXPECT_TRUE(row.getButOutline->enabled());
}

TEST_F(Row, ReceivedDailyRowShowsItsSecondIconAndNoControls) {
    TaskMessageItem& row = NewRow();
    world.Step();
    row.SetEveryDataInit(Daily("1"), 3, nullptr, 1);
    row.SetAlreadyReceived();
    EXPECT_FALSE(Shown(row.getButton));
    EXPECT_FALSE(Shown(row.leaveForButton));
    EXPECT_TRUE(Shown(row.alreadyReceivedIco));
    // The suffix changes from "01" to "02" on the same base name once the reward has been
    // received.
    EXPECT_EQ(IconName(row), "qw2_rw_icon_daily_shengji02");
    EXPECT_TRUE(row.isAlreadyGet);
}

TEST_F(Row, AchievementClaimSendsItsIdWithoutTheCounterAndEndsWithTheMark) {
    auto& player = GlobalDataManater::Instance();
    player.addId = 40;
    TaskMessageItem& row = NewRow();
    world.Step();
    AchieveData data;
    data.Id = "102";
    // Current and target are equal, so the achievement is reached and its button can be claimed.
    data.CurValue = data.TargetValue = 10;
    row.Init(data, nullptr, 2);
    row.getButton->Click();
    row.getButton->Click();
    EXPECT_EQ(Sent("7055"), (Requests{{"7055", "102"}, {"7055", "102"}})) << "a second tap sends again";
    // Achievement claims carry only the id, so the shared request counter must stay where it was.
    // Main task claims send it and advance it.
    EXPECT_EQ(player.addId, 40);
    // Tapping alone does not mark the row. This call does, and it also clears isCanGet so that the
    // row no longer counts as claimable.
    row.ReceiveToEarnings();
    EXPECT_FALSE(Shown(row.getButton));
    EXPECT_TRUE(Shown(row.alreadyReceivedIco));
    EXPECT_FALSE(row.isCanGet);
}

}  // namespace
