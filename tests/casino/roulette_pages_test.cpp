// The rank page (tabs, top three, rows, the own row) and the paged history with its winning
// fields, own stakes and payouts, over the shipped page.
#include "tests/casino/RouletteFixture.h"

#include "engine/ui/Button.h"

namespace {

using roulettetest::P;
using roulettetest::RouletteTest;

using RoulettePages = RouletteTest;

// Builds the text of a ranking reply. Entry i gets rank i + 1 and base * (entries - i) gold, so
// the amounts fall and the last entry holds exactly base. The player 77 sits at index playerAt; -1
// matches no index and leaves him out. Ranking(5, 3) gives 5000, 4000, 3000, then 2000 to player
// 77, and 1000. The other ids start at 100 and can't collide with 77.
std::string Ranking(int entries, int playerAt, int64_t base = 1000) {
    std::string out = "[";
    for (int i = 0; i < entries; ++i) {
        const int player = i == playerAt ? 77 : 100 + i;
        out += (i ? "," : "") + std::string(R"({"r":")") + std::to_string(i + 1) + R"(","p":")" + std::to_string(player) +
               R"(","c":"1","g":")" + std::to_string(base * (entries - i)) + R"("})";
    }
    return out + "]";
}

// The entries of a world ranking sit in the data array of an object. The values fall by one from
// 1234567, so neighbouring rows differ only in the last digit and a mixed-up row shows in the
// text.
std::string WorldRanking(int entries, int playerAt) {
    std::string rows;
    for (int i = 0; i < entries; ++i) {
        const int player = i == playerAt ? 77 : 200 + i;
        rows += (i ? "," : "") + std::string(R"({"p":")") + std::to_string(player) + R"(","n":"x","g":"","r":")" +
                std::to_string(i + 1) + R"(","v":")" + std::to_string(1234567 - i) + R"(","ex":null,"h":"1","l":""})";
    }
    return R"({"t":"9","s":"0","l":"9","data":[)" + rows + "]}";
}

// One page takes all four rankings in turn, so each reply also has to clear away what the one
// before it drew: the row count goes 2, 0, 0, 1.
TEST_F(RoulettePages, RankingsFillTheTopThreeTheRowsAndTheOwnRow) {
    RouletteController* page = Open(false, "77");
    ASSERT_NE(page, nullptr);
    Line({"a030", "0", RoundState(30)});
    struct Case {
        int entries, playerAt;
        // Entries past the top three, which have slots of their own: 5 entries leave 2 rows, 2
        // leave none.
        int rows;
        const char* ownRank;  // empty: not ranked
        const char* ownGold;
    } cases[] = {{5, 3, 2, "4", "2,000"}, {2, 0, 0, "1", "2,000"}, {0, -1, 0, "", "0"}, {4, -1, 1, "", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries * 10 + c.playerAt);
        Line({"a034", "0", Ranking(c.entries, c.playerAt)});
        EXPECT_TRUE(P::Shown(page->buttonBG.Get(), "Previous/Select"));
        EXPECT_FALSE(P::Shown(page->buttonBG.Get(), "Daily/Select"));
        ASSERT_EQ(page->rankContent->transform().ChildCount(), c.rows);
        const char* slots[] = {"First", "Second", "Third"};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(P::Shown(page->topThree.Get(), slots[i]), i < c.entries) << i;
        if (c.entries > 0) {
            EXPECT_EQ(P::GetText(page->topThree.Get(), "First/Gold/Count"), std::to_string(c.entries) + ",000");
        }
        EXPECT_EQ(P::Shown(page->myRank.Get(), "RankInfo/Rank"), *c.ownRank != 0);
        EXPECT_EQ(P::Shown(page->myRank.Get(), "RankInfo/NoRank"), *c.ownRank == 0);
        if (*c.ownRank) {
            EXPECT_EQ(P::GetText(page->myRank.Get(), "RankInfo/Rank"), c.ownRank);
        }
        EXPECT_EQ(P::GetText(page->myRank.Get(), "RankInfo/Gold/Count"), c.ownGold);
        EXPECT_EQ(P::GetText(page->myRank.Get(), "RankInfo/ID"), "77");
        if (c.rows > 0) {
            engine::SceneObject* fourth = &page->rankContent->transform().GetChild(0)->gameObject();
            EXPECT_TRUE(fourth->ActiveSelf());
            EXPECT_EQ(P::GetText(fourth, "Rank"), "4");
            EXPECT_EQ(P::Shown(fourth, "MyBG"), c.playerAt == 3);
            EXPECT_EQ(P::Shown(fourth, "SingleBG"), c.playerAt != 3);
        }
        // The return value is the player's own gold, or 0 when he isn't in the list: with five
        // entries and index 3 it is 1000 * (5 - 3) = 2000.
        EXPECT_EQ(page->InitRankInfo(RankInfoType::Previous), c.playerAt >= 0 ? 1000 * (c.entries - c.playerAt) : 0);
    }
    // A world ranking empties the previous one and selects its tab.
    Line({"a070", "0", "", "", WorldRanking(4, 1)});
    // The last case left four entries here, so an empty list shows that the reply cleared it.
    EXPECT_TRUE(page->rankInfoList.empty());
    EXPECT_EQ(page->worldDailyRankInfoList.size(), 4u);
    EXPECT_TRUE(P::Shown(page->buttonBG.Get(), "World/Select"));
    EXPECT_EQ(P::GetText(page->topThree.Get(), "Second/Gold/Count"), "1,234,566");
    EXPECT_EQ(P::GetText(page->myRank.Get(), "RankInfo/Rank"), "2");
    // The world list puts the player second, as the own row shows, yet the call returns 0 for this
    // type; a caller can't read the world value from it.
    EXPECT_EQ(page->InitRankInfo(RankInfoType::World), 0);
    Line({"a071", "0", "", "", WorldRanking(1, -1)});
    EXPECT_TRUE(P::Shown(page->buttonBG.Get(), "Daily/Select"));
    EXPECT_EQ(P::GetText(page->topThree.Get(), "First/Gold/Count"), "1,234,567");
}

