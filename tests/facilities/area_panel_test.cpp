// The area panel as a whole: its summary layouts, opening hours, parking figures, first tab,
// one-time hints and the power area's tabs, over tables the tests write.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/GlobalDataManater.h"
#include "core/UiDataManager.h"
#include "engine/core/Time.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "facilities/PowerConsumptionIterm.h"
#include "hud/AreaEmployeeAttribute.h"
#include "staff/EmployeePage.h"
#include "staff/EmployeePageManagement.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/hud/AreaPagesFixture.h"

namespace {

// A missing text gives a marker instead of a null access, so the comparison that follows fails
// with something readable.
std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<no text>"; }

// One area of map 1 with its numbers row.
struct AreaSpec {
    // The tests fill these fields by position, so their order matters: {"12", "lobby", "1"} sets
    // id, name and show and leaves the rest at their defaults.
    std::string id;
    std::string name;
    // Goes to area_show and selects the summary layout, 1 to 5 in the layout test.
    std::string show = "0";
    // Opening and closing time as hour_minute pairs, such as 9_00|21_30; empty for an area without
    // hours.
    std::string openTime;
    // In seconds; layouts 1 and 4 show it with the "s" from the language table, and the cleaning
    // figure is divided by it.
    std::string handleTime = "60";
    // With "0" the panel hides both its service tab and its staff tab.
    std::string staffMax = "2";
    std::string customerNum = "1";
    // The category by which the power area's tabs pick their rows: 1 is listed as Rooms on tab 1,
    // 3 as Leisure on tab 3.
    std::string showType = "0";
    // The area's own power use, without that of its slots.
    std::string consume = "0";
};

struct AreaPanel : areatest::AreaPagesTest {
    void SetUp() override {
        AreaPagesTest::SetUp();
        Connect();
        BaseTables();
        // The save data is one shared object, so each test begins with a new record. The two
        // one-time hints are then switched off, because they raise the finger or change the first
        // tab; a test about a hint switches its flag on again.
        UiDataManager::GetInstance().playerSaveData = PlayerSaveData{};
        UiDataManager::GetInstance().playerSaveData.isFirstOpenParkingInterface = false;
        UiDataManager::GetInstance().playerSaveData.isChipRoomRecruitHint = false;
        // A fixed noon keeps the opening hours from depending on when the tests run.
        Clock(12, 0);
    }
    void BaseTables() {
        // Starts from new tables, which drops any area written so far. The texts added here are
        // the ones the expected strings are made of, and the 90 is the figure the cleaning count
        // starts from.
        tables = worldtest::Tables();
        tables.Row("UILanguage", "u1", {{"name", "secondTex"}, {"English", "s"}})
            .Row("UILanguage", "u2", {{"name", "closingTime"}, {"English", "Closes "}})
            .Row("UILanguage", "u3", {{"name", "openingHours"}, {"English", "Opens "}})
            .Row("Config", "7", {{"id", "7"}, {"deploy", "90"}});
    }
    void TearDown() override {
        // Takes back whatever flags the test changed, since the save data outlives the fixture.
        UiDataManager::GetInstance().playerSaveData = PlayerSaveData{};
        AreaPagesTest::TearDown();
    }

    // The rows hang together by id and name: area 12 points with staff_id to species s12, and its
    // name is the key under which the display text "Area 12" is found.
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

    // The hours are read as the panel opens and not followed afterwards, so the clock has to be
    // set before Open.
    static void Clock(int h, int m) {
        GlobalDataManater::Instance().m_curHour = h;
        GlobalDataManater::Instance().m_curMinute = m;
    }

    // Opens the panel and runs its first frame.
    GoodsProperty* Open(const std::string& area, int associatId = -1) {
        // Rows take effect only once installed, so the areas have to be written before this call.
        // The default associatId of -1 opens the panel for the area as a whole, while a slot id
        // such as 5000 opens it for that slot.
        tables.Install();
        hud->GoodsPropertyInit(area, {}, associatId);
        world.Step();
        return Panel();
    }

