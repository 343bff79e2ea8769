// The betting side over the shipped page: chip stacks from the gold and their upkeep, choosing a
// chip, bets and the own-bets answer, other players' chips, re-bets, closing and the tutorial round.
#include "tests/casino/RouletteFixture.h"

#include "core/FormulaHelper.h"
#include "core/GameEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/BusRecorder.h"

namespace {

using roulettetest::P;
using roulettetest::RouletteTest;

using RouletteBoard = RouletteTest;

// Reads the alpha of the stack's first child, index 0. In a stack of one chip that is its only
// chip, which is where the cases below expect a faded value. The stack must hold at least one
// chip.
float TopAlpha(RouletteController& p, int stack) {
    engine::SceneObject* content = P::Find(p.chipView.Get(), "ChipView" + std::to_string(stack) + "/Viewport/Content");
    return P::Alpha(&content->transform().GetChild(0)->gameObject());
}

TEST_F(RouletteBoard, ChipStacksAreBuiltFromTheGold) {
    // The chip counts are the digits of the gold: 56789 gives 5 of 10000, 6 of 1000, 7 of 100 and
    // 8 of 10. A digit of 0 still leaves one placeholder chip. It is grey when the gold is below
    // the chip's value, as with 345 and the 1000 stack, and faded to 0.6 when the gold would cover
    // the value, as with 5000 and the three small stacks.
    struct Case {
        int gold;
        int64_t values[4];  // stack 1 (smallest) to 4
        int chips[4];
        bool grey[4];
        float alpha[4];
    } cases[] = {
        {56789, {10, 100, 1000, 10000}, {8, 7, 6, 5}, {false, false, false, false}, {1, 1, 1, 1}},
        {345, {1, 10, 100, 1000}, {5, 4, 3, 1}, {false, false, false, true}, {1, 1, 1, 1}},
        {0, {1, 10, 100, 1000}, {1, 1, 1, 1}, {true, true, true, true}, {1, 1, 1, 1}},
        {5000, {1, 10, 100, 1000}, {1, 1, 1, 5}, {false, false, false, false}, {0.6f, 0.6f, 0.6f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        // The gold is set before the page opens, so these checks see the stacks as first built and
        // not an update of an open page.
        Gold(c.gold);
        RouletteController* page = Open();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(P::GetText(page->myAccountText.Get()), std::to_string(c.gold));
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(page->StackAmount(k), c.values[k - 1]);
            EXPECT_EQ(page->StackChips(k), c.chips[k - 1]);
            EXPECT_EQ(page->StackGrey(k), c.grey[k - 1]);
            EXPECT_NEAR(TopAlpha(*page, k), c.alpha[k - 1], 1e-5);
            EXPECT_EQ(P::GetText(P::Find(page->chipView.Get(), "ChipView" + std::to_string(k)), "Viewport/Chip" + std::to_string(k) + "/Text"),
                      FormulaHelper::ToUnitString(c.values[k - 1]));
        }
        // Each case needs a fresh page. The step after closing lets the page go before the next
        // one is opened.
        page->CloseRoulette();
        world.Step();
    }
}

TEST_F(RouletteBoard, ABetSendsTheChosenChipAndTheAnswerTakesAChipOff) {
    Gold(5000);
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    Line({"a030", "0", RoundState(30)});
    world.Step();
    // No chip has been chosen here, so the page's own starting choice, the chip of value 1, goes
    // out. The request carries the field, 1 for Red, and then the amount.
    P::Find(page->betsFrame1.Get(), "Red")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Sent("7031").back(), (std::vector<std::string>{"7031", "1", "1"}));
    EXPECT_TRUE(Playing("roulettebet_sound"));
    // The tapped field is remembered until the answers come in, which is how the page tells its
    // own bet from other bets.
    EXPECT_EQ(page->betsIndex, 1);
    // In the answer i is the field and g the player's amount on it. Field 21 comes with 0, so it
    // must show no own bet, and both boards get the mark for field 1.
    Line({"a031", "0", R"([{"i":1,"g":1},{"i":21,"g":0}])"});
    EXPECT_EQ(P::GetText(page->betsText.Get()), "1");
    EXPECT_TRUE(P::Shown(Field(*page, 1, 1), "MyBets"));
    EXPECT_EQ(P::GetText(Field(*page, 1, 1), "MyBets/Text"), "1");
    EXPECT_TRUE(P::Shown(Field(*page, 2, 1), "MyBets"));
    EXPECT_FALSE(P::Shown(Field(*page, 1, 21), "MyBets"));
    EXPECT_TRUE(P::Shown(Field(*page, 1, 1), "Select"));
    // With 5000 gold the stack of value 1 held only its placeholder, so taking off the chip that
    // was bet leaves it empty until the upkeep runs.
    EXPECT_EQ(page->StackChips(1), 0);
    // The upkeep changes the placeholder of stack 2 into ten chips of value 1.
    world.Step();
    EXPECT_EQ(page->StackChips(1), 10);
    EXPECT_FALSE(page->StackGrey(1));
    // The top chip of the chosen stack carries the mark from the next step on.
    world.Step();
    engine::Transform& chips = P::Find(page->chipView.Get(), "ChipView1/Viewport/Content")->transform();
    EXPECT_TRUE(P::Shown(&chips.GetChild(chips.ChildCount() - 1)->gameObject(), "EFF_choumazhuandong"));
    EXPECT_FALSE(P::Shown(&chips.GetChild(0)->gameObject(), "EFF_choumazhuandong"));
    // The own highlight fades out.
    world.Seconds(1);
    EXPECT_NEAR(P::Alpha(Field(*page, 1, 1), "Select"), 0, 1e-5);

    // A grid cell is the number's field.
    P::Find(page->betsFrame1.Get(), "BetsView/Viewport/Content")->transform().GetChild(11)->gameObject().GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Sent("7031").back(), (std::vector<std::string>{"7031", "21", "1"}));
}

