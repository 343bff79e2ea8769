/*
 * Adds cash through the debug console's own buttons and checks the round trip: the prefilled
 * command reaches the test server, and its scripted reply changes the map's cash and the HUD
 * figure.
 */
#include "tests/devtools/Map1ConsoleFixture.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "hud/UiMainInterface.h"
#include "world/MapData.h"

namespace consoletest {

void Map1ConsoleScreen::AddCashThroughConsole(ServiceUpManage& hud) {
    ASSERT_TRUE(hud.curMapData);
    UiMainInterface* view = hud.uiMainInterface.Get();
    ASSERT_TRUE(view && view->greenBackSumText);
    engine::Button* open = ButtonAt("DebugCanvas/OpenBtn");
    ASSERT_NE(open, nullptr) << "the console's button is shown";
    ASSERT_TRUE(TapButton(open)) << "the open button shows above the HUD";
    auto* line = At<engine::InputField>("DebugCanvas/ModWindow/InputField");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "AddCash||100000");

    // The reply carries the new total, not the amount added, and is set before the tap that sends
    // the request. Its cast drops any fraction, so the exact match awaited below needs a whole
    // starting balance.
    const double cash = hud.curMapData->CashNum + 100000;
    server.Reply("0000", {{"a020", "0", "1", std::to_string(static_cast<long long>(cash)),
                           std::to_string(hud.curMapData->StarNum)}});
    ASSERT_TRUE(TapButton(ButtonAt("DebugCanvas/ModWindow/OkBtn")));
    ASSERT_TRUE(server.WaitForRequests(1, 5));
    ASSERT_TRUE(TakeInUntil([&] { return hud.curMapData->CashNum == cash; }));
    EXPECT_EQ(ReceivedOf("0000"), (std::vector<std::vector<std::string>>{{"0000", "AddCash||100000"}}));
    world.Step(3);
    EXPECT_DOUBLE_EQ(hud.curMapData->CashNum, cash);
    // Needs a zero thousands group in the total, as 5000 + 100000 gives 105,000.
    EXPECT_NE(view->greenBackSumText->text.find(",000"), std::string::npos) << view->greenBackSumText->text;
}

}  // namespace consoletest
