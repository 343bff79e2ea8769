/*
 * Follows hires and dismissals from the click to the server's confirmation, with staff kinds made
 * up by each test. A test first writes table rows, regions and head counts, because the panel
 * reads them when it opens, and then opens it through an area's staff tab or a row of the
 * facilities window. Both ways end in an object that manages a day page and a night page. A click
 * only puts a request on the recorded connection; counts and wages move when Confirm writes the
 * region's new numbers and fires the message. Clicks must lie further apart than the cooldown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/render/Material.h"
#include "staff/EmployeeInformationItem.h"
#include "staff/EmployeePage.h"
#include "staff/EmployeePageManagement.h"
#include "startup/net/SocketManager.h"
#include "support/BusRecorder.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/hud/AreaPagesFixture.h"
#include "world/RegionData.h"

namespace {

using Fields = std::vector<std::string>;

// The fixture's start: a grey material for the icons of unfilled places and enough cash that money
// does not stand in the way of a hire.
struct StaffPanel : areatest::AreaPagesTest {
    void SetUp() override {
        AreaPagesTest::SetUp();
        hud->curUiGray = std::make_shared<engine::Material>();
        Cash(100000);
    }

    // A kind's three table rows; an empty maximum leaves "staff_max" out.
    void Kind(const std::string& id, const std::string& name, const std::string& check, const std::string& expenseCd,
              const std::string& staffMax, const std::string& customers = "0", const std::string& type = "dealer") {
        // The number row points to the species row through "s" + id. The species row has the same
        // prices for every kind, 250 to hire and 10 per settlement, and the wage figures in the
        // tests rest on these.
        worldtest::Cells number{{"id", id}, {"staff_id", "s" + id}, {"staff_expense_cd", expenseCd},
                                {"customer_num", customers}};
        if (!staffMax.empty()) number.push_back({"staff_max", staffMax});
        tables
            .Row("SceneArea", id,
                 {{"id", id}, {"scene_id", "1"}, {"area_id", name}, {"staff_type", type}, {"staff_icon", "icon_" + name},
                  {"staff_check", check}, {"area_show", "2"}})
            .Row("SceneAreaNumber", id, number)
            .Row("SceneAreaStaffSpecies", "s" + id, {{"id", "s" + id}, {"employ_price", "250"}, {"settlement_price", "10"}})
            .Install();
    }

    // Sets the map's cash and the HUD's own sum together, so that whichever of them the panel
    // reads gives the same amount.
    void Cash(double cash) {
        Map().CashNum = cash;
        hud->curGreenBackSum = cash;
    }

    // The staff requests passed to the connection since the test began.
    std::vector<Fields> StaffRequests() const {
        std::vector<Fields> out;
        // The list covers the whole test so far. Tests therefore compare its size with one taken
        // earlier, or look at the last entry. 7023 is the request on ordinary maps and 7063 the
        // one on activity maps.
        for (const auto& r : socket->SentRequests())
            if (!r.empty() && (r[0] == "7023" || r[0] == "7063")) out.push_back(r);
        return out;
    }

    // Item rows that mark a staffed table (or not) for the layout's item ids 5000 on.
    void TableRows(int count, int tableDec = 1) {
        for (int i = 0; i < count; ++i) {
            // The ids follow on from each other: a count of 4 writes rows for 5000 to 5003.
            const std::string id = std::to_string(5000 + i);
            tables.Row("SceneAreaItemLvModel", id,
                       {{"id", id}, {"item_id", id}, {"lv", "1"}, {"table_dec", std::to_string(tableDec)}});
        }
    }

    // The area panel of an area on its staff tab, its pages given their counts as the area
    // panel gives them, the click cooldown run out.
    EmployeePageManagement* OpenArea(const std::string& name, int day, int night, int max) {
        // Returns null when the window, the staff manager or the tab cannot be reached, which a
        // test has to check before going on.
        hud->GoodsPropertyInit(name, {}, -1);
        if (!Panel()) return nullptr;
        EmployeePageManagement* staff = Panel()->employeePageManagement.Get();
        if (!staff) return nullptr;
        // Both pages get the same maximum and area; the last argument tells the day page from the
        // night page.
        staff->DayPage()->SetEmployeesSum(day, max, name, true);
        staff->NightPage()->SetEmployeesSum(night, max, name, false);
        if (!engine::UiDriver::ClickButton(PanelPath("Tabs/EmployeeTab"))) return nullptr;
        world.Seconds(0.2);
        return staff;
    }

    // The map state the server's reply writes, then its message.
    void Confirm(const std::string& region, int day, int night) {
        for (auto& r : Map().RegionDatas)
            if (r && r->RegionName == region) {
                // The region's numbers are written before the message goes out, because listeners
                // may read them from the map while they handle it.
                r->m_dayEmployeeNum = day;
                r->m_nightEmployeeNum = night;
            }
        // The arguments are region, day count and night count. A std::any gives back its value
        // only for the exact type, so they must stay a std::string and two ints.
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_employSuccess,
                                          {std::any(region), std::any(day), std::any(night)});
    }

    // The facilities window with the staff row of a kind tapped.
    EmployeePageManagement* OpenRow(const std::string& kind) {
        // The window has to be opened first, as it creates the rows that StaffRow searches.
        hud->FacilitiesManagementInit(false, "");
        EmployeePageManagement* item = hud->employeePageManagementItem.Get();
        if (!item || !hud->facilitiesManagement) return nullptr;
        EmployeeInformationItem* row = StaffRow(kind);
        if (!row) return nullptr;
        // Page 2 is the staff tab and matches RowParent(2). It is activated by hand because no tab
        // is clicked here.
        hud->facilitiesManagement->informationPage[2]->gameObject().SetActive(true);  // the staff tab
        // Calls the row's tap handler with the row's own index. The wait after it gives the panel
        // time to open and the cooldown time to run out.
        row->OnClickdate(kind, row->curIndex);
        world.Seconds(0.4);
        return item;
    }

    // Finds a row by the kind it currently shows. Without a window, or without a matching row, the
    // result is null.
    EmployeeInformationItem* StaffRow(const std::string& kind) const {
        engine::Transform* rows = hud->facilitiesManagement ? hud->facilitiesManagement->RowParent(2) : nullptr;
        for (int i = 0; rows && i < rows->ChildCount(); ++i)
            if (auto* row = rows->GetChild(i)->gameObject().GetComponent<EmployeeInformationItem>();
                row && row->curName == kind)
                return row;
        return nullptr;
    }
};

// Gives an unset reference a text of its own, so a comparison fails with a readable message
// instead of a crash.
std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<no text>"; }

// The button counts as enabled when it both takes clicks and wears the active picture. One without
// the other counts as disabled.
bool HireLooksEnabled(const EmployeePage& page) {
    return page.employImg && page.employImg->raycastTarget && page.employImg->sprite &&
           page.employImg->sprite->name == "qw2_common_btn_007_anniu04";
}

}  // namespace

TEST_F(StaffPanel, AHireIsOneRequestAndTheConfirmationMovesBothShiftsAndTheWage) {
    for (bool activity : {false, true}) {
        SCOPED_TRACE(activity ? "activity map" : "ordinary map");
        Map().IsActivityScene = activity;
        Map().ActivityID = 7;
        // The two passes use different names and ids, so the regions and rows of the first cannot
        // answer for the second.
        const std::string name = activity ? "bar_b" : "bar_a";
        const std::string id = activity ? "21" : "20";
        Kind(id, name, "0", "3", "3");
        Region(name, true, {1});
        Owned(name, 1, 1);
        EmployeePageManagement* staff = OpenArea(name, 1, 1, 3);
        ASSERT_NE(staff, nullptr);
        // One worker costs 720 / (3 + 1) = 180 settlements of 10, which is 1800 a day. The text
        // shows the same sum although each shift has one worker, so it counts a single shift.
        EXPECT_EQ(staff->DaySettlementPrice(), 1800);
        EXPECT_EQ(TextOf(staff->dailyWageText), "1800");
        // The night page only mirrors the day page and stays hidden after the first frame.
        EXPECT_TRUE(staff->DayPage()->gameObject().ActiveSelf());
        EXPECT_FALSE(staff->NightPage()->gameObject().ActiveSelf());
        const size_t before = StaffRequests().size();

        // Two clicks 0.05 s apart: one request, and the second logs the cooldown.
        world.Log().Clear();
        ASSERT_TRUE(engine::UiDriver::ClickButton(PanelPath("PageLayout/EmployeePageManagement/HireButton")));
        world.Seconds(0.05);
        ASSERT_TRUE(engine::UiDriver::ClickButton(PanelPath("PageLayout/EmployeePageManagement/HireButton")));
        ASSERT_EQ(StaffRequests().size(), before + 1);
        // On an activity map the request carries the activity's id, 7, between the direction and
        // the area id. Direction "0" hires and "1" dismisses.
        EXPECT_EQ(StaffRequests().back(), activity ? (Fields{"7063", "0", "7", id}) : (Fields{"7023", "0", id}));
        EXPECT_TRUE(world.Log().Contains("解锁时间未到！！！！！！"));
        // Nothing changes until the server confirms.
        EXPECT_EQ(staff->DayPage()->curHaveSum, 1);

        // One hire raises both shifts, so the confirmation moves day and night from 1 to 2 and the
        // wage shown to 2 × 1800.
        Confirm(name, 2, 2);
        EXPECT_EQ(staff->DayPage()->curHaveSum, 2);
        EXPECT_EQ(staff->NightPage()->curHaveSum, 2);
        EXPECT_EQ(TextOf(staff->dailyWageText), "3600");
        // The second icon is in colour now, the third still grey; dismissing is possible.
        engine::Transform& icons = staff->DayPage()->employeeParent->transform();
        ASSERT_EQ(icons.ChildCount(), 3);
        // An icon in colour has no material of its own; a grey one carries the HUD's grey
        // material.
        EXPECT_EQ(icons.GetChild(1)->gameObject().GetComponent<engine::Image>()->material, nullptr);
        EXPECT_NE(icons.GetChild(2)->gameObject().GetComponent<engine::Image>()->material, nullptr);
        EXPECT_TRUE(staff->DayPage()->relieveButton->gameObject().ActiveSelf());

        // A dismissal goes the other way.
        world.Seconds(0.2);
        ASSERT_TRUE(engine::UiDriver::ClickButton(PanelPath("PageLayout/EmployeePageManagement/RelieveButton")));
        EXPECT_EQ(StaffRequests().back(), activity ? (Fields{"7063", "1", "7", id}) : (Fields{"7023", "1", id}));
        Confirm(name, 1, 1);
        EXPECT_EQ(staff->DayPage()->curHaveSum, 1);
        EXPECT_EQ(staff->NightPage()->curHaveSum, 1);
        // Back at one worker per shift the dismiss button is hidden again, since the last worker
        // cannot be dismissed.
        EXPECT_FALSE(staff->DayPage()->relieveButton->gameObject().ActiveSelf());
        ClosePages();
    }
}

TEST_F(StaffPanel, HiringNeedsCashOfTwiceTheHirePriceAndStopsAtTheMaximum) {
    Kind("20", "bar", "0", "3", "2");
    Region("bar", true, {1});
    Owned("bar", 1, 1);
    EmployeePageManagement* staff = OpenArea("bar", 1, 1, 2);
    ASSERT_NE(staff, nullptr);
    EmployeePage& day = *staff->DayPage();
    struct Case {
        double cash;
        bool enabled;
    } cases[] = {{500, true}, {499.5, false}, {500, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        // Cleared for each case, so the message found below was logged for this amount of cash.
        world.Log().Clear();
        Cash(c.cash);
        world.Step(2);
        EXPECT_EQ(HireLooksEnabled(day), c.enabled);
        EXPECT_EQ(world.Log().Contains("当前美钞小于聘请价格"), !c.enabled);
    }
    // At the maximum a click sends nothing.
    Cash(100000);
    // The cash is back at 100000, so money cannot be what stops the hire below.
    world.Step(2);
    Confirm("bar", 1, 1);  // nothing was asked: the pages keep their direction (none yet)
    // Puts both pages at the maximum of 2 directly. The handler is then called without the button,
    // so the refusal has to come from the count.
    day.curHaveSum = 2;
    staff->NightPage()->curHaveSum = 2;
    const size_t before = StaffRequests().size();
    staff->OnClickAddEmployee();
    EXPECT_EQ(StaffRequests().size(), before);
}

TEST_F(StaffPanel, StaffedTablesLimitHiringOfAKindOfOneInstanceOnlyWithTheTableCheck) {
    for (const char* check : {"1", "0"}) {
        SCOPED_TRACE(std::string("staff_check ") + check);
        // Separate names and ids keep the region of one pass out of the other.
        const std::string name = check == std::string("1") ? "chipa" : "chipb";
        Kind(check == std::string("1") ? "30" : "31", name, check, "3", "5");
        TableRows(4);
        Region(name, true, {1, 1, 1, 0});  // three staffed tables built, one not
        Owned(name, 3, 3);
        EmployeePageManagement* item = OpenRow(name);
        ASSERT_NE(item, nullptr);
        EmployeePage& day = *item->DayPage();
        EXPECT_EQ(day.curSum, 5);
        EXPECT_EQ(day.curHaveSum, 3);
        const bool limited = check == std::string("1");
        // IsRetrieval tells whether the tables limit hiring. With the check on, three workers at
        // three staffed tables are full although the maximum is 5. With it off, the fourth may be
        // asked for.
        EXPECT_EQ(day.IsRetrieval(), limited);
        if (limited) EXPECT_EQ(day.ClickMaxSum(), 3);
        const size_t before = StaffRequests().size();
        item->OnClickAddEmployee();
        EXPECT_EQ(StaffRequests().size(), before + (limited ? 0 : 1));
        ClosePages();
    }
}

TEST_F(StaffPanel, NumberedInstancesWithTablesAreChosenInOrderForHireAndDismissal) {
    Kind("40", "room_1", "1", "3", "4");
    Kind("41", "room_2", "1", "3", "4");
    Kind("42", "room_3", "1", "3", "4");
    TableRows(2);
    for (const char* r : {"room_1", "room_2", "room_3"}) Region(r, true, {1, 1});
    Owned("room_1", 2, 2);
    Owned("room_2", 1, 1);
    Owned("room_3", 2, 2);
    // The row gathers the instances under the name without the number, so "room" stands for room_1
    // to room_3.
    EmployeePageManagement* item = OpenRow("room");
    ASSERT_NE(item, nullptr);
    EmployeePage& day = *item->DayPage();
    // The workers of one shift over the three rooms, 2 + 1 + 2. The limit beside it is two tables
    // in each of three rooms, 6, and not the table maximum of 3 × 4 = 12.
    EXPECT_EQ(day.curHaveSum, 5);
    EXPECT_EQ(day.ClickMaxSum(), 6);
    // Holds the table limit of each room and not its workers, who are 2, 1 and 2.
    EXPECT_EQ(day.areaHaveStaff, (std::vector<int>{2, 2, 2}));
    EXPECT_FALSE(item->NightPage()->gameObject().ActiveSelf());
    // A hire names the first instance below its tables, a dismissal the first with two.
    item->OnClickAddEmployee();
    // room_1 is full with two of two, so the hire goes to room_2, which has id 41. The dismissal
    // below picks room_1, id 40, the first room with more than one worker.
    EXPECT_EQ(StaffRequests().back(), (Fields{"7023", "0", "41"}));
    EXPECT_EQ(day._areaName, "room_2");
    world.Seconds(0.2);
    item->OnClickRelieveEmployee();
    EXPECT_EQ(StaffRequests().back(), (Fields{"7023", "1", "40"}));
    ClosePages();

    // Every instance at one worker per shift: dismissing is greyed.
    for (auto& r : Map().RegionDatas) r->m_dayEmployeeNum = r->m_nightEmployeeNum = 1;
    item = OpenRow("room");
    ASSERT_NE(item, nullptr);
    // Here the button stays visible but takes no clicks and wears the inactive picture. The direct
    // call below shows that the handler refuses as well.
    EXPECT_FALSE(item->DayPage()->relieveImg->raycastTarget);
    EXPECT_EQ(item->DayPage()->relieveImg->sprite->name, "qw2_common_btn_007_anniu03");
    const size_t before = StaffRequests().size();
    world.Seconds(0.2);
    item->OnClickRelieveEmployee();  // no instance has more than one
    EXPECT_EQ(StaffRequests().size(), before);
}

TEST_F(StaffPanel, NumberedInstancesWithoutTablesHireIntoTheFirstNotFullAndDismissFromTheLastStaffedWhenFull) {
    Kind("50", "spa_1", "0", "3", "2");
    Kind("51", "spa_2", "0", "3", "2");
    Kind("52", "spa_3", "0", "3", "2");
    for (const char* r : {"spa_1", "spa_2", "spa_3"}) Region(r, true, {1});
    Owned("spa_1", 2, 2);
    Owned("spa_2", 1, 1);
    // The third argument pair is zero workers, so this instance would be free for a hire if it
    // counted.
    Owned("spa_3", 0, 0, 600);  // still building: not visited
    EmployeePageManagement* item = OpenRow("spa");
    ASSERT_NE(item, nullptr);
    // Two finished instances with a maximum of 2 each; the one still being built adds nothing.
    EXPECT_EQ(item->DayPage()->curSum, 4);
    item->OnClickAddEmployee();
    // spa_1 is full with two, so the hire names spa_2, id 51.
    EXPECT_EQ(StaffRequests().back(), (Fields{"7023", "0", "51"}));
    ClosePages();

    for (auto& r : Map().RegionDatas)
        if (r->RegionName == "spa_2") r->m_dayEmployeeNum = r->m_nightEmployeeNum = 2;
    item = OpenRow("spa");
    ASSERT_NE(item, nullptr);
    world.Seconds(0.2);
    item->OnClickRelieveEmployee();
    // With 4 of 4 hired, the search runs from the other end and finds spa_2 again, id 51.
    EXPECT_EQ(StaffRequests().back(), (Fields{"7023", "1", "51"}));
    // Full: no hire is asked at all.
    const size_t before = StaffRequests().size();
    // Waits out the cooldown, so the missing request is due to the full staff and not to the click
    // coming too soon.
    world.Seconds(0.2);
    item->OnClickAddEmployee();
    EXPECT_EQ(StaffRequests().size(), before);
}

TEST_F(StaffPanel, AConfirmedHireInTheWindowRedrawsTheRowAndTheWindowTotals) {
    Kind("60", "lobby", "0", "0", "3", "4");
    Region("lobby", true, {1});
    Owned("lobby", 2, 3);
    EmployeePageManagement* item = OpenRow("lobby");
    ASSERT_NE(item, nullptr);
    EmployeeInformationItem* row = StaffRow("lobby");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->gameObject().ActiveSelf());
    EXPECT_EQ(TextOf(row->sumText), "2/3");
    // The larger shift serves: 3 × 4.
    EXPECT_EQ(TextOf(row->receptionSumText), "12");
    EXPECT_EQ(TextOf(item->receptionSumText), "12");
    // An interval of 0 gives 720 settlements of 10, so 7200 for one worker. The text shows 2 ×
    // 7200 = 14400, counted with the day shift's two workers and not the night's three.
    EXPECT_EQ(item->DaySettlementPrice(), 7200);
    EXPECT_EQ(TextOf(item->dailyWageText), "14400");
    ClosePages();

    // Brings the night shift down to the day shift's 2, so that a hire has room in both and the
    // confirmation can raise them to 3 together.
    for (auto& r : Map().RegionDatas) r->m_nightEmployeeNum = 2;
    item = OpenRow("lobby");
    ASSERT_NE(item, nullptr);
    row = StaffRow("lobby");
    item->OnClickAddEmployee();
    ASSERT_EQ(StaffRequests().back(), (Fields{"7023", "0", "60"}));
    Confirm("lobby", 3, 3);
    // After the confirmation the count covers both shifts, 3 + 3, while the figure after the slash
    // stays the maximum of one shift. That is why the text reads "6/3".
    EXPECT_EQ(item->CurHaveSum(), 6);
    EXPECT_EQ(TextOf(item->allSumText), "6/3");
    EXPECT_EQ(TextOf(row->sumText), "6/3");
    // The row adds up both shifts, 6 × 7200 = 43200, while the panel's wage counts one shift, 3 ×
    // 7200 = 21600.
    EXPECT_EQ(TextOf(row->dailyWageText), std::to_string(6 * 7200));
    EXPECT_EQ(TextOf(item->dailyWageText), std::to_string(3 * 7200));
    // Customers are served by one shift at a time: 3 × 4 = 12, not 6 × 4.
    EXPECT_EQ(TextOf(row->receptionSumText), "12");
    FacilitiesManagement* window = hud->facilitiesManagement.Get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->StaffVal(), 6);
    // The window's expense is the worker count times the hire price, 6 × 250 = 1500, and not the
    // daily wage.
    EXPECT_FLOAT_EQ(window->AllExpense(), 6 * 250.0f);
    EXPECT_EQ(TextOf(window->staffValText), "6");
}

TEST_F(StaffPanel, TheIconRowScrollsOnlyAboveTenStaff) {
    for (const char* max : {"11", "10"}) {
        SCOPED_TRACE(max);
        const std::string name = max == std::string("11") ? "halla" : "hallb";
        // The maximum also serves as the kind's id, which keeps the table rows of the two passes
        // apart.
        Kind(max, name, "0", "3", max);
        Region(name, true, {1});
        Owned(name, 1, 1);
        EmployeePageManagement* item = OpenRow(name);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->viewportImg.size(), 2u);
        // The viewport takes drags only when it is a raycast target, so this flag decides whether
        // the row can be scrolled.
        EXPECT_EQ(item->viewportImg[0]->raycastTarget, max == std::string("11"));
        // The row holds an icon for each possible worker, hired or not.
        EXPECT_EQ(item->DayPage()->employeeParent->transform().ChildCount(), std::stoi(max));
        ClosePages();
    }
}

TEST_F(StaffPanel, ASlotMachineAreaCannotHireOnItsDayPage) {
    Kind("70", "slot_machine", "0", "3", "4");
    // Two machines are built and one is not, so the day page counts 2. The night page counts none.
    Region("slot_machine", true, {1, 1, 0});
    for (auto& item : layout->MapItemDetails["slot_machine"]) item->FunctionType = 4;
    Owned("slot_machine", 1, 1);
    EmployeePageManagement* staff = OpenArea("slot_machine", 1, 1, 4);
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->DayPage()->RetrieveGameMachineSum("slot_machine"), 2);
    EXPECT_EQ(staff->NightPage()->RetrieveGameMachineSum("slot_machine"), 0);
    EXPECT_TRUE(staff->DayPage()->IsRetrieval());
    const size_t before = StaffRequests().size();
    // One worker stands against two machines and a maximum of 4, and still no request goes out.
    staff->OnClickAddEmployee();
    EXPECT_EQ(StaffRequests().size(), before);
}

TEST_F(StaffPanel, AnUnknownStaffKindAndAKindWithoutAMaximumAreLoggedAndSurvived) {
    // A staff type that the pages do not know, next to an ordinary one in the same group, so the
    // row covers both.
    Kind("80", "arcade_1", "0", "3", "2", "0", "juggler");
    Kind("81", "arcade_2", "0", "3", "2");
    Kind("82", "garden", "0", "3", "");
    for (const char* r : {"arcade_1", "arcade_2", "garden"}) Region(r, true, {1});
    Owned("arcade_1", 0, 0);
    Owned("arcade_2", 1, 1);
    Owned("garden", 0, 0);
    EmployeePageManagement* item = OpenRow("arcade");
    ASSERT_NE(item, nullptr);
    item->OnClickAddEmployee();
    ASSERT_EQ(StaffRequests().back(), (Fields{"7023", "0", "80"}));
    world.Log().Clear();
    // The type is looked up while the confirmation is handled. The unknown name is logged and the
    // type becomes none, but the count still rises to 1 + 1 = 2.
    Confirm("arcade_1", 1, 1);
    EXPECT_TRUE(world.Log().Contains("juggler"));
    EXPECT_EQ(item->DayPage()->CurEmployeeType(), EmployeeType::none);
    EXPECT_EQ(item->DayPage()->curHaveSum, 2);
    // The garden has no staff maximum: its row stays hidden and it cannot hire.
    EmployeeInformationItem* garden = StaffRow("garden");
    ASSERT_NE(garden, nullptr);
    EXPECT_FALSE(garden->gameObject().ActiveSelf());
    // Taps the hidden row's handler directly, to show that the panel itself refuses a hire for a
    // kind without a maximum.
    garden->OnClickdate("garden", garden->curIndex);
    world.Seconds(0.2);
    const size_t before = StaffRequests().size();
    item->OnClickAddEmployee();
    EXPECT_EQ(StaffRequests().size(), before);
}

TEST_F(StaffPanel, AKindWithoutTablesTappedAfterOneWithTablesIsNotHeldToTheFormerLimit) {
    Kind("90", "chipa", "1", "3", "5");
    TableRows(2);
    Region("chipa", true, {1, 1});
    Owned("chipa", 2, 2);
    Kind("91", "spa_1", "0", "3", "2");
    Kind("92", "spa_2", "0", "3", "2");
    Region("spa_1", true, {0});
    Region("spa_2", true, {0});
    Owned("spa_1", 1, 1);
    Owned("spa_2", 0, 0);
    // The panel object is the same for both rows. What the tapped row sets on it, the table limit
    // included, has to be replaced at the next tap.
    EmployeePageManagement* item = OpenRow("chipa");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->DayPage()->IsRetrieval());
    EmployeeInformationItem* spa = StaffRow("spa");
    ASSERT_NE(spa, nullptr);
    spa->OnClickdate("spa", spa->curIndex);
    world.Seconds(0.4);
    EXPECT_FALSE(item->DayPage()->IsRetrieval());
    // spa_1 has one of two workers, so the request names its id, 91. Had the tables still counted,
    // its lack of built ones would have left no room.
    item->OnClickAddEmployee();
    EXPECT_EQ(StaffRequests().back(), (Fields{"7023", "0", "91"}));
}

TEST_F(StaffPanel, AConfirmedHireReportsTheBunnyGirlsAndTheTutorialStepOnce) {
    Kind("95", "service_table", "0", "3", "2");
    Region("service_table", true, {1});
    Owned("service_table", 0, 0);
    EmployeePageManagement* staff = OpenArea("service_table", 0, 0, 2);
    ASSERT_NE(staff, nullptr);
    Tutorial::TutorialManager::IsTutorial = true;
    for (int day : {1, 2}) {
        SCOPED_TRACE(day);
        // A new recorder for each pass starts its counts at zero, so exactly one report of each
        // kind must belong to this hire.
        testsupport::BusRecorder bus{GameEvents::Msg_BunnyGirlState, GameEvents::Msg_TutorialClickEmployBtn};
        world.Seconds(0.2);
        // The hire has to be asked for before the confirmation: the panel remembers the direction
        // of its last request.
        staff->OnClickAddEmployee();
        Confirm("service_table", day, day);
        EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialClickEmployBtn), 1u);
        ASSERT_EQ(bus.Count(GameEvents::Msg_BunnyGirlState), 1u);
        // 0 while below the day maximum, 1 at it.
        EXPECT_EQ(std::any_cast<int>(bus.Last(GameEvents::Msg_BunnyGirlState)->args.at(0)), day < 2 ? 0 : 1);
    }
}
