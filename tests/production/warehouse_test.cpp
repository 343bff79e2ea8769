// The warehouse over its shipped templates: rows on the two tabs, the tab switch, the sell
// dialog's count and price, selling some and all, the go-to buttons, missing rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "facilities/GoodsProperty.h"
#include "hud/UiMainInterface.h"
#include "production/OrderInterface.h"
#include "production/WarehouseGoodsItem.h"
#include "production/WarehouseInterface.h"
#include "production/WarehouseSalesInterface.h"
#include "support/ShippedContent.h"
#include "tests/production/RecipesFixture.h"

namespace {

// Runs the warehouse window on the HUD of the recipe fixture. A test fills the stock, calls Open,
// then works through Row and Tap; Answer plays the server's part after a sale. The stock has to be
// set before Open, because the rows are made from it while Open runs.
class WarehouseTest : public recipetest::RecipesTest {
protected:
    assettest::Files ExtraFiles() override {
        assettest::Files files;
        for (const char* t : {"WarehouseInterface", "warehouseGoodsItem", "warehouseSalesInterface"})
            files[std::string("Blueprints/") + t + ".blueprint"] =
                testsupport::ShippedContent(std::string("Blueprints/") + t + ".blueprint");
        return files;
    }

    void SetUp() override {
        RecipesTest::SetUp();
        // The main screen, whose lower corners the window hides, comes with the preloads.
        ASSERT_TRUE(world.StepUntil([&] { return bool(hud->uiMainInterface); }));
        Material("103", "3", "bricks", "15");
        hud->CurSpAtlas->Add("icon_bricks", {64, 64});
        tables.Row("UILanguage", "productTex", {{"name", "productTex"}, {"English", "Product"}})
            .Row("UILanguage", "materialsTex", {{"name", "materialsTex"}, {"English", "Material"}});
        Restaurant({3});
        // A known start for the message counter: the first sale carries 40 as its second field and
        // leaves 41 here, which the sale tests check.
        GlobalDataManater::Instance().addId = 40;
    }

    WarehouseInterface& Open() {
        // Installed at each opening, so that table rows a test has added since SetUp are in place
        // before the window reads them.
        tables.Install();
        hud->WarehouseInterfaceInit();
        WarehouseInterface* window = hud->warehouseInterface.Get();
        EXPECT_NE(window, nullptr);
        // The rows are made on the window's first frame and take taps from their own.
        world.Step(2);
        return *window;
    }

    // The rows under a tab's content, in their order.
    std::vector<WarehouseGoodsItem*> Rows(int tab) const {
        // Inactive children are included, so a row that was hidden when its stock ran out is still
        // found. Children without a WarehouseGoodsItem are skipped.
        std::vector<WarehouseGoodsItem*> out;
        engine::Transform& parent = hud->warehouseInterface->contentRt.at(static_cast<size_t>(tab))->transform();
        for (int i = 0; i < parent.ChildCount(); ++i)
            if (auto* row = parent.GetChild(i)->gameObject().GetComponent<WarehouseGoodsItem>()) out.push_back(row);
        return out;
    }
    std::vector<std::string> Ids(int tab) const {
        std::vector<std::string> out;
        for (auto* row : Rows(tab)) out.push_back(row->goodsId);
        return out;
    }
    // Looks through both tabs and throws when neither has the id, so a missing row ends the test
    // with its id in the message instead of a null dereference.
    WarehouseGoodsItem& Row(const std::string& id) const {
        for (int tab = 0; tab < 2; ++tab)
            for (auto* row : Rows(tab))
                if (row->goodsId == id) return *row;
        throw std::runtime_error("no row " + id);
    }
    // Taps the row on its tab; the dialog is made the first time and starts on the next frame.
    WarehouseSalesInterface& Tap(const std::string& id) {
        // Type 1 sits on tab 0, every other type, 0 included, on tab 1. The tab has to be chosen
        // before the click, since a row on the hidden tab refuses it and the EXPECT_TRUE below
        // would fail.
        hud->warehouseInterface->SelectOnClick(Row(id).curType == 1 ? 0 : 1);
        world.Step();
        EXPECT_TRUE(Row(id).linkUpButton->Click());
        WarehouseSalesInterface* dialog = hud->warehouseInterface->warehouseSalesInterface.Get();
        EXPECT_NE(dialog, nullptr);
        world.Step();
        return *dialog;
    }
    static std::string Text(const engine::Ref<engine::Text>& t) { return t->text; }

