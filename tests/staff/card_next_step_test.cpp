// What a card's button offers on each card screen: the fragments held against the need of the
// card's level, the level cap of its star step, and the screens' own rules.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "staff/CardNextStep.h"
#include "tests/world/WorldFixture.h"

namespace {

using namespace worldtest;

// Card 1: levels 0 to 3 (3 the top), star caps 2, 3 and 5. Card 2 names a level group with no
// rows, card 3 a star group with no rows, and card 4 has a level row whose count is not given.
Tables CardTables() {
    Tables t;
    t.Row("Card", "1", {{"level", "L1"}, {"itemid", "501"}, {"effect", "E1"}, {"color", "4"}, {"star", "S1"}})
        .Row("Card", "2", {{"level", "L9"}, {"itemid", "502"}, {"effect", "E1"}, {"color", "4"}, {"star", "S1"}})
        .Row("Card", "3", {{"level", "L1"}, {"itemid", "503"}, {"effect", "E1"}, {"color", "3"}, {"star", "S9"}})
        .Row("Card", "4", {{"level", "L4"}, {"itemid", "504"}, {"effect", "E1"}, {"color", "3"}, {"star", "S1"}});
    // A count is the need for leaving that level: at level 1 card 1 needs 5 fragments, and -1
    // marks the top, where no further raise exists.
    const char* levels[][2] = {{"0", "2"}, {"1", "5"}, {"2", "10"}, {"3", "-1"}};
    // The row ids run on through both level groups: L1 takes 1 to 4 and L4 takes 5.
    int id = 1;
    for (const auto& [level, count] : levels)
        t.Row("CardLevel", std::to_string(id++), {{"group", "L1"}, {"level", level}, {"count", count}});
    t.Row("CardLevel", std::to_string(id++), {{"group", "L4"}, {"level", "1"}, {"count", ""}});
    t.Row("CardStar", "1", {{"group", "S1"}, {"star", "1"}, {"lvmax", "2"}, {"count", "20"}})
        .Row("CardStar", "2", {{"group", "S1"}, {"star", "2"}, {"lvmax", "3"}, {"count", "30"}})
        .Row("CardStar", "3", {{"group", "S1"}, {"star", "3"}, {"lvmax", "5"}, {"count", "-1"}});
    return t;
}

// Asks CardNextStep::Of, which works from the player's data and the tables without a screen
// object, what a card's button offers. The constructor installs the tables and Hold sets the
// player's side, after which a test compares the returned fields.
class CardNextStepTest : public PlayerStateTest {
protected:
    CardNextStepTest() { CardTables().Install(); }

