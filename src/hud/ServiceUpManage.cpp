/*
 * Brings the HUD up in stages as its assets arrive. Awake subscribes to the end of the map build,
 * Start reads the totals, subscribes the other messages and requests the main atlas, and the
 * atlas's arrival sets off the template, effect and sound loads. The main screen view is built
 * when its own template lands, which may be before or after the map is finished; mapLoaded_ and
 * viewStepsDone_ let the steps that need both run in either order. Load callbacks hold a weak
 * handle to the HUD and stop when it is gone, because a scene can end while loads are still
 * running. A failed load is logged and leaves its field as it was.
 */
#include "hud/ServiceUpManage.h"

#include "engine/assets/Bundle.h"

#include <charconv>
#include <cmath>

#include "core/AudioMannager.h"
#include "core/CheckedNarrow.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "core/UiDataManager.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "facilities/OfflineEarnings.h"
#include "hud/UiMainInterface.h"
#include "startup/assets/AssetManager.h"
#include "tasks/EventManager.h"
#include "world/DataManager.h"
#include "world/MapData.h"

ENGINE_COMPONENT(ServiceUpManage);

engine::Ref<ServiceUpManage> ServiceUpManage::instance;

namespace {

using Brindle::Asset::AssetManager;

// The messages the hub takes after "Msg_LoadingMapFinish", in the order they are subscribed.
const char* const kHubMessages[] = {
    GameEvents::Msg_ShowTaskReward,        GameEvents::Msg_CreateEventProgressBar,
    GameEvents::Msg_TutorialFinish,        GameEvents::Msg_unlockRegionSuccess,
    GameEvents::Msg_updateMapValue,        GameEvents::Msg_upgradeSuccess,
    GameEvents::Msg_employSuccess,         GameEvents::Msg_immediaIncomeSuccess,
    GameEvents::Msg_incomeOrPaySuccess,    GameEvents::Msg_tempIncomeSuccess,
    GameEvents::Msg_CurrentDesiredState,   GameEvents::Msg_sponsorIncomeSuccess,
    GameEvents::Msg_upgradeGoldIncome,     GameEvents::Msg_TutorialBuildTwice,
    GameEvents::Msg_UpdateBuffer,          GameEvents::Msg_ClamOfflineReward,
    GameEvents::Msg_UpdateCurrentCapacity, GameEvents::Msg_UpdateInsideCustomNum,
    GameEvents::Msg_UpdateProfitRate,      GameEvents::Msg_UpdateUsedRoomNum,
    GameEvents::Msg_AdDoneCallback,        GameEvents::Msg_TutorialFirstBusArrive,
    GameEvents::Msg_BunnyGirlCurState,     GameEvents::Msg_Reconnect,
    GameEvents::Msg_ServerReturn,          GameEvents::Msg_autoDismissal,
    GameEvents::Msg_CallServiceEvent,      GameEvents::Msg_FinishAchieveGroup,
    GameEvents::Msg_FinishSubAchieve,      GameEvents::Msg_UpdateAchieveData,
    GameEvents::Msg_FinishSubAchieveReward, GameEvents::Msg_TutorialTaskTips,
    GameEvents::Msg_TaskRewardError,       GameEvents::Msg_changeScene,
    GameEvents::Msg_AppPauseTime,          GameEvents::Msg_GetTaskAward,
    GameEvents::Msg_UpdateCard,            GameEvents::Msg_UpdateCardData,
    GameEvents::Msg_UpdateCardTatolData,   GameEvents::Msg_UpdateSingleCardData,
    GameEvents::Msg_GetActivityShopData,   GameEvents::Msg_UpdatePlayerHead,
    GameEvents::Msg_ShowSkipNightEvent,    GameEvents::Msg_ShowCleanEvent,
};
// These 44 and "Msg_LoadingMapFinish", which Awake subscribes on its own, make up the 45 messages
// of the hub. Adding a message means changing this number as well.
static_assert(std::size(kHubMessages) == 44);

MsgDispatcher& Bus() { return MsgDispatcher::GetInstance(); }

// A figure for the log: whole numbers without a fraction, others in their shortest form.
std::string Num(double v) {
    // The shortest form of a double fits well within 64 characters, so the "?" below is just a
    // fallback. Shortest is meant literally: 1500 gives "1500", but 100000 gives "1e+05", which is
    // one character less.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// The templates of the fly-in and event effects whose names are ours (the roles they serve
// are fixed; see the effects of the HUD).
const char* const kGoldEffects[] = {"EFF_shouyi_jinbi_baokai", "EFF_shouyi_jinbi_lujing", "EFF_shouyi_jinbi_baodian"};
// These fill slots 1 to 3 of randomEventEffectPre; slot 0 belongs to "EFF_zanzhushang".
const char* const kRandomEventEffects[] = {"EFF_vip_xingguang", "EFF_daba_daoda", "EFF_qingsao_shijian"};
// These fill slots 0 and 1 of shopEffectPre; the two "EFF_zuanshi_xingguang" templates follow in 2
// and 3.
const char* const kShopEffects[] = {"EFF_shangdian_goumai", "EFF_shangdian_baoxiang"};
// The position here is the index that GetCardPre takes, so reordering the names changes which
// effect a caller gets.
const char* const kCardEffects[] = {"EFF_kapai_feixing", "EFF_kapai_huode",  "EFF_kapai_shengji",
                                    "EFF_kapai_baoxiang", "EFF_kapai_guangquan", "EFF_kapai_suipian"};

// Templates the HUD only holds for the pages and bars that use them.
const std::pair<const char*, ServiceUpManage::Template ServiceUpManage::*> kHeldTemplates[] = {
    {"EFF_choumaluoru", &ServiceUpManage::effChoumaluoruPre},
    {"EFF_shuijingqiu", &ServiceUpManage::effShuijingqiu},
    {"EFF_shuijingqiuman", &ServiceUpManage::effShuijingqiuman},
    {"UILimitGamble", &ServiceUpManage::uiLimitGamblePre},
    {"starLevelItem", &ServiceUpManage::starLevelItemPre},
};

}  // namespace

// Takes just the one message that can come before the first frame. The rest wait for Start, which
// reads the totals before it subscribes them.
void ServiceUpManage::Awake() {
    useLanguage_ = LocalizationManager::Instance().LanguageName();
    engine::Log::Info("当前的语言为：" + useLanguage_);
    Bus().Subscribe(GameEvents::Msg_LoadingMapFinish, this);
}

// Reads the player's state first, then subscribes the hub, and requests the assets near the end,
// so that the totals, the page area and the layout are set before a load callback can use them.
void ServiceUpManage::Start() {
    auto& player = GlobalDataManater::Instance();
    curMapData = player.GetCurMapData();
    if (engine::SceneObject* c = engine::SceneObject::Find("Canvas")) canvas = c->GetComponent<engine::Canvas>();
    GameDataUpdate();
    GetEarningsBuff();
    SetAudioValue();
    LoadGameLanguage();
    engine::Log::Info("当前美钞：" + Num(curGreenBackSum) + "   当前钻石：" + Num(curDiamondSum) +
                      "  当前氧气值：" + Num(curOxygenVal) + "   当前繁荣值：" + Num(urbanProsperity) +
                      "   氧气最大值为：" + Num(oxygenMaxSum));
    // A weak handle for the callbacks below. They must ask it again when they run, since the HUD
    // may have been destroyed between the request and the answer.
    engine::Ref<ServiceUpManage> self(this);
    // A page may keep its own copy of this function after OnDestroy has cleared the member; the
    // handle then reads as empty and the call does nothing.
    buildAction = [self](const std::string& className, const std::any& item) {
        if (ServiceUpManage* hud = self.Get()) hud->OnActionBuild(className, item);
    };
    SubscribeHub();
    // Remembers where the camera stood at the start. Without a main camera the position stays at
    // its default and the size at 20.
    if (engine::Camera* cam = engine::Camera::Main()) {
        cameraOriginalPos = cam->transform().Position();
        sizeOrigina = cam->orthographicSize;
    }
    instance = this;

    if (engine::Transform* pages = transform().Find("FunctionInterface")) {
        FunctionInterfaceTf = pages->gameObject().GetComponent<engine::RectTransform>();
        canvasGroup = pages->gameObject().GetComponent<engine::CanvasGroup>();
    } else {
        // Start goes on after this: the totals, messages and preloads still work, while
        // FunctionInterfaceTf and canvasGroup stay empty.
        engine::Log::Error("ServiceUpManage: no child FunctionInterface to open pages under");
    }
    // Empty until "ui_goods" arrives; an atlas handed over before the first frame is kept.
    if (!CurSpAtlas) CurSpAtlas = std::make_shared<engine::SpriteAtlas>();
    if (!activityAtlas) activityAtlas = std::make_shared<engine::SpriteAtlas>();
    if (!KapaiSpAtlas) KapaiSpAtlas = std::make_shared<engine::SpriteAtlas>();
    // Replaces the empty layout the member starts with, even when the manager holds none, so
    // mapDetails can be null from here on. MapDataItems then stays empty, which is why the next
    // line tests the pointer.
    mapDetails = DataManager::Instance().MapDetails;
    if (mapDetails) MapDataItems = mapDetails->MapItemDetails;

    auto& assets = AssetManager::Instance();
    // Independent of the atlas: if the material is missing, curUiGray stays empty and the other
    // preloads are not held up.
    assets.LoadAssetAsync<engine::Material>(GameConfigs::GetMaterialPath("ui-gray"),
                                            [self](std::shared_ptr<engine::Material> material) {
                                                ServiceUpManage* hud = self.Get();
                                                if (!hud || !material) return;
                                                hud->curUiGray = material;
                                                material->shaderName = "UI/Gray";
                                            });
    // The atlas's bundle stays open while the HUD lives: the templates built later (the view,
    // the pages) take their pictures from it by name.
    const std::string atlasPath = GameConfigs::GetSpriteAtlasPath("ui_goods");
    // Asks for the bundle first and falls back to the bare atlas when none is handed over. Both
    // ways end in OnAtlasLoaded, so the preloads start from one place.
    assets.LoadBundleAsync<engine::Bundle>(atlasPath, [self, atlasPath](std::shared_ptr<engine::Bundle> bundle) {
        ServiceUpManage* hud = self.Get();
        if (!hud) return;
        if (bundle) {
            hud->atlasBundle_ = bundle;
            // The bundle may have opened without holding the atlas; the null then goes to
            // OnAtlasLoaded, which reports it.
            hud->OnAtlasLoaded(bundle->LoadAsset<engine::SpriteAtlas>("ui_goods"));
            return;
        }
        // Cached as the atlas alone (loaded so elsewhere): take it as it is.
        AssetManager::Instance().LoadAssetAsync<engine::SpriteAtlas>(
            atlasPath, [self](std::shared_ptr<engine::SpriteAtlas> atlas) {
                // A null atlas is passed on here too, so the failure of both attempts is logged in
                // OnAtlasLoaded.
                if (ServiceUpManage* h = self.Get()) h->OnAtlasLoaded(atlas);
            });
    });
    showAwardList.clear();
}

// OnDestroy walks the same table, so a message added there is both subscribed and released.
void ServiceUpManage::SubscribeHub() {
    for (const char* msg : kHubMessages) Bus().Subscribe(msg, this);
}

// The static instance needs no reset, because it is a weak handle and reads as empty once this
// object is gone.
void ServiceUpManage::OnDestroy() {
    Bus().UnSubscribe(GameEvents::Msg_LoadingMapFinish, this);
    for (const char* msg : kHubMessages) Bus().UnSubscribe(msg, this);
    buildAction = nullptr;
}

// Cash, power and prosperity come from the current map, diamonds and gold from the player. Without
// a current map nothing is touched, not even the player's two totals, so the HUD keeps its last
// figures.
void ServiceUpManage::GameDataUpdate() {
    auto& player = GlobalDataManater::Instance();
    std::shared_ptr<::MapData> map = player.GetCurMapData();
    if (!map) return;
    curGreenBackSum = map->CashNum;
    curDiamondSum = player.DiamondNum();
    curOxygenVal = map->OxygenNum;
    // Prosperity is the one total cut to a whole number here: 1250.75 becomes 1250. The others
    // keep their fractions.
    urbanProsperity = std::trunc(map->ProsperityNum);
    oxygenMaxSum = map->MaxOxygenNum;
    curGlodSum = player.GoldNum();
}

// Starts the countdown of a doubled-income buff left on the map. It just sets the fields; the
// per-frame work belongs to EarningsBuffUpdate.
void ServiceUpManage::GetEarningsBuff() {
    std::shared_ptr<::MapData> map = GlobalDataManater::Instance().GetCurMapData();
    if (!map) return;
    const BuffData& buff = map->ADDoubleBuffData;
    const int id = ExtensionString::ToInt(buff.Id);
    engine::Log::Info("当前BUFFID值：" + std::to_string(id) + "   地图ID：" + map->MapId);
    // An id below 1 counts as no buff. The countdown fields are left as they are, so this call
    // does not stop a countdown that already runs.
    if (id < 1) return;
    secondCount = 0;
    // The record keeps the seconds as a wider number than the countdown field. With 90 seconds
    // left, buffSecondTime becomes 90 and isTimeRun true; with 0 the buff has an id but no
    // countdown starts.
    buffSecondTime = CheckedNarrow::To<int>(buff.Seconds, "buff seconds");
    isTimeRun = buffSecondTime > 0;
    engine::Log::Info("剩余时间：" + Num(buff.Seconds));
}

// Applies the saved switches in one direction: a switch that is off sets its volume to 0, and one
// that is on leaves the present volume alone. It therefore cannot be used to turn sound back on.
void ServiceUpManage::SetAudioValue() {
    const PlayerSaveData& flags = UiDataManager::GetInstance().playerSaveData;
    if (!flags.isMusicOn) AudioMannager::SetMusicVolume(0);
    if (!flags.isSoundOn) AudioMannager::SetSFXVolume(0);
}

// Overwrites the value Awake took, so a language change between the two calls is picked up before
// texts are looked up by it.
void ServiceUpManage::LoadGameLanguage() {
    useLanguage_ = LocalizationManager::Instance().LanguageName();
    engine::Log::Info("当前的语言为：" + useLanguage_);
}

// ---- Preloads ----

void ServiceUpManage::OnAtlasLoaded(std::shared_ptr<engine::SpriteAtlas> atlas) {
    // Stopping here also means that no main screen view is made, since its template is requested
    // by LoadUiPre. The empty atlas from Start stays in place.
    if (!atlas) {
        // Nothing of the HUD's preloads can be used without the main atlas.
        engine::Log::Error("ServiceUpManage: the atlas ui_goods did not load; the HUD preloads nothing");
        return;
    }
    // Must come before the loads below: the view made from them hands CurSpAtlas on to the event
    // entrance, which would otherwise get the empty one.
    CurSpAtlas = std::move(atlas);
    LoadMapProsperityData();
    LoadUiPre();
    LoadEffectPre();
    LoadAudio();
    ListAreaShieldItemName();
    LoadSelectMapData();
}

// Requests a UI template and runs arrived when it is there. The callback can count on a live HUD
// and a non-null template, because the other cases return before it. It should use the HUD
// reference it is given and not keep it beyond the call.
void ServiceUpManage::LoadTemplate(const std::string& name, std::function<void(ServiceUpManage&, Template)> arrived) {
    engine::Ref<ServiceUpManage> self(this);
    AssetManager::Instance().LoadAssetAsync<engine::DocumentAsset>(
        GameConfigs::GetUIPath(name), [self, name, arrived = std::move(arrived)](Template doc) {
            ServiceUpManage* hud = self.Get();
            if (!hud) return;
            // An asset that loaded but is no template is treated like a missing one.
            if (!doc || !doc->IsTemplate()) {
                engine::Log::Warning("ServiceUpManage: the template " + name + " did not load");
                return;
            }
            arrived(*hud, std::move(doc));
        });
}

// Takes a pointer to a member instead of an address, so the late write goes through the handle to
// a HUD that still exists. A failed load leaves the field unchanged, which means silent for a clip
// not loaded before.
void ServiceUpManage::LoadClip(const std::string& name, Clip ServiceUpManage::*field) {
    engine::Ref<ServiceUpManage> self(this);
    AssetManager::Instance().LoadAssetAsync<engine::AudioClip>(GameConfigs::GetAudioPath(name), [self, name, field](Clip clip) {
        ServiceUpManage* hud = self.Get();
        if (!hud) return;
        if (!clip) {
            engine::Log::Warning("ServiceUpManage: the clip " + name + " did not load");
            return;
        }
        hud->*field = std::move(clip);
    });
}

// Registers a pool for a template, with num and exten handed on to the pool manager. Without a
// template or a running engine it returns quietly. The sample object is built, handed over and
// destroyed within this one call.
void ServiceUpManage::MakePool(const Template& pre, int num, const std::string& exten) {
    if (!pre || !engine::Engine::Current()) return;
    // The pool copies a built object; this one is made under an inactive holder so that it
    // never wakes, and goes with the holder.
    auto& holder = engine::SceneObject::Create("ServiceUpManagePool");
    // Has to happen before Instantiate; under an active holder the sample's components would wake
    // as soon as it is built.
    holder.SetActive(false);
    if (engine::SceneObject* made = pre->Instantiate(&holder.transform())) {
        made->SetName(pre->Name());
        ObjectPoolManager::Instance().Init(made, num, exten);
    }
    // Outside the if, so the holder is removed even when the template could not be built.
    engine::SceneObject::Destroy(&holder);
}

// The templates may arrive in any order, so each callback relies on its own template alone. It
// stores the template first, because MakePool and UiMainInterfaceInit read it from the field.
void ServiceUpManage::LoadUiPre() {
    LoadTemplate("everydayFinancialBalance", [](ServiceUpManage& h, Template t) {
        h.everydaySumPre = std::move(t);
        // Set together with the template, so a true value means that everydaySumPre is filled.
        h.isEveryInit = true;
    });
    LoadTemplate("eventProgressBar", [](ServiceUpManage& h, Template t) {
        h.eventProgressBarPre = std::move(t);
        h.MakePool(h.eventProgressBarPre, 10, "");
    });
    LoadTemplate("currentDesiredState", [](ServiceUpManage& h, Template t) { h.CurrentDesiredStatePre = std::move(t); });
    LoadTemplate("hiringManagersItem", [](ServiceUpManage& h, Template t) { h.hiringManagersItemPre = std::move(t); });
    LoadTemplate("uiMainInterface", [](ServiceUpManage& h, Template t) {
        h.uiMainInterfacePre = std::move(t);
        h.UiMainInterfaceInit();
    });
}

// The arrays get their full length before the requests go out. A template that is late or missing
// leaves a null in its own slot, and the others keep their index; users of a slot must expect
// null.
void ServiceUpManage::LoadEffectPre() {
    getGoldEffectPre.assign(3, nullptr);
    getDiamondEffectPre.assign(3, nullptr);
    getGreenBackEffectPre.assign(3, nullptr);
    // The inner callback keeps just the array's member pointer and the index, not this, so it
    // stays valid however late the template comes.
    auto slot = [this](const std::string& name, std::vector<Template> ServiceUpManage::*array, size_t index) {
        LoadTemplate(name, [array, index](ServiceUpManage& h, Template t) {
            auto& slots = h.*array;
            // The array is looked up again on arrival and may have another length by then; a slot
            // outside it is dropped.
            if (index < slots.size()) slots[index] = std::move(t);
        });
    };
    auto single = [this](const std::string& name, Template ServiceUpManage::*field) {
        LoadTemplate(name, [field](ServiceUpManage& h, Template t) { h.*field = std::move(t); });
    };
    // The three money arrays share one layout: slot 0 takes the "_baokai" template, slot 1
    // "_lujing" (for cash "_tuowei") and slot 2 "_baodian". Code can thus pick the array by
    // currency and use the same index in each.
    slot("EFF_shouyi_zuanshi_baokai", &ServiceUpManage::getDiamondEffectPre, 0);
    slot("EFF_shouyi_qian_baokai", &ServiceUpManage::getGreenBackEffectPre, 0);
    slot("EFF_shouyi_zuanshi_lujing", &ServiceUpManage::getDiamondEffectPre, 1);
    slot("EFF_shouyi_qian_tuowei", &ServiceUpManage::getGreenBackEffectPre, 1);
    slot("EFF_shouyi_zuanshi_baodian", &ServiceUpManage::getDiamondEffectPre, 2);
    slot("EFF_shouyi_qian_baodian", &ServiceUpManage::getGreenBackEffectPre, 2);
    for (size_t i = 0; i < std::size(kGoldEffects); ++i) slot(kGoldEffects[i], &ServiceUpManage::getGoldEffectPre, i);
    LoadTemplate("EffectInit", [](ServiceUpManage& h, Template t) {
        h.getEffectInitPre = std::move(t);
        // Three pool registrations of one object each from the same template, told apart by the
        // suffix. MakePool builds a fresh sample for each.
        for (const char* suffix : {"0", "1", "2"}) h.MakePool(h.getEffectInitPre, 1, suffix);
    });
    single("EFF_jueseshouyi", &ServiceUpManage::effQianxiaosanPre);
    single("EarningsSumText", &ServiceUpManage::earningsSumTextPre);
    single("UiFlourishAnim", &ServiceUpManage::uiFlourishAnimPre);
    LoadTemplate("EFF_caidai", [](ServiceUpManage& h, Template t) {
        h.effCaidaiPre = std::move(t);
        h.MakePool(h.effCaidaiPre, 1, "");
    });
    LoadTemplate("EFF_wupinjiangli_tuowei", [](ServiceUpManage& h, Template t) {
        h.wuPinJiangliPre = std::move(t);
        h.MakePool(h.wuPinJiangliPre, 2, "");
    });
    single("hintBalloons", &ServiceUpManage::hintBalloonsPre);
    // Slot 0 is filled by name and the table follows one place later, hence i + 1 below:
    // "EFF_daba_daoda" has index 1 in the table and lands in slot 2.
    randomEventEffectPre.assign(4, nullptr);
    slot("EFF_zanzhushang", &ServiceUpManage::randomEventEffectPre, 0);
    for (size_t i = 0; i < std::size(kRandomEventEffects); ++i)
        slot(kRandomEventEffects[i], &ServiceUpManage::randomEventEffectPre, i + 1);
    // Four slots from two sources: the table fills 0 and 1, the two calls after it fill 2 and 3.
    // ShopPropEffectInit picks by these numbers, so they must stay where they are.
    shopEffectPre.assign(4, nullptr);
    for (size_t i = 0; i < std::size(kShopEffects); ++i) slot(kShopEffects[i], &ServiceUpManage::shopEffectPre, i);
    slot("EFF_zuanshi_xingguang01", &ServiceUpManage::shopEffectPre, 2);
    slot("EFF_zuanshi_xingguang02", &ServiceUpManage::shopEffectPre, 3);
    // The length has to match kCardEffects; with fewer slots the last templates would be dropped
    // on arrival by the bounds test in slot.
    CardEffectPre.assign(6, nullptr);
    for (size_t i = 0; i < std::size(kCardEffects); ++i) slot(kCardEffects[i], &ServiceUpManage::CardEffectPre, i);
    // The chip drop, the achievement progress effects, the activity page and the star row.
    for (const auto& [name, field] : kHeldTemplates) single(name, field);
}

// Requests the clips one by one, each into its own field, so a missing file silences one sound and
// not the rest. It ends in LoadNewAudio, so one call here asks for all 24 clips.
void ServiceUpManage::LoadAudio() {
    LoadClip("ui_button_click", &ServiceUpManage::arrowshotAudio);
    LoadClip("cash_register_1", &ServiceUpManage::cashRegister1);
    LoadClip("cash_register_2", &ServiceUpManage::cashRegister2);
    LoadClip("pay_salary_sound", &ServiceUpManage::paySalarySound);
    LoadClip("ui_win_resource", &ServiceUpManage::uiWinResource);
    LoadClip("menu_open", &ServiceUpManage::menuOpen);
    LoadClip("menu_close", &ServiceUpManage::menuClose);
    LoadClip("ui_get_star", &ServiceUpManage::uiGetStar);
    LoadClip("ui_count_resource", &ServiceUpManage::uiCountResource);
    LoadClip("build_success", &ServiceUpManage::buildSuccess);
    LoadClip("get_chips", &ServiceUpManage::getChips);
    LoadClip("events_tourists_appear", &ServiceUpManage::eventsTouristsAppear);
    LoadClip("events_clearance_appear", &ServiceUpManage::eventsClearanceAppear);
    LoadClip("events_vip_appear", &ServiceUpManage::eventsVipAppear);
    LoadClip("events_zzs_appear", &ServiceUpManage::eventsZzsAppear);
    LoadNewAudio();
}

void ServiceUpManage::LoadNewAudio() {
    LoadClip("heart_beat_sound", &ServiceUpManage::heartBeatSound);
    LoadClip("get_diamond_sound", &ServiceUpManage::getDiamondSound);
    LoadClip("get_gold_sound", &ServiceUpManage::getGoldSound);
    LoadClip("get_money_sound", &ServiceUpManage::getMoneySound);
    LoadClip("ui_service_click", &ServiceUpManage::uiServiceClick);
    LoadClip("card_fly", &ServiceUpManage::uiCard_fly);
    LoadClip("card_get", &ServiceUpManage::uiCard_get);
    LoadClip("card_upgrate", &ServiceUpManage::uiCard_upgrate);
    LoadClip("cardbox_open", &ServiceUpManage::uiCardbox_open);
}

// Builds the view from its template, connects it to the HUD and gives it its first figures. On
// failure uiMainInterface is not set, and code that asks for the view must cope with null.
void ServiceUpManage::UiMainInterfaceInit() {
    if (!uiMainInterfacePre) return;
    engine::SceneObject* made = uiMainInterfacePre->Instantiate(&transform());
    if (!made) {
        engine::Log::Error("ServiceUpManage: the main screen view could not be built");
        return;
    }
    UiMainInterface* view = made->GetComponent<UiMainInterface>();
    if (!view) {
        engine::Log::Error("ServiceUpManage: the template uiMainInterface has no UiMainInterface");
        // Without its component the built object could not be driven by the HUD, so it is removed
        // instead of being left in the scene.
        engine::SceneObject::Destroy(made);
        return;
    }
    uiMainInterface = view;
    // The source and the button handler are connected before the first figures are pushed into the
    // view further down.
    view->source = MakeViewSource();
    engine::Ref<ServiceUpManage> self(this);
    // Goes through the handle as well, so a button pressed after the HUD has gone does nothing.
    view->createAction = [self](const std::string& buttonName) {
        if (ServiceUpManage* hud = self.Get()) hud->SelectMapAction(buttonName);
    };
    made->SetName("UiMainInterface");
    // Puts the view before its siblings, among them the page area FunctionInterface.
    made->transform().SetAsFirstSibling();
    // The activity's event entrance sits in the view's event panel.
    if (engine::RectTransform* panel = view->eventManagerTf.Get())
        if (engine::Transform* events = panel->transform().Find("EventManager"))
            eventManager = events->gameObject().GetComponent<EventManager>();
    // The entrance is set up after a delay of 1.0, not at once. Both the HUD and the entrance are
    // looked up again at that time, so it does no harm if either has gone or the panel had no
    // "EventManager" child.
    Invoke([self] {
        if (ServiceUpManage* hud = self.Get()) hud->SetEventManagerDataInit();
    }, 1.0);
    view->SetOxygenTextUpdate(curOxygenVal, oxygenMaxSum);
    // A negative gain, or no current map, skips this first prosperity update; a gain of 0 still
    // runs it.
    if (curMapData && curMapData->ProsperityAddNum >= 0) view->UrbanProsperityUpdate(false);
    // Catches up when the map was finished before the view existed. viewStepsDone_ keeps the steps
    // from running a second time.
    if (mapLoaded_ && !viewStepsDone_) MapLoadedViewSteps();
}

// Game time that arrives before the view has been built is dropped, not stored.
void ServiceUpManage::SetGameTime(const std::string& sTime) {
    if (UiMainInterface* view = GetUiMainInterface()) view->SetAMTime(sTime);
}

void ServiceUpManage::SetEventManagerDataInit() {
    if (EventManager* events = eventManager.Get()) events->SetDataInit(CurSpAtlas);
}

// Shows the offline earnings popup at most once per set flag. The flag is cleared as the last
// step, after the popup has been made and recorded, so an early exit leaves it for a later run.
engine::Routine ServiceUpManage::OfflineEarningsInit() {
    co_yield engine::NextFrame{};
    // The map's own record: the map may be built before this controller's first frame.
    std::shared_ptr<::MapData> map = GlobalDataManater::Instance().GetCurMapData();
    // Ends here when there is no map or nothing to show, which also covers a second run after the
    // popup has appeared.
    if (!map || !map->IsShowOffline) co_return;
    engine::SceneObject* popup = AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("offlineearnings"));
    if (!popup) {
        // The flag stays set, so the popup still comes once it can be made.
        engine::Log::Info("ServiceUpManage: no page offlineearnings for the offline earnings");
        co_return;
    }
    popup->transform().SetParent(&transform(), false);
    offlineEarnings = popup->GetComponent<OfflineEarnings>();
    // Recording the page makes PageAreaFree false, so openers that test it refuse to put another
    // page on top of the popup.
    serviceType = ServiceType::offlinePage;
    if (UiMainInterface* view = uiMainInterface.Get()) view->BottomUiActive(false);
    map->IsShowOffline = false;
}

// Prefers the view this HUD built and falls back to the view's own static handle, which can be set
// when this HUD holds none. The result may still be null, so callers have to test it, as
// SetGameTime does.
UiMainInterface* ServiceUpManage::GetUiMainInterface() const {
    if (UiMainInterface* view = uiMainInterface.Get()) return view;
    return UiMainInterface::instance.Get();
}
