// The shipped staff figures of map 1, read through the area records the staff panel uses.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/CsvReader.h"
#include "hud/AreaEmployeeAttribute.h"
#include "support/ShippedContent.h"
#include "tests/hud/AreaPagesFixture.h"

namespace {

// Puts shipped rows into the area fixture's tables, so the HUD builds its staff records from the
// real figures.
struct ShippedStaffTables : areatest::AreaPagesTest {
    // Every row of a shipped table, written over the test's tables.
    void AddShipped(const std::string& name) {
        std::vector<engine::CsvReader::Record> records;
        int line = 0;
        std::string error;
        ASSERT_TRUE(engine::CsvReader::Parse(testsupport::ShippedContent("Excel/ExcelAsset/" + name + ".csv"),
                                             records, line, error))
            << name << ":" << line << ": " << error;
        ASSERT_FALSE(records.empty()) << name;
        const auto& header = records.front().cells;
        for (size_t r = 1; r < records.size(); ++r) {
            worldtest::Cells cells;
            // Starts at column 0, so the id is stored as a cell as well as being the row's key.
            for (size_t c = 0; c < header.size() && c < records[r].cells.size(); ++c)
                cells.emplace_back(header[c], records[r].cells[c]);
            tables.Row(name, records[r].cells.at(0), cells);
            // Remembers the third cell, the area name by which the HUD's records are looked up in
            // the test.
            if (name == "SceneArea") areas.push_back(records[r].cells.at(2));
        }
    }
    std::vector<std::string> areas;
};

}  // namespace

TEST_F(ShippedStaffTables, EveryStaffedAreaOfMap1HasPricesAndTheWageIntervalsCoverTheirCases) {
    for (const char* t : {"SceneArea", "SceneAreaNumber", "SceneAreaStaffSpecies"}) AddShipped(t);
    tables.Install();
    std::set<int> intervals;
    int staffed = 0;
    for (const auto& name : areas) {
        SCOPED_TRACE(name);
        std::shared_ptr<AreaEmployeeAttribute> record = hud->CompareAreaEmployeeAttribute(name);
        ASSERT_TRUE(record);
        // Recorded before the skip below, so areas without staff add their interval to the set
        // too.
        intervals.insert(record->staffExpenseCd);
        if (record->needDayShiftMaxSum <= 0) continue;
        ++staffed;
        EXPECT_GT(record->employPrice, 0);
        EXPECT_GT(record->settlementPrice, 0);
        EXPECT_GT(record->customerNum, 0);
        EXPECT_EQ(record->needNightShiftSum, record->needDayShiftMaxSum);
    }
    // Makes sure the price checks above ran for a fair number of areas and were not all skipped.
    EXPECT_GE(staffed, 5);
    // An interval of 3 gives 720 / 4 = 180 settlements a day and an interval of 0 gives 720; the
    // settlement price multiplies that. For -1 the divisor would be 0, so the formula does not
    // apply there.
    for (int cd : {-1, 0, 3}) EXPECT_TRUE(intervals.count(cd)) << "staff_expense_cd " << cd;
    // The daily wage of one worker: 720 / (cd + 1) settlements.
    EXPECT_EQ(hud->CompareAreaEmployeeAttribute("front_desk")->DayWage(), 180);
    EXPECT_EQ(hud->CompareAreaEmployeeAttribute("bar")->DayWage(), 1440);
    EXPECT_EQ(hud->CompareAreaEmployeeAttribute("parking_area")->DayWage(), 0);
}
