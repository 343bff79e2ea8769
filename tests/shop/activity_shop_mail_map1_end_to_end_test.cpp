// The activity entrance, the shop, the mail box and the settings on map 1, logged in over the
// scripted game server on the shipped content, with the server clock inside the casino week's
// open window: the entrance shows and opens its page, a card box bought with diamonds reveals
// the server's cards, the settings page's mail button leads to the mail box, which claims all,
// and music switched off in the settings stays off when the stored preferences are read again.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "casino/UILimitActivityEntrance.h"
#include "casino/UILimitGamble.h"
#include "casino/UILimitGambleTaskGrid.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "engine/assets/Bundle.h"
#include "hud/UIGetItemGrid.h"
#include "startup/assets/AssetManager.h"
#include "world/DataManager.h"
#include "core/AudioMannager.h"
#include "core/GlobalDataManater.h"
#include "core/UiDataManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "hud/ServiceType.h"
#include "hud/UIGetItem.h"
#include "hud/UiMainInterface.h"
#include "shop/AndroidSettingPlanePage.h"
#include "shop/BuyBoxItem.h"
#include "shop/MailState.h"
#include "shop/Shop.h"
#include "shop/UIMail.h"
#include "staff/GetCardPage.h"
#include "support/PollUntil.h"
#include "world/MapData.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace {

using Json = nlohmann::ordered_json;

// 11 August 12:00 UTC: a day into the casino week, which opens every 10 August at noon.
int64_t CasinoWeekServerTime() {
    using namespace std::chrono;
    const auto at = sys_days(year{2026} / August / day{11}) + hours(12);
    return duration_cast<seconds>(at - GlobalDataManater::BASE_TIME).count();
}

class Map1ActivityShopMail : public map1test::Map1Screen {
protected:
    const int64_t now = CasinoWeekServerTime();

    Map1ActivityShopMail() {
        snapshot.Set(coretest::Login::serverTime, std::to_string(now));
        snapshot.Set(coretest::Login::createUserTime, std::to_string(now - 1000));
        snapshot.Set(coretest::Login::diamondNum, "1000");
        // Map 1 as the server holds it at this time, and map 4 at three stars: a player the
        // activity is open to.
        Json regions = Json::array(), levels = Json::object();
        for (const auto& r : map1test::kServerRegions) {
            regions.push_back(worldtest::RegionRecord(r.id, 1, 0, r.buildLeft > 0 ? now + r.buildLeft : 0));
            levels[r.id] = worldtest::LevelData(r.levels);
        }
        Json map4 = worldtest::MapRecord("4", Json::array(), now - 86400);
        map4["s"] = "3";
        snapshot.Set(coretest::Login::mapData, Json::array({worldtest::MapRecord("1", regions, now - 600), map4}));
        snapshot.Set(coretest::Login::regionData, levels);
        // Two mails with rewards ("EmailReward" 1: diamonds, 2: cash) and one without.
        snapshot.Set(coretest::Login::mailData,
                     Json::array({Mail("e1", "1", now - 100), Mail("e2", "2", now - 200), Mail("e3", "0", now - 300)}));
    }

    static Json Mail(const std::string& id, const std::string& reward, int64_t sent) {
        return Json{{"i", id}, {"r", reward}, {"t", "Title_" + id}, {"c", "Text_" + id}, {"s", "0"}, {"n", std::to_string(sent)}};
    }

    bool SpinnerGone() const {
        const engine::SceneObject* spinner = engine::SceneObject::Find("LoadingWindow(Clone)");
        return !spinner || !spinner->ActiveInHierarchy();
    }
};

