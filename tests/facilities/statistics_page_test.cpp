// The statistics tab of the facilities window: the income groups, the daily balance, one row
// per built instance in its category with income after staff cost, power, times and upgrade
// progress, the top earners, the category tabs, and the jumps out of the window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "facilities/FacilityDataItem.h"
#include "facilities/StatisticalDataPage.h"
#include "hud/AreaEmployeeAttribute.h"
#include "tests/facilities/FacilitiesWindowFixture.h"
#include "world/ItemData.h"

namespace {

// A null image and an image without a sprite both give an empty name, so a comparison fails with a
// readable message instead of a crash.
std::string SpriteName(const engine::Image* image) { return image && image->sprite ? image->sprite->name : ""; }
// This reads the object's own active flag and not its parents', so a part can count as visible
// inside a hidden panel. A null part counts as hidden.
bool Visible(const engine::Component* c) { return c && c->gameObject().ActiveSelf(); }
bool Visible(const engine::Ref<engine::RectTransform>& r) { return Visible(r.Get()); }
// The category lists open and close by their vertical scale: 0 is flat, 1 is full height.
float HeightScale(const engine::RectTransform* rt) { return rt->transform().LocalScale().y; }

// The tests fill this by position, so the order of the members matters. The two time fields hold
// hour_minute entries separated by '|', as in "9_0|21_30". The last three have defaults that leave
// an area without staff cost or power use.
struct AreaSpec {
    std::string id, name;
    std::string showType, showCount;
    std::string earnTime, payTime;
    std::string expenseCd = "-1", settlement = "0", consume = "0";
};

// Tests first write the tables and the map state with StatArea, Built and Slots, then call
// OpenStatistics, because the page builds its rows from that data as it starts. Figures changed
// later have to be set on the page or on the area records directly.
class StatisticsPageTest : public facwintest::FacilitiesWindowTest {
protected:
    void SetUp() override {
        assettest::Files files = areatest::AreaPageFiles();
        files["Blueprints/facilityDataItem.blueprint"] = testsupport::ShippedContent("Blueprints/facilityDataItem.blueprint");
        PackHud(files);
        hud = &MakeHud();
        world.Step();
        layout = DataManager::Instance().MapDetails;
        // The atlas arrives some steps after the HUD is made. Without this wait the sprite checks
        // could run while no sprite can be found yet.
        ASSERT_TRUE(world.StepUntil(
            [&] { return hud->CurSpAtlas && hud->CurSpAtlas->GetSprite("statistics_frame_mrsydk02"); }, 60));
    }

