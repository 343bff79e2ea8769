#pragma once
// The main screen of a map scene: the controls over the map with the cash, diamonds, gold, the
// game clock, the day's net earnings, guests against capacity, power against capacity, the
// buff countdown and the prosperity bar with its stars; the menus, badges and hints; the
// activity entrance; and the anchors other parts place their elements under. The HUD
// controller creates one per map scene from the UI template "uiMainInterface" and calls it;
// it subscribes to nothing. A figure is written only when it changed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "casino/UIOpenPoint.h"
#include "core/ExcelDataHelper.h"
#include "hud/UiMainInterfaceSource.h"

class ServiceUpManage;

class UiMainInterface : public engine::Component {
public:
    // The view of the running map scene; empty while there is none.
    static inline engine::Ref<UiMainInterface> instance;

    static constexpr float LackHint_CD = 30;  // seconds before the guest-shortage hint may show again

    // ---- Set in the template ----
    // Buttons; a click passes the button's object name to the router.
    engine::Ref<engine::Button> buyButton, functionSelect, selectMapButton, selectMapButton1, selectMapButton2,
        selectMapButton3, handlerButton, storeButton, taskButton, facilitiesButton, settingButton, earningsButton,
        starsButton, adButton, receptionBoxButton, specialServiceButton, limitActiveIsClickBtn, rapidChangeButton,
        cardButton, statisticsButton, specialShopButton;
    // Shown on the activity map only, where it takes the quick-change button's place.
    engine::Ref<engine::Button> vipButton;
    // Figures.
    engine::Ref<engine::Text> greenBackSumText, diamondSumText, goldText, amText, hourlyEarningsText, receptionValText,
        oxygenText, bufTimeText;
    // Prosperity: one star per threshold of the map, and the bar's fill.
    std::vector<engine::Ref<engine::RectTransform>> starRt;
    engine::Ref<engine::Image> progressImg;
    // The buff box; its first child is the buff icon.
    engine::Ref<engine::RectTransform> bufRtTf;
    // Anchors other parts place their elements under.
    engine::Ref<engine::RectTransform> progressBarParent, pictureFrameRect, warehouseRt;
    // Menus and panels.
    engine::Ref<engine::RectTransform> functionParentTf, leftLowerInterface, rightLowerInterface, eventManagerTf;
    engine::Ref<engine::Canvas> superstratumCanvas;
    engine::Ref<engine::RectTransform> newFunctionPromptRt;
    engine::Ref<engine::Image> taskHintImage;
    engine::Ref<engine::Text> newTask;
    engine::Ref<engine::RectTransform> hintIcoRt, bunnyGirlStateRt, rouletteTips;
    // Badges.
    engine::Ref<engine::RectTransform> redDotIco, taskRedDotIco, starLevelRedIco, cardRedIcoRt;
    // The order trucks' panel; its schedule component comes with the order trucks.
    engine::Ref<engine::RectTransform> truckSchedule;
    // The limited-time activity entrance.
    engine::Ref<engine::RectTransform> limitGamble;
    engine::Ref<engine::Image> gambleIconImg;
    engine::Ref<engine::Text> notOpenCountdownTxt, notSceneCountDownTxt, nextProcessTxt;
    engine::Ref<engine::Image> openProcessBgImg;
    engine::Ref<engine::RectTransform> openProcessContent, limitGambleYuRe, limitGambleNoScene, limitGambleOpen,
        limitGambleShow, activiteRedPoint;
    engine::Ref<engine::Text> activityEndTime;
    engine::Ref<engine::RectTransform> limitActiveIsClickBtnSize;

    // ---- Taken by the view itself ----
    engine::Ref<ServiceUpManage> serviceUpManage;
    engine::Ref<engine::Image> adButtonIco;
    engine::Ref<engine::RectTransform> specialServiceRt, curUiMainInterfaceRt, playerInformation;
    engine::Ref<engine::Image> peopleLackHintIco, functionSelectImg;
    engine::Ref<engine::RectTransform> progressRect;
    engine::Ref<engine::Animator> curTaskAnimator;
    engine::Ref<engine::GraphicRaycaster> curRaycaster;

