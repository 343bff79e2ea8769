#pragma once
// The HUD controller of a map scene: it preloads the HUD's templates, effects and sounds,
// creates the main screen view, keeps the HUD totals, receives the bus messages that concern
// the screen and hands them to the view and the open page (the message hub), and holds the
// one reward request that is sent again after a reconnection.
//
// The pages, overlays, effects and taps of the screen come with their own parts; the members
// for them that the hub already calls are here with empty bodies, and every page reference
// stays empty until its page exists.
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "core/InsertionOrderedMap.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/ResendSendSave.h"
#include "hud/ServiceType.h"
#include "production/OrderJumpToManufacture.h"
#include "tasks/TTask.h"
#include "world/MapDetails.h"
#include "world/SelectMapData.h"

namespace engine {
class AudioClip;
class Canvas;
class CanvasGroup;
class DocumentAsset;
class Material;
}  // namespace engine

class AccomplishTaskPage;
class AndroidSettingPlanePage;
class BuildingAreaPage;
class EmployeePageManagement;
class EventManager;
class EventProgressBar;
class EverydayFinancialBalance;
class GoldReservesPage;
class GoodsAttribute;
class GoodsProperty;
class MapData;
class OfflineEarnings;
class OrderInterface;
class SingleFacilityItem;
class SpecialShopInterface;
class SuperpositionEarnings;
class TaskFinishHint;
class TaskManagement;
class UILimitGamble;
class UISelectHead;
class UiMainInterface;
class WarehouseInterface;

class ServiceUpManage : public engine::Component, public IMsgReceiver {
public:
    using Template = std::shared_ptr<engine::DocumentAsset>;
    using Clip = std::shared_ptr<engine::AudioClip>;

    // The controller of the running map scene, set on its first frame. A weak handle: it reads
    // as empty once that controller is destroyed, until the next map's controller starts.
    static engine::Ref<ServiceUpManage> instance;

    static constexpr float MoveOffset_Value = 1.0f;
    static constexpr int OxygenMax_Sum = 0;
    static constexpr const char* managerArea = "manager_area";

    // ---- Scene references ----
    // The parent under which pages are created (the child "FunctionInterface").
    engine::Ref<engine::RectTransform> FunctionInterfaceTf;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<UiMainInterface> uiMainInterface;
    engine::Ref<EventManager> eventManager;
    std::shared_ptr<::MapData> curMapData;
    std::shared_ptr<::MapDetails> mapDetails = std::make_shared<::MapDetails>();
    // The layout's placed items by region name (named so beside the class MapData).
    InsertionOrderedMap<std::string, ItemDetailsList> MapDataItems;
    // Pages and bars report "Build", "BuildNewArea", "HiringDismissal", "EventProgressBar" and
    // "EventAccumulate" through it; bound on the first frame, cleared on destruction.
    std::function<void(const std::string&, const std::any&)> buildAction;

    // ---- Templates, atlases, material and clips (filled as the preloads arrive) ----
    Template uiMainInterfacePre, eventProgressBarPre, effQianxiaosanPre, earningsSumTextPre, uiFlourishAnimPre,
        hintBalloonsPre, everydaySumPre, effCaidaiPre, wuPinJiangliPre, CurrentDesiredStatePre, getEffectInitPre,
        hiringManagersItemPre;
    std::vector<Template> getGoldEffectPre, getDiamondEffectPre, getGreenBackEffectPre, randomEventEffectPre,
        shopEffectPre, CardEffectPre;
    // Templates that no code of the HUD loads.
    Template uiLimitGamblePre, starLevelItemPre, effChoumaluoruPre, effShuijingqiu, effShuijingqiuman;
    Clip arrowshotAudio, cashRegister1, cashRegister2, paySalarySound, uiWinResource, menuOpen, menuClose, uiGetStar,
        uiCountResource, buildSuccess, getChips, eventsTouristsAppear, eventsClearanceAppear, eventsVipAppear,
        eventsZzsAppear, heartBeatSound, getDiamondSound, getGoldSound, getMoneySound, uiServiceClick, uiCard_fly,
        uiCard_get, uiCard_upgrate, uiCardbox_open;
    std::shared_ptr<engine::Material> curUiGray;
    // The main interface atlas "ui_goods"; the activity and card atlases stay empty.
    std::shared_ptr<engine::SpriteAtlas> CurSpAtlas;
    std::shared_ptr<engine::SpriteAtlas> activityAtlas, KapaiSpAtlas;