    // One area is spread over four tables tied together by its id: area "101" gets the staff
    // species "s101" through staff_id, and its display text is found by name, so "room_1" shows as
    // "Name of room_1".
    void StatArea(const AreaSpec& a) {
        tables
            .Row("SceneArea", a.id,
                 {{"id", a.id}, {"scene_id", "1"}, {"area_id", a.name}, {"icon", "icon_" + a.name},
                  {"showType", a.showType}, {"showCount", a.showCount}, {"earnTime", a.earnTime}, {"payTime", a.payTime}})
            .Row("SceneAreaNumber", a.id,
                 {{"id", a.id}, {"price", "0"}, {"consume", a.consume}, {"staff_expense_cd", a.expenseCd},
                  {"staff_id", "s" + a.id}})
            .Row("SceneAreaStaffSpecies", "s" + a.id, {{"id", "s" + a.id}, {"settlement_price", a.settlement}})
            .Row("Launguage", "t" + a.id, {{"name", a.name}, {"English", "Name of " + a.name}});
    }
    // A region the player owns, with staff and an income from one earning facility.
    void Built(const std::string& id, const std::string& name, int day, int night, double income, double buildLeft = 0) {
        Region(name, true);
        Owned(name, day, night, buildLeft);
        // The id goes to the last region in the list, so this depends on Region having just added
        // it; another region added in between would receive the id instead.
        RegionData& region = *Map().RegionDatas.back();
        region.RegionId = id;
        // With no income the area gets neither a facility nor table rows, so it exists and is
        // owned but earns nothing.
        if (income == 0) return;
        ItemData item;
        item.Id = "f" + id;
        item.ItemId = "inc" + id;
        item.Level = 1;
        region.ItemDatas.push_back(item);
        // The income is reached in two hops: the facility's ItemId "inc101" names the row whose
        // level_value "g101" is the group, and that group's row for level 1 holds the profit. The
        // facility's level of 1 above has to match that row.
        tables.Row("SceneAreaItem", "inc" + id, {{"id", "inc" + id}, {"profit_type", "1"}, {"level_value", "g" + id}})
            .Row("SceneAreaItemLvNum", "g" + id, {{"group", "g" + id}, {"lv", "1"}, {"profit", std::to_string(income)}});
    }
    // Facility slots of an instance: its level, its highest level and its price kind.
    struct Slot {
        // A priceType of 2 is the diamond price in these tests; slots of that kind stay out of the
        // upgrade progress.
        int level, maxLevel, priceType;
    };
    // Items are numbered upward from firstItem, so calls for different areas need ranges that do
    // not meet, such as 7000, 7100 and 7200. Each item leads to its highest level through a list
    // id: item 7000 has the list "97000", whose row holds lv_max.
    void Slots(const std::string& name, int firstItem, const std::vector<Slot>& slots) {
        ItemDetailsList items;
        for (size_t i = 0; i < slots.size(); ++i) {
            const std::string item = std::to_string(firstItem + static_cast<int>(i));
            // List ids are numbers.
            const std::string list = "9" + item;
            auto details = std::make_shared<ItemDetails>();
            details->ItemID = firstItem + static_cast<int>(i);
            details->ModelType = 900;
            details->ModelLevel = slots[i].level;
            details->RegionName = name;
            items.push_back(details);
            tables.Row("SceneAreaItemLvModel", "m" + item, {{"id", "m" + item}, {"item_id", item}, {"list_id", list}, {"lv", "1"}})
                .Row("SceneAreaItem", "k" + item,
                     {{"list_id", list}, {"lv_max", std::to_string(slots[i].maxLevel)},
                      {"price_type", std::to_string(slots[i].priceType)}})
                .Row("SceneAreaItemLvCost", "c" + item, {{"item_id", item}, {"price", "10"}})
                .Row("SceneAreaItemLvNum", "n" + item, {{"item_id", item}, {"consume_total", "0"}, {"profit", "0"}});
        }
        layout->MapItemDetails[name] = items;
        // The controller keeps the layout's slots from its start.
        hud->MapDataItems[name] = items;
    }

