// Map 1's warehouse end to end, logged in over the scripted game server: a tap on the
// storehouse opens the window, a finger on a row opens the sell dialog, the sell button sends
// the sale and the server's pushes and answer redraw the row, the dialog and the cash counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "production/WarehouseGoodsItem.h"
#include "production/WarehouseInterface.h"
#include "production/WarehouseSalesInterface.h"
#include "support/PollUntil.h"
#include "tests/facilities/Map1ScreenFixture.h"
#include "world/MapData.h"

namespace {

using Map1Warehouse = map1test::Map1Screen;

TEST_F(Map1Warehouse, ATapOnTheStorehouseSellsAMaterialAndTheCashCounterShowsTheServersValue) {
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    ASSERT_NE(map, nullptr);
    map->MaterialDic.clear();
    map->MaterialDic["201"] = "0|5";
    map->MaterialDic["103"] = "0|2";

    const std::optional<engine::Vector2> found = RegionOnScreen("storehouse");
    ASSERT_TRUE(found) << "the storehouse is not on the screen";
    Tap(*found);
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->warehouseInterface); }, 5));
    WarehouseInterface& window = *hud->warehouseInterface.Get();
    world.Seconds(0.3);
    ASSERT_EQ(window.goodsItems.size(), 2u);
    WarehouseGoodsItem* bread = window.goodsItems[0].Get();
    ASSERT_EQ(bread->goodsId, "201");

    // The second tab shows the bricks; back on the first, the bread's row opens the dialog.
    ASSERT_TRUE(TapButton(window.buildingBut.Get()));
    world.Seconds(0.4);
    EXPECT_EQ(window.curOnClickId, 1);
    ASSERT_TRUE(TapButton(window.goodsItems[1]->linkUpButton.Get()));
    world.Step();
    ASSERT_TRUE(window.warehouseSalesInterface);
    window.warehouseSalesInterface->maskButton->Click();
    ASSERT_TRUE(TapButton(window.manufacturedBut.Get()));
    world.Seconds(0.4);
    ASSERT_TRUE(TapButton(bread->linkUpButton.Get()));
    world.Step();
    WarehouseSalesInterface& dialog = *window.warehouseSalesInterface.Get();
    ASSERT_TRUE(dialog.gameObject().ActiveInHierarchy());
    EXPECT_EQ(dialog.materialsId, "201");
    EXPECT_EQ(dialog.curSellSum, 5);

    // Three of five: the server sets the stock to 2 and the cash, then answers.
    ASSERT_TRUE(TapButton(dialog.minusButton.Get()));
    ASSERT_TRUE(TapButton(dialog.minusButton.Get()));
    EXPECT_EQ(dialog.curSellSum, 3);
    const std::string mapId = GlobalDataManater::Instance().CurMapId();
    const double cash = map->CashNum + 60;
    server.Reply("7043", {{"a00a", "28739", "0", "2", "101", mapId + "#201#0#2", "100",
                           mapId + "#0#" + std::to_string(static_cast<long long>(cash))}});
    testsupport::BusRecorder returns{GameEvents::Msg_ServerReturn};
    ASSERT_TRUE(TapButton(dialog.sellButton.Get()));
    ASSERT_TRUE(testsupport::PollUntil([&] { return Received("7043") == 1; }, 10));
    const std::vector<std::string> sale = Last("7043");
    ASSERT_EQ(sale.size(), 5u);
    EXPECT_EQ(sale[2], mapId);
    EXPECT_EQ(sale[3], "201");
    EXPECT_EQ(sale[4], "3");
    ASSERT_TRUE(world.StepUntil([&] { return !returns.entries.empty(); }, 10));
    world.Step();
    EXPECT_EQ(bread->curSum, 2);
    EXPECT_EQ(bread->sumTex->text, "×2");
    EXPECT_TRUE(dialog.gameObject().ActiveInHierarchy());
    EXPECT_EQ(dialog.curSellSum, 2);
    EXPECT_EQ(dialog.goodsSumTex->text, "×2");
    ASSERT_TRUE(world.StepUntil([&] { return hud->curGreenBackSum == cash; }, 5));
    UiMainInterface* view = hud->GetUiMainInterface();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return view->greenBackSumText->text == UiMainInterface::FormatMoney(cash, false); }, 5))
        << view->greenBackSumText->text;

    // The exit button closes the window through the HUD.
    engine::Ref<WarehouseInterface> held(&window);
    // The background beside the panel hides the dialog.
    const engine::Rect mask = dialog.maskButton->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vector2 beside{mask.x + 10, mask.y + mask.height / 2};
    const auto hits = engine::EventSystem::RaycastAll(beside);
    ASSERT_FALSE(hits.empty());
    ASSERT_EQ(&hits.front()->gameObject(), &dialog.maskButton->gameObject());
    Tap(beside);
    EXPECT_FALSE(dialog.gameObject().ActiveSelf());
    ASSERT_TRUE(TapButton(window.exitButton.Get()));
    world.Seconds(0.5);
    EXPECT_FALSE(held);
}

}  // namespace
