/*
 * Drives the HUD's area panel and the other pages of its page area through HUD calls, row
 * callbacks and button clicks. A typical test installs an area's table row, describes its region
 * and slot levels, opens the panel with GoodsPropertyInit, and then reads the rows, the HUD's
 * selection, the requests sent, the bus messages or the log. An open panel blocks a second
 * opening, so tests that open several areas close the pages in between. The tutorial and
 * activity-map flags are shared state that changes what a click sends or reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "facilities/BuildingAreaPage.h"
#include "production/WarehouseInterface.h"
#include "staff/EmployeePage.h"
#include "staff/EmployeePageManagement.h"
#include "support/BusRecorder.h"
#include "tests/hud/AreaPagesFixture.h"

namespace {

using Fields = std::vector<std::string>;

// Adds nothing to the shared fixture; it only gives these tests a suite of their own beside
// AreaLevelUp, which extends the same base.
struct AreaPages : areatest::AreaPagesTest {};

// A missing text comes back as a readable marker, so the comparison fails with a clear message
// instead of dereferencing an empty Ref.
std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<no text>"; }

}  // namespace

TEST_F(AreaPages, ThePanelOfAnAreaHasOneRowPerSlotNamedByTheAreaIdAndSelectsTheFirst) {
    AreaRow("12", "lobby").Install();
    // The list gives one level per slot, so its length also sets the number of rows. The levels
    // differ, which lets the checks below catch a row bound to the wrong slot.
    Region("lobby", true, {2, 0, 3});
    testsupport::BusRecorder bus{GameEvents::Msg_TutorialOpenRegionUI};
    hud->GoodsPropertyInit("lobby", {}, -1);
    GoodsProperty* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(hud->serviceType, ServiceType::multielement);
    EXPECT_EQ(panel->gameObject().transform().Parent(), &hud->FunctionInterfaceTf->transform());
    EXPECT_EQ(panel->PageType(), ServiceType::multielement);
    EXPECT_EQ(panel->UiType(), 2);
    EXPECT_EQ(panel->GetAreaId(), 12);
    // The message belongs to the tutorial, which is off here; the tutorial test at the end expects
    // it once.
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialOpenRegionUI), 0u);

    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    const int levels[] = {2, 0, 3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->curIndex, i);
        // A facility id is the area id followed by a two-digit slot: area 12 gives 1200, 1201 and
        // 1202. The upgrade requests carry these ids.
        EXPECT_EQ(rows[i]->goodsUpData->facilitiesId, 1200 + i);
        EXPECT_EQ(rows[i]->goodsUpData->itemId, 5000 + i);
        EXPECT_EQ(rows[i]->goodsUpData->level, levels[i]);
        EXPECT_EQ(rows[i]->IsSelected(), i == 0);
        // The slot records are kept by area and slot.
        ASSERT_TRUE(hud->goodsUpAttribute.get("lobby|" + std::to_string(i)));
    }
    EXPECT_EQ(hud->goodsAttribute.Get(), rows[0]);
    EXPECT_EQ(hud->lastClickIndex, 0);
    // Slot 0 is selected on opening, so the label shows its level, the first entry of {2, 0, 3}.
    EXPECT_EQ(TextOf(panel->selectLevelText), "LV.2");

    // The staff item sits in the panel's layout, where the panel finds it.
    engine::Transform* staff = panel->transform().Find("PageLayout/EmployeePageManagement");
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(panel->employeePageManagement.Get(), staff->gameObject().GetComponent<EmployeePageManagement>());

    // A second opening while the panel is open does nothing.
    hud->GoodsPropertyInit("lobby", {}, -1);
    // Besides the same panel pointer, the row and child counts must stay put: a repeated opening
    // could otherwise add rows to the existing panel or leave a second one behind it.
    EXPECT_EQ(Panel(), panel);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(hud->FunctionInterfaceTf->transform().ChildCount(), 1);

    // Selecting a row through its button resets the row selected before.
    ASSERT_TRUE(engine::UiDriver::ClickButton(PanelPath("PageLayout/Lower/Rows/Content/goodsattribute(Clone)")));
    // Rows are found by their place: click the third one through the controller's callback.
    rows[2]->callBalkAction(2);
    EXPECT_EQ(panel->curSelectId, 2);
    EXPECT_EQ(hud->lastClickIndex, 2);
    EXPECT_FALSE(rows[0]->IsSelected());
}

TEST_F(AreaPages, TheStaffItemShowsTheDayWageOfTheArea) {
    // The first two columns are texts because they go into the table row as they stand. An expense
    // value of -1 yields no wage at all, while 0 still yields one.
    struct Case {
        const char* expenseCd;
        const char* settlement;
        int wage;
    } cases[] = {{"3", "10", 1800}, {"-1", "10", 0}, {"6", "10", 1020}, {"0", "2", 1440}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("staff_expense_cd ") + c.expenseCd);
        const std::string name = "area" + std::to_string(n);
        // The increment comes after the name has been built, so the first case is area0 with id 20
        // and the next is area1 with id 21. Separate areas keep one case's data out of the next.
        const std::string id = std::to_string(20 + n++);
        AreaRow(id, name, "1", c.expenseCd, c.settlement).Install();
        Region(name, true, {1});
        hud->GoodsPropertyInit(name, {}, -1);
        ASSERT_NE(Panel(), nullptr);
        EmployeePageManagement* staff = Panel()->employeePageManagement.Get();
        ASSERT_NE(staff, nullptr);
        EXPECT_EQ(staff->DayWage(), c.wage);
        EXPECT_EQ(TextOf(staff->singleSalaryText), "250");
        // The staff tab fills the item once and writes the wage.
        ASSERT_TRUE(engine::UiDriver::ClickButton(PanelPath("Tabs/EmployeeTab")));
        EXPECT_TRUE(staff->IsInit);
        // The daily wage is the day staff's: none hired yet.
        EXPECT_EQ(TextOf(staff->dailyWageText), "0");
        for (const auto& page : staff->employeePage) {
            ASSERT_TRUE(page);
            EXPECT_TRUE(page->HasIcon());
        }
        // The upper part is folded by scaling it to zero, not by deactivating it, so the scale is
        // what has to be checked.
        EXPECT_EQ(Panel()->upperTf->transform().LocalScale().x, 0);
        // The service tab brings the parts back in 0.1 s and folds the staff item.
        ASSERT_TRUE(engine::UiDriver::ClickButton(PanelPath("Tabs/ServiceTab")));
        world.Seconds(0.2);
        EXPECT_EQ(Panel()->upperTf->transform().LocalScale().x, 1);
        EXPECT_EQ(staff->transform().LocalScale().x, 0);
        // Without this the next GoodsPropertyInit would be ignored, and the checks would read the
        // panel of the previous area.
        ClosePages();
    }
}

// Adds a server connection and an upgrade list to the shared fixture, so that a press on the
// level-up button leads to a request that can be inspected.
struct AreaLevelUp : areatest::AreaPagesTest {
    void SetUp() override {
        AreaPagesTest::SetUp();
        Connect();
        // One upgrade list of four levels, so that neither slot is at its top level.
        auto& rows = AreaRow("12", "lobby");
        // Makes levels 1 to 4 of list 70 with the items 7001 to 7004. The slots below stand at
        // levels 0 and 3, so each has at least one level left.
        for (int lv = 1; lv <= 4; ++lv)
            rows.Row("SceneAreaItemLvModel", "l" + std::to_string(lv),
                     {{"list_id", "70"}, {"lv", std::to_string(lv)}, {"item_id", std::to_string(7000 + lv)}});
        rows.Install();
        Region("lobby", true, {0, 3});
        // Ties both slots to list 70; the levels added above would otherwise belong to no slot.
        for (auto& item : layout->MapItemDetails["lobby"]) item->ModelKeyID = 70;
        // This number reappears as the third field of the activity map's request.
        Map().ActivityID = 7;
    }
    // Opens the lobby's panel and lets its click cooldown gather.
    void Open() {
        hud->GoodsPropertyInit("lobby", {}, -1);
        world.Seconds(0.2);
    }
    // A failed ASSERT returns from this helper only, so the calling test runs on and its later
    // counts fail as well.
    void Press() { ASSERT_TRUE(engine::UiDriver::ClickButton(PanelPath("PageLayout/Lower/LevelUpButton"))); }
};

TEST_F(AreaLevelUp, TheSelectedSlotIsUpgradedByItsAreaAndFacilityIdOnEitherKindOfMap) {
    // An ordinary map sends 7022 with the area id and the facility id. The activity map sends 7062
    // and puts two fields before them: the slot counted from one, and the activity id. Slot 1
    // therefore gives 7062, 2, 7, 12, 1201.
    struct Case {
        bool activity;
        int slot;
        Fields sent;
    } cases[] = {
        {false, 0, {"7022", "12", "1200"}},
        {false, 1, {"7022", "12", "1201"}},
        {true, 0, {"7062", "1", "7", "12", "1200"}},
        {true, 1, {"7062", "2", "7", "12", "1201"}},
    };
    // Only the upgrades: the connection may send its own requests meanwhile.
    const auto upgrades = [&] {
        std::vector<Fields> out;
        for (const auto& r : server.Received())
            if (!r.empty() && (r[0] == "7022" || r[0] == "7062")) out.push_back(r);
        return out;
    };
    // The server's list keeps growing over the cases, so each case waits for exactly one entry
    // more than the last total and then compares the newest.
    size_t total = upgrades().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent[0] + " slot " + std::to_string(c.slot));
        // Set before the panel opens, so that opening, selecting and pressing all happen on the
        // same kind of map.
        Map().IsActivityScene = c.activity;
        Open();
        ASSERT_NE(Panel(), nullptr);
        Rows().at(c.slot)->callBalkAction(c.slot);
        Press();
        ASSERT_TRUE(world.StepUntil([&] { return upgrades().size() == total + 1; }, 5));
        EXPECT_EQ(upgrades().back(), c.sent);
        total = upgrades().size();
        // The reply to an upgrade must not move the selection back to the first row. The rows are
        // fetched again here, so a rebuilt row would also be accepted.
        EXPECT_EQ(hud->goodsAttribute.Get(), Rows().at(c.slot));
        ClosePages();
        world.Seconds(0.2);
    }
}

TEST_F(AreaLevelUp, PressesWithinATenthOfASecondCountOnceOutsideTheTutorial) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "no tutorial");
        // The flag is static and outlives the panel, so each round sets it explicitly before
        // opening.
        Tutorial::TutorialManager::IsTutorial = tutorial;
        Open();
        ASSERT_NE(Panel(), nullptr);
        // Only the upgrades: the connection may send its own requests meanwhile.
        const auto upgrades = [&] {
            size_t n = 0;
            // Counting on the client's socket shows a request as soon as it is sent, without
            // waiting for the server.
            for (const auto& r : socket->SentRequests()) n += !r.empty() && r[0] == "7022";
            return n;
        };
        const size_t before = upgrades();
        // The message about an early press must come from this round, not from an earlier one.
        world.Log().Clear();
        Press();
        world.Step(2);  // 0.0625 s later
        Press();
        EXPECT_EQ(upgrades() - before, tutorial ? 2u : 1u);
        EXPECT_EQ(world.Log().Contains("点击事件未到！！！！！！！！！！"), !tutorial);
        // From 0.1 s after the last counted press, a press counts again.
        world.Step(2);
        // Four frames, 0.125 s, have passed since the first press. The ignored press at 0.0625 s
        // must not restart the wait, or this one would be refused too.
        Press();
        EXPECT_EQ(upgrades() - before, tutorial ? 3u : 2u);
        ClosePages();
    }
    // The counted presses reach the server.
    ASSERT_TRUE(world.StepUntil([&] { return Received("7022").size() == 5; }, 5));
}

TEST_F(AreaPages, AnAreaWithoutFacilitySlotsShowsAPanelWithNothingToSelectOrUpgrade) {
    AreaRow("14", "garden").Install();
    Region("garden", true);
    hud->GoodsPropertyInit("garden", {}, -1);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Rows().empty());
    // With no rows there is nothing to select, so the selection stays empty; code that uses it has
    // to cope with that.
    EXPECT_FALSE(hud->goodsAttribute);
    EXPECT_TRUE(world.Log().Contains("the area garden has no facility slots"));
    // The panel takes clicks once a tenth of a second has gathered since it opened.
    world.Seconds(0.2);
    // The total is compared over all requests, which works because no frame runs between the two
    // readings.
    const size_t sentBefore = socket->SentRequests().size();
    ASSERT_TRUE(engine::UiDriver::ClickButton(PanelPath("PageLayout/Lower/LevelUpButton")));
    EXPECT_EQ(socket->SentRequests().size(), sentBefore);
    EXPECT_TRUE(world.Log().Contains("the area panel has no facility slot 0 to upgrade"));
    // Going there from elsewhere only turns the camera when the area has slots.
    world.Log().Clear();
    hud->ToDesignatedArea("garden");
    EXPECT_TRUE(world.Log().Contains("区间名：garden"));
}

TEST_F(AreaPages, GoingToABuiltAreaOpensItsPanelAndMarksTheTaskRowAfterFourTenths) {
    AreaRow("12", "lobby").Install();
    Region("lobby", true, {1, 1});
    // 5001 is the item of slot 1, since items are numbered 5000 plus the slot. The hint is
    // therefore meant for the second row, not the one selected on opening.
    hud->PositionAreaGoto("lobby", 5001);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->isTaskToArea);
    EXPECT_FALSE(hud->isTaskHint);
    world.Seconds(0.3);
    EXPECT_FALSE(hud->isTaskHint);
    world.Seconds(0.2);
    EXPECT_TRUE(hud->isTaskHint);
    EXPECT_FALSE(hud->facilitiesManagement);

    // The mark waits for the panel: gone before 0.4 s, nothing is marked.
    ClosePages();
    // Cleared by hand because the first half of the test left it true, which would hide whether
    // the second visit sets it.
    hud->isTaskHint = false;
    hud->PositionAreaGoto("lobby", 5001);
    ClosePages();
    world.Seconds(0.5);
    EXPECT_FALSE(hud->isTaskHint);
}

TEST_F(AreaPages, OtherAreaPagesOpenInThePageArea) {
    hud->WarehouseInterfaceInit();
    ASSERT_TRUE(hud->warehouseInterface);
    EXPECT_EQ(hud->serviceType, ServiceType::multielement);
    ClosePages();
    engine::SceneObject::Destroy(&hud->warehouseInterface->gameObject());
    // The step lets the destruction finish before the next page is opened in the same parent.
    world.Step();

    auto& marker = engine::SceneObject::Create("marker");
    hud->CreateBuildingOrBuildPage("casino", true, &marker);
    BuildingAreaPage* page = hud->buildingAreaPage.Get();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->curAreaName, "casino");
    EXPECT_TRUE(page->isBuild);
    EXPECT_EQ(page->buildTr.Get(), &marker);
    EXPECT_EQ(hud->serviceType, ServiceType::only);
    EXPECT_EQ(page->transform().Parent(), &hud->FunctionInterfaceTf->transform());
}

TEST_F(AreaPages, AConstructionThatEndsWithoutStaffWhereStaffIsNeededSetsTheHireSwitch) {
    // With the staff check on, one missing shift sets the switch to 1, and a full crew leaves it
    // alone. With the check off, a full crew sets it to 0. An area whose staff maximum is 0 is
    // never touched, even with nobody hired.
    struct Case {
        const char* staffCheck;
        const char* staffMax;
        int day, night;
        int isOpenHire;  // -1: left as it was
    } cases[] = {
        {"1", "2", 1, 0, 1}, {"1", "2", 0, 1, 1}, {"1", "2", 1, 1, -1},
        {"0", "2", 0, 1, 1}, {"0", "2", 1, 1, 0}, {"0", "0", 0, 0, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string name = "hall" + std::to_string(n);
        AreaRow(std::to_string(30 + n++), name, c.staffCheck, "3", "10", c.staffMax).Install();
        Region(name, false);
        Owned(name, c.day, c.night);
        // 5 is a value the switch is not otherwise given here, so an untouched switch can be told
        // from one set to 0 or 1.
        hud->CompareAreaEmployeeAttribute(name)->isOpenHire = 5;
        world.Log().Clear();
        hud->TimeEndSuccessfulBuild(name);
        EXPECT_EQ(hud->CompareAreaEmployeeAttribute(name)->isOpenHire, c.isOpenHire < 0 ? 5 : c.isOpenHire);
        EXPECT_TRUE(world.Log().Contains("修建完成了 修建时间到 解锁的区域为：" + name));
        EXPECT_TRUE(world.Log().Contains("修建名为：" + name));
        // The logged head count is the day staff alone: with 1 by day and 1 by night it reads 1.
        EXPECT_TRUE(world.Log().Contains("修建完成了 修建时间到 拥有员工人数：" + std::to_string(c.day)));
        // The layout store unlocks the region.
        EXPECT_TRUE(hud->GetIsBuild(name));
    }
}

TEST_F(AreaPages, TheMaterialHeldIsTheSecondFieldOfItsEntry) {
    Map().MaterialDic["301"] = "5|12";
    Map().MaterialDic["302"] = "7";
    EXPECT_EQ(hud->GetMaterialSum("301"), "12");
    EXPECT_TRUE(world.Log().Contains("当前物品有：5|12   产品ID：301"));
    // 300 has no entry at all and 302 has an entry without a separator. Both give the text "0",
    // but the malformed one is also logged.
    EXPECT_EQ(hud->GetMaterialSum("300"), "0");
    EXPECT_EQ(hud->GetMaterialSum("302"), "0");
    EXPECT_TRUE(world.Log().Contains("the material entry of 302 has no amount held: 7"));
    world.Log().Clear();
}

TEST_F(AreaPages, InTheTutorialThePanelTellsTheTutorialWhatThePlayerDid) {
    AreaRow("12", "lobby").Install();
    Region("lobby", true, {1, 1});
    Region("casino", false);
    // The recorder has to exist before the panel opens, because the first message is sent during
    // the opening.
    testsupport::BusRecorder bus{GameEvents::Msg_TutorialOpenRegionUI, GameEvents::Msg_TutorialSelectItem,
                                 GameEvents::Msg_TutorialClickStaffeBtn, GameEvents::Msg_TutorialClickBuildBtn};
    Tutorial::TutorialManager::IsTutorial = true;
    hud->taskHintState = 0;
    hud->GoodsPropertyInit("lobby", {}, -1);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialOpenRegionUI), 1u);
    Rows().at(1)->callBalkAction(1);
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialSelectItem), 1u);
    // The level-up hint state moves on outside the activity map only.
    EXPECT_EQ(hud->taskHintState, 1);
    ASSERT_TRUE(engine::UiDriver::ClickButton(PanelPath("Tabs/EmployeeTab")));
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialClickStaffeBtn), 1u);
    // The casino was set up as not yet built, so the end of its construction is what sends the
    // build message.
    hud->TimeEndSuccessfulBuild("casino");
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialClickBuildBtn), 1u);

    ClosePages();
    // The panel had to be closed first, since a second opening is ignored. On the activity map the
    // same selection leaves the hint state at 0.
    Map().IsActivityScene = true;
    hud->taskHintState = 0;
    hud->GoodsPropertyInit("lobby", {}, -1);
    Rows().at(1)->callBalkAction(1);
    EXPECT_EQ(hud->taskHintState, 0);
}
