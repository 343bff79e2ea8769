#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "facilities/SingleFacilityItem.h"
#include "staff/EmployeeInformationItem.h"
#include "staff/EmployeePageManagement.h"
#include "tests/hud/AreaPagesFixture.h"

namespace {

struct FacilitiesWindow : areatest::AreaPagesTest {
    FacilitiesManagement* Window() const { return hud->facilitiesManagement.Get(); }

    template <class T>
    std::vector<T*> RowsUnder(size_t container) const {
        std::vector<T*> out;
        engine::Transform* rows = Window() ? Window()->RowParent(container) : nullptr;
        for (int i = 0; rows && i < rows->ChildCount(); ++i)
            if (T* row = rows->GetChild(i)->gameObject().GetComponent<T>()) out.push_back(row);
        return out;
    }

    std::vector<std::string> FacilityRowNames() const {
        std::vector<std::string> out;
        for (auto* row : RowsUnder<SingleFacilityItem>(0)) out.push_back(row->curName);
        return out;
    }

    std::vector<std::string> LockedOrder() const {
        std::vector<std::string> out;
        for (const auto& r : layout->LockRegionInfo) out.push_back(r->RegionName);
        return out;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(FacilitiesWindow, LockedRegionsAreListedHighestLevelFirstAndTiesKeepTheExchangeOrder) {
    const int levels[] = {2, 3, 1, 2, 3, 5, 1};
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g"};
    for (int i = 0; i < 7; ++i) Region(names[i], false, {}, levels[i]);
    hud->FacilitiesManagementInit(false, "");
    ASSERT_NE(Window(), nullptr);
    std::vector<int> shown;
    for (const auto& r : layout->LockRegionInfo) shown.push_back(r->ShowLevel);
    EXPECT_EQ(shown, (std::vector<int>{5, 3, 3, 2, 2, 1, 1}));
    // The pass that swaps every pair leaves the two 3s in the order e, b (a stable sort would
    // give b, e); the list stays so for the rest of the scene.
    EXPECT_EQ(LockedOrder(), (Names{"f", "e", "b", "a", "d", "c", "g"}));
    // Each single locked area has its row in the first pass, in the new order.
    EXPECT_EQ(FacilityRowNames(), (Names{"f", "e", "b", "a", "d", "c", "g"}));
    EXPECT_TRUE(world.Log().Contains("当前未开放的数量：7"));
}

TEST_F(FacilitiesWindow, TheWindowShowsTheMapNameFromTheNamesTable) {
    // The map's "name" is a key of the names table; a UI text of the same key is not it.
    tables.Row("Scene", "1", {{"id", "1"}, {"name", "MapName1"}, {"area_icon_English", "zjm_facilities"}})
        .Row("Launguage", "1", {{"name", "MapName1"}, {"English", "Sunny Bay Resort"}})
        .Row("UILanguage", "1", {{"name", "MapName1"}, {"English", "wrong table"}})
        .Install();
    hud->FacilitiesManagementInit(false, "");
    ASSERT_NE(Window(), nullptr);
    ASSERT_NE(Window()->areaNameText.Get(), nullptr);
    EXPECT_EQ(Window()->areaNameText->text, "Sunny Bay Resort");
}

TEST_F(FacilitiesWindow, OpeningListsAreaGroupsInTwoPassesWithAStaffRowEach) {
    tables.Row("Launguage", "dealer", {{"name", "dealer"}, {"desc_English", "Dealer"}, {"desc_Chinese", "荷官"}});
    AreaRow("10", "room_1").Install();
    Region("front_desk", true, {1});
    Region("room_1", true, {1});
    Region("room_2", true, {1});
    Region("casino", false);
    Region("room_3", false);
    Region("spa_1", false);
    Owned("spa_1", 0, 0, 3600);  // under construction: counts as built
    hud->FacilitiesManagementInit(false, "");
    FacilitiesManagement* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(hud->serviceType, ServiceType::facilitiesManagement);

    const PageData* room = hud->areaName.get("room");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->buildMaxSum, 3);
    EXPECT_EQ(room->buildSum, 2);
    ASSERT_TRUE(hud->areaName.get("spa"));
    EXPECT_EQ(hud->areaName.get("spa")->buildSum, 1);
    // First the groups and the areas not started, then the single areas built or building.
    EXPECT_EQ(FacilityRowNames(), (Names{"room", "casino", "front_desk", "spa"}));
    const auto staffRows = RowsUnder<EmployeeInformationItem>(2);
    ASSERT_EQ(staffRows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(staffRows[i]->curIndex, i);
        EXPECT_EQ(staffRows[i]->curName, FacilityRowNames()[i]);
    }
    // The room group's staff row reads the record of its first member.
    EXPECT_EQ(staffRows[0]->employeeName, "Dealer");
    for (auto* row : RowsUnder<SingleFacilityItem>(0)) {
        EXPECT_EQ(row->facilitiesManagement.Get(), window);
        EXPECT_FALSE(row->IsOutlined());
    }

    // The staff item is made hidden in the staff page, and nothing is open yet.
    EmployeePageManagement* item = hud->employeePageManagementItem.Get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->gameObject().Name(), "EmployeePageManagementItem");
    EXPECT_FALSE(item->gameObject().ActiveSelf());
    EXPECT_EQ(item->transform().Parent(), &window->informationPage[2]->transform());
    EXPECT_EQ(hud->lastClickIndex, -1);

