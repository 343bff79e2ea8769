// On the shipped content: map 1's areas cover every summary layout, one keeps opening hours,
// the cleaning figure has its base, and the panel and power-use row templates hold every part
// the panel and its power tabs reach.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "engine/core/SceneObject.h"
#include "facilities/PowerConsumptionIterm.h"
#include "hud/HudPage.h"
#include "tests/hud/AreaPagesFixture.h"

namespace {

// Packs the area page files with the shipped SceneArea and Config tables, builds the HUD over them
// and loads the tables, so the tests read shipped rows and instantiate shipped templates.
class ShippedAreaPanel : public hudtest::HudTest {
protected:
    void SetUp() override {
        assettest::Files files = areatest::AreaPageFiles();
        for (const char* path : {"Excel/ExcelAsset/SceneArea.csv", "Excel/ExcelAsset/Config.csv"})
            files[path] = testsupport::ShippedContent(path);
        // The two tables have to be in the file map before this call, as it packs the map as it
        // stands. The rows are loaded last, once the content is packed and the HUD exists.
        PackHud(files);
        hud = &MakeHud();
        world.Step();
        Manager::ExcelDataHelper::Instance().LoadExcelAsset();
    }
    ServiceUpManage* hud = nullptr;
};

TEST_F(ShippedAreaPanel, MapOnesAreasCoverEveryLayoutAndCategoryAndOneKeepsHours) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    // Sets drop repeats, so many areas may share a layout; the test asks which values occur, not
    // how often.
    std::set<std::string> layouts, categories;
    int withHours = 0;
    for (int id = 101; id <= 125; ++id) {
        const RowData* area = tables.GetRow("SceneArea", std::to_string(id));
        // Ids without a row and rows of other maps are passed over. The null test must come first,
        // because the lookup after it uses the row.
        if (!area || tables.GetValue(area, "scene_id") != "1") continue;
        layouts.insert(tables.GetValue(area, "area_show"));
        categories.insert(tables.GetValue(area, "showType"));
        EXPECT_FALSE(tables.GetValue(area, "showCount").empty()) << id;
        // The hours are compared as raw text, so an area with different hours is not counted here.
        if (tables.GetValue(area, "openTime") == "9_00|21_30") ++withHours;
        if (tables.GetValue(area, "area_id") == "power_area") EXPECT_EQ(tables.GetValue(area, "area_show"), "5");
        if (tables.GetValue(area, "area_id") == "parking_area") EXPECT_EQ(tables.GetValue(area, "area_show"), "3");
    }
    // The layouts must match exactly, so a new area_show value such as 6 fails here as well as a
    // missing one. The categories below need only include 1, 2 and 3.
    EXPECT_EQ(layouts, (std::set<std::string>{"0", "1", "2", "3", "4", "5"}));
    for (const char* c : {"1", "2", "3"}) EXPECT_TRUE(categories.count(c)) << c;
    EXPECT_EQ(withHours, 1);
    EXPECT_GT(ExtensionString::ToDouble(tables.GetValue("Config", "7", "deploy")), 0);
}

TEST_F(ShippedAreaPanel, ThePanelTemplateHoldsEveryLayoutListHoursPartAndPowerTab) {
    auto* panel = hudpage::Make<GoodsProperty>("goodsproperty", "test", nullptr);
    ASSERT_NE(panel, nullptr);
    // Pointers to the panel's own lists let one loop check all five without copying them. Each
    // must hold six texts, with no empty reference among them.
    const std::vector<engine::Ref<engine::Text>>* lists[] = {&panel->data1, &panel->data2, &panel->data3, &panel->data4,
                                                             &panel->data5};
    for (const auto* list : lists) {
        ASSERT_EQ(list->size(), 6u);
        for (const auto& t : *list) EXPECT_TRUE(t);
    }
    // One container for each of the six area_show values found on map 1. All must be switched off
    // in the template itself, before the panel shows any area.
    ASSERT_EQ(panel->uiRenderData.size(), 6u);
    for (const auto& c : panel->uiRenderData) {
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->gameObject().ActiveSelf());
    }
    // The references have different types, so each is turned into a bool to fit one list. A
    // failure therefore does not say which part is absent; the order of the list is the only
    // guide.
    for (bool part : {bool(panel->carValText), bool(panel->businessHoursPart), bool(panel->businessHoursText),
                      bool(panel->greenBackBg), bool(panel->oxygenBg), bool(panel->functionIcon), bool(panel->specialPart),
                      bool(panel->MasterDataRt), bool(panel->electricRoomPanel), bool(panel->specialContentRt)})
        EXPECT_TRUE(part);
    ASSERT_EQ(panel->specialDataButton.size(), 4u);
    for (const auto& b : panel->specialDataButton) {
        ASSERT_TRUE(b);
        // Exactly two children, the first of them carrying the Text; an extra child or a swapped
        // order in the template fails here.
        EXPECT_EQ(b->transform().ChildCount(), 2);
        EXPECT_NE(b->transform().GetChild(0)->gameObject().GetComponent<engine::Text>(), nullptr);
    }
    EXPECT_FALSE(panel->specialPart->ActiveSelf());
    // The rows come first under the lower part: they are what the hours resize.
    EXPECT_EQ(panel->lowerTf->transform().GetChild(0)->gameObject().Name(), "Rows");

    auto* row = hudpage::Make<PowerConsumptionIterm>("PowerConsumptionIterm", "test", nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->nameText && row->areaType && row->consumeText && row->areaSpr);
}

}  // namespace
