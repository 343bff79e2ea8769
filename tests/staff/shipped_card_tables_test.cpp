// The shipped card tables in use: what the cards' effects do to map 1's figures, and what
// their buttons offer, read from content/ itself.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ExcelDataHelper.h"
#include "engine/assets/CsvReader.h"
#include "staff/CardNextStep.h"
#include "support/ShippedContent.h"
#include "tests/world/WorldFixture.h"

namespace {

using namespace worldtest;

// Copies a shipped CSV file into the test's tables. Record 0 holds the column names, and column 0
// of the other records is the row's key and is not stored as a cell. Cells beyond a short row's
// end are left out. A failed ASSERT leaves this helper but not its caller, so the test goes on
// with the failure recorded.
void AddShipped(Tables& t, const std::string& name) {
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    ASSERT_TRUE(engine::CsvReader::Parse(testsupport::ShippedContent("Excel/ExcelAsset/" + name + ".csv"), records,
                                         line, error))
        << name << ":" << line << ": " << error;
    ASSERT_FALSE(records.empty()) << name;
    const auto& header = records.front().cells;
    for (size_t r = 1; r < records.size(); ++r) {
        Cells cells;
        for (size_t c = 1; c < header.size() && c < records[r].cells.size(); ++c)
            cells.emplace_back(header[c], records[r].cells[c]);
        t.Row(name, records[r].cells.at(0), cells);
    }
}

class ShippedCardTables : public PlayerStateTest {
protected:
    // The constructor runs anew for each test. The tables are gathered in one set and installed
    // once at the end, so the code under test sees them together.
    ShippedCardTables() {
        Tables t;
        for (const char* name : {"Card", "CardLevel", "CardStar", "CardEffect", "CardValue", "SceneEffect",
                                 "DispatchEffect", "CardEffectFacade", "CardFront", "SceneArea", "SceneAreaNumber"})
            AddShipped(t, name);
        t.Install();
    }
};

// Effect values as the server would send them for the shipped effect ids.
TEST_F(ShippedCardTables, EffectsOfTypesOneTwoAndThreeChangeMapOnesFigures) {
    // An amount is applied before a rate, and a rate counts in ten-thousandths: (100 + 10) × 1.05
    // = 115.5 for amount 10 and rate 500. Costs go down the same way, (1000 - 50) × 0.9 = 855. Two
    // rates multiply instead of adding up, so 1000 × 0.9 × 0.9 = 810 and not 800. On map 2 the
    // amount of 3002 does not count, which leaves 900.
    const struct {
        const char* name;
        // Effect ids with their values, put into the player's data in this order.
        std::vector<std::pair<std::string, float>> effects;
        const char* region;
        const char* map;
        float origin;
        // The effect types to take into account: 1 and 3 are asked for with income, 2 with upgrade
        // costs.
        std::vector<int> types;
        float expected;
    } cases[] = {
        {"restaurant income, amount and rate", {{"1001", 10}, {"1002", 500}}, "104", "1", 100, {1, 3}, 115.5f},
        {"the bar does not get the restaurant's", {{"1001", 10}, {"1002", 500}}, "103", "1", 100, {1, 3}, 100},
        {"the bar's own", {{"2001", 20}}, "103", "1", 100, {1, 3}, 120},
        {"area income for every area of class 0", {{"4001", 1000}}, "105", "1", 200, {1, 3}, 220},
        {"room income for room 1 only", {{"4002", 15}}, "111", "1", 100, {1, 3}, 100},
        {"map 2's income not on map 1", {{"5002", 1000}}, "104", "1", 100, {1, 3}, 100},
        {"upgrade cost lowered everywhere", {{"3001", 1000}, {"3002", 50}}, "101", "1", 1000, {2}, 855},
        {"upgrade cost, the rate on map 2 too", {{"3001", 1000}, {"3002", 50}}, "201", "2", 1000, {2}, 900},
        {"the restaurant's upgrade cost", {{"3001", 1000}, {"6001", 1000}}, "104", "1", 1000, {2}, 810},
        {"income effects do not lower costs", {{"1001", 10}, {"4001", 1000}}, "104", "1", 1000, {2}, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new map for each case replaces the player's former values, so effects of one case
        // cannot leak into the next.
        InsertionOrderedMap<std::string, float> values;
        for (const auto& [id, v] : c.effects) values[id] = v;
        Player().CardValueDatas = values;
        EXPECT_FLOAT_EQ(Player().GetCardValue(c.region, c.origin, c.map, c.types), c.expected);
    }
}

TEST_F(ShippedCardTables, EveryCardIsActivatedThenRaisedThenPromoted) {
    for (const char* card : {"1", "2", "3", "4", "5", "6"}) {
        SCOPED_TRACE(card);
        // The key of the card's item in CardData: card "1" uses item "1001".
        const std::string item = "100" + std::string(card);
        Player().CardData.emplace();
        (*Player().CardData)[item] = 1000;
        // A fresh, empty list means that no card is activated yet. Emplacing it also drops the
        // entry of the card before.
        Player().CardLvData.emplace();
        // Activation and promotion use the same request, 7038, and raising uses 7037. The sequence
        // therefore reads 7038, 7037, 7038, and at the top the request is empty.
        EXPECT_EQ(CardNextStep::Of(card, CardScreen::SpecialStaffPage).request, "7038");
        Player().CardLvData->push_back(Json{{"i", card}, {"l", "1"}, {"s", "1"}});
        EXPECT_EQ(CardNextStep::Of(card, CardScreen::CollectionTile).request, "7037");
        (*Player().CardLvData)[0]["l"] = "2";
        EXPECT_EQ(CardNextStep::Of(card, CardScreen::CollectionTile).request, "7038");
        (*Player().CardLvData)[0]["l"] = "5";
        (*Player().CardLvData)[0]["s"] = "3";
        // The two cells now stand at 5 and 3, where no further step exists: topLevel is set and
        // there is nothing to send, though the item count still reads 1000.
        const CardNextStep top = CardNextStep::Of(card, CardScreen::CollectionTile);
        EXPECT_TRUE(top.topLevel);
        EXPECT_EQ(top.request, "");
    }
}

}  // namespace

namespace {

// The names of an atlas file's sprites.
std::set<std::string> AtlasNames(const std::string& path) {
    std::set<std::string> names;
    // Malformed JSON or an absent "sprites" or "name" entry throws and fails the test, so a broken
    // atlas cannot pass for an empty one.
    const auto doc = nlohmann::json::parse(testsupport::ShippedContent(path));
    for (const auto& s : doc.at("sprites")) names.insert(s.at("name").get<std::string>());
    return names;
}

}  // namespace

TEST_F(ShippedCardTables, TheCollectionListsEveryFrontInPlaceWithSevenOrdinaryCardsAndEveryQuality) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const TableData* fronts = tables.GetTable("CardFront");
    ASSERT_NE(fronts, nullptr);
    std::map<std::string, int> byColour;
    for (size_t k = 0; k < fronts->rowList.size(); ++k) {
        const RowData& row = fronts->rowList[k];
        SCOPED_TRACE(row.id);
        // The code ids must run 1, 2, 3 in row order without gaps: the row at index 0 needs "1".
        EXPECT_EQ(tables.GetValue(&row, "code_id"), std::to_string(k + 1));  // every front gets its tile
        EXPECT_EQ(tables.GetValue(&row, "card_id"), row.id);
        // The colour comes from the Card table, looked up with the front's row id. That works
        // because the check above ties card_id to the row id.
        ++byColour[tables.GetValue("Card", row.id, "color")];
    }
    EXPECT_EQ(byColour["4"], 7);
    // Indexing a colour that never occurred creates a count of 0, so an unused quality fails here
    // instead of being passed over.
    for (const char* colour : {"1", "2", "3"}) EXPECT_GT(byColour[colour], 0) << colour;

