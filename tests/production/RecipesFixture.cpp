/*
 * Builds the state the recipe tests start from. Set-up packs the HUD content with the recipe
 * blueprints, waits for the HUD's atlas, adds the material sprites to it and writes the material
 * and recipe rows. Tests then call the restaurant and stock helpers, usually before opening a
 * window, because set-up itself places no facilities and stocks nothing. The rows refer to each
 * other by string ids, so an id changed in one helper must change wherever it is used.
 */
#include "tests/production/RecipesFixture.h"

namespace recipetest {

RecipesTest::RecipesTest() = default;

RecipesTest::~RecipesTest() = default;

void RecipesTest::SetUp() {
    assettest::Files files = hudtest::ShippedHudFiles();
    files["Blueprints/LoadingWindow.blueprint"] = testsupport::ShippedContent("Blueprints/LoadingWindow.blueprint");
    for (const char* t : {"goodsproperty", "goodsattribute", "employeePageManagement", "employeePageManagementItem",
                          "facilitiesManagement", "singleFacilityItem", "employeeinformationitem"})
        files[std::string("Blueprints/") + t + ".blueprint"] =
            testsupport::ShippedContent(std::string("Blueprints/") + t + ".blueprint");
    files["Blueprints/OrderInterface.blueprint"] = hudtest::PageTemplate("OrderInterface", "OrderInterface");
    files["Excel/ExcelAsset/UILanguage.csv"] = "id,name,English,Chinese\n";
    // Extra files go in last, so a derived fixture can replace an entry above by returning the
    // same path. They must be in before the pack is made.
    for (const auto& [path, text] : ExtraFiles()) files[path] = text;
    PackHud(files);
    hud = &MakeHud();
    // The main atlas arrives with the preloads; the material icons join it.
    ASSERT_TRUE(world.StepUntil(
        [&] { return hud->CurSpAtlas && hud->CurSpAtlas->GetSprite("zjm_cash") && hud->curUiGray; }));
    // A wait that fails returns from SetUp at the ASSERT, so the atlas is there by now.
    for (const auto& icon : kIcons) hud->CurSpAtlas->Add(icon, {64, 64});
    layout = DataManager::Instance().MapDetails;
    Materials();
}

// The flag is static and outlives the test; left on, it would change how the next test's drops
// behave.
void RecipesTest::TearDown() { Tutorial::TutorialManager::IsTutorial = false; }

assettest::Files RecipesTest::ExtraFiles() { return {}; }

// The facade row's string is the language row's name: flour's "mat_flour" leads to "En flour". The
// icon name must match an entry of kIcons.
void RecipesTest::Material(const std::string& id, const std::string& type, const std::string& name, const std::string& price) {
    tables.Row("Material", id, {{"id", id}, {"type", type}, {"price", price}})
        .Row("MaterialFacade", id, {{"id", id}, {"icon_normal", "icon_" + name}, {"string", "mat_" + name}})
        .Row("Launguage", "l" + id,
             {{"name", "mat_" + name}, {"English", "En " + name}, {"desc_English", "About " + name}});
}

// Inputs and counts are parallel lists split by '#': "203#101" with "2#3" takes two of 203 and
// three of 101, and "0" means no inputs.
void RecipesTest::Recipe(const std::string& id, const std::string& product, const std::string& inputs, const std::string& counts,
                const std::string& money, const std::string& needPower, const std::string& level,
                const std::string& star, const std::string& areaItem) {
    tables.Row("SceneProductRecipe", id,
               {{"id", id}, {"product", product}, {"count", "2"}, {"need_power", needPower}, {"need_money", money},
                {"need_material_list", inputs}, {"need_count_list", counts}, {"scene_star", star}, {"level", level},
                {"area", "104"}, {"area_item", areaItem}});
}

void RecipesTest::Materials() {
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

// A slot past the end of `levels` gets level 1: powers {3, 4} with levels {0} leave slot 0 at
// level 0 and slot 1 at level 1. Calling again replaces the item list but appends another region
// info.
void RecipesTest::Restaurant(std::vector<int> powers, std::vector<int> levels, bool open) {
    auto info = std::make_shared<RegionInfo>();
    info->RegionName = "restaurant";
    (open ? layout->UnlockRegionInfo : layout->LockRegionInfo).push_back(info);
    ItemDetailsList items;
    for (size_t a = 0; a < powers.size(); ++a) {
        const int level = a < levels.size() ? levels[a] : 1;
        // Slot 1 at level 2 gives 910412. A level above 9 would run into the next slot's ids.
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

// The total is the second number of the pair; an earlier entry for the id is overwritten.
void RecipesTest::Stock(const std::string& id, int total) { Map().MaterialDic[id] = "0|" + std::to_string(total); }

}  // namespace recipetest
