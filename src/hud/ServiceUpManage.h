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
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/DesiredState.h"
#include "core/IMsgReceiver.h"
#include "core/InsertionOrderedMap.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/anim/Tween.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/LoadMapAreaHiringStatus.h"
#include "hud/AreaEmployeeAttribute.h"
#include "hud/GoodsUpAttribute.h"
#include "hud/PageData.h"
#include "hud/ResendSendSave.h"
#include "hud/ServiceType.h"
#include "production/OrderJumpToManufacture.h"
#include "tasks/TTask.h"
#include "world/CustomType.h"
#include "world/MapDetails.h"
#include "world/MapInfo.h"
#include "world/RegionEarnType.h"
#include "world/SelectMapData.h"

namespace engine {
class AudioClip;
class Canvas;
class CanvasGroup;
class DocumentAsset;
class Material;
}  // namespace engine

class AccomplishTaskPage;
class RowData;
class AndroidSettingPlanePage;
class CardView;
class CardDetails;
class FacilitiesManagement;
class FacilityDataItem;
class LoginSystemInterface;
class RecruitingManagerPage;
class RouletteController;
class SelectMapProperty;
class Shop;
class UIGetItem;
class UILimitActivityEntrance;
class UILimitGambleHelp;
class UILimitGambleRank;
class UILimitGambleTaskInfo;
class UIMail;
class UIOpenPoint;
class BuildingAreaPage;
class EmployeePageManagement;
class EventManager;
class EventProgressBar;
class EverydayFinancialBalance;
class FacilitiesManagement;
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
class UiMainInterfaceSource;
namespace engine {
class Bundle;
}
class WarehouseInterface;
class AccomplishTaskHint;
class AcquireReserveGold;
class ExchangeAndWithdrawalInterface;
class OtherSettingPlanePage;
class ProsperityInterface;
class UIMailContent;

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
    // Held for the chip room's bar, the achievement effects, the activity page and the star page.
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
    // Answered from the front most of the time: a deque drops its first entry at no cost.
    std::deque<engine::Ref<EventProgressBar>> eventProgressesList;
    std::vector<engine::Ref<EverydayFinancialBalance>> eventDayAreaBalanceList;
    std::vector<engine::Ref<SuperpositionEarnings>> superpositionEarnings;
    std::vector<TTask> taskTask;
    std::vector<std::vector<std::any>> showAwardList;
    // The activity task point whose reward popup is shown (its "ActivityCasinoTask" row).
    const RowData* ShowItemInfo = nullptr;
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
    // The sponsor's offered amount as last written into the offer dialog; kept, because the
    // dialog has slid out before the server books the money.
    std::optional<int> sponsorInvestment;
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
    int ProgressIndex = 1;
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

    // The entry at that position of the sorted list; an empty entry out of range.
    SelectMapData GetSelectMapData(int position) const;
    // ---- UI texts, language sprites and map selection records ----
    // The cell in the column fields + UseLanguage of the "Launguage" row of titleName.
    std::string GetLanguageMaterialsText(const std::string& titleName, const std::string& fields) const;
    // The descriptions of languages other than Chinese pass through here; unchanged.
    static std::string SetAlignedT(const std::string& sContent) { return sContent; }
    // One entry per "Scene" row, sorted by "scene_order".
    void LoadSelectMapData();
    UiMainInterface* GetUiMainInterface() const;

    // ---- Overlays over the map: service bars, wish bubbles, hire tips, countdown labels ----
    // Areas that got a hire tip at map load, by area name.
    InsertionOrderedMap<std::string, LoadMapAreaHiringStatus> loadMapAreaHiringStatus;

    // A service bar over the character, from the HUD's pool; no bar while the pool is missing.
    void EventProgressBarInit(engine::Ref<engine::SceneObject> personTf, float timeLength, RegionEarnType sendType,
                              const std::string& eareId, int condition, engine::Ref<engine::SceneObject> tableTf,
                              const std::string& facilityId, CustomType guestType, int inOroutState);
    // The settlement bar of a chip-room delivery.
    void EventDeliveryInit(engine::Ref<engine::SceneObject> personTf, float timeLength, RegionEarnType sendType,
                           const std::string& eareId, int _returnsTableSum, std::vector<int> tableId);
    // A wish bubble over the character.
    void CurrentDesiredStateInit(DesiredState curMood, engine::Ref<engine::SceneObject> roleTf);
    // The build callback of pages and bars (held in buildAction).
    void OnActionBuild(const std::string& className, const std::any& item);
    // Takes the bar off the list of bars that wait for their income; nothing when not listed.
    void DelListEventProgressBar(EventProgressBar* eventBarScr);
    // Takes no action: the accumulated-income labels come with the facilities screens.
    void SuperpositionEarningsInit(EventProgressBar* scr) { (void)scr; }
    // A construction countdown label for the area, under the HUD, anchored at the child
    // "TextPoint" of tfVec; its transform, or nullptr when the label cannot be made.
    engine::Transform* BuildResidueTimeUpdate(engine::Transform* tfVec, const std::string& areaName);
    // Hire tips over unstaffed areas and countdown labels over areas under construction, once
    // per map load.
    void IsAppearStaffRecruitmentHint();
    // The server's income for a full service bar: the first waiting bar of that area and index.
    void ImmediaIncomeSuccessEffectInit(const std::string& areaId, double sumVal, int itenIndex);

    // ---- Members of the screen's other parts, called by the hub; their work comes with the
    // overlays, taps, openers, totals and effects ----
    void AudioButtonPlay();
    // The menu open and close sounds.
    void AudioPlay(bool isOpen);
    // A HUD clip by its key; an unknown key plays nothing.
    void AudioPlay(const std::string& name);
    // Shows the game clock ("06:05") on the main screen.
    void SetGameTime(const std::string& sTime);
    void LoadMapProsperityData();
    void BufIsExist();
    void EveryDayFinancialBalanceInit(int index, int kind, double amount, const std::string& areaId, bool isAdd);
    void GoldEffectInit(bool isReserveGold);
    void GreenBackEffectInit(engine::Vector3 target);
    void DiamondOrGreenBackEffectInit(int iType);
    void RewardGoodsEffectInit(engine::Vector3 pos, engine::Vector3 tarPos);
    void FindBuildingArea(const std::string& areaName);

    // ---- HUD totals, value roll and earnings buff ----
    // A diamond or cash roll runs, the time since it began, and what the counter shows now.
    bool isDiamondRoll = false, isGreenBackRoll = false;
    double diamondRollTime = 0, greenBackRollTime = 0;
    double diamondRollShown = 0, greenBackRollShown = 0;
    // Prosperity needed for each further star of the map, ascending.
    std::vector<double> prosperityUp;
    // The per-frame steps of the rolling counters (first in the frame) and of the buff countdown.
    void ValueRollEffect();
    void EarningsBuffUpdate();
    // Starts a 0.5 s roll of the diamond counter (iType 1) or the cash counter (any other).
    void AddEarningsSumText(double originalVal, double targetVal, int iType);
    // The build manager's ratio when the player owns it; ManagerInit follows 1.4 s later.
    void ManagerInit() {}
    // Power still free on the current map; negative when more is used than there is.
    double GetResidueOxygenValue() const { return oxygenMaxSum - curOxygenVal; }
    void SetProsperityUp(double addVal) { urbanProsperity += addVal; }
    // Shows or hides the main screen's bottom bar.
    void SetUiActive(bool isActive, bool isBuildInterface);
    // The totals as the main screen shows them, for the view.
    std::shared_ptr<UiMainInterfaceSource> MakeViewSource();

    // ---- Fly-in and reward effects ----
    // The landing of a money fly-in (0 cash, 1 diamonds, 2 gold): rolls the counter to the
    // player's total and plays the kind's sound.
    void EffectMoveEndDataRestore(int iType, double originalVal, double targetVal);
    void HaveReservesGoldEffectInit(engine::Vector3 target);
    void RewardGoodsMoveEnd(engine::Ref<engine::SceneObject> obj);
    // The star-gain effect under a star, for 1 s.
    void AddStarSumEffect(engine::Transform& parentTf);
    // Starts (isPlay) or stops the loop of "heartBeatSound"; other names do nothing.
    void PlayLoopAudio(const std::string& audioName, bool isLoop, bool isPlay);
    // An earnings figure with its burst over a scene object, on a pooled bar.
    void EarningsEffectInit(engine::Ref<engine::SceneObject> curTf, double val);
    // Card effect template 0 to 5; none out of range.
    Template GetCardPre(int index) const;
    // The falling chips under parentTf for 1.5 s.
    void EffChoumaluoruInit(engine::Transform& parentTf);
    // Random-event effect `index` under parentTf at a local position.
    void SetRandomEventEffectInit(int index, engine::Vector3 pos, engine::Transform& parentTf);
    // The flourish under parentTf at the anchored position (x, y); it goes when its animation ends.
    void UiFlourishEffectAnimInit(engine::Transform& parentTf, float x, float y);
    // A shop sparkle under parentTf, clipped to the scroll view's rectangle: propType 0 takes
    // the diamond sparkles (3 when isMany, else 2), any other the shop effects (1 or 0).
    void ShopPropEffectInit(int propType, engine::Transform& parentTf, engine::RectTransform* scrollViewRt, bool isMany);
    // Card effect 2 flies to the main screen's card button in 2 s and is destroyed after 2 s.
    void PlayGetCardParticle();
    void DestroyCardEff(engine::Ref<engine::SceneObject> obj);

    // Points at the task button once per installation, when the first task waits.
    void FirstTaskHint();

    // ---- Taps on the map and the life of pages ----
    // A running close fade, and the time since it began.
    bool isDisappear = false;
    float disappearTime = 0;
    // The world height the first page slides to while it fades; set by the openers of the
    // area panel, the warehouse and the facilities window.
    float endY = 0;
    // The ray through the pointer at the last press, and the last thing it hit.
    engine::Ray ray;
    engine::RaycastHit hit;
    engine::Vector3 downPos{}, upPos{};
    float moveDis = 0;
    // The chip-room hint: 0 none, 1 shown and pending, 2 done.
    int chipRoomHintIndex = 0;
    bool isTaskHint = false;
    engine::Ref<FacilitiesManagement> facilitiesManagement;
    engine::Ref<RecruitingManagerPage> recommendPlate;

    // What a tap on the map hit, by the hit object's tag, its name and its parent's name.
    struct TapTarget {
        enum class Kind { None, ManagerArea, Storehouse, Region, VipCar, Sponsor, Building, CanBuild };
        Kind kind = Kind::None;
        std::string area;  // the region, or the area of a region state marker
    };
    static TapTarget TapTargetOf(const engine::SceneObject& target);

    // The per-frame order: counter roll, hints, buff, close on a press beside the page, the
    // close fade, then the tap on the map.
    void Update() override;
    // The pointer is over a control, or the first touch has just begun over one.
    bool IsClickUi();
    // Starts the 0.3 s fade that closes the open page; refused while one runs.
    void CloseInterfaceAnimation(float closeTime);
    void DemoOffUnnecessaryPage();
    // Resets the HUD once a page is gone.
    void CanvasRecover();
    bool IsNullPage() const { return serviceType == ServiceType::nullPage; }
    void NextAreaOnClick();
    void CloseArea(float closeTime);
    void EscTaskManagement(const std::string& sName);
    void OnFacilitiesClose();

    // ---- Main-screen buttons and page openers ----
    // The stage of the limited-time activity, set each second by the activity schedule.
    enum class ActivityStage : int { Null = 0, YURE = 1, NOSCENE = 2, OPEN = 3, RANK = 4 };
    ActivityStage EntranceShowStage = ActivityStage::Null;
    // The activity calendar of this scene: per "ActivityCasino" row its open, warm-up start,
    // close and show end on the server clock; built once by the main screen, unset until then.
    std::optional<std::vector<std::vector<std::chrono::sys_time<std::chrono::milliseconds>>>> activityTimeList;
    // The VIP button's effect on the activity map, from the UI template "EFF_VIP"; nullptr without it.
    engine::Transform* VipButtonEffectInit();
    engine::Ref<Shop> shopPlanePage;
    engine::Ref<CardView> CardViewPlanePage;
    // The special-staff card detail popup opened last.
    engine::Ref<CardDetails> CurCardDetails;
    engine::Ref<SelectMapProperty> selectMapProperty;
    engine::Ref<RouletteController> rouletteController;
    engine::Ref<UILimitActivityEntrance> limitactivityentrance;
    engine::Ref<UILimitGambleRank> limitgamblerank;
    engine::Ref<UILimitGambleHelp> limitgamblehelp;
    engine::Ref<UILimitGambleTaskInfo> limitgambletaskinfo;
    engine::Ref<UIOpenPoint> uiOpenPoint;
    engine::Ref<UIMail> mail;
    engine::Ref<UIGetItem> uiMailGetItem;

    // Routers: each acts on a button name and ignores any other.
    void SelectMapAction(const std::string& buttonName);
    void SettingAction(const std::string& buttonName);
    void LimitGambleAction(const std::string& buttonName);
    void MailAction(const std::string& buttonName);

    // Openers. A guarded one does nothing while its page exists or another page is recorded.
    void TaskManagementInit();
    void ShopPlanePageInit(bool go, int index);
    void CardToShop();
    void ShopToBx();
    void CardViewPlanePageInit();
    void RecommendPlateInit(int index);
    void HiringManagersItemInit(bool isTaskInterface, engine::Transform* parentTf);
    void AndroidSettingPlanePageInit();
    LoginSystemInterface* LoginSystemInterfaceInit(engine::Transform* parentTf);
    void UiSelectMapInit();
    void OrderInterfaceInit(const std::string& materialsId);
    void LimitGambleOpen();
    void LimitGambleEntrance();
    void LimitGambleRankOpen();
    void LimitGambleItemInfoOpen();
    void LimitGambleRankHelpOpen();
    void SettingChangePlayerHeadOpen();
    void MailOpen();
    void GetSuccessOpen();
    UIOpenPoint* CreateOpenPoint(engine::RectTransform* parent);
    void OnlineDepartureInterfaceInit(const InsertionOrderedMap<std::string, int>& dicData);
    void OpenCard(const std::string& msg, const std::string& mms);
    FacilityDataItem* FacilityDataItemInit(engine::Transform* parentTf);
    // What the achievements button should open is not settled; it opens nothing.
    void AccomplishTaskPageInit() {}
    // A short floating "not open yet" text, or the given one; only while no page is recorded.
    void FunctionNotOpen();
    void FunctionNotOpen(const std::string& str);

    // The sprite of that name from the main atlas, or none.
    std::optional<engine::Sprite> GetCurSprite(const std::string& uiName) const;
    // The map id of the running activity's own map, or -1; kept for GetActivitySceneId.
    int IsActivitySceneOpen();
    int GetActivitySceneId() const { return activitySceneId; }
    // True while the shop page or the card view is open.
    bool IsOpenShopOrCardPage() const;
    TaskManagement* CurTaskManagement() const;
    engine::Transform* GetSettingPageTf() const;
    OrderInterface* CurOrderInterface() const;
    OrderJumpToManufacture& CurOrderJumpToManufacture() { return orderJumpToManufacture; }
    void SetAdButtonIsGrey(bool isGray);
    // Redraw the activity rank page's list or the player's own row when that page is open.
    void RefreshActivityRankData();
    void RefreshActivityMyRankData();
    // Bobs the element's local y to `to` and back every 0.5 s until the tween is stopped.
    engine::Tween MyPingPong(engine::RectTransform& curRt, float to);
    // Returns the confetti effect to its pool when it has played.
    void CaiDaiEffRecycle(engine::Ref<engine::SceneObject> eff);

    // ---- Area pages, area navigation and area actions; the facilities window ----
    // The selected slot row of the area panel (0 when it opens), or the staff row whose staff
    // item is open in the facilities window (-1 when that item is made).
    int lastClickIndex = 0;
    // The facilities window's entries by group name, rebuilt at each opening, and whether the
    // row of taskToAreaName has been marked.
    InsertionOrderedMap<std::string, PageData> areaName;
    bool isFindArea = false;
    // The view records of the areas (by exact area name) and of the facility slots (by area
    // name + "|" + slot index), in the order they were built; kept for the scene.
    InsertionOrderedMap<std::string, std::shared_ptr<AreaEmployeeAttribute>> areaEmployeeAttribute;
    InsertionOrderedMap<std::string, std::shared_ptr<GoodsUpAttribute>> goodsUpAttribute;
    // Areas the facilities window leaves out.
    std::vector<std::string> shieldItemName;

    // Opens the area panel; associat_id is an item id whose row is pointed at, -1 for none.
    void GoodsPropertyInit(const std::string& regionName, engine::Vector3 movePosition, int associat_id);
    void WarehouseInterfaceInit();
    void CreateBuildingOrBuildPage(const std::string& areaName, bool isCanBuild, engine::Ref<engine::SceneObject> tf);
    void PositionAreaGoto(const std::string& areaName, int associat_id);
    void ToDesignatedArea(const std::string& areaName);
    // The area's facility slots from the layout's item map, or none.
    const ItemDetailsList* GetItemInfo(const std::string& name) const;
    void OnClickGoods(int index);
    void ServiceOnClick();
    void EmployeeOnClick();
    void LevelUpOnClick();
    void TimeEndSuccessfulBuild(const std::string& areaName);
    void BuildOnClick(const std::string& sName);
    void EffCaidaiInit();
    // The amount of the material held on the current map; "0" without an entry.
    std::string GetMaterialSum(const std::string& materialId) const;
    void AreaEmployeeInit();
    void JettonRoomHint();
    void DelayHint();
    engine::Routine GoodsAcitveTs(engine::Ref<engine::RectTransform> rectTf);

    void FacilitiesManagementInit(bool isDefaultStatistics, const std::string& taskToAreaName);
    void EmployeeInformationClick(const std::string& sName, int clickIndex);
    void RecoverYEnd();
    FacilitiesManagement* GetFacilitiesManagement() const;

    // View-record look-ups as far as these pages use them.
    std::shared_ptr<AreaEmployeeAttribute> CompareAreaEmployeeAttribute(const std::string& name);
    // With isNameDirectly the record of that name; else the first record built whose name
    // contains areaName, or none.
    std::shared_ptr<AreaEmployeeAttribute> GetMatchingAreaEmployeeAttribute(const std::string& areaName,
                                                                            bool isNameDirectly);
    std::string GetAreaNameIcoText(const std::string& areaName, bool isNameDirectly);
    std::shared_ptr<GoodsUpAttribute> CompareGoodsUpAttribute(const std::string& key, int goodsId, int itemId,
                                                              int facilitiesId);
    // The region is among the layout's unlocked regions.
    bool GetIsBuild(const std::string& name);
    bool IsAreaShieldItem(const std::string& areaName) const;
    // Any numeral, of any script.
    static bool IsNumber(const std::string& str);
    // The group name of a region: cut before its last '_' when it has a numeral and a '_'.
    static std::string AreaGroupName(const std::string& regionName);
    // ---- Area view records and look-ups ----
    std::string GetAreaIcoText(const std::string& areaName, bool isNameDirectly);
    std::string GetAreaText(const std::string& areaName, bool isNameDirectly);
    // The cached slot record of key, or none.
    std::shared_ptr<GoodsUpAttribute> GetCompareGoodsUpAttribute(const std::string& key) const;
    // Fills record (a new one when none) from the rows of itemId, all but maxLevel; not cached.
    std::shared_ptr<GoodsUpAttribute> GetNextGoodsUpData(std::shared_ptr<GoodsUpAttribute> record, int itemId,
                                                         int facilitiesId) const;
    bool IsMapAreaHiringStatus(const std::string& areaName) const;
    // The region of the general managers.
    static std::string GetmanagerAreaName() { return "manager_area"; }
    // The areas of this map whose "showInUI" is "0".
    void ListAreaShieldItemName();
    // Opens the built area of the statistics category with the lowest income, or points the
    // camera at it and lists it in the facilities window when it is not built.
    void GetAreaTypeMinimumIncomeArea(int areaType);
    void CompareAreaName(const std::string& name, bool isLock, bool isBuilding);
    void CreateItemSequenceInit(int& index, bool isBuild);
    void BuildItemInit(int index, const PageData& pageData);

    // ---- Openers nothing calls yet, the remaining hints, layout readers and utilities ----
    engine::Ref<ExchangeAndWithdrawalInterface> storePlanePage;
    // The settings page of the other phone platform.
    engine::Ref<OtherSettingPlanePage> otherSettingPlanePage;
    engine::Ref<UIMailContent> mailContent;
    engine::Ref<AccomplishTaskHint> accomplishTaskHint;

    void StorePlanePageInit();
    void OtherSettingPlanePageInit();
    void MailContentOpen(int id);
    void AccomplishTaskHintInit(const std::string& id);
    // The achievement progress effect, full or not, at the top of the scene; none without
    // its template.
    engine::SceneObject* AccomplishProgressEffectInit(bool isFinish);
    // The toast of the first finished main task waiting for one (not in the tutorial).
    void PopOpFinishTaskBox();
    void AcquireReserveGoldInit(const std::string& accountGold, const std::string& reservGold);
    void ProsperityInterfaceInit();
    // Development: the template "goodsattribute" of the bundle at that address, handed to
    // gbAc once it has downloaded; nothing without a callback.
    void LoadPre(const std::string& path, std::function<void(Template)> gbAc);
    static Template GetSceneNode(Template pre) { return pre; }

    // The area's hire-tip record, added with isOpenHireVal when missing; valid until the next
    // record is added.
    LoadMapAreaHiringStatus& MapAreaHiringStatus(const std::string& areaName, int isOpenHireVal);
    void TaskHintState(int value) { taskHintState = value; }
    // Development readers of layout files: the items by region, and a whole parsed layout.
    // Empty, with a log line, when the file cannot be read or is no such record.
    InsertionOrderedMap<std::string, std::vector<ItemInfo>> MapDataToObject(const std::string& Path) const;
    std::shared_ptr<::MapDetails> MapAllData(const std::string& Path) const;

    // Power capacity of the placed power-area models, added to oxygenMaxSum.
    void OxygenRoomOxygenMax();
    // Moves the main camera beside the point, at size 10, in 0.3 s.
    void ChangeCameraPosition(float x, float y, float z);