    // The layout has to be 1 to 5. Index 0 holds null as a placeholder, so that the layout number
    // can be used as the index directly.
    static std::vector<std::string> Entries(GoodsProperty& panel, int layout) {
        const std::vector<engine::Ref<engine::Text>>* lists[] = {nullptr, &panel.data1, &panel.data2, &panel.data3,
                                                                 &panel.data4, &panel.data5};
        std::vector<std::string> out;
        for (const auto& t : *lists[layout]) out.push_back(TextOf(t));
        return out;
    }
};

// Each case opens an area of its own and compares all six entries in one go; an empty string
// stands for an entry that the layout leaves blank.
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
    // Layout 3 alone shows these figures, as 4/9. The others have to stay at 0/0 although the map
    // has cars.
    GlobalDataManater::Instance().CurCarNum = 4;
    GlobalDataManater::Instance().ParkNum = 9;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.layout) + " handle time " + c.handleTime);
        // A fresh area each time: the controller keeps the records of the areas it has opened.
        const std::string name = std::string("lobby_") + static_cast<char>('a' + index++);
        // Every round writes area 12 again under a new name, so the rows of the round before have
        // to go first.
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
        // Layout 5 shows the map's power and not the area's own 7. The expected value is therefore
        // taken from the panel's power text, and what is checked is that the two places agree.
        if (c.layout == 5) want[3] = TextOf(panel->allOxygenValText);  // the map's use and capacity
        EXPECT_EQ(got, want);
        // Exactly one of the six containers may be active; number 0 stays hidden in all cases, as
        // none of them uses layout 0.
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(panel->uiRenderData[n]->gameObject().ActiveSelf(), n == c.layout) << n;
        ClosePages();
        // The map is shared by the rounds, so the regions of this one are dropped before the next
        // area opens.
        Map().RegionDatas.clear();
    }
}

TEST_F(AreaPanel, OpeningHoursShowTheClosingTimeWhileOpenBothEndsIncludedElseTheOpeningTime) {
    struct Case {
        int h, m;
        std::string text;
    };
    // With hours from 9:00 to 21:30, the exact ends 9:00 and 21:30 still count as open and name
    // the closing time. 22:00 and 0:30 lie outside and name the opening time. The text is in
    // twelve-hour form, so 21:30 reads 09:30 PM.
    const std::vector<Case> cases = {
        {20, 0, "Closes <color=#1de463>09:30  PM</color>"},
        {21, 30, "Closes <color=#1de463>09:30  PM</color>"},
        {22, 0, "Opens <color=#1de463>09:00  AM</color>"},
        {9, 0, "Closes <color=#1de463>09:30  PM</color>"},
        {0, 30, "Opens <color=#1de463>09:00  AM</color>"},
    };
    Area({"12", "lobby", "1", "9_00|21_30"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + ":" + std::to_string(c.m));
        Clock(c.h, c.m);
        GoodsProperty* panel = Open("lobby");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsChangeDataActive());
        EXPECT_TRUE(panel->businessHoursPart->ActiveSelf());
        EXPECT_EQ(TextOf(panel->businessHoursText), c.text);
        // With hours on show, the first page of the lower part gets a size and place of its own;
        // without them it keeps the panel's changeSize and changePos, as the next test checks.
        auto* first = panel->lowerTf->transform().GetChild(0)->gameObject().GetComponent<engine::RectTransform>();
        EXPECT_EQ(first->sizeDelta, engine::Vector2(984, 512.1f));
        EXPECT_EQ(first->anchoredPosition, engine::Vector2(0, -245));
        // Not followed while the panel stays open.
        Clock(23, 0);
        // 23:00 is past closing, so a panel that followed the clock would by now have swapped the
        // closing time for the opening time.
        world.Seconds(0.5);
        EXPECT_EQ(TextOf(panel->businessHoursText), c.text);
        ClosePages();
    }
}

