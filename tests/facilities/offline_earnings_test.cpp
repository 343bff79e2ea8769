// The offline-earnings popup over the shipped template, opened by the HUD after a map load:
// its figures and dismissed staff, the ×2 by advertisement, the ×3 by diamonds, the claims and
// reports it sends, and a balance of 0 with and without the advertising manager.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/host/DesktopHost.h"
#include "engine/ui/Image.h"
#include "facilities/OfflineEarnings.h"
#include "hud/UiMainInterface.h"
#include "staff/ManagerType.h"
#include "startup/platform/AdManager.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

using Requests = std::vector<std::vector<std::string>>;

// Sprite name expected in a staff slot that no dismissal record has filled, such as slot 3 after
// three records.
constexpr const char* kEmptySlot = "qw2_common_frame_017_wupindikuang01";

// Fixture shared by the tests below. A test sets the map's offline data, calls Open, clicks the
// popup's buttons, then checks the requests sent and the HUD state. The world moves only when
// stepped, so an expectation placed before a Step sees the state straight after the click. Loops
// that open the popup repeatedly close it before the next pass.
struct Offline : hudtest::HudPagesTest {
    engine::DesktopHost* host = nullptr;
    AdManager* ads = nullptr;

    void SetUp() override {
        // The advertisement bridge takes the host in force when it is made.
        auto bridge = std::make_unique<engine::DesktopHost>();
        // The raw pointer is taken before the move below, which leaves `bridge` null; the tests
        // use it to set answers and read the recorded calls.
        host = bridge.get();
        engine::HostBridge::SetCurrent(std::move(bridge));
        Start({{"Blueprints/offlineearnings.blueprint", testsupport::ShippedContent("Blueprints/offlineearnings.blueprint")}});
        // Map 1's price of 20 differs from map 101's 40, so a price read from the wrong row would
        // show in the button text. Areas 101 and 104 have icons, while 999 is left out on purpose
        // for the test of a missing row. The language text starts with a space because it is
        // appended to the number: "20" gives "20 diamonds".
        worldtest::Tables()
            .Row("SceneNumber", "1", {{"offline_zuan_num", "20"}})
            .Row("SceneNumber", "101", {{"offline_zuan_num", "40"}})
            .Row("SceneArea", "101", {{"area_id", "front_desk"}, {"staff_icon", "icon_staff_waiter"}})
            .Row("SceneArea", "104", {{"area_id", "restaurant"}, {"staff_icon", "icon_staff_chef"}})
            .Row("UILanguage", "1", {{"name", "moreDiamondTex"}, {"English", " diamonds"}})
            .Install();
        ads = &engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
        // Set before the first step. With it off, the tests expect an advertisement request to
        // arrive at the host as an "AdButton" call.
        ads->EnableTradPlus = false;
        world.Step();
        // Drops what was logged during setup, so a later Contains can only match lines from the
        // test itself.
        world.Log().Clear();
    }

    // Replaces the whole manager table instead of merging into it, so managers given by an earlier
    // call are gone.
    void Own(std::map<int, bool> managers) { GlobalDataManater::Instance().m_dicManagerData = std::move(managers); }

    // The map's offline record, then the map load that shows it; the popup once it has started.
    OfflineEarnings* Open(double balance, double pay = 0, double diamonds = 100) {
        Map().OfflineCashNum = balance;
        Map().OfflinePay = pay;
        // Has to be raised for each opening, because showing the popup lowers it again.
        Map().IsShowOffline = true;
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish);
        world.Step();  // the popup comes one frame later
        // Set between the two steps so that the figure is in place when the popup starts and picks
        // the normal or gray triple button. The default of 100 covers the price of 20.
        hud->curDiamondSum = diamonds;
        world.Step();  // and starts
        // Null when no popup came, so callers assert on the result before using it.
        return hud->offlineEarnings.Get();
    }
    // The overload for scene objects is preferred over the template below, which reaches the
    // object through its component. In both, a null reference counts as not shown, and an inactive
    // parent hides its children.
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o.Get() && o.Get()->ActiveInHierarchy(); }
    template <class T>
    static bool Shown(const engine::Ref<T>& c) { return c.Get() && c.Get()->gameObject().ActiveInHierarchy(); }
    int SortingOrder() const { return hud->uiMainInterface->superstratumCanvas->sortingOrder; }
    // Counts over every call the host has recorded so far; each comparison adds 0 or 1.
    size_t AdCalls() const {
        size_t n = 0;
        for (const auto& c : host->Calls()) n += c.method == "AdButton";
        return n;
    }
    // The server's answer to the claim, as the player state announces it.
    void Answer(const std::string& id) {
        // The id names the request being answered: 7029 for an ordinary map's claim, 706c for an
        // activity map's. The step after it lets the popup go away.
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {id});
        world.Step();
    }
};

