// The area and facility slot view records: their figures from the area and item tables, the
// caches that hand every page the same object, the look-ups by name and their fallbacks, the
// shield list and the lowest-income area.
#include <gtest/gtest.h>

#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "support/World.h"
#include "tests/hud/AreaPagesFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

// Gives the tests a world, the tables and a service manager that is created after the tables are
// installed. Both record caches start empty because the manager is new for each test.
struct ViewRecords : ::testing::Test {
    testsupport::World world;
    worldtest::Tables tables;
    // The component belongs to its scene object, so the fixture only points at it and must not
    // delete it.
    ServiceUpManage* hud = nullptr;


    // Area "guest_room_1" (row 7) and "guest_room_2" (row 8) of map 1, a bar of map 2 that
    // shares the name of map 1's hidden store room, and the item rows of two slot levels.
    void SetUp() override {
        // The rows are linked by value. Area 7 leads to staff 5 and its wages; item 701 leads to
        // list 70 for its maximum level and to model 300 for its icon and name; and the names
        // "guest_room_1", "cleaner" and "bed" lead to the language rows. Changing one of these ids
        // breaks the link on the other side.
        tables
            .Row("SceneArea", "7",
                 {{"id", "7"}, {"scene_id", "1"}, {"area_id", "guest_room_1"}, {"icon", "room_ico"},
                  {"staff_icon", "maid_ico"}, {"staff_type", "cleaner"}, {"staff_check", "1"}, {"show_level", "3"},
                  {"handle_time", "12"}, {"showType", "2"}, {"openTime", "08_00-22_00"}, {"icon_building", "room_b"},
                  {"icon_function", "room_f"}, {"des_function_English", "Sleep well"},
                  {"des_function_Chinese", "睡个好觉"}, {"area_type", "4"}, {"area_show", "1"}, {"showInUI", "1"}})
            .Row("SceneArea", "8",
                 {{"id", "8"}, {"scene_id", "1"}, {"area_id", "guest_room_2"}, {"showType", "2"}, {"showInUI", "1"}})
            .Row("SceneArea", "9", {{"id", "9"}, {"scene_id", "1"}, {"area_id", "store_room"}, {"showInUI", "0"}})
            .Row("SceneArea", "10", {{"id", "10"}, {"scene_id", "2"}, {"area_id", "bar"}, {"showInUI", "0"}})
            .Row("SceneArea", "11", {{"id", "11"}, {"scene_id", "1"}, {"area_id", "spa"}, {"showInUI", " 0"}})
            .Row("SceneAreaNumber", "7",
                 {{"id", "7"}, {"customer_num", "3"}, {"staff_id", "5"}, {"staff_expense_cd", "2"},
                  {"build_time", "90.5"}, {"product_type", "1"}, {"staff_max", "4"}, {"price", "1200"},
                  {"consume", "15"}})
            .Row("SceneAreaStaffSpecies", "5", {{"id", "5"}, {"employ_price", "250"}, {"settlement_price", "9"}})
            .Row("Config", "7", {{"id", "7"}, {"deploy", "6.5"}})
            .Row("Launguage", "1",
                 {{"name", "guest_room_1"}, {"English", "Guest room"}, {"desc_English", "A room"},
                  {"Chinese", "客房"}, {"desc_Chinese", "房间"}})
            .Row("Launguage", "2", {{"name", "cleaner"}, {"English", "Cleaner"}, {"desc_English", "Room cleaner"}})
            .Row("Launguage", "3", {{"name", "bed"}, {"English", "Bed"}, {"desc_English", "Soft"}})
            .Row("SceneAreaItemLvModel", "1",
                 {{"item_id", "701"}, {"list_id", "70"}, {"model_id", "300"}, {"lv", "2"}, {"table_dec", "6"}})
            .Row("SceneAreaItemLvModel", "2",
                 {{"item_id", "702"}, {"list_id", "70"}, {"model_id", "300"}, {"lv", "3"}, {"table_dec", "6"}})
            .Row("SceneAreaItem", "1", {{"list_id", "70"}, {"lv_max", "10"}, {"price_type", "2"}, {"profit_type", "1"}})
            .Row("SceneAreaItemLvCost", "1", {{"item_id", "701"}, {"price", "150.5"}})
            .Row("SceneAreaItemLvCost", "2", {{"item_id", "702"}, {"price", "300"}})
            .Row("SceneAreaItemLvNum", "1",
                 {{"item_id", "701"}, {"product_power", "4"}, {"consume_total", "7"}, {"profit", "2.5"},
                  {"add_prosperity", "11"}})
            .Row("SceneAreaItemLvNum", "2", {{"item_id", "702"}, {"product_power", "6"}})
            .Row("Model", "300", {{"id", "300"}, {"icon", "bed_ico"}, {"name", "bed"}});
        tables.Install();
        hud = &engine::SceneObject::Create("ServiceUpManage").AddComponent<ServiceUpManage>();
    }

