// The shipped content of the gold vault and the star rewards: every map converts cash at a
// positive rate and reads one star group from both of its map tables, every group has its
// rewards for levels 1 to 5, map 2 opens at 3 stars, and the vault's texts, cost and sprites
// are there.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/CsvReader.h"
#include "support/ShippedContent.h"

namespace {

using Table = std::vector<std::map<std::string, std::string>>;

// Record 0 is the header, and each later record becomes a map from column name to cell. A parse
// error is reported with name and line but does not stop the test, which goes on with the records
// read so far.
Table ReadShipped(const std::string& name) {
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    const std::string text = testsupport::ShippedContent("Excel/ExcelAsset/" + name + ".csv");
    EXPECT_TRUE(engine::CsvReader::Parse(text, records, line, error)) << name << ":" << line << " " << error;
    Table rows;
    for (size_t r = 1; r < records.size(); ++r) {
        std::map<std::string, std::string> row;
        // The shorter of header and record sets the end: a short record leaves its last columns
        // out of the map, which Cell then reads as empty, and cells past the header are dropped.
        for (size_t c = 0; c < records[0].cells.size() && c < records[r].cells.size(); ++c)
            row[records[0].cells[c]] = records[r].cells[c];
        rows.push_back(row);
    }
    return rows;
}

// A column that is absent and a cell that is empty give the same empty string, so callers need no
// separate check and no lookup throws.
std::string Cell(const std::map<std::string, std::string>& row, const std::string& column) {
    auto it = row.find(column);
    return it == row.end() ? std::string() : it->second;
}

TEST(ShippedVaultContent, MapsHaveARateOneStarGroupAndRewardsForEveryLevel) {
    std::map<std::string, std::string> numberGroup;
    for (const auto& row : ReadShipped("SceneNumber")) numberGroup[Cell(row, "id")] = Cell(row, "star_id");
    std::map<std::string, std::map<int, std::pair<int, int>>> rewards;
    // The "0" in front turns an empty cell into 0, which the range checks below report, where
    // std::stoi would throw on an empty string. A filled "12" becomes "012" and still reads as 12.
    // The level has no such prefix, so it must be a number.
    for (const auto& row : ReadShipped("SceneStar"))
        rewards[Cell(row, "star_id")][std::stoi(Cell(row, "lv"))] = {std::stoi("0" + Cell(row, "reward_type")),
                                                                      std::stoi("0" + Cell(row, "reward_value"))};
    std::set<int> kinds;
    for (const auto& row : ReadShipped("Scene")) {
        const std::string id = Cell(row, "id");
        SCOPED_TRACE("Scene " + id);
        EXPECT_GT(std::stoi("0" + Cell(row, "gold_percent")), 0);
        const std::string group = Cell(row, "star_id");
        // Only maps found in both tables are compared; a map that is in Scene alone has nothing to
        // agree with.
        if (numberGroup.count(id)) {
            EXPECT_EQ(numberGroup[id], group);
        }
        for (int lv = 1; lv <= 5; ++lv) {
            SCOPED_TRACE(lv);
            // The assertion has to come before the lookup below, since operator[] would quietly
            // insert a reward of 0 and 0 for a missing level.
            ASSERT_TRUE(rewards[group].count(lv));
            const auto [type, value] = rewards[group][lv];
            EXPECT_GE(type, 1);
            EXPECT_LE(type, 3);
            EXPECT_GT(value, 0);
            kinds.insert(type);
        }
        if (id == "2") {
            EXPECT_EQ(Cell(row, "star_condition"), "3");
        }
    }
    // Each reward kind from 1 to 3 has to be used by at least one map's levels, not merely be
    // allowed.
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3}));
}

TEST(ShippedVaultContent, TheVaultHasItsCostItsTextsAndItsSprites) {
    bool cost = false;
    // One matching row is enough, because |= keeps an earlier hit. The row has to be 501 and carry
    // a value.
    for (const auto& row : ReadShipped("Cost")) cost |= Cell(row, "id") == "501" && !Cell(row, "numValue").empty();
    EXPECT_TRUE(cost);
    // A name counts only if its text contains '|' in both languages, so a text lacking it in one
    // language fails as if it were absent.
    std::set<std::string> texts;
    for (const auto& row : ReadShipped("UILanguage"))
        if (Cell(row, "English").find('|') != std::string::npos && Cell(row, "Chinese").find('|') != std::string::npos)
            texts.insert(Cell(row, "name"));
    EXPECT_TRUE(texts.count("vaultExtractText"));
    EXPECT_TRUE(texts.count("vaultHelpText"));
    // "goldText" is the unit after a roulette amount in the income toasts, not a vault text.
    bool unit = false;
    for (const auto& row : ReadShipped("UILanguage"))
        unit |= Cell(row, "name") == "goldText" && Cell(row, "English").find('|') == std::string::npos;
    EXPECT_TRUE(unit);
    std::set<std::string> sprites;
    const auto atlas = nlohmann::json::parse(testsupport::ShippedContent("Atlas/ui_goods.atlas"));
    for (const auto& s : atlas["sprites"])
        sprites.insert(s["name"].get<std::string>());
    for (const char* s : {"icon_ty_sjjm_xhqb", "roulette_bets_icon_jt", "icon_zjm_hjcb_2"}) EXPECT_TRUE(sprites.count(s)) << s;
}

}  // namespace