TEST_F(RouletteBoard, TheChoiceFollowsTheGoldAfterTheAnswerToATap) {
    // After the answer the choice drops to the largest chip the gold still covers: with 50 gold
    // left the 1000 and 100 chips are out of reach and the 10 chip, stack two, is chosen. With
    // 5000 the 1000 chip stays.
    struct Case {
        int goldAfter;
        ChoseChipType chosen;
    } cases[] = {{5, ChoseChipType::One}, {50, ChoseChipType::Two}, {500, ChoseChipType::Three}, {5000, ChoseChipType::Four}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goldAfter);
        Gold(5678);  // stacks of 1, 10, 100 and 1000
        RouletteController* page = Open();
        ASSERT_NE(page, nullptr);
        Line({"a030", "0", RoundState(30)});
        world.Step();
        page->ChoseChip(ChoseChipType::Four);
        EXPECT_EQ(page->chipType, ChoseChipType::Four);
        EXPECT_EQ(page->choseChipAmount, 1000);
        EXPECT_TRUE(Playing("roulette_selected"));
        page->TapField(5);
        EXPECT_EQ(Sent("7031").back(), (std::vector<std::string>{"7031", "5", "1000"}));
        // The new gold has to arrive before the answer, because the choice is made again when the
        // answer is handled, from the gold known at that moment.
        Gold(c.goldAfter);
        Line({"a031", "0", R"([{"i":5,"g":1000}])"});
        EXPECT_EQ(page->chipType, c.chosen);
        EXPECT_EQ(P::GetText(page->myAccountText.Get()), std::to_string(c.goldAfter));
        page->CloseRoulette();
        world.Step();
    }
}