TEST_F(Map1ActivityShopMail, EntranceShopMailAndSettingsOverTheServer) {
    // The server's cards for the diamond box, and its answer to claim all.
    server.Reply("7036", {{"a03a", "28726", R"({"1":2,"3":1})"}});
    server.Reply("7083", {{"a081", "28803"}});
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_NE(view, nullptr);

    // ---- The activity: open on another map, so the entrance leads to its page. ----
    world.Seconds(1.5);
    EXPECT_EQ(hud->EntranceShowStage, ServiceUpManage::ActivityStage::NOSCENE);
    EXPECT_EQ(hud->curActivity, 2);
    ASSERT_TRUE(view->limitGamble && view->limitGamble->gameObject().ActiveInHierarchy());
    ASSERT_TRUE(TapButton(view->limitActiveIsClickBtn.Get()));
    world.Step();
    UILimitActivityEntrance* entrance = engine::SceneObject::Find("UILimitActivityEntrance(Clone)")
                                            ? engine::SceneObject::Find("UILimitActivityEntrance(Clone)")
                                                  ->GetComponent<UILimitActivityEntrance>()
                                            : nullptr;
    ASSERT_NE(entrance, nullptr);
    world.Seconds(0.5);
    EXPECT_FALSE(entrance->awardList.empty());
    EXPECT_TRUE(entrance->goToActivitySceneBtn && entrance->goToActivitySceneBtn->gameObject().ActiveInHierarchy());
    ASSERT_TRUE(TapButton(entrance->closeBtn.Get()));
    world.Seconds(0.5);
    EXPECT_EQ(engine::SceneObject::Find("UILimitActivityEntrance(Clone)"), nullptr);

    // ---- The shop: the diamond box, bought at its price, reveals the server's cards. ----
    ASSERT_TRUE(TapButton(view->storeButton.Get()));
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->shopPlanePage); }, 5));
    Shop* shop = hud->shopPlanePage.Get();
    world.Seconds(0.5);
    BuyBoxItem* diamondBox = nullptr;
    for (engine::Transform* t : {&shop->transform()}) {
        std::vector<engine::Transform*> open{t};
        while (!open.empty() && !diamondBox) {
            engine::Transform* at = open.back();
            open.pop_back();
            if (auto* tile = at->gameObject().GetComponent<BuyBoxItem>(); tile && tile->m_index == 2) diamondBox = tile;
            for (int i = 0; i < at->ChildCount(); ++i) open.push_back(at->GetChild(i));
        }
    }
    ASSERT_NE(diamondBox, nullptr);
    // The card box tab. Its bar lies below the phone screen in the shipped template, where no
    // finger reaches it, so its button is invoked as a tap on it would.
    ASSERT_TRUE(shop->tempButton.at(0));
    shop->tempButton.at(0)->onClick.Invoke();
    world.Seconds(1.5);
    ASSERT_GT(diamondBox->needNum, 0);
    // The box tiles lie below the phone screen after the tab too (the shop's list does not
    // scroll them into view), so the buy button is invoked as a tap on it would.
    ASSERT_TRUE(diamondBox->BuyBtn && diamondBox->BuyBtn->interactable);
    diamondBox->BuyBtn->onClick.Invoke();
    ASSERT_TRUE(TakeInAnswer("7036", 0));
    EXPECT_EQ(ReceivedOf("7036").back(), (std::vector<std::string>{"7036", "0", "3"}));
    ASSERT_TRUE(world.StepUntil([&] { return bool(GetCardPage::Instance); }, 5));
    GetCardPage* cards = GetCardPage::Instance.Get();
    // The cards are revealed one by one.
    world.Seconds(5);
    engine::Transform* revealed = cards->transform().Find("MainUI/CardScrollView/Viewport/Content");
    ASSERT_NE(revealed, nullptr);
    EXPECT_EQ(revealed->ChildCount(), 2);
    // A tap ends the reveal if it still runs, the next closes the page.
    cards->QuickenOrCloseGetCardPage({});
    world.Seconds(1);
    if (GetCardPage* still = GetCardPage::Instance.Get()) still->QuickenOrCloseGetCardPage({});
    ASSERT_TRUE(world.StepUntil([&] { return !GetCardPage::Instance; }, 5, 10 * 32));
    if (Shop* s = hud->shopPlanePage.Get()) {
        ASSERT_TRUE(TapButton(s->escButton.Get()));
        world.Seconds(1);
    }
    ASSERT_TRUE(world.StepUntil([&] { return !hud->shopPlanePage && hud->serviceType == ServiceType::nullPage; }, 5));

    // ---- Settings: music off, then the mail box from its mail button. ----
    AudioMannager::SetMusicVolume(1);
    // The function menu holding the settings button lies below the phone screen on this map's
    // main screen, folded or not, so its button is invoked as a tap on it would.
    ASSERT_TRUE(view->settingButton);
    view->settingButton->onClick.Invoke();
    world.Step();
    AndroidSettingPlanePage* settings = hud->androidSettingPlanePage.Get();
    ASSERT_NE(settings, nullptr);
    world.Step();
    ASSERT_TRUE(settings->isMusicOn);
    ASSERT_TRUE(TapButton(settings->musicButton.Get()));
    world.Seconds(0.3);
    EXPECT_FALSE(settings->isMusicOn);
    EXPECT_EQ(AudioMannager::GetMusicVolume(), 0.f);

    ASSERT_TRUE(TapButton(settings->mailBtn.Get()));
    world.Step();
    EXPECT_FALSE(settings->gameObject().ActiveSelf());
    UIMail* mail = hud->mail.Get();
    ASSERT_NE(mail, nullptr);
    world.Step();
    ASSERT_TRUE(TapButton(mail->getBtn.Get()));
    ASSERT_TRUE(testsupport::PollUntil([&] { return Received("7083") == 1; }, 10));
    ASSERT_TRUE(TakeInUntil([&] { return SpinnerGone(); }));
    UIGetItem* popup = hud->uiMailGetItem.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->awardContent->transform().ChildCount(), 2);  // diamonds and cash
    for (const MailData& m : *GlobalDataManater::Instance().MailList)
        if (m.Id != "e3") EXPECT_EQ(m.State, static_cast<int>(MailState::Accepted)) << m.Id;
    popup->ComfirmBtnClick();
    world.Step();
    ASSERT_TRUE(TapButton(mail->closeBtn.Get()));
    world.Step();
    EXPECT_TRUE(settings->gameObject().ActiveSelf());
    EXPECT_FALSE(settings->isMusicOn);
    ASSERT_TRUE(TapButton(settings->closeButton.Get()));
    world.Step();
    EXPECT_FALSE(hud->androidSettingPlanePage);

    // ---- The same preferences read again, as at the next start. ----
    UiDataManager::ResetForTests();
    AudioMannager::SetMusicVolume(0.75f);
    hud->SetAudioValue();
    EXPECT_FALSE(UiDataManager::GetInstance().playerSaveData.isMusicOn);
    EXPECT_EQ(AudioMannager::GetMusicVolume(), 0.f);
}