TEST_F(AreaPanel, AnAreaWithoutOrWithUnreadableHoursHidesThemAndKeepsTheTemplatesPlace) {
    // No text, a bare 0, an opening time without a closing one, and an hour that is not a number.
    const std::vector<std::string> hours = {"", "0", "9_00", "x_00|21_30"};
    int index = 0;
    for (const std::string& h : hours) {
        SCOPED_TRACE(h);
        const std::string name = std::string("lobby_") + static_cast<char>('a' + index++);
        Area({"12", name, "1", h});
        GoodsProperty* panel = Open(name);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->IsChangeDataActive());
        EXPECT_FALSE(panel->businessHoursPart->ActiveSelf());
        auto* first = panel->lowerTf->transform().GetChild(0)->gameObject().GetComponent<engine::RectTransform>();
        EXPECT_EQ(first->sizeDelta, panel->changeSize);
        EXPECT_EQ(first->anchoredPosition, panel->changePos);
        ClosePages();
    }
    // Read once after the loop, so the message has to come from at least one of the four texts,
    // not from each.
    EXPECT_TRUE(world.Log().Contains("do not read"));
}

TEST_F(AreaPanel, TheParkingLayoutsCarTextFollowsTheMapsCarCount) {
    Area({"12", "parking_area", "3"});
    GlobalDataManater::Instance().CurCarNum = 2;
    GlobalDataManater::Instance().ParkNum = 10;
    GoodsProperty* panel = Open("parking_area");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel->carValText), "2/10");
    // The same figure stands in two places, the panel's own car text and the second entry of
    // layout 3's list, and both have to follow.
    EXPECT_EQ(TextOf(panel->data3[1]), "2/10");
    GlobalDataManater::Instance().CurCarNum = 7;
    // One frame is enough for the open panel to take up a new count; the same holds for the number
    // of places below.
    world.Step();
    EXPECT_EQ(TextOf(panel->carValText), "7/10");
    EXPECT_EQ(TextOf(panel->data3[1]), "7/10");
    GlobalDataManater::Instance().ParkNum = 12;
    world.Step();
    EXPECT_EQ(TextOf(panel->carValText), "7/12");
}

// The parking layout's one-time hint is due 0.4 s after the panel starts; closed before, the
// panel takes the step with it and the flag stays for the next opening.
TEST_F(AreaPanel, TheParkingHintIsDroppedWhenThePanelClosesBeforeItIsDue) {
    Area({"12", "parking_area", "3"});
    PlayerSaveData& flags = UiDataManager::GetInstance().playerSaveData;
    flags.isFirstOpenParkingInterface = true;
    GoodsProperty* panel = Open("parking_area");
    ASSERT_NE(panel, nullptr);
    hud->NextAreaOnClick();
    // Closing takes some frames, and the HUD's reference becomes empty when the panel is gone.
    ASSERT_TRUE(world.StepUntil([&] { return !hud->goodsProperty; }, 5));
    // A second is well past the 0.4 s, so a hint step that had outlived its panel would have
    // cleared the flag by now.
    world.Seconds(1);
    EXPECT_TRUE(flags.isFirstOpenParkingInterface);

    panel = Open("parking_area");
    ASSERT_NE(panel, nullptr);
    // The checks stand on both sides of the due time: at 0.3 s nothing has happened, and at 0.5 s
    // the flag is used up and the finger is out.
    world.Seconds(0.3);
    EXPECT_TRUE(flags.isFirstOpenParkingInterface);
    EXPECT_FALSE(panel->isFingersOpen);
    world.Seconds(0.2);
    EXPECT_FALSE(flags.isFirstOpenParkingInterface);
    EXPECT_TRUE(panel->isFingersOpen);
}