    StatisticalDataPage* OpenStatistics() {
        FacilitiesManagement* w = Open(true);
        // A window that did not open is passed on as null, which every caller asserts against
        // before using the page.
        if (!w) return nullptr;
        // The page starts when its tab shows, its rows a frame later.
        world.Step(2);
        return w->informationPage[3]->gameObject().GetComponent<StatisticalDataPage>();
    }
    // The search goes by the internal area name, such as "room_1", not by the text on the row.
    // Null means that the category has no row for that area.
    static FacilityDataItem* RowOf(const StatisticalDataPage& page, int category, const std::string& area) {
        for (FacilityDataItem* row : page.Rows(category))
            if (row->areaName == area) return row;
        return nullptr;
    }
    // These are the texts the player sees, in row order, so comparing them checks the order and
    // the absence of extra rows too.
    static std::vector<std::string> Names(const StatisticalDataPage& page, int category) {
        std::vector<std::string> out;
        for (FacilityDataItem* row : page.Rows(category)) out.push_back(row->nameText->text);
        return out;
    }
};

// A small map: three numbered rooms (two built), a bar, a spa, a workshop, an area of no
// category and a shop under construction.
class StatisticsMap : public StatisticsPageTest {
protected:
    void SetUp() override {
        // The base has to run first: the areas below are added to the map and the HUD it sets up.
        StatisticsPageTest::SetUp();
        // 720 / (3 + 1) × 1 = 180 a worker and day.
        StatArea({"101", "room_1", "1", "1", "", "", "3", "1", "5"});
        // Both times are "0", which has no hour_minute form; the row is expected to show no time
        // at all.
        StatArea({"102", "room_2", "1", "1", "0", "0"});
        StatArea({"103", "room_3", "1", "1", "", ""});
        StatArea({"201", "bar", "2", "2", "9_0|21_30", "1_00"});
        // The first entry names hour 25 on purpose. It has to be logged and leave its own time
        // field hidden while the second entry still shows.
        StatArea({"301", "spa", "3", "3", "", "25_00|8_15"});
        StatArea({"401", "workshop", "4", "0", "", ""});
        // Types 1 to 4 are the page's categories 0 to 3, so type 7 belongs to none of them and the
        // gate must not appear in a list.
        StatArea({"501", "gate", "7", "0", "", ""});
        StatArea({"202", "shop", "2", "2", "", ""});
        // Two day and two night workers at 180 each cost 720, more than the 500 earned, which
        // makes this the one row with a loss.
        Built("101", "room_1", 2, 2, 500);
        Built("102", "room_2", 0, 0, 9.96);
        Region("room_3", false);
        // With the two in room_1 this is the third day worker, so the page's staff figure is 2 × 3
        // = 6. The workers actually entered, day and night, would add up to 5.
        Built("201", "bar", 1, 0, 1234.5);
        Built("301", "spa", 0, 0, 0);
        Built("401", "workshop", 0, 0, 800);
        Built("501", "gate", 0, 0, 50);
        // The last argument is building time still left. It keeps the shop's 70 out of the income
        // groups and the shop out of the rows.
        Built("202", "shop", 0, 0, 70, 100);
        Map().TotalIncome = 100;
        Map().EmployeePay = 300;
    }
};

TEST_F(StatisticsMap, GroupsBalanceAndRowsFollowThePlayerState) {
    StatisticalDataPage* page = OpenStatistics();
    ASSERT_NE(page, nullptr);
    // Income groups 1, 2, 3 by the area's "showCount".
    EXPECT_FLOAT_EQ(page->graphicEarnings[0], 509.96f);
    EXPECT_EQ(page->facilitiesBenefitsText[0]->text, "509.96");
    // Only the bar counts here. The shop is in the same group, but its 70 would make this 1,304.5.
    EXPECT_EQ(page->facilitiesBenefitsText[1]->text, "1,234.5");
    EXPECT_EQ(page->facilitiesBenefitsText[2]->text, "0");
    // Staff: twice the day workers; payroll and earnings from the map state.
    EXPECT_EQ(page->allStaffText->text, "6");
    EXPECT_EQ(page->payrollCostsText->text, "300");
    // The total income of 100 less the pay of 300; the areas' own incomes do not enter this
    // figure.
    EXPECT_EQ(page->dailyEarningsText->text, "-200");
    EXPECT_EQ(SpriteName(page->refreshRt[1]->gameObject().GetComponent<engine::Image>()), "statistics_frame_mrsydk02");
    EXPECT_EQ(SpriteName(page->jianTouImageRt.Get()), "statistics_icon_mrsyjt02");
    EXPECT_EQ(page->titleTex->text, Window()->areaNameText->text);

    // Two of three rooms built: two rows numbered after the name. The gate (no category) and
    // the shop under construction list nothing.
    EXPECT_EQ(Names(*page, 0), (std::vector<std::string>{"Name of room_11", "Name of room_22"}));
    EXPECT_EQ(Names(*page, 1), (std::vector<std::string>{"Name of bar"}));
    EXPECT_EQ(Names(*page, 2), (std::vector<std::string>{"Name of spa"}));
    EXPECT_EQ(Names(*page, 3), (std::vector<std::string>{"Name of workshop"}));

    struct Case {
        int category;
        const char* area;
        const char* income;
        bool loss;
        bool top;
        std::vector<std::string> times;
    };
    // The top earner is chosen by income after staff cost: room_2 with 9.96 beats room_1, whose
    // 500 ends at -220. The spa is alone in its category but earns 0, so it gets no mark.
    const Case cases[] = {
        // 500 − 4 workers × 180.
        {0, "room_1", "-220", true, false, {}},
        // Below 10: one decimal at most.
        {0, "room_2", "10", false, true, {}},
        // Earning times, the paying times unused.
        {1, "bar", "1,234.5", false, true, {"AM:09:00", "PM:09:30"}},
        // No earning times: the paying times; an entry that is no time of day is left out.
        {2, "spa", "0", false, false, {"", "AM:08:15"}},
        // Manufacture never marks a top earner.
        {3, "workshop", "800", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        FacilityDataItem* row = RowOf(*page, c.category, c.area);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->greenBackVal->text, c.income);
        EXPECT_EQ(Visible(row->LossRt), c.loss);
        // A loss is told by a colour low in green, so the exact shade can change without breaking
        // this check.
        EXPECT_EQ(row->greenBackVal->color.g < 0.5f, c.loss);
        EXPECT_EQ(Visible(row->earningPositionRt), c.top);
        // The size is asserted before the loop indexes the three fields. Fields beyond the
        // expected times have to be hidden.
        ASSERT_EQ(row->timeValText.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            const std::string want = k < c.times.size() ? c.times[k] : "";
            EXPECT_EQ(Visible(row->timeValText[k].Get()), !want.empty()) << k;
            // The text of a hidden field is not compared, since only what shows matters.
            if (!want.empty()) EXPECT_EQ(row->timeValText[k]->text, want);
        }
    }
    EXPECT_EQ(RowOf(*page, 0, "room_1")->oxygenVal->text, "5");
    // The entry that was left out is named in the log together with its area, so a wrong table
    // value can be found.
    EXPECT_TRUE(world.Log().Contains("spa has a time \"25_00\""));
}

// Progress is the sum of the slots' levels over the sum of their highest levels, with diamond
// slots in neither sum. The areas are built with no income, so the slots added here are the only
// facilities they have.
TEST_F(StatisticsPageTest, UpgradeProgressCountsLevelsOfSlotsNotPaidInDiamonds) {
    for (const AreaSpec& a : {AreaSpec{"101", "room_1", "1", "1", "", ""}, AreaSpec{"102", "room_2", "1", "1", "", ""},
                              AreaSpec{"103", "room_3", "1", "1", "", ""}})
        StatArea(a);
    Built("101", "room_1", 0, 0, 0);
    Built("102", "room_2", 0, 0, 0);
    Built("103", "room_3", 0, 0, 0);
    // 2 + 3 of 5 + 5, the diamond slot left out: 50 %.
    Slots("room_1", 7000, {{2, 5, 1}, {3, 5, 1}, {5, 10, 2}});
    // Only a diamond slot: nothing qualifies, so 0 % and not the row before's figure.
    Slots("room_2", 7100, {{4, 5, 2}});
    // Every level reached: the full marker in place of the bar.
    Slots("room_3", 7200, {{3, 3, 1}});

    StatisticalDataPage* page = OpenStatistics();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* area;
        const char* text;
        float fill;
        bool full;
    };
    // Were the diamond slot of room_2 counted, its 4 of 5 would show as 80%.
    for (const Case& c : {Case{"room_1", "50%", 0.5f, false}, Case{"room_2", "0%", 0, false}, Case{"room_3", "100%", 1, true}}) {
        SCOPED_TRACE(c.area);
        FacilityDataItem* row = RowOf(*page, 0, c.area);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->progressBarText->text, c.text);
        EXPECT_FLOAT_EQ(row->progressBarIco->fillAmount, c.fill);
        EXPECT_EQ(Visible(row->fullIcoRt), c.full);
        // A full row hides the bar and shows the marker, yet the bar's fill is still set to 1, as
        // checked above.
        EXPECT_EQ(Visible(row->progressBarIco.Get()), !c.full);
    }
    // The figure is kept in the area's record; the instance without one stays uncomputed.
    EXPECT_DOUBLE_EQ(hud->CompareAreaEmployeeAttribute("room_1")->goodsUpAllProgress, 0.5);
    // A value below zero means that no figure was computed. The row shows such an area as 0%, so
    // the record and the display differ here on purpose.
    EXPECT_LT(hud->CompareAreaEmployeeAttribute("room_2")->goodsUpAllProgress, 0);
}

