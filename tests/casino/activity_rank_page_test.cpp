// The activity's rank page over its shipped templates: the reward brackets by stage, the rows
// drawn from the server's "a06c" (crowns, frames, rank colours, rewards, heads), the own row
// with and without a record, a second answer rebuilding the list, the help page and the close
// button, and what it survives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casino/UILimitGambleHelp.h"
#include "casino/UILimitGambleRankGrid.h"
#include "tests/casino/ActivityPagesFixture.h"

namespace {

using activitytest::ActivityPagesTest;
using activitytest::Stage;
using Requests = std::vector<std::vector<std::string>>;

// The pages are started for each test, but the rank page is left closed so that the stage or the
// activity can be changed first. The helpers below need it open, except for the text one.
struct RankPage : ActivityPagesTest {
    void SetUp() override { StartPages(); }

    // The answer: the own record and the list, written as the server writes them (a blank
    // would end a field).
    void Answer(const std::string& own, const std::string& list) { Line({"a06c", "0", Compact(own), Compact(list)}); }
    // Parsing and dumping again drops the blanks between the parts: {"r": 1} becomes {"r":1}. An
    // empty text is passed through, as it stands for no record and the parser would throw on it.
    static std::string Compact(const std::string& json) {
        return json.empty() ? json : GlobalDataManater::Json::parse(json).dump();
    }

    // The rows are read from the content's children in their order on screen, so an index here is
    // a position in the list and not a rank. The page must be open.
    std::vector<UILimitGambleRankGrid*> Rows() {
        std::vector<UILimitGambleRankGrid*> out;
        engine::Transform& content = hud->limitgamblerank->rankContent->transform();
        for (int i = 0; i < content.ChildCount(); ++i)
            out.push_back(content.GetChild(i)->gameObject().GetComponent<UILimitGambleRankGrid>());
        return out;
    }
};

}  // namespace

TEST_F(RankPage, TheBracketsOfTheActivitysGroupGiveEachRankItsDiamonds) {
    UILimitGambleRank* page = OpenRank();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Sent("706f"), (Requests{{"706f", "1"}}));
    // Group 9 in table order, "09" counting as 9; group 5 is another activity's.
    EXPECT_EQ(page->rankScope, (std::vector<std::vector<int>>{{1, 1, 500}, {2, 3, 300}, {4, 10, 100}}));
    struct Case {
        int rank;
        const char* reward;
    };
    // Ranks 2 and 3 share the second bracket and 10 is the last rank that pays. Rank 11 is past
    // the table, and 0 and -3 lie before it, so all three give an empty text.
    const Case cases[] = {{1, "500"}, {2, "300"}, {3, "300"}, {4, "100"}, {10, "100"}, {11, ""}, {0, ""}, {-3, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        world.Log().Clear();
        EXPECT_EQ(page->GetCurRankAwardNum(c.rank), c.reward);
        // The error must be logged exactly when no bracket matches, so a rank that pays must leave
        // the log free of it. The log is cleared for each rank to make that visible.
        EXPECT_EQ(world.Log().Contains("Error! curAwardNum is null"), *c.reward == '\0');
    }
}

TEST_F(RankPage, OnlyTheOpenAndRankingStagesHaveBrackets) {
    struct Case {
        Stage stage;
        bool brackets;
    };
    const Case cases[] = {{Stage::Null, false}, {Stage::YURE, false}, {Stage::NOSCENE, true}, {Stage::OPEN, true}, {Stage::RANK, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        // The brackets are built while the page opens, so the stage is set first and the page is
        // closed again after each case.
        hud->EntranceShowStage = c.stage;
        UILimitGambleRank* page = OpenRank();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->rankScope.empty(), !c.brackets);
        // Without brackets even the first rank finds no reward, so the lookup has to cope with an
        // empty table.
        EXPECT_EQ(page->GetCurRankAwardNum(1), c.brackets ? "500" : "");
        page->CloseView();
        world.Step();
    }
}

