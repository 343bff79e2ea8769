// The shipped card tables in use: what the cards' effects do to map 1's figures, and what
// their buttons offer, read from content/ itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/CsvReader.h"
#include "staff/CardNextStep.h"
#include "support/ShippedContent.h"
#include "tests/world/WorldFixture.h"

namespace {

using namespace worldtest;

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
    const struct {
        const char* name;
        std::vector<std::pair<std::string, float>> effects;
        const char* region;
        const char* map;
        float origin;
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
        InsertionOrderedMap<std::string, float> values;
        for (const auto& [id, v] : c.effects) values[id] = v;
        Player().CardValueDatas = values;
        EXPECT_FLOAT_EQ(Player().GetCardValue(c.region, c.origin, c.map, c.types), c.expected);
    }
}

TEST_F(ShippedCardTables, EveryCardIsActivatedThenRaisedThenPromoted) {
    for (const char* card : {"1", "2", "3", "4", "5", "6"}) {
        SCOPED_TRACE(card);
        const std::string item = "100" + std::string(card);
        Player().CardData.emplace();
        (*Player().CardData)[item] = 1000;
        Player().CardLvData.emplace();
        EXPECT_EQ(CardNextStep::Of(card, CardScreen::SpecialStaffPage).request, "7038");
        Player().CardLvData->push_back(Json{{"i", card}, {"l", "1"}, {"s", "1"}});
        EXPECT_EQ(CardNextStep::Of(card, CardScreen::CollectionTile).request, "7037");
        (*Player().CardLvData)[0]["l"] = "2";
        EXPECT_EQ(CardNextStep::Of(card, CardScreen::CollectionTile).request, "7038");
        (*Player().CardLvData)[0]["l"] = "5";
        (*Player().CardLvData)[0]["s"] = "3";
        const CardNextStep top = CardNextStep::Of(card, CardScreen::CollectionTile);
        EXPECT_TRUE(top.topLevel);
        EXPECT_EQ(top.request, "");
    }
}

}  // namespace