// The index, the panels and the tab sprites change within the click itself, while the new list
// grows to full height over the following frames. Until that settles, isExtend and the open
// category decide which further clicks have an effect.
TEST_F(StatisticsMap, CategoryTabsSwitchOnceWithinASettlingTenthOfASecond) {
    StatisticalDataPage* page = OpenStatistics();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->contentRt.size(), 4u);
    // The service list starts flat and hidden; the rooms list as the template has it.
    EXPECT_EQ(HeightScale(page->contentRt[1].Get()), 0);
    EXPECT_FALSE(Visible(page->lowerPanel[1]));
    EXPECT_TRUE(Visible(page->lowerPanel[0]));

    // The open category again: nothing.
    ASSERT_TRUE(page->roomPageButton->Click());
    // A click on the category that is already open is taken by the button but starts no switch, so
    // it does not block the next click.
    EXPECT_EQ(page->curIndex, 0);
    EXPECT_FALSE(page->isExtend);

    ASSERT_TRUE(page->servicePageButton->Click());
    EXPECT_EQ(page->curIndex, 1);
    EXPECT_EQ(HeightScale(page->contentRt[0].Get()), 0);
    EXPECT_FALSE(Visible(page->lowerPanel[0]));
    EXPECT_TRUE(Visible(page->lowerPanel[1]));
    // The numbers at the end run in opposite directions: a tab that is not selected has icon 01
    // and background 02, the selected one icon 02 and background 01.
    EXPECT_EQ(SpriteName(page->buttonIco[0].Get()), "qw2_tj_icon_004_kefang01");
    EXPECT_EQ(SpriteName(page->buttonBg[0].Get()), "statistics_btn_yeqian02");
    EXPECT_EQ(page->buttonText[0]->color, page->noSelectCol);
    EXPECT_EQ(SpriteName(page->buttonIco[1].Get()), "qw2_tj_icon_004_fuwu02");
    EXPECT_EQ(SpriteName(page->buttonBg[1].Get()), "statistics_btn_yeqian01");
    EXPECT_EQ(page->buttonText[1]->color, page->selectCol);
    // The icon's parent is the tab itself; the selection marker has to stand at that tab's
    // anchored position.
    auto* tab = page->buttonIco[1]->transform().Parent()->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_EQ(page->selectRt->anchoredPosition, tab->anchoredPosition);

    // A second switch while the first settles is dropped.
    world.Step();
    // The button accepts the click, so Click returns true; it is the page that ignores it, which
    // the unchanged index shows.
    ASSERT_TRUE(page->entertainmentPageButton->Click());
    EXPECT_EQ(page->curIndex, 1);
    // This outlasts both the settling time and the growth of the list, so the same click now goes
    // through.
    world.Seconds(0.32);
    EXPECT_FLOAT_EQ(HeightScale(page->contentRt[1].Get()), 1);
    ASSERT_TRUE(page->entertainmentPageButton->Click());
    EXPECT_EQ(page->curIndex, 2);
    EXPECT_TRUE(Visible(page->lowerPanel[2]));
    EXPECT_FALSE(Visible(page->lowerPanel[1]));
}

