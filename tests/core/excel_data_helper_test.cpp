/*
 * Checks how ExcelDataHelper finds tables, rows and cells, using tables built by hand, with no
 * assets involved. The fixture installs the same data before each test and destroys the instance
 * afterwards. One test pins the matching rule for key and value pairs, the other what comes back,
 * and what is logged, when something is not found.
 */
#include <gtest/gtest.h>

#include "core/ExcelDataHelper.h"
#include "engine/core/Log.h"

using Manager::ExcelDataHelper;

namespace {

// The first cell's value becomes the row's id, so the id cell must be listed first. A row without
// cells gets an empty id.
RowData Row(const std::string& table, std::vector<std::pair<std::string, std::string>> cells) {
    RowData r;
    r.fileName = table;
    for (auto& [k, v] : cells) r.Add(k, v);
    r.id = cells.empty() ? "" : cells.front().second;
    return r;
}

struct Tables : ::testing::Test {
    engine::LogCapture log;
    void SetUp() override {
        engine::Log::SetStderr(false);
        auto data = std::make_shared<ExcelData>();
        TableData area{"SceneArea", {}};
        // The rows differ in their scene_id cell: a list without a space, a list with one, a plain
        // number, and no such cell at all.
        area.rowList.push_back(Row("SceneArea", {{"id", "101"}, {"scene_id", "[1,2]"}, {"area_id", "bar"}}));
        area.rowList.push_back(Row("SceneArea", {{"id", "102"}, {"scene_id", "[1, 2]"}, {"area_id", "bbq"}}));
        area.rowList.push_back(Row("SceneArea", {{"id", "103"}, {"scene_id", "123"}, {"area_id", "bar"}}));
        area.rowList.push_back(Row("SceneArea", {{"id", "104"}, {"area_id", "pool"}}));
        data->DataArray.push_back(area);
        // A second table under a name already taken, to show that look-ups stop at the first.
        TableData shadow{"SceneArea", {}};
        shadow.rowList.push_back(Row("SceneArea", {{"id", "999"}}));
        data->DataArray.push_back(shadow);
        data->DataArray.push_back(TableData{"Empty", {}});
        ExcelDataHelper::Instance().SetExcelData(data);
    }
    void TearDown() override { ExcelDataHelper::DestroyInstance(); }
    ExcelDataHelper& T() { return ExcelDataHelper::Instance(); }
    // Turns a missing row into text, so a case can expect a miss without dereferencing null.
    static std::string Id(const RowData* r) { return r ? r->id : "none"; }
};

}  // namespace

// Pairs are key, value, key, value, and all must hold; the first fitting row in table order wins.
// A cell fits when it equals the value, or when one of its comma parts does after its first and
// last characters are dropped. "[1,2]" thus yields "1" and "2". With no pairs the first row fits.
TEST_F(Tables, ListCellRuleOfPairLookups) {
    struct Case {
        std::vector<std::string> pairs;
        std::string id;
    } cases[] = {
        {{}, "101"},
        {{"scene_id", "1"}, "101"},
        {{"scene_id", "2"}, "101"},
        {{"scene_id", "2", "area_id", "bbq"}, "none"},  // "[1, 2]" holds " 2", not "2"
        {{"scene_id", "2", "area_id", "bar"}, "101"},
        {{"area_id", "bar", "scene_id", "2"}, "101"},
        {{"scene_id", "2", "area_id", "pool"}, "none"},
        {{"scene_id", "[1, 2]"}, "102"},
        {{"scene_id", "123", "area_id"}, "103"},  // a trailing odd entry is ignored
        {{"area_id", "bar", "scene_id", "2", "id"}, "101"},
        {{"scene_id", "9"}, "none"},
        {{"id", "103", "scene_id", "2"}, "103"},  // a plain 123 holds 2 inside its ends
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.pairs));
        EXPECT_EQ(Id(T().GetRow("SceneArea", c.pairs)), c.id);
    }
    // No pairs means no condition, yet an empty table still has no row to give.
    EXPECT_EQ(T().GetRow("Empty", std::vector<std::string>{}), nullptr);
}

TEST_F(Tables, MissesYieldEmptyResultsWithTheirLogLines) {
    EXPECT_EQ(T().GetRow("Nope", "1"), nullptr);
    EXPECT_EQ(log.Entries().size(), 0u);  // the id look-up is quiet
    EXPECT_EQ(T().GetValue("Nope", "1", "x"), "");
    EXPECT_TRUE(log.Contains("cound not found file:Nope"));
    EXPECT_TRUE(T().GetRowList("Nope", "a", "b").empty());
    log.Clear();
    // A null row gives an empty text quietly, so the result of a failed look-up can be passed
    // straight on.
    EXPECT_EQ(T().GetValue(nullptr, "x"), "");
    EXPECT_EQ(log.Entries().size(), 0u);
    // The row exists but lacks the cell, which is logged with key and id.
    EXPECT_EQ(T().GetValue("SceneArea", "104", "scene_id"), "");
    EXPECT_TRUE(log.Contains("cound not found key:scene_id in id:104"));
    EXPECT_EQ(T().GetRow("SceneArea", "999"), nullptr);  // the second table of a name is never seen
    EXPECT_EQ(T().GetRow("SceneArea", "area_id", "bar")->id, "101");
    // Rows 101 and 103; adding the scene_id condition below leaves 103 alone.
    EXPECT_EQ(T().GetRowList("SceneArea", "area_id", "bar").size(), 2u);
    EXPECT_EQ(T().GetRowList("SceneArea", std::vector<std::string>{"area_id", "bar", "scene_id", "123"}).size(), 1u);
    // An empty list of conditions selects the whole table.
    EXPECT_EQ(T().GetRowList("SceneArea", std::vector<std::string>{}).size(), 4u);
    // Asking the row itself gives null for an unknown key, where the helper gives an empty text.
    EXPECT_EQ(T().GetRow("SceneArea", "101")->GetValue("nothing"), nullptr);

    ExcelDataHelper::DestroyInstance();
    log.Clear();
    // Having no tables at all is reported with a different line than a name that is not among
    // them.
    EXPECT_EQ(ExcelDataHelper::Instance().GetTable("SceneArea"), nullptr);
    EXPECT_TRUE(log.Contains("table is null  ==== fileName = SceneArea"));
}
