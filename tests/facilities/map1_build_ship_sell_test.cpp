// Map 1 played through its buttons, logged in over the scripted game server: the facilities
// window's build row opens the construction page and the server's record leaves a countdown
// over the map; the trucks button opens the order board, an order ships and its truck runs
// down the main screen's panel until the arrival the server gave; the warehouse sells bread and
// the cash counter shows the server's new value.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/AIActionEventType.h"
#include "characters/AIActionMessage.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "facilities/BuildingAreaPage.h"
#include "facilities/FacilitiesManagement.h"
#include "facilities/SingleFacilityItem.h"
#include "facilities/SuperpositionEarnings.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "production/OrderInterface.h"
#include "production/TruckSchedule.h"
#include "production/WarehouseGoodsItem.h"
#include "production/WarehouseInterface.h"
#include "production/WarehouseSalesInterface.h"
#include "support/BusRecorder.h"
#include "support/PollUntil.h"
#include "tests/facilities/Map1ScreenFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"

namespace {

class Map1BuildShipSell : public map1test::Map1Screen {
protected:
    static SingleFacilityItem* RowOf(FacilitiesManagement& window, const std::string& kind) {
        engine::Transform* rows = window.RowParent(0);
        for (int i = 0; rows && i < rows->ChildCount(); ++i)
            if (auto* row = rows->GetChild(i)->gameObject().GetComponent<SingleFacilityItem>(); row && row->curName == kind)
                return row;
        return nullptr;
    }
    // A tap on a page's background beside its panel, where only the background is hit.
    bool TapBeside(const engine::Button* mask) {
        if (!mask) return false;
        const engine::Rect r = mask->GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Vector2 at{r.x + 10, r.y + r.height / 2};
        const auto hits = engine::EventSystem::RaycastAll(at);
        if (hits.empty() || &hits.front()->gameObject() != &mask->gameObject()) return false;
        Tap(at);
        return true;
    }
    // The truck messages of one kind for truck 1.
    size_t TruckOne(AIActionEventType kind) const {
        size_t n = 0;
        for (const auto& e : actions.entries) {
            if (e.args.size() < 2 || AIActionMessage::Kind(e.args) != static_cast<int>(kind)) continue;
            const int* truck = std::any_cast<int>(&e.args[1]);
            n += truck && *truck == 1;
        }
        return n;
    }
    testsupport::BusRecorder actions{GameEvents::Msg_AIActionEvent};
};

TEST_F(Map1BuildShipSell, ABuildRowStartsACountdownAnOrderShipsByTruckAndASaleSetsTheCash) {
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    UiMainInterface* view = hud->GetUiMainInterface();
    ASSERT_NE(view, nullptr);
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    ASSERT_NE(map, nullptr);
    const std::string mapId = GlobalDataManater::Instance().CurMapId();

    // ---- The facilities button, the triple rooms' build row and the construction page ----
    // The player has the cash and the power the room takes: its row's button takes the tap.
    hud->curGreenBackSum = 100000;
    hud->oxygenMaxSum = hud->curOxygenVal + 100;
    world.Step();
    ASSERT_TRUE(TapButton(view->facilitiesButton.Get()));
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->facilitiesManagement); }, 5));
    FacilitiesManagement* window = hud->facilitiesManagement.Get();
    world.Seconds(0.3);
    SingleFacilityItem* triple = RowOf(*window, "triple_room");
    ASSERT_NE(triple, nullptr);
    ASSERT_TRUE(TapButton(triple->buildButton.Get()));
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->buildingAreaPage); }, 5));
    BuildingAreaPage* page = hud->buildingAreaPage.Get();
    EXPECT_EQ(page->curAreaName, "triple_room_3");
    EXPECT_TRUE(page->isBuild);
    world.Seconds(0.3);
    EXPECT_FALSE(hud->facilitiesManagement);

    // The server answers the build with the area's record: ten minutes.
    ASSERT_TRUE(page->isOnClickBuild);
    const int64_t finish = GlobalDataManater::Instance().GetCurServerTimeStamp() + 600;
    server.Reply("7021", {{"a022", "7021", worldtest::RegionRecord("117", 0, 0, finish).dump(), worldtest::LevelData().dump()},
                          {"a00a", "28705", "0", "0"}});
    ASSERT_TRUE(TapButton(page->buildBut.Get()));
    ASSERT_TRUE(TakeInAnswer("7021", 0));
    EXPECT_EQ(ReceivedOf("7021"), (std::vector<std::vector<std::string>>{{"7021", "117"}}));
    ASSERT_TRUE(world.StepUntil([&] { return !page->isBuild; }, 5));
    EXPECT_TRUE(page->buildingLayout->gameObject().ActiveInHierarchy());

    // Closed, the page leaves the countdown over the area.
    ASSERT_TRUE(TapBeside(page->maskBut.Get()));
    world.Step();
    EXPECT_FALSE(hud->buildingAreaPage);
    engine::Transform* label = hud->transform().Find("triple_room_3");
    ASSERT_NE(label, nullptr);
    auto* countdown = label->gameObject().GetComponent<SuperpositionEarnings>();
    ASSERT_NE(countdown, nullptr);
    world.Step();
    const std::string left = countdown->sumText->text;
    EXPECT_TRUE(left == "00:10:00" || left.starts_with("00:09:")) << left;

    // ---- The trucks button, the order board and a shipment ----
    // One order in the board's first slot: five loaves for it, two of which it takes.
    map->orderData.clear();
    OrderData slot;
    slot.sendId = "0";
    slot.orderId = "1";
    slot.effectiveTime = "0";
    slot.carriageId = "0";
    slot.timeRemaining = 0;
    map->orderData.push_back(slot);
    map->orderTransportDataLs.clear();
    map->MaterialDic.clear();
    map->MaterialDic["201"] = "0|5";
    TruckSchedule* trucks = TruckSchedule::Current();
    ASSERT_NE(trucks, nullptr);
    ASSERT_GE(trucks->SlotCount(), 1);
    ASSERT_FALSE(trucks->isInTransit[0]);

    engine::Transform* trucksTf = view->transform().Find("RightLowerInterface/TrucksButton");
    ASSERT_NE(trucksTf, nullptr) << "the main screen has no trucks button";
    ASSERT_TRUE(TapButton(trucksTf->gameObject().GetComponent<engine::Button>()));
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->CurOrderInterface()); }, 5));
    OrderInterface* board = hud->CurOrderInterface();
    world.Seconds(0.5);
    EXPECT_EQ(board->curOrderId, "1");
    ASSERT_TRUE(board->shipmentsBut && board->shipmentsBut->interactable);

    // The server takes the loaves and starts truck 1 on a trip of the order's two minutes.
    const int64_t arrival = GlobalDataManater::Instance().GetCurServerTimeStamp() + 120;
    server.Reply("704b", {{"a00a", "28747", "0", "2", "101", mapId + "#201#0#3", "106",
                           mapId + "#1#0#" + std::to_string(arrival)}});
    ASSERT_TRUE(TapButton(board->shipmentsBut.Get()));
    ASSERT_TRUE(TakeInAnswer("704b", 0));
    ASSERT_EQ(Received("704b"), 1u);
    const std::vector<std::string> shipped = Last("704b");
    ASSERT_EQ(shipped.size(), 6u);
    EXPECT_EQ(shipped[2], mapId);
    EXPECT_EQ((std::vector<std::string>(shipped.begin() + 3, shipped.end())), (std::vector<std::string>{"0", "1", "0"}));
    world.Step(2);
    EXPECT_FALSE(hud->CurOrderInterface());
    ASSERT_TRUE(trucks->isInTransit[0]);
    EXPECT_EQ(map->MaterialDic["201"], "0|3");

    // On the virtual clock the truck runs down its track and its bar fills, until the arrival.
    const float startFill = trucks->truckProgressBarRt[0]->fillAmount;
    const float startY = trucks->truckRt[0]->anchoredPosition.y;
    EXPECT_LT(startFill, 0.1f);
    world.Seconds(60);
    ASSERT_TRUE(trucks->isInTransit[0]);
    const float halfFill = trucks->truckProgressBarRt[0]->fillAmount;
    EXPECT_NEAR(halfFill, 0.5f, 0.05f);
    EXPECT_LT(trucks->truckRt[0]->anchoredPosition.y, startY);
    EXPECT_EQ(TruckOne(AIActionEventType::SendTruck), 1u);
    EXPECT_EQ(TruckOne(AIActionEventType::CallTruckBack), 0u);
    world.Seconds(55);
    ASSERT_TRUE(trucks->isInTransit[0]);
    EXPECT_GT(trucks->truckProgressBarRt[0]->fillAmount, halfFill);
    ASSERT_TRUE(world.StepUntil([&] { return !trucks->isInTransit[0]; }, 10));
    EXPECT_TRUE(map->orderTransportDataLs.empty());
    EXPECT_EQ(TruckOne(AIActionEventType::CallTruckBack), 1u);

    // ---- The warehouse sells bread and the cash counter shows the server's value ----
    const std::optional<engine::Vector2> storehouse = RegionOnScreen("storehouse");
    ASSERT_TRUE(storehouse) << "the storehouse is not on the screen";
    Tap(*storehouse);
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->warehouseInterface); }, 5));
    WarehouseInterface& warehouse = *hud->warehouseInterface.Get();
    world.Seconds(0.3);
    ASSERT_EQ(warehouse.goodsItems.size(), 1u);
    WarehouseGoodsItem* bread = warehouse.goodsItems[0].Get();
    ASSERT_EQ(bread->goodsId, "201");
    ASSERT_TRUE(TapButton(bread->linkUpButton.Get()));
    world.Step();
    ASSERT_TRUE(warehouse.warehouseSalesInterface);
    WarehouseSalesInterface& dialog = *warehouse.warehouseSalesInterface.Get();
    EXPECT_EQ(dialog.curSellSum, 3);
    const double cash = map->CashNum + 60;
    server.Reply("7043", {{"a00a", "28739", "0", "2", "101", mapId + "#201#0#0", "100",
                           mapId + "#0#" + std::to_string(static_cast<long long>(cash))}});
    ASSERT_TRUE(TapButton(dialog.sellButton.Get()));
    ASSERT_TRUE(TakeInAnswer("7043", 0));
    const std::vector<std::string> sale = Last("7043");
    ASSERT_EQ(sale.size(), 5u);
    EXPECT_EQ(sale[2], mapId);
    EXPECT_EQ(sale[3], "201");
    EXPECT_EQ(sale[4], "3");
    ASSERT_TRUE(world.StepUntil([&] { return hud->curGreenBackSum == cash; }, 5));
    ASSERT_TRUE(world.StepUntil([&] { return view->greenBackSumText->text == UiMainInterface::FormatMoney(cash, false); }, 5))
        << view->greenBackSumText->text;
}

}  // namespace