TEST_F(StatisticsMap, TheGoToButtonLeavesTheWindowForTheRowsArea) {
    StatisticalDataPage* page = OpenStatistics();
    ASSERT_NE(page, nullptr);
    // Rows of a hidden category take no clicks.
    FacilityDataItem* bar = RowOf(*page, 1, "bar");
    ASSERT_NE(bar, nullptr);
    // The bar's row exists although its category is hidden, but its button lies in an inactive
    // panel and refuses the click.
    EXPECT_FALSE(bar->gotoButton->Click());
    FacilityDataItem* row = RowOf(*page, 0, "room_2");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->gotoButton->Click());
    // The window is gone and the area's page is there one step after the click, so the checks have
    // to wait for it.
    world.Step();
    EXPECT_EQ(Window(), nullptr);
    ASSERT_NE(hud->goodsProperty.Get(), nullptr);
    EXPECT_EQ(hud->goodsProperty->areaName, "room_2");
}

TEST_F(StatisticsMap, TheLowestEarnerJumpOpensTheCategorysPoorestBuiltArea) {
    StatisticalDataPage* page = OpenStatistics();
    ASSERT_NE(page, nullptr);
    // The earnings are written to the records after the page has opened, so the jump has to read
    // them at the click. By the figures in the rows room_1 would be the poorest, at -220; by these
    // it is room_2, at 20.
    hud->CompareAreaEmployeeAttribute("bar")->curEarnings = 40;
    hud->CompareAreaEmployeeAttribute("shop")->curEarnings = 90;
    // The first jump button looks among the rooms.
    hud->CompareAreaEmployeeAttribute("room_1")->curEarnings = 30;
    hud->CompareAreaEmployeeAttribute("room_2")->curEarnings = 20;
    hud->CompareAreaEmployeeAttribute("room_3")->curEarnings = 100;
    ASSERT_EQ(page->promoteButton.size(), 3u);
    ASSERT_TRUE(page->promoteButton[0]->Click());
    world.Step();
    EXPECT_EQ(Window(), nullptr);
    ASSERT_NE(hud->goodsProperty.Get(), nullptr);
    EXPECT_EQ(hud->goodsProperty->areaName, "room_2");
}

