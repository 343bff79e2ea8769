// The gold vault on map 1, logged in over the scripted game server: the main screen's vault
// button opens it, the extraction waits for an advertisement the host plays, goes out with its
// advertisement report, and the gold counter shows the figure the server answers with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "engine/host/DesktopHost.h"
#include "engine/ui/Text.h"
#include "facilities/GoldReservesPage.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "support/PollUntil.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace {

class Map1Vault : public map1test::Map1Screen {};

TEST_F(Map1Vault, TheVaultButtonOpensTheVaultWhichIsExtractedAfterAnAdvertisement) {
    engine::DesktopHost& host = HostPlayingAdvertisements();

    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(TapButton(view->selectMapButton2.Get()));
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->goldReservesPage); }, 5));
    GoldReservesPage* page = hud->goldReservesPage.Get();
    world.Step(2);

    // The server books the vault's gold into the account: the player's gold becomes 250.
    server.Reply("7026", {{"a010", "28710", "1", "gold", "250"}});
    ASSERT_TRUE(TapButton(page->extractButton.Get()));
    // The advertisement plays to its end; then the extraction goes out.
    ASSERT_TRUE(world.StepUntil([&] { return !page->isConversion; }, 5));
    EXPECT_EQ(host.Calls().empty(), false);
    ASSERT_TRUE(testsupport::PollUntil([&] { return ReceivedOf("7026").size() == 1; }, 10));
    EXPECT_EQ(ReceivedOf("7026")[0], (std::vector<std::string>{"7026", ""}));
    ASSERT_TRUE(testsupport::PollUntil([&] { return ReceivedOf("7052").size() == 1; }, 10));
    EXPECT_EQ(ReceivedOf("7052")[0], (std::vector<std::string>{"7052", "0", "4"}));
    ASSERT_TRUE(TakeInUntil([&] { return GlobalDataManater::Instance().GoldNum() == 250; }));
    ASSERT_TRUE(world.StepUntil([&] { return view->goldText->text == "250"; }, 5, 200));
    EXPECT_EQ(hud->goldReservesPage.Get(), page);
    // The answer was the vault's: held until then, and never taken for the main task's.
    EXPECT_TRUE(hud->resendSendSave.sendType.empty());
    EXPECT_FALSE(world.Log().Contains("Msg_updateMapValue 7026 has no page TaskManagement"));
}

}  // namespace
