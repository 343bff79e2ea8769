/*
 * Takes a HUD through its life in a stepped test world: creation, first frame, preloads, the end
 * of the map build, a scene change and destruction. The tests put player state, files and audio
 * settings in place before the frame that reads them, since the HUD takes its state on its first
 * step and not when it is made. Loads need further frames, so tests wait with StepUntil for a
 * field or log line before they check the rest. Outcomes are read from the HUD's fields, the
 * message dispatcher, the children of the pool object, the requests sent and the log. The
 * dispatcher, the global data and the asset manager are shared by successive HUDs, so tests that
 * make several in a loop mostly destroy each one before the next.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/AudioMannager.h"
#include "core/GameEvents.h"
#include "core/IMsgReceiver.h"
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "core/UiDataManager.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/render/Material.h"
#include "hud/UiMainInterface.h"
#include "tasks/EventManager.h"
#include "tests/hud/HudFixture.h"

namespace {

using hudtest::HudTest;

// The 45 messages of the hub: "Msg_LoadingMapFinish" from creation, then the others in the
// order they are subscribed on the first frame.
const std::vector<std::string> kHubMessages = {
    "Msg_LoadingMapFinish", "Msg_ShowTaskReward", "CreateEventProgressBar", "Msg_TutorialFinish",
    "Msg_unlockRegionSuccess", "Msg_updateMapValue", "Msg_upgradeSuccess", "Msg_employSuccess",
    "Msg_immediaIncomeSuccess", "Msg_incomeOrPaySuccess", "Msg_tempIncomeSuccess", "Msg_CurrentDesiredState",
    "Msg_sponsorIncomeSuccess", "Msg_upgradeGoldIncome", "Msg_TutorialBuildTwice", "Msg_UpdateBuffer",
    "Msg_ClamOfflineReward", "Msg_UpdateCurrentCapacity", "Msg_UpdateInsideCustomNum", "Msg_UpdateProfitRate",
    "Msg_UpdateUsedRoomNum", "Msg_AdDoneCallback", "Msg_TutorialFirstBusArrive", "Msg_BunnyGirlCurState",
    "Msg_Reconnect", "Msg_ServerReturn", "Msg_autoDismissal", "Msg_CallServiceEvent", "Msg_FinishAchieveGroup",
    "Msg_FinishSubAchieve", "Msg_UpdateAchieveData", "Msg_FinishSubAchieveReward", "Msg_TutorialTaskTips",
    "Msg_TaskRewardError", "Msg_changeScene", "Msg_AppPauseTime", "Msg_GetTaskAward", "Msg_UpdateCard",
    "Msg_UpdateCardData", "Msg_updateCardTatolData", "Msg_updateSingleCardData", "Msg_GetActivityShopData",
    "Msg_UpdatePlayerHead", "Msg_ShowSkipNightEvent", "Msg_ShowCleanEvent"};

// Notes, at each delivery, how many "703d" requests and what addId there were: whether the
// HUD acted before or after this receiver.
struct Probe : IMsgReceiver {
    // Not owned; it has to outlive the probe, which reads it at each delivery.
    const SocketManager* socket;
    std::vector<std::pair<std::string, size_t>> seen;
    // Runs parallel to seen: addIds[i] is the counter at the delivery noted in seen[i].
    std::vector<int> addIds;
    // Subscribes on construction, so the place where a test declares the probe decides its
    // position in the delivery order.
    explicit Probe(const SocketManager* s) : socket(s) {
        for (const char* m : {GameEvents::Msg_LoadingMapFinish, GameEvents::Msg_ServerReturn})
            MsgDispatcher::GetInstance().Subscribe(m, this);
    }
    // The dispatcher was given this object's address and lives on after the test's scope, so the
    // subscription has to go with the probe.
    ~Probe() override { MsgDispatcher::GetInstance().UnSubscribe(this); }
    bool OnMsgHandler(const std::string& name, const std::vector<std::any>&) override {
        size_t n = 0;
        // Adds one for each request whose first element is "703d"; the comparison yields 0 or 1.
        for (auto& r : socket->SentRequests()) n += r.at(0) == "703d";
        seen.emplace_back(name, n);
        addIds.push_back(GlobalDataManater::Instance().addId);
        return false;
    }
};

// Counts direct children of the pool object by exact name. A pool object that does not exist yet
// counts as 0, so the function can serve as a wait condition before anything has been pooled.
size_t PoolCopies(const std::string& name) {
    engine::SceneObject* root = engine::SceneObject::Find("ObjectsPool");
    if (!root) return 0;
    size_t n = 0;
    for (const auto& c : root->Children()) n += c->Name() == name;
    return n;
}

}  // namespace

// Checks the same HUD at three stages: created, after one frame, and destroyed. The state set up
// first has to be in place before the step that copies it.
TEST_F(HudTest, FirstFrameTakesTheStateSubscribesTheHubAndBecomesTheInstance) {
    PackHud();
    Map().CashNum = 3000000000.25;  // past what a float holds to the cent
    Map().OxygenNum = 40;
    Map().MaxOxygenNum = 90;
    Map().ProsperityNum = 12.9;
    GlobalDataManater::Instance().m_diamondNum = 77;
    GlobalDataManater::Instance().m_goldNum = 5;

    ServiceUpManage& hud = MakeHud();
    auto& bus = MsgDispatcher::GetInstance();
    // Created: only the end of the map build is taken before the first frame.
    for (const auto& m : kHubMessages) EXPECT_EQ(bus.Check(m, &hud), m == "Msg_LoadingMapFinish") << m;
    EXPECT_FALSE(ServiceUpManage::instance);
    bus.Fire(GameEvents::Msg_ServerReturn, {std::string("7048")});
    // The reply fired above reaches no HUD yet, so the counter stays at 0. The counts further down
    // start from that 0.
    EXPECT_EQ(GlobalDataManater::Instance().addId, 0);

    Probe probe(socket);  // subscribes between the HUD's creation and its first frame
    world.Log().Clear();
    world.Step();
    for (const auto& m : kHubMessages) EXPECT_TRUE(bus.Check(m, &hud)) << m;
    EXPECT_EQ(ServiceUpManage::instance.Get(), &hud);
    // An exact comparison: a double holds this sum precisely, while floats of this size lie 256
    // apart and would lose the .25.
    EXPECT_EQ(hud.curGreenBackSum, 3000000000.25);
    EXPECT_EQ(hud.curDiamondSum, 77);
    EXPECT_EQ(hud.curOxygenVal, 40);
    EXPECT_EQ(hud.oxygenMaxSum, 90);
    // The fraction is cut off, not rounded: 12.9 becomes 12.
    EXPECT_EQ(hud.urbanProsperity, 12);
    EXPECT_EQ(hud.curGlodSum, 5);
    EXPECT_TRUE(world.Log().Contains("当前的语言为：English"));
    EXPECT_TRUE(world.Log().Contains(
        "当前美钞：3000000000.25   当前钻石：77  当前氧气值：40   当前繁荣值：12   氧气最大值为：90"));
    EXPECT_EQ(hud.cameraOriginalPos.x, 30);
    EXPECT_EQ(hud.cameraOriginalPos.z, -20);
    EXPECT_EQ(hud.sizeOrigina, 17);
    ASSERT_TRUE(hud.FunctionInterfaceTf);
    EXPECT_EQ(hud.FunctionInterfaceTf->name(), "FunctionInterface");
    EXPECT_TRUE(hud.canvasGroup);
    EXPECT_EQ(hud.canvas.Get(), canvas);
    EXPECT_TRUE(hud.buildAction);
    EXPECT_FALSE(hud.isKeyDown);  // taps wait for the map
    EXPECT_EQ(hud.serviceType, ServiceType::nullPage);

    // Delivery in subscription order: the HUD is first for the end of the map build, after
    // the probe for the messages it took on its first frame.
    bus.Fire(GameEvents::Msg_LoadingMapFinish);
    bus.Fire(GameEvents::Msg_ServerReturn, {std::string("7048")});
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_EQ(probe.seen[0].second, 1u);  // "703d" already sent
    EXPECT_EQ(probe.addIds[1], 1);        // "7048" not yet counted
    // From 0, the "703d" request raised the counter to 1, which is what the probe saw, and the
    // "7048" reply then raised it to 2.
    EXPECT_EQ(GlobalDataManater::Instance().addId, 2);

    // Destroyed: every subscription goes and the instance reads empty.
    const IMsgReceiver* receiver = &hud;
    engine::SceneObject::Destroy(&hud.gameObject());
    world.Step();
    EXPECT_FALSE(ServiceUpManage::instance);
    for (const auto& m : kHubMessages) EXPECT_FALSE(bus.Check(m, const_cast<IMsgReceiver*>(receiver))) << m;
    bus.Fire(GameEvents::Msg_LoadingMapFinish);
    // Still the one request from before: the message just fired found no HUD to send another.
    EXPECT_EQ(Sent("703d").size(), 1u);
}

// A map record's buff expiry far past the server time: its seconds left outgrow an int, and the
// countdown that the scene start reads from them stops at the int's end.
TEST_F(HudTest, ABuffExpiryFarAheadStartsTheCountdownAtTheIntsEnd) {
    // With this server time the second expiry leaves 600000000000 - 500000000 = 599500000000, far
    // above INT32_MAX, 2147483647. The first is close to the end of a signed 64-bit integer but
    // still fits in one.
    GlobalDataManater::Instance().UpdateServerTime(500000000);
    for (const char* expiry : {"9000000000000000000", "600000000000"}) {
        SCOPED_TRACE(expiry);
        // The expiry goes in as text; the next test passes a number of seconds instead.
        Map().ADDoubleBuffData = BuffData("1", std::string(expiry));
        ServiceUpManage& hud = MakeHud();
        world.Step();
        EXPECT_EQ(hud.buffSecondTime, INT32_MAX);
        EXPECT_TRUE(hud.isTimeRun);
    }
}

// The id alone decides whether the countdown is taken up; the seconds then decide whether it runs.
// An empty id and one that is no number behave like "0".
TEST_F(HudTest, TheDoubledIncomeCountdownStartsOnlyForABuffIdOfOneOrMore) {
    struct Case {
        const char* id;
        float seconds;
        // Whether the seconds left are taken over and logged. This is separate from runs: with id
        // "1" and 0.9 seconds the countdown starts, but at 0 whole seconds, so it does not run.
        bool starts;
        // Whole seconds with the fraction cut off, as 125 from 125.7. Only meaningful where starts
        // is true.
        int secondsLeft;
        bool runs;
    } cases[] = {
        {"0", 50, false, 0, false}, {"", 50, false, 0, false},    {"vip", 50, false, 0, false},
        {"1", 0.9f, true, 0, false}, {"1", 125.7f, true, 125, true}, {"3", 2, true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("id '") + c.id + "' seconds " + std::to_string(c.seconds));
        Map().ADDoubleBuffData = BuffData(c.id, c.seconds);
        ServiceUpManage& hud = MakeHud();
        hud.buffSecondTime = -7;  // untouched unless the countdown starts
        world.Log().Clear();
        world.Step();
        EXPECT_EQ(hud.buffSecondTime, c.starts ? c.secondsLeft : -7);
        EXPECT_EQ(hud.isTimeRun, c.runs);
        // The id is logged in every case, also when no countdown follows.
        EXPECT_TRUE(world.Log().Contains("当前BUFFID值："));
        EXPECT_EQ(world.Log().Contains("剩余时间："), c.starts);
        // Removes this case's HUD, so the next one is made without an earlier HUD still in the
        // scene.
        engine::SceneObject::Destroy(&hud.gameObject());
        world.Step();
    }
}

TEST_F(HudTest, SwitchedOffMusicAndSoundSilenceTheirVolumesAndSwitchedOnLeaveThem) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        // Volumes are set anew in each pass, because they are kept outside the HUD and would carry
        // over from the pass before.
        AudioMannager::SetMusicVolume(0.6f);
        AudioMannager::SetSFXVolume(0.4f);
        UiDataManager::GetInstance().playerSaveData.isMusicOn = on;
        UiDataManager::GetInstance().playerSaveData.isSoundOn = on;
        ServiceUpManage& hud = MakeHud();
        world.Step();
        // The switch only silences: when on, the volume stays at the 0.6 set above and is not
        // raised to full.
        EXPECT_FLOAT_EQ(AudioMannager::GetMusicVolume(), on ? 0.6f : 0.f);
        EXPECT_FLOAT_EQ(AudioMannager::GetSFXVolume(), on ? 0.4f : 0.f);
        engine::SceneObject::Destroy(&hud.gameObject());
        world.Step();
    }
}

// With the packed files in place, checks that each preload ends in its own field, that the pools
// are filled from the templates, and that the view is built under the HUD.
TEST_F(HudTest, PreloadsFillEveryTemplateClipAndPoolAndBuildTheMainScreenView) {
    PackHud();
    ServiceUpManage& hud = MakeHud();
    world.Step();
    // Loads end over several frames, so the wait covers the view, a clip and the last card effect.
    // The call to back() needs the slots to be sized already, and it is reached only once the
    // other two hold.
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud.uiMainInterface) && hud.uiCardbox_open && hud.CardEffectPre.back(); }));
    // Leaves time for pool copies and loads that the three conditions above do not cover.
    world.Step(10);

    ASSERT_TRUE(hud.CurSpAtlas);
    EXPECT_EQ(hud.CurSpAtlas->Name(), "ui_goods");
    ASSERT_TRUE(hud.curUiGray);
    EXPECT_EQ(hud.curUiGray->shaderName, "UI/Gray");
    for (const auto* t : {&hud.uiMainInterfacePre, &hud.eventProgressBarPre, &hud.effQianxiaosanPre,
                          &hud.earningsSumTextPre, &hud.uiFlourishAnimPre, &hud.hintBalloonsPre, &hud.everydaySumPre,
                          &hud.effCaidaiPre, &hud.wuPinJiangliPre, &hud.CurrentDesiredStatePre, &hud.getEffectInitPre,
                          &hud.hiringManagersItemPre})
        EXPECT_TRUE(*t);
    // Pairs each effect array with its expected number of slots; a slot left empty fails just as a
    // wrong size does.
    struct Slots {
        const char* name;
        const std::vector<ServiceUpManage::Template>* slots;
        size_t size;
    } arrays[] = {{"gold", &hud.getGoldEffectPre, 3},        {"diamond", &hud.getDiamondEffectPre, 3},
                  {"cash", &hud.getGreenBackEffectPre, 3},   {"random event", &hud.randomEventEffectPre, 4},
                  {"shop", &hud.shopEffectPre, 4},           {"card", &hud.CardEffectPre, 6}};
    for (const auto& a : arrays) {
        SCOPED_TRACE(a.name);
        ASSERT_EQ(a.slots->size(), a.size);
        for (const auto& s : *a.slots) EXPECT_TRUE(s);
    }
    // The loop above would accept templates in the wrong slots; these names pin two positions,
    // since effects are picked by index.
    EXPECT_EQ(hud.getDiamondEffectPre[1]->Name(), "EFF_shouyi_zuanshi_lujing");
    EXPECT_EQ(hud.shopEffectPre[3]->Name(), "EFF_zuanshi_xingguang02");
    // One sum for all clips, so a failure tells how many are missing but not which.
    int clips = 0;
    for (const auto* c :
         {&hud.arrowshotAudio, &hud.cashRegister1, &hud.cashRegister2, &hud.paySalarySound, &hud.uiWinResource,
          &hud.menuOpen, &hud.menuClose, &hud.uiGetStar, &hud.uiCountResource, &hud.buildSuccess, &hud.getChips,
          &hud.eventsTouristsAppear, &hud.eventsClearanceAppear, &hud.eventsVipAppear, &hud.eventsZzsAppear,
          &hud.heartBeatSound, &hud.getDiamondSound, &hud.getGoldSound, &hud.getMoneySound, &hud.uiServiceClick,
          &hud.uiCard_fly, &hud.uiCard_get, &hud.uiCard_upgrate, &hud.uiCardbox_open})
        clips += *c != nullptr;
    EXPECT_EQ(clips, 24);
    EXPECT_EQ(hud.arrowshotAudio->Name(), "ui_button_click");
    EXPECT_TRUE(hud.isEveryInit);

    // Pool sizes differ by template: ten progress bars, two of the reward trail, one of each other
    // effect checked here.
    EXPECT_EQ(PoolCopies("eventProgressBar"), 10u);
    for (const char* pool : {"EffectInit0", "EffectInit1", "EffectInit2", "EFF_caidai"}) EXPECT_EQ(PoolCopies(pool), 1u) << pool;
    EXPECT_EQ(PoolCopies("EFF_wupinjiangli_tuowei"), 2u);

    // The view: the HUD's first child, named for the screen, with its prompt manager.
    UiMainInterface* view = hud.uiMainInterface.Get();
    // Fatal on failure, because the lines below dereference the view.
    ASSERT_TRUE(view);
    EXPECT_EQ(view->name(), "UiMainInterface");
    EXPECT_EQ(view->transform().Parent(), &hud.transform());
    EXPECT_EQ(view->transform().SiblingIndex(), 0);
    EXPECT_EQ(hud.GetUiMainInterface(), view);
    EXPECT_TRUE(view->createAction);
    ASSERT_TRUE(hud.eventManager);
    EXPECT_EQ(hud.eventManager->name(), "EventManager");
    EXPECT_TRUE(hud.eventManager->transform().IsChildOf(&view->transform()));
}

// However the main atlas was loaded before the map (as the start-up preloads it, as a bundle, or
// as the atlas alone), the HUD gets it and the view's pictures come from it.
TEST_F(HudTest, TheMainAtlasServesTheHudHoweverItWasLoadedBefore) {
    for (const bool asBundle : {true, false}) {
        SCOPED_TRACE(asBundle ? "cached as a bundle" : "cached as the atlas alone");
        PackHud();
        // The HUD loads through this same manager, so what is loaded here is already cached when
        // the HUD asks for it.
        auto& assets = Brindle::Asset::AssetManager::Instance();
        const std::string path = GameConfigs::GetSpriteAtlasPath("ui_goods");
        // The gtest macros are written to sit in an unbraced if, so the else below pairs with this
        // condition.
        if (asBundle) ASSERT_TRUE(assets.LoadBundle<engine::Bundle>(path));
        else ASSERT_TRUE(assets.LoadAsset<engine::SpriteAtlas>(path));
        ServiceUpManage& hud = MakeHud();
        ASSERT_TRUE(world.StepUntil([&] { return bool(hud.uiMainInterface); }));
        ASSERT_TRUE(hud.CurSpAtlas);
        // A non-null atlas proves little, as a failed load also leaves an atlas object, one with
        // no sprites.
        EXPECT_GT(hud.CurSpAtlas->SpriteCount(), 0);
        EXPECT_FALSE(world.Log().Contains("did not load"));
        if (asBundle) EXPECT_FALSE(world.Log().Contains("no loaded bundle holds the sprite"));
        engine::SceneObject::Destroy(&hud.gameObject());
        world.Step();
        // Without this the bundle of the first pass would stay cached, and the second pass would
        // not test the atlas loaded alone.
        assets.UnloadBundle(path);
        // The checks that a line is absent need a log without the lines of the pass before.
        world.Log().Clear();
    }
}

TEST_F(HudTest, AMissingLoadLeavesItsFieldEmptyAndWithoutTheAtlasNothingIsPreloaded) {
    // The listed files are left out of the pack: one template and one clip, so both kinds of load
    // are seen to fail.
    PackHud(hudtest::ShippedHudFiles({"Blueprints/EFF_caidai.blueprint", "Audios/get_chips.clip"}));
    ServiceUpManage& hud = MakeHud();
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud.uiMainInterface) && hud.uiCardbox_open && hud.CardEffectPre.back(); }));
    world.Step(10);
    EXPECT_FALSE(hud.effCaidaiPre);
    EXPECT_FALSE(hud.getChips);
    // A clip that was packed still arrives, so one failed load does not stop the others.
    EXPECT_TRUE(hud.buildSuccess);
    // A template that did not load gets no pool, where the full pack gives one copy.
    EXPECT_EQ(PoolCopies("EFF_caidai"), 0u);
    EXPECT_TRUE(world.Log().Contains("ServiceUpManage: the template EFF_caidai did not load"));
}

TEST_F(HudTest, WithoutTheMainAtlasNothingIsPreloaded) {
    // The view's and the flourish's templates need the atlas to pack; they are not asked for
    // without the atlas anyway.
    PackHud(hudtest::ShippedHudFiles(
        {"Atlas/ui_goods.atlas", "Blueprints/uiMainInterface.blueprint", "Blueprints/UiFlourishAnim.blueprint"}));
    ServiceUpManage& hud = MakeHud();
    ASSERT_TRUE(world.StepUntil([&] { return world.Log().Contains("the atlas ui_goods did not load"); }));
    // The checks below are for things that must not happen, so the HUD gets twenty more frames in
    // which a wrongly started preload could show up.
    world.Step(20);
    EXPECT_FALSE(hud.uiMainInterfacePre);
    EXPECT_FALSE(hud.arrowshotAudio);
    EXPECT_TRUE(hud.curUiGray);  // loaded beside the atlas, not after it
    // The field holds an empty atlas and not null, so code that looks up sprites has an object to
    // ask.
    ASSERT_TRUE(hud.CurSpAtlas);
    EXPECT_EQ(hud.CurSpAtlas->SpriteCount(), 0);
}

// Pooled copies hang under an object of their own and not under the HUD, so it is the scene
// message that clears them, and a new HUD has to fill them again.
TEST_F(HudTest, ChangingSceneEmptiesThePoolsAndTheNextHudMakesThemAgain) {
    PackHud();
    ServiceUpManage& first = MakeHud();
    ASSERT_TRUE(world.StepUntil([&] { return PoolCopies("eventProgressBar") == 10; }));
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_changeScene);
    world.Step();
    // Checked while the first HUD still exists: the message emptied the pools, not the destruction
    // that follows.
    EXPECT_EQ(PoolCopies("eventProgressBar"), 0u);
    EXPECT_EQ(PoolCopies("EffectInit0"), 0u);
    engine::SceneObject::Destroy(&first.gameObject());
    world.Step();

    ServiceUpManage& next = MakeHud();
    // Also waits for a template on the new HUD itself, so copies in the pool alone do not end the
    // wait.
    ASSERT_TRUE(world.StepUntil([&] { return PoolCopies("eventProgressBar") == 10 && next.effCaidaiPre != nullptr; }));
    world.Step(10);
    EXPECT_EQ(PoolCopies("EffectInit2"), 1u);
    EXPECT_EQ(ServiceUpManage::instance.Get(), &next);
}

// The end of the map build may come before or after the view. What needs no view happens at once,
// the rest when the view arrives.
TEST_F(HudTest, MapLoadEnablesTapsAndAsksForTheMarketWithTheRequestCounter) {
    PackHud();
    // A start value other than 0 shows that the request carries the shared counter: it goes out as
    // "41" and leaves 42 behind.
    GlobalDataManater::Instance().addId = 41;
    ServiceUpManage& hud = MakeHud();
    // Before the first frame, as the map build may end first.
    world.Log().Clear();
    // No step has run yet; this works because the HUD subscribes to this one message when it is
    // created.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish);
    EXPECT_TRUE(hud.isKeyDown);
    EXPECT_EQ(Sent("703d"), (std::vector<std::vector<std::string>>{{"703d", "41", "0", "1"}}));
    EXPECT_EQ(GlobalDataManater::Instance().addId, 42);
    EXPECT_TRUE(world.Log().Contains("地图加载完成！！！！！！！！"));
    EXPECT_TRUE(world.Log().Contains("the materials toast and the task dot wait for the view"));
    // The view arrives later and takes the steps it was needed for.
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud.uiMainInterface); }));
    // This line comes from a step that needs the view, so finding it now shows that the postponed
    // work was done and not dropped.
    EXPECT_TRUE(world.Log().Contains("ServiceUpManage: Msg_LoadingMapFinish has no page GetMaterialTips"));

    // A second map build in the same scene asks again, with the next counter.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish);
    ASSERT_EQ(Sent("703d").size(), 2u);
    EXPECT_EQ(Sent("703d")[1], (std::vector<std::string>{"703d", "42", "0", "1"}));
}

// The popup is tried one frame after the message. When its page is missing, the attempt is logged
// and the map's flag stays set, so the earnings are not taken as shown.
TEST_F(HudTest, TheOfflinePopupWithoutItsPageLeavesTheFlagForLater) {
    PackHud();
    Map().IsShowOffline = true;
    ServiceUpManage& hud = MakeHud();
    world.Step();
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish);
    EXPECT_FALSE(world.Log().Contains("no page offlineearnings"));  // one frame later
    world.Step();
    EXPECT_TRUE(world.Log().Contains("ServiceUpManage: no page offlineearnings for the offline earnings"));
    EXPECT_TRUE(Map().IsShowOffline);
    // The failed attempt leaves no page marked as open.
    EXPECT_EQ(hud.serviceType, ServiceType::nullPage);
    EXPECT_FALSE(hud.offlineEarnings);
}