TEST_F(StatisticsMap, TheCloseButtonClosesTheWindow) {
    StatisticalDataPage* page = OpenStatistics();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->closeButton->Click());
    // Closing by this button is given half a second to finish before the window is looked for.
    world.Seconds(0.5);
    EXPECT_EQ(Window(), nullptr);
}

// The references are filled from the shipped blueprints, so a part renamed or removed there would
// leave a null one. The counts catch a list that has lost an entry even where the remaining ones
// are set.
TEST_F(StatisticsMap, TheShippedPageAndRowHoldEveryPartTheyReach) {
    StatisticalDataPage* page = OpenStatistics();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->facilitiesManagement.Get(), Window());
    for (const auto* b : {page->roomPageButton.Get(), page->servicePageButton.Get(), page->entertainmentPageButton.Get(),
                          page->manufactureButton.Get(), page->closeButton.Get()})
        EXPECT_NE(b, nullptr);
    // These are expectations and not assertions, so one run reports every list with a wrong size
    // or an empty entry.
    auto all = [](const auto& list, size_t size) {
        EXPECT_EQ(list.size(), size);
        for (const auto& r : list) EXPECT_TRUE(r.Get());
    };
    all(page->buttonIco, 4);
    all(page->buttonBg, 4);
    all(page->buttonText, 4);
    all(page->contentRt, 4);
    all(page->lowerPanel, 4);
    all(page->promoteButton, 3);
    all(page->facilitiesBenefitsText, 3);
    all(page->graphicMethodImg, 3);
    all(page->graphicOutlineImg, 2);
    all(page->graphicEarningsText, 3);
    // The daily balance takes its frame from the second entry, so at least two are needed; further
    // ones do no harm.
    ASSERT_GE(page->refreshRt.size(), 2u);
    EXPECT_NE(page->refreshRt[1]->gameObject().GetComponent<engine::Image>(), nullptr);
    for (const auto* t : {page->timeText.Get(), page->payrollCostsText.Get(), page->dailyEarningsText.Get(),
                          page->allStaffText.Get(), page->receptionValText.Get(), page->titleTex.Get()})
        EXPECT_NE(t, nullptr);
    EXPECT_TRUE(page->selectRt && page->jianTouImageRt && page->receptionBgRt);

    FacilityDataItem* row = RowOf(*page, 0, "room_1");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->ico && row->nameText && row->oxygenVal && row->greenBackVal && row->progressBarIco &&
                row->progressBarText && row->fullIcoRt && row->earningPositionRt && row->LossRt && row->gotoButton &&
                row->contentRt);
    all(row->timeValText, 3);
}

// std::fmod keeps the sign, so a negative angle is moved up by a full turn: -90 becomes 270 and
// -270 becomes 90. The result is at least 0 and below 360.
float ZAngle(const engine::Image* image) {
    const float z = std::fmod(image->transform().LocalEulerAngles().z, 360.0f);
    return z < 0 ? z + 360 : z;
}