// Opening the rank page moves the held chip to chipTypeSpare and sets chipType to None, so a tap
// on a field sends no bet while the page is up. CloseButton puts the spare back.
TEST_F(RoulettePages, TheRankPageTakesTheChipAndItsCloseButtonGivesItBack) {
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    Line({"a030", "0", RoundState(30)});
    struct Case {
        const char* button;
        const char* sent;
    } tabs[] = {{"GameMainUI/DownInterface/ButtonView/RankButton", "1"}, {"RankUI/ButtonBG/World", "0"},
                {"RankUI/ButtonBG/Daily", "1"}, {"RankUI/ButtonBG/Previous", "2"}};
    // Chosen once, before the loop. The later clicks hit a page that is already open, where
    // chipType is None by then, and must not overwrite the spare with that None.
    page->ChoseChip(ChoseChipType::Two);
    for (const Case& t : tabs) {
        SCOPED_TRACE(t.button);
        P::Find(&page->gameObject(), t.button)->GetComponent<engine::Button>()->Click();
        // 7033 names the ranking by number: 0 world, 1 daily, 2 previous. The button on the table
        // asks for the daily one.
        EXPECT_EQ(Sent("7033").back(), (std::vector<std::string>{"7033", t.sent}));
        EXPECT_TRUE(page->rankUI->ActiveSelf());
        EXPECT_EQ(P::Alpha(page->rankUI.Get()), 1);
        EXPECT_EQ(page->chipType, ChoseChipType::None);
        EXPECT_EQ(page->chipTypeSpare, ChoseChipType::Two);
    }
    EXPECT_TRUE(Playing("menu_open"));
    page->TapField(1);
    EXPECT_TRUE(Sent("7031").empty());
    P::Find(&page->gameObject(), "RankUI/CloseButton")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(page->rankUI->ActiveSelf());
    EXPECT_EQ(page->chipType, ChoseChipType::Two);
    // Closed by the backdrop no chip is chosen until the player picks one.
    page->OpenRankInfo(RankInfoType::Daily);
    P::Find(&page->gameObject(), "RankUI/Mask")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(page->rankUI->ActiveSelf());
    EXPECT_TRUE(Playing("menu_close"));
    EXPECT_EQ(page->chipType, ChoseChipType::None);
    page->TapField(1);
    EXPECT_TRUE(Sent("7031").empty());
    page->ChoseChip(ChoseChipType::Three);
    page->TapField(1);
    EXPECT_EQ(Sent("7031").size(), 1u);
}

