// On the shipped content: the facilities window's header names the map and shows its name
// icon for both maps and languages shipped, and the window and row templates hold every part
// the window and its rows reach.
#include <gtest/gtest.h>

#include <string>

#include "core/ExcelDataHelper.h"
#include "engine/core/SceneObject.h"
#include "facilities/FacilitiesManagement.h"
#include "facilities/SingleFacilityItem.h"
#include "tests/hud/AreaPagesFixture.h"

namespace {

// Packs the area page files with the shipped Scene, Launguage and SceneArea tables, builds the HUD
// and waits for its main atlas, so that the tests can look up icons by the names the tables give.
class ShippedFacilitiesWindow : public hudtest::HudTest {
protected:
    void SetUp() override {
        assettest::Files files = areatest::AreaPageFiles();
        for (const char* path : {"Excel/ExcelAsset/Scene.csv", "Excel/ExcelAsset/Launguage.csv", "Excel/ExcelAsset/SceneArea.csv"})
            files[path] = testsupport::ShippedContent(path);
        PackHud(files);
        hud = &MakeHud();
        // The atlas may not be there as soon as the HUD is made, so the world is stepped until a
        // known sprite can be found in it. If that never happens, the fatal assertion in SetUp
        // keeps the test body from running against a missing atlas.
        ASSERT_TRUE(world.StepUntil(
            [&] { return hud->CurSpAtlas && hud->CurSpAtlas->GetSprite("qw2_common_btn_007_anniu09"); }, 60));
        Manager::ExcelDataHelper::Instance().LoadExcelAsset();
    }
    ServiceUpManage* hud = nullptr;
};

// Follows the lookups in two steps: the map's Scene row gives a name key, and the Launguage row
// with that key gives the text in the column named after the language.
TEST_F(ShippedFacilitiesWindow, BothShippedMapsHaveANameAndANameIconInEachLanguage) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    for (const char* map : {"1", "2"}) {
        for (const char* language : {"English", "Chinese"}) {
            SCOPED_TRACE(std::string("map ") + map + " " + language);
            const std::string key = tables.GetValue("Scene", map, "name");
            ASSERT_FALSE(key.empty());
            // Finds the row by the value in its name column, not by row id. The key was checked
            // for being empty first, and the row is checked for null before its columns are read.
            const RowData* name = tables.GetRow("Launguage", "name", key);
            ASSERT_NE(name, nullptr);
            EXPECT_FALSE(tables.GetValue(name, language).empty());
            // The column name is built from the language, for example area_icon_English, so
            // another language needs a column of its own in the Scene table.
            const std::string icon = tables.GetValue("Scene", map, std::string("area_icon_") + language);
            ASSERT_FALSE(icon.empty());
            EXPECT_TRUE(hud->CurSpAtlas->GetSprite(icon)) << icon;
        }
    }
}

// A build row draws its kind's icon from the area row: every area of map 1 the player sees
// has one, and the main atlas holds it.
TEST_F(ShippedFacilitiesWindow, EveryShownAreaOfMapOneHasAnIconInTheMainAtlas) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    int shown = 0;
    // Walks a fixed range of ids, so an area of map 1 numbered above 125 would go unchecked until
    // the range is widened.
    for (int id = 101; id <= 125; ++id) {
        const RowData* area = tables.GetRow("SceneArea", std::to_string(id));
        if (!area || tables.GetValue(area, "scene_id") != "1" || tables.GetValue(area, "showInUI") != "1") continue;
        ++shown;
        const std::string icon = tables.GetValue(area, "icon");
        SCOPED_TRACE(tables.GetValue(area, "area_id"));
        ASSERT_FALSE(icon.empty());
        EXPECT_TRUE(hud->CurSpAtlas->GetSprite(icon)) << icon;
    }
    // Without a floor the test would pass when the filter matched no row at all; at least 11 shown
    // areas are required.
    EXPECT_GT(shown, 10);
}