    // The server's pushes set the stock, then the answer comes.
    void Answer(const std::string& id, int left) {
        // A negative count drops the entry from the stock, which is not the same as 0: at 0 the
        // row is hidden, while a missing entry leaves row and dialog as they were. The stock has
        // to change before the event fires, because the new count is taken from it during the
        // answer.
        if (left >= 0) Stock(id, left);
        else Map().MaterialDic.erase(id);
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ServerReturn, {std::string("7043")});
        world.Step();
    }
};

// A stock entry with a count above 0 becomes one row: type 1 goes to tab 0, and the bricks with
// their type 3 go to tab 1 beside the flour. The two entries at 0 stay in the map but make no row.
TEST_F(WarehouseTest, ProductsAndOtherMaterialsGoToTheirTabsAndAnEmptyStockGetsNoRow) {
    Stock("201", 4);
    Stock("101", 7);
    Stock("202", 0);   // none left: no row
    Stock("103", 12);
    Stock("203", 1);
    Stock("102", 0);
    WarehouseInterface& window = Open();
    EXPECT_EQ(Ids(0), (std::vector<std::string>{"201", "203"}));
    EXPECT_EQ(Ids(1), (std::vector<std::string>{"101", "103"}));
    WarehouseGoodsItem& bread = Row("201");
    EXPECT_EQ(Text(bread.sumTex), "×4");
    EXPECT_EQ(bread.curSum, 4);
    EXPECT_EQ(bread.curPrice, 20);
    EXPECT_EQ(bread.curType, 1);
    EXPECT_EQ(bread.curDescribeName, "mat_bread");
    EXPECT_EQ(bread.goodsIco->sprite->name, "icon_bread");
    EXPECT_EQ(Row("103").curType, 3);
    EXPECT_EQ(Text(Row("103").sumTex), "×12");
    // The lower corners of the main screen are hidden while the window is open.
    UiMainInterface* view = hud->GetUiMainInterface();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->leftLowerInterface->gameObject().ActiveSelf());
    EXPECT_FALSE(view->rightLowerInterface->gameObject().ActiveSelf());
    EXPECT_EQ(window.curOnClickId, 0);
}