TEST_F(AreaPanel, ShortStaffOpenTheStaffTabUnlessThePanelWasOpenedForASlot) {
    Area({"12", "lobby", "1"});
    Region("lobby", true, {1});
    // Installed ahead of Open, because the area's record is already asked for on the next line.
    tables.Install();
    // A 1 marks the area as short of staff. It has to be set before the panel opens, as the first
    // tab is chosen then.
    hud->CompareAreaEmployeeAttribute("lobby")->isOpenHire = 1;
    GoodsProperty* panel = Open("lobby");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(world.Log().Contains("点击了员工人数"));
    // The upper part is folded to no height when the staff tab is open, a second sign beside the
    // log line.
    EXPECT_EQ(panel->upperTf->transform().LocalScale().y, 0);
    ClosePages();

    // Without this, the line of the first opening would be found again and the last check would
    // fail.
    world.Log().Clear();
    // Marked short again, so that the slot id is what sets this opening apart from the first.
    hud->CompareAreaEmployeeAttribute("lobby")->isOpenHire = 1;
    panel = Open("lobby", 5000);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isTaskToArea);
    EXPECT_FALSE(world.Log().Contains("点击了员工人数"));
}

TEST_F(AreaPanel, TheChipRoomsHintOpensTheStaffTabOnceWhileFewerThanTwoDayStaffWork) {
    Area({"12", "chip_room", "1"});
    PlayerSaveData& flags = UiDataManager::GetInstance().playerSaveData;
    flags.isChipRoomRecruitHint = true;
    GoodsProperty* panel = Open("chip_room");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(world.Log().Contains("点击了员工人数"));
    EXPECT_FALSE(flags.isChipRoomRecruitHint);
    EXPECT_TRUE(flags.isFirstChipRoomHint);
    // The flags change while the panel opens, but the finger comes later and needs this time.
    world.Seconds(0.6);
    EXPECT_TRUE(panel->isFingersOpen);
    ClosePages();

    // Used: the next opening starts on the service tab (the staff no longer marked short).
    world.Log().Clear();
    // Short staff would open the staff tab as well and leave the same log line, so the mark is
    // cleared to leave the hint as the one possible cause.
    hud->CompareAreaEmployeeAttribute("chip_room")->isOpenHire = 0;
    Open("chip_room");
    EXPECT_FALSE(world.Log().Contains("点击了员工人数"));
    ClosePages();

    // With two day staff the hint ends without showing.
    flags.isChipRoomRecruitHint = true;
    // Two by day and none by night: the day staff alone reach the limit at which the hint is no
    // longer needed.
    Owned("chip_room", 2, 0);
    hud->CompareAreaEmployeeAttribute("chip_room")->isOpenHire = 0;
    world.Log().Clear();
    Open("chip_room");
    EXPECT_FALSE(world.Log().Contains("点击了员工人数"));
    EXPECT_FALSE(flags.isChipRoomRecruitHint);
    // The first opening raised this flag, so false here means that it has been taken down since,
    // not merely left untouched.
    EXPECT_FALSE(flags.isFirstChipRoomHint);
}

TEST_F(AreaPanel, AnAreaWithoutStaffPlacesHidesBothTabsAndTheNightPageEndsTheFirstFrameHidden) {
    // The sixth value is staff_max: 0 for the lobby, while the bar keeps the default of 2 and with
    // it both tabs.
    Area({"12", "lobby", "1", "", "60", "0"});
    Area({"13", "bar", "1"});
    GoodsProperty* panel = Open("lobby");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->serviceButton->gameObject().ActiveSelf());
    EXPECT_FALSE(panel->employeeButton->gameObject().ActiveSelf());
    EXPECT_TRUE(world.Log().Contains("没有员工数目"));
    ClosePages();

    panel = Open("bar");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->serviceButton->gameObject().ActiveSelf());
    EXPECT_TRUE(panel->employeeButton->gameObject().ActiveSelf());
    EmployeePageManagement* staff = panel->employeePageManagement.Get();
    ASSERT_NE(staff, nullptr);
    ASSERT_EQ(staff->employeePage.size(), 2u);
    // The second page is the night shift's. It exists from the start but has to be inactive once
    // the single frame run by Open is over.
    EXPECT_FALSE(staff->employeePage[1]->gameObject().ActiveSelf());
}

