// The gold vault over the shipped template, opened from the main screen's button: its figures,
// the star rule of the exchange, extraction by advertisement and with the manager, the held
// extraction whose answer never reaches the main-task pane, the activity map's requests, the
// redraw after an answer, and missing table cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/host/DesktopHost.h"
#include "facilities/AcquireReserveGold.h"
#include "facilities/GoldReservesPage.h"
#include "staff/ManagerType.h"
#include "startup/platform/AdManager.h"
#include "support/ShippedContent.h"
#include "tasks/MainTaskPane.h"
#include "tasks/TaskManagement.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

using Requests = std::vector<std::vector<std::string>>;

// Runs the vault page on a desktop host whose calls can be counted. Tests open the page with
// chosen stars, cash and vault gold, press its buttons, then read the requests sent and play the
// server's part with Answer.
struct Vault : hudtest::HudPagesTest {
    engine::DesktopHost* host = nullptr;

    void SetUp() override {
        auto bridge = std::make_unique<engine::DesktopHost>();
        // The raw pointer is taken before the move, which empties the unique_ptr. HostBridge owns
        // the host from then on; the fixture only looks at it.
        host = bridge.get();
        engine::HostBridge::SetCurrent(std::move(bridge));
        Start({{"Blueprints/goldReservesPage.blueprint", testsupport::ShippedContent("Blueprints/goldReservesPage.blueprint")}});
        Tables("100", "5000");
        auto* ads = &engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
        ads->EnableTradPlus = false;
        world.Step();
    }
    // The ratio is the cash needed for one gold, and the cost is the figure put in place of "|" in
    // both texts. Empty strings stand for missing cells.
    void Tables(const std::string& ratio, const std::string& cost) {
        worldtest::Tables()
            .Row("Scene", "1", {{"gold_percent", ratio}})
            .Row("Cost", "501", {{"numValue", cost}})
            .Row("UILanguage", "1", {{"name", "vaultExtractText"}, {"English", "Vault up to | gold"}})
            .Row("UILanguage", "2", {{"name", "vaultHelpText"}, {"English", "Help: | gold"}})
            .Install();
    }
    // Cash is written to the map and to the controller alike, so that the two agree when the page
    // is made. The result is null if no page came up within two frames.
    GoldReservesPage* Open(int stars, double cash, int chest) {
        Map().StarNum = stars;
        Map().CashNum = cash;
        Map().ChestGoldNum = chest;
        hud->curGreenBackSum = cash;
        hud->isKeyDown = true;
        hud->SelectMapAction("SelectMapButton2");
        world.Step(2);
        return hud->goldReservesPage.Get();
    }
    void Close() {
        if (GoldReservesPage* p = hud->goldReservesPage.Get()) p->OnClickButton("close");
        world.Step();
    }
    // Counts requests for an advertisement as the host sees them, over the whole test.
    size_t AdCalls() const {
        size_t n = 0;
        for (const auto& c : host->Calls()) n += c.method == "AdButton";
        return n;
    }
    // Grey means that the button neither reacts nor catches the pointer; with just one of the two
    // this returns false.
    static bool Grey(const GoldReservesPage& p) {
        const engine::Button* b = p.exchangeButton.Get();
        return b && !b->interactable && !b->gameObject().GetComponent<engine::Image>()->raycastTarget;
    }
    // The values are stored before the message is fired, because the message carries no amounts
    // and the redraw has to find them already changed.
    void Answer(int chest, double cash) {
        Map().ChestGoldNum = chest;
        Map().CashNum = cash;
        hud->curGreenBackSum = cash;
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {std::string("7777")});
        world.Step();
    }
};