TEST_F(RouletteBoard, ReBetsNeedOwnBetsAndRebuildTheStacksOnTheGoldUpdate) {
    Gold(5678);
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    Line({"a030", "0", RoundState(30)});
    world.Step();
    page->ChoseChip(ChoseChipType::Three);
    // Without own bets on the table there is nothing to repeat, so the button sends no request and
    // leaves the flag unset.
    P::Find(page->buttonView.Get(), "ReBetsButton")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(Sent("7032").empty());
    EXPECT_FALSE(page->isReBets);
    Line({"a031", "0", R"([{"i":2,"g":30}])"});
    P::Find(page->buttonView.Get(), "ReBetsButton")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Sent("7032"), (std::vector<std::vector<std::string>>{{"7032", ""}}));
    EXPECT_TRUE(page->isReBets);
    // No field counts as tapped during a re-bet. That is why the next answer does not choose the
    // chip again.
    EXPECT_EQ(page->betsGo.Get(), nullptr);
    // The answer without a tapped field leaves the choice alone.
    Line({"a031", "0", R"([{"i":2,"g":60}])"});
    EXPECT_EQ(page->chipType, ChoseChipType::Three);
    // The flag lasts until the next gold update, which rebuilds the stacks in the new units. The
    // value of stack 4 shows this best, going from 1000 to 10000; stack 1 has 8 chips for 5678 as
    // well as for 56789.
    Gold(56789);
    EXPECT_FALSE(page->isReBets);
    EXPECT_EQ(page->StackAmount(4), 10000);
    EXPECT_EQ(page->StackChips(1), 8);
}

TEST_F(RouletteBoard, TapsAreIgnoredWithoutAChipOrOutsideBetting) {
    Gold(5678);
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    Line({"a030", "0", RoundState(30)});
    page->chipType = ChoseChipType::None;
    page->TapField(1);
    EXPECT_TRUE(Sent("7031").empty());
    // A chip is chosen again so that only the closed betting, brought about by the result message
    // below, can stop the second tap.
    page->chipType = ChoseChipType::One;
    Line({"a033", "0", "[]", "[]"});
    page->TapField(1);
    EXPECT_TRUE(Sent("7031").empty());
}

