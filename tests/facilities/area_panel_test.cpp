// The area panel as a whole: its summary layouts, opening hours, parking figures, first tab,
// one-time hints and the power area's tabs, over tables the tests write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "core/UiDataManager.h"
#include "engine/core/SceneObject.h"
#include "facilities/PowerConsumptionIterm.h"
#include "hud/AreaEmployeeAttribute.h"
#include "staff/EmployeePage.h"
#include "staff/EmployeePageManagement.h"
#include "tests/hud/AreaPagesFixture.h"

namespace {

std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<no text>"; }

// One area of map 1 with its numbers row.
struct AreaSpec {
    std::string id;
    std::string name;
    std::string show = "0";
    std::string openTime;
    std::string handleTime = "60";
    std::string staffMax = "2";
    std::string customerNum = "1";
    std::string showType = "0";
    std::string consume = "0";
};

struct AreaPanel : areatest::AreaPagesTest {
    void SetUp() override {
        AreaPagesTest::SetUp();
        Connect();
        BaseTables();
        UiDataManager::GetInstance().playerSaveData = PlayerSaveData{};
        UiDataManager::GetInstance().playerSaveData.isFirstOpenParkingInterface = false;
        UiDataManager::GetInstance().playerSaveData.isChipRoomRecruitHint = false;
        Clock(12, 0);
    }
    void BaseTables() {
        tables = worldtest::Tables();
        tables.Row("UILanguage", "u1", {{"name", "secondTex"}, {"English", "s"}})
            .Row("UILanguage", "u2", {{"name", "closingTime"}, {"English", "Closes "}})
            .Row("UILanguage", "u3", {{"name", "openingHours"}, {"English", "Opens "}})
            .Row("Config", "7", {{"id", "7"}, {"deploy", "90"}});
    }
    void TearDown() override {
        UiDataManager::GetInstance().playerSaveData = PlayerSaveData{};
        AreaPagesTest::TearDown();
    }

    void Area(const AreaSpec& a) {
        tables
            .Row("SceneArea", a.id,
                 {{"id", a.id}, {"scene_id", "1"}, {"area_id", a.name}, {"staff_type", "dealer"}, {"staff_icon", "icon_" + a.name},
                  {"staff_check", "1"}, {"area_show", a.show}, {"openTime", a.openTime}, {"handle_time", a.handleTime},
                  {"showType", a.showType}, {"icon", "icon_area_" + a.name}})
            .Row("SceneAreaNumber", a.id,
                 {{"id", a.id}, {"staff_id", "s" + a.id}, {"staff_expense_cd", "3"}, {"staff_max", a.staffMax},
                  {"customer_num", a.customerNum}, {"consume", a.consume}})
            .Row("SceneAreaStaffSpecies", "s" + a.id, {{"id", "s" + a.id}, {"employ_price", "250"}, {"settlement_price", "10"}})
            .Row("Launguage", "n" + a.id, {{"name", a.name}, {"English", "Area " + a.id}});
    }

    static void Clock(int h, int m) {
        GlobalDataManater::Instance().m_curHour = h;
        GlobalDataManater::Instance().m_curMinute = m;
    }

    // Opens the panel and runs its first frame.
    GoodsProperty* Open(const std::string& area, int associatId = -1) {
        tables.Install();
        hud->GoodsPropertyInit(area, {}, associatId);
        world.Step();
        return Panel();
    }

    static std::vector<std::string> Entries(GoodsProperty& panel, int layout) {
        const std::vector<engine::Ref<engine::Text>>* lists[] = {nullptr, &panel.data1, &panel.data2, &panel.data3,
                                                                 &panel.data4, &panel.data5};
        std::vector<std::string> out;
        for (const auto& t : *lists[layout]) out.push_back(TextOf(t));
        return out;
    }
};

TEST_F(AreaPanel, EachSummaryLayoutShowsItsContainerAndWritesItsEntries) {
    struct Case {
        int layout;
        std::string handleTime;
        std::vector<std::string> entries;  // income, cars, service time, power, staff, cleaning
    };
    // Two day staff and one night: the staff text is the reception count, 3 × 2.
    const std::vector<Case> cases = {
        {1, "60", {"", "0/0", "60s", "7", "6", ""}},
        {2, "60", {"", "0/0", "", "7", "6", ""}},
        {3, "60", {"", "4/9", "", "7", "6", ""}},
        {4, "60", {"", "0/0", "60s", "7", "6", "3"}},  // 90 × 2 / 60 = 3
        {4, "0", {"", "0/0", "0s", "7", "6", "0"}},    // no handling time: 0, never a division by 0
        {4, "70", {"", "0/0", "70s", "7", "6", "2"}},  // 180 / 70 = 2.57, truncated
        {5, "60", {"", "0/0", "", "7", "6", ""}},
    };
    GlobalDataManater::Instance().CurCarNum = 4;
    GlobalDataManater::Instance().ParkNum = 9;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.layout) + " handle time " + c.handleTime);
        // A fresh area each time: the controller keeps the records of the areas it has opened.
        const std::string name = std::string("lobby_") + static_cast<char>('a' + index++);
        BaseTables();
        Area({"12", name, std::to_string(c.layout), "", c.handleTime, "2", "3", "0", "7"});
        Owned(name, 2, 1);
        GoodsProperty* panel = Open(name);
        ASSERT_NE(panel, nullptr);
        if (c.layout != 5) EXPECT_EQ(TextOf(panel->allOxygenValText), "7");
        EXPECT_EQ(TextOf(panel->staffSumText), "6");
        std::vector<std::string> got = Entries(*panel, c.layout);
        ASSERT_EQ(got.size(), 6u);
        got[0] = "";  // the income count-up is the slots' (checked with them)
        std::vector<std::string> want = c.entries;
        if (c.layout == 5) want[3] = TextOf(panel->allOxygenValText);  // the map's use and capacity
        EXPECT_EQ(got, want);
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(panel->uiRenderData[n]->gameObject().ActiveSelf(), n == c.layout) << n;
        ClosePages();
        Map().RegionDatas.clear();
    }
}

}  // namespace