TEST_F(Vault, ShowsTheVaultCashAndConvertibleGold) {
    // Gold is cash divided by 100 with the rest dropped: 1234.5 gives 12, 950 gives 9 and 7 gives
    // 0. Cash is shown with one decimal and a comma for thousands; 7 appears as "07.0" but 0 as
    // "0.0".
    struct Case {
        double cash;
        const char* shown;
        const char* gold;
    } cases[] = {{0, "0.0", "0"}, {1234.5, "1,234.5", "12"}, {7, "07.0", "0"}, {950, "950.0", "9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        GoldReservesPage* page = Open(5, c.cash, 321);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->greenBackText->text, c.shown);
        EXPECT_EQ(page->goldText->text, c.gold);
        EXPECT_EQ(page->haveReserverGoldText->text, "321");
        EXPECT_EQ(page->extractGoldText->useText->text, "Vault up to 5000 gold");
        EXPECT_EQ(page->subscriptionRatio, 100);
        Close();
        EXPECT_FALSE(hud->goldReservesPage);
    }
    // A second tap while the page is open makes no second page.
    GoldReservesPage* page = Open(5, 10, 1);
    // Counted with the page already open, so that a second page would raise the number.
    const int pages = Pages();
    hud->SelectMapAction("SelectMapButton2");
    world.Step();
    EXPECT_EQ(Pages(), pages);
    EXPECT_EQ(hud->goldReservesPage.Get(), page);
}

// Two separate rules grey the button: fewer than five stars on opening, and cash below the rate
// after an exchange. The loop keeps 250 cash, enough for two gold, so only the stars differ.
TEST_F(Vault, TheExchangeOpensFromFiveStarsAndGreysWhenTheCashRunsShort) {
    for (int stars : {4, 5}) {
        SCOPED_TRACE(stars);
        GoldReservesPage* page = Open(stars, 250, 10);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->isUiGray, stars < 5);
        EXPECT_EQ(Grey(*page), stars < 5);
        EXPECT_EQ(page->starHint->ActiveSelf(), stars < 5);
        // Requests pile up over the loop, so each round compares with the count before its own
        // click.
        const size_t before = Sent("7027").size();
        page->exchangeButton->Click();
        EXPECT_EQ(Sent("7027").size(), before + (stars < 5 ? 0 : 1));
        Close();
    }
    ASSERT_EQ(Sent("7027").back(), (std::vector<std::string>{"7027", ""}));
    // An exchange that leaves more cash than the rate keeps the button; one below greys it
    // until the page opens again.
    GoldReservesPage* page = Open(5, 350, 10);
    page->exchangeButton->Click();
    Answer(11, 250);
    EXPECT_EQ(page->haveReserverGoldText->text, "11");
    EXPECT_FALSE(Grey(*page));
    // The second answer leaves 50, below the rate of 100, so the button greys and the convertible
    // gold falls to 0. The 250 left by the first was still enough.
    page->exchangeButton->Click();
    Answer(12, 50);
    EXPECT_TRUE(Grey(*page));
    EXPECT_EQ(page->goldText->text, "0");
    world.Step(3);
    EXPECT_TRUE(Grey(*page));
    Close();
    EXPECT_FALSE(Grey(*Open(5, 500, 12)));
}

TEST_F(Vault, ExtractionByAdvertisementIsHeldAndItsAnswerNeverReachesTheTaskPane) {
    // A task pane is wired up on purpose: without one, the missing log line further down would
    // prove nothing.
    auto& tasks = Page<TaskManagement>("tasks");
    tasks.mainTaskPane = &Page<MainTaskPane>("main tasks");
    hud->taskManagement = &tasks;
    GoldReservesPage* page = Open(3, 100, 40);
    ASSERT_NE(page, nullptr);
    // The click only asks for the advertisement. Request 7026 goes out once the advertisement
    // reports that it is done, together with a 7052.
    page->extractButton->Click();
    EXPECT_EQ(AdCalls(), 1u);
    EXPECT_TRUE(Sent("7026").empty());
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AdDoneCallback, {std::string("4"), 4});
    world.Step();
    EXPECT_EQ(Sent("7026"), (Requests{{"7026", ""}}));
    EXPECT_EQ(Sent("7052"), (Requests{{"7052", "0", "4"}}));
    // The request is held in resendSendSave until the server's return for the same id empties it.
    EXPECT_EQ(hud->resendSendSave.sendType, "7026");
    EXPECT_FALSE(page->isConversion);
    world.Log().Clear();
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ServerReturn, {std::string("7026")});
    world.Step();
    EXPECT_FALSE(world.Log().Contains("主线任务成功返回"));
    EXPECT_TRUE(hud->resendSendSave.sendType.empty());
    // The new vault gold is shown; an unchanged one changes nothing.
    Answer(0, 100);
    EXPECT_EQ(page->haveReserverGoldText->text, "0");
}