    // ---- Lists kept for the overlays, toasts and awards (handles: an entry whose object is
    // gone reads as empty) ----
    std::vector<engine::Ref<EventProgressBar>> eventProgressesList;
    std::vector<engine::Ref<EverydayFinancialBalance>> eventDayAreaBalanceList;
    std::vector<engine::Ref<SuperpositionEarnings>> superpositionEarnings;
    std::vector<TTask> taskTask;
    std::vector<std::vector<std::any>> showAwardList;
    // The map selection entries, sorted by their order, filled when the main screen starts.
    std::vector<SelectMapData> selectMapDataList;
    std::array<double, 2> gDRollVal{};
    std::array<double, 2> gBRollVal{};

    // ---- Open pages ----
    // Starts at nullPage: a page record of "only" before any page exists would block every tap.
    ServiceType serviceType = ServiceType::nullPage;
    engine::Ref<GoodsProperty> goodsProperty;
    engine::Ref<GoodsAttribute> goodsAttribute;
    engine::Ref<BuildingAreaPage> buildingAreaPage;
    engine::Ref<SingleFacilityItem> curSingleFacilityItem;
    engine::Ref<TaskManagement> taskManagement;
    engine::Ref<TaskFinishHint> taskFinishHint;
    engine::Ref<AndroidSettingPlanePage> androidSettingPlanePage;
    engine::Ref<UISelectHead> selectHead;
    engine::Ref<SpecialShopInterface> specialShopInterface;
    engine::Ref<UILimitGamble> limitgamble;
    engine::Ref<OfflineEarnings> offlineEarnings;
    engine::Ref<GoldReservesPage> goldReservesPage;
    engine::Ref<OrderInterface> curOrderInterface;
    engine::Ref<WarehouseInterface> warehouseInterface;
    engine::Ref<EmployeePageManagement> employeePageManagementItem;
    OrderJumpToManufacture orderJumpToManufacture;

    // ---- HUD totals, amounts about to fly in, doubled-income countdown ----
    double curGreenBackSum = 0;
    double curDiamondSum = 0;
    double curOxygenVal = 0;
    double oxygenMaxSum = 0;
    double urbanProsperity = 0;
    double curGlodSum = 0;
    double urbanProsperityMax = 0;
    double CurAddGreenBackVal = 0;
    double CurAddDiamondVal = 0;
    double secondCount = 0;
    int buffSecondTime = 0;
    bool isTimeRun = false;
    double buildRatio = 1.0;

    // ---- Input and camera ----
    // Taps and buttons are ignored until the map is built.
    bool isKeyDown = false;
    engine::Vector3 cameraOriginalPos{};
    float sizeOrigina = 20.0f;
    int parkSpecialMobileInedx = -1;

    // ---- Hints, tasks, activity ----
    int taskHintState = -1;
    std::string taskToAreaName;
    int progressIndex = 1;
    // The next slot of the income toasts.
    int curIndex = 0;
    bool isEveryInit = false;
    // The id of the limited-time activity in force; -1 for none.
    int curActivity = -1;
    int activitySceneId = -1;
    std::string buildingMaterialsId;
    const std::string no_breaking_space = "\u00A0";
    ResendSendSave resendSendSave;

    // Takes the language in force and subscribes to "Msg_LoadingMapFinish", so that the end of
    // the map build is not missed when it comes before the first frame.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The message hub: handles the 45 subscribed messages and never consumes one.
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    // ---- Life cycle and preloading ----
    void GameDataUpdate();
    void GetEarningsBuff();
    void SetAudioValue();
    void LoadGameLanguage();
    void LoadUiPre();
    void LoadEffectPre();
    void LoadAudio();
    void LoadNewAudio();
    void UiMainInterfaceInit();
    void SetEventManagerDataInit();
    engine::Routine OfflineEarningsInit();
    void DelData() {}
    void SuperpositionEarningsInit(EventProgressBar* scr) { (void)scr; }

    // ---- The held reward request ----
    void SetResendSendSaveData(const std::string& type, const std::string& parameter, const std::string& areaId);
    std::string GetSendSaceData() const { return resendSendSave.sendType; }

