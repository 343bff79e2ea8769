// On the shipped content: the order board from its template, opened by the HUD's opener, with
// the orders, prices and truck counts map 1 ships.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "production/MaterialInformationDetails.h"
#include "tests/production/OrdersFixture.h"

namespace {

// Checks the orders that map 1 ships and then plays through the order board built from its shipped
// template. SetUp packs the files, waits for the HUD and loads the tables, which the tests read
// through Tables(). The first test looks only at table rows and sprites. The second prepares
// orders, stock and trucks, opens the board through the HUD, and follows it from the chosen order
// to shipping and closing.
Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }

class ShippedOrders : public orderstest::OrdersTest {
protected:
    void SetUp() override {
        assettest::Files files = hudtest::ShippedHudFiles();
        for (const char* path :
             {"Blueprints/OrderInterface.blueprint", "Blueprints/orderItem.blueprint", "Excel/ExcelAsset/SceneOrder.csv",
              "Excel/ExcelAsset/SceneNumber.csv", "Excel/ExcelAsset/SceneStar.csv", "Excel/ExcelAsset/Cost.csv",
              "Excel/ExcelAsset/MaterialFacade.csv", "Excel/ExcelAsset/Material.csv", "Excel/ExcelAsset/Launguage.csv",
              "Excel/ExcelAsset/UILanguage.csv"})
            files[path] = testsupport::ShippedContent(path);
        // The files have to be packed before the HUD is made, because the HUD loads from them. The
        // wait below ends once its atlas, gray material and main interface are present, and only
        // then are the tables loaded.
        PackHud(files);
        hud = &MakeHud();
        ASSERT_TRUE(world.StepUntil([&] { return hud->curUiGray && hud->CurSpAtlas && hud->uiMainInterface; }, 60));
        Tables().LoadExcelAsset();
        tablesInstalled = true;
        GlobalDataManater::Instance().m_diamondNum = 100;
    }

    // The opener gives nothing back, so the board is fetched from the HUD after one step. The
    // result can be null, and the caller asserts on it.
    OrderInterface* OpenShipped() {
        hud->OrderInterfaceInit("103");
        world.Step();
        return hud->CurOrderInterface();
    }
};

TEST_F(ShippedOrders, MapOneShipsThreeOrdersOnePayingBricksAndTheirSpritesAndTexts) {
    const std::vector<const RowData*> orders = Tables().GetRowList("SceneOrder", "scene", "1");
    ASSERT_EQ(orders.size(), 3u);
    int payingBricks = 0;
    for (const RowData* row : orders) {
        SCOPED_TRACE(row->id);
        const auto goods = ExtensionString::ToStrArray2(Tables().GetValue(row, "goods"), '#');
        // The comparison adds 1 per order however often 103 occurs in its goods list, so this
        // counts orders and not bricks.
        payingBricks += std::count(goods.begin(), goods.end(), "103") > 0;
        EXPECT_GT(ExtensionString::ToInt(Tables().GetValue(row, "need_seconds")), 0);
        EXPECT_TRUE(hud->GetCurSprite(Tables().GetValue(row, "icon")));
        EXPECT_TRUE(hud->GetCurSprite(Tables().GetValue(row, "image")));
        EXPECT_FALSE(hud->GetLanguageMaterialsText(Tables().GetValue(row, "string"), "desc_").empty());
        for (const std::string& id : ExtensionString::ToStrArray2(Tables().GetValue(row, "materials"), '#'))
            EXPECT_TRUE(Tables().GetRow("Material", id)) << id;
        // Materials and their counts are parallel lists split at #, so two materials need exactly
        // two counts; a difference would leave an entry without its partner.
        EXPECT_EQ(ExtensionString::ToStrArray2(Tables().GetValue(row, "materials"), '#').size(),
                  ExtensionString::ToStrArray2(Tables().GetValue(row, "material_count"), '#').size());
    }
    EXPECT_EQ(payingBricks, 1);
    EXPECT_EQ(Tables().GetValue("Material", "103", "type"), "3");
    // The numValue of Cost row 1000 is itself an order id, so it has to lead to an existing
    // SceneOrder row.
    EXPECT_TRUE(Tables().GetRow("SceneOrder", Tables().GetValue("Cost", "1000", "numValue")));  // the tutorial's order
    EXPECT_GT(ExtensionString::ToInt(Tables().GetValue("Cost", "2000", "numValue")), 0);
    EXPECT_TRUE(hud->GetCurSprite(OrderTask::alarmSprite));
    // Every star level of map 1 has trucks.
    const std::string starId = Tables().GetValue("SceneNumber", "1", "star_id");
    // Both ends are included, which makes six levels, 0 to 5. Each row is found by its level
    // together with the star id of map 1.
    for (int lv = 0; lv <= 5; ++lv)
        EXPECT_GE(ExtensionString::ToInt(Tables().GetValue(Tables().GetRow("SceneStar", {"lv", std::to_string(lv), "star_id", starId}), "truck")), 1)
            << lv;
}

TEST_F(ShippedOrders, TheOpenerMakesTheBoardFromItsTemplatePointingAtTheOrderPayingBricks) {
    SavedOrder() = "0|1|2|3|4|5";
    // Only the third order gets a time other than zero, which is why Slot(2), counted from 0, is
    // the one expected to be refreshing.
    Orders({{"1", 0}, {"2", 0}, {"3", 600}});
    // The stock matches the needs of order 2 exactly, 2 of 202 and 3 of 102. The rows therefore
    // read 2/2 and 3/3 and the ship button is usable.
    Stock("202", 2);
    Stock("102", 3);
    MakeTrucks();
    world.Step();
    ASSERT_NE(OpenShipped(), nullptr);
    board = hud->CurOrderInterface();
    EXPECT_EQ(board->gameObject().Name(), "OrderInterface(Clone)");
    EXPECT_EQ(board->truckSum, 1);
    // The board opens on order 2 although order 1 comes first in the list and is just as ready.
    EXPECT_EQ(board->curOrderId, "2");
    EXPECT_TRUE(board->findRt);
    EXPECT_EQ(board->dialogueTex->text, Tables().GetValue(Tables().GetRow("Launguage", "name", "order_desc_2"), "desc_English"));
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"<color=#1de463>2</color>/2", "<color=#1de463>3</color>/3"}));
    EXPECT_TRUE(Usable(board->shipmentsBut));
    ASSERT_TRUE(board->informationDetails);
    EXPECT_TRUE(board->informationDetails->isOrderInterface);
    EXPECT_TRUE(Slot(2).isRefreshTime);
    // A requirement row shows its material's details; the page's background hides them.
    engine::RectTransform* details = board->informationDetails->itemDetailsRt.Get();
    ASSERT_TRUE(details);
    // Rows count from 0 and follow the order's material list, 202 and then 102, so index 1 opens
    // the details of 102.
    board->OrderItems().at(1)->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(board->informationDetails->curItemId, "102");
    EXPECT_TRUE(details->gameObject().ActiveSelf());
    board->bgBut->Click();
    EXPECT_FALSE(details->gameObject().ActiveSelf());
    // The ship button goes out with the slot and the free truck.
    board->shipmentsBut->Click();
    EXPECT_EQ(Sent("704b"), (std::vector<std::vector<std::string>>{{"704b", "0", "1", "1", "1", "0"}}));
    board->exitBut->Click();
    // The board is checked as gone only after a step has followed the click on exit.
    world.Step();
    EXPECT_FALSE(hud->CurOrderInterface());
}

}  // namespace
