// Map 1's staff hired end to end, logged in over the scripted game server: a tap on the front
// desk opens its panel, its staff tab's day page hires a worker by a tap, and the server's
// answer moves the page's count and the wage; the facilities window's staff tab then shows the
// staff and expense totals of the server's counts.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "facilities/FacilitiesManagement.h"
#include "facilities/GoodsProperty.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "staff/EmployeePage.h"
#include "staff/EmployeePageManagement.h"
#include "tests/facilities/Map1ScreenFixture.h"
#include "world/MapData.h"
#include "world/WorkType.h"

namespace {

class Map1Hire : public map1test::Map1Screen {
protected:
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<no text>"; }

    // The facilities window opened by its button on the main screen, on its staff tab.
    FacilitiesManagement* OpenStaffTab(ServiceUpManage& hud) {
        UiMainInterface* view = hud.GetUiMainInterface();
        if (!view || !TapButton(view->facilitiesButton.Get())) return nullptr;
        if (!world.StepUntil([&] { return bool(hud.facilitiesManagement); }, 5)) return nullptr;
        FacilitiesManagement* window = hud.facilitiesManagement.Get();
        world.Seconds(0.3);
        if (!TapButton(window->employeeButton.Get())) return nullptr;
        world.Seconds(0.3);
        return window;
    }
    void CloseWindow(ServiceUpManage& hud) {
        if (!TapButton(hud.facilitiesManagement->closeButton.Get())) return;
        world.StepUntil([&] { return !hud.facilitiesManagement; }, 5);
        world.Seconds(0.3);
    }
    static int Cell(const std::string& table, const std::string& id, const std::string& column) {
        auto& tables = Manager::ExcelDataHelper::Instance();
        return ExtensionString::ToInt(tables.GetValue(tables.GetRow(table, id), column));
    }
};

TEST_F(Map1Hire, ADayWorkerHiredOnTheFrontDeskMovesTheCountsTheWageAndTheWindowsTotals) {
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    ASSERT_NE(map, nullptr);
    map->CashNum = 100000;
    hud->curGreenBackSum = 100000;
    world.Step();
    // The front desk: hire price and wage rate from its rows, one day worker of three.
    const int hirePrice = Cell("SceneAreaStaffSpecies", std::to_string(Cell("SceneAreaNumber", "101", "staff_id")), "employ_price");
    const int settlement = Cell("SceneAreaStaffSpecies", std::to_string(Cell("SceneAreaNumber", "101", "staff_id")), "settlement_price");
    const int cd = Cell("SceneAreaNumber", "101", "staff_expense_cd");
    ASSERT_GT(hirePrice, 0);
    ASSERT_EQ(Cell("SceneAreaNumber", "101", "staff_max"), 3);
    ASSERT_EQ(map->CurEmployNum("front_desk", WorkType::daytime), 1);

    // The window's totals before the hire.
    FacilitiesManagement* window = OpenStaffTab(*hud);
    ASSERT_NE(window, nullptr);
    const int staffBefore = ExtensionString::ToInt(TextOf(window->staffValText));
    const float expenseBefore = window->AllExpense();
    CloseWindow(*hud);
    ASSERT_FALSE(hud->facilitiesManagement);

    // ---- The front desk's panel and its staff tab ----
    const std::optional<engine::Vector2> desk = RegionOnScreen("front_desk");
    ASSERT_TRUE(desk) << "the front desk is not on the screen";
    Tap(*desk);
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->goodsProperty); }, 5));
    GoodsProperty* panel = hud->goodsProperty.Get();
    world.Seconds(0.3);
    EXPECT_EQ(panel->areaName, "front_desk");
    ASSERT_TRUE(TapButton(panel->employeeButton.Get()));
    world.Seconds(0.3);
    EmployeePageManagement* staff = panel->employeePageManagement.Get();
    ASSERT_NE(staff, nullptr);
    ASSERT_TRUE(staff->gameObject().ActiveInHierarchy());
    EmployeePage* day = staff->DayPage();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->curHaveSum, 1);
    EXPECT_EQ(staff->DaySettlementPrice(), 720 / (cd + 1) * settlement);
    EXPECT_EQ(TextOf(staff->dailyWageText), std::to_string(staff->DaySettlementPrice()));

    // ---- A hire by a tap; the server answers with the new counts ----
    // The answer line carries the request id in decimal.
    server.Reply("7023", {{"a024", "28707", "0", "101", "0", "2", "0"}});
    const size_t before = Received("7023");
    // The panel's hire button asks for the day page.
    engine::Button* hire = staff->employButton.Get();
    ASSERT_TRUE(TapButton(hire));
    ASSERT_TRUE(TakeInAnswer("7023", before));
    EXPECT_EQ(ReceivedOf("7023"), (std::vector<std::vector<std::string>>{{"7023", "0", "101"}}));
    world.Step(2);
    EXPECT_EQ(map->CurEmployNum("front_desk", WorkType::daytime), 2);
    EXPECT_EQ(day->curHaveSum, 2);
    EXPECT_EQ(TextOf(staff->dailyWageText), std::to_string(2 * staff->DaySettlementPrice()));

    // ---- The facilities window's staff tab follows the answer ----
    ASSERT_TRUE(TapButton(panel->sunshadeButton.Get()));
    ASSERT_TRUE(world.StepUntil([&] { return !hud->goodsProperty; }, 5));
    world.Seconds(0.3);
    window = OpenStaffTab(*hud);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextOf(window->staffValText), std::to_string(staffBefore + 1));
    EXPECT_FLOAT_EQ(window->AllExpense(), expenseBefore + static_cast<float>(hirePrice));
    std::ostringstream expense;
    expense << window->AllExpense();
    EXPECT_TRUE(TextOf(window->allExpenseText).starts_with(expense.str())) << TextOf(window->allExpenseText);
}

}  // namespace