    // ---- Texts ----
    // The language taken from LocalizationManager.
    const std::string& UseLanguage() const { return useLanguage_; }
    // The cell in the column named UseLanguage of the first "UILanguage" row whose "name" is
    // uiName; empty when the row or the column is missing.
    std::string GetLanguageContent(const std::string& uiName) const;
    // The sprite named in the column "ico_" + UseLanguage of that row, from the HUD's atlases;
    // none (with an error line) when no atlas holds it.
    std::optional<engine::Sprite> GetLanguageSprite(const std::string& uiName) const;

    // True while the shop page or the card page exists; those pages are not built yet.
    bool IsOpenShopOrCardPage() const { return false; }

    // The entry at that position of the sorted list; an empty entry out of range.
    SelectMapData GetSelectMapData(int position) const;
    UiMainInterface* GetUiMainInterface() const;

    // ---- Members of the screen's other parts, called by the hub; their work comes with the
    // overlays, taps, openers, totals and effects ----
    void AudioButtonPlay() {}
    // The menu open and close sounds.
    void AudioPlay(bool isOpen) { (void)isOpen; }
    // A HUD clip by its key.
    void AudioPlay(const std::string& name) { (void)name; }
    // The map page's button router.
    void SelectMapAction(const std::string& buttonName) { (void)buttonName; }
    void OnActionBuild(const std::string& className, const std::any& item) {
        (void)className;
        (void)item;
    }
    // Shows the game clock ("06:05") on the main screen.
    void SetGameTime(const std::string& sTime) { (void)sTime; }
    // Redraw the activity rank page's list or the player's own row when that page is open.
    void RefreshActivityRankData() {}
    void RefreshActivityMyRankData() {}
    void LoadMapProsperityData() {}
    void ListAreaShieldItemName() {}
    void LoadSelectMapData() {}
    void IsAppearStaffRecruitmentHint() {}
    void BufIsExist() {}
    void EveryDayFinancialBalanceInit(int index, int kind, double amount, const std::string& areaId, bool isAdd) {
        (void)index, (void)kind, (void)amount, (void)areaId, (void)isAdd;
    }
    void ImmediaIncomeSuccessEffectInit(const std::string& areaId, double sumVal, int itenIndex) {
        (void)areaId, (void)sumVal, (void)itenIndex;
    }
    void GoldEffectInit(bool isReserveGold) { (void)isReserveGold; }
    void GreenBackEffectInit(engine::Vector3 target) { (void)target; }
    void DiamondOrGreenBackEffectInit(int iType) { (void)iType; }
    void RewardGoodsEffectInit(engine::Vector3 pos, engine::Vector3 tarPos) { (void)pos, (void)tarPos; }
    void TimeEndSuccessfulBuild(const std::string& areaName) { (void)areaName; }
    void FindBuildingArea(const std::string& areaName) { (void)areaName; }
    void OnlineDepartureInterfaceInit(const InsertionOrderedMap<std::string, int>& dicData) { (void)dicData; }
    void OpenCard(const std::string& msg, const std::string& mms) { (void)msg, (void)mms; }
    void GetSuccessOpen() {}
    void SetAdButtonIsGrey(bool isGray) { (void)isGray; }

private:
    void SubscribeHub();
    void OnAtlasLoaded(std::shared_ptr<engine::SpriteAtlas> atlas);
    void LoadTemplate(const std::string& name, std::function<void(ServiceUpManage&, Template)> arrived);
    void LoadClip(const std::string& name, Clip ServiceUpManage::*field);
    void MakePool(const Template& pre, int num, const std::string& exten);
    // The map-load steps that need the main screen view; run when the view is created if the
    // map was built first.
    void MapLoadedViewSteps();
    void LoadingMapFinish();
    void ResendLastRequest();

    // Hub rows.
    void ServerReturn(const std::string& answered);
    void UpdateMapValue(const std::string& answered);
    void IncomeOrPaySuccess(const std::vector<std::any>& args);
    void TempIncomeSuccess(const std::vector<std::any>& args);
    void UnlockRegionSuccess(const std::string& areaName, double secondsLeft);
    void UpdateBuffer();
    void AdDoneCallback(const std::vector<std::any>& args);
    void UpdateCardData(const std::string& json);
    void UpdateCardTotalData(const std::string& json);
    void UpdateSingleCardData(const std::string& itemId, const std::string& count);

    std::string useLanguage_;
    bool mapLoaded_ = false;
    bool viewStepsDone_ = false;
    // The connection the held request last went out on (0: none known).
    uint64_t sentOnConnection_ = 0;
};
