// The switch to the result view and the result sequence over the shipped page: its timing with
// and without own bets, the win or loss panel, blinking winners, the ball's end angle, and the
// return to betting.
#include "tests/casino/RouletteFixture.h"

#include <cmath>

#include "casino/RouletteRules.h"
#include "engine/core/Time.h"

namespace {

using roulettetest::P;
using roulettetest::RouletteTest;

// Shared setup for the result tests: OpenRound prepares a table with a known winning number and
// own stakes, Finish delivers the result, and Until measures virtual time from there. The
// sequence's times therefore count from the end of the fade, not from the reply.
class RouletteResult : public RouletteTest {
public:
    RouletteController* page = nullptr;

    // The own bets go in as an a031 reply while betting is open; an empty text sends none. The
    // number to win is already part of the round state.
    void OpenRound(int win, const std::string& ownBets) {
        Gold(1000);
        page = Open(false, "77");
        ASSERT_NE(page, nullptr);
        Line({"a030", "0", RoundState(30, {3}, "{}", win)});
        world.Step();
        if (!ownBets.empty()) Line({"a031", "0", ownBets});
    }
    // Steps until the result board has faded in and the sequence has started.
    void Finish(const std::string& winners, const std::string& ranking) {
        Line({"a033", "0", winners, ranking});
        ASSERT_TRUE(world.StepUntil([&] { return !page->betsFrame1->ActiveSelf(); }, 5, 200));
    }
    // Virtual seconds until the condition holds.
    double Until(const std::function<bool()>& condition, double limit = 40) {
        // Returns the time waited, 0 if the condition already holds. It also returns on reaching
        // the limit, so a condition that stays false fails the caller's time check instead of
        // looping for good.
        const double start = engine::Time::UnscaledTime();
        while (!condition() && engine::Time::UnscaledTime() - start < limit) world.Step();
        return engine::Time::UnscaledTime() - start;
    }
    static float Normalised(float degrees) {
        // fmod keeps the sign of its input, so -82.9 stays negative and becomes 277.1 by adding a
        // full turn. Both sides of a comparison pass through here, since equal directions may
        // differ by whole turns.
        float d = std::fmod(degrees, 360.0f);
        return d < 0 ? d + 360 : d;
    }
};

constexpr double kFrame = 1.0 / 32;

// The player stakes 50 on field 6 and gets 40 back. Having both a stake and a rank entry takes the
// sequence through the settlement panel and the rank page.
TEST_F(RouletteResult, ARoundWithOwnBetsRunsTwentySixSecondsAfterTheBoardFadedIn) {
    OpenRound(7, R"([{"i":6,"g":50}])");
    EXPECT_EQ(P::GetText(page->betsText.Get()), "50");
    Line({"a033", "0", R"([{"i":2,"g":0},{"i":3,"g":0},{"i":6,"g":40},{"i":16,"g":0}])", R"([{"r":"1","p":"77","c":"1","g":"40"}])"});
    EXPECT_FALSE(page->isBetting);
    EXPECT_FALSE(P::Shown(page->buttonView.Get(), "ReBetsButton"));
    EXPECT_EQ(P::Alpha(page->countDown.Get()), 0);
    const double fadeIn = Until([&] { return !page->betsFrame1->ActiveSelf(); });
    // 50 frames are 1.5625 seconds; three frames either way are allowed.
    EXPECT_NEAR(fadeIn, 50 * kFrame, 3 * kFrame);
    EXPECT_TRUE(P::Shown(page->turnBall.Get(), "Ball"));
    EXPECT_TRUE(Playing("roulette"));
    // The end angle for 7 is already set when the sequence starts, twelve seconds before the
    // number is shown.
    EXPECT_NEAR(Normalised(page->turnBall->transform().LocalEulerAngles().z), Normalised(RouletteRules::GetEndRotation(7)), 0.05);

    struct Step {
        double at;  // seconds after the board faded in
        std::function<bool()> reached;
    } steps[] = {
        {12, [&] { return page->numText->ActiveSelf(); }},
        {16, [&] { return P::Shown(Field(*page, 2, 6), "AddAmount"); }},
        {17.5, [&] { return page->settlementUI->ActiveSelf(); }},
        {20, [&] { return !page->settlementUI->ActiveSelf(); }},
        {25, [&] { return !page->rankUI->ActiveSelf(); }},
        {26, [&] { return page->isBetting; }},
    };
    // Sum of all waits so far, so each tolerance applies to the time since the fade and not to the
    // single stage. The order of the steps matters: a closed settlement panel or rank page is also
    // what the start looks like, so those two conditions mean something only after both have
    // opened.
    double now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        now += Until(s.reached);
        EXPECT_NEAR(now, s.at, 3 * kFrame);
        if (s.at == 12) {
            EXPECT_EQ(P::GetText(page->numText.Get()), "07");
            EXPECT_FALSE(P::Shown(page->turnTableBG.Get(), "TurnTableFG/Conter/Centrum"));
        }
        if (s.at == 16) {
            EXPECT_EQ(P::GetText(Field(*page, 2, 6), "AddAmount/Amount"), "+40");
            // Field 2 wins as well, but its g is 0, so it gets no amount.
            EXPECT_FALSE(P::Shown(Field(*page, 2, 2), "AddAmount"));
            EXPECT_FALSE(page->rankUI->ActiveSelf());
        }
        if (s.at == 17.5) {
            EXPECT_TRUE(P::Shown(page->settlementUI.Get(), "LoseBG"));
            EXPECT_FALSE(P::Shown(page->settlementUI.Get(), "WinBG"));
            // The gain less the own total: 40 - 50.
            EXPECT_EQ(P::GetText(page->settlementUI.Get(), "ChangeAmount"), "-10");
            EXPECT_TRUE(Playing("clock_dida_sound"));
        }
        if (s.at == 20) {
            EXPECT_TRUE(page->rankUI->ActiveSelf());
        }
    }
    // Back to betting, drawn from the stored state.
    EXPECT_FALSE(page->numText->ActiveSelf());
    EXPECT_TRUE(P::Shown(page->turnTableBG.Get(), "TurnTableFG/Conter/Centrum"));
    Until([&] { return page->betsFrame1->ActiveSelf(); }, 5);
    EXPECT_EQ(P::GetText(page->betsText.Get()), "0");
    Until([&] { return P::Alpha(page->betsFrame1.Get()) >= 1; }, 5);
    EXPECT_FALSE(page->betsFrame2->ActiveSelf());
    EXPECT_TRUE(P::Shown(page->buttonView.Get(), "ReBetsButton"));
    EXPECT_FALSE(P::Shown(Field(*page, 1, 6), "MyBets"));
}