    // Some card effects count on map 2.
    int map2 = 0;
    // Adds 1 for each row whose limit cell is exactly "2".
    for (const RowData& row : tables.GetTable("SceneEffect")->rowList) map2 += tables.GetValue(&row, "scene_limit_param") == "2";
    EXPECT_GT(map2, 0);
}

TEST_F(ShippedCardTables, TheCardAtlasesHoldEverySpriteTheFrontsName) {
    const auto kapai = AtlasNames("Atlas/ui_kapai.atlas");
    const auto dispatch = AtlasNames("Atlas/ui_dispatch.atlas");
    auto& tables = Manager::ExcelDataHelper::Instance();
    // The checks inside are EXPECTs, so one run reports the unknown sprites of all fronts
    // together, with the row id from the trace.
    for (const RowData& row : tables.GetTable("CardFront")->rowList) {
        SCOPED_TRACE(row.id);
        for (const char* cell : {"package_big_card_picture", "package_big_card_Gray_picture",
                                 "package_small_card_picture", "package_small_card_Gray_picture"})
            EXPECT_TRUE(kapai.count(tables.GetValue(&row, cell))) << cell;
        for (const char* cell : {"package_card_picture_01", "package_card_picture_02"})
            EXPECT_TRUE(dispatch.count(tables.GetValue(&row, cell))) << cell;
        for (const char* cell : {"attributes_icon_01", "attributes_icon_02", "attributes_icon_03"}) {
            const std::string icon = tables.GetValue(&row, cell);
            // A front may leave an attribute slot empty; such a slot needs no picture.
            if (icon.empty()) continue;
            // Each slot icon comes in the five looks the collection's rows use.
            for (int look = 1; look <= 5; ++look) EXPECT_TRUE(kapai.count(icon + std::to_string(look))) << cell << look;
            // The dispatch atlas holds the icon under its plain name, while the collection's atlas
            // holds it with a digit from 1 to 5 added.
            EXPECT_TRUE(dispatch.count(icon)) << cell;
        }
    }
}
