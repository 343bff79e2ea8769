/*
 * Checks that area settings are read from the SceneArea table for whichever map is current. A
 * lookup combines the process-wide table set, the global map id and an area name, so tests set the
 * map before asking. Lookups that find nothing return an empty string, and the log tells a missing
 * table or cell from a missing row.
 */
#include <gtest/gtest.h>

#include "core/DataAreaManager.h"
#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

using Manager::ExcelDataHelper;

namespace {

// The first cell must be the id, because its value also becomes the row's id; an empty list is not
// allowed.
RowData Row(std::vector<std::pair<std::string, std::string>> cells) {
    RowData r;
    r.fileName = "SceneArea";
    for (auto& [k, v] : cells) r.Add(k, v);
    r.id = cells.front().second;
    return r;
}

struct AreaTable : ::testing::Test {
    engine::LogCapture log;
    void SetUp() override {
        engine::Log::SetStderr(false);
        auto data = std::make_shared<ExcelData>();
        TableData area{"SceneArea", {}};
        area.rowList.push_back(Row({{"id", "1001"}, {"scene_id", "1"}, {"area_id", "bar"}, {"wait_per_num", "4"}}));
        area.rowList.push_back(Row({{"id", "2001"}, {"scene_id", "2"}, {"area_id", "bar"}, {"wait_per_num", "6"}}));
        // Shared by maps 3 and 4 through a list cell; a later plain row of map 3 is shadowed.
        area.rowList.push_back(Row({{"id", "3401"}, {"scene_id", "[3,4]"}, {"area_id", "bar"}, {"wait_per_num", "8"}}));
        area.rowList.push_back(Row({{"id", "3002"}, {"scene_id", "3"}, {"area_id", "bar"}, {"wait_per_num", "9"}}));
        // This row has no wait_per_num cell, which the missing-cell test relies on.
        area.rowList.push_back(Row({{"id", "1002"}, {"scene_id", "1"}, {"area_id", "bbq"}}));
        data->DataArray.push_back(area);
        ExcelDataHelper::Instance().SetExcelData(data);
    }
    // The table set and the map id are shared by the process, so they are reset here to keep them
    // out of the next test.
    void TearDown() override { engine::ProcessState::ResetAll(); }
    static void OnMap(const std::string& id) { GlobalDataManater::Instance().m_mapId = id; }
};

}  // namespace

TEST_F(AreaTable, ReadsTheRowOfTheCurrentMap) {
    struct Case {
        std::string map, area, prop, want;
    } cases[] = {
        {"1", "bar", "id", "1001"},
        {"2", "bar", "id", "2001"},
        {"3", "bar", "id", "3401"},
        {"4", "bar", "wait_per_num", "8"},
        {"5", "bar", "id", ""},
        {"1", "pool", "id", ""},
        {"101", "bar", "id", ""},
    };
    // Map 101 finds nothing although there are rows for map 1, so ids are compared whole.
    for (auto& c : cases) {
        SCOPED_TRACE(c.map + "/" + c.area + "/" + c.prop);
        OnMap(c.map);
        EXPECT_EQ(DataAreaManager::GetValue(c.prop, c.area), c.want);
    }
}

TEST_F(AreaTable, QueuePlacesAndMissingCells) {
    OnMap("2");
    EXPECT_EQ(DataAreaManager::GetWaitPerNumValue(DataAreaManager::RegionId::bar), "6");
    OnMap("1");
    // Clearing first ensures that the line found below comes from this lookup.
    log.Clear();
    EXPECT_EQ(DataAreaManager::GetWaitPerNumValue("bbq"), "");
    EXPECT_TRUE(log.Contains("cound not found key:wait_per_num in id:1002"));
    log.Clear();
    EXPECT_EQ(DataAreaManager::GetWaitPerNumValue("nowhere"), "");  // no row: nothing to log about
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(AreaTable, MissingTableYieldsEmptyWithItsLogLine) {
    // Replaces the fixture's tables with an empty set, so the file itself is not found.
    ExcelDataHelper::Instance().SetExcelData(std::make_shared<ExcelData>());
    EXPECT_EQ(DataAreaManager::GetValue("id", "bar"), "");
    EXPECT_TRUE(log.Contains("cound not found file:SceneArea"));
}

TEST(DataAreaNames, ValuesThatDifferFromTheirNames) {
    // The old and new lists reach the same area through different constant names, so table lookups
    // depend on the value and not on the identifier.
    EXPECT_STREQ(DataAreaManager::RegionId::oxygen_room, "power_area");
    EXPECT_STREQ(DataAreaManager::NewRegionId::power_area, "power_area");
    EXPECT_EQ(DataAreaManager::File_Name, "SceneArea");
    EXPECT_STREQ(DataAreaManager::Property::wait_per_num, "wait_per_num");
}