TEST_F(Offline, TheHudShowsTheRecordOnceWithItsFiguresAndTheStaffThatLeft) {
    struct Case {
        const char* name;
        int h, m, s;
        double balance, pay;
        const char* time;
        const char* balanceText;
        const char* pay_;
        // Earned is balance plus pay: 1234.5 + 100 gives "1,334.5", and -300 + 500 gives "200.0".
        // One decimal is kept, so 7 + 0.25 = 7.25 shows as "07.3". Hours are not folded into days:
        // 27 stays 27.
        const char* earned;
    } cases[] = {
        {"a day and more", 27, 5, 9, 1234.5, 100, "27:05:09", " 1,234.5", "100.0", "1,334.5"},
        {"a small balance", 0, 0, 7, 7, 0.25, "00:00:07", " 07.0", "0.3", "07.3"},
        {"a loss", 1, 0, 0, -300, 500, "01:00:00", " -300.0", "500.0", "200.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map().OfflineTimeHour = c.h;
        Map().OfflineTimeMinute = c.m;
        Map().OfflineTimeSecond = c.s;
        OfflineEarnings* popup = Open(c.balance, c.pay);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->gameObject().transform().Parent(), &hud->transform());
        EXPECT_EQ(hud->serviceType, ServiceType::offlinePage);
        EXPECT_FALSE(Map().IsShowOffline);
        EXPECT_EQ(SortingOrder(), 1);  // page mode
        EXPECT_EQ(popup->offlineTimeText->text, "Time away: <color=#2CFCE6>" + std::string(c.time) + "</color>");
        EXPECT_EQ(popup->balanceText->text, c.balanceText);
        EXPECT_EQ(popup->expenditureText->text, c.pay_);
        EXPECT_EQ(popup->earningsText->text, c.earned);
        EXPECT_EQ(popup->diamondText->text, "20 diamonds");
        EXPECT_EQ(popup->diamondGrayText->text, "20 diamonds");
        // Ratio 1 means no multiplier has been chosen yet.
        EXPECT_EQ(popup->curRewardRatio, 1);

        // A second map load does not show it again.
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish);
        // Two steps, as many as Open needs, so a second popup would have had time to appear.
        world.Step(2);
        EXPECT_EQ(hud->offlineEarnings.Get(), popup);
        popup->CloseOnClick();
        world.Step();
        EXPECT_FALSE(hud->offlineEarnings);
        EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
        EXPECT_EQ(SortingOrder(), 0);
    }
    // Nothing clears the sent requests between the cases, so this covers all three closings:
    // CloseOnClick without a multiplier claims nothing.
    EXPECT_TRUE(Sent("7029").empty());
}

TEST_F(Offline, DismissedStaffFillTheSlotsInOrder) {
    // The keys go in as 104, 999, 101, and the slots are expected in that same order; sorting by
    // id would put the waiter first.
    Map().OfflineUnemployDatas["104"] = 2;
    Map().OfflineUnemployDatas["999"] = 1;  // no area row
    Map().OfflineUnemployDatas["101"] = 3;
    OfflineEarnings* popup = Open(500);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Shown(popup->staffHintText));
    EXPECT_TRUE(Shown(popup->staffLeftHintText));
    // Guards the access to slot 3 below.
    ASSERT_GE(popup->staffIcons.size(), 4u);
    auto sprite = [&](size_t i) { return popup->staffIcons[i]->sprite ? popup->staffIcons[i]->sprite->name : ""; };
    EXPECT_EQ(sprite(0), "icon_staff_chef");
    // The record without an area row still takes up its slot: no icon, but its count is shown and
    // the missing row is logged.
    EXPECT_EQ(sprite(1), "");
    EXPECT_EQ(sprite(2), "icon_staff_waiter");
    EXPECT_EQ(sprite(3), kEmptySlot);
    const char* counts[] = {"×2", "×1", "×3"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(popup->staffCounts[i]->text, counts[i]);
        EXPECT_TRUE(Shown(popup->staffCounts[i]));
    }
    EXPECT_FALSE(Shown(popup->staffCounts[3]));
    // Ends at the number of records, which is also the first slot left unfilled.
    EXPECT_EQ(popup->index, 3);
    EXPECT_TRUE(world.Log().Contains("no \"SceneArea\" row 999"));

    // No staff left: the first hint stays.
    popup->CloseOnClick();
    world.Step();
    Map().OfflineUnemployDatas.clear();
    popup = Open(500);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup->staffHintText));
    EXPECT_FALSE(Shown(popup->staffLeftHintText));
    EXPECT_FALSE(Shown(popup->staffCounts[0]));
}

