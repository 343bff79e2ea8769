// The main screen on the shipped map 1, end to end: logged in over the scripted game server, the
// map scene's own HUD shows the view; a tap on a region opens its area panel, its level-up
// button sends "7022" for the selected facility, and the cash counter shows the value the
// server answers with.
#include <gtest/gtest.h>

#include <string>

#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "facilities/GoodsProperty.h"
#include "hud/ServiceType.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "tests/world/Map1Fixture.h"
#include "world/MapData.h"
#include "world/ModelManager.h"

namespace {

class Map1MainScreen : public map1test::Map1World {
protected:
    ~Map1MainScreen() override {
        ServiceUpManage::instance.Reset();
        UiMainInterface::instance.Reset();
    }

    void Tap(engine::Vector2 at) {
        engine::InputInjector::PointerDown(at);
        world.Step();
        engine::InputInjector::PointerUp(at);
        world.Step();
    }
    size_t Received(const std::string& id) const {
        size_t n = 0;
        for (const auto& r : server.Received()) n += !r.empty() && r[0] == id;
        return n;
    }
};

TEST_F(Map1MainScreen, ATapOnARegionOpensItsPanelAndAnUpgradeShowsTheServersCash) {
    engine::Screen::SetSize(1080, 1920);
    // Requests the client waits for are answered with the request id's number in the second
    // field: the special market's state at map load (0x703d), the upgrade (0x7022) with the
    // map's cash after paying for it.
    server.Reply("703d", {{"a00a", "28733", "0", "0"}});
    server.Reply("7022", {{"a00a", "28706", "0", "0"}, {"a020", "0", "1", "123456.5", "2"}});
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    ASSERT_TRUE(LoadMap1(bus));

    // The scene's HUD, its view and the map's figures.
    ServiceUpManage* hud = nullptr;
    ASSERT_TRUE(world.StepUntil([&] {
        hud = ServiceUpManage::instance.Get();
        return hud && hud->uiMainInterface && hud->isKeyDown;
    }, 10));
    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_TRUE(view->greenBackSumText);
    world.Step(3);
    const std::string cashBefore = view->greenBackSumText->text;
    EXPECT_FALSE(cashBefore.empty());
    EXPECT_NE(cashBefore, "123,456.5");

    // A tap on the map where no control covers it and an open region with facilities is shown:
    // the first such point of a grid over the screen's middle.
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    auto& tables = Manager::ExcelDataHelper::Instance();
    const int mask = engine::Layers::GetMask("Region", "Water", "CarAndBoat");
    std::string tapped, areaId;
    engine::Vector2 at;
    for (float y = 500; y <= 1500 && tapped.empty(); y += 100)
        for (float x = 150; x <= 930 && tapped.empty(); x += 60) {
            engine::InputInjector::PointerMove({x, y});
            world.Step();
            if (engine::EventSystem::IsPointerOverUI()) continue;
            const auto found = engine::Physics::Raycast(cam->ScreenPointToRay({x, y, 0}), 1000, mask);
            if (!found || !found->object || found->object->Tag() != "Region") continue;
            const std::string name = found->object->Name();
            const RowData* row = tables.GetRow("SceneArea", std::vector<std::string>{"scene_id", "1", "area_id", name});
            const ItemDetailsList* items = hud->GetItemInfo(name);
            if (!row || !items || items->empty() || name == "manager_area" || name == "storehouse") continue;
            tapped = name;
            areaId = tables.GetValue(row, "id");
            at = {x, y};
        }
    ASSERT_FALSE(tapped.empty());
    Tap(at);
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->goodsProperty); }, 5));
    EXPECT_NE(hud->serviceType, ServiceType::nullPage);

    // Its level-up button upgrades the region's first facility: area id, facility id = id x 100.
    ASSERT_TRUE(engine::UiDriver::ClickButton(
        "Canvas/ServiceUpManage/FunctionInterface/goodsproperty(Clone)/PageLayout/Lower/LevelUpButton"));
    ASSERT_TRUE(world.StepUntil([&] { return Received("7022") == 1; }, 10));
    const auto& sent = server.Received();
    std::vector<std::string> upgrade;
    for (const auto& r : sent)
        if (!r.empty() && r[0] == "7022") upgrade = r;
    ASSERT_GE(upgrade.size(), 3u);
    EXPECT_EQ(upgrade[1], areaId);
    EXPECT_EQ(upgrade[2], std::to_string(std::stoi(areaId) * 100));

    // The cash counter shows what the server answered.
    ASSERT_TRUE(world.StepUntil([&] { return view->greenBackSumText->text == "123,456.5"; }, 10));
    EXPECT_EQ(GlobalDataManater::Instance().GetCurMapData()->StarNum, 2);
}

}  // namespace
