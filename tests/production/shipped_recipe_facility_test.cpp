// On the shipped content: every recipe names the facility that makes it, a slot of its own
// area (area id × 100 + the slot's place in the region's facility list as the layout store
// orders it) that has production power.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "engine/assets/CsvReader.h"
#include "support/ShippedContent.h"
#include "tests/world/LayoutFixture.h"
#include "world/DataManager.h"

namespace {

using Rows = std::vector<std::map<std::string, std::string>>;

// Follows each shipped recipe to the facility it names and checks that this facility can produce.
// Table() turns a CSV file into rows keyed by the header line, and the fixture uses it to install
// the tables and preloads the map's layout. The test reads the recipes the same way, splits the
// facility id into area and slot, takes the item from the loaded layout and looks up its power in
// the installed tables.
Rows Table(const std::string& name) {
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    const std::string text = testsupport::ShippedContent("Excel/ExcelAsset/" + name + ".csv");
    EXPECT_TRUE(engine::CsvReader::Parse(text, records, line, error)) << name << ":" << line << " " << error;
    Rows rows;
    // Without a header there are no column names, so an empty file gives no rows.
    if (records.empty()) return rows;
    const auto& header = records.front().cells;
    for (size_t r = 1; r < records.size(); ++r) {
        auto& row = rows.emplace_back();
        // Cells beyond the header are dropped, and a short record leaves its last columns out of
        // the map, where a later at() for such a column throws.
        for (size_t c = 0; c < header.size() && c < records[r].cells.size(); ++c) row[header[c]] = records[r].cells[c];
    }
    return rows;
}

std::string Find(const Rows& rows, const std::string& key, const std::string& value, const std::string& column) {
    for (const auto& row : rows)
        if (auto it = row.find(key); it != row.end() && it->second == value) return row.at(column);
    return {};
}

class ShippedRecipeFacility : public layouttest::DataManagerTest {
protected:
    // The constructor runs before SetUp and before the test body, so the tables, the map id and
    // the layout text are in place when LoadMapItemData is called.
    ShippedRecipeFacility() {
        worldtest::Tables shipped;
        for (const char* name : {"Model", "SceneArea", "SceneAreaItem", "SceneAreaItemLvModel", "SceneAreaItemLvNum",
                                 "SceneProductRecipe"})
            for (const auto& row : Table(name)) {
                worldtest::Cells cells(row.begin(), row.end());
                shipped.Row(name, row.at("id"), cells);
            }
        shipped.Install();
        GlobalDataManater::Instance().m_mapId = "1";
        Preload("Map1", testsupport::ShippedContent("Json/Map1.json"));
    }
};

TEST_F(ShippedRecipeFacility, EveryRecipeNamesAProducingFacilityOfItsArea) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    auto details = DataManager::Instance().LoadMapItemData("Map1", true);
    ASSERT_TRUE(details);
    const Rows recipes = Table("SceneProductRecipe");
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(recipes.empty());
    for (const auto& recipe : recipes) {
        SCOPED_TRACE("recipe " + recipe.at("id"));
        const int area = std::stoi(recipe.at("area"));
        const int facility = std::stoi(recipe.at("area_item"));
        // Integer division strips the slot: facility 10400 gives area 104, and 10400 % 100 gives
        // slot 0. The area column has to agree with the id.
        ASSERT_EQ(facility / 100, area);
        // The layout is keyed by region name and the recipe holds a number, so SceneArea
        // translates one into the other.
        const std::string regionName = tables.GetValue("SceneArea", recipe.at("area"), "area_id");
        ASSERT_FALSE(regionName.empty());
        const ItemDetailsList* items = details->MapItemDetails.get(regionName);
        ASSERT_NE(items, nullptr) << regionName;
        const size_t slot = static_cast<size_t>(facility % 100);
        // The bound is asserted before the slot is indexed, as a facility id can name any slot
        // from 0 to 99.
        ASSERT_LT(slot, items->size()) << regionName << " has no slot " << slot;
        const std::string item = std::to_string((*items)[slot]->ItemID);
        const RowData* figures = tables.GetRow("SceneAreaItemLvNum", "item_id", item);
        ASSERT_NE(figures, nullptr) << "no figures for item " << item;
        EXPECT_GT(ExtensionString::ToInt(tables.GetValue(figures, "product_power")), 0) << "item " << item;
    }
}

}  // namespace