    // ---- State ----
    // The button router, set by the HUD controller.
    std::function<void(const std::string&)> createAction;
    // Where the totals, texts and effects come from; the player state until the HUD controller
    // gives its own.
    std::shared_ptr<UiMainInterfaceSource> source;
    double curGreenBackSum = 0;
    double curDiamondSum = 0, curGlodSum = 0;
    int buffSecondTime = 0;
    int64_t dataTime = 0;  // seconds of the buff time last formatted
    int curReceptionVal = 0;
    int curRoomPeopleSum = 0;
    int receptionMaxVal = 0;
    bool isLackHintActive = false;
    bool isLackHintKeyDown = false;
    float lackHintActiveTime = 0;
    double urbanProsperity = 0;
    int starIndex = -1;
    int curLightStarSum = -1;
    engine::Vector2 startPos, endPos;
    int starLength = 0;
    // Menus, badges and hints.
    int unlockStarLevel = 0;
    bool isHintUnlockMap = false;
    int initialGoldVal = 0;
    float fY = 0;
    bool isUnfold = false;
    int curFingersOpenState = -1;
    engine::Vector2 redDotPos;
    bool starRedActive = false;
    bool isAllBuy = true;
    bool isGirlStateWait = false;
    float girlStateWaitTime = 0;
    // Handles: a caller that was destroyed reads as empty.
    std::vector<engine::Ref<engine::SceneObject>> callServiceList;
    // Activity entrance.
    int curActivitySceneID = -1, curActivityTaskID = -1, ShowNextTaskProcessAwardID = -1;
    std::string NextSirpteName;
    float activityTimeCnt = 1, m_activeTimeCnt = 1;
    std::string notOpenCountdownTxtStr, notSceneCountdownTxtStr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Figures ----
    // val by the money format: below 10 (every negative too) "0.#"; from 10 "0,0.##"; from
    // 1000 with isReturnsEveryDay "0,0".
    void SetFormatOut(engine::Text* tText, double val, bool isReturnsEveryDay);
    static std::string FormatMoney(double val, bool isReturnsEveryDay);
    // The day's net earnings in green (or red below 0) with the per-day suffix.
    void SetDayEarnings(double val);
    // The game clock "HH:mm" (hour 0 to 23) as "hh:mm  tt": "00:05" reads "12:05  AM".
    void SetAMTime(const std::string& sTime);
    void SetCurReceptionVal(int curVal);
    void SetCurRoomPeopleSum(int curVal);
    // Takes the current map's guest capacity.
    void SetCurReceptionMaxVal();
    // Guests against capacity, and the guest-shortage hint.
    void ReceptionSumUpdate();
    void SetOxygenTextUpdate(int curVal, int maxVal);
    // Reports a change of the map's lit stars ("7048") and redraws the bar and the stars when
    // prosperity changed; isEffectInit plays the gain effects.
    void UrbanProsperityUpdate(bool isEffectInit);
    engine::Routine AddStarEffectEnter(int id);
    // Shows the buff box with the seconds as hours and minutes.
    void SetBufLastTime(int secondsVal);
    void GetInitialGoldVal();
    void CountStarLength();
    void InitLabel();
    engine::RectTransform* CurUiMainInterfaceRt() const { return curUiMainInterfaceRt.Get(); }

    // The buff countdown text: "mm:ss" under an hour, else "HH:mm" with the hours not wrapped.
    static std::string FormatBuffTime(int64_t seconds);

    // ---- Activity entrance (UiMainInterfaceActivity.cpp) ----
    // The entrance is shown: an activity is current and the player may take part.
    bool limitGambleSwitch = false;
    // The "ActivityCasino" rows the HUD's time table was built from; unset until then.
    std::optional<std::vector<RowData>> activityList;
    // The current activity's "ActivityCasinoTask" rows and the track's points, made once per view.
    std::optional<std::vector<RowData>> taskExcelList;
    std::vector<engine::Ref<UIOpenPoint>> openPointList;
    int countdownDay = 0, countdownHour = 0, CountDownMinute = 0;

