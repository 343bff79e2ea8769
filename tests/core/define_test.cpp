/*
 * These tests check the wake-up time that Define takes from the Config table, and a handful of
 * constants whose exact values are pinned. A table built in memory is installed in the
 * ExcelDataHelper instance, and the first call to wakeupTime then reads the deploy cell of row 3.
 * That first answer sticks, so tables must be installed before the call, or Define reset.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Define.h"
#include "core/ExcelDataHelper.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

using Manager::ExcelDataHelper;

namespace {

// Makes one table named Config, with a row for each pair. The id is stored twice, as the row's own
// field and as an ordinary cell, so both kinds of look-up find it.
std::shared_ptr<ExcelData> ConfigTable(std::vector<std::pair<std::string, std::string>> idAndDeploy) {
    auto data = std::make_shared<ExcelData>();
    TableData config{"Config", {}};
    for (auto& [id, deploy] : idAndDeploy) {
        RowData r;
        r.fileName = "Config";
        r.id = id;
        r.Add("id", id);
        r.Add("deploy", deploy);
        config.rowList.push_back(r);
    }
    data->DataArray.push_back(config);
    return data;
}

struct DefineTables : ::testing::Test {
    engine::LogCapture log;
    void SetUp() override { engine::Log::SetStderr(false); }
    // The tables sit in a process-wide instance that outlives the fixture, hence the reset after
    // each test.
    void TearDown() override { engine::ProcessState::ResetAll(); }
};

}  // namespace

TEST_F(DefineTables, WakeupTimeIsReadOnceFromConfigRowThree) {
    ExcelDataHelper::Instance().SetExcelData(ConfigTable({{"2", "500"}, {"3", "630"}, {"4", "1800"}}));
    EXPECT_EQ(Define::wakeupTime(), "630");
    // Later tables do not change the value taken at the first use.
    ExcelDataHelper::Instance().SetExcelData(ConfigTable({{"3", "700"}}));
    EXPECT_EQ(Define::wakeupTime(), "630");
}

TEST_F(DefineTables, WakeupTimeIsEmptyWithoutItsRowOrTable) {
    struct Case {
        const char* name;
        std::shared_ptr<ExcelData> data;
        const char* logLine;
    } cases[] = {
        {"no row 3", ConfigTable({{"4", "1800"}}), nullptr},
        {"no Config table", std::make_shared<ExcelData>(), "cound not found file:Config"},
        {"no tables at all", nullptr, "table is null  ==== fileName = Config"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the previous case's answer. Without this a later case could be answered from
        // memory and never reach its log line.
        Define::ResetForTests();
        ExcelDataHelper::Instance().SetExcelData(c.data);
        log.Clear();
        EXPECT_EQ(Define::wakeupTime(), "");
        // A missing row is silent, while a missing table or no tables at all leave a line; a null
        // logLine therefore demands an empty log.
        if (c.logLine) EXPECT_TRUE(log.Contains(c.logLine));
        else EXPECT_EQ(log.Entries().size(), 0u);
    }
}

TEST(DefineConstants, ValuesOthersDependOn) {
    EXPECT_EQ(Define::NotOccupyPoint, (std::vector<int>{1, 2, 24, 25, 23, 28, 3}));
    EXPECT_FLOAT_EQ(Define::companyInterval, std::sqrt(2.0f));
    EXPECT_EQ(Define::BubbleList.size(), 9u);
    EXPECT_EQ(Define::BubbleList.back(), "QW_UI_chenggong");
    // The two role tables disagree on "203" on purpose.
    EXPECT_STREQ(Define::RoleType::waiter, "203");
    EXPECT_STREQ(Define::NewEmployeeRoleType::cleaner, "203");
    EXPECT_STREQ(Define::ClipName::photograph_sound, "photograph_aound");
    EXPECT_STREQ(Define::UIWindowManagerAnimationName::huanhu, "huanghu");
    EXPECT_EQ(Define::AnimatKey::welcome, 31);
    EXPECT_EQ(Define::CardKey::feiwen, 20);
    EXPECT_EQ(Define::Default::RAND_MAX_, 1);
}
