#pragma once
// A map's HUD over the shipped HUD content and area page templates, with the restaurant
// (area 104) of map 1 in the layout and the material and recipe rows written by the test:
// flour and vegetables (raw), bread (cash), salad (2 vegetables), sandwich (bread and salad),
// banquet (2 sandwiches and 3 flour, 9 stars), feast (three inputs); all made at slot 0 of
// the restaurant but the banquet and the feast, made at slot 1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteAtlas.h"
#include "production/OrderInterface.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudFixture.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/DataManager.h"
#include "world/RegionData.h"

namespace recipetest {

// Sprites of the materials, in the HUD's atlas.
inline const std::vector<std::string> kIcons = {"icon_flour", "icon_vegetables", "icon_bread", "icon_salad",
                                                "icon_sandwich", "icon_banquet", "icon_feast"};

class RecipesTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        assettest::Files files = hudtest::ShippedHudFiles();
        files["Blueprints/LoadingWindow.blueprint"] = testsupport::ShippedContent("Blueprints/LoadingWindow.blueprint");
        for (const char* t : {"goodsproperty", "goodsattribute", "employeePageManagement", "employeePageManagementItem",
                              "facilitiesManagement", "singleFacilityItem", "employeeinformationitem"})
            files[std::string("Blueprints/") + t + ".blueprint"] =
                testsupport::ShippedContent(std::string("Blueprints/") + t + ".blueprint");
        files["Blueprints/OrderInterface.blueprint"] = hudtest::PageTemplate("OrderInterface", "OrderInterface");
        files["Excel/ExcelAsset/UILanguage.csv"] = "id,name,English,Chinese\n";
        for (const auto& [path, text] : ExtraFiles()) files[path] = text;
        PackHud(files);
        hud = &MakeHud();
        // The main atlas arrives with the preloads; the material icons join it.
        ASSERT_TRUE(world.StepUntil(
            [&] { return hud->CurSpAtlas && hud->CurSpAtlas->GetSprite("zjm_cash") && hud->curUiGray; }));
        for (const auto& icon : kIcons) hud->CurSpAtlas->Add(icon, {64, 64});
        layout = DataManager::Instance().MapDetails;
        Materials();
    }
    void TearDown() override { Tutorial::TutorialManager::IsTutorial = false; }

    virtual assettest::Files ExtraFiles() { return {}; }

    void Material(const std::string& id, const std::string& type, const std::string& name, const std::string& price) {
        tables.Row("Material", id, {{"id", id}, {"type", type}, {"price", price}})
            .Row("MaterialFacade", id, {{"id", id}, {"icon_normal", "icon_" + name}, {"string", "mat_" + name}})
            .Row("Launguage", "l" + id,
                 {{"name", "mat_" + name}, {"English", "En " + name}, {"desc_English", "About " + name}});
    }
    void Recipe(const std::string& id, const std::string& product, const std::string& inputs, const std::string& counts,
                const std::string& money, const std::string& needPower, const std::string& level = "1",
                const std::string& star = "0", const std::string& areaItem = "10400") {
        tables.Row("SceneProductRecipe", id,
                   {{"id", id}, {"product", product}, {"count", "2"}, {"need_power", needPower}, {"need_money", money},
                    {"need_material_list", inputs}, {"need_count_list", counts}, {"scene_star", star}, {"level", level},
                    {"area", "104"}, {"area_item", areaItem}});
    }
    void Materials() {
        Material("101", "2", "flour", "3");
        Material("102", "2", "vegetables", "4");
        Material("201", "1", "bread", "20");
        Material("202", "1", "salad", "30");
        Material("203", "1", "sandwich", "90");
        Material("204", "1", "banquet", "400");
        Material("205", "1", "feast", "800");
        Recipe("1", "201", "0", "0", "500", "10");
        Recipe("2", "202", "102", "2", "0", "10");
        Recipe("3", "203", "201#202", "1#1", "0", "12", "2");
        Recipe("4", "204", "203#101", "2#3", "0", "30", "2", "9", "10401");
        Recipe("5", "205", "201#202#203", "1#2#3", "0", "40", "2", "0", "10401");
        tables.Row("SceneArea", "104", {{"id", "104"}, {"scene_id", "1"}, {"area_id", "restaurant"}, {"staff_check", "0"}})
            .Row("SceneAreaNumber", "104", {{"id", "104"}});
    }
    // The restaurant's facility slots: item 9104a at slot a makes `powers[a]` a second at
    // level 1 (a level of 0 leaves the slot unbuilt).
    void Restaurant(std::vector<int> powers, std::vector<int> levels = {}, bool open = true) {
        auto info = std::make_shared<RegionInfo>();
        info->RegionName = "restaurant";
        (open ? layout->UnlockRegionInfo : layout->LockRegionInfo).push_back(info);
        ItemDetailsList items;
        for (size_t a = 0; a < powers.size(); ++a) {
            const int level = a < levels.size() ? levels[a] : 1;
            const std::string item = std::to_string(910400 + a * 10 + level);
            tables.Row("SceneAreaItemLvModel", item, {{"item_id", item}, {"list_id", std::to_string(9104 + a)}, {"lv", std::to_string(level)}})
                .Row("SceneAreaItemLvNum", item, {{"item_id", item}, {"product_power", std::to_string(powers[a])}});
            auto d = std::make_shared<ItemDetails>();
            d->ItemID = std::stoi(item);
            d->ModelType = 700 + static_cast<int>(a);
            d->ModelLevel = level;
            d->RegionName = "restaurant";
            items.push_back(d);
        }
        layout->MapItemDetails["restaurant"] = items;
    }
    void Stock(const std::string& id, int total) { Map().MaterialDic[id] = "0|" + std::to_string(total); }

    ServiceUpManage* hud = nullptr;
    std::shared_ptr<::MapDetails> layout;
    worldtest::Tables tables;
};

}  // namespace recipetest