// The records arrive in the order 7, 9, 5, 8, 6 and have to be sorted by period before they are
// paged. Each page joins a record with the player's own bets of the same period; a round without
// own bets shows 0 staked and 0 paid.
TEST_F(RoulettePages, TheHistoryPagesThroughRoundsNewestFirst) {
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    Line({"a030", "0", RoundState(30)});
    P::Find(&page->gameObject(), "GameMainUI/DownInterface/ButtonView/RecordButton")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(page->recordUI->ActiveSelf());
    Line({"a035", "0", R"([{"p":"7","n":"13"},{"p":"9","n":"12"},{"p":"5","n":"0"},{"p":"8","n":"7"},{"p":"6","n":"24"}])",
          R"([{"p":"9","A":{"1":{"i":1,"g":10},"21":{"i":21,"g":10}}},{"p":"8","A":{"2":{"i":2,"g":5},"9":{"i":9,"g":3}}}])"});
    struct Page {
        int index;
        const char* period;
        const char* number;
        const char* colour;
        // Ids of the fields that win on the number. Ids 1 to 9 are the outside fields and a
        // number's own cell is number + 9, so 12 lights 21.
        std::vector<int> lit;
        const char* stake;
        // Stake times the field's multiple, summed over the winning fields only. In round 8 the 5
        // on Black pays 10 and the 3 on Green is lost. In round 9 both stakes of 10 win, with
        // multiples that add up to 26.
        const char* paid;
        // Whether each button is shown: next leads to a newer round and is hidden on page 1, last
        // leads to an older one and is hidden on page 5.
        bool next, last;
    } pages[] = {
        {1, "9", "12", "Red", {1, 3, 6, 21}, "20", "260", false, true},
        {2, "8", "7", "Black", {2, 3, 6, 16}, "8", "10", true, true},
        {3, "7", "13", "Black", {2, 4, 7, 22}, "0", "0", true, true},
        {4, "6", "24", "Red", {1, 4, 8, 33}, "0", "0", true, true},
        {5, "5", "0", "Green", {9}, "0", "0", true, false},
    };
    auto check = [&](const Page& p) {
        SCOPED_TRACE(p.index);
        EXPECT_EQ(page->pageIndex, p.index);
        EXPECT_EQ(P::GetText(page->pageText.Get()), std::to_string(p.index) + "/5");
        EXPECT_EQ(P::GetText(page->periodText.Get()), p.period);
        EXPECT_EQ(P::GetText(page->recordTitle.Get()), std::string("Round ") + p.period + " history");
        EXPECT_EQ(P::GetText(page->winNum.Get(), "Number"), p.number);
        for (const char* c : {"Red", "Black", "Green"}) EXPECT_EQ(P::Shown(page->winNum.Get(), c), std::string(c) == p.colour) << c;
        std::vector<int> lit;
        // Goes over all 33 fields rather than the expected ones, so a field left lit from the page
        // before fails too.
        for (int id = 1; id <= 33; ++id)
            if (P::Shown(Field(*page, 3, id), "Select")) lit.push_back(id);
        EXPECT_EQ(lit, p.lit);
        EXPECT_EQ(P::GetText(page->accountText.Get()), p.stake);
        EXPECT_EQ(P::GetText(page->profitText.Get()), p.paid);
        EXPECT_EQ(P::Shown(page->recordUI.Get(), "NextButton"), p.next);
        EXPECT_EQ(P::Shown(page->recordUI.Get(), "LastButton"), p.last);
    };
    check(pages[0]);
    EXPECT_TRUE(P::Shown(Field(*page, 3, 21), "MyBets"));
    EXPECT_EQ(P::GetText(Field(*page, 3, 21), "MyBets/Count"), "10");
    engine::Button* older = P::Find(page->recordUI.Get(), "LastButton")->GetComponent<engine::Button>();
    engine::Button* newer = P::Find(page->recordUI.Get(), "NextButton")->GetComponent<engine::Button>();
    for (int i = 1; i < 5; ++i) {
        older->Click();
        check(pages[i]);
    }
    EXPECT_FALSE(P::Shown(Field(*page, 3, 21), "MyBets"));  // the page's own bets only
    // The button is hidden on the oldest page, so the method is called directly to show that the
    // index stops at 5.
    page->LastRecordButton();
    check(pages[4]);
    newer->Click();
    check(pages[3]);
    // Page 4 is still drawn when the index is set by hand. The check passes only if the call both
    // keeps 1 as the lower limit and draws the page again.
    page->pageIndex = 1;
    page->NextRecordButton();
    check(pages[0]);
    P::Find(page->recordUI.Get(), "CloseButton")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(page->recordUI->ActiveSelf());
}

TEST_F(RoulettePages, AFieldMissingFromTheTablePaysNothing) {
    // Field 1 has a usable multiple, field 21 one that isn't a number, and field 6 gets no row.
    // All three win on 12, so the stake is 30 but only field 1 pays: 10 * 2 = 20.
    worldtest::Tables().Row("Roulette", "1", {{"multiple", "2"}}).Row("Roulette", "21", {{"multiple", "x"}}).Install();
    RouletteController* page = Open();
    ASSERT_NE(page, nullptr);
    Line({"a030", "0", RoundState(30)});
    Line({"a035", "0", R"([{"p":"9","n":"12"}])", R"([{"p":"9","A":{"1":{"i":1,"g":10},"6":{"i":6,"g":10},"21":{"i":21,"g":10}}}])"});
    EXPECT_EQ(P::GetText(page->accountText.Get()), "30");
    EXPECT_EQ(P::GetText(page->profitText.Get()), "20");
}

}  // namespace
