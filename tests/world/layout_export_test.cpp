// The development export of layouts' facility lists to a spreadsheet, read back from the file.
#include <gtest/gtest.h>

#include "core/DataAreaManager.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "support/XlsxReader.h"
#include "tests/world/LayoutFixture.h"
#include "world/FileSystemManager.h"

namespace {

using layouttest::DataManagerTest;
using layouttest::Item;
using layouttest::Json;
using layouttest::Region;

// Writes layouts under the project root, runs the export and checks the cells of the resulting
// spreadsheet. The tables tie a region name to an area and a model number to a display name, and
// the export joins them with the facilities in each layout. The root must be set before the
// layouts are written and is cleared once the export has run. The second test repeats this with
// one layout absent.
TEST_F(DataManagerTest, ExportWritesOneRowPerFacilityOfBothMaps) {
    // scene_id is a list for the bar and a plain number for the pool, so both forms are covered.
    // "other" gets no area row here, and its facility 6011 on map 1 is expected to give no line.
    tables.Row("SceneArea", "12", {{"id", "12"}, {"scene_id", "[1,2]"}, {"area_id", "bar"}})
        .Row("SceneArea", "13", {{"id", "13"}, {"scene_id", "1"}, {"area_id", "pool"}})
        .Row("Model", "12", {{"type", "1"}, {"name", "Table"}});
    tables.Install();
    // Map1: an open region with two facilities (one unbuilt), "other", a locked one; Map2: one.
    Json map1{{"SaveRegionInfo",
               Json::array({Region("bar", false, Json::array({Item(12, 4011, 401, 2, "1,0,1"), Item(12, 3012, 301, 0, "2,0,2")})),
                            Region("other", false, Json::array({Item(12, 6011, 601, 1, "3,0,3")})),
                            Region("pool", true, Json::array({Item(12, 5011, 501, 1, "4,0,4")}))})}};
    Json map2{{"SaveRegionInfo", Json::array({Region("bar", false, Json::array({Item(12, 6011, 601, 3, "1,0,1")}))})}};
    FileSystemManager::ProjectRoot = world.Dir().Str();
    // FromJson fills its second argument, so a lambda turns the result into the value that the
    // call takes.
    ASSERT_TRUE(FileSystemManager::GetInstance().SerializeObjectToJson([&] {
        MapInfo info;
        MapInfo::FromJson(map1, info);
        return info;
    }(), "Map1"));
    ASSERT_TRUE(FileSystemManager::GetInstance().SerializeObjectToJson([&] {
        MapInfo info;
        MapInfo::FromJson(map2, info);
        return info;
    }(), "Map2"));

    engine::LogCapture log;
    DataAreaManager::ExportExcel();
    // ProjectRoot is static and would otherwise still point at this test's folder when the next
    // test starts.
    FileSystemManager::ProjectRoot.clear();
    EXPECT_TRUE(log.Contains("Write excel done!!!"));

    std::string sheet;
    auto cells = testsupport::ReadXlsxCells(
        engine::Folders::ApplicationData() + "/Editor/ExcelData/ExcelFiles/SceneAreaFacility.xlsx", &sheet);
    EXPECT_EQ(sheet, "csv");
    EXPECT_EQ(cells["A1"], "ID");
    EXPECT_EQ(cells["F2"], "index");
    // Rows 1 to 3 are headings, so the data starts at row 4.
    EXPECT_EQ(cells["A3"], "start");
    // Sorted by icon_sort: 4011 (9) before 3012 (5). The unbuilt one is open by default and
    // exports its list's first item.
    const std::vector<std::vector<std::string>> rows = {
        {"1200", "bar : Table", "12", "0", "4011", "0"},
        {"1201", "bar : Table", "12", "1", "3011", "1"},
        {"1300", "pool : Table", "13", "0", "5011", "0"},
        {"1200", "bar : Table", "12", "0", "6011", "0"},  // map 2 through the list cell
    };
    // The ID is the area id times 100 plus the slot: area 12, slot 1 gives 1201. Numbering starts
    // again for each map, so 1200 appears twice. The locked pool is exported like an open region.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < 6; ++c) {
            // For r = 1 and c = 4 this gives "E5", which must hold 3011, the first item of list
            // 301, and not the saved 3012.
            std::string ref = std::string(1, static_cast<char>('A' + c)) + std::to_string(4 + r);
            EXPECT_EQ(cells[ref], rows[r][c]) << ref;
        }
    // The four lines fill rows 4 to 7, so a cell in row 8 would mean one facility too many, such
    // as the one in "other".
    EXPECT_EQ(cells.count("A8"), 0u);
}

// A layout file that is missing is left out with a log line; the other map is still written.
TEST_F(DataManagerTest, ExportLeavesOutAMissingLayoutAndWritesTheOther) {
    // The area belongs to scene 1 alone, yet the export still looks for Map2 and logs that it is
    // absent.
    tables.Row("SceneArea", "12", {{"id", "12"}, {"scene_id", "1"}, {"area_id", "bar"}})
        .Row("Model", "12", {{"type", "1"}, {"name", "Table"}});
    tables.Install();
    Json map1{{"SaveRegionInfo", Json::array({Region("bar", false, Json::array({Item(12, 4011, 401, 2, "1,0,1")}))})}};
    FileSystemManager::ProjectRoot = world.Dir().Str();
    MapInfo info;
    MapInfo::FromJson(map1, info);
    ASSERT_TRUE(FileSystemManager::GetInstance().SerializeObjectToJson(info, "Map1"));

    engine::LogCapture log;
    DataAreaManager::ExportExcel();
    FileSystemManager::ProjectRoot.clear();
    // The match stops after "layout ", so the rest of the message is left open.
    EXPECT_EQ(log.Count("ExportExcel: Map2 left out: layout "), 1u);
    EXPECT_TRUE(log.Contains("Write excel done!!!"));
    auto cells = testsupport::ReadXlsxCells(engine::Folders::ApplicationData() +
                                            "/Editor/ExcelData/ExcelFiles/SceneAreaFacility.xlsx");
    EXPECT_EQ(cells["A4"], "1200");
    EXPECT_EQ(cells["E4"], "4011");
    EXPECT_EQ(cells.count("A5"), 0u);
}

}  // namespace
