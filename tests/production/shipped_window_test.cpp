// On the shipped content: the manufacture window inside the area panel's template, with the
// numbers, recipes and texts map 1 ships.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "startup/assets/AssetManager.h"
#include "tests/production/ProductionFixture.h"

namespace {

// Opens the manufacture window inside the shipped area panel and compares its structure and
// numbers with what map 1 ships. SetUp packs the files, waits for the HUD's atlas, loads the
// tables and registers the restaurant region. OpenShipped then builds the panel and runs the
// window's Init, leaving the result in the fixture's panel and window fields that the tests read.
// Find looks objects up by path under the HUD, so it works only once the panel has been opened.
class ShippedWindow : public productiontest::ProductionTest {
protected:
    void SetUp() override {
        assettest::Files files = productiontest::ProductionFiles();
        for (const char* path : {"Blueprints/goodsproperty.blueprint", "Excel/ExcelAsset/SceneNumber.csv",
                                 "Excel/ExcelAsset/Cost.csv", "Excel/ExcelAsset/SceneProductRecipe.csv",
                                 "Excel/ExcelAsset/SceneStar.csv", "Excel/ExcelAsset/UILanguage.csv"})
            files[path] = testsupport::ShippedContent(path);
        PackHud(files);
        hud = &MakeHud();
        // A present atlas is not enough; the wait goes on until it can deliver the bread icon, for
        // 60 at most.
        ASSERT_TRUE(world.StepUntil([&] { return hud->CurSpAtlas && hud->CurSpAtlas->GetSprite("icon_bread"); }, 60));
        Manager::ExcelDataHelper::Instance().LoadExcelAsset();
        // The region is added to the map before any test opens the window for the restaurant by
        // that same name.
        region = std::make_shared<RegionData>();
        region->RegionName = "restaurant";
        Map().RegionDatas.push_back(region);
    }

    // The area panel from its template with its manufacture window opened for the restaurant.
    ProductionInterface* OpenShipped() {
        // Each failed lookup on the way returns null early, so callers assert on the result before
        // they touch window.
        engine::SceneObject* made =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("goodsproperty"));
        if (!made) return nullptr;
        // The panel has to hang under the HUD's function interface, because Find starts its paths
        // there.
        made->transform().SetParent(&hud->FunctionInterfaceTf->transform(), false);
        panel = made;
        engine::Transform* node = made->transform().Find("ProductionInterface");
        if (!node) return nullptr;
        // The window's node is switched on before its component is initialised.
        node->gameObject().SetActive(true);
        window = node->gameObject().GetComponent<ProductionInterface>();
        if (!window) return nullptr;
        window->Init(104, "restaurant");
        world.Step();
        return window;
    }

    engine::Transform* Find(const std::string& path) const {
        // The path includes the (Clone) ending that the created panel carries in its name, so a
        // renamed panel or node makes the lookup return null.
        return hud->FunctionInterfaceTf->transform().Find("goodsproperty(Clone)/ProductionInterface/" + path);
    }
};

TEST_F(ShippedWindow, ThePathsOthersFindStandWhereTheyLook) {
    ASSERT_NE(OpenShipped(), nullptr);
    engine::Transform* content = Find("ChoiceArea/PrimaryCommodity/primaryView/Viewport/Content");
    ASSERT_NE(content, nullptr);
    // The path and the window's own reference have to lead to the same object; otherwise code that
    // goes by path would work on a different list than the window.
    EXPECT_EQ(&content->gameObject(), &window->contentRt[0]->gameObject());
    engine::Transform* area = Find("ProductionArea");
    ASSERT_NE(area, nullptr);
    // GetChild(4) below is the fifth child, so at least five must exist.
    ASSERT_GE(area->ChildCount(), 5);
    // The fifth child is the drop target of the waiting queue, beneath the line slots.
    EXPECT_EQ(area->GetChild(4)->gameObject().Name(), "WaitProduction");
    EXPECT_LT(area->GetChild(4)->SiblingIndex(), window->productionAreaRt->transform().SiblingIndex());
    engine::Transform* tray = Find("ProductionArea/CompleteArea");
    ASSERT_NE(tray, nullptr);
    // Index 7 is the eighth child, hence more than seven. The first completed slot is expected
    // right there, after seven other children.
    ASSERT_GT(tray->ChildCount(), 7);
    EXPECT_EQ(tray->GetChild(7)->gameObject().GetComponent<ItemsBox>(), window->completeAreaList[0].Get());
    // Every reference of the template is set.
    EXPECT_EQ(window->boxRt.size(), 7u);
    EXPECT_EQ(window->completeAreaRt.size(), 7u);
    for (const auto& r : window->boxRt) EXPECT_TRUE(r);
    for (const auto& r : window->completeAreaRt) EXPECT_TRUE(r);
    EXPECT_TRUE(window->atOnceCompleteBut && window->timeText && window->buyText && window->queueFullRt &&
                window->effShanDianTf && window->productionAnimation && window->informationPageRt &&
                window->productName && window->tradingValue && window->needMoney && window->productionVal &&
                window->productivityVal && window->consumptionMoneyItemRt && window->materialItemsRt);
    ASSERT_TRUE(window->orderJumpToInformationPage);
    // The jump page points back to the window that owns it, and this link has to be set in the
    // template too.
    EXPECT_EQ(window->orderJumpToInformationPage->productionInterface.Get(), window);
    EXPECT_TRUE(window->orderJumpToInformationPage->materialItemsRt);
    EXPECT_EQ(window->selectItemBut.size(), 2u);
    EXPECT_EQ(window->curScrollRect.size(), 2u);
    EXPECT_EQ(window->arrowsRt.size(), 2u);
    EXPECT_TRUE(window->costConfirmationPage);
}