TEST_F(AreaPanel, ASlotMachineAreaShowsItsBuiltMachinesInThePlaceOfItsReceptionCount) {
    Area({"12", "slot_machine", "2", "", "60", "2", "5"});
    // Three slots, the last of them at level 0 and so not built, which leaves the two machines
    // expected in the staff text.
    Region("slot_machine", true, {1, 2, 0});
    // Type 4 on the slots is what makes the panel treat the area as one of game machines.
    layout->MapItemDetails["slot_machine"][0]->FunctionType = 4;
    layout->MapItemDetails["slot_machine"][1]->FunctionType = 4;
    layout->MapItemDetails["slot_machine"][2]->FunctionType = 4;
    Owned("slot_machine", 1, 0);
    GoodsProperty* panel = Open("slot_machine");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isGameMachineArea);
    EXPECT_EQ(TextOf(panel->staffSumText), "2");
}

// The staff panel inside the area panel hires against the area's own counts: each shift page
// gets the area's hired count, its maximum and the area.
TEST_F(AreaPanel, TheShiftPagesTakeTheAreasCounts) {
    Area({"11", "bar", "2", "", "60", "3", "1"});
    Region("bar", true, {1, 1});
    // One by day and two by night, unequal so that a page given the other shift's count is
    // noticed.
    Owned("bar", 1, 2);
    GoodsProperty* panel = Open("bar");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->employeePageManagement);
    EmployeePage* day = panel->employeePageManagement->DayPage();
    EmployeePage* night = panel->employeePageManagement->NightPage();
    ASSERT_TRUE(day && night);
    // The maximum is compared with the panel's own sum for the shift, so this shows that page and
    // panel agree, not that they hold a certain number.
    for (auto [page, have, max, isDay] : {std::tuple{day, 1, panel->dayShiftMaxSum, true},
                                          std::tuple{night, 2, panel->nightDhiftMaxSum, false}}) {
        SCOPED_TRACE(isDay ? "day" : "night");
        EXPECT_TRUE(page->isGoodsPage);
        EXPECT_EQ(page->areaName, "bar");
        EXPECT_EQ(page->isDayShift, isDay);
        EXPECT_EQ(page->CurHaveSum(), have);
        EXPECT_EQ(page->CurAskSum(), max);
    }
    // Keeps the comparison above from passing with 0 on both sides for the day shift.
    EXPECT_GT(panel->dayShiftMaxSum, 0);
}

TEST_F(AreaPanel, AGameMachineAreasDayPageTakesNoHires) {
    Area({"12", "slot_machine", "2", "", "60", "2", "5"});
    Region("slot_machine", true, {1, 0});
    for (auto& item : layout->MapItemDetails["slot_machine"]) item->FunctionType = 4;
    Owned("slot_machine", 0, 0);
    GoodsProperty* panel = Open("slot_machine");
    ASSERT_NE(panel, nullptr);
    EmployeePage* day = panel->employeePageManagement ? panel->employeePageManagement->DayPage() : nullptr;
    ASSERT_NE(day, nullptr);
    // The page is still made, but it is in its retrieval state and its ClickMaxSum is 0, although
    // staff_max is 2 and nobody has been hired.
    EXPECT_TRUE(day->IsRetrieval());
    EXPECT_EQ(day->ClickMaxSum(), 0);
}

