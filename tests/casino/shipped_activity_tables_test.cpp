// The shipped activity tables: the task track starts at 0 and rises, every later point pays one
// reward the page can draw from the shipped atlas, the rank brackets of each group run from
// rank 1 without gaps or overlaps, and the gift group has gifts besides the VIP offer.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ShippedContent.h"

namespace {

using testsupport::ShippedInt;
using testsupport::ShippedTable;

std::set<std::string> ShippedSprites() {
    std::set<std::string> sprites;
    const auto doc = nlohmann::json::parse(testsupport::ShippedContent("Atlas/ui_goods.atlas"));
    for (const auto& s : doc["sprites"]) sprites.insert(s["name"].get<std::string>());
    return sprites;
}

}  // namespace

TEST(ShippedActivityTables, EachTaskTrackStartsAtZeroRisesAndPaysOneDrawableRewardPerLaterPoint) {
    const std::set<std::string> sprites = ShippedSprites();
    std::map<std::string, std::vector<std::map<std::string, std::string>>> groups;
    for (const auto& row : ShippedTable("ActivityCasinoTask")) groups[row.at("group")].push_back(row);
    ASSERT_FALSE(groups.empty());
    for (const auto& [group, rows] : groups) {
        SCOPED_TRACE("group " + group);
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(rows.front().at("progress"), "0");
        int last = -1;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            SCOPED_TRACE("row " + row.at("id"));
            const int progress = ShippedInt(row.at("progress"));
            EXPECT_GT(progress, last);
            last = progress;
            // The names and descriptions sit in the 9th to 12th columns.
            EXPECT_FALSE(row.at("name_English").empty());
            EXPECT_FALSE(row.at("des_English").empty());
            EXPECT_FALSE(row.at("name_Chinese").empty());
            if (i == 0) continue;
            std::string icon;
            int kinds = 0;
            if (ShippedInt(row.at("zuan")) > 0) ++kinds, icon = "hddc_icon_02_zuanshi";
            if (ShippedInt(row.at("box")) > 0) ++kinds, icon = row.at("box_picture");
            if (ShippedInt(row.at("general")) > 0) ++kinds, icon = "general";
            const std::string& card = row.at("card");
            if (card.find('#') != std::string::npos && ShippedInt(card.substr(card.find('#') + 1)) > 0)
                ++kinds, icon = "hddc_icon_02_kapai";
            EXPECT_EQ(kinds, 1);
            // No general manager rewards: the manager table has no icons for the track.
            EXPECT_NE(icon, "general");
            EXPECT_TRUE(sprites.count(icon)) << icon;
        }
    }
}

TEST(ShippedActivityTables, RankBracketsRunFromTheTopWithoutGapsOrOverlaps) {
    std::map<int, std::vector<std::map<std::string, std::string>>> groups;
    for (const auto& row : ShippedTable("ActivityCasinoRank")) groups[ShippedInt(row.at("group"))].push_back(row);
    ASSERT_FALSE(groups.empty());
    for (const auto& [group, rows] : groups) {
        SCOPED_TRACE(group);
        int next = 1, lastReward = 1 << 30;
        for (const auto& row : rows) {
            EXPECT_EQ(ShippedInt(row.at("rank_start")), next);
            EXPECT_GE(ShippedInt(row.at("rank_end")), ShippedInt(row.at("rank_start")));
            next = ShippedInt(row.at("rank_end")) + 1;
            const int reward = ShippedInt(row.at("show_zuan"));
            EXPECT_GT(reward, 0);
            EXPECT_LE(reward, lastReward);
            lastReward = reward;
        }
    }
}

TEST(ShippedActivityTables, TheGiftGroupHasGiftsAndTheVipOfferIsGroupFour) {
    int gifts = 0, vip = 0;
    std::set<std::string> ids;
    for (const auto& row : ShippedTable("ActivityCasinoShop")) {
        EXPECT_TRUE(ids.insert(row.at("buy_id")).second) << row.at("buy_id");
        EXPECT_GT(ShippedInt(row.at("buy_id")), 0);
        (row.at("group") == "4" ? vip : gifts) += 1;
    }
    EXPECT_GE(gifts, 1);
    EXPECT_EQ(vip, 1);
}
