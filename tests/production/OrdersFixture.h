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

assettest::Files OrdersFiles();

// Map 1 at star 0 with `trucks` trucks; orders 1 (flour x3 and vegetables x2 for cash, 60 s),
// 2 (bread x1 for cash, diamonds and bricks, 100 s) and 3 (no requirement, 0 s).
worldtest::Tables& OrderTables(worldtest::Tables& t, int trucks = 2);

class OrdersTest : public hudtest::HudTest {
protected:
    OrdersTest();
    ~OrdersTest() override;
    void SetUp() override;

    void TearDown() override;

    template <class T>
    T& Child(engine::SceneObject& parent, const std::string& name) {
        auto& o = engine::SceneObject::Create(name, &parent.transform());
        if (!o.GetComponent<engine::RectTransform>()) o.AddComponent<engine::RectTransform>();
        return o.GetOrAddComponent<T>();
    }

    // Order records of the map: (order id, seconds to wait).
    void Orders(const std::vector<std::pair<std::string, double>>& records);
    void Trip(const std::string& truck, const std::string& slot, float left);
    void Stock(const std::string& id, int held);

    // The truck panel; started on the next frame.
    TruckSchedule& MakeTrucks(int slots = 3);

    void Install();

    // The board as the HUD opens it, past its first frame.
    OrderInterface& Open(const std::string& materialId = "");

    OrderTask& Slot(int position);
    bool Shown(engine::Component* c) const;
    bool Usable(const engine::Ref<engine::Button>& b) const;
    std::string SpriteName(engine::Image* image) const;
    std::vector<std::string> RowTexts() const;
    size_t CountLog(const std::string& part);
    std::string& SavedOrder();

    ServiceUpManage* hud = nullptr;
    worldtest::Tables tables;
    bool tablesWritten = false;
    bool tablesInstalled = false;
    int truckCount = 2;
    TruckSchedule* trucks = nullptr;
    OrderInterface* board = nullptr;
};

}  // namespace orderstest