// The production hint opens the product browse page in place of the page layout: the selected
// facility's card, then one card per recipe made at that facility in table order; a second
// visit to the same facility keeps its cards, and the exits bring the page layout back.
TEST_F(AreaPanel, TheProductBrowsePageShowsTheSelectedFacilityAndItsRecipes) {
    Area({"11", "restaurant", "1", "", "60", "2", "1"});
    // Recipes 1 and 3 are made at facility 1100 and recipe 2 at 1101, so a page that ignored the
    // facility would hold four cards instead of three.
    tables.Row("SceneProductRecipe", "1", {{"id", "1"}, {"product", "201"}, {"area_item", "1100"}})
        .Row("SceneProductRecipe", "2", {{"id", "2"}, {"product", "202"}, {"area_item", "1101"}})
        .Row("SceneProductRecipe", "3", {{"id", "3"}, {"product", "203"}, {"area_item", "1100"}});
    Region("restaurant", true, {1, 1});
    Owned("restaurant", 1, 0);
    GoodsProperty* panel = Open("restaurant");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->curSelectGoods);
    // The recipes above are written for this id, so the card counts below mean something only if
    // the panel has selected that slot.
    ASSERT_EQ(panel->curSelectGoods->facilitiesId, 1100);
    ASSERT_TRUE(panel->productBrowsePage && panel->productBrowseContent && panel->exitProductButton &&
                panel->exitProductMask);
    // This local hides the fixture's member of the same name for the rest of the test.
    engine::Transform* layout = panel->transform().Find("PageLayout");
    ASSERT_NE(layout, nullptr);
    EXPECT_FALSE(panel->productBrowsePage->ActiveSelf());

    // Made active by hand, so that the click does not depend on when the panel itself shows the
    // button.
    panel->promptProductionButton->SetActive(true);
    ASSERT_TRUE(panel->promptProductionButton->GetComponent<engine::Button>()->Click());
    world.Step();
    EXPECT_FALSE(layout->gameObject().ActiveSelf());
    EXPECT_TRUE(panel->productBrowsePage->ActiveSelf());
    engine::Transform& content = panel->productBrowseContent->transform();
    ASSERT_EQ(content.ChildCount(), 3);  // the facility, recipes 1 and 3
    // Kept for the second visit: an equal count of three would also come from cards made anew, but
    // the same object proves that they stayed.
    engine::SceneObject* first = &content.GetChild(0)->gameObject();

    ASSERT_TRUE(panel->exitProductMask->Click());
    world.Step();
    EXPECT_TRUE(layout->gameObject().ActiveSelf());
    EXPECT_FALSE(panel->productBrowsePage->ActiveSelf());

    // Back to the same facility: the cards made before stay.
    panel->ProductionBrowseOnClick();
    world.Step();
    ASSERT_EQ(content.ChildCount(), 3);
    EXPECT_EQ(&content.GetChild(0)->gameObject(), first);
    ASSERT_TRUE(panel->exitProductButton->Click());
    world.Step();
    EXPECT_TRUE(layout->gameObject().ActiveSelf());
}

// Adds the power area and four others to the panel's fixture. Two rooms and the locked spa are in
// category 1, the bar is in 3 and nothing is in 2, so the list tabs have two rows, none and one.
// The areas' power uses all differ, which shows up a row with another area's figure.
struct PowerTabs : AreaPanel {
    void SetUp() override {
        AreaPanel::SetUp();
        Area({"13", "power_area", "5", "", "60", "2", "1", "0", "0"});
        Area({"14", "room_1", "0", "", "60", "0", "1", "1", "4"});
        Area({"15", "vip_room_2", "0", "", "60", "0", "1", "1", "6"});
        Area({"16", "bar", "2", "", "60", "2", "1", "3", "5"});
        Area({"17", "spa", "2", "", "60", "2", "1", "1", "2"});
        for (const char* name : {"power_area", "room_1", "vip_room_2", "bar"}) Region(name, true);
        Region("spa", false);  // locked: never listed
    }
    // Gives each row as name|category|power in the order of the content's children. It reads the
    // open panel, so Open has to come first.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        engine::RectTransform* content = Panel()->specialContentRt.Get();
        for (int i = 0; i < content->transform().ChildCount(); ++i) {
            auto* row = content->transform().GetChild(i)->gameObject().GetComponent<PowerConsumptionIterm>();
            out.push_back(TextOf(row->nameText) + "|" + TextOf(row->areaType) + "|" + TextOf(row->consumeText));
        }
        return out;
    }
};