TEST_F(ShippedWindow, MapOneHasTwoFreeLinesThreeToBuyAndTheRestaurantsFourRecipes) {
    ASSERT_NE(OpenShipped(), nullptr);
    EXPECT_EQ(window->produceLine, 2);
    // There is one price for each line that can still be bought, so the length of this list
    // matters as well as its values.
    EXPECT_EQ(window->activateBoxPrice, (std::vector<std::string>{"100", "200", "300"}));
    EXPECT_EQ(window->procTimePrice, 2);
    EXPECT_EQ(window->rates, 60);
    // Two free lines and three to buy make five boxes.
    EXPECT_EQ(window->itemsBoxList.size(), 5u);
    // Two tiles on each of the two tabs make up the restaurant's four recipes.
    EXPECT_EQ(window->contentRt[0]->transform().ChildCount(), 2);
    EXPECT_EQ(window->contentRt[1]->transform().ChildCount(), 2);

    auto& tables = Manager::ExcelDataHelper::Instance();
    struct Case {
        const char* product;
        const char* level;
        const char* money;
        const char* materials;
    };
    // Only 201 costs money, and its material list is the single entry 0. The others are paid in
    // materials and build on each other: 203 takes 201 and 202, and 204 takes 203 and 101.
    for (const Case c : {Case{"201", "1", "500", "0"}, Case{"202", "1", "0", "102"}, Case{"203", "2", "0", "201#202"},
                         Case{"204", "2", "0", "203#101"}}) {
        SCOPED_TRACE(c.product);
        const RowData* row = tables.GetRow("SceneProductRecipe", "product", c.product);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(tables.GetValue(row, "area"), "104");
        EXPECT_EQ(tables.GetValue(row, "level"), c.level);
        EXPECT_EQ(tables.GetValue(row, "need_money"), c.money);
        EXPECT_EQ(tables.GetValue(row, "need_material_list"), c.materials);
        // Both lists are split the same way, so 201#202 demands two counts, and the lone 0 of
        // product 201 still demands one.
        EXPECT_EQ(ExtensionString::ToStrArray2(tables.GetValue(row, "need_count_list"), '#').size(),
                  ExtensionString::ToStrArray2(c.materials, '#').size());
        // A facility id starts with its area: 10400 begins with 104.
        EXPECT_EQ(tables.GetValue(row, "area_item").substr(0, 3), "104");
        EXPECT_GT(ExtensionString::ToInt(tables.GetValue(row, "need_power")), 0);
    }
    // The banquet asks for more stars than map 1 has.
    int mapStars = 0;
    // Takes the highest level among the star rows that share map 1's star id. With no such row the
    // result would stay 0 and fail the check for 5.
    for (const RowData* star : tables.GetRowList("SceneStar", "star_id", tables.GetValue("SceneNumber", "1", "star_id")))
        mapStars = std::max(mapStars, ExtensionString::ToInt(tables.GetValue(star, "lv")));
    EXPECT_EQ(mapStars, 5);
    // The lookup goes by recipe id here, 1004, while the cases above search by product. Its star
    // demand has to exceed the 5 found, or the banquet would become available on this map.
    EXPECT_GT(ExtensionString::ToInt(tables.GetValue("SceneProductRecipe", "1004", "scene_star")), mapStars);
    for (const char* key : {"tipsTex", "sureToSpend", "stepUpProduction", "addQueue", "buyingDiamond", "gotoTex"})
        EXPECT_NE(hud->GetLanguageContent(key), "") << key;
    // The text needs its {0} placeholder, since without it there is no spot for a value to be
    // filled in.
    EXPECT_NE(hud->GetLanguageContent("stepUpProduction").find("{0}"), std::string::npos);
}

}  // namespace