TEST_F(RankPage, RowsShowCrownsFramesAndColouredRanksAsTheServerSentThem) {
    // The page has to be open before the answer arrives, because the rows are drawn into its
    // content.
    ASSERT_NE(OpenRank(), nullptr);
    Answer(R"({"r": 2, "n": "Me", "v": "900", "h": "5"})",
           R"({"data": [{"r": 1, "h": "5", "n": "Ann", "v": "12000"}, {"r": "2", "h": "6", "n": "Bob", "v": "9,000"},
                        {"r": 3, "h": "0", "n": "Cy", "v": "800"}, {"r": 4, "h": "9", "n": "<b>Di</b>", "v": "70"},
                        {"r": 0, "h": "5", "n": "Ed", "v": "1"}]})");
    struct Row {
        const char* name;
        const char* crown;  // "" for none
        const char* frame;
        const char* rank;
        const char* reward;
        const char* head;
    };
    // Ranks 1 to 3 get a crown, the first frame and white digits. Rank 4 gets the other frame and
    // blue digits, and so does rank 0, which also finds no bracket and therefore no reward.
    const Row rows[] = {
        {"rankItem1", "hddc_icon_01_huangguan01", "hddc_frame_02_paihangbang01", "<color=#FFFFFF>1</color>", "500", "hddc_icon_01_huangguan02"},
        {"rankItem2", "hddc_icon_01_huangguan02", "hddc_frame_02_paihangbang01", "<color=#FFFFFF>2</color>", "300", "hddc_icon_01_huangguan03"},
        {"rankItem3", "hddc_icon_01_huangguan03", "hddc_frame_02_paihangbang01", "<color=#FFFFFF>3</color>", "300", "icon_head_02"},
        // A head of no row keeps the template's.
        {"rankItem4", "", "hddc_frame_02_paiming02", "<color=#5FE1FF>4</color>", "100", "icon_head_01"},
        {"rankItem5", "", "hddc_frame_02_paiming02", "<color=#5FE1FF>0</color>", "", "hddc_icon_01_huangguan02"},
    };
    const std::vector<UILimitGambleRankGrid*> got = Rows();
    ASSERT_EQ(got.size(), 5u);
    const char* names[] = {"Ann", "Bob", "Cy", "<b>Di</b>", "Ed"};
    const char* values[] = {"12000", "9,000", "800", "70", "1"};
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        UILimitGambleRankGrid& r = *got[i];
        EXPECT_EQ(r.gameObject().Name(), rows[i].name);
        // The grid id follows the position in the list and not the rank: the fifth row has rank 0
        // but the id 5.
        EXPECT_EQ(r.GridID, static_cast<int>(i) + 1);
        EXPECT_EQ(Shown(r.CrownImg), *rows[i].crown != '\0');
        // The crown's sprite is compared only where a crown is shown, since a hidden one has no
        // expected picture.
        if (*rows[i].crown) {
            EXPECT_EQ(SpriteOf(r.CrownImg), rows[i].crown);
        }
        EXPECT_EQ(SpriteOf(r.rankBg), rows[i].frame);
        EXPECT_EQ(TextOf(r.RankTxt), rows[i].rank);
        EXPECT_EQ(TextOf(r.DiamonTxt), rows[i].reward);
        EXPECT_EQ(SpriteOf(r.PlayerHeadImg), rows[i].head);
        EXPECT_EQ(TextOf(r.PlayerNameTxt), names[i]);
        // The value is shown exactly as it came, so "12000" gets no comma and "9,000" keeps the
        // one it had.
        EXPECT_EQ(TextOf(r.CoinTxt), values[i]);
    }
    // Names are shown as sent, never as markup.
    EXPECT_FALSE(got[3]->PlayerNameTxt->supportRichText);
}

TEST_F(RankPage, ASecondAnswerRebuildsTheListWithoutRowsOfTheFirst) {
    ASSERT_NE(OpenRank(), nullptr);
    Answer("", R"({"data": [{"r": 1, "n": "Ann"}, {"r": 2, "n": "Bob"}, {"r": 3, "n": "Cy"}]})");
    ASSERT_EQ(Rows().size(), 3u);
    Answer("", R"({"data": [{"r": 1, "n": "Zed"}]})");
    // The rows are fetched again after the second answer, because the pointers taken before it
    // would refer to rows of the replaced list.
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(TextOf(rows[0]->PlayerNameTxt), "Zed");
    // The page's own list must shrink along with the children, or it would still hold entries for
    // rows that are gone.
    EXPECT_EQ(hud->limitgamblerank->ranklist.size(), 1u);
    // A text without a list keeps the list as it was.
    Answer("", R"({"other": 1})");
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(RankPage, TheOwnRowWithARecordWithoutARankAndWithoutARecord) {
    auto& player = GlobalDataManater::Instance();
    // The player's own name is needed only for the case without a record. The other cases take the
    // name from the record.
    player.m_userName = "Player One";
    struct Case {
        const char* what;
        const char* own;   // "" for no record
        std::string headId;  // the player's chosen head
        const char* rank, *reward, *name, *value, *head;
        bool diamonds;
    };
    // A chosen head other than "0" wins over the record's: with "5" chosen, the record's "6" is
    // not used. Rank 11 lies past the last bracket and gives an empty reward, while having no rank
    // at all shows "0".
    const Case cases[] = {
        {"ranked", R"({"r": "2", "n": "Me", "v": "900", "h": "6"})", "0", "2", "300", "Me", "900", "hddc_icon_01_huangguan03", true},
        {"ranked, own head chosen", R"({"r": "11", "n": "Me", "v": "90", "h": "6"})", "5", "11", "", "Me", "90", "hddc_icon_01_huangguan02", true},
        {"no rank", R"({"r": "", "n": "Me", "v": "40", "h": "5"})", "0", "Not ranked", "0", "Me", "40", "hddc_icon_01_huangguan02", true},
        {"rank missing", R"({"n": "Me", "v": "40", "h": "5"})", "0", "Not ranked", "0", "Me", "40", "hddc_icon_01_huangguan02", true},
        // The default head's icon, not its rank icon.
        {"no record", "", "0", "Not ranked", "0", "Player One", "0", "qw2_cj_icon_001_keren01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored record outlives the page, so it is emptied before each case. Otherwise the
        // one without a record would show what the case before it left.
        player.ActivityMyRankData = GlobalDataManater::Json::object();
        player.m_playerHeadId = c.headId;
        UILimitGambleRank* page = OpenRank();
        ASSERT_NE(page, nullptr);
        // The empty list keeps the answer valid while leaving nothing but the own row to draw.
        Answer(c.own, R"({"data": []})");
        EXPECT_EQ(TextOf(page->rankTxt), c.rank);
        EXPECT_EQ(TextOf(page->diamontxt), c.reward);
        EXPECT_EQ(TextOf(page->playerNameTxt), c.name);
        EXPECT_EQ(TextOf(page->coinTxt), c.value);
        EXPECT_EQ(SpriteOf(page->PlayerHeadImg), c.head);
        // Without a record the reward text and its icon are both hidden, although the text itself
        // is still set to "0".
        EXPECT_EQ(Shown(page->diamontxt), c.diamonds);
        EXPECT_EQ(Shown(page->diamonimg), c.diamonds);
        page->CloseView();
        world.Step();
    }
}

TEST_F(RankPage, TheHelpButtonOpensTheRulesAndEachCloseButtonRemovesItsPage) {
    UILimitGambleRank* page = OpenRank();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->helpBtn->gameObject().Name(), "LimitGambleRankHelpBtn");
    page->helpBtn->onClick.Invoke();
    world.Step();
    UILimitGambleHelp* help = hud->limitgamblehelp.Get();
    ASSERT_NE(help, nullptr);
    // The help page opens over the rank page and does not replace it, so both are present, the
    // older one first.
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"UILimitGambleRank(Clone)", "UILimitGambleHelp(Clone)"}));
    help->closeBtn->onClick.Invoke();
    world.Step();
    EXPECT_EQ(hud->limitgamblehelp.Get(), nullptr);
    const int clicks = Clicks();
    page->colseBtn->onClick.Invoke();
    world.Step();
    EXPECT_EQ(hud->limitgamblerank.Get(), nullptr);
    EXPECT_EQ(Pages(), 0);
    // The counter only has to hold its value or rise, so this does not demand a click sound from
    // this button.
    EXPECT_GE(Clicks(), clicks);
    // An answer after the page is gone draws nothing and breaks nothing.
    Answer(R"({"r": 1})", R"({"data": [{"r": 1}]})");
    EXPECT_EQ(Pages(), 0);
}