TEST_F(PowerTabs, EachListTabListsTheUnlockedAreasOfItsCategoryWithTheirPowerUse) {
    tables.Install();
    // Stands for the use of the slots, which the panel adds to the area's own: 6 + 3 makes the 9
    // expected for vip_room_2, while room_1 stays at its own 4.
    hud->CompareAreaEmployeeAttribute("vip_room_2")->goodsConsumeOxygen = 3;
    GoodsProperty* panel = Open("power_area");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->specialPart->ActiveSelf());
    ASSERT_EQ(panel->specialDataButton.size(), 4u);
    EXPECT_EQ(panel->specialDataIndex, 0);

    ASSERT_TRUE(panel->specialDataButton[1]->Click());
    world.Step();
    EXPECT_EQ(panel->specialDataIndex, 1);
    EXPECT_EQ(panel->keyName, "Rooms");
    // Own use plus the slots' last computed use; "_2" names the instance, "_1" too.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Area 14" "1|Rooms|4", "Area 15" "2|Rooms|9"}));
    EXPECT_TRUE(panel->electricRoomPanel->gameObject().ActiveSelf());
    EXPECT_FALSE(panel->MasterDataRt->gameObject().ActiveSelf());
    // The list part unfolds over time and has to be at full height by now.
    world.Seconds(0.4);
    EXPECT_EQ(panel->electricRoomPanel->transform().LocalScale().y, 1);

    // The current tab again: nothing changes.
    ASSERT_TRUE(panel->specialDataButton[1]->Click());
    world.Step();
    EXPECT_EQ(Rows().size(), 2u);

    ASSERT_TRUE(panel->specialDataButton[3]->Click());
    world.Step();
    // One row and not three: choosing another tab removes the rows of the one before.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Area 16|Leisure|5"}));
    ASSERT_TRUE(panel->specialDataButton[2]->Click());
    world.Step();
    // No area is in category 2, so the bar's row has to go and nothing takes its place.
    EXPECT_TRUE(Rows().empty());

    // Back to the summary: the rows go and the summary part unfolds again.
    ASSERT_TRUE(panel->specialDataButton[3]->Click());
    world.Step();
    // Leaves a tab that had a row, so the empty list below shows that the summary tab cleared it.
    ASSERT_TRUE(panel->specialDataButton[0]->Click());
    world.Step();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(panel->MasterDataRt->gameObject().ActiveSelf());
    EXPECT_FALSE(panel->electricRoomPanel->gameObject().ActiveSelf());
    world.Seconds(0.4);
    EXPECT_EQ(panel->MasterDataRt->transform().LocalScale().y, 1);
    EXPECT_TRUE(world.Log().Contains("当前点击事件值：0"));
}

TEST_F(PowerTabs, OnlyThePowerAreaShowsTheSpecialPart) {
    GoodsProperty* panel = Open("bar");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->specialPart->ActiveSelf());
}

// A hire the server confirmed shows the frame after: the reception count, the summary's staff
// entry and the hire marker follow the map's staff.
TEST_F(AreaPanel, TheStaffFiguresFollowTheMapsStaffWhileThePanelIsOpen) {
    Area({"12", "lobby", "2", "", "60", "2", "3"});
    GoodsProperty* panel = Open("lobby");
    ASSERT_NE(panel, nullptr);
    // Nobody is hired yet, so the count is 0 and the hire marker goes up in the next frame, on the
    // panel and on the area's record together.
    EXPECT_EQ(TextOf(panel->staffSumText), "0");
    world.Step();
    EXPECT_TRUE(panel->isOpenHire);
    EXPECT_EQ(panel->CurAreaData()->isOpenHire, 1);

    Owned("lobby", 1, 2);
    // Nothing is clicked or reopened; this one frame has to bring the new figures and take both
    // markers down.
    world.Step();
    EXPECT_EQ(panel->allEmployeeSum, 3);
    EXPECT_EQ(TextOf(panel->staffSumText), "6");
    EXPECT_EQ(TextOf(panel->data2[4]), "6");
    EXPECT_FALSE(panel->isOpenHire);
    EXPECT_EQ(panel->CurAreaData()->isOpenHire, 0);
    EXPECT_TRUE(world.Log().Contains("白班：1  夜班:2"));
}