    // Marks an area as owned by appending a region to the current map, with its shift staff and
    // the build time still left. It does not replace an earlier region of the same name, so call
    // it once per area.
    void Owned(const std::string& name, int day, int night, double buildLeft) {
        auto region = std::make_shared<RegionData>();
        region->RegionName = name;
        region->m_dayEmployeeNum = day;
        region->m_nightEmployeeNum = night;
        region->SurplusBuildTime = buildLeft;
        GlobalDataManater::Instance().GetCurMapData()->RegionDatas.push_back(region);
    }
};

TEST_F(ViewRecords, AnAreaRecordTakesItsFiguresFromTheAreaTables) {
    // One call joins the area row, its number row, the staff row, the configuration row and the
    // language rows. The expected values differ from one another where possible, so a figure read
    // from the wrong column tends to show up.
    const auto r = hud->CompareAreaEmployeeAttribute("guest_room_1");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->areaName, "guest_room_1");
    EXPECT_EQ(r->areaIcon, "room_ico");
    EXPECT_EQ(r->staff_icon, "maid_ico");
    EXPECT_EQ(r->staff_type, "cleaner");
    EXPECT_EQ(r->areaBuildIco, "room_b");
    EXPECT_EQ(r->areaFunctionIco, "room_f");
    EXPECT_EQ(r->openTime, "08_00-22_00");
    // The area row carries this text in two languages, and the English one is expected. The same
    // holds for the name and description below.
    EXPECT_EQ(r->functionDescribe, "Sleep well");
    EXPECT_EQ(r->areaNameText, "Guest room");
    EXPECT_EQ(r->areaDescribe, "A room");
    // The staff name comes from the description column of the "cleaner" row, not from its name
    // column, which holds "Cleaner".
    EXPECT_EQ(r->staffName, "Room cleaner");
    EXPECT_EQ(r->areaNameIco, "");
    EXPECT_EQ(r->id, 7);
    EXPECT_EQ(r->areaType, 4);
    EXPECT_EQ(r->staffCheck, 1);
    EXPECT_EQ(r->listLevel, 3);
    EXPECT_EQ(r->handleTime, 12);
    EXPECT_EQ(r->statisticsShowType, 2);
    EXPECT_EQ(r->areaAttributeUiType, 1);
    EXPECT_DOUBLE_EQ(r->roomCleaningTime, 6.5);
    EXPECT_EQ(r->customerNum, 3);
    EXPECT_EQ(r->staffId, 5);
    EXPECT_EQ(r->staffExpenseCd, 2);
    EXPECT_DOUBLE_EQ(r->buildTotalTime, 90.5);
    EXPECT_EQ(r->productType, 1);
    // The single staff_max of 4 fills both the day and the night requirement.
    EXPECT_EQ(r->needDayShiftMaxSum, 4);
    EXPECT_EQ(r->needNightShiftSum, 4);
    EXPECT_EQ(r->buildPrice, 1200);
    EXPECT_EQ(r->consumeOxygen, 15);
    EXPECT_EQ(r->employPrice, 250);
    EXPECT_EQ(r->settlementPrice, 9);
    // Works out as 240 times the settlement price of 9, which is 2160.
    EXPECT_EQ(r->DayWage(), 720 / 3 * 9);
    // Not owned yet, and the figures the pages write start at their defaults.
    EXPECT_FALSE(r->isBuilding);
    // These starting values are not zero. The remaining build time begins at 1 and the progress at
    // -1, so code that tests for zero must not treat a new record as finished.
    EXPECT_DOUBLE_EQ(r->buildtimeRemaining, 1);
    EXPECT_DOUBLE_EQ(r->goodsUpAllProgress, -1);
    EXPECT_DOUBLE_EQ(r->curEarnings, 0);
    EXPECT_TRUE(world.Log().Contains("提升效率数值 当前处理时长为：12"));
}

