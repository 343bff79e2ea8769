// The table's protocol over the shipped page: opening, round states and the round clock with its
// ticks and 42-second window, and the replies that are bad, late or out of phase.
#include "tests/casino/RouletteFixture.h"

#include "core/FormulaHelper.h"
#include "core/GameEvents.h"
#include "engine/core/Log.h"

namespace {

using roulettetest::P;
using roulettetest::RouletteTest;

using RouletteTable = RouletteTest;

// Both requests are compared as whole lists, so a second one during opening would fail the test.
// 7030 carries 0 on entering and 1 on leaving.
TEST_F(RouletteTable, OpeningAsksForTheHistoryAndSitsDown) {
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(hud->rouletteController.Get(), page);
    EXPECT_EQ(Sent("7034"), (std::vector<std::vector<std::string>>{{"7034", ""}}));
    EXPECT_EQ(Sent("7030"), (std::vector<std::vector<std::string>>{{"7030", "0"}}));
    EXPECT_TRUE(GlobalDataManater::Instance().IsOpenLittleGame);
    EXPECT_TRUE(page->isBetting);
    EXPECT_EQ(page->chipType, ChoseChipType::One);
    EXPECT_EQ(page->rankInfoType, RankInfoType::Daily);
    EXPECT_FALSE(page->IsInTutorial);
    // Without the flag the button opens nothing.
    page->CloseRoulette();
    // The first page has to be gone before the button is tried, or the null check at the end would
    // find it.
    world.Step();
    UiDataManager::GetInstance().playerSaveData.isRouletteOpen = false;
    hud->SelectMapAction("SelectMapButton1");
    world.Step(2);
    EXPECT_EQ(RouletteController::Instance.Get(), nullptr);
}

// The strip holds the numbers in the order received, oldest first. The newest one is created with
// the rest, colour and text included, but stays inactive until the clock opens it.
TEST_F(RouletteTable, ARoundStateDrawsTheTableAndTheClockOpensTheNewestNumberBelow42Seconds) {
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    Line({"a030", "0", RoundState(45, {3, 0, 12}, R"({"1":{"i":1,"g":1500}})", 12, 9)});
    world.Step();
    EXPECT_EQ(P::GetText(page->players.Get(), "Count"), "9");
    engine::SceneObject* strip = P::Find(page->resultView.Get(), "Viewport/Content");
    ASSERT_EQ(strip->transform().ChildCount(), 3);
    engine::SceneObject* oldest = &strip->transform().GetChild(0)->gameObject();
    engine::SceneObject* newest = &strip->transform().GetChild(2)->gameObject();
    EXPECT_TRUE(oldest->ActiveSelf());
    EXPECT_TRUE(P::Shown(oldest, "Black"));
    EXPECT_FALSE(P::Shown(oldest, "New"));
    EXPECT_TRUE(P::Shown(&strip->transform().GetChild(1)->gameObject(), "Green"));
    EXPECT_FALSE(newest->ActiveSelf());
    EXPECT_TRUE(P::Shown(newest, "Red"));
    EXPECT_TRUE(P::Shown(newest, "New"));
    EXPECT_EQ(P::GetText(newest, "Number"), "12");
    EXPECT_TRUE(P::Shown(Field(*page, 1, 1), "AllBets"));
    // Count shows the short form with a unit, Text the plain amount.
    EXPECT_EQ(P::GetText(Field(*page, 1, 1), "AllBets/Count"), FormulaHelper::ToUnitString(int64_t{1500}));
    EXPECT_EQ(P::GetText(Field(*page, 1, 1), "AllBets/Text"), "1500");

    // Exactly 42 seconds left: the newest round still waits.
    const size_t ranks = SentCount("7033"), records = SentCount("7034");
    while (page->countDownTime > 42) world.Step();
    // Steps of 1/32 second are exact in a float, so counting down from 45 lands on 42 itself. The
    // comparison is strict: at 42 the number is still hidden, and one step later it is shown.
    EXPECT_EQ(page->countDownTime, 42.0f);
    EXPECT_FALSE(newest->ActiveSelf());
    EXPECT_EQ(SentCount("7033"), ranks);
    world.Step();
    EXPECT_TRUE(newest->ActiveSelf());
    ASSERT_EQ(SentCount("7033"), ranks + 1);
    // With the number the page also asks for the previous ranking, type 2, and for the history
    // again.
    EXPECT_EQ(Sent("7033").back(), (std::vector<std::string>{"7033", "2"}));
    EXPECT_EQ(SentCount("7034"), records + 1);
    // Once per drawing of the strip.
    world.Seconds(2);
    EXPECT_EQ(SentCount("7033"), ranks + 1);
    // 42 less one step and two seconds is 39.97, and the fraction is cut off.
    EXPECT_EQ(P::GetText(page->countDown.Get(), "Count"), "39");
}

// The clock member holds the next second to tick at and falls by one with each tick, when the time
// left drops below it: below 6 it goes to 5, below 1 to 0. At 0 nothing ticks any more. From the
// tick at 3 on the sound is clock_sound2.
TEST_F(RouletteTable, TheClockTicksFromSixToOneSecondAndNotWhenItRunsOut) {
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    Line({"a030", "0", RoundState(12)});
    page->countDownTime = 12.01f;  // the last step crosses 0 rather than landing on it
    struct Probe {
        float at;       // seconds left
        int clock;      // ticks still to come
        // An empty text skips the sound check; it makes no claim of silence.
        const char* sound;
        const char* text;
    } probes[] = {{10.5f, 6, "", "10"}, {6.2f, 6, "", "06"}, {5.9f, 5, "clock_dida_sound", "05"}, {3.9f, 3, "clock_dida_sound", "03"},
                  {2.9f, 2, "clock_sound2", "02"}, {0.9f, 0, "clock_sound2", "00"}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.at);
        while (page->countDownTime > p.at) world.Step();
        EXPECT_EQ(page->clock, p.clock);
        EXPECT_EQ(P::GetText(page->countDown.Get(), "Count"), p.text);
        if (*p.sound) {
            EXPECT_TRUE(Playing(p.sound));
        }
    }
    world.Seconds(2);
    EXPECT_LE(page->countDownTime, 0);
    EXPECT_EQ(page->clock, 0);  // six ticks, none at the crossing of 0
    EXPECT_EQ(P::GetText(page->countDown.Get(), "Count"), "00");