TEST_F(RankPage, TheRankButtonAndTheTaskButtonOnTheActivityMapOpenIt) {
    // The page is opened through the HUD's action by name, the way a button would do it, and not
    // through the fixture's helper.
    hud->LimitGambleAction("LimitGambleRankBtn");
    world.Step();
    ASSERT_NE(hud->limitgamblerank.Get(), nullptr);
    EXPECT_EQ(Sent("706f").size(), 1u);
    hud->limitgamblerank->CloseView();
    world.Step();
    // On an activity map the task button leads to the rank page. The flag is set on the current
    // map and the key state is set before the action is sent.
    Map().IsActivityScene = true;
    hud->isKeyDown = true;
    hud->SelectMapAction("TaskButton");
    world.Step();
    EXPECT_NE(hud->limitgamblerank.Get(), nullptr);
    // The sent requests were not cleared, so two means one for each opening.
    EXPECT_EQ(Sent("706f").size(), 2u);
}

TEST_F(RankPage, WithoutACurrentActivityNothingIsAskedAndThePageStaysEmpty) {
    hud->curActivity = -1;
    UILimitGambleRank* page = OpenRank();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(world.Log().Contains("Error! SendGetRankDataMessage isWrong because curActivity is null"));
    EXPECT_TRUE(Sent("706f").empty());
    // The activity's number selects the bracket group, so without one there are no brackets, just
    // as there is no request.
    EXPECT_TRUE(page->rankScope.empty());
    EXPECT_EQ(page->rankContent->transform().ChildCount(), 0);
}

// No SetUp here: the test starts the pages itself and names the row blueprint they have to do
// without.
struct RankPageWithoutRows : ActivityPagesTest {};

TEST_F(RankPageWithoutRows, RowsThatCannotBeMadeAreLoggedAndTheOwnRowIsStillDrawn) {
    StartPages({"Blueprints/UILimitGambleRankGrid.blueprint"});
    UILimitGambleRank* page = OpenRank();
    ASSERT_NE(page, nullptr);
    // The line is written without blanks by hand, since the helper that compacts it belongs to the
    // other fixture.
    Line({"a06c", "0", R"({"r":"1","n":"Me","v":"5"})", R"({"data":[{"r":1},{"r":2}]})"});
    EXPECT_TRUE(world.Log().Contains("Error! RankItem Instantiate Is Wrong"));
    EXPECT_EQ(page->rankContent->transform().ChildCount(), 0);
    // The own row is part of the page and needs no row blueprint, so it still shows its rank, and
    // its 500 comes from the first bracket.
    EXPECT_EQ(TextOf(page->rankTxt), "1");
    EXPECT_EQ(TextOf(page->diamontxt), "500");
}