TEST_F(ViewRecords, TheSameRecordIsHandedOutAndOnlyItsBuildAndStaffFiguresRefresh) {
    const auto first = hud->CompareAreaEmployeeAttribute("guest_room_1");
    // Records are shared by pointer, so a page's write stays in the cache. The refresh below must
    // leave this figure alone.
    first->curEarnings = 40;  // written by one page, seen by every other
    // The table says 4. Reading back 99 later proves that a second call does not load the table
    // figures again.
    first->needDayShiftMaxSum = 99;
    // The area becomes owned after its record was cached. The next call has to pick up ownership,
    // the remaining build time and both staff counts from the region.
    Owned("guest_room_1", 2, 1, 35.5);
    const auto second = hud->CompareAreaEmployeeAttribute("guest_room_1");
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->isBuilding);
    EXPECT_DOUBLE_EQ(second->buildtimeRemaining, 35.5);
    EXPECT_EQ(second->haveDayShiftSum, 2);
    EXPECT_EQ(second->haveNightShiftSum, 1);
    EXPECT_DOUBLE_EQ(second->curEarnings, 40);
    EXPECT_EQ(second->needDayShiftMaxSum, 99);
    // Two requests for one area leave one cache entry.
    EXPECT_EQ(hud->areaEmployeeAttribute.size(), 1u);
}

TEST_F(ViewRecords, TheHireSwitchOfTheAreaIsCopiedIntoANewRecord) {
    // Must be set before the area's first request, because the switch is copied when the record is
    // made. An area with no entry reads as 0 and as not hiring.
    hud->loadMapAreaHiringStatus["guest_room_1"].isOpenHire = 1;
    EXPECT_EQ(hud->CompareAreaEmployeeAttribute("guest_room_1")->isOpenHire, 1);
    EXPECT_EQ(hud->CompareAreaEmployeeAttribute("guest_room_2")->isOpenHire, 0);
    EXPECT_TRUE(hud->IsMapAreaHiringStatus("guest_room_1"));
    EXPECT_FALSE(hud->IsMapAreaHiringStatus("guest_room_2"));
}

TEST_F(ViewRecords, AnUnknownAreaStillGetsACachedRecordOfZeros) {
    // An unknown name yields a usable record and not a null one, so callers can read its figures
    // without a check. The price it writes is that the name is cached like a real area.
    const auto r = hud->CompareAreaEmployeeAttribute("nowhere");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, 0);
    EXPECT_EQ(r->areaIcon, "");
    EXPECT_EQ(r->employPrice, 0);
    EXPECT_EQ(r->DayWage(), 0);
    EXPECT_EQ(hud->CompareAreaEmployeeAttribute("nowhere"), r);
    // The area on the other map is not read for this map.
    EXPECT_EQ(hud->CompareAreaEmployeeAttribute("bar")->id, 0);
}