    // On the activity map: the rank page takes the task button's place.
    void ActivitySceneEntrance();
    // The stage the scene starts in, from the server clock.
    void InitActivityStage();
    void IsShowActivityRedPoint();
    void RefreshTaskProcess();
    void InitOpenPointList();
    void RefreshPointListState();
    void SetProcessBgSize();
    void SetIsClickBtnSize();
    // The once-a-second advance of the stage and the entrance's looks.
    void IsShowActivityEntrance();
    void RefreshLimitActivityEntrance();
    void RefreshActivityIcon();
    // The close countdown, once a second.
    void RefreshCountDown();

    // ---- Menus, badges, hints and panels (UiMainInterfaceMenus.cpp) ----
    // A main-screen button's click: nothing while a page is open; else the view's own steps for
    // the task button, the roulette button and the reception box, then the router.
    void CreateUiInterfaceOnClick(const std::string& buttonName);
    // One build badge for two buttons: type 0 puts it on the task button, 1 on the facilities
    // button; any other type leaves it where it is.
    void SetRedDotActive(bool isActive, int type);
    void SetManagerActive(bool isActive);
    void IsThreeManagerBuy();
    void SetStarRedNoActive();
    void SetTaskRedDotIcoActive(bool isActive);
    void TaskHintBox(bool isActive, int hintType);
    void CardRedIcoActive(bool isActive);
    // A finished achievement whose reward is not taken, or every one taken (the group's reward).
    bool IsCanGetAchievementAward();
    void IsStarRedIcoActive();
    void ConcealBottomUi(bool isActive, bool isBuildInterface);
    void BottomUiActive(bool isActive);
    void SetLowerUiState(bool isActive);
    // Raises the top canvas over the pages while a full-screen page is open.
    void SelectMapSetCanvas(bool isMapPage);
    bool IsUnfold() const { return isUnfold; }
    void SetIsUnfold(bool value) { isUnfold = value; }
    float FY() const { return fY; }
    void ChangeFunctionSelectImg();
    void OpenNewFunctionPrompt();
    void NewFunctionPromptRender();
    void UnlockMapHint();
    void UnlockMapHintUpdate();
    void SetFingersHide(int itemIndex);
    void SetFingerHintRecover();
    void SetBunnyGirlStateHint(int iType);
    void CallServiceEnter(engine::Transform* scr);
    void CallServiceRemove(engine::Transform* scr);
    // true makes the ad button usable (its own colours), false greys it and stops its taps.
    void SetAdButtonIcoIsGray(bool isGray);
    void KeyDownReceptionOnClick(bool isDown);
    float GetPictureHeightRadius() const;
    float GetActivityEntryHeight() const;
    void SetIsRouletteOpen();
    void IcoInit();
    void SetMoonComeOutState();
    void DemoEndOpenFunctionParent() {}
    void TopUiMoveDown() {}
    void ShowFingerOrHideFinger(bool isActive) { (void)isActive; }
    // The hostess state hint's timer; run every frame.
    void BunnyGirlStateUpdate();
    // Whether a finger hint is held (the tutorial draws none for these hints).
    bool IsShowingFinger() const { return fingerShowing_; }

private:
    UiMainInterfaceSource& Source();
    void BindButtons();

    std::vector<std::pair<engine::Ref<engine::Button>, int>> listeners_;
    // Menus: a finger hint is held.
    bool fingerShowing_ = false;
    // Activity: the track's points were made (once per view), and its missing points were reported.
    bool openPointsMade_ = false, noPointsLogged_ = false, noCalendarLogged_ = false;
    ServiceUpManage* Hud() const;
    void BuildActivityTimeTable();
    void RequestFinger(int state);
};
