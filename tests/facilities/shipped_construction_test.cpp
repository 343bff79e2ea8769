// What map 1 ships for construction, read from content/ itself: the roofs of the areas a
// player can still build, each with the point its countdown label hangs from, and the
// construction figures of every area.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ExtensionString.h"
#include "engine/assets/CsvReader.h"
#include "support/ShippedContent.h"

namespace {

using Json = nlohmann::json;
using Row = std::map<std::string, std::string>;

// A shipped table by row id.
std::map<std::string, Row> Table(const std::string& name) {
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    std::map<std::string, Row> rows;
    if (!engine::CsvReader::Parse(testsupport::ShippedContent("Excel/ExcelAsset/" + name + ".csv"), records, line, error)) {
        ADD_FAILURE() << name << ":" << line << ": " << error;
        return rows;
    }
    if (records.empty()) return rows;
    const auto& header = records.front().cells;
    for (size_t r = 1; r < records.size(); ++r)
        for (size_t c = 0; c < header.size() && c < records[r].cells.size(); ++c)
            rows[records[r].cells.at(0)][header[c]] = records[r].cells[c];
    return rows;
}

// The scene's objects by name, with the names of their children; and the objects whose
// children carry a collider.
std::map<std::string, std::vector<std::string>> SceneNodes(std::set<std::string>* tappedThroughChild = nullptr) {
    std::map<std::string, std::vector<std::string>> nodes;
    const Json scene = Json::parse(testsupport::ShippedContent("level1/Level1.scene"));
    std::function<void(const Json&)> walk = [&](const Json& o) {
        const std::string name = o.value("name", std::string());
        auto& children = nodes[name];
        for (const Json& c : o.value("children", Json::array())) {
            children.push_back(c.value("name", std::string()));
            for (const Json& component : c.value("components", Json::array()))
                if (tappedThroughChild && component.value("type", std::string()) == "BoxCollider")
                    tappedThroughChild->insert(name);
            walk(c);
        }
    };
    for (const Json& o : scene.at("objects")) walk(o);
    return nodes;
}

// Map 1's areas that a player builds ("showInUI" 1), by name, with their row ids.
std::map<std::string, std::string> BuildableAreas() {
    std::map<std::string, std::string> areas;
    for (const auto& [id, row] : Table("SceneArea"))
        if (row.at("scene_id") == "1" && row.at("showInUI") == "1") areas[row.at("area_id")] = id;
    return areas;
}

const char* const kRoofs[] = {"|CanBuild", "|CanNotBuild", "|Building"};

TEST(ShippedConstruction, EveryUnbuiltAreaOfMap1HasItsThreeRoofsEachWithALabelPoint) {
    std::set<std::string> built;
    const Json start = Json::parse(testsupport::ShippedContent("Json/OfflineStart.json"));
    for (const Json& region : start.at("mapData").at(0).at("A")) built.insert(region.at("i").get<std::string>());
    std::set<std::string> inLayout;
    const Json layout = Json::parse(testsupport::ShippedContent("Json/Map1.json"));
    for (const Json& region : layout.at("SaveRegionInfo"))
        inLayout.insert(region.at("RegionName").get<std::string>());

    std::set<std::string> tapped;
    const auto nodes = SceneNodes(&tapped);
    int unbuilt = 0;
    for (const auto& [name, id] : BuildableAreas()) {
        if (built.count(id)) continue;
        SCOPED_TRACE(name);
        ++unbuilt;
        EXPECT_TRUE(inLayout.count(name)) << "not in the layout";
        for (const char* roof : kRoofs) {
            auto it = nodes.find(name + roof);
            ASSERT_NE(it, nodes.end()) << roof;
            EXPECT_EQ(std::count(it->second.begin(), it->second.end(), "TextPoint"), 1) << roof;
            // A tap names the roof by the parent of the collider it hits.
            EXPECT_TRUE(tapped.count(name + roof)) << roof;
        }
    }
    EXPECT_GE(unbuilt, 1);
    // Every roof of the scene has its point, built areas' too (a construction can start anew
    // after a reset of the server's record).
    for (const auto& [name, children] : nodes)
        for (const char* roof : kRoofs)
            if (name.size() > std::string(roof).size() && name.ends_with(roof)) {
                SCOPED_TRACE(name);
                EXPECT_EQ(std::count(children.begin(), children.end(), "TextPoint"), 1);
            }
}

TEST(ShippedConstruction, EveryAreaOfMap1HasItsPriceTimePowerAndMaterials) {
    const auto numbers = Table("SceneAreaNumber");
    const auto materials = Table("Material");
    int needing = 0, buildingMaterial = 0;
    for (const auto& [name, id] : BuildableAreas()) {
        SCOPED_TRACE(name);
        auto it = numbers.find(id);
        ASSERT_NE(it, numbers.end());
        const Row& row = it->second;
        for (const char* column : {"price", "build_time", "consume"}) {
            int64_t value = -1;
            long long parsed = 0;
            if (ExtensionString::TryParseInteger(row.at(column), parsed)) value = parsed;
            EXPECT_GE(value, 0) << column << " " << row.at(column);
        }
        EXPECT_GT(ExtensionString::ToInt(row.at("build_time")), 0);
        const std::string list = row.at("need_material_list"), counts = row.at("need_count_list");
        EXPECT_EQ(list.empty(), counts.empty());
        if (list.empty()) continue;
        ++needing;
        const auto ids = ExtensionString::ToStrArray2(list, '#');
        const auto needs = ExtensionString::ToStrArray2(counts, '#');
        ASSERT_EQ(ids.size(), needs.size());
        // The page shows three material slots.
        EXPECT_LE(ids.size(), 3u);
        for (size_t i = 0; i < ids.size(); ++i) {
            ASSERT_TRUE(materials.count(ids[i])) << ids[i];
            EXPECT_GT(ExtensionString::ToInt(needs[i]), 0);
            if (materials.at(ids[i]).at("type") == "3") ++buildingMaterial;
        }
    }
    EXPECT_GE(needing, 1);
    EXPECT_GE(buildingMaterial, 1);

    const auto cost = Table("Cost");
    ASSERT_TRUE(cost.count("301"));
    EXPECT_GT(ExtensionString::ToInt(cost.at("301").at("numValue")), 0);
}

TEST(ShippedConstruction, TheNumberedKindsOfMap1AreAlike) {
    const auto areas = BuildableAreas();
    const auto numbers = Table("SceneAreaNumber");
    const std::pair<const char*, int> kinds[] = {{"room", 2}, {"double_room", 3}, {"triple_room", 4}};
    for (const auto& [kind, count] : kinds) {
        SCOPED_TRACE(kind);
        const std::string first = areas.count(std::string(kind) + "_1") ? areas.at(std::string(kind) + "_1") : "";
        ASSERT_FALSE(first.empty());
        for (int i = 1; i <= count; ++i) {
            const std::string name = std::string(kind) + "_" + std::to_string(i);
            ASSERT_TRUE(areas.count(name)) << name;
            const Row& row = numbers.at(areas.at(name));
            // The facilities window prices the next instance of a kind by one row.
            EXPECT_EQ(row.at("price"), numbers.at(first).at("price")) << name;
            EXPECT_EQ(row.at("build_time"), numbers.at(first).at("build_time")) << name;
        }
        EXPECT_FALSE(areas.count(std::string(kind) + "_" + std::to_string(count + 1)));
        EXPECT_FALSE(areas.count(kind));
    }
}

}  // namespace