    // The player holds `fragments` of the card's fragment item and, when given, the card at
    // that level and star.
    void Hold(const std::string& card, int fragments, const char* level = nullptr, const char* star = "1") {
        // emplace replaces the earlier map, so fragments from a previous case are gone. The same
        // holds for the records below.
        Player().CardData.emplace();
        (*Player().CardData)["100"] = 7;  // card props, not a fragment of any card
        (*Player().CardData)["50" + card] = fragments;
        Player().CardLvData.emplace();
        // Another card's record comes first, so a lookup that took the first entry instead of
        // matching the id would fail, and a card that is not held is still searched for in a list
        // with an entry.
        Player().CardLvData->push_back(Json{{"i", "9"}, {"l", "3"}, {"s", "3"}});
        if (level) Player().CardLvData->push_back(Json{{"i", card}, {"l", level}, {"s", star}});
    }
};

TEST_F(CardNextStepTest, EachScreenOffersItsRequestWhenTheFragmentsSuffice) {
    using S = CardScreen;
    struct Case {
        const char* name;
        S screen;
        int fragments;
        const char* level;  // held at this level; nullptr: not held
        const char* star;
        // Without a record the special-staff page reads level 0 and the two collection screens
        // read level 1, so the same card has a need of 2 on one and 5 on the others.
        const char* readLevel;
        float need;
        // Taken from the star row; a card that is not held counts as star 1, so its cap is 2.
        int cap;
        // With 10 fragments at level 2 the tile sends the star-up 7038 at star 1, whose cap is 2,
        // but the level raise 7037 at star 2, whose cap is 3. The special-staff page ignores the
        // cap and sends 7038 just for a card not held or at level 0. The old popup sends 7037 even
        // with no fragments.
        const char* request;
    } cases[] = {
        {"page: not held, short of the need of level 0", S::SpecialStaffPage, 1, nullptr, "1", "0", 2, 2, ""},
        {"page: not held, activation", S::SpecialStaffPage, 2, nullptr, "1", "0", 2, 2, "7038"},
        {"page: held at level 0, activation", S::SpecialStaffPage, 3, "0", "1", "0", 2, 2, "7038"},
        {"page: level raise", S::SpecialStaffPage, 5, "1", "1", "1", 5, 2, "7037"},
        {"page: at the cap it still raises the level", S::SpecialStaffPage, 10, "2", "1", "2", 10, 2, "7037"},
        {"page: top level", S::SpecialStaffPage, 99, "3", "3", "3", -1, 5, ""},
        {"old popup: always the level raise", S::SpecialStaffPopup, 0, "0", "1", "0", 2, 2, "7037"},
        {"old popup: also at the top", S::SpecialStaffPopup, 0, "3", "3", "3", -1, 5, "7037"},
        {"tile: not held reads level 1 and offers nothing", S::CollectionTile, 50, nullptr, "1", "1", 5, 2, ""},
        {"tile: below the cap", S::CollectionTile, 5, "1", "1", "1", 5, 2, "7037"},
        {"tile: short of the need", S::CollectionTile, 4, "1", "1", "1", 5, 2, ""},
        {"tile: at the cap, the star-up", S::CollectionTile, 10, "2", "1", "2", 10, 2, "7038"},
        {"tile: star 2 raises the cap", S::CollectionTile, 10, "2", "2", "2", 10, 3, "7037"},
        {"tile: star 3 raises it further", S::CollectionTile, 10, "2", "3", "2", 10, 5, "7037"},
        {"tile: top level, nothing", S::CollectionTile, 99, "3", "2", "3", -1, 3, ""},
        {"popup: not held, the level raise", S::CollectionPopup, 5, nullptr, "1", "1", 5, 2, "7037"},
        {"popup: not held, short", S::CollectionPopup, 4, nullptr, "1", "1", 5, 2, ""},
        {"popup: held at level 0 below the cap", S::CollectionPopup, 2, "0", "1", "0", 2, 2, "7037"},
        {"popup: at the cap", S::CollectionPopup, 10, "2", "1", "2", 10, 2, "7038"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold("1", c.fragments, c.level, c.star);
        const CardNextStep s = CardNextStep::Of("1", c.screen);
        EXPECT_EQ(s.held.has_value(), c.level != nullptr);
        EXPECT_EQ(s.level, c.readLevel);
        EXPECT_EQ(s.fragmentsHeld, c.fragments);
        EXPECT_FLOAT_EQ(s.fragmentsNeeded, c.need);
        EXPECT_EQ(s.topLevel, c.need == -1);
        EXPECT_EQ(s.levelCap, c.cap);
        EXPECT_EQ(s.request, c.request);
    }
}

TEST_F(CardNextStepTest, StarUpNeedAndHeldRecordFollowTheStarStep) {
    // The star-up need is the count of the star row, apart from the need of the level; -1 again
    // means that no further step exists.
    const struct {
        const char* star;
        float starUpNeed;
    } cases[] = {{"1", 20}, {"2", 30}, {"3", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        Hold("1", 0, "2", c.star);
        const CardNextStep s = CardNextStep::Of("1", CardScreen::CollectionTile);
        ASSERT_TRUE(s.held);
        EXPECT_EQ(s.held->id, "1");
        EXPECT_EQ(s.held->order, c.star);
        EXPECT_EQ(s.star, c.star);
        EXPECT_FLOAT_EQ(s.starUpNeed, c.starUpNeed);
    }
}

TEST_F(CardNextStepTest, FragmentsAndRecordsAreZeroOrNoneBeforeTheLogin) {
    Player().CardData.reset();
    Player().CardLvData.reset();
    EXPECT_EQ(CardNextStep::FragmentsHeld("1"), 0);
    EXPECT_FALSE(CardNextStep::HeldCard("1"));
    // With no login data the page reads level 0, whose need of 2 is not met by 0 fragments, so
    // nothing is offered.
    const CardNextStep s = CardNextStep::Of("1", CardScreen::SpecialStaffPage);
    EXPECT_EQ(s.level, "0");
    EXPECT_EQ(s.request, "");
    // Ids are compared as text, whether the server wrote them as numbers or strings.
    Player().CardLvData = std::vector<Json>{Json{{"i", 1}, {"l", 2}, {"s", 1}}};
    ASSERT_TRUE(CardNextStep::HeldCard("1"));
    EXPECT_EQ(CardNextStep::HeldCard("1")->level, "2");
    // The whole id has to match, so card 1's record is not taken for card 11.
    EXPECT_FALSE(CardNextStep::HeldCard("11"));
}

TEST_F(CardNextStepTest, AMissingTableRowIsLoggedAndOffersNothing) {
    const struct {
        const char* name;
        const char* card;
        const char* level;
        CardScreen screen;
        const char* logged;
    } cases[] = {
        {"no card row", "7", "1", CardScreen::CollectionTile, "card 7 has no row in Card"},
        {"no level row", "2", "1", CardScreen::SpecialStaffPage, "card 2 has no CardLevel row at level 1"},
        {"no star row", "3", "1", CardScreen::CollectionTile, "card 3 has no CardStar row at star 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that the message found below comes from this case.
        world.Log().Clear();
        // 1000 fragments exceed all needs in the tables, so a shortage cannot be what empties the
        // request.
        Hold(c.card, 1000, c.level);
        const CardNextStep s = CardNextStep::Of(c.card, c.screen);
        EXPECT_EQ(s.request, "");
        EXPECT_TRUE(world.Log().Contains(c.logged));
    }
    // A count cell that is empty reads as 0: any fragments suffice.
    Hold("4", 0, "1");
    const CardNextStep empty = CardNextStep::Of("4", CardScreen::SpecialStaffPage);
    EXPECT_FLOAT_EQ(empty.fragmentsNeeded, 0);
    EXPECT_EQ(empty.request, "7037");
}

}  // namespace