TEST_F(ViewRecords, LookUpsByPartOfANameFindTheFirstRecordBuiltOrNone) {
    // Searches look through the records built so far and do not consult the tables. With nothing
    // cached they give null or an empty text, even though two rows would match.
    EXPECT_EQ(hud->GetMatchingAreaEmployeeAttribute("guest_room", false), nullptr);
    EXPECT_EQ(hud->GetAreaIcoText("guest_room", false), "");
    EXPECT_EQ(hud->GetAreaText("guest_room", false), "");
    EXPECT_TRUE(hud->areaEmployeeAttribute.empty());  // a failed search builds nothing

    // Area 2 is built first on purpose. Both names contain "guest_room", so getting area 2 back
    // shows that the search follows the order of creation and not the order of names or rows.
    const auto two = hud->CompareAreaEmployeeAttribute("guest_room_2");
    const auto one = hud->CompareAreaEmployeeAttribute("guest_room_1");
    EXPECT_EQ(hud->GetMatchingAreaEmployeeAttribute("guest_room", false), two);
    EXPECT_EQ(hud->GetMatchingAreaEmployeeAttribute("guest_room_1", true), one);
    EXPECT_EQ(hud->GetAreaIcoText("guest_room_1", true), "room_ico");
    // "room_1" is the tail of the name, so with false a match may begin anywhere in it.
    EXPECT_EQ(hud->GetAreaText("room_1", false), "Guest room");
    EXPECT_EQ(hud->GetAreaNameIcoText("guest_room_1", true), "");
    EXPECT_EQ(ServiceUpManage::GetmanagerAreaName(), "manager_area");
}

TEST_F(ViewRecords, SlotRecordsAreKeptPerSlotWithTheirLevelFigures) {
    // The key joins the area name and the slot number with a bar. The last two arguments are the
    // item id and the facility id, which the record keeps as itemId and facilitiesId.
    const auto slot0 = hud->CompareGoodsUpAttribute("guest_room_1|0", 3, 701, 700);
    const auto slot1 = hud->CompareGoodsUpAttribute("guest_room_1|1", 3, 702, 701);
    ASSERT_TRUE(slot0 && slot1);
    EXPECT_NE(slot0, slot1);
    EXPECT_EQ(slot0->facilitiesId, 700);
    EXPECT_EQ(slot1->facilitiesId, 701);
    EXPECT_EQ(slot0->itemId, 701);
    // keyId is the list id that links a level row to its item row. The maximum level, price type
    // and profit type come through it.
    EXPECT_EQ(slot0->keyId, 70);
    EXPECT_EQ(slot0->modelId, 300);
    EXPECT_EQ(slot0->level, 2);
    EXPECT_EQ(slot0->type, 6);
    EXPECT_EQ(slot0->maxLevel, 10);
    EXPECT_EQ(slot0->goodsType, 2);
    EXPECT_EQ(slot0->profitType, 1);
    EXPECT_DOUBLE_EQ(slot0->upPrice, 150.5);
    EXPECT_EQ(slot0->productPower, 4);
    EXPECT_EQ(slot0->consume, 7);
    EXPECT_DOUBLE_EQ(slot0->profit, 2.5);
    EXPECT_EQ(slot0->addProsperousVal, 11);
    // Icon and internal name come from model 300. The internal name "bed" is then the key for the
    // displayed name and description.
    EXPECT_EQ(slot0->goodsIconName, "bed_ico");
    EXPECT_EQ(slot0->goodsPracticalName, "bed");
    EXPECT_EQ(slot0->goodsName, "Bed");
    EXPECT_EQ(slot0->goodsDescribe, "Soft");
    EXPECT_TRUE(world.Log().Contains("当前物品游戏名字为：Bed   当前ITEMID：701    每秒生产力：4   等级：2   设施ID：700"));

    // A cached slot is returned unchanged, whatever the later arguments.
    slot0->level = 5;
    // The item and facility ids differ from the first call, yet the key alone decides. To show
    // another level in a slot its record has to be refilled, not requested again.
    EXPECT_EQ(hud->CompareGoodsUpAttribute("guest_room_1|0", 3, 702, 9), slot0);
    EXPECT_EQ(slot0->level, 5);
    EXPECT_EQ(slot0->itemId, 701);
    EXPECT_EQ(hud->GetCompareGoodsUpAttribute("guest_room_1|1"), slot1);
    // This look-up does not create a record, unlike CompareGoodsUpAttribute, so an unknown slot
    // gives null.
    EXPECT_EQ(hud->GetCompareGoodsUpAttribute("guest_room_1|2"), nullptr);
}