TEST_F(StatisticsMap, ThePieSharesTheGroupsAndTheCountdownRunsFromTenMinutes) {
    StatisticalDataPage* page = OpenStatistics();
    ASSERT_NE(page, nullptr);
    // The group incomes are set by hand and the pie is computed again, so the map's own figures
    // play no part. The total is 400, which gives shares of 0.25, 0.5 and 0.25.
    page->graphicEarnings = {100, 200, 100};
    page->CalculateRatio();
    EXPECT_FLOAT_EQ(page->graphicMethodImg[0]->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(page->graphicMethodImg[1]->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(page->graphicMethodImg[2]->fillAmount, 0.25f);
    // Each slice starts where the ones before it end: −90° and −270°.
    EXPECT_NEAR(ZAngle(page->graphicMethodImg[1].Get()), 270, 0.01);
    // The first two slices cover 0.75 of the circle, 270 degrees, so the third is turned by -270.
    EXPECT_NEAR(ZAngle(page->graphicMethodImg[2].Get()), 90, 0.01);
    // The first outline only past a quarter; the second over the first two groups.
    EXPECT_FLOAT_EQ(page->graphicOutlineImg[0]->fillAmount, 1);
    EXPECT_FLOAT_EQ(page->graphicOutlineImg[1]->fillAmount, 0.75f);
    EXPECT_EQ(page->graphicEarningsText[1]->text, "200");
    // A figure with decimals keeps one.
    page->graphicEarnings[0] = 1234.75f;
    // The pie's text keeps one decimal and rounds 1234.75 to 1,234.8, unlike FormatOut, which
    // keeps two for large figures.
    page->CalculateRatio();
    EXPECT_EQ(page->graphicEarningsText[0]->text, "1,234.8");
    // Nothing earned: the slices stay.
    page->graphicEarnings = {0, 0, 0};
    // The total is now 0 and no share can be computed from it, so the slice has to keep the share
    // of the call before.
    page->CalculateRatio();
    EXPECT_FLOAT_EQ(page->graphicMethodImg[1]->fillAmount, page->ratioVal[1]);

    // Despite its name the field holds seconds: 600 is ten minutes.
    EXPECT_FLOAT_EQ(page->minute, 600);
    // The call takes a little time off, and the rest is cut to whole seconds, so anything just
    // under 600 reads as 9 minutes 59.
    page->SettlementRefresh();
    EXPECT_EQ(page->timeText->text, "9分59秒");
    page->minute = 0.01f;
    page->SettlementRefresh();
    // The hundredth of a second left is used up by a single call, and the countdown starts again
    // at the full 600 instead of stopping or going below zero.
    EXPECT_FLOAT_EQ(page->minute, 600);
}

TEST(StatisticsFigures, NumberFormatAndTimesOfDay) {
    struct Case {
        double value;
        const char* text;
    };
    // Small figures round to one decimal, so 9.96 becomes 10 and 9.94 becomes 9.9, and -0.25
    // rounds away from zero. Large ones keep up to two, without trailing zeros: 1234.5 stays
    // 1,234.5.
    for (const Case& c : {Case{9.96, "10"}, Case{9.94, "9.9"}, Case{-220, "-220"}, Case{-0.25, "-0.3"}, Case{10, "10"},
                          Case{1234.5, "1,234.5"}, Case{1234567.891, "1,234,567.89"}})
        EXPECT_EQ(FacilityDataItem::FormatOut(c.value), c.text) << c.value;
    struct Time {
        const char* entry;
        const char* text;
    };
    // Hours run from 0 to 23 on a twelve-hour clock: hour 0 is 12 in the morning, 12 is 12 in the
    // afternoon, and 21 is 9. Minutes are padded, so "9_0" ends in 00. An hour of 24, a missing
    // minute or letters give an empty text.
    for (const Time& t : {Time{"9_0", "AM:09:00"}, Time{"21_30", "PM:09:30"}, Time{"0_05", "AM:12:05"},
                          Time{"12_00", "PM:12:00"}, Time{"24_00", ""}, Time{"9", ""}, Time{"a_b", ""}})
        EXPECT_EQ(FacilityDataItem::TimeOfDay(t.entry), t.text) << t.entry;
}

}  // namespace