TEST_F(WarehouseTest, SwitchingTabsRestylesBothAndScalesTheNewPageIn) {
    Stock("201", 4);
    Stock("101", 2);
    WarehouseInterface& window = Open();
    auto page = [&](int i) { return window.pageItem[static_cast<size_t>(i)]->transform().LocalScale().y; };
    auto shown = [&](int i) { return window.pageItem[static_cast<size_t>(i)]->gameObject().ActiveSelf(); };
    EXPECT_FLOAT_EQ(page(0), 1);
    EXPECT_FLOAT_EQ(page(1), 0);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    // A row of the hidden tab takes no tap.
    EXPECT_FALSE(Row("101").linkUpButton->Click());
    EXPECT_FALSE(window.warehouseSalesInterface);

    // No frame runs between this click and the checks below it, so the click itself has to hide
    // the old page, show the new one and restyle both tabs; the growth of the new page is left to
    // later frames.
    window.buildingBut->Click();
    EXPECT_EQ(window.curOnClickId, 1);
    EXPECT_FLOAT_EQ(page(0), 0);
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(window.pageItemIco[0]->sprite->name, "qw2_common_btn_007_anniu08");
    EXPECT_EQ(window.pageItemIco[1]->sprite->name, "qw2_common_btn_007_anniu09");
    EXPECT_EQ(window.nameTex[0]->color, (engine::Color{104 / 255.f, 141 / 255.f, 206 / 255.f, 1}));
    EXPECT_EQ(window.nameTex[0]->fontSize, 32);
    EXPECT_FALSE(window.nameTex[0]->gameObject().ActiveSelf());
    EXPECT_TRUE(window.icoRt[0]->gameObject().ActiveSelf());
    EXPECT_EQ(window.nameTex[1]->color, engine::Color::White());
    EXPECT_EQ(window.nameTex[1]->fontSize, 36);
    EXPECT_TRUE(window.nameTex[1]->gameObject().ActiveSelf());
    EXPECT_FALSE(window.icoRt[1]->gameObject().ActiveSelf());
    world.Seconds(0.15);
    EXPECT_GT(page(1), 0.05f);
    EXPECT_LT(page(1), 0.95f);
    world.Seconds(0.2);
    EXPECT_FLOAT_EQ(page(1), 1);
    EXPECT_TRUE(Row("101").linkUpButton->Click());
    ASSERT_TRUE(window.warehouseSalesInterface);
    window.warehouseSalesInterface->MaskOnClick();

    // A tap on the selected tab does nothing; back to the first while the second still grows
    // stops that growth where it is.
    window.buildingBut->Click();
    EXPECT_EQ(window.curOnClickId, 1);
    EXPECT_FLOAT_EQ(page(1), 1);
    window.manufacturedBut->Click();
    world.Seconds(0.1);
    window.buildingBut->Click();
    world.Seconds(0.1);
    // The second page has grown for 0.1 s when the first is chosen again. It must drop to 0 at
    // once and still be 0 half a second later: a growth left running would raise the hidden page
    // again.
    window.manufacturedBut->Click();
    EXPECT_FLOAT_EQ(page(1), 0);
    world.Seconds(0.5);
    EXPECT_FLOAT_EQ(page(1), 0);
    EXPECT_FLOAT_EQ(page(0), 1);
    EXPECT_EQ(window.curOnClickId, 0);
}

TEST_F(WarehouseTest, TheDialogOpensAtTheWholeStockAndKeepsTheCountWithinIt) {
    Material("206", "1", "platter", "150");
    hud->CurSpAtlas->Add("icon_platter", {64, 64});
    Stock("206", 12);
    Stock("101", 3);
    Open();
    // The dialog starts with the whole stock chosen: 12 platters at 150 make 1,800. One less gives
    // 11 x 150 = 1,650, and the two taps on plus reach 12 and stop there.
    WarehouseSalesInterface& dialog = Tap("206");
    EXPECT_EQ(dialog.materialsId, "206");
    EXPECT_EQ(dialog.SaleGoodsItem(), &Row("206"));
    EXPECT_EQ(dialog.curSellSum, 12);
    EXPECT_EQ(dialog.maxSum, 12);
    EXPECT_EQ(Text(dialog.goodsSumTex), "×12");
    EXPECT_EQ(Text(dialog.priceTex), "1,800");
    EXPECT_EQ(Text(dialog.titleTex), "Product");
    EXPECT_EQ(Text(dialog.materialDescription), "About platter");
    EXPECT_EQ(dialog.goodsIco->sprite->name, "icon_platter");
    EXPECT_TRUE(dialog.materialRt[0]->gameObject().ActiveSelf());
    EXPECT_FALSE(dialog.materialRt[1]->gameObject().ActiveSelf());

    dialog.minusButton->Click();
    EXPECT_EQ(Text(dialog.goodsSumTex), "×11");
    EXPECT_EQ(Text(dialog.priceTex), "1,650");
    dialog.plusButton->Click();
    dialog.plusButton->Click();
    EXPECT_EQ(dialog.curSellSum, 12);
    EXPECT_EQ(Text(dialog.priceTex), "1,800");
    for (int i = 0; i < 14; ++i) dialog.minusButton->Click();
    EXPECT_EQ(dialog.curSellSum, 0);
    EXPECT_EQ(Text(dialog.priceTex), "0");

    // Flour at 3: 9 is written plain, 12 grouped (the same digits); another material shows
    // the other body and title. The background hides the dialog; the next row shows it again.
    dialog.maskButton->Click();
    EXPECT_FALSE(dialog.gameObject().ActiveSelf());
    WarehouseSalesInterface& again = Tap("101");
    EXPECT_EQ(&again, &dialog);
    EXPECT_TRUE(dialog.gameObject().ActiveSelf());
    EXPECT_EQ(Text(dialog.titleTex), "Material");
    EXPECT_EQ(Text(dialog.materialDescription), "About flour");
    EXPECT_FALSE(dialog.materialRt[0]->gameObject().ActiveSelf());
    EXPECT_TRUE(dialog.materialRt[1]->gameObject().ActiveSelf());
    EXPECT_EQ(Text(dialog.priceTex), "9");
    // Lifting the limit by hand lets plus go from 3 to 4 although the stock is 3, which gives the
    // two-digit price 4 x 3 = 12.
    dialog.maxSum = 4;
    dialog.plusButton->Click();
    EXPECT_EQ(Text(dialog.priceTex), "12");
}