TEST_F(Offline, DoubleByAnAdvertisementTheHostPlays) {
    // Every "AdButton" call is now answered through this callback, and the popup takes "0" as
    // watched. The next test leaves this out and the host stays silent.
    host->SetDefaultAnswer("AdButton", engine::DesktopHost::Answer{"AdButtonCallBack", "0"});
    OfflineEarnings* popup = Open(500);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup->adIcons[0]));
    EXPECT_TRUE(Shown(popup->doubleButton));
    EXPECT_TRUE(Shown(popup->tripleButton));
    popup->doubleButton->Click();
    // The ratio changes at the click, before the advertisement has been watched, so it does not by
    // itself prove that the reward is due.
    EXPECT_EQ(popup->curRewardRatio, 2);
    EXPECT_TRUE(popup->isMultiplicity);
    ASSERT_EQ(AdCalls(), 1u);
    EXPECT_EQ(host->Calls().back().args, (std::vector<std::string>{"relogin_click"}));
    EXPECT_FALSE(Shown(popup->resultBlock));  // not before it was watched
    world.Step(2);                             // the host answers

    EXPECT_TRUE(popup->IsAdplayEnd);
    EXPECT_TRUE(Shown(popup->resultBlock));
    EXPECT_EQ(popup->multipleText->text, "×2");
    // Holds only the extra on top of the balance: 500 × (2 - 1) = 500. With ×3 it is 500 × (3 - 1)
    // = 1000.
    EXPECT_EQ(popup->AddGreenBackVal, 500);
    EXPECT_EQ(popup->balanceText->text, " 500.0<color=#00ff48><size=50>+500.0</size></color>");
    // All four multiplier buttons disappear once the result shows, so no second multiplier can be
    // picked.
    for (const auto& b : {popup->doubleButton, popup->tripleButton}) EXPECT_FALSE(Shown(b));
    EXPECT_FALSE(Shown(popup->doubleGrayButton));
    EXPECT_FALSE(Shown(popup->tripleGrayButton));
    // The first argument is "0" for the double and "1" for the diamond triple.
    EXPECT_EQ(Sent("7052"), (Requests{{"7052", "0", "5"}}));
    EXPECT_TRUE(Sent("7029").empty());

    popup->confirmButton->Click();
    EXPECT_EQ(Sent("7029"), (Requests{{"7029", "2"}}));
    EXPECT_EQ(Sent("7052").size(), 1u);  // the report went with the advertisement
    world.Step();
    ASSERT_EQ(hud->offlineEarnings.Get(), popup);  // waits for the answer

    // Stands in for the server's booking: 1000 before plus the 500 extra. Both the HUD's figure
    // and the map's cash must hold the new sum before the answer is announced.
    hud->curGreenBackSum = Map().CashNum = 1500;
    Answer("7029");
    EXPECT_FALSE(hud->offlineEarnings);
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    EXPECT_EQ(SortingOrder(), 0);
    EXPECT_TRUE(world.Log().Contains("关闭领取奖励了！！！！！！！！！！！！！"));
    ASSERT_TRUE(world.StepUntil([&] { return hud->isGreenBackRoll; }, 5, 200));  // the cash flies in
    // The rolling figure starts from the sum without the extra: 1500 - 500 = 1000.
    EXPECT_EQ(hud->gBRollVal[0], 1000);
}

TEST_F(Offline, AnAdvertisementNotWatchedClosesWithoutAClaim) {
    OfflineEarnings* popup = Open(500);  // the host never answers
    ASSERT_NE(popup, nullptr);
    popup->doubleButton->Click();
    world.Step(40);
    EXPECT_FALSE(Shown(popup->resultBlock));
    // The ratio is already 2 here, yet the confirm below sends no claim and closes without waiting
    // for an answer.
    EXPECT_EQ(popup->curRewardRatio, 2);
    popup->confirmButton->Click();
    world.Step();
    EXPECT_FALSE(hud->offlineEarnings);
    EXPECT_TRUE(Sent("7029").empty());
    EXPECT_TRUE(Sent("7052").empty());
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
}

