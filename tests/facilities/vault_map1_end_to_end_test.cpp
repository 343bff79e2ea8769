// The gold vault on map 1, logged in over the scripted game server: the main screen's vault
// button opens it, the extraction waits for an advertisement the host plays, goes out with its
// advertisement report, and the gold counter shows the figure the server answers with.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "engine/host/DesktopHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "facilities/GoldReservesPage.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "startup/platform/AdManager.h"
#include "support/PollUntil.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace {

class Map1Vault : public map1test::Map1Screen {
protected:
    // A finger on the middle of a shown button; false when another control is on top there.
    bool TapButton(const engine::Button* button) {
        if (!button || !button->gameObject().ActiveInHierarchy()) return false;
        const engine::Rect r = button->GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        const auto hits = engine::EventSystem::RaycastAll(at);
        if (hits.empty() || !hits.front()->gameObject().transform().IsChildOf(&button->transform())) return false;
        Tap(at);
        return true;
    }
    std::vector<std::vector<std::string>> ReceivedOf(const std::string& id) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : server.Received())
            if (!r.empty() && r[0] == id) out.push_back(r);
        return out;
    }
};

TEST_F(Map1Vault, TheVaultButtonOpensTheVaultWhichIsExtractedAfterAnAdvertisement) {
    auto bridge = std::make_unique<engine::DesktopHost>();
    engine::DesktopHost* host = bridge.get();
    engine::HostBridge::SetCurrent(std::move(bridge));
    host->SetDefaultAnswer("AdButton", engine::DesktopHost::Answer{"AdButtonCallBack", "0"});
    AdManager& ads = engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
    engine::SceneObject::KeepAcrossLoads(&ads.gameObject());
    ads.EnableTradPlus = false;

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
    EXPECT_EQ(host->Calls().empty(), false);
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