    // A page opened with less than 10 seconds left ticks first below 5.
    page->CloseRoulette();
    world.Step();
    page = Open();
    Line({"a030", "0", RoundState(8)});
    while (page->countDownTime > 5.2f) world.Step();
    // The member started at 5 here, so nothing ticked on passing 6.
    EXPECT_EQ(page->clock, 5);
    EXPECT_FALSE(Playing("clock_dida_sound"));
    while (page->countDownTime > 4.8f) world.Step();
    EXPECT_EQ(page->clock, 4);
    EXPECT_TRUE(Playing("clock_dida_sound"));
}

// Round 10 is the newest in the reply. With 42 or 30 seconds left it is kept; with 50 or 0 it is
// dropped from the list and the history starts with round 9. Unlike the strip, exactly 42 already
// counts as inside the window here.
TEST_F(RouletteTable, TheNewestRoundIsInTheHistoryAndRankingOnlyInsideTheWindow) {
    GlobalDataManater::Instance().m_playerId = "77";
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    const std::string records = R"([{"p":"8","n":"3"},{"p":"10","n":"12"},{"p":"9","n":"0"}])";
    const std::string ranking = R"([{"r":"1","p":"5","c":"1","g":"900"}])";
    struct Case {
        int left;
        size_t records;
        int newest;
        bool rankDrawn;
    } cases[] = {{50, 2, 9, false}, {42, 3, 10, true}, {30, 3, 10, true}, {0, 2, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Line({"a030", "0", RoundState(c.left)});
        // Hidden by hand because the slot may still be shown from the case before; if it is shown
        // afterwards, this ranking was drawn.
        P::Show(page->topThree.Get(), "First", false);
        Line({"a035", "0", records, "[]"});
        ASSERT_EQ(page->recordInfoList.size(), c.records);
        EXPECT_EQ(page->recordInfoList.front().Period, c.newest);
        EXPECT_EQ(page->pageIndex, 1);
        EXPECT_EQ(P::GetText(page->periodText.Get()), std::to_string(c.newest));
        Line({"a034", "0", ranking});
        EXPECT_EQ(page->rankInfoList.size(), 1u);  // filled whether drawn or not
        EXPECT_EQ(P::Shown(page->topThree.Get(), "First"), c.rankDrawn);
    }
}

// The replies are either unreadable JSON or records that lack needed keys. Each has to be refused
// as a whole, with a log line that names it, before the page's state is touched.
TEST_F(RouletteTable, BadRepliesAreLoggedAndChangeNothing) {
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    Line({"a030", "0", RoundState(30, {4})});
    world.Step();
    // No step runs inside the loop, so the clock can only move if a bad reply sets it.
    const float clock = page->countDownTime;
    struct Case {
        std::vector<std::string> line;
        const char* log;
    } cases[] = {
        {{"a030", "0", "{broken"}, "a030 ignored"},
        {{"a030", "0", R"({"n":1,"c":1,"N":[],"G":{}})"}, "a030 ignored"},
        {{"a033", "0", "[{\"i\":1}]", "[]"}, "a033 ignored"},
        {{"a034", "0", "nope"}, "a034 ignored"},
        {{"a070", "0", "0", "0", R"({"t":1})"}, "a070 ignored"},
        {{"a071", "0", "0", "0", "["}, "a071 ignored"},
        {{"a035", "0", "[{\"p\":1}]", "[]"}, "a035 ignored"},
        {{"a031", "0", "{x"}, "a031 ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        Line(c.line);
        EXPECT_TRUE(world.Log().Contains(c.log));
        EXPECT_TRUE(page->isBetting);
        EXPECT_NEAR(page->countDownTime, clock, 1e-4);
        EXPECT_EQ(page->rouletteInfo.LastNumList, std::vector<int>{4});
    }
    // Later replies are handled.
    Line({"a030", "0", RoundState(20, {4, 5})});
    EXPECT_EQ(page->countDownTime, 20);
    EXPECT_EQ(page->rouletteInfo.LastNumList, (std::vector<int>{4, 5}));
}

// An empty list replaces the stored one, but nothing is drawn, so the texts of the last filled
// history stay: round 4, page 1/1.
TEST_F(RouletteTable, AnEmptyHistoryLeavesTheHistoryPageAsItWas) {
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    Line({"a030", "0", RoundState(30)});
    Line({"a035", "0", R"([{"p":"4","n":"7"}])", "[]"});
    EXPECT_EQ(P::GetText(page->periodText.Get()), "4");
    Line({"a035", "0", "[]", "[]"});
    EXPECT_TRUE(page->recordInfoList.empty());
    EXPECT_TRUE(world.Log().Contains("the history is empty"));
    EXPECT_EQ(P::GetText(page->periodText.Get()), "4");
    EXPECT_EQ(P::GetText(page->pageText.Get()), "1/1");
    // Paging an empty history changes nothing either.
    page->LastRecordButton();
    page->NextRecordButton();
    EXPECT_EQ(page->pageIndex, 1);
}

// The a033 reply ends the betting phase. After it the own bets of an a031 are thrown away, while
// the totals of an a032 go into rouletteInfo without touching the fields.
TEST_F(RouletteTable, OutsideTheBettingPhaseOwnBetsAreDroppedAndTotalsOnlyStored) {
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    Line({"a030", "0", RoundState(30)});
    Line({"a031", "0", R"([{"i":1,"g":100}])"});
    EXPECT_EQ(P::GetText(page->betsText.Get()), "100");
    Line({"a033", "0", R"([{"i":1,"g":0}])", "[]"});
    EXPECT_FALSE(page->isBetting);
    Line({"a031", "0", R"([{"i":1,"g":500}])"});
    EXPECT_TRUE(world.Log().Contains("a031 outside the betting phase dropped"));
    EXPECT_EQ(P::GetText(page->betsText.Get()), "100");
    Line({"a032", "0", "14", "700"});
    ASSERT_EQ(page->rouletteInfo.BetsInfo.count(14), 1u);
    EXPECT_EQ(page->rouletteInfo.BetsInfo[14].Amount, 700);
    // The update creates the entry and sets only its amount, so the map key and not ID tells which
    // field it belongs to.
    EXPECT_EQ(page->rouletteInfo.BetsInfo[14].ID, 0);
    EXPECT_FALSE(P::Shown(Field(*page, 1, 14), "AllBets"));
    // A round state during the sequence sets the clock and the state only.
    Line({"a030", "0", RoundState(44, {1, 2, 3})});
    EXPECT_EQ(page->countDownTime, 44);
    EXPECT_FALSE(page->isBetting);
    // The last state brought three numbers, so a redrawn strip would have three children.
    EXPECT_EQ(P::Find(page->resultView.Get(), "Viewport/Content")->transform().ChildCount(), 2);  // not redrawn
    // Field ids end at 33, so 99 is refused with a log line.
    Line({"a032", "0", "99", "5"});
    EXPECT_TRUE(world.Log().Contains("unknown field 99"));
}

// Replies can still come in after the page has closed. Their handlers have to cope with an empty
// Instance, and none of them may open a page.
TEST_F(RouletteTable, RepliesWithNoPageOpenTouchNothing) {
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    page->CloseRoulette();
    world.Step();
    EXPECT_EQ(RouletteController::Instance.Get(), nullptr);
    EXPECT_EQ(Sent("7030").back(), (std::vector<std::string>{"7030", "1"}));
    EXPECT_FALSE(GlobalDataManater::Instance().IsOpenLittleGame);
    // Counted after closing, so the number must stay the same through all the replies.
    const int pages = Pages();
    for (const std::vector<std::string>& line :
         {std::vector<std::string>{"a030", "0", RoundState(30)}, {"a031", "0", "[]"}, {"a032", "0", "1", "5"}, {"a033", "0", "[]", "[]"},
          {"a034", "0", "[]"}, {"a035", "0", "[]", "[]"}, {"a070", "0", "", "", "{}"}})
        Line(line);
    world.Step();
    EXPECT_EQ(Pages(), pages);
    EXPECT_EQ(RouletteController::Instance.Get(), nullptr);
}

}  // namespace
