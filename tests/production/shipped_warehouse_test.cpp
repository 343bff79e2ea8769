// The shipped warehouse: every material of map 1 has a unit price, and over the shipped
// tables and templates each one gets its row on the right tab with its icon, and a sell
// dialog with a title, a description and a price.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "production/WarehouseGoodsItem.h"
#include "production/WarehouseInterface.h"
#include "production/WarehouseSalesInterface.h"
#include "support/ShippedContent.h"
#include "tests/production/RecipesFixture.h"

namespace {

using Table = testsupport::ShippedRows;

// Puts every shipped material into stock and checks its row and its sell dialog in the warehouse
// window. ReadShipped supplies the table rows, and ExtraFiles supplies the templates the window is
// built from. The test installs the tables while noting each material's price and type, stocks two
// of each, opens the window through the HUD and then clicks through the rows one by one. The noted
// prices and types are what the window is compared with.
Table ReadShipped(const std::string& name) { return testsupport::ShippedTable(name); }

class ShippedWarehouse : public recipetest::RecipesTest {
protected:
    assettest::Files ExtraFiles() override {
        assettest::Files files;
        for (const char* t : {"WarehouseInterface", "warehouseGoodsItem", "warehouseSalesInterface"})
            files[std::string("Blueprints/") + t + ".blueprint"] =
                testsupport::ShippedContent(std::string("Blueprints/") + t + ".blueprint");
        return files;
    }
};

TEST_F(ShippedWarehouse, EveryMaterialHasAPriceARowAndASellDialog) {
    // Starts from empty tables, so the fixture's own rows cannot stand in for a missing shipped
    // one.
    tables = worldtest::Tables();
    std::map<std::string, int> prices;
    std::map<std::string, std::string> kinds;
    for (const char* name : {"Material", "MaterialFacade", "Launguage", "UILanguage"})
        for (const auto& row : ReadShipped(name)) {
            worldtest::Cells cells(row.begin(), row.end());
            tables.Row(name, row.at("id"), cells);
            // All four tables are installed, but only Material has the price and type that the
            // later checks need.
            if (std::string(name) != "Material") continue;
            prices[row.at("id")] = std::stoi(row.at("price"));
            kinds[row.at("id")] = row.at("type");
        }
    tables.Install();
    for (const char* id : {"101", "102", "103", "201", "202", "203", "204"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(prices.count(id));
        EXPECT_GT(prices[id], 0);
        // Two of each is the amount behind the doubled price expected in the dialog.
        Stock(id, 2);
    }
    // The warehouse is opened only after the main interface exists.
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->uiMainInterface); }));
    hud->WarehouseInterfaceInit();
    ASSERT_TRUE(hud->warehouseInterface);
    WarehouseInterface& window = *hud->warehouseInterface;
    world.Step(2);
    // The stocked ids are written out above while prices comes from the table, so a material added
    // to the table alone makes these counts differ.
    ASSERT_EQ(window.goodsItems.size(), prices.size());
    for (const auto& ref : window.goodsItems) {
        WarehouseGoodsItem& row = *ref.Get();
        SCOPED_TRACE(row.goodsId);
        // Type 1 belongs on tab 0; every other type, such as 2 or 3, belongs on tab 1.
        const int tab = kinds[row.goodsId] == "1" ? 0 : 1;
        EXPECT_EQ(&row.transform().Parent()->gameObject(), &window.contentRt[static_cast<size_t>(tab)]->gameObject());
        ASSERT_TRUE(row.goodsIco->sprite) << "no icon in the main atlas";
        // The row's own tab is selected first, so that the click goes to a row on the open page.
        window.SelectOnClick(tab);
        world.Step();
        ASSERT_TRUE(row.linkUpButton->Click());
        WarehouseSalesInterface& dialog = *window.warehouseSalesInterface.Get();
        EXPECT_FALSE(dialog.titleTex->text.empty());
        EXPECT_FALSE(dialog.materialDescription->text.empty());
        // The dialog offers the whole stock at once: a unit price of 50 would show as 100.
        EXPECT_EQ(dialog.priceTex->text, std::to_string(2 * prices[row.goodsId]));
        EXPECT_EQ(dialog.materialRt[static_cast<size_t>(tab)]->gameObject().ActiveSelf(), true);
        world.Step();
    }
    // The dialog's titles ship in both languages.
    int titles = 0;
    for (const auto& row : ReadShipped("UILanguage"))
        if (row.at("name") == "productTex" || row.at("name") == "materialsTex") {
            SCOPED_TRACE(row.at("name"));
            EXPECT_FALSE(row.at("English").empty());
            EXPECT_FALSE(row.at("Chinese").empty());
            ++titles;
        }
    // Counting the matches catches a missing title row, which the loop alone would pass over in
    // silence.
    EXPECT_EQ(titles, 2);
}

}  // namespace