TEST_F(WarehouseTest, ThePriceTextGroupsThousandsAboveNine) {
    // The cases sit on the borders: 9 and 10 around the change to grouping, 999 and 1,000 around
    // the first comma, and 1000 x 1234 = 1,234,000 for two commas.
    struct Case {
        int count, price;
        const char* shown;
    } cases[] = {{0, 5, "0"}, {1, 9, "9"}, {2, 5, "10"}, {1, 999, "999"}, {4, 250, "1,000"}, {1000, 1234, "1,234,000"}};
    Stock("204", 1);
    Open();
    WarehouseSalesInterface& dialog = Tap("204");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The fields are set directly, so a case needs no stock or material of its own.
        // ChangeSellSum(0) then writes the texts again without moving the count, and maxSum equals
        // the count so that the limit does not cut it.
        dialog.curPrice = c.price;
        dialog.maxSum = c.count;
        dialog.curSellSum = c.count;
        dialog.ChangeSellSum(0);
        EXPECT_EQ(Text(dialog.priceTex), c.shown);
    }
}

TEST_F(WarehouseTest, SellingSomeSendsTheCountAndTheAnswerOffersTheRest) {
    Stock("201", 5);
    Open();
    WarehouseSalesInterface& dialog = Tap("201");
    dialog.minusButton->Click();
    dialog.minusButton->Click();
    dialog.sellButton->Click();
    ASSERT_EQ(Sent("7043").size(), 1u);
    // Two taps bring 5 down to 3, the last field of the message. The fields before it are the
    // message number, the counter, the map's id and the material.
    EXPECT_EQ(Sent("7043")[0], (std::vector<std::string>{"7043", "40", "1", "201", "3"}));
    EXPECT_EQ(GlobalDataManater::Instance().addId, 41);

    // The answer resets the dialog to what is left: 2 pieces at 20 give 40, and plus cannot pass
    // the new limit of 2.
    Answer("201", 2);
    WarehouseGoodsItem& row = Row("201");
    EXPECT_EQ(row.curSum, 2);
    EXPECT_EQ(Text(row.sumTex), "×2");
    EXPECT_TRUE(row.gameObject().ActiveSelf());
    EXPECT_TRUE(dialog.gameObject().ActiveSelf());
    EXPECT_EQ(dialog.curSellSum, 2);
    EXPECT_EQ(dialog.maxSum, 2);
    EXPECT_EQ(Text(dialog.goodsSumTex), "×2");
    EXPECT_EQ(Text(dialog.priceTex), "40");
    dialog.plusButton->Click();
    EXPECT_EQ(dialog.curSellSum, 2);
}

