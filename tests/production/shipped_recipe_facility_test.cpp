// On the shipped content: every recipe names the facility that makes it, a slot of its own
// area (area id × 100 + the slot's index in the region's layout) that has production power.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/CsvReader.h"
#include "support/ShippedContent.h"

namespace {

using Rows = std::vector<std::map<std::string, std::string>>;

Rows Table(const std::string& name) {
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    const std::string text = testsupport::ShippedContent("Excel/ExcelAsset/" + name + ".csv");
    EXPECT_TRUE(engine::CsvReader::Parse(text, records, line, error)) << name << ":" << line << " " << error;
    Rows rows;
    if (records.empty()) return rows;
    const auto& header = records.front().cells;
    for (size_t r = 1; r < records.size(); ++r) {
        auto& row = rows.emplace_back();
        for (size_t c = 0; c < header.size() && c < records[r].cells.size(); ++c) row[header[c]] = records[r].cells[c];
    }
    return rows;
}

std::string Find(const Rows& rows, const std::string& key, const std::string& value, const std::string& column) {
    for (const auto& row : rows)
        if (auto it = row.find(key); it != row.end() && it->second == value) return row.at(column);
    return {};
}

TEST(ShippedRecipeFacility, EveryRecipeNamesAProducingFacilityOfItsArea) {
    const Rows recipes = Table("SceneProductRecipe");
    const Rows areas = Table("SceneArea");
    const Rows figures = Table("SceneAreaItemLvNum");
    const nlohmann::json layout = nlohmann::json::parse(testsupport::ShippedContent("Json/Map1.json"), nullptr, false);
    ASSERT_FALSE(layout.is_discarded());
    ASSERT_FALSE(recipes.empty());
    for (const auto& recipe : recipes) {
        SCOPED_TRACE("recipe " + recipe.at("id"));
        const int area = std::stoi(recipe.at("area"));
        const int facility = std::stoi(recipe.at("area_item"));
        ASSERT_EQ(facility / 100, area);
        const std::string regionName = Find(areas, "id", recipe.at("area"), "area_id");
        ASSERT_FALSE(regionName.empty());
        const nlohmann::json* items = nullptr;
        for (const auto& region : layout.at("SaveRegionInfo"))
            if (region.value("RegionName", "") == regionName) items = &region.at("MapItemData");
        ASSERT_NE(items, nullptr) << regionName;
        const size_t slot = static_cast<size_t>(facility % 100);
        ASSERT_LT(slot, items->size()) << "the region has no slot " << slot;
        const std::string item = std::to_string((*items)[slot].value("ItemID", 0));
        const std::string power = Find(figures, "item_id", item, "product_power");
        ASSERT_FALSE(power.empty()) << "no figures for item " << item;
        EXPECT_GT(std::stoi(power), 0) << "item " << item;
    }
}

}  // namespace