    // A second opening while the window is open does nothing.
    hud->FacilitiesManagementInit(true, "");
    EXPECT_EQ(Window(), window);
    EXPECT_FALSE(window->IsDefaultStatistics);
    EXPECT_EQ(RowsUnder<SingleFacilityItem>(0).size(), 4u);
}

TEST_F(FacilitiesWindow, TheAreaLookedForIsMarkedUnlessTheWindowOpensOnItsStatistics) {
    Region("front_desk", true, {1});
    Region("room_1", true, {1});
    Region("room_3", false);
    Region("casino", false);
    struct Case {
        bool statistics;
        const char* target;
        const char* marked;  // nullptr: none
    } cases[] = {
        {false, "casino", "casino"},
        {false, "room_3", "room"},
        // Only the first pass looks for the area: a single built area is not marked (the window
        // is sent to areas not yet built).
        {false, "front_desk", nullptr},
        {true, "casino", nullptr},
        {false, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + (c.statistics ? " statistics" : ""));
        hud->FacilitiesManagementInit(c.statistics, c.target);
        ASSERT_NE(Window(), nullptr);
        EXPECT_EQ(Window()->IsDefaultStatistics, c.statistics);
        EXPECT_EQ(hud->taskToAreaName, c.statistics ? "" : c.target);
        EXPECT_TRUE(hud->isFindArea);
        std::vector<std::string> marked;
        for (auto* row : RowsUnder<SingleFacilityItem>(0))
            if (row->IsOutlined()) marked.push_back(row->curName);
        EXPECT_EQ(marked, c.marked ? Names{c.marked} : Names{});
        ClosePages();
    }
    // Going to an area not built opens the window looking for it.
    hud->PositionAreaGoto("casino", -1);
    ASSERT_NE(Window(), nullptr);
    EXPECT_FALSE(hud->goodsProperty);
    EXPECT_EQ(hud->taskToAreaName, "casino");
}

TEST_F(FacilitiesWindow, AStaffRowUnfoldsTheStaffItemDirectlyUnderIt) {
    AreaRow("10", "bar").Row("SceneArea", "11", {{"id", "11"}, {"scene_id", "1"}, {"area_id", "spa"}}).Install();
    for (const char* name : {"bar", "spa", "gym"}) Region(name, true, {1});
    Owned("bar", 2, 1);
    hud->FacilitiesManagementInit(false, "");
    ASSERT_NE(Window(), nullptr);
    EmployeePageManagement* item = hud->employeePageManagementItem.Get();
    ASSERT_NE(item, nullptr);
    engine::Transform* rows = Window()->RowParent(2);

    // The row's own tap: it hands the panel its prices, then the router moves the panel.
    RowsUnder<EmployeeInformationItem>(2)[0]->OnClickdate("bar", 0);
    EXPECT_EQ(item->transform().Parent(), rows);
    EXPECT_EQ(item->transform().SiblingIndex(), 1);
    EXPECT_TRUE(item->gameObject().ActiveSelf());
    EXPECT_EQ(item->transform().LocalScale().y, 0);
    EXPECT_EQ(Window()->employeeManagerScroll->movementType, engine::ScrollRect::MovementType::Unrestricted);
    EXPECT_EQ(item->DayWage(), 1800);
    world.Seconds(0.2);
    EXPECT_LT(item->transform().LocalScale().y, 1);
    world.Seconds(0.15);
    EXPECT_EQ(item->transform().LocalScale().y, 1);
    EXPECT_EQ(Window()->employeeManagerScroll->movementType, engine::ScrollRect::MovementType::Elastic);

    // The same row again does nothing.
    world.Log().Clear();
    hud->EmployeeInformationClick("bar", 0);
    EXPECT_FALSE(world.Log().Contains("当前点击的ID:"));
    EXPECT_EQ(item->transform().LocalScale().y, 1);

    // Another row: the item moves under it, folded, and the previous row loses its look.
    const auto staffRows = RowsUnder<EmployeeInformationItem>(2);
    ASSERT_EQ(staffRows.size(), 3u);
    Window()->informationPage[2]->gameObject().SetActive(true);  // the staff tab
    ASSERT_TRUE(engine::UiDriver::ClickButton(
        "ServiceUpManage/FunctionInterface/facilitiesManagement(Clone)/Pages/EmployeePage/Scroll/Content/employeeinformationitem"));
    // The path finds the first row; the third is clicked through its callback's own row.
    staffRows[2]->OnClickdate("gym", 2);
    EXPECT_TRUE(world.Log().Contains("上一次的点击ID：0"));
    EXPECT_EQ(hud->lastClickIndex, 2);
    EXPECT_EQ(item->transform().SiblingIndex(), staffRows[2]->transform().SiblingIndex() + 1);
    EXPECT_EQ(item->transform().LocalScale().y, 0);
    EXPECT_FALSE(staffRows[0]->IsSelected());
    EXPECT_EQ(item->DayWage(), 0);
}
