/*
 * Checks the running figures of the HUD: diamonds and cash that roll to a new value, the countdown
 * of the buff, and the numbers worked out from the tables. The tests set the player's or the map's
 * data, start a roll or fire a message, step the world frame by frame and compare the HUD's fields
 * with the texts on its view. The view has to be up before that, which the fixture waits for. A
 * roll lasts 0.5 s, or 16 frames of 1/32 s.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/ui/Text.h"
#include "hud/UiMainInterface.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

// The arguments travel as std::any, which keeps their exact type, so a pause has to be passed as a
// double: 5.0 and not 5.
void Fire(const char* msg, std::vector<std::any> args = {}) { MsgDispatcher::GetInstance().Fire(msg, args); }

// A HUD whose main screen view is up, so the counters have their texts.
struct Totals : hudtest::HudTest {
    ServiceUpManage* hud = nullptr;
    UiMainInterface* view = nullptr;

    void SetUp() override {
        PackHud();
        hud = &MakeHud();
        // The view appears some frames after the HUD is made. Without the assert, a view that
        // never came would lead to a null pointer in the text helpers.
        ASSERT_TRUE(world.StepUntil([&] { return bool(hud->uiMainInterface); }));
        world.Step(2);
        view = hud->uiMainInterface.Get();
    }
    std::string DiamondText() const { return view->diamondSumText->text; }
    std::string CashText() const { return view->greenBackSumText->text; }
    bool BadgeShown() const { return view->bufRtTf->gameObject().ActiveSelf(); }
};

TEST_F(Totals, ADiamondRollShowsRisingValuesForHalfASecondAndEndsAtThePlayersDiamonds) {
    // The player's figure moved on meanwhile: the roll still ends on it, not on its target.
    GlobalDataManater::Instance().m_diamondNum = 170;
    hud->curDiamondSum = 150;
    // The last argument picks the figure that rolls: 1 for diamonds, 2 for cash.
    hud->AddEarningsSumText(100, 150, 1);
    std::vector<int> shown;
    for (int frame = 0; frame < 15; ++frame) {  // 15 frames of 1/32 s stay short of 0.5 s
        world.Step();
        ASSERT_TRUE(hud->isDiamondRoll) << frame;
        shown.push_back(ExtensionString::ToInt(DiamondText()));
    }
    EXPECT_GT(shown.front(), 100);  // the first frame already adds its own time
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_LT(shown.back(), 150);
    world.Step();  // 0.5 s gathered
    EXPECT_FALSE(hud->isDiamondRoll);
    EXPECT_EQ(hud->curDiamondSum, 170);
    EXPECT_EQ(DiamondText(), "170");
    // Further frames must not move the text once the roll is over.
    world.Step(3);
    EXPECT_EQ(DiamondText(), "170");
}

TEST_F(Totals, ACashRollTruncatesItsTargetAndEndsOnTheMapsCashInTheMoneyFormat) {
    Map().CashNum = 12345.5;
    hud->AddEarningsSumText(2.5, 12.75, 2);
    EXPECT_EQ(hud->gBRollVal[0], 2.5);
    // Only the target loses its fraction, 12.75 to 12; the start keeps its 2.5.
    EXPECT_EQ(hud->gBRollVal[1], 12);
    for (int frame = 0; frame < 15; ++frame) {
        world.Step();
        const double v = ExtensionString::ToDouble(CashText());
        // The start of 2.5 is shown as a whole number, so the lowest value allowed is 2.
        EXPECT_GE(v, 2);
        EXPECT_LE(v, 12);
        EXPECT_EQ(v, static_cast<int>(v)) << "a whole number while it rolls";
    }
    world.Step();
    EXPECT_FALSE(hud->isGreenBackRoll);
    EXPECT_EQ(hud->curGreenBackSum, 12345.5);
    EXPECT_EQ(CashText(), "12,345.5");
}

TEST_F(Totals, RestartingARollStartsItAgainFromTheNewStart) {
    GlobalDataManater::Instance().m_diamondNum = 500;
    hud->AddEarningsSumText(0, 100, 1);
    world.Step(10);
    hud->AddEarningsSumText(400, 500, 1);
    world.Step();
    const int v = ExtensionString::ToInt(DiamondText());
    EXPECT_GT(v, 400);
    // One frame is 1/16 of the roll, about 406 at an even pace. Had the clock run on from the
    // first roll, 11/16 would already show about 468.
    EXPECT_LT(v, 420);
    world.Step(15);
    EXPECT_EQ(DiamondText(), "500");
}

TEST_F(Totals, TheBuffCountsDownWholeSecondsAndHidesItsBadgeAtZero) {
    // Fractions are cut off, not rounded: 3.9 s start the countdown at 3.
    Map().ADDoubleBuffData = BuffData("1", 3.9f);
    Fire(GameEvents::Msg_UpdateBuffer);
    ASSERT_TRUE(hud->isTimeRun);
    EXPECT_TRUE(BadgeShown());
    std::vector<int> seen{hud->buffSecondTime};
    // The limit of 10 entries ends the loop even if the countdown never stops.
    while (hud->isTimeRun && seen.size() < 10) {
        world.Seconds(1);
        seen.push_back(hud->buffSecondTime);
        if (hud->buffSecondTime > 0) EXPECT_TRUE(BadgeShown());
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_FALSE(BadgeShown());
    // Two more seconds show that the count stays at 0 and does not go negative.
    world.Seconds(2);
    EXPECT_EQ(hud->buffSecondTime, 0);
}

TEST_F(Totals, APauseTakesItsRoundedSecondsOffTheRunningBuff) {
    struct Case {
        double paused;
        int left;
    } cases[] = {{2.5, 98}, {3.5, 96}, {0.4, 100}};
    // Halves round to the even number: 2.5 takes off 2 and 3.5 takes off 4, while 0.4 takes off
    // nothing. The buff of 100.2 s starts at 100 anew in each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paused);
        Map().ADDoubleBuffData = BuffData("2", 100.2f);
        Fire(GameEvents::Msg_UpdateBuffer);
        Fire(GameEvents::Msg_AppPauseTime, {c.paused});
        EXPECT_EQ(hud->buffSecondTime, c.left);
    }
    // Without a running countdown a pause changes nothing.
    Map().ADDoubleBuffData = BuffData("2", 0.5f);
    Fire(GameEvents::Msg_UpdateBuffer);
    ASSERT_FALSE(hud->isTimeRun);
    const int before = hud->buffSecondTime;
    Fire(GameEvents::Msg_AppPauseTime, {5.0});
    EXPECT_EQ(hud->buffSecondTime, before);
}

TEST_F(Totals, TheViewShowsTheControllersCachedTotalsAndItsBuffClock) {
    Map().CashNum = 900;
    hud->curGreenBackSum = 400;  // a fly-in is under way: the HUD keeps the old figure
    Map().ADDoubleBuffData = BuffData("1", 3725);
    Fire(GameEvents::Msg_UpdateBuffer);
    world.Step();
    EXPECT_EQ(CashText(), "400");
    // Only one frame has passed, less than a second, so the clock still shows the full 3725 s.
    EXPECT_EQ(view->bufTimeText->text, UiMainInterface::FormatBuffTime(3725));
}

TEST_F(Totals, StarThresholdsBuildRatioAndFreePower) {
    const std::string map = GlobalDataManater::Instance().CurMapId();
    worldtest::Tables()
        .Row("SceneNumber", map, {{"id", map}, {"star_id", "7"}})
        .Row("SceneStar", "a", {{"star_id", "7"}, {"need_prosperity", "0"}})
        .Row("SceneStar", "b", {{"star_id", "8"}, {"need_prosperity", "50"}})
        .Row("SceneStar", "c", {{"star_id", "7"}, {"need_prosperity", "100"}})
        .Row("SceneStar", "d", {{"star_id", "7"}, {"need_prosperity", "300"}})
        .Row("GeneralManager", "1", {{"id", "1"}, {"value", "120"}})
        .Install();
    hud->LoadMapProsperityData();
    // The map's star_id 7 selects rows a, c and d. Row b belongs to 8, and the threshold 0 of row
    // a is left out, so 100 and 300 remain and the larger is the maximum.
    EXPECT_EQ(hud->prosperityUp, (std::vector<double>{100, 300}));
    EXPECT_EQ(hud->urbanProsperityMax, 300);

    // The build ratio only with the build manager owned.
    hud->BufIsExist();
    EXPECT_EQ(hud->buildRatio, 1.0);
    GlobalDataManater::Instance().m_dicManagerData = std::map<int, bool>{{1, true}};
    hud->BufIsExist();
    // The table's 120 is a percentage, so owning manager 1 raises the ratio from 1.0 to 1.2.
    EXPECT_DOUBLE_EQ(hud->buildRatio, 1.2);

    hud->oxygenMaxSum = 10;
    hud->curOxygenVal = 12;
    // 10 - 12 gives -2: the rest isn't held at zero when more is used than there is.
    EXPECT_EQ(hud->GetResidueOxygenValue(), -2);
    hud->urbanProsperity = 5;
    hud->SetProsperityUp(2.5);
    EXPECT_EQ(hud->urbanProsperity, 7.5);
}

}  // namespace