TEST_F(ViewRecords, TheNextLevelFillsARecordWithoutCachingOrTouchingItsMaximum) {
    const auto slot = hud->CompareGoodsUpAttribute("guest_room_1|0", 0, 701, 700);
    // With no record passed in, a new one is filled and handed back without entering the cache.
    // Its maximum level stays 0, because this call does not set that field.
    const auto next = hud->GetNextGoodsUpData(nullptr, 702, 700);
    EXPECT_EQ(next->level, 3);
    EXPECT_EQ(next->maxLevel, 0);
    EXPECT_EQ(next->productPower, 6);
    EXPECT_DOUBLE_EQ(next->upPrice, 300);
    EXPECT_EQ(hud->goodsUpAttribute.size(), 1u);
    // After a level-up the slot's own record takes the next level's figures, keeping its maximum.
    EXPECT_EQ(hud->GetNextGoodsUpData(slot, 702, 700), slot);
    EXPECT_EQ(slot->level, 3);
    EXPECT_EQ(slot->maxLevel, 10);
    // The slot held 7 before. A figure absent from the new level's row is written as zero and does
    // not keep its old value.
    EXPECT_EQ(slot->consume, 0);  // the next level's row has no power figure
    // An item without rows gives zeros and empty texts.
    const auto none = hud->GetNextGoodsUpData(nullptr, 999, 1);
    EXPECT_EQ(none->level, 0);
    EXPECT_EQ(none->keyId, 0);
    EXPECT_EQ(none->goodsName, "");
    // The caching call also accepts an item without rows and returns a record, with a maximum
    // level of 0.
    EXPECT_EQ(hud->CompareGoodsUpAttribute("x|0", 0, 999, 1)->maxLevel, 0);
}

TEST_F(ViewRecords, TheShieldListHoldsThisMapsHiddenAreasOnly) {
    // The name "other" depends on the list: it is refused while the list is empty and accepted
    // once the list has been filled.
    EXPECT_FALSE(hud->IsAreaShieldItem("other"));  // nothing shielded yet
    hud->ListAreaShieldItemName();
    // "bar" is on map 2; " 0" is not "0".
    EXPECT_EQ(hud->shieldItemName, std::vector<std::string>{"store_room"});
    EXPECT_TRUE(hud->IsAreaShieldItem("store_room"));
    EXPECT_TRUE(hud->IsAreaShieldItem("other"));
    EXPECT_FALSE(hud->IsAreaShieldItem("guest_room_1"));
    // Listing again must not append the same names a second time, so pages may call it whenever
    // they open.
    hud->ListAreaShieldItemName();
    EXPECT_EQ(hud->shieldItemName.size(), 1u);
}

TEST_F(ViewRecords, TheLowestIncomeOfACategoryIsTheFirstOfATie) {
    // The fixture has no third guest room, so a row of the same category is added and the tables
    // are installed again before its record is first requested.
    tables.Row("SceneArea", "12", {{"id", "12"}, {"scene_id", "1"}, {"area_id", "guest_room_3"}, {"showType", "2"}});
    tables.Install();
    const double incomes[] = {50, 30, 30};
    int i = 0;
    for (const char* name : {"guest_room_1", "guest_room_2", "guest_room_3"})
        hud->CompareAreaEmployeeAttribute(name)->curEarnings = incomes[i++];
    // This is the smallest income of all, but its row has no showType, so it must not win in
    // category 2.
    hud->CompareAreaEmployeeAttribute("store_room")->curEarnings = 1;  // another category
    // The result is read from the log, so lines written while the records were built have to go
    // first.
    world.Log().Clear();
    hud->GetAreaTypeMinimumIncomeArea(2);
    EXPECT_TRUE(world.Log().Contains("当前最低收入的区域名：guest_room_1"));
    // The walk starts with 50 from area 1, takes 30 from area 2 as lower, and leaves area 2 in
    // place when area 3 brings an equal 30. Only a strictly lower income replaces the candidate,
    // so area 3 is not logged.
    EXPECT_EQ(world.Log().Count("111当前最低收入的区域名：guest_room_2"), 1u);
    EXPECT_FALSE(world.Log().Contains("guest_room_3"));
    EXPECT_FALSE(world.Log().Contains("store_room"));

    // A category without records names no area.
    world.Log().Clear();
    hud->GetAreaTypeMinimumIncomeArea(5);
    EXPECT_FALSE(world.Log().Contains("最低收入"));
}

}  // namespace

