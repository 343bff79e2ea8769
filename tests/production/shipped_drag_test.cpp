// On the shipped content: the restaurant's manufacture window inside the area panel's
// template, its recipe tiles from the shipped tile template, and the bread dragged by the
// pointer from its tab onto the line row, which starts it and puts it on the first line when
// the server answers.
#include <gtest/gtest.h>

#include <string>

#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "production/Drag.h"
#include "production/ItemsBox.h"
#include "production/ProductionInterface.h"
#include "startup/assets/AssetManager.h"
#include "tests/production/RecipesFixture.h"

namespace {

// Drags a recipe tile with a simulated pointer through the manufacture window built from shipped
// templates and tables, and checks what a slot looks like straight from its template. ExtraFiles
// adds the blueprints and tables to the fixture's content. The drag test then fills the map state
// by hand, opens the window, finds the screen points, drags, checks the message sent and finally
// plays the server's part itself. That state has to be in place before the window's Init.
class ShippedDrag : public recipetest::RecipesTest {
protected:
    assettest::Files ExtraFiles() override {
        assettest::Files files;
        for (const char* t : {"goodsproperty", "localProducts", "ItemsBox", "materialItem", "costConfirmationPage",
                              "orderJumpToPage"})
            files[std::string("Blueprints/") + t + ".blueprint"] =
                testsupport::ShippedContent(std::string("Blueprints/") + t + ".blueprint");
        for (const char* t : {"SceneNumber", "Cost", "SceneProductRecipe", "SceneStar", "UILanguage", "Material",
                              "MaterialFacade", "Launguage", "SceneAreaItem", "SceneAreaItemLvModel",
                              "SceneAreaItemLvNum", "SceneAreaItemLvCost"})
            files[std::string("Excel/ExcelAsset/") + t + ".csv"] =
                testsupport::ShippedContent(std::string("Excel/ExcelAsset/") + t + ".csv");
        return files;
    }
};

TEST_F(ShippedDrag, TheBreadDraggedOntoTheLineRowStartsAndLandsOnTheFirstLine) {
    Manager::ExcelDataHelper::Instance().LoadExcelAsset();
    // The pointer positions below come from screen rectangles, so the screen size is fixed before
    // anything is measured.
    engine::Screen::SetSize(1080, 1920);
    // The drag and the top() helper find their targets by raycasting, so the canvas needs a
    // raycaster and the HUD has to sit under that canvas.
    canvas->gameObject().AddComponent<engine::GraphicRaycaster>();
    hud->transform().SetParent(&canvas->transform(), false);
    // The restaurant's kitchen (facility 10400: it sorts first of the area's slots) at level 1.
    ItemDetailsList items;
    // Only slot 0 holds an item, which gives facility 104 × 100 + 0 = 10400; the other two slots
    // carry item id 0.
    for (int slot = 0; slot < 3; ++slot) {
        auto item = std::make_shared<ItemDetails>();
        item->ItemID = slot == 0 ? 1040301 : 0;
        item->RegionName = "restaurant";
        items.push_back(item);
    }
    hud->MapDataItems["restaurant"] = items;
    auto region = std::make_shared<RegionData>();
    region->RegionName = "restaurant";
    Map().RegionDatas.push_back(region);
    // The 800 in cash covers the bread's cost of 500, and 5 stars stay below the 6 the banquet
    // needs, so the first tile is usable and the fourth is not.
    Map().CashNum = 800;
    Map().StarNum = 5;
    // This number travels in the start message as 3 and moves on to 4 only once the answer has
    // been handled.
    GlobalDataManater::Instance().addId = 3;

    engine::SceneObject* panel =
        Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("goodsproperty"));
    ASSERT_NE(panel, nullptr);
    panel->transform().SetParent(&hud->FunctionInterfaceTf->transform(), false);
    engine::Transform* node = panel->transform().Find("ProductionInterface");
    ASSERT_NE(node, nullptr);
    node->gameObject().SetActive(true);
    auto* window = node->gameObject().GetComponent<ProductionInterface>();
    ASSERT_NE(window, nullptr);
    window->Init(104, "restaurant");
    world.Step(3);

    ASSERT_EQ(window->curDrag.size(), 4u);
    Drag& bread = *window->curDrag[0].Get();
    ASSERT_EQ(bread.itemId, 201);
    ASSERT_TRUE(bread.IsInteractive());
    EXPECT_FALSE(bread.isGrey);
    EXPECT_FALSE(window->curDrag[3]->IsInteractive());  // the banquet needs 6 stars

    const engine::Rect from = bread.curRt->ScreenRect();
    const engine::Vector2 start{from.x + from.width / 2, from.y + from.height / 2};
    // The first line's point, where the player drops it.
    const engine::Rect line = window->boxRt[0]->ScreenRect();
    const engine::Vector2 drop{line.x + line.width / 2, line.y + line.height / 2};
    // Returns the object of the first raycast hit, or null when nothing lies under the point.
    auto top = [](engine::Vector2 p) -> engine::SceneObject* {
        auto hits = engine::EventSystem::RaycastAll(p);
        return hits.empty() ? nullptr : &hits.front()->gameObject();
    };
    // If something covered the tile, the pointer would pick up another object and the drag would
    // not begin on the bread.
    ASSERT_EQ(top(start), &bread.gameObject());
    ASSERT_NE(top(drop), nullptr);
    // The point is taken from the first line's box, but the object that receives the drop there is
    // the waiting row.
    EXPECT_EQ(top(drop)->Name(), "WaitProduction");
    world.DragPointer(start, drop);
    const auto sent = Sent("7045");
    ASSERT_EQ(sent.size(), 1u);
    // The message carries the current addId, 3, and the recipe id 1001, not the product id 201
    // that the tile holds as itemId.
    EXPECT_EQ(sent[0], (std::vector<std::string>{"7045", "3", "1001", "1"}));
    EXPECT_TRUE(world.Log().Contains("拖拽结束了！！！WaitProduction"));

    // The server's pushes put the bread on a line before the answer.
    region->ProduceDatas.push_back({"1001", 0, 10});
    // The window still remembers the dragged tile while the answer is outstanding.
    ASSERT_EQ(window->CurDrag.Get(), &bread);
    // Called directly in place of a server reply. The region's produce data was filled just
    // before, and the first line is then expected to show product 201.
    bread.StartMakingRecipesReturn();
    world.Step();
    EXPECT_EQ(GlobalDataManater::Instance().addId, 4);
    EXPECT_EQ(window->itemsBoxList[0]->itemId, 201);
    // After the answer the tile is back under its own parent, no longer where the drag left it.
    EXPECT_EQ(bread.transform().Parent(), &bread.parentRt->transform());
}

TEST_F(ShippedDrag, ASlotFromTheShippedTemplateShowsNoPictureBeforeItIsFirstDrawn) {
    // There is deliberately no world step after this, so the checks see the slot exactly as the
    // template made it.
    engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("ItemsBox"));
    ASSERT_NE(made, nullptr);
    auto* box = made->GetComponent<ItemsBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->itemIco);
    // The picture is the Image on the slot's own object, so disabling it hides the picture while
    // the object stays in place.
    EXPECT_EQ(box->itemIco.Get(), made->GetComponent<engine::Image>());
    EXPECT_FALSE(box->itemIco->enabled());
    EXPECT_EQ(box->itemId, 0);
}

}  // namespace
