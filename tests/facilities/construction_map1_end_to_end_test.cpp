// A construction on the shipped map 1, logged in over the scripted game server: a tap on the
// roof of the unbuilt triple_room_3 opens the construction page, its build button asks the
// server, the server's record turns the page to its countdown, and closing the page leaves
// the countdown over the area.
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "facilities/BuildingAreaPage.h"
#include "facilities/SuperpositionEarnings.h"
#include "hud/ServiceUpManage.h"
#include "support/BusRecorder.h"
#include "support/PollUntil.h"
#include "tests/facilities/Map1ScreenFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

class Map1Construction : public map1test::Map1Screen {
protected:
    // A point of the screen where the roof's tap area is hit and no control covers it.
    std::optional<engine::Vector2> RoofOnScreen(const engine::SceneObject& roof) {
        engine::Camera* cam = engine::Camera::Main();
        if (!cam) return std::nullopt;
        const int mask = engine::Layers::GetMask("Region", "Water", "CarAndBoat");
        for (float y = 200; y <= 1800; y += 40)
            for (float x = 40; x <= 1040; x += 40) {
                const auto hit = engine::Physics::Raycast(cam->ScreenPointToRay(engine::Vector2{x, y}), 1000, mask);
                if (!hit || !hit->object || hit->object->transform().Parent() != &roof.transform()) continue;
                engine::InputInjector::PointerMove({x, y});
                world.Step();
                if (!engine::EventSystem::IsPointerOverUI()) return engine::Vector2{x, y};
            }
        return std::nullopt;
    }
    testsupport::BusRecorder started{GameEvents::Msg_unlockRegionSuccess};
};

TEST_F(Map1Construction, ARoofTapBuildsAnAreaAndItsCountdownStaysOverTheMap) {
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    // Short of cash at login, the roof says it cannot be built; it opens the offer all the same.
    engine::SceneObject* roof = engine::SceneObject::Find("triple_room_3|CanNotBuild");
    ASSERT_NE(roof, nullptr);
    const std::optional<engine::Vector2> at = RoofOnScreen(*roof);
    ASSERT_TRUE(at) << "the roof of triple_room_3 is not on the screen";
    Tap(*at);
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->buildingAreaPage); }, 5));
    BuildingAreaPage* page = hud->buildingAreaPage.Get();
    EXPECT_EQ(page->curAreaName, "triple_room_3");
    EXPECT_TRUE(page->isBuild);
    // The page keeps the tapped part of the roof.
    ASSERT_TRUE(page->buildTr);
    EXPECT_EQ(page->buildTr->transform().Parent(), &roof->transform());
    EXPECT_EQ(page->buildCostText->text, "7,500");
    world.Seconds(0.3);

    // The player has what it takes.
    hud->curGreenBackSum = 100000;
    hud->oxygenMaxSum = hud->curOxygenVal + 100;
    world.Step();
    ASSERT_TRUE(page->isOnClickBuild);
    const int64_t finish = GlobalDataManater::Instance().GetCurServerTimeStamp() + 600;
    server.Reply("7021", {{"a022", "7021", worldtest::RegionRecord("117", 0, 0, finish).dump(), worldtest::LevelData().dump()},
                          {"a00a", "28705", "0", "0"}});
    ASSERT_TRUE(TapButton(page->buildBut.Get()));
    ASSERT_TRUE(testsupport::PollUntil([&] { return Received("7021") == 1; }, 10));
    EXPECT_EQ(ReceivedOf("7021")[0], (std::vector<std::string>{"7021", "117"}));
    ASSERT_TRUE(testsupport::PollUntil([&] { return started.Count(GameEvents::Msg_unlockRegionSuccess) > 0 || socket->QueuedLines() > 0; }, 10));
    ASSERT_TRUE(world.StepUntil([&] { return !page->isBuild; }, 5));
    EXPECT_TRUE(page->buildingLayout->gameObject().ActiveInHierarchy());
    // Ten minutes at most are left, as the server's record says.
    const std::string& shown = page->countdownText->text;
    EXPECT_TRUE(shown == "(00:10:00)" || shown.starts_with("(00:09:")) << shown;

    // Closing the page leaves the countdown over the area.
    ASSERT_TRUE(page->maskBut->Click());
    world.Step();
    EXPECT_FALSE(hud->buildingAreaPage);
    engine::Transform* label = hud->transform().Find("triple_room_3");
    ASSERT_NE(label, nullptr);
    auto* countdown = label->gameObject().GetComponent<SuperpositionEarnings>();
    ASSERT_NE(countdown, nullptr);
    world.Step();
    const std::string& left = countdown->sumText->text;
    EXPECT_TRUE(left == "00:10:00" || left.starts_with("00:09:")) << left;
}

}  // namespace