TEST_F(Vault, WithTheManagerExtractionGoesAtOnceAndTheActivityMapUsesItsOwnRequest) {
    // With this manager the extraction skips the advertisement: the request leaves on the click,
    // and the host sees no call.
    GlobalDataManater::Instance().m_dicManagerData = {{static_cast<int>(ManagerType::adType), true}};
    Map().IsActivityScene = true;
    Map().ActivityID = 7;
    GoldReservesPage* page = Open(5, 500, 40);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isFreeToReceive);
    EXPECT_FALSE(page->extractButton->transform().GetChild(0)->gameObject().ActiveSelf());
    page->extractButton->Click();
    EXPECT_EQ(AdCalls(), 0u);
    page->exchangeButton->Click();
    // On the activity map both buttons share request 7066; the second field tells extraction (1)
    // from exchange (2), and the third is the activity's id. Only the extraction adds a 7052.
    EXPECT_EQ(Sent("7066"), (Requests{{"7066", "1", "7"}, {"7066", "2", "7"}}));
    EXPECT_EQ(Sent("7052"), (Requests{{"7052", "0", "4"}}));
    EXPECT_EQ(hud->resendSendSave.sendType, "7066");
    // Checked after both clicks: the held request is still the extraction, so the exchange didn't
    // replace it.
    EXPECT_EQ(hud->resendSendSave.sendParameter, "1");
}

TEST_F(Vault, HelpSwitchesViewsOnReleaseAndBackOnPress) {
    GoldReservesPage* page = Open(5, 10, 1);
    ASSERT_NE(page, nullptr);
    page->helpButton->Click();
    // The help button's click alone is not the end of it; the views are compared after the tap is
    // complete.
    Tap(kOnControl, kOnControl);
    EXPECT_FALSE(page->vaultView->ActiveSelf());
    EXPECT_TRUE(page->helpView->ActiveSelf());
    EXPECT_EQ(page->helpText->useText->text, "Help: 5000 gold");
    // A press without a release is already enough to go back. It clears isHelpItem too, so the tap
    // that follows leaves the vault view in place.
    Press(kOnControl);
    EXPECT_TRUE(page->vaultView->ActiveSelf());
    EXPECT_FALSE(page->isHelpItem);
    Tap(kOnControl, kOnControl);
    EXPECT_TRUE(page->vaultView->ActiveSelf());
}

TEST_F(Vault, MissingCellsAreLoggedAndShowNothingToConvert) {
    // Replaces the good cells from SetUp before the page is opened, which is when they are read
    // and the two gaps logged.
    Tables("", "");
    world.Log().Clear();
    GoldReservesPage* page = Open(5, 950, 3);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(world.Log().Contains("no positive \"gold_percent\""));
    EXPECT_TRUE(world.Log().Contains("no \"Cost\" 501"));
    // At a rate of 100, 950 cash would give 9 gold; without a positive rate there is nothing to
    // divide by, and the page shows 0. The button is grey even with five stars.
    EXPECT_EQ(page->goldText->text, "0");
    EXPECT_EQ(page->extractGoldText->useText->text, "Vault up to  gold");
    EXPECT_TRUE(Grey(*page));
}

}  // namespace