TEST_F(WarehouseTest, SellingAllHidesTheRowAndLeavesNothingToSell) {
    Stock("103", 4);
    Stock("101", 2);
    Open();
    WarehouseSalesInterface& dialog = Tap("103");
    dialog.sellButton->Click();
    EXPECT_EQ(Sent("7043").back(), (std::vector<std::string>{"7043", "40", "1", "103", "4"}));
    Answer("103", 0);
    // The row is switched off, not destroyed, so Row still finds it.
    EXPECT_FALSE(Row("103").gameObject().ActiveSelf());
    EXPECT_TRUE(Row("101").gameObject().ActiveSelf());
    EXPECT_TRUE(dialog.gameObject().ActiveSelf());
    EXPECT_EQ(Text(dialog.goodsSumTex), "×0");
    EXPECT_EQ(Text(dialog.priceTex), "0");
    dialog.plusButton->Click();
    EXPECT_EQ(dialog.curSellSum, 0);
    // With a count of 0 the button sends nothing and leaves the counter alone: there is still one
    // message, and addId stays at 41 from the first sale.
    dialog.sellButton->Click();
    EXPECT_EQ(Sent("7043").size(), 1u);
    EXPECT_EQ(GlobalDataManater::Instance().addId, 41);
}

TEST_F(WarehouseTest, AnAnswerForAMaterialNoLongerListedChangesNothing) {
    Stock("102", 6);
    Open();
    WarehouseSalesInterface& dialog = Tap("102");
    dialog.minusButton->Click();
    dialog.sellButton->Click();
    // The entry is gone, so there is no new count to read: the row stays at 6 and the dialog at 5
    // of 6, and the log names the material.
    Answer("102", -1);
    EXPECT_EQ(Row("102").curSum, 6);
    EXPECT_EQ(Text(Row("102").sumTex), "×6");
    EXPECT_EQ(dialog.curSellSum, 5);
    EXPECT_EQ(dialog.maxSum, 6);
    EXPECT_TRUE(world.Log().Contains("the sold material 102 is no longer held"));

    // An answer before any dialog is made is logged and changes nothing either.
    hud->warehouseInterface->warehouseSalesInterface = nullptr;
    Answer("102", 1);
    EXPECT_EQ(Row("102").curSum, 6);
    EXPECT_TRUE(world.Log().Contains("a sale answer without a sell dialog"));
}

