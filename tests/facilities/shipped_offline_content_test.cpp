// The shipped content of the offline popup and the staff-left notice: every staffed area names
// a staff icon of the HUD atlas, every map has a diamond price for the ×3, the price's text is
// there in both languages, and the popup holds a slot for every staffed area of a map.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ShippedContent.h"

namespace {

using Table = testsupport::ShippedRows;

Table ReadShipped(const std::string& name) { return testsupport::ShippedTable(name); }

std::set<std::string> HudSprites() {
    std::set<std::string> names;
    const auto atlas = nlohmann::json::parse(testsupport::ShippedContent("Atlas/ui_goods.atlas"));
    for (const auto& s : atlas["sprites"])
        names.insert(s["name"].get<std::string>());
    return names;
}

size_t Slots(const std::string& blueprint, const std::string& component, const std::string& field) {
    const auto doc = nlohmann::json::parse(testsupport::ShippedContent("Blueprints/" + blueprint + ".blueprint"));
    for (const auto& c : doc["root"]["components"])
        if (c["type"] == component) return c["fields"][field].size();
    return 0;
}

TEST(ShippedOfflineContent, StaffedAreasHaveIconsAndMapsHaveTheTriplePrice) {
    const std::set<std::string> sprites = HudSprites();
    std::map<std::string, size_t> staffedPerMap;
    for (const auto& row : ReadShipped("SceneArea")) {
        SCOPED_TRACE("SceneArea " + row.at("id"));
        const std::string icon = row.count("staff_icon") ? row.at("staff_icon") : "";
        if (row.at("staff_type").empty()) continue;
        ++staffedPerMap[row.at("scene_id")];
        EXPECT_FALSE(icon.empty());
        EXPECT_TRUE(sprites.count(icon)) << icon;
    }
    ASSERT_FALSE(staffedPerMap.empty());
    for (const auto& [map, n] : staffedPerMap) {
        SCOPED_TRACE("map " + map);
        EXPECT_GE(Slots("offlineearnings", "OfflineEarnings", "staffIcons"), n);
        EXPECT_GE(Slots("offlineearnings", "OfflineEarnings", "staffCounts"), n);
    }
    EXPECT_GE(Slots("onlineDepartureInterface", "OnlineDepartureInterface", "staffIco"), 1u);

    const Table maps = ReadShipped("SceneNumber");
    ASSERT_FALSE(maps.empty());
    for (const auto& row : maps) {
        SCOPED_TRACE("SceneNumber " + row.at("id"));
        ASSERT_TRUE(row.count("offline_zuan_num"));
        EXPECT_GT(std::stoi(row.at("offline_zuan_num")), 0);
    }

    bool found = false;
    for (const auto& row : ReadShipped("UILanguage"))
        if (row.at("name") == "moreDiamondTex") {
            found = true;
            EXPECT_FALSE(row.at("English").empty());
            EXPECT_FALSE(row.at("Chinese").empty());
        }
    EXPECT_TRUE(found);
}

}  // namespace
