// Map 1's restaurant, as shipped: a tap on its region opens its area panel with its slots, and
// its kitchen is the slot that produces.
#include <gtest/gtest.h>

#include <optional>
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
#include "production/ProductionInterface.h"
#include "hud/UiMainInterface.h"
#include "support/BusRecorder.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace {

using Map1Restaurant = map1test::Map1Screen;

TEST_F(Map1Restaurant, ATapOnTheRestaurantOpensItsPanelWithItsThreeSlotsAndTheKitchenFirst) {
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);

    const std::optional<engine::Vector2> found = RegionOnScreen("restaurant");
    ASSERT_TRUE(found) << "the restaurant is not on the screen";
    const engine::Vector2 tap = *found;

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
    // The restaurant makes goods: its manufacture window is opened for the area; its cooks are
    // short on the shipped map, so the staff tab comes first and the window stays collapsed.
    ProductionInterface* window = panel->CurProductionInterface.Get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(panel->CurAreaData()->isOpenHire, 1);
    EXPECT_FALSE(window->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(world.Log().Contains("点击了员工人数"));
    EXPECT_EQ(window->curAreaId, 104);
    EXPECT_EQ(window->areaName, "restaurant");
    EXPECT_EQ(window->curDrag.size(), 4u);
    EXPECT_EQ(window->productivityPerSecond, 1);  // the kitchen at level 1
    EXPECT_EQ(panel->upperTf->transform().LocalScale().y, 0);
    EXPECT_EQ(panel->selectLevelText->text, "LV.1");
    EXPECT_TRUE(panel->promptProductionButton->ActiveInHierarchy());
    // The kitchen's second level is priced and the map's power area leaves room for it, so
    // the shipped cash pays for it.
    EXPECT_EQ(panel->costText->text, "400");
    EXPECT_EQ(panel->oxygenText->text, "3+<color=#fc4716>3</color>");
    world.Seconds(0.2);
    EXPECT_GT(hud->oxygenMaxSum, hud->curOxygenVal + 3);
    EXPECT_TRUE(panel->IsLevelUp());
    EXPECT_TRUE(panel->levelUpButton->IsUsable());
}

// With its cooks hired the restaurant opens on its manufacture window: the panel's parts fold,
// the production tab takes the active look, and the tabs stay where a finger reaches them.
TEST_F(Map1Restaurant, WithItsCooksHiredTheRestaurantOpensOnItsManufactureWindow) {
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    hud->CompareAreaEmployeeAttribute("restaurant")->isOpenHire = 0;
    const std::optional<engine::Vector2> found = RegionOnScreen("restaurant");
    ASSERT_TRUE(found);
    Tap(*found);
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->goodsProperty); }, 5));
    GoodsProperty* panel = hud->goodsProperty.Get();
    ProductionInterface* window = panel->CurProductionInterface.Get();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(world.Log().Contains("点击了员工人数"));
    EXPECT_EQ(panel->upperTf->transform().LocalScale().y, 0);
    EXPECT_EQ(panel->lowerTf->transform().LocalScale().y, 0);
    EXPECT_TRUE(panel->productionButton->gameObject().ActiveInHierarchy());
    EXPECT_EQ(panel->productionTabImage->color, engine::Color(1.0f, 0.8f, 0.3f, 1));
    EXPECT_NE(panel->productionTabImage->color, panel->serviceTabImage->color);
    EXPECT_EQ(panel->serviceTabImage->color, panel->employeeTabImage->color);

    // The service tab, tapped where it shows, brings the parts back and folds the window.
    world.Seconds(0.3);
    const engine::Rect r = panel->serviceButton->GetComponent<engine::RectTransform>()->ScreenRect();
    Tap({r.x + r.width / 2, r.y + r.height / 2});
    world.Seconds(0.3);
    EXPECT_EQ(panel->upperTf->transform().LocalScale().y, 1);
    EXPECT_FALSE(window->gameObject().ActiveInHierarchy());
}

}  // namespace