TEST_F(Offline, TripleByDiamondsWhenTheHudShowsEnough) {
    struct Case {
        const char* name;
        double diamonds;
        // The comparison is inclusive: 20 diamonds buy the triple at a price of 20, and 19 leave
        // the gray button.
        bool tripleOffered;
    } cases[] = {{"one short", 19, false}, {"exactly the price", 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfflineEarnings* popup = Open(500, 0, c.diamonds);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(Shown(popup->doubleButton));
        EXPECT_FALSE(Shown(popup->doubleGrayButton));
        EXPECT_EQ(Shown(popup->tripleButton), c.tripleOffered);
        EXPECT_EQ(Shown(popup->tripleGrayButton), !c.tripleOffered);
        if (!c.tripleOffered) {
            popup->CloseOnClick();
            world.Step();
            continue;
        }
        popup->tripleButton->Click();
        // No step runs between the click and these checks: the triple asks for no advertisement
        // and its result shows immediately.
        EXPECT_EQ(AdCalls(), 0u);
        EXPECT_EQ(popup->multipleText->text, "×3");
        EXPECT_EQ(popup->AddGreenBackVal, 1000);
        EXPECT_EQ(popup->balanceText->text, " 500.0<color=#00ff48><size=50>+1,000.0</size></color>");
        EXPECT_TRUE(Sent("7052").empty());
        popup->confirmButton->Click();
        EXPECT_EQ(Sent("7029"), (Requests{{"7029", "3"}}));
        // Unlike the double by advertisement, whose report leaves once it was watched, this report
        // goes out with the confirm.
        EXPECT_EQ(Sent("7052"), (Requests{{"7052", "1", "5"}}));
        world.Step();
        EXPECT_TRUE(hud->offlineEarnings);
        Answer("7029");
        EXPECT_FALSE(hud->offlineEarnings);
    }
}

TEST_F(Offline, TheAdvertisingManagerGivesTheDoubleAtOnce) {
    struct Case {
        const char* name;
        bool activity;
        // An activity map claims under another id and puts its ActivityID before the ratio; an
        // ordinary map sends the ratio alone.
        Requests claim;
    } cases[] = {
        {"ordinary map", false, {{"7029", "2"}}},
        {"activity map", true, {{"706c", "101", "2"}}},
    };
    Own({{static_cast<int>(ManagerType::adType), true}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case compares the complete list of requests, so those of the previous case must go
        // first.
        socket->ClearSentRequests();
        Map().IsActivityScene = c.activity;
        Map().ActivityID = c.activity ? 101 : 0;
        OfflineEarnings* popup = Open(250);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isFreeRreceive);
        for (const auto& icon : popup->adIcons) EXPECT_FALSE(Shown(icon));
        popup->doubleButton->Click();
        EXPECT_EQ(AdCalls(), 0u);
        EXPECT_EQ(popup->multipleText->text, "×2");
        EXPECT_EQ(popup->AddGreenBackVal, 250);
        popup->confirmButton->Click();
        EXPECT_EQ(Sent(c.claim[0][0]), c.claim);
        EXPECT_EQ(Sent("7052"), (Requests{{"7052", "0", "5"}}));
        Answer(c.claim[0][0]);
        EXPECT_FALSE(hud->offlineEarnings);
    }
}

TEST_F(Offline, ABalanceOfZero) {
    struct Case {
        const char* name;
        bool adManager;
        // With the manager, the claim carries ratio 1 and the popup stays open until the answer
        // comes.
        Requests claim;  // empty: closes at once
    } cases[] = {
        {"without the advertising manager", false, {}},
        {"with the advertising manager", true, {{"7029", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        socket->ClearSentRequests();
        Own({{static_cast<int>(ManagerType::adType), c.adManager}});
        // Makes sure the gray-button line found below was logged by this case and not the one
        // before.
        world.Log().Clear();
        OfflineEarnings* popup = Open(0);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(Shown(popup->doubleButton));
        EXPECT_FALSE(Shown(popup->tripleButton));
        EXPECT_TRUE(Shown(popup->doubleGrayButton));
        EXPECT_TRUE(Shown(popup->tripleGrayButton));
        EXPECT_TRUE(world.Log().Contains("按钮变灰色！！！！！！！！！！！！！！！！"));
        popup->confirmButton->Click();
        world.Step();
        EXPECT_EQ(Sent("7029"), c.claim);
        EXPECT_TRUE(Sent("7052").empty());
        EXPECT_EQ(bool(hud->offlineEarnings), !c.claim.empty());
        if (!c.claim.empty()) Answer("7029");
        EXPECT_FALSE(hud->offlineEarnings);
        EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
        EXPECT_EQ(hud->CurAddGreenBackVal, 0);
    }
}

TEST_F(Offline, TheOfflineManagerHidesTheBottomData) {
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "owned" : "not owned");
        Own({{static_cast<int>(ManagerType::offlineType), owned}});
        OfflineEarnings* popup = Open(10);
        ASSERT_NE(popup, nullptr);
        // Both values are tried, so the block is shown to depend on owning the manager.
        EXPECT_EQ(Shown(popup->bottomDataBlock), !owned);
        popup->CloseOnClick();
        world.Step();
    }
}

}  // namespace
