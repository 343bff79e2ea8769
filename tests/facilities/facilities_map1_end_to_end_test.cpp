// Map 1's facilities end to end, logged in over the scripted game server: a served guest's
// service bar asks for its income and shows the server's amount, a tap opens the restaurant's
// panel, a slot is upgraded through its level-up button, and a recipe dragged onto a free line
// is made on the virtual clock and collected from the tray.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "facilities/EventProgressBar.h"
#include "facilities/GoodsAttribute.h"
#include "facilities/GoodsProperty.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "production/Drag.h"
#include "production/ItemsBox.h"
#include "production/ProductionInterface.h"
#include "support/BusRecorder.h"
#include "support/PollUntil.h"
#include "tests/facilities/Map1ScreenFixture.h"
#include "world/MapData.h"

namespace {

class Map1Facilities : public map1test::Map1Screen {
protected:
    // Answers taken in so far to this request: the income message for "7025", the server
    // return with the request's id for the others.
    size_t Answered(const std::string& id) const override {
        if (id == "7025") return incomes.entries.size();
        return Map1Screen::Answered(id);
    }

    testsupport::BusRecorder incomes{GameEvents::Msg_immediaIncomeSuccess};
};

TEST_F(Map1Facilities, ABarsIncomeASlotUpgradeAndARecipeMadeAndCollected) {
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);

    // A guest served in the restaurant: its bar fills, asks for the income with its index and
    // shows the amount the server answers with.
    const int index = hud->ProgressIndex;
    server.Reply("7025", {{"a00a", "28709", "0", "0"}, {"a025", "0", "1", "2", "104", "321", std::to_string(index)}});
    engine::SceneObject& guest = engine::SceneObject::Create("guest");
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_CreateEventProgressBar,
                                      {engine::Ref<engine::SceneObject>(&guest), 0.5, 2, std::string("104"), -1,
                                       std::any(), std::string(), std::string("none"), 1});
    ASSERT_TRUE(world.StepUntil([&] { return !hud->eventProgressesList.empty(); }, 3));
    EventProgressBar* bar = hud->eventProgressesList.back().Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(testsupport::PollUntil([&] { return Received("7025") == 1; }, 10));
    const auto& sent = server.Received();
    std::vector<std::string> income;
    for (const auto& r : sent)
        if (!r.empty() && r[0] == "7025") income = r;
    EXPECT_EQ(income, (std::vector<std::string>{"7025", "104", std::to_string(index)}));
    ASSERT_TRUE(TakeInAnswer("7025", 0));
    bool shown = false;
    for (int i = 0; i < 30 && !shown; ++i) {
        world.Step();
        engine::SceneObject* text = bar->sumTf.Get();
        shown = text && text->ActiveInHierarchy() && text->GetComponent<engine::Text>()->text.find("321") != std::string::npos;
    }
    EXPECT_TRUE(shown);

    // A tap on the restaurant opens its panel; the service tab shows the slots; the kitchen
    // (selected first) goes to level 2.
    GoodsProperty* panel = nullptr;
    GoodsAttribute* kitchen = nullptr;
    ASSERT_NO_FATAL_FAILURE(RaiseTheKitchen(*hud, panel, kitchen));
    ASSERT_TRUE(world.StepUntil([&] { return kitchen->CurLevel() == 2; }, 5));
    world.Seconds(0.3);
    EXPECT_EQ(panel->selectLevelText->text, "LV.2");

    // The production tab shows the manufacture window; the bread goes onto the first line.
    // The start is answered with the restaurant's lines: the bread, done in 5 s.
    auto region = GlobalDataManater::Instance().GetRegion("restaurant");
    ASSERT_NE(region, nullptr);
    const int64_t now = GlobalDataManater::Instance().GetCurServerTimeStamp();
    const std::string lines = "{\"id\":\"" + region->RegionId + "\",\"line\":[{\"r\":\"1001\",\"t\":" +
                              std::to_string(now + 5) + "}]}";
    server.Reply("7045", {{"a00a", "28741", "0", "1", "103", lines}});
    server.Reply("7046", {{"a00a", "28742", "0", "1", "103", "{\"id\":\"" + region->RegionId + "\",\"line\":[]}"}});
    ASSERT_TRUE(TapButton(panel->productionButton.Get()));
    world.Seconds(0.3);
    ProductionInterface* window = panel->CurProductionInterface.Get();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->gameObject().ActiveInHierarchy());
    ASSERT_EQ(window->curDrag.size(), 4u);
    Drag& bread = *window->curDrag[0].Get();
    ASSERT_EQ(bread.itemId, 201);
    const engine::Vector2 start = Centre(*bread.curRt);
    const engine::Vector2 drop = Centre(*window->boxRt[0]);
    world.DragPointer(start, drop);
    ASSERT_TRUE(TakeInAnswer("7045", 0));
    std::vector<std::string> start7045;
    for (const auto& r : server.Received())
        if (!r.empty() && r[0] == "7045") start7045 = r;
    ASSERT_GE(start7045.size(), 3u);
    EXPECT_EQ(start7045[2], "1001");
    world.Step(2);
    ASSERT_EQ(window->itemsBoxList[0]->itemId, 201);

    // On the virtual clock the bread moves to the tray; a tap there collects it.
    ASSERT_TRUE(world.StepUntil([&] { return window->completeAreaList[0]->itemId == 201; }, 8));
    EXPECT_LE(window->itemsBoxList[0]->itemId, 0);
    ItemsBox& tray = *window->completeAreaList[0].Get();
    Tap(Centre(*tray.GetComponent<engine::RectTransform>()));
    ASSERT_TRUE(TakeInAnswer("7046", 0));
    world.Step(2);
    EXPECT_LE(window->completeAreaList[0]->itemId, 0);
}

}  // namespace
