#pragma once
// A HUD past its first frame with an order board built the way its template lays it out (six
// slot positions, three goods positions) and a truck panel of three trucks, over tables that
// each test writes: three orders of map 1 by default, one of them paying bricks (103).
#include <gtest/gtest.h>


#include <memory>
#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "core/UiDataManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/UiMainInterface.h"
#include "production/OrderInterface.h"
#include "production/OrderItem.h"
#include "production/OrderTask.h"
#include "production/TruckSchedule.h"
#include "support/BusRecorder.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/MapData.h"

namespace orderstest {

inline const char* kOrderItem = R"({"kind": "template", "root": {"name": "orderItem", "layer": "UI",
 "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}, {"type": "OrderItem"}],
 "children": [{"name": "Ico", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
  {"name": "Count", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}})";

inline const char* kSprites = R"([
 {"name": "icon_flour", "size": [64, 64]}, {"name": "icon_vegetables", "size": [64, 64]},
 {"name": "icon_bricks", "size": [64, 64]}, {"name": "icon_bread", "size": [64, 64]},
 {"name": "order_icon_a", "size": [90, 80]}, {"name": "order_icon_b", "size": [90, 80]},
 {"name": "narrator_a", "size": [200, 300]},
 {"name": "qw2_dd_icon_015_naozhong", "size": [60, 60]},
 {"name": "qw2_common_btn_007_anniu02", "size": [160, 60]}, {"name": "qw2_common_btn_007_anniu03", "size": [160, 60]}])";

inline assettest::Files OrdersFiles() {
    assettest::Files files = hudtest::ShippedHudFiles();
    hudtest::AddAtlasSprites(files, kSprites);
    files["Blueprints/orderItem.blueprint"] = kOrderItem;
    files["Excel/ExcelAsset/UILanguage.csv"] = "id,name,English,Chinese\n";
    return files;
}

// Map 1 at star 0 with `trucks` trucks; orders 1 (flour x3 and vegetables x2 for cash, 60 s),
// 2 (bread x1 for cash, diamonds and bricks, 100 s) and 3 (no requirement, 0 s).
inline worldtest::Tables& OrderTables(worldtest::Tables& t, int trucks = 2) {
    t.Row("SceneNumber", "1", {{"id", "1"}, {"star_id", "1"}})
        .Row("SceneStar", "1", {{"id", "1"}, {"star_id", "1"}, {"lv", "0"}, {"truck", std::to_string(trucks)}})
        .Row("SceneStar", "2", {{"id", "2"}, {"star_id", "2"}, {"lv", "0"}, {"truck", "9"}})
        .Row("Cost", "2000", {{"id", "2000"}, {"numValue", "20"}})
        .Row("Cost", "1000", {{"id", "1000"}, {"numValue", "2"}})
        .Row("SceneOrder", "1",
             {{"id", "1"}, {"string", "order_1"}, {"image", "narrator_a"}, {"icon", "order_icon_a"}, {"gold", "500"},
              {"zuan", "0"}, {"goods", ""}, {"goods_count", ""}, {"materials", "101#102"}, {"material_count", "3#2"},
              {"need_seconds", "60"}})
        .Row("SceneOrder", "2",
             {{"id", "2"}, {"string", "order_2"}, {"image", "narrator_a"}, {"icon", "order_icon_b"}, {"gold", "800"},
              {"zuan", "5"}, {"goods", "101#103"}, {"goods_count", "2#4"}, {"materials", "201"}, {"material_count", "1"},
              {"need_seconds", "100"}})
        .Row("SceneOrder", "3",
             {{"id", "3"}, {"string", "order_3"}, {"image", "narrator_a"}, {"icon", "order_icon_a"}, {"gold", "10"},
              {"zuan", "0"}, {"goods", ""}, {"goods_count", ""}, {"materials", ""}, {"material_count", ""},
              {"need_seconds", "0"}})
        .Row("Launguage", "l1", {{"id", "l1"}, {"name", "order_1"}, {"desc_English", "Bring me bread!"}, {"desc_Chinese", "x"}});
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
             {"101", "flour"}, {"102", "vegetables"}, {"103", "bricks"}, {"201", "bread"}})
        t.Row("MaterialFacade", id, {{"id", id}, {"icon_normal", "icon_" + name}});
    return t;
}

class OrdersTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        PackHud(OrdersFiles());
        hud = &MakeHud();
        ASSERT_TRUE(world.StepUntil([&] {
            return hud->curUiGray && hud->CurSpAtlas && hud->CurSpAtlas->GetSprite("order_icon_a") && hud->uiMainInterface;
        }, 60));
        GlobalDataManater::Instance().m_diamondNum = 100;
        GlobalDataManater::Instance().addId = 7;
    }

    void TearDown() override { Tutorial::TutorialManager::IsTutorial = false; }

    template <class T>
    T& Child(engine::SceneObject& parent, const std::string& name) {
        auto& o = engine::SceneObject::Create(name, &parent.transform());
        if (!o.GetComponent<engine::RectTransform>()) o.AddComponent<engine::RectTransform>();
        return o.GetOrAddComponent<T>();
    }

    // Order records of the map: (order id, seconds to wait).
    void Orders(const std::vector<std::pair<std::string, double>>& records) {
        Map().orderData.clear();
        for (size_t k = 0; k < records.size(); ++k) {
            OrderData d;
            d.sendId = std::to_string(k);
            d.orderId = records[k].first;
            d.effectiveTime = records[k].second > 0 ? "500" : "0";
            d.carriageId = "0";
            d.timeRemaining = records[k].second;
            Map().orderData.push_back(d);
        }
    }
    void Trip(const std::string& truck, const std::string& slot, float left) {
        OrderTransportData t;
        t.transportId = truck;
        t.sendId = slot;
        t.finishTime = left;
        t.isInTransit = left > 0;
        Map().orderTransportDataLs.push_back(t);
    }
    void Stock(const std::string& id, int held) { Map().MaterialDic[id] = "0|" + std::to_string(held); }

    // The truck panel; started on the next frame.
    TruckSchedule& MakeTrucks(int slots = 3) {
        if (!tablesInstalled) Install();
        auto& root = engine::SceneObject::Create("TruckSchedule", &hud->FunctionInterfaceTf->transform());
        root.SetActive(false);
        root.AddComponent<engine::RectTransform>();
        trucks = &root.AddComponent<TruckSchedule>();
        auto& panel = Child<engine::RectTransform>(root, "Panel");
        trucks->truckScheduleRt = &panel;
        trucks->progressBg = &Child<engine::Button>(panel.gameObject(), "Bg");
        for (int i = 0; i < slots; ++i) {
            auto& icon = Child<engine::RectTransform>(panel.gameObject(), "Truck" + std::to_string(i));
            auto& label = Child<engine::RectTransform>(icon.gameObject(), "Label");
            Child<engine::Text>(label.gameObject(), "Distance");
            icon.gameObject().SetActive(false);
            trucks->truckRt.emplace_back(&icon);
            auto& bar = Child<engine::Image>(panel.gameObject(), "Bar" + std::to_string(i));
            bar.gameObject().SetActive(false);
            trucks->truckProgressBarRt.emplace_back(&bar);
        }
        root.SetActive(true);
        // It stands in for the main screen's own panel, which is kept from starting.
        if (UiMainInterface* view = UiMainInterface::instance.Get()) {
            if (engine::RectTransform* own = view->truckSchedule.Get())
                if (auto* schedule = own->GetComponent<TruckSchedule>()) schedule->SetEnabled(false);
            view->truckSchedule = root.GetComponent<engine::RectTransform>();
        }
        return *trucks;
    }

    void Install() {
        if (!tablesWritten) OrderTables(tables, truckCount);
        tables.Install();
        tablesInstalled = true;
    }

    // The board as the HUD opens it, past its first frame.
    OrderInterface& Open(const std::string& materialId = "") {
        if (!tablesInstalled) Install();
        if (!trucks) MakeTrucks();
        hud->buildingMaterialsId = materialId;
        auto& root = engine::SceneObject::Create("OrderInterface(Clone)", &hud->FunctionInterfaceTf->transform());
        root.SetActive(false);
        root.AddComponent<engine::RectTransform>();
        board = &root.AddComponent<OrderInterface>();
        auto& tasks = Child<engine::RectTransform>(root, "Tasks");
        for (int i = 0; i < 6; ++i) {
            auto& position = Child<engine::Button>(tasks.gameObject(), "Task" + std::to_string(i));
            position.gameObject().AddComponent<engine::Image>();
            Child<engine::RectTransform>(position.gameObject(), "NotMet");
            Child<engine::RectTransform>(position.gameObject(), "Select").gameObject().SetActive(false);
            Child<engine::Image>(position.gameObject(), "Type");
            position.gameObject().AddComponent<OrderTask>();
            board->orderTasksRt.emplace_back(position.GetComponent<engine::RectTransform>());
        }
        auto& goods = Child<engine::RectTransform>(root, "Goods");
        for (int i = 0; i < 3; ++i) {
            auto& position = Child<engine::RectTransform>(goods.gameObject(), "Good" + std::to_string(i));
            Child<engine::Image>(position.gameObject(), "Ico");
            Child<engine::Text>(position.gameObject(), "Count");
            board->materialRt.emplace_back(&position);
        }
        board->rewardRt = &goods;
        board->itemsRt = &Child<engine::RectTransform>(root, "Items");
        auto button = [&](const std::string& name) {
            auto& b = Child<engine::Button>(root, name);
            b.gameObject().AddComponent<engine::Image>();
            return &b;
        };
        board->shipmentsBut = button("Ship");
        board->exitBut = button("Exit");
        board->refreshBut = button("Discard");
        board->atOnceBut = button("AtOnce");
        board->okBut = button("Ok");
        board->bgBut = button("Bg");
        auto& atOnceText = Child<engine::Text>(board->atOnceBut->gameObject(), "Text");
        atOnceText.gameObject().AddComponent<engine::Outline>();
        board->atOnceTex = &atOnceText;
        board->narratorIco = &Child<engine::Image>(root, "Narrator");
        board->dialogueTex = &Child<engine::Text>(root, "Dialogue");
        board->goldTex = &Child<engine::Text>(Child<engine::RectTransform>(root, "Gold").gameObject(), "Text");
        board->zuanTex = &Child<engine::Text>(Child<engine::RectTransform>(root, "Zuan").gameObject(), "Text");
        board->timeTex = &Child<engine::Text>(root, "Time");
        board->priceTex = &Child<engine::Text>(root, "Price");
        board->waitBgRt = &Child<engine::RectTransform>(root, "WaitBg");
        board->cancelPromptRt = &Child<engine::RectTransform>(root, "CancelPrompt");
        board->buildingHintRt = &Child<engine::RectTransform>(root, "Hint");
        board->buildingHintRt->gameObject().SetActive(false);
        board->sendLabelRt = &Child<engine::RectTransform>(root, "SendLabel");
        board->truckProgressIco = &Child<engine::Image>(Child<engine::RectTransform>(root, "TruckBar").gameObject(), "Fill");
        root.SetActive(true);
        hud->curOrderInterface = board;
        world.Step();
        return *board;
    }

    OrderTask& Slot(int position) { return *board->orderTasksRt.at(static_cast<size_t>(position))->GetComponent<OrderTask>(); }
    bool Shown(engine::Component* c) const { return c && c->gameObject().ActiveSelf(); }
    bool Usable(const engine::Ref<engine::Button>& b) const { return b && b->interactable; }
    std::string SpriteName(engine::Image* image) const { return image && image->sprite ? image->sprite->name : ""; }
    std::vector<std::string> RowTexts() const {
        std::vector<std::string> out;
        for (const auto& item : board->OrderItems())
            if (item) out.push_back(item->transform().GetChild(1)->gameObject().GetComponent<engine::Text>()->text);
        return out;
    }
    size_t CountLog(const std::string& part) {
        size_t n = 0;
        for (const auto& e : world.Log().Entries()) n += e.text.find(part) != std::string::npos;
        return n;
    }
    std::string& SavedOrder() { return UiDataManager::GetInstance().playerSaveData.orderIndex; }

    ServiceUpManage* hud = nullptr;
    worldtest::Tables tables;
    bool tablesWritten = false;
    bool tablesInstalled = false;
    int truckCount = 2;
    TruckSchedule* trucks = nullptr;
    OrderInterface* board = nullptr;
};

}  // namespace orderstest
