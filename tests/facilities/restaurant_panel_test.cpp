// Map 1's restaurant, as shipped: a tap on its region opens its area panel with its slots, and
// its kitchen is the slot that produces.
#include <gtest/gtest.h>

#include <string>

#include "core/GameEvents.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "facilities/GoodsAttribute.h"
#include "facilities/GoodsProperty.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "support/BusRecorder.h"
#include "tests/world/Map1Fixture.h"
#include "world/CameraController.h"
#include "world/ModelManager.h"

namespace {

class Map1Restaurant : public map1test::Map1World {
protected:
    ~Map1Restaurant() override {
        ServiceUpManage::instance.Reset();
        UiMainInterface::instance.Reset();
    }
    void Tap(engine::Vector2 at) {
        engine::InputInjector::PointerDown(at);
        world.Step();
        engine::InputInjector::PointerUp(at);
        world.Step();
    }
};

TEST_F(Map1Restaurant, ATapOnTheRestaurantOpensItsPanelWithItsThreeSlotsAndTheKitchenFirst) {
    engine::Screen::SetSize(1080, 1920);
    server.Reply("703d", {{"a00a", "28733", "0", "0"}});
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    ASSERT_TRUE(LoadMap1(bus));
    ServiceUpManage* hud = nullptr;
    ASSERT_TRUE(world.StepUntil([&] {
        hud = ServiceUpManage::instance.Get();
        return hud && hud->uiMainInterface && hud->isKeyDown;
    }, 10));
    world.Step(3);

    // The restaurant's centre on the screen, where no control covers the map.
    ModelManager* models = ModelManager::Instance.Get();
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_TRUE(models && cam);
    const engine::Vector3 at = cam->WorldToScreenPoint(models->GetRegionCentreByName("restaurant"));
    const engine::Vector2 tap{at.x, at.y};
    engine::InputInjector::PointerMove(tap);
    world.Step();
    ASSERT_FALSE(engine::EventSystem::IsPointerOverUI()) << at.x << "," << at.y;
    const int mask = engine::Layers::GetMask("Region", "Water", "CarAndBoat");
    const auto hit = engine::Physics::Raycast(cam->ScreenPointToRay(tap), 1000, mask);
    ASSERT_TRUE(hit && hit->object);
    ASSERT_EQ(hit->object->Name(), "restaurant");

    Tap(tap);
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->goodsProperty); }, 5));
    GoodsProperty* panel = hud->goodsProperty.Get();
    EXPECT_EQ(panel->GetAreaId(), 104);
    EXPECT_EQ(panel->gameObject().Name(), "goodsproperty(Clone)");
    engine::RectTransform* content = panel->contentTf.Get();
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->transform().ChildCount(), 3);
    // Server levels 1, 2, 1; the kitchen sorts first and is the producing slot.
    const int levels[] = {1, 2, 1};
    const int producing[] = {1, 0, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* tile = content->transform().GetChild(i)->gameObject().GetComponent<GoodsAttribute>();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->goodsUpData->facilitiesId, 10400 + i);
        EXPECT_EQ(tile->CurLevel(), levels[i]);
        EXPECT_EQ(tile->goodsUpData->productPower > 0, producing[i] == 1);
        EXPECT_FALSE(tile->IsMaxVal());
    }
    EXPECT_EQ(panel->selectLevelText->text, "LV.1");
    EXPECT_TRUE(panel->promptProductionButton->ActiveInHierarchy());
}

}  // namespace