TEST_F(ShippedFacilitiesWindow, TheWindowShowsMapOneAndItsTemplatesHoldEveryPart) {
    // One locked region is registered before the window opens. It accounts for the single row
    // expected further down, with a count of 0/1.
    auto region = std::make_shared<RegionInfo>();
    region->RegionName = "bar";
    DataManager::Instance().MapDetails->LockRegionInfo.push_back(region);
    hud->FacilitiesManagementInit(false, "");
    world.Step();
    FacilitiesManagement* w = hud->facilitiesManagement.Get();
    ASSERT_NE(w, nullptr);
    // The expected text and icon are the English ones for map 1, so this depends on the fixture
    // starting in that map and language.
    EXPECT_EQ(w->areaNameText->text, "Sunny Bay Resort");
    ASSERT_TRUE(w->areaNameIco->sprite);
    EXPECT_EQ(w->areaNameIco->sprite->name, "qw2_facilities_mapname_1_English");

    const char* buttons[] = {"BuildPageButton", "AdvertisingPageButton", "EmployeePageButton", "StatisticalDataPageButton"};
    // The sizes are fatal checks because the loop below indexes these lists from 0 to 3, and a
    // short one would be read past its end.
    ASSERT_EQ(w->informationPage.size(), 4u);
    ASSERT_EQ(w->childParentTf.size(), 4u);
    ASSERT_EQ(w->indexIco.size(), 4u);
    ASSERT_EQ(w->indexText.size(), 4u);
    ASSERT_EQ(w->titleRect.size(), 4u);
    ASSERT_EQ(w->titleIma.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(buttons[i]);
        ASSERT_NE(w->TabButton(i), nullptr);
        EXPECT_EQ(w->TabButton(i)->gameObject().Name(), buttons[i]);
        EXPECT_TRUE(w->informationPage[i] && w->childParentTf[i] && w->indexIco[i] && w->indexText[i] && w->titleIma[i]);
        // Compares addresses: the title image must sit on the tab button's own object, not on a
        // child or a copy.
        EXPECT_EQ(&w->titleIma[i]->gameObject(), &w->TabButton(i)->gameObject());
    }
    EXPECT_EQ(w->buildButton->gameObject().Name(), buttons[0]);
    EXPECT_EQ(w->advertisingButton->gameObject().Name(), buttons[1]);
    EXPECT_EQ(w->employeeButton->gameObject().Name(), buttons[2]);
    EXPECT_EQ(w->statisticalDataButton->gameObject().Name(), buttons[3]);
    // Of the title rectangles only the employee tab's, index 2, is required to be set; the loop
    // above leaves this list out on purpose of no other entry being checked.
    EXPECT_TRUE(w->titleRect[2]);
    EXPECT_TRUE(w->titlePanel && w->titlePanelRt && w->titleInformationRt && w->bg && w->statisticalBgRt);
    EXPECT_TRUE(w->closeButton && w->sunshadeButton && w->oxygenValText && w->staffValText && w->allExpenseText);
    EXPECT_TRUE(w->OxygenDataBg && w->employeeManagerScroll);
    // The close button stays out of what the statistics page hides.
    for (engine::RectTransform* hidden : {w->bg.Get(), w->titlePanelRt.Get(), w->titleInformationRt.Get()})
        EXPECT_FALSE(w->closeButton->transform().IsChildOf(&hidden->transform()));

    // Tab 0 is the build page, so this is the parent its facility rows are placed under.
    engine::Transform* rows = w->RowParent(0);
    ASSERT_EQ(rows->ChildCount(), 1);
    auto* row = rows->GetChild(0)->gameObject().GetComponent<SingleFacilityItem>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->icon && row->doneMark && row->buildButton && row->rowButton && row->titleText && row->priceText &&
                row->powerText && row->countText && row->describeText && row->powerShortage && row->powerLine &&
                row->nameAndCount && row->outlineBorder && row->greyBackground && row->buildButtonOutline);
    // The row's button belongs on the row's root object. The next two checks likewise tie the
    // label to the object with the outline and the button image to the build button's object, so
    // moving a component in the template breaks them.
    EXPECT_EQ(&row->rowButton->gameObject(), &row->gameObject());
    EXPECT_EQ(row->buildText.Get(), row->buildButtonOutline->gameObject().GetComponent<engine::Text>());
    EXPECT_EQ(row->buildButtonImg.Get(), row->buildButton->gameObject().GetComponent<engine::Image>());
    EXPECT_EQ(row->countText->text, "0/1");
}

}  // namespace
