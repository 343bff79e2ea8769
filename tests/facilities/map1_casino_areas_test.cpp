// Map 1's slot hall and chip room on the shipped content, logged in over the scripted game
// server: a tap opens the area's panel, its staff tab hires by taps while the area allows, and
// a hire past what the area allows sends nothing. The chip room allows one worker per built card
// table, fewer than its staff maximum; the slot hall's machines allow none.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "facilities/GoodsProperty.h"
#include "hud/ServiceUpManage.h"
#include "staff/EmployeePage.h"
#include "staff/EmployeePageManagement.h"
#include "tests/facilities/Map1ScreenFixture.h"
#include "tests/world/Map1CasinoSnapshot.h"
#include "world/MapData.h"
#include "world/WorkType.h"

namespace {

using map1test::kChipRoom;
using map1test::kSlotHall;

class Map1CasinoAreas : public map1test::Map1Screen {
protected:
    Map1CasinoAreas() { snapshot = map1test::Map1SnapshotWithCasino(); }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<no text>"; }
    static int Cell(const std::string& table, const std::string& id, const std::string& column) {
        auto& tables = Manager::ExcelDataHelper::Instance();
        return ExtensionString::ToInt(tables.GetValue(tables.GetRow(table, id), column));
    }
    static bool HireLooksEnabled(const EmployeePage& page) {
        return page.employImg && page.employImg->raycastTarget && page.employImg->sprite &&
               page.employImg->sprite->name == "qw2_common_btn_007_anniu04";
    }
    // The area's panel opened by a tap on the area, on its staff tab; null when it did not open.
    GoodsProperty* OpenStaffTab(ServiceUpManage& hud, const std::string& area) {
        const std::optional<engine::Vector2> at = RegionOnScreen(area);
        if (!at) {
            ADD_FAILURE() << area << " is not on the screen";
            return nullptr;
        }
        Tap(*at);
        if (!world.StepUntil([&] { return bool(hud.goodsProperty); }, 5)) return nullptr;
        GoodsProperty* panel = hud.goodsProperty.Get();
        world.Seconds(0.6);
        if (!TapButton(panel->employeeButton.Get())) return nullptr;
        world.Seconds(0.3);
        return panel;
    }
};

TEST_F(Map1CasinoAreas, HiresStopAtTheBuiltCardTablesInTheChipRoomAndAtOnceInTheSlotHall) {
    struct Case {
        const char* area;
        const char* id;
        int staffMax;     // the area's "staff_max"
        int allowed;      // workers per shift the built items allow
        std::string staffText;  // the panel's staff figure when it opens
    };
    const Case cases[] = {
        // Three built card tables, one worker each, below the staff maximum of four; the chip
        // exchange counter is no table.
        {"chip_room", kChipRoom.id, 4, 3, std::to_string(4 * 1)},
        // Two built machines, shown in place of the guests served; no hire at all.
        {"slot_machine", kSlotHall.id, 3, 0, "2"},
    };
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    ASSERT_NE(map, nullptr);
    map->CashNum = 100000;
    hud->curGreenBackSum = 100000;
    world.Step();
    // The chip exchange counter stands under the name the main screen's chip room hint looks for.
    EXPECT_NE(engine::SceneObject::Find("DCX_G_duihuantai01(Clone)"), nullptr);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        ASSERT_EQ(Cell("SceneAreaNumber", c.id, "staff_max"), c.staffMax);
        ASSERT_EQ(map->CurEmployNum(c.area, WorkType::daytime), 1);
        GoodsProperty* panel = OpenStaffTab(*hud, c.area);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->areaName, c.area);
        EXPECT_EQ(TextOf(panel->staffSumText), c.staffText);
        EmployeePageManagement* staff = panel->employeePageManagement.Get();
        ASSERT_NE(staff, nullptr);
        ASSERT_TRUE(staff->gameObject().ActiveInHierarchy());
        EmployeePage* day = staff->DayPage();
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->CurAskSum(), c.staffMax);
        EXPECT_TRUE(day->IsRetrieval());
        EXPECT_EQ(day->ClickMaxSum(), c.allowed);

        // Hires by taps while the items allow; the server answers with one more on each shift.
        for (int hired = 1; hired < c.allowed; ++hired) {
            SCOPED_TRACE(hired);
            EXPECT_TRUE(HireLooksEnabled(*day));
            const std::string next = std::to_string(hired + 1);
            server.Reply("7023", {{"a024", "28707", "0", c.id, "0", next, next}});
            const size_t before = Received("7023");
            ASSERT_TRUE(TapButton(staff->employButton.Get()));
            ASSERT_TRUE(TakeInAnswer("7023", before));
            EXPECT_EQ(Last("7023"), (std::vector<std::string>{"7023", "0", c.id}));
            world.Step(4);
            EXPECT_EQ(map->CurEmployNum(c.area, WorkType::daytime), hired + 1);
            EXPECT_EQ(day->curHaveSum, hired + 1);
        }
        // At what the items allow, below the staff maximum: the hire looks disabled and a click
        // that reaches the panel sends nothing.
        const int atLimit = std::max(c.allowed, 1);
        EXPECT_EQ(day->curHaveSum, atLimit);
        EXPECT_LT(atLimit, c.staffMax);
        EXPECT_FALSE(HireLooksEnabled(*day));
        const size_t before = Received("7023");
        world.Seconds(0.2);
        staff->OnClickAddEmployee();
        world.Seconds(0.5);
        // A request would reach the server on its own thread: it gets a bounded wait to show.
        EXPECT_FALSE(testsupport::PollUntil([&] { return Received("7023") > before; }, 0.5));
        EXPECT_EQ(day->curHaveSum, atLimit);
        EXPECT_EQ(map->CurEmployNum(c.area, WorkType::daytime), atLimit);

        ASSERT_TRUE(TapButton(panel->sunshadeButton.Get()));
        ASSERT_TRUE(world.StepUntil([&] { return !hud->goodsProperty; }, 5));
        world.Seconds(0.3);
    }
}

}  // namespace