// The finger the chip room's hint asked for goes with the panel; a panel that asked for none
// leaves the tutorial's finger alone.
TEST_F(AreaPanel, AClosedPanelHidesOnlyTheHintFingerItAskedFor) {
    auto* tutorial = &engine::SceneObject::Create("TutorialManager").AddComponent<Tutorial::TutorialManager>();
    // The instance is static, so it is set here for the panel to find and cleared at the end of
    // the test.
    Tutorial::TutorialManager::Instance = tutorial;
    Area({"12", "chip_room", "1"});
    Area({"13", "bar", "1"});
    UiDataManager::GetInstance().playerSaveData.isChipRoomRecruitHint = true;
    GoodsProperty* panel = Open("chip_room");
    ASSERT_NE(panel, nullptr);
    world.Seconds(0.6);
    ASSERT_TRUE(panel->isFingersOpen);
    // Raised by hand before each closing, so the check sees only what the closing panel does with
    // it.
    tutorial->IsShowingFinger = true;
    ClosePages();
    EXPECT_FALSE(tutorial->IsShowingFinger);

    // The bar has no hint, so its panel asked for no finger and has to leave this one showing.
    Open("bar");
    tutorial->IsShowingFinger = true;
    ClosePages();
    EXPECT_TRUE(tutorial->IsShowingFinger);
    Tutorial::TutorialManager::Instance.Reset();
}

TEST_F(AreaPanel, TheStaffTabKeepsTheHoursOrSitsTheStaffPanelHigherWithoutThem) {
    Area({"12", "lobby", "1", "9_00|21_30"});
    Area({"13", "bar", "1"});
    GoodsProperty* panel = Open("lobby");
    ASSERT_NE(panel, nullptr);
    auto* staff = panel->employeePageManagement->gameObject().GetComponent<engine::RectTransform>();
    // Taken before any tab is clicked, as the place the staff panel must keep while the hours are
    // on show.
    const engine::Vector2 templatePos = staff->anchoredPosition;
    hud->EmployeeOnClick();
    EXPECT_TRUE(panel->businessHoursPart->ActiveSelf());
    EXPECT_EQ(staff->anchoredPosition, templatePos);
    hud->ServiceOnClick();
    EXPECT_TRUE(panel->businessHoursPart->ActiveSelf());
    ClosePages();

    panel = Open("bar");
    ASSERT_NE(panel, nullptr);
    hud->EmployeeOnClick();
    EXPECT_FALSE(panel->businessHoursPart->ActiveSelf());
    // The component is fetched again because staff belongs to the lobby's panel, which has been
    // closed.
    EXPECT_EQ(panel->employeePageManagement->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition,
              engine::Vector2(0, 383));
}

}  // namespace

namespace {

// The tutorial pauses the game with the area panel open: its tabs still fold and unfold their
// pages on real time.
TEST_F(AreaPanel, TheTabsShowTheirPagesWhileTheGameIsPaused) {
    Area({"13", "bar", "1"});
    GoodsProperty* panel = Open("bar");
    ASSERT_NE(panel, nullptr);
    engine::Transform& lower = panel->lowerTf->transform();
    world.Seconds(0.5);  // the panel has started and chosen its first tab
    hud->EmployeeOnClick();
    // Checked without a frame in between: the click itself has to fold the lower part away.
    EXPECT_EQ(lower.LocalScale(), engine::Vector3(0, 0, 0));
    // Game time now stands still, so an unfolding that ran on it would leave the scale at 0
    // however long the test waits.
    engine::Time::SetTimeScale(0);
    hud->ServiceOnClick();
    world.Seconds(0.2);
    // The time scale is shared by the whole engine and is set back before the check, so later
    // tests do not start paused.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(lower.LocalScale(), engine::Vector3(1, 1, 1));
}

}  // namespace