TEST_F(RouletteBoard, OtherPlayersChipsFlyUnlessTheTotalFellOrItIsTheOwnTap) {
    Gold(5678);
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    Line({"a030", "0", RoundState(30, {1}, R"({"3":{"i":3,"g":900}})")});
    world.Step();
    // A flying chip is an extra child of the first board, so comparing with this count tells
    // whether one is in the air.
    const int onBoard = page->betsFrame1->transform().ChildCount();
    // Field 3 starts at 900, so 500 is a fall and is written at once. Field 4 flies twice with the
    // same total of 200: an equal total does not count as fallen.
    struct Case {
        int field;
        int64_t total;
        bool flies;
    } cases[] = {{3, 500, false}, {4, 200, true}, {4, 200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Line({"a032", "0", std::to_string(c.field), std::to_string(c.total)});
        EXPECT_EQ(page->betsFrame1->transform().ChildCount(), onBoard + (c.flies ? 1 : 0));
        if (!c.flies) {
            EXPECT_EQ(P::GetText(Field(*page, 1, c.field), "AllBets/Text"), std::to_string(c.total));
        }
        // This is long enough for the chip to land and be removed. For a flying chip the total is
        // checked only after that.
        world.Seconds(1.3);
        EXPECT_EQ(page->betsFrame1->transform().ChildCount(), onBoard);
        EXPECT_TRUE(P::Shown(Field(*page, 1, c.field), "AllBets"));
        EXPECT_TRUE(P::Shown(Field(*page, 2, c.field), "AllBets"));
        EXPECT_EQ(P::GetText(Field(*page, 1, c.field), "AllBets/Text"), std::to_string(c.total));
    }
    // The player's own tap is written at once.
    page->TapField(4);
    Line({"a032", "0", "4", "201"});
    EXPECT_EQ(page->betsFrame1->transform().ChildCount(), onBoard);
    EXPECT_EQ(P::GetText(Field(*page, 1, 4), "AllBets/Text"), "201");
    EXPECT_EQ(page->betsIndex, -1);
    // A total of 0 hides the field's totals.
    Line({"a032", "0", "3", "0"});
    EXPECT_FALSE(P::Shown(Field(*page, 1, 3), "AllBets"));
    EXPECT_FALSE(P::Shown(Field(*page, 2, 3), "AllBets"));
}

TEST_F(RouletteBoard, ClosingLeavesTheTableAndGivesTheMainScreenBack) {
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    P::Find(&page->gameObject(), "GameMainUI/UpInterface/CloseButton")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(Playing("ui_button_click"));
    world.Step();
    // The argument "1" tells the server that the player leaves the table.
    EXPECT_EQ(Sent("7030").back(), (std::vector<std::string>{"7030", "1"}));
    EXPECT_FALSE(GlobalDataManater::Instance().IsOpenLittleGame);
    EXPECT_EQ(RouletteController::Instance.Get(), nullptr);
    EXPECT_FALSE(hud->rouletteController);
    // The page no longer follows the gold.
    Gold(100);
}

TEST_F(RouletteBoard, TheTutorialRoundPlaysWithFixedBetsAndResult) {
    // The recorder has to exist before the page opens, since the start message is sent during the
    // opening.
    testsupport::BusRecorder bus{GameEvents::Msg_TutorialRouletteStart, GameEvents::Msg_TutorialRouletteChip,
                                 GameEvents::Msg_TutorialRouletteBet, GameEvents::Msg_TutorialRouletteFinish,
                                 GameEvents::Msg_TutorialRouletteClose};
    Gold(1000);
    RouletteController* page = Open(true, "77");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsInTutorial);
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialRouletteStart), 1u);
    EXPECT_TRUE(Sent("7030").empty());
    // The tutorial gets no round state from the server, so the clock is set by hand and the view
    // refreshed from it.
    page->countDownTime = 30;
    page->ChangeViewData();
    EXPECT_FALSE(page->buttonView->ActiveSelf());
    page->ChoseChip(ChoseChipType::One);
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialRouletteChip), 1u);
    // Each tap costs 10 gold, taken locally without a request. The third tap cuts the clock to 4
    // seconds. The fourth still costs gold and sets the clock to 4 again, but the bet total stays
    // at 30 and field 2 gets no own-bet mark.
    struct Bet {
        int field;
        const char* total;
        const char* gold;
        float clock;  // 0: unchanged
    } bets[] = {{1, "10", "990", 0}, {6, "20", "980", 0}, {21, "30", "970", 4}, {2, "30", "960", 4}};
    for (const Bet& b : bets) {
        SCOPED_TRACE(b.field);
        const float before = page->countDownTime;
        page->TapField(b.field);
        EXPECT_EQ(P::GetText(page->betsText.Get()), b.total);
        EXPECT_EQ(P::GetText(page->myAccountText.Get()), b.gold);
        EXPECT_NEAR(page->countDownTime, b.clock > 0 ? b.clock : before, 1e-5);
        if (b.clock == 0) world.Step();
    }
    EXPECT_TRUE(Sent("7031").empty());
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialRouletteBet), 4u);
    EXPECT_EQ(page->tutorialBetCount, 4);
    EXPECT_TRUE(P::Shown(Field(*page, 1, 21), "MyBets"));
    EXPECT_FALSE(P::Shown(Field(*page, 1, 2), "MyBets"));

    // The clock runs out: the fixed result, number 12, a gain of 280, and the page stays in the result view.
    world.Seconds(4.2);
    EXPECT_FALSE(page->isBetting);
    ASSERT_EQ(page->finishBetsInfo.size(), 4u);
    EXPECT_EQ(page->finishBetsInfo[3].Amount, 240);
    ASSERT_EQ(page->rankInfoList.size(), 1u);
    EXPECT_EQ(page->rankInfoList[0].PlayerID, 77);
    // An ordinary round asks for the history again while its result plays. The count is kept here
    // to show that the tutorial sends no such request.
    const size_t records = SentCount("7034");
    ASSERT_TRUE(world.StepUntil([&] { return bus.Count(GameEvents::Msg_TutorialRouletteFinish) > 0; }, 60));
    EXPECT_EQ(P::GetText(page->numText.Get()), "12");
    EXPECT_EQ(SentCount("7034"), records);
    EXPECT_EQ(P::GetText(page->settlementUI.Get(), "ChangeAmount"), "280");
    // The extra seconds give the page time to return to betting if it were going to; the second
    // board must still be showing.
    world.Seconds(3);
    EXPECT_FALSE(page->isBetting);
    EXPECT_TRUE(page->betsFrame2->ActiveSelf());
    page->CloseRoulette();
    world.Step();
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialRouletteClose), 1u);
    EXPECT_TRUE(Sent("7030").empty());
}

}  // namespace