TEST_F(WarehouseTest, GoingToAProductOpensItsProducingArea) {
    Stock("201", 2);
    WarehouseInterface& window = Open();
    WarehouseSalesInterface& dialog = Tap("201");
    engine::Ref<WarehouseInterface> held(&window);
    EXPECT_FALSE(dialog.toObtainButton->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(dialog.goToButton->Click());
    EXPECT_TRUE(hud->IsNullPage());
    EXPECT_FALSE(window.transform().GetChild(0)->gameObject().ActiveSelf());
    EXPECT_FALSE(dialog.transform().GetChild(0)->gameObject().ActiveSelf());
    // The click hides the contents at once, but the window itself lives on: it is still there
    // after 0.25 s and gone by 0.35 s, when the product's area is open. The area must not appear
    // while the window is still closing.
    world.Seconds(0.25);
    EXPECT_TRUE(held);
    EXPECT_FALSE(hud->goodsProperty);
    world.Seconds(0.1);
    EXPECT_FALSE(held);
    ASSERT_TRUE(hud->goodsProperty);
    EXPECT_FALSE(hud->curOrderInterface);
    EXPECT_TRUE(hud->GetUiMainInterface()->leftLowerInterface->gameObject().ActiveSelf());
}

TEST_F(WarehouseTest, GoingToAnotherMaterialOpensTheOrderBoardPointedAtIt) {
    // A building material and a raw material: both take the go-to of the other body.
    for (const char* id : {"103", "101"}) {
        SCOPED_TRACE(id);
        Stock(id, 3);
        WarehouseInterface& window = Open();
        engine::Ref<WarehouseInterface> held(&window);
        WarehouseSalesInterface& dialog = Tap(id);
        EXPECT_FALSE(dialog.goToButton->gameObject().ActiveInHierarchy());
        EXPECT_TRUE(dialog.toObtainButton->Click());
        EXPECT_TRUE(hud->IsNullPage());
        // This way out is shorter than the one for a product: the window is there at 0.05 s and
        // gone by 0.15 s.
        world.Seconds(0.05);
        EXPECT_TRUE(held);
        world.Seconds(0.1);
        EXPECT_FALSE(held);
        ASSERT_TRUE(hud->curOrderInterface);
        EXPECT_EQ(hud->buildingMaterialsId, id);
        EXPECT_FALSE(hud->goodsProperty);
        // The board does not show the lower menus when it closes: they are back already.
        EXPECT_TRUE(hud->GetUiMainInterface()->rightLowerInterface->gameObject().ActiveSelf());
        // The second pass opens a new warehouse window on the same HUD, so the board from this
        // pass has to go first.
        engine::SceneObject::Destroy(&hud->curOrderInterface->gameObject());
        hud->CanvasRecover();
        world.Step();
    }
}

TEST_F(WarehouseTest, MissingRowsAreLoggedAndSurvived) {
    // 301 has neither a "Material" nor a "MaterialFacade" row; 104 a material row only.
    tables.Row("Material", "104", {{"id", "104"}, {"type", "2"}, {"price", "8"}});
    Stock("301", 2);
    Stock("104", 5);
    // Stock entries keep the owned count as a second field; this one has a single field, so 105 is
    // logged and gets no row.
    Map().MaterialDic["105"] = "3";  // no owned count
    Open();
    EXPECT_TRUE(world.Log().Contains("no \"Material\" row for 301"));
    EXPECT_TRUE(world.Log().Contains("no \"MaterialFacade\" row for 301"));
    EXPECT_TRUE(world.Log().Contains("no \"MaterialFacade\" row for 104"));
    EXPECT_TRUE(world.Log().Contains("the stock entry of 105 has no owned count"));
    // 301 was stocked before 104 and comes first, so the rows keep the order of the stock and are
    // not sorted by id. Without a material row its type is 0, which puts it on tab 1.
    EXPECT_EQ(Ids(1), (std::vector<std::string>{"301", "104"}));
    WarehouseGoodsItem& unknown = Row("301");
    EXPECT_EQ(unknown.curType, 0);
    EXPECT_EQ(unknown.curPrice, 0);
    EXPECT_FALSE(unknown.goodsIco->sprite);
    EXPECT_EQ(Text(unknown.sumTex), "×2");

    WarehouseSalesInterface& dialog = Tap("301");
    EXPECT_EQ(Text(dialog.priceTex), "0");
    EXPECT_EQ(Text(dialog.materialDescription), "");
    EXPECT_EQ(Text(dialog.titleTex), "Material");
    dialog.sellButton->Click();
    EXPECT_EQ(Sent("7043").back(), (std::vector<std::string>{"7043", "40", "1", "301", "2"}));

    // A product that no recipe makes has nowhere to go: logged, the window stays.
    tables.Row("Material", "209", {{"id", "209"}, {"type", "1"}, {"price", "5"}});
    tables.Install();
    Stock("209", 1);
    hud->NextAreaOnClick();
    world.Seconds(0.5);
    Open();
    WarehouseSalesInterface& product = Tap("209");
    product.goToButton->Click();
    // Half a second is well past the 0.35 s by which a successful go-to has closed the window, so
    // finding it alive below shows that it stays open.
    world.Seconds(0.5);
    EXPECT_TRUE(world.Log().Contains("no producing area for the product 209"));
    EXPECT_TRUE(hud->warehouseInterface);
    EXPECT_FALSE(hud->goodsProperty);
}

TEST_F(WarehouseTest, TheExitButtonClosesTheWindowThroughTheHud) {
    Stock("201", 2);
    WarehouseInterface& window = Open();
    engine::Ref<WarehouseInterface> held(&window);
    window.exitButton->Click();
    world.Seconds(0.5);
    EXPECT_FALSE(held);
    EXPECT_TRUE(hud->GetUiMainInterface()->leftLowerInterface->gameObject().ActiveSelf());
}

}  // namespace
