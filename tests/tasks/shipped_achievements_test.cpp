// The shipped achievements of map 1: three groups in order, each found by its group_id as the
// page finds it, whose sub-achievements all have rows with whole-number targets and rewards of
// the kinds the page and rows show, icons in the HUD atlas and texts in both languages; a
// material reward names a material with an icon and its count.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ExtensionString.h"
#include "support/ShippedContent.h"

namespace {

using Row = std::map<std::string, std::string>;

std::set<std::string> HudSprites() {
    std::set<std::string> names;
    const auto atlas = nlohmann::json::parse(testsupport::ShippedContent("Atlas/ui_goods.atlas"));
    for (const auto& s : atlas["sprites"]) names.insert(s["name"].get<std::string>());
    return names;
}

// Indexes a table for lookups by id. If two rows share an id the later one replaces the earlier,
// and a row without an id column throws.
std::map<std::string, Row> ById(const std::string& table) {
    std::map<std::string, Row> rows;
    for (const Row& r : testsupport::ShippedTable(table)) rows[r.at("id")] = r;
    return rows;
}

// Round trip through int: "5" comes back as "5" and passes, while "05" comes back as "5" and
// fails. A minus sign isn't ruled out here, so the target's sign is checked separately.
bool WholeNumber(const std::string& s) { return !s.empty() && std::to_string(ExtensionString::ToInt(s)) == s; }

TEST(ShippedAchievements, MapOneHasThreeGroupsWhoseRowsAndRewardsResolve) {
    const auto groups = testsupport::ShippedTable("AchievementGroup");
    const auto subs = ById("Achievement");
    const auto materials = ById("MaterialFacade");
    const std::set<std::string> sprites = HudSprites();

    // Keeps the table's row order, which the comparison at the end of the test relies on.
    std::vector<std::string> mapOne;
    std::set<std::string> listed;
    for (const Row& g : groups) {
        SCOPED_TRACE("AchievementGroup " + g.at("id"));
        EXPECT_EQ(g.at("group_id"), g.at("id")) << "the page finds a group by group_id, the model by id";
        if (g.at("scene_id") == "1") mapOne.push_back(g.at("id"));

        bool material = false;
        // A reward such as "1_500#3_101" splits at '#' into "1_500" and "3_101", then at '_' into
        // kind and value. For kind 3 the value is a material id, and the amount comes from the
        // group's count column.
        for (const std::string& piece : ExtensionString::ToStrArray2(g.at("reward"), '#')) {
            SCOPED_TRACE(piece);
            const auto pair = ExtensionString::ToStrArray2(piece, '_');
            ASSERT_EQ(pair.size(), 2u);
            EXPECT_TRUE(pair[0] == "1" || pair[0] == "2" || pair[0] == "3");
            EXPECT_TRUE(WholeNumber(pair[1]));
            if (pair[0] != "3") continue;
            material = true;
            ASSERT_TRUE(materials.count(pair[1])) << "a material reward names a MaterialFacade row";
            EXPECT_TRUE(sprites.count(materials.at(pair[1]).at("icon_normal")));
            EXPECT_GT(ExtensionString::ToInt(g.at("count")), 0) << "the count shown with the material";
        }
        // A group without a material piece must leave count at 0, since the number belongs to the
        // material.
        EXPECT_TRUE(material || ExtensionString::ToInt(g.at("count")) == 0);

        const auto ids = ExtensionString::ToStrArray2(g.at("task_list"), '#');
        EXPECT_GE(ids.size(), 3u);
        for (const std::string& id : ids) {
            SCOPED_TRACE("Achievement " + id);
            // insert reports false for an id already in the set, so a sub-achievement listed twice
            // fails here, whether in one group or in two.
            EXPECT_TRUE(listed.insert(id).second) << "each sub-achievement belongs to one group";
            ASSERT_TRUE(subs.count(id));
            const Row& a = subs.at(id);
            for (const char* column : {"target_type", "target_value", "reward_type", "reward_value"})
                EXPECT_TRUE(WholeNumber(a.at(column))) << column;
            EXPECT_GT(ExtensionString::ToInt(a.at("target_value")), 0);
            const std::string kind = a.at("reward_type");
            EXPECT_TRUE(kind == "1" || kind == "2" || kind == "3");
            EXPECT_FALSE(a.at("dec_English").empty());
            EXPECT_FALSE(a.at("dec_Chinese").empty());
            // The table holds the icon's base name; the atlas sprite adds "01".
            EXPECT_TRUE(sprites.count(a.at("icon") + "01")) << a.at("icon");
        }
    }
    EXPECT_EQ(mapOne, (std::vector<std::string>{"1", "2", "3"}));
    // Listed ids are unique and each was found in subs, so equal sizes mean that no row of the
    // table is left out.
    EXPECT_EQ(listed.size(), subs.size()) << "no sub-achievement outside a group";
}

}  // namespace