// The activity page lives on the activity's own map, which this harness opens only at a login
// (there is no map switch in it): the same player logs in on the casino map during the open
// window, the main screen's entrance opens the activity page, a reached task point is claimed
// and the server's answer opens the award popup with what the point pays.
TEST_F(Map1ActivityShopMail, OnTheCasinoMapTheEntranceOpensTheActivityPageAndAClaimShowsItsAward) {
    Json regions = Json::array(), levels = snapshot.Field(coretest::Login::regionData);
    const struct {
        const char* id;
        std::vector<std::string> levels;
    } owned[] = {{"10101", {"1", "1", "1"}}, {"10107", {"1"}}, {"10108", {"1", "1"}}};
    for (const auto& r : owned) {
        regions.push_back(worldtest::RegionRecord(r.id, 1, 0, 0));
        levels[r.id] = worldtest::LevelData(r.levels);
    }
    Json casino = worldtest::MapRecord("101", regions, now - 600);
    casino.erase("s");
    casino.erase("sr");
    casino["a"] = "2";
    casino["ut"] = std::to_string(now - 3600);
    casino["ot"] = std::to_string(now - 3600);
    casino["te"] = "6000";  // past the first three task points
    Json maps = snapshot.Field(coretest::Login::mapData);
    maps.push_back(casino);
    snapshot.Set(coretest::Login::mapData, maps)
        .Set(coretest::Login::regionData, levels)
        .Set(coretest::Login::mapId, "101");
    // The map's load, the rank the page asks for as it opens, and the claim's answer (the points
    // now claimed).
    server.Reply("703d", {{"a00a", "28733", "0", "0"}});
    server.Reply("706f", {{"a06c", "28783", "{}", "[]"}});
    server.Reply("706e", {{"a06b", "28782", "[2]"}});

    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    server.Reply("7000", {snapshot.Fields()});
    for (auto& p : socket->ServerPort) p = server.Port();
    socket->Init();
    socket->Connect();
    ASSERT_TRUE(world.StepUntil([&] { return bus.First(GameEvents::Msg_Login) != nullptr; }, 10));
    ASSERT_EQ(GlobalDataManater::Instance().CurMapId(), "101");
    auto& store = DataManager::Instance();
    store.InitConfiguration();
    ASSERT_TRUE(world.StepUntil([&] { return store.NowLoadCount == store.AllLoadCount; }, 10));
    ASSERT_TRUE(Brindle::Asset::AssetManager::Instance().LoadBundle<engine::Bundle>(GameConfigs::GetScenePath("Level101")));
    ASSERT_TRUE(world.Engine().Scenes().LoadScene("Level101"));
    ASSERT_TRUE(world.StepUntil([&] { return bus.First(GameEvents::Msg_LoadingMapFinish) != nullptr; }, 30));
    ServiceUpManage* hud = nullptr;
    ASSERT_TRUE(world.StepUntil([&] {
        hud = ServiceUpManage::instance.Get();
        return hud && hud->uiMainInterface && hud->isKeyDown && SpinnerGone();
    }, 10));
    world.Seconds(1.5);
    EXPECT_EQ(hud->EntranceShowStage, ServiceUpManage::ActivityStage::OPEN);
    EXPECT_EQ(hud->curActivity, 2);
    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_TRUE(TapButton(view->limitActiveIsClickBtn.Get()));
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->limitgamble); }, 5));
    UILimitGamble* page = hud->limitgamble.Get();
    ASSERT_TRUE(TakeInAnswer("706f", 0));
    ASSERT_TRUE(TakeInUntil([&] { return SpinnerGone(); }));
    world.Seconds(1);
    ASSERT_GE(page->taskObjList.size(), 3u);

    // Point 2 pays 50 diamonds and is reached.
    UILimitGambleTaskGrid* point = page->taskObjList[1].Get();
    ASSERT_NE(point, nullptr);
    ASSERT_TRUE(point->isClickBtn);
    Tap(Centre(*point->isClickBtn->GetComponent<engine::RectTransform>()));
    ASSERT_TRUE(TakeInAnswer("706e", 0));
    EXPECT_EQ(ReceivedOf("706e").back(), (std::vector<std::string>{"706e", "2", "2"}));
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->uiMailGetItem); }, 5));
    UIGetItem* popup = hud->uiMailGetItem.Get();
    ASSERT_EQ(popup->awardObjList.size(), 1u);
    EXPECT_EQ(popup->awardObjList[0]->itemNumTxt->text, "50");
}

}  // namespace