namespace {

using ViewRecordPages = areatest::AreaPagesTest;

TEST_F(ViewRecordPages, TheLowestIncomeAreaOpensItsPanelWhenBuiltElseTheFacilitiesWindow) {
    // The front desk is built and the casino is not, and this decides which page opens for the
    // lowest earner.
    Region("front_desk", true, {1});
    Region("casino", false);
    AreaRow("1", "front_desk");
    AreaRow("2", "casino");
    tables.Install();
    auto desk = hud->CompareAreaEmployeeAttribute("front_desk");
    auto casino = hud->CompareAreaEmployeeAttribute("casino");
    // Both records get category 3 by hand, so the search compares just these two.
    desk->statisticsShowType = casino->statisticsShowType = 3;
    desk->curEarnings = 80;
    casino->curEarnings = 20;

    // The casino earns 20 against 80 and is not built, so the facilities window opens, and
    // taskToAreaName tells it which area to go to.
    hud->GetAreaTypeMinimumIncomeArea(3);
    ASSERT_TRUE(hud->facilitiesManagement);
    EXPECT_FALSE(hud->goodsProperty);
    EXPECT_EQ(hud->taskToAreaName, "casino");
    // Closed between the steps, so the next check cannot pass or fail on a page left from the
    // previous one.
    ClosePages();

    // Now 10 against 20, so the built front desk is the lowest and its own panel opens in place of
    // the facilities window.
    desk->curEarnings = 10;
    hud->GetAreaTypeMinimumIncomeArea(3);
    ASSERT_TRUE(Panel());
    EXPECT_EQ(Panel()->areaName, "front_desk");
    EXPECT_FALSE(hud->facilitiesManagement);
    ClosePages();

    // Category 0 is always the parking area, which this layout has not built.
    hud->GetAreaTypeMinimumIncomeArea(0);
    ASSERT_TRUE(hud->facilitiesManagement);
    EXPECT_EQ(hud->taskToAreaName, "parking_area");
}

}  // namespace

// A region name with a numeral of any script belongs to the group named before its last '_'.
TEST(ViewRecordNames, ANumeralOfAnyScriptMakesARegionAMemberOfItsGroup) {
    // Holds a region name, whether it contains a numeral, and the group expected from it. The
    // non-Latin names are UTF-8 bytes, so the check has to decode whole characters, not test
    // single bytes for '0' to '9'.
    struct Case {
        const char* region;
        bool numeral;
        const char* group;
    } cases[] = {
        {"", false, ""},
        {"guest_room_12", true, "guest_room"},
        {"bar_area", false, "bar_area"},
        {"suite_\xD9\xA3", true, "suite"},          // Arabic-Indic three
        {"hall_\xE2\x85\xAB", true, "hall"},        // Roman numeral twelve
        {"deck_\xC2\xBD", true, "deck"},            // one half
        {"loft_m\xC2\xB2", true, "loft"},           // superscript two
        {"room3", true, "room3"},                   // no '_': no group
        {"tea_\xE4\xB8\x80", false, "tea_\xE4\xB8\x80"},  // a CJK ideograph is no numeral
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        // A numeral anywhere in the name is enough, as "room3" and "loft_m" with its superscript
        // show; it need not stand directly after the underscore.
        EXPECT_EQ(ServiceUpManage::IsNumber(c.region), c.numeral);
        // The name is cut at its last underscore only if it holds a numeral. "guest_room_12"
        // becomes "guest_room" and keeps its first underscore, while "bar_area" has no numeral and
        // comes back whole.
        EXPECT_EQ(ServiceUpManage::AreaGroupName(c.region), c.group);
    }
}