// The tips take the panel's place at 17.5 seconds and stay for 5. Betting is back at 23.5 instead
// of 26; in both sequences that is one second after the last view has closed.
TEST_F(RouletteResult, WithoutOwnBetsOrARankingThePanelIsSkippedAndTheTipsShow) {
    OpenRound(0, "");
    Finish(R"([{"i":9,"g":0}])", "[]");
    double now = Until([&] { return page->tips->ActiveSelf(); });
    EXPECT_NEAR(now, 17.5, 3 * kFrame);
    EXPECT_FALSE(page->rankUI->ActiveSelf());
    EXPECT_EQ(P::GetText(page->numText.Get()), "0");
    now += Until([&] { return !page->tips->ActiveSelf(); });
    EXPECT_NEAR(now, 22.5, 3 * kFrame);
    now += Until([&] { return page->isBetting; });
    EXPECT_NEAR(now, 23.5, 3 * kFrame);
    EXPECT_EQ(P::GetText(page->settlementUI.Get(), "ChangeAmount"), "0");  // never written
}

// The player wins when the gain is at least the 50 staked. A win shows the whole gain, a loss the
// difference: 50 gives "50", while 49 gives 49 - 50 = "-1".
TEST_F(RouletteResult, TheWinOrLossPanelComparesTheGainWithTheOwnTotal) {
    struct Case {
        int gain;
        bool win;
        const char* shown;
    } cases[] = {{50, true, "50"}, {0, false, "-50"}, {80, true, "80"}, {49, false, "-1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        OpenRound(7, R"([{"i":2,"g":50}])");
        // The field's own g is 0, so the gain can only come from the player's entry in the
        // ranking.
        Finish(R"([{"i":2,"g":0}])", R"([{"r":"1","p":"77","c":"1","g":")" + std::to_string(c.gain) + R"("}])");
        Until([&] { return page->settlementUI->ActiveSelf(); });
        EXPECT_EQ(P::Shown(page->settlementUI.Get(), "WinBG"), c.win);
        EXPECT_EQ(P::Shown(page->settlementUI.Get(), "LoseBG"), !c.win);
        EXPECT_EQ(P::GetText(page->settlementUI.Get(), "ChangeAmount"), c.shown);
        page->CloseRoulette();
        world.Step();
    }
}

TEST_F(RouletteResult, WinningFieldsBlinkFourTimesAndEndLit) {
    OpenRound(12, "");
    Finish(R"([{"i":1,"g":0},{"i":3,"g":0},{"i":6,"g":0},{"i":21,"g":0}])", "[]");
    Until([&] { return page->numText->ActiveSelf(); });
    for (int id : {1, 3, 6, 21}) EXPECT_TRUE(P::Shown(Field(*page, 2, id), "Select")) << id;
    EXPECT_FALSE(P::Shown(Field(*page, 2, 2), "Select"));
    // A dark is counted once per fall from full to zero: lit must become true again before the
    // next one counts, so several frames at 0 make one blink.
    int darks = 0;
    bool lit = false;
    float last = 0;
    // Seven seconds at 32 frames each, long enough for the four blinks and for a fifth to be
    // noticed if it came.
    for (int f = 0; f < 7 * 32; ++f) {
        world.Step();
        last = P::Alpha(Field(*page, 2, 21), "Select");
        if (last >= 1) lit = true;
        if (lit && last <= 0) {
            ++darks;
            lit = false;
        }
    }
    EXPECT_EQ(darks, 4);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(P::Alpha(Field(*page, 2, 1), "Select"), 1);
}

TEST_F(RouletteResult, TheBallStopsOnTheNumberHeldWhenTheSequenceStarts) {
    struct Case {
        int number;
        const char* shown;
    } cases[] = {{0, "0"}, {10, "10"}, {12, "12"}, {13, "13"}, {24, "24"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        OpenRound(3, "");
        // Sent directly and not through Finish, which would step past the fade before the next
        // round state could arrive.
        Line({"a033", "0", "[]", "[]"});
        // A round state during the fade decides the number.
        Line({"a030", "0", RoundState(44, {3}, "{}", c.number)});
        ASSERT_TRUE(world.StepUntil([&] { return !page->betsFrame1->ActiveSelf(); }, 5, 200));
        EXPECT_NEAR(Normalised(page->turnBall->transform().LocalEulerAngles().z), Normalised(RouletteRules::GetEndRotation(c.number)), 0.05);
        Until([&] { return page->numText->ActiveSelf(); });
        EXPECT_EQ(P::GetText(page->numText.Get()), c.shown);
        page->CloseRoulette();
        world.Step();
    }
}

}  // namespace
