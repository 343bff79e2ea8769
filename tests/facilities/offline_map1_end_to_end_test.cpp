// Coming back to map 1 after time away, logged in over the scripted game server: the login
// brings the map's offline record, the popup shows the server's figures and the staff that
// left, a ×2 is watched through the host's advertisement and claimed, and a dismissal the
// server makes by itself later shows its notice.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "facilities/OfflineEarnings.h"
#include "hud/ServiceUpManage.h"
#include "staff/OnlineDepartureInterface.h"
#include "support/PollUntil.h"
#include "tests/facilities/Map1ScreenFixture.h"
#include "world/MapData.h"

namespace {

class Map1Offline : public map1test::Map1Screen {
protected:
    // The notice of staff the server dismissed, once the HUD shows one.
    OnlineDepartureInterface* Notice(ServiceUpManage& hud) const {
        for (int i = 0; i < hud.transform().ChildCount(); ++i)
            if (auto* n = hud.transform().GetChild(i)->gameObject().GetComponent<OnlineDepartureInterface>()) return n;
        return nullptr;
    }
};

TEST_F(Map1Offline, TheOfflineRecordIsShownAndClaimedTwiceAfterAnAdvertisement) {
    HostPlayingAdvertisements();

    // Away 27:05:09; 1500 kept; the restaurant's day worker left.
    afterLogin = {{"a028", "7000", "1", "97509", "1500", "1", "104", "0", "1", "0"}};
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->offlineEarnings); }, 5));
    OfflineEarnings* popup = hud->offlineEarnings.Get();
    world.Step(2);
    EXPECT_EQ(hud->serviceType, ServiceType::offlinePage);
    EXPECT_NE(popup->offlineTimeText->text.find("<color=#2CFCE6>27:05:09</color>"), std::string::npos);
    EXPECT_EQ(popup->balanceText->text, " 1,500.0");
    ASSERT_FALSE(popup->staffIcons.empty());
    ASSERT_TRUE(popup->staffIcons[0]->sprite);
    EXPECT_EQ(popup->staffIcons[0]->sprite->name, "icon_staff_chef");
    EXPECT_EQ(popup->staffCounts[0]->text, "×1");
    EXPECT_EQ(GlobalDataManater::Instance().GetCurMapData()->CurEmployNum("restaurant", WorkType::daytime), 0);

    // ×2: the host plays the advertisement, the popup reports it and shows the extra.
    ASSERT_TRUE(TapButton(popup->doubleButton.Get()));
    ASSERT_TRUE(world.StepUntil([&] { return popup->IsAdplayEnd; }, 5));
    EXPECT_EQ(popup->multipleText->text, "×2");
    EXPECT_EQ(popup->AddGreenBackVal, 1500);
    ASSERT_TRUE(testsupport::PollUntil([&] { return ReceivedOf("7052").size() == 1; }, 10));
    EXPECT_EQ(ReceivedOf("7052")[0], (std::vector<std::string>{"7052", "0", "5"}));

    // The claim; the server books the extra and answers.
    const double cash = GlobalDataManater::Instance().GetCurMapData()->CashNum;
    const std::string after = std::to_string(static_cast<long long>(cash + 1500));
    server.Reply("7029", {{"a020", "28713", "1", after, "2"}, {"a00a", "28713", "0", "0"}});
    ASSERT_TRUE(TapButton(popup->confirmButton.Get()));
    ASSERT_TRUE(testsupport::PollUntil([&] { return ReceivedOf("7029").size() == 1; }, 10));
    EXPECT_EQ(ReceivedOf("7029")[0], (std::vector<std::string>{"7029", "2"}));
    ASSERT_TRUE(TakeInUntil([&] { return !hud->offlineEarnings; }));
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    EXPECT_EQ(GlobalDataManater::Instance().GetCurMapData()->CashNum, cash + 1500);

    // Later the server dismisses the bar's staff by itself.
    const int day = GlobalDataManater::Instance().GetCurMapData()->CurEmployNum("bar", WorkType::daytime);
    const int night = GlobalDataManater::Instance().GetCurMapData()->CurEmployNum("bar", WorkType::night);
    ASSERT_GT(day + night, 0);
    server.Push({"a024", "0", "1", "103", "0", "0", "0"});
    ASSERT_TRUE(TakeInUntil([&] { return Notice(*hud) != nullptr; }));
    OnlineDepartureInterface* notice = Notice(*hud);
    world.Step();
    EXPECT_EQ(notice->staffSum[0]->text, "×" + std::to_string(day + night));
    ASSERT_TRUE(notice->staffIco[0]->sprite);
    EXPECT_EQ(notice->staffIco[0]->sprite->name, "icon_staff_bartender");
    EXPECT_EQ(GlobalDataManater::Instance().GetCurMapData()->CurEmployNum("bar", WorkType::daytime), 0);
    ASSERT_TRUE(TapButton(notice->bgButton.Get()));
    world.Step();
    EXPECT_EQ(Notice(*hud), nullptr);
}

}  // namespace