private:
    // A money fly-in of that kind (0 cash, 1 diamonds, 2 gold) to a world position.
    void StartMoneyEffect(int kind, engine::Vector3 endVec);
    // Taps and page life.
    void CloseOnPressBeside();
    void CloseFadeUpdate();
    void CloseFadeEnd();
    void TapUpdate();
    void DispatchTap(engine::SceneObject& target);
    void RememberCamera();
    void DestroyPages();
    // Openers: a page from its template under `parent` (the page area when none), or none
    // with a log line when the template or its component is missing.
    template <class Page>
    Page* OpenPage(const std::string& opener, const std::string& templateName, engine::Transform* parent = nullptr);
    engine::SceneObject* MakePage(const std::string& opener, const std::string& templateName, engine::Transform* parent);
    bool PageAreaFree() const { return serviceType == ServiceType::nullPage; }
    // The press of this frame's tap closed a page; its release opens nothing.
    bool pressClosedPage_ = false;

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
    void CreateEventProgressBar(const std::vector<std::any>& args);
    void CurrentDesiredStateMessage(const std::vector<std::any>& args);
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
    // Keeps the main atlas's bundle open.
    std::shared_ptr<engine::Bundle> atlasBundle_;
    bool mapLoaded_ = false;
    bool viewStepsDone_ = false;
    // The connection the held request last went out on (0: none known).
    uint64_t sentOnConnection_ = 0;
};
