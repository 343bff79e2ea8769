// The power capacity of the placed power-area models, and the camera move beside a point.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/DataManager.h"

namespace {

struct PowerAndCamera : hudtest::HudTest {
    ServiceUpManage* hud = nullptr;
    void SetUp() override {
        PackHud();
        hud = &MakeHud();
        world.Step();
    }
    void Placed(const std::string& region, int modelType, int level) {
        auto item = std::make_shared<ItemDetails>();
        item->ModelType = modelType;
        item->ModelLevel = level;
        item->RegionName = region;
        DataManager::Instance().MapDetails->MapItemDetails[region].push_back(item);
    }
};

}  // namespace

TEST_F(PowerAndCamera, PlacedPowerModelsOfThePowerKindAddTheirCapacity) {
    worldtest::Tables()
        .Row("Model", "301", {{"profit_type", "2"}, {"profit", "40"}})
        .Row("Model", "302", {{"profit_type", "2"}, {"profit", "25"}})
        .Row("Model", "303", {{"profit_type", "1"}, {"profit", "500"}})  // income, not power
        .Row("Model", "304", {{"profit", "70"}})                         // no kind: no capacity
        .Install();
    hud->oxygenMaxSum = 10;
    hud->OxygenRoomOxygenMax();  // no power area in the layout
    EXPECT_EQ(hud->oxygenMaxSum, 10);

    Placed("power_area", 301, 2);
    Placed("power_area", 302, 1);
    Placed("power_area", 302, 0);  // an empty slot
    Placed("power_area", 303, 1);
    Placed("power_area", 304, 1);
    Placed("power_area", 999, 1);  // no such model
    Placed("bar", 301, 1);         // another area
    hud->OxygenRoomOxygenMax();
    EXPECT_EQ(hud->oxygenMaxSum, 75);
}

TEST_F(PowerAndCamera, TheCameraMovesBesideThePointAndToSize10InThreeTenthsOfASecond) {
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_TRUE(cam);
    hud->ChangeCameraPosition(40, 0, 60);
    world.Step(4);  // 0.125 s of 0.3 s
    EXPECT_NE(cam->transform().Position().x, 11);
    EXPECT_GT(cam->orthographicSize, 10);
    world.Step(6);  // past 0.3 s
    const engine::Vector3 at = cam->transform().Position();
    EXPECT_FLOAT_EQ(at.x, 11);
    EXPECT_FLOAT_EQ(at.y, 20);
    EXPECT_FLOAT_EQ(at.z, 31);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10);
}
