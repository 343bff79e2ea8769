// The shipped dispatch places: each place of the page's template reads back its own map and
// place number, and the places on maps 1 and 2 have their texts, options and pictures.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/CsvReader.h"
#include "staff/DispatchPage.h"
#include "support/ShippedContent.h"

namespace {

using Json = nlohmann::json;
using Table = std::map<std::string, std::map<std::string, std::string>>;

// Reads a table as row id, then column name, then cell. Column 0 serves as the key and is not
// among the columns. The check is an EXPECT because googletest's ASSERT cannot be used in a
// function that returns a value; after a failure the caller gets whatever was parsed.
Table Shipped(const std::string& name) {
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    EXPECT_TRUE(engine::CsvReader::Parse(testsupport::ShippedContent("Excel/ExcelAsset/" + name + ".csv"), records,
                                         line, error))
        << name << ":" << line << ": " << error;
    Table t;
    // Without this return, front() would be called on an empty vector.
    if (records.empty()) return t;
    const auto& header = records.front().cells;
    for (size_t r = 1; r < records.size(); ++r)
        for (size_t c = 1; c < header.size() && c < records[r].cells.size(); ++c)
            t[records[r].cells[0]][header[c]] = records[r].cells[c];
    return t;
}

// Searches direct children only and returns the first match, or null. The pointer leads into the
// given document, which must outlive it.
const Json* ChildNamed(const Json& node, const std::string& name) {
    if (!node.contains("children")) return nullptr;
    for (const Json& c : node["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

std::set<std::string> AtlasSprites(const std::string& atlas) {
    std::set<std::string> out;
    const Json doc = Json::parse(testsupport::ShippedContent("Atlas/" + atlas + ".atlas"));
    for (const Json& s : doc["sprites"])
        out.insert(s["name"].get<std::string>());
    return out;
}

TEST(ShippedDispatchTables, EveryPlaceReadsBackItsMapAndPlace) {
    const Json doc = Json::parse(testsupport::ShippedContent("Blueprints/DispatchPage.blueprint"));
    const Json* main = ChildNamed(doc["root"], "MainUI");
    ASSERT_TRUE(main);
    const Json* list = ChildNamed(*main, "DispatchPlaceList");
    ASSERT_TRUE(list);
    const Table places = Shipped("CardDispatchPlace");
    const Table facades = Shipped("CardDispatchPlaceFacade");
    const Table rewards = Shipped("CardDispatchReward");
    const Table counts = Shipped("SceneNumber");
    const auto sprites = AtlasSprites("ui_dispatch");
    // Places found so far on each map. The count is compared with each place's own number, so the
    // template's children must stand in ascending order within a map.
    std::map<std::string, int> perMap;
    std::set<std::string> seen;
    for (const Json& place : (*list)["children"]) {
        const std::string name = place["name"];
        SCOPED_TRACE(name);
        // The node's name is the map id, an underscore and the place id. For "1_102" the map is
        // "1", the id is "102" and the place number is 2. The map id ends at the id's first 0, so
        // the scheme holds for map ids without a 0 of their own.
        const auto cut = name.find('_');
        ASSERT_NE(cut, std::string::npos);
        const std::string map = name.substr(0, cut), id = name.substr(cut + 1);
        EXPECT_TRUE(seen.insert(id).second) << "two places " << id;
        // The map id, "0", the place number within the map.
        EXPECT_EQ(id.substr(0, id.find('0')), map);
        EXPECT_EQ(DispatchPage::PlaceNumber(id), ++perMap[map]);
        // Places on further maps are held to the naming and numbering rules above, but not to
        // having texts, options or pictures.
        if (map != "1" && map != "2") continue;
        // These two stop the test early, because at() below would throw for an unknown id.
        ASSERT_TRUE(places.count(id));
        ASSERT_TRUE(facades.count(id));
        for (const char* column : {"place_name_English", "place_name_Chinese", "place_decs_English", "place_decs_Chinese"})
            EXPECT_FALSE(facades.at(id).at(column).empty()) << column;
        for (const char* column : {"place_image_01", "place_image_02"})
            EXPECT_TRUE(sprites.count(facades.at(id).at(column))) << column;
        const std::string options = places.at(id).at("reward_list");
        size_t start = 0, n = 0;
        // Splits the list at "#". The last piece has no separator, so its end is the string's size
        // and the next start lies one past it, which ends the loop: "1#2#3" gives three pieces. An
        // empty list gives one empty option, which then has to be a known reward and fails if it
        // is not.
        while (start <= options.size()) {
            const size_t end = std::min(options.find('#', start), options.size());
            const std::string option = options.substr(start, end - start);
            EXPECT_TRUE(rewards.count(option)) << "option " << option;
            if (rewards.count(option)) EXPECT_GT(std::stof(rewards.at(option).at("time")), 0) << option;
            ++n;
            start = end + 1;
        }
        EXPECT_LE(n, 3u) << "more options than option buttons";
    }
    EXPECT_EQ(perMap["1"], 3);
    EXPECT_EQ(perMap["2"], 3);
    // Reads the count as a number; an entry that is not numeric throws and fails the test.
    for (const char* map : {"1", "2"}) EXPECT_GE(std::stoi(counts.at(map).at("init_place_count")), 1) << map;
}

TEST(ShippedDispatchTables, MapButtonsHaveKeysAndNames) {
    const Table scenes = Shipped("Scene");
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    // Parsed directly and not through Shipped, because the keys are wanted from the second column
    // and Shipped files rows under the first.
    ASSERT_TRUE(engine::CsvReader::Parse(testsupport::ShippedContent("Excel/ExcelAsset/Launguage.csv"), records, line, error));
    std::set<std::string> names;
    for (const auto& r : records) names.insert(r.cells.at(1));
    for (const char* id : {"1", "2", "3"}) {
        const std::string key = scenes.at(id).at("mapData");
        // The key in the Scene table has to lead back to the same map id, and it must also exist
        // as a text key, or the button would have no name to show.
        EXPECT_EQ(DispatchPage::MapIdOfKey(key), id);
        EXPECT_TRUE(names.count(key)) << key;
    }
}

}  // namespace
