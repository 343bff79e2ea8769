/*
 * Runs the panel of one map area: its staff and income figures, its page tabs, the upgrade box of
 * the selected slot, and the category tabs of a power area. SetServiceType supplies the atlas and
 * layout number and EnterRenderDataInit the area record; both belong before Start, which gives up
 * without a record. The Set methods then take in levels, income and power and leave results in
 * shared fields that later calls print. Update polls the map for staff changes, and
 * AreaAttributeUiTypeRender copies the finished texts into the layout in use, so it runs after the
 * texts it reads.
 */
#include "facilities/GoodsProperty.h"

#include <algorithm>

#include "core/GlobalDataManater.h"
#include "core/ExcelDataHelper.h"
#include "core/NumberFormat.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "core/UiDataManager.h"
#include "facilities/PowerConsumptionIterm.h"
#include "hud/HudPage.h"
#include "staff/EmployeePage.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/DataManager.h"
#include "world/ModelManager.h"
#include "world/MapData.h"
#include "world/TipsType.h"
#include "world/WorkType.h"
#include "facilities/GoodsAttribute.h"
#include "hud/AreaEmployeeAttribute.h"
#include "hud/GoodsUpAttribute.h"
#include "hud/ServiceUpManage.h"
#include "production/ProductionInterface.h"
#include "production/ProductItemInformation.h"
#include "staff/EmployeePageManagement.h"

// employeePageManagement is not in this list; Start looks it up by its path under the panel when
// it is still unset.
ENGINE_COMPONENT(GoodsProperty, FIELD(contentTf), FIELD(levelUpButton), FIELD(levelUpImage), FIELD(levelUpText),
                 FIELD(levelUpOutline), FIELD(employeeButton), FIELD(productionButton), FIELD(productionTabImage), FIELD(serviceButton), FIELD(nextButton),
                 FIELD(sunshadeButton), FIELD(upperTf), FIELD(lowerTf), FIELD(productionPart), FIELD(areaNameText),
                 FIELD(staffSumText), FIELD(areaIcon), FIELD(goodsIcon), FIELD(selectLevelText), FIELD(goodsNameText),
                 FIELD(goodsDescribeText), FIELD(earningsText), FIELD(oxygenText), FIELD(oxygenParent),
                 FIELD(costRow), FIELD(costIcon), FIELD(costText), FIELD(upFinishMarker), FIELD(oxygenLackMarker),
                 FIELD(promptProductionButton), FIELD(progressRing), FIELD(progressText), FIELD(greenBackValText),
                 FIELD(allOxygenValText), FIELD(summaryLayout), FIELD(uiRenderData), FIELD(serviceTabImage),
                 FIELD(employeeTabImage), FIELD(oxygenEffectOffset), FIELD(carValText), FIELD(businessHoursPart),
                 FIELD(businessHoursText), FIELD(greenBackBg), FIELD(oxygenBg), FIELD(functionIcon), FIELD(data1),
                 FIELD(data2), FIELD(data3), FIELD(data4), FIELD(data5), FIELD(specialPart), FIELD(specialDataButton),
                 FIELD(MasterDataRt), FIELD(electricRoomPanel), FIELD(specialContentRt), FIELD(productBrowsePage),
                 FIELD(productBrowseContent), FIELD(exitProductButton), FIELD(exitProductMask));

namespace {

constexpr engine::Color kTabOn{1.0f, 0.8f, 0.3f, 1};
constexpr engine::Color kTabOff{0.45f, 0.5f, 0.6f, 1};
constexpr engine::Color kButtonTextOn{1, 1, 1, 1};
constexpr engine::Color kButtonTextOff{62 / 255.0f, 75 / 255.0f, 115 / 255.0f, 1};
// Seconds that Update has to count before IsKeyDownUpButton accepts another press.
constexpr float kClickCooldown = 0.1f;
// Length of the income count-up that AddEarningsUpdate plays.
constexpr float kCountUpSeconds = 0.2f;
constexpr char kDiamondIcon[] = "qw2_zjm_icon_001_zuanshi";
constexpr char kCashIcon[] = "qw2_zjm_icon_001_meichao";
constexpr char kDiamondButton[] = "qw2_common_btn_007_anniu02";
constexpr char kCashButton[] = "qw2_common_btn_007_anniu04";
constexpr char kDisabledButton[] = "qw2_common_btn_007_anniu03";
constexpr char kRingFull[] = "qw2_common_progress_007_yuanxingjindu01";
constexpr char kTabOnSprite[] = "qw2_common_btn_007_anniu09";
constexpr char kTabOffSprite[] = "qw2_common_btn_007_anniu08";
constexpr engine::Color kTabTextOn{1, 1, 1, 1};
constexpr engine::Color kTabTextOff{104 / 255.0f, 141 / 255.0f, 206 / 255.0f, 1};
constexpr double kHintDelay = 0.4;
constexpr double kChipHintDelay = 0.5;
constexpr float kPartTweenSeconds = 0.3f;

// Minutes of the day of "h_mm"; -1 when it does not read.
int ReadTimeOfDay(std::string text) {
    // Both separators are accepted, since '_' is turned into ':' first: "9_30" and "9:30" both
    // give 9 * 60 + 30 = 570.
    std::replace(text.begin(), text.end(), '_', ':');
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return -1;
    try {
        size_t used = 0;
        const int h = std::stoi(text.substr(0, colon), &used);
        // stoi stops at the first character that is not a digit, so the count it used is compared
        // with the whole part; "9x_30" is refused rather than read as 9.
        if (used != colon) return -1;
        const std::string rest = text.substr(colon + 1);
        const int m = std::stoi(rest, &used);
        // The same whole-part test covers the minutes, and the range ends at 23:59, so "24_00"
        // gives -1.
        if (used != rest.size() || h < 0 || h > 23 || m < 0 || m > 59) return -1;
        return h * 60 + m;
    } catch (const std::exception&) {
        // stoi throws when a part has no digits or overflows; for the caller that is the same as
        // text that does not read.
        return -1;
    }
}

// "hh:mm  tt" on the 12-hour clock, as the hours text shows it.
std::string TwelveHour(int minutes) {
    // Expects 0 to 1439, the range ReadTimeOfDay returns. 810 is 13:30 and gives "01:30  PM"; 0
    // has h % 12 == 0, which becomes 12, and gives "12:00  AM".
    const int h = minutes / 60, m = minutes % 60;
    int h12 = h % 12;
    if (h12 == 0) h12 = 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d  %s", h12, m, h < 12 ? "AM" : "PM");
    return buf;
}

// Gives an empty string while no HUD exists, so callers can append the result without a check.
std::string UiText(const std::string& key) {
    const ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud ? hud->GetLanguageContent(key) : std::string();
}

// Null when the component is null, has no children, or its first child carries no Text; callers
// test the result.
engine::Text* FirstChildText(engine::Component* c) {
    if (!c || c->transform().ChildCount() == 0) return nullptr;
    return c->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
}

// An index past the last child is ignored, so a button built with fewer children is left as it is.
void SetChildActive(engine::Component* c, int index, bool on) {
    if (c && c->transform().ChildCount() > index) c->transform().GetChild(index)->gameObject().SetActive(on);
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(on);
}

std::string CurMapId() { return GlobalDataManater::Instance().CurMapId(); }

// The map's power in use with the increase passes its capacity.
bool OxygenShort(int addUp) {
    // Reaching the capacity exactly is still enough: 90 in use plus 10 on a capacity of 100 is not
    // short, plus 11 is. Without a HUD nothing counts as short.
    const ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud && hud->curOxygenVal + addUp > hud->oxygenMaxSum;
}

}  // namespace

// Completes the panel once the area record is in place. The order matters: counts and maxima go to
// the staff pages first, the opening tab is chosen after the hours are read, and the layout texts
// are copied last.
void GoodsProperty::Start() {
    if (engine::RectTransform* lower = lowerTf.Get(); lower && lower->transform().ChildCount() > 0)
        if (auto* first = lower->transform().GetChild(0)->gameObject().GetComponent<engine::RectTransform>()) {
            // Read ahead of the ChangeSize call below, which overwrites both values when the area
            // has readable opening hours.
            changePos = first->anchoredPosition;
            changeSize = first->sizeDelta;
        }
    if (!employeePageManagement)
        if (engine::Transform* item = transform().Find("PageLayout/EmployeePageManagement"))
            employeePageManagement = item->gameObject().GetComponent<EmployeePageManagement>();
    // Nothing below runs without a record, including the button listeners, so EnterRenderDataInit
    // has to be called before the panel starts.
    if (!areaData_) {
        engine::Log::Warning("GoodsProperty: started without an area");
        return;
    }
    StaffRender();
    isGameMachineArea = areaName.find("slot_machine") != std::string::npos ||
                        areaName.find("pull_machine") != std::string::npos;
    // For game-machine areas the machine count replaces the reception figure that StaffRender has
    // just written.
    if (isGameMachineArea)
        if (engine::Text* t = staffSumText.Get()) t->text = std::to_string(GetGameMachineSum());
    if (areaName.find("power_area") != std::string::npos) {
        SetActive(specialPart, true);
        CreateSpecialDataOnClick();
    }
    // The staff panel's shift pages hire against this area's counts and maxima.
    if (EmployeePageManagement* staff = employeePageManagement.Get()) {
        // The last argument tells the page which shift it serves: true for day, false for night.
        if (EmployeePage* day = staff->DayPage()) day->SetEmployeesSum(dayShiftSum, dayShiftMaxSum, areaName, true);
        if (EmployeePage* night = staff->NightPage())
            night->SetEmployeesSum(nightDhiftSum, nightDhiftMaxSum, areaName, false);
    }
    // An area that can employ nobody in either shift loses its service and staff tabs; the rest of
    // the setup still runs.
    if (dayShiftMaxSum <= 0 && nightDhiftMaxSum <= 0) {
        for (const auto& tab : {serviceButton, employeeButton})
            if (engine::Button* b = tab.Get()) b->gameObject().SetActive(false);
        engine::Log::Info("没有员工数目！！！！");
    }
    RetrieveTableSum();
    // The marker starts lowered so that isOpenHire matches what is shown; HireMarker raises it
    // again from Update if the area has no staff. areaData_->isOpenHire is left alone here because
    // FirstTab below still reads it.
    if (ModelManager* models = ModelManager::Instance.Get()) models->CreatTips(areaName, TipsType::Hire, false);
    isOpenHire = false;
    allEmployeeSum = dayShiftSum + nightDhiftSum;
    if (uiType_ == 3) {
        PlayerSaveData& flags = UiDataManager::GetInstance().playerSaveData;
        // The parking hint waits for its turn: it is not scheduled during the tutorial, when a
        // task led here, or while another finger is showing.
        if (!Tutorial::TutorialManager::IsTutorial && !isTaskToArea && flags.isFirstOpenParkingInterface &&
            !Tutorial::TutorialManager::FingerShowing()) {
            engine::Ref<GoodsProperty> self(this);
            // Runs on the panel's own timer: a panel closed before it is due drops it.
            Invoke(
                [self] {
                    GoodsProperty* panel = self.Get();
                    if (!panel) return;
                    UiDataManager& store = UiDataManager::GetInstance();
                    // The flag is cleared when the timer fires, not when it is set, so a panel
                    // closed within the delay leaves the hint for the next opening.
                    store.playerSaveData.isFirstOpenParkingInterface = false;
                    store.SaveDataToPlayerPrefs();
                    panel->isFingersOpen = true;
                },
                kHintDelay);
        }
    }
    engine::Ref<GoodsProperty> self(this);
    if (engine::SceneObject* hint = promptProductionButton.Get())
        if (engine::Button* b = hint->GetComponent<engine::Button>())
            b->onClick.AddListener([self] { if (GoodsProperty* panel = self.Get()) panel->ProductionBrowseOnClick(); });
    for (const auto& exit : {exitProductButton, exitProductMask})
        Bind(exit, [self] { if (GoodsProperty* panel = self.Get()) panel->ExitProductItemInformationOnClick(); });
    // FirstTab calls ChangeSize too, but hoursRead_ turns the second call into a no-op.
    ChangeSize();
    FirstTab();
    // The night page shows only when its shift is chosen on the staff tab.
    if (EmployeePageManagement* staff = employeePageManagement.Get(); staff && staff->employeePage.size() > 1)
        if (EmployeePage* night = staff->employeePage[1].Get()) night->gameObject().SetActive(false);
    // ParkingRender fills carValText, from which AreaAttributeUiTypeRender copies the cars entry,
    // so it goes first.
    ParkingRender();
    AreaAttributeUiTypeRender();
}

void GoodsProperty::OnDestroy() {
    // A hint finger this panel asked for goes with it.
    if (!isFingersOpen) return;
    if (Tutorial::TutorialManager* tutorial = Tutorial::TutorialManager::Instance.Get()) tutorial->HideFinger();
}

// Picks the page the panel opens on, once. A call without an area returns before the flag is set,
// so the choice can still be made later.
void GoodsProperty::FirstTab() {
    if (firstTabChosen_ || !areaData_) return;
    firstTabChosen_ = true;
    ChangeSize();
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    bool staffFirst = false;
    if (areaData_->isOpenHire == 1) {
        // A raised hire marker opens the staff page first, unless a task brought the player here;
        // then the production page takes precedence where the area has one.
        staffFirst = !isTaskToArea;
    } else if (!isTaskToArea) {
        // Asked only when no task led here, because the call spends a one-time flag and a task
        // visit would use it up unseen.
        staffFirst = FirstChipRoomRecruitHint();
    }
    if (staffFirst) {
        // False prepares the production tab and window without collapsing the service and staff
        // parts or changing the tab colours.
        OpenProductionItem(false);
        // EmployeeOnClick is called on the HUD and not on this panel, so it goes ahead only while
        // the HUD's current panel is this one.
        if (hud && hud->goodsProperty.Get() == this) hud->EmployeeOnClick();
    } else {
        OpenProductionItem(true);
    }
}

// Returns true when the staff page should open first. The first call for chip_room clears
// isChipRoomRecruitHint whatever the outcome, so later calls return false as long as that flag
// stays cleared.
bool GoodsProperty::FirstChipRoomRecruitHint() {
    UiDataManager& store = UiDataManager::GetInstance();
    PlayerSaveData& flags = store.playerSaveData;
    if (!flags.isChipRoomRecruitHint || areaName != "chip_room") return false;
    flags.isChipRoomRecruitHint = false;
    // With two or more day staff there is no need to recruit: the related first-hint flag is
    // cleared as well, both are saved together, and the normal opening page is kept.
    if (dayShiftSum >= 2) {
        flags.isFirstChipRoomHint = false;
        store.SaveDataToPlayerPrefs();
        return false;
    }
    store.SaveDataToPlayerPrefs();
    if (ModelManager* models = ModelManager::Instance.Get()) models->CreatTips(areaName, TipsType::Hire, true);
    if (!Tutorial::TutorialManager::FingerShowing()) {
        engine::Ref<GoodsProperty> self(this);
        Invoke(
            [self] {
                // Marks that a finger belongs to this panel, which makes OnDestroy hide it.
                if (GoodsProperty* panel = self.Get()) panel->isFingersOpen = true;
            },
            kChipHintDelay);
    }
    return true;
}

// Reads the opening hours once per panel and shows the closing time while open, or else the
// opening time. The text reflects the clock at that moment. isChangeDataActive stays false for
// missing or unreadable hours, and the tab handlers use it to decide whether the hours row comes
// back.
void GoodsProperty::ChangeSize() {
    if (hoursRead_) return;
    hoursRead_ = true;
    isChangeDataActive = false;
    const std::string open = areaData_ ? areaData_->openTime : std::string();
    // Empty and "0" both mean that the area has no opening hours; this is a normal case and logs
    // nothing.
    if (open.empty() || open == "0") {
        SetActive(businessHoursPart, false);
        return;
    }
    // The form is "start|end": "9_00|18_30" gives start 540 and end 1110. A missing bar makes both
    // -1 and lands in the warning below.
    const size_t bar = open.find('|');
    const int start = bar == std::string::npos ? -1 : ReadTimeOfDay(open.substr(0, bar));
    const int end = bar == std::string::npos ? -1 : ReadTimeOfDay(open.substr(bar + 1));
    if (start < 0 || end < 0) {
        engine::Log::Warning("GoodsProperty: the opening hours \"" + open + "\" of " + areaName + " do not read; none shown");
        SetActive(businessHoursPart, false);
        return;
    }
    isChangeDataActive = true;
    startTime = start;
    endTime = end;
    const GlobalDataManater& clock = GlobalDataManater::Instance();
    const int now = clock.CurHour() * 60 + clock.CurMinute();
    std::string text;
    // Both ends count as open: with 540 and 1110, minute 1110 still shows the closing time and
    // 1111 shows the opening time.
    if (now >= startTime && now <= endTime) {
        text = UiText("closingTime") + "<color=#1de463>" + TwelveHour(endTime) + "</color>";
    } else {
        text = UiText("openingHours") + "<color=#1de463>" + TwelveHour(startTime) + "</color>";
    }
    SetActive(businessHoursPart, true);
    if (engine::Text* t = businessHoursText.Get()) t->text = text;
    if (engine::RectTransform* lower = lowerTf.Get(); lower && lower->transform().ChildCount() > 0)
        if (auto* first = lower->transform().GetChild(0)->gameObject().GetComponent<engine::RectTransform>()) {
            // With the hours row showing, the first child of the lower part takes this fixed size
            // and place instead of the ones Start recorded.
            first->sizeDelta = {984, 512.1f};
            first->anchoredPosition = {0, -245};
        }
}

// Uses the larger shift, not the sum, because the two shifts do not serve at the same time: 3
// customers per employee with 4 on days and 2 on nights gives 3 * 4 = 12.
void GoodsProperty::StaffRender() {
    const int reception = areaData_ ? areaData_->customerNum * std::max(dayShiftSum, nightDhiftSum) : 0;
    if (engine::Text* t = staffSumText.Get()) t->text = std::to_string(reception);
}

// An area that is not built yet has no machines. The staff page's count is preferred, and the
// panel's own items are counted when there is no day page.
int GoodsProperty::GetGameMachineSum() const {
    if (!areaData_ || !areaData_->isBuilding) return 0;
    // The day page counts them, and a game-machine area's day page then takes no hires.
    if (EmployeePageManagement* staff = employeePageManagement.Get())
        if (EmployeePage* day = staff->DayPage()) return day->RetrieveGameMachineSum(areaName);
    int sum = 0;
    // Items still at level 0 are not counted as machines.
    for (const auto& item : itemInfo)
        if (item && item->FunctionType == 4 && item->ModelLevel > 0) ++sum;
    return sum;
}

void GoodsProperty::RetrieveTableSum() {
    if (EmployeePageManagement* staff = employeePageManagement.Get()) staff->RetrieveMatching();
}

void GoodsProperty::SetDayShiftSum() {
    if (!areaData_) return;
    // Without a current map the area record keeps its last count, and that one is copied to the
    // panel.
    if (std::shared_ptr<::MapData> map = GlobalDataManater::Instance().GetCurMapData())
        areaData_->haveDayShiftSum = map->CurEmployNum(areaName, WorkType::daytime);
    dayShiftSum = areaData_->haveDayShiftSum;
    AreaAttributeUiTypeRender();
}

// Raises the hire marker when the area has no staff in either shift but has day places, and lowers
// it once somebody is hired. It acts on a change of isOpenHire alone, so calling it on every frame
// does not create the tip again.
void GoodsProperty::HireMarker() {
    if (!areaData_) return;
    const bool enough = allEmployeeSum > 0;
    ModelManager* models = ModelManager::Instance.Get();
    if (isOpenHire && enough) {
        if (models) models->CreatTips(areaName, TipsType::Hire, false);
        isOpenHire = false;
        // The state is mirrored in the area record, where FirstTab reads it to choose the opening
        // page.
        areaData_->isOpenHire = 0;
    } else if (!isOpenHire && !enough && dayShiftMaxSum > 0) {
        if (models) models->CreatTips(areaName, TipsType::Hire, true);
        isOpenHire = true;
        areaData_->isOpenHire = 1;
    }
}

// Serves layout 3 and runs on every frame, so it returns early while neither the cars nor the
// places have changed.
void GoodsProperty::ParkingRender() {
    if (uiType_ != 3) return;
    const GlobalDataManater& player = GlobalDataManater::Instance();
    if (player.CurCarNum == curParkingSpace && player.ParkNum == parkingSpaceMax) return;
    curParkingSpace = player.CurCarNum;
    parkingSpaceMax = player.ParkNum;
    const std::string text = std::to_string(curParkingSpace) + "/" + std::to_string(parkingSpaceMax);
    if (engine::Text* t = carValText.Get()) t->text = text;
    // Entry 1 is the cars entry of the layout lists; writing it here saves a full
    // AreaAttributeUiTypeRender for each car that comes or goes.
    if (data3.size() > 1)
        if (engine::Text* t = data3[1].Get()) t->text = text;
}

void GoodsProperty::Update() {
    // Counts up to the cooldown and then stops, so the timer does not grow while nobody presses.
    if (keyDownTime_ < kClickCooldown) keyDownTime_ += engine::Time::DeltaTime();
    if (areaData_) {
        // The map state holds the hired staff the server confirmed: a hire or a dismissal
        // shows here the frame after its answer.
        if (std::shared_ptr<::MapData> map = GlobalDataManater::Instance().GetCurMapData()) {
            areaData_->haveDayShiftSum = map->CurEmployNum(areaName, WorkType::daytime);
            areaData_->haveNightShiftSum = map->CurEmployNum(areaName, WorkType::night);
        }
        // dayShiftSum and nightDhiftSum hold the counts last drawn, so the texts and wages are
        // refreshed when a count differs and not on every frame.
        if (areaData_->haveDayShiftSum != dayShiftSum || areaData_->haveNightShiftSum != nightDhiftSum) {
            dayShiftSum = areaData_->haveDayShiftSum;
            nightDhiftSum = areaData_->haveNightShiftSum;
            allEmployeeSum = dayShiftSum + nightDhiftSum;
            StaffRender();
            if (EmployeePageManagement* staff = employeePageManagement.Get()) staff->AllEmployeeDayPrice();
            engine::Log::Info("白班：" + std::to_string(dayShiftSum) + "  夜班:" + std::to_string(nightDhiftSum));
            AreaAttributeUiTypeRender();
        }
        // Runs after the counts above are settled, since it judges by allEmployeeSum.
        HireMarker();
    }
    ParkingRender();
    if (isEarningsAdd) AddEarningsUpdate(engine::Time::DeltaTime());
}

void GoodsProperty::Bind(const engine::Ref<engine::Button>& button, Action action) {
    if (engine::Button* b = button.Get()) b->onClick.AddListener(std::move(action));
}

// Belongs before EnterRenderDataInit: that call takes the area icon from atlas_ and fills the
// layout selected by uiType_. The SetSprite calls in here also need the atlas to be stored first.
void GoodsProperty::SetServiceType(ServiceType type, std::shared_ptr<engine::SpriteAtlas> atlas,
                                   std::shared_ptr<engine::Material> grayMaterial, int uiType) {
    pageType_ = type;
    atlas_ = std::move(atlas);
    grayMaterial_ = std::move(grayMaterial);
    uiType_ = uiType;
    TabLook(true);
    // The box starts in the cash look.
    SetSprite(costIcon, kCashIcon, true);
    // SetGreenBackDataRender changes these sprites only when isDiamondUp flips, so the look set
    // here has to agree with the flag's starting value.
    SetSprite(levelUpImage, kCashButton, true);
}

void GoodsProperty::CreateNextOnClick(Action action) {
    // The first button gets a copy and the second takes the original. Moving the action in the
    // first call would leave the second button without a dependable one.
    Bind(nextButton, action);
    Bind(sunshadeButton, std::move(action));
}

// Copies the record's counts and maxima into the panel and writes the header texts. The panel
// keeps sharing the record, so later writes to areaData_ are seen by its other holders.
void GoodsProperty::EnterRenderDataInit(std::shared_ptr<AreaEmployeeAttribute> areaData, const std::string& iconName) {
    areaData_ = std::move(areaData);
    if (!areaData_) return;
    areaName = areaData_->areaName;
    dayShiftSum = areaData_->haveDayShiftSum;
    nightDhiftSum = areaData_->haveNightShiftSum;
    dayShiftMaxSum = areaData_->needDayShiftMaxSum;
    nightDhiftMaxSum = areaData_->needNightShiftSum;
    if (engine::Text* t = areaNameText.Get()) t->text = areaData_->areaNameText;
    if (engine::Text* t = goodsNameText.Get()) t->text = areaData_->areaNameText;
    // A first value, the head count of both shifts; Start replaces it with the reception figure or
    // the machine count.
    if (engine::Text* t = staffSumText.Get())
        t->text = std::to_string(areaData_->haveDayShiftSum + areaData_->haveNightShiftSum);
    if (engine::Text* t = allOxygenValText.Get()) t->text = std::to_string(areaData_->consumeOxygen);
    if (engine::Image* icon = areaIcon.Get(); icon && atlas_ && !iconName.empty()) icon->sprite = atlas_->GetSprite(iconName);
    engine::Log::Info("提升效率数值   ：" + std::to_string(areaData_->handleTime));
    // Comes last because it copies the texts written above into the layout entries.
    AreaAttributeUiTypeRender();
}

// Grows the parts that ZeroInit shrank back to full size.
void GoodsProperty::ItemAppear() {
    // On real time: the tutorial opens the panel while the game is paused.
    for (const auto& part : {upperTf, lowerTf})
        if (engine::RectTransform* rt = part.Get()) engine::Tweens::Scale(rt->transform(), 1.0f, 0.1f).SetUnscaledTime();
}

// Hides the service parts by scaling them to zero; the objects stay active, and ItemAppear brings
// them back.
void GoodsProperty::ZeroInit() {
    for (const auto& part : {upperTf, lowerTf})
        if (engine::RectTransform* rt = part.Get()) {
            // A growth still running from ItemAppear would go on scaling the part up after it was
            // set to zero, so it is stopped first.
            engine::Tweens::Kill(rt->transform());
            rt->transform().SetLocalScale({0, 0, 0});
        }
}

// One argument selects among three tabs: true lights service, false lights staff, and no value
// lights production.
void GoodsProperty::TabLook(std::optional<bool> service) {
    // An empty optional equals neither true nor false, so both of these tabs go dark for
    // production. The production line below instead tests whether there is a value at all; passing
    // false still counts as having one.
    if (engine::Image* i = serviceTabImage.Get()) i->color = service == true ? kTabOn : kTabOff;
    if (engine::Image* i = employeeTabImage.Get()) i->color = service == false ? kTabOn : kTabOff;
    if (engine::Image* i = productionTabImage.Get()) i->color = service ? kTabOff : kTabOn;
}

void GoodsProperty::ServiceOnClickUpdate() {
    TabLook(true);
    // The production tab hides the hours row, so returning from it restores the row, provided the
    // area has readable hours.
    SetActive(businessHoursPart, isChangeDataActive);
}

void GoodsProperty::EmployeeOnClickUpdate() {
    TabLook(false);
    SetActive(businessHoursPart, isChangeDataActive);
    // With no hours row above it the staff panel is put at this fixed place; otherwise its
    // position is left alone.
    if (!isChangeDataActive)
        if (EmployeePageManagement* staff = employeePageManagement.Get())
            if (auto* rt = staff->gameObject().GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, 383};
}

void GoodsProperty::SetProductionStateHide() {
    if (engine::SceneObject* part = productionPart.Get()) part->SetActive(false);
}

// Sets up the manufacture tab for an area with productType 1 and does nothing for others. With
// precedence it also brings the window to the front, which means collapsing the service and staff
// parts, lighting the tab and hiding the hours.
void GoodsProperty::OpenProductionItem(bool precedence) {
    if (!areaData_ || areaData_->productType != 1) return;
    engine::SceneObject* part = productionPart.Get();
    // When the reference is unset, a direct child of that name is used instead.
    if (!part)
        if (engine::Transform* child = transform().Find("ProductionInterface")) part = &child->gameObject();
    ProductionInterface* window = part ? part->GetComponent<ProductionInterface>() : nullptr;
    if (!window) {
        engine::Log::Warning("GoodsProperty: the area " + areaData_->areaName + " produces but the panel has no manufacture window");
        return;
    }
    if (precedence) {
        ZeroInit();
        if (EmployeePageManagement* staff = employeePageManagement.Get()) staff->ZeroInit();
    }
    if (engine::Button* tab = productionButton.Get()) {
        tab->gameObject().SetActive(true);
        engine::Ref<GoodsProperty> self(this);
        // A listener is added on each call. FirstTab makes one of its two calls and makes it once,
        // so a click is handled once.
        tab->onClick.AddListener([self] {
            if (GoodsProperty* panel = self.Get()) panel->ProductionOnClick();
        });
    }
    part->SetActive(true);
    // ProductionOnClick does nothing until this is set.
    CurProductionInterface = window;
    window->Init(areaData_->id, areaData_->areaName);
    if (precedence) {
        TabLook(std::nullopt);
        window->UnLockStateUpdate();
        SetActive(businessHoursPart, false);
    }
}

// Shows the window again in the way OpenProductionItem does with precedence, but without repeating
// Init. The window is activated first because SetProductionStateHide may have switched it off.
void GoodsProperty::ProductionOnClick() {
    ProductionInterface* window = CurProductionInterface.Get();
    if (!window) return;
    window->gameObject().SetActive(true);
    ZeroInit();
    if (EmployeePageManagement* staff = employeePageManagement.Get()) staff->ZeroInit();
    TabLook(std::nullopt);
    window->UnLockStateUpdate();
    SetActive(businessHoursPart, false);
}

std::string GoodsProperty::StaffIconName() const { return areaData_ ? areaData_->staff_icon : std::string(); }

int GoodsProperty::GetAreaId() const { return areaData_ ? areaData_->id : 0; }

// Limits presses to one per cooldown. A true result restarts the timer, so asking uses up the
// press: call it once per tap and keep the answer.
bool GoodsProperty::IsKeyDownUpButton() {
    if (keyDownTime_ < kClickCooldown) return false;
    keyDownTime_ = 0;
    return true;
}

// ---- The slots and the upgrade box ----

void GoodsProperty::SetSprite(const engine::Ref<engine::Image>& image, const std::string& name, bool nativeSize) {
    engine::Image* i = image.Get();
    if (!i) return;
    // Without an atlas the image keeps its present sprite and a warning names the missing one.
    if (!atlas_) {
        engine::Log::Warning("GoodsProperty: no atlas for the sprite " + name);
        return;
    }
    i->sprite = atlas_->GetSprite(name);
    if (nativeSize) i->SetNativeSize();
}

// Shows the selected tile in the box. The function icon is updated even without a tile; everything
// else needs the tile's record.
void GoodsProperty::SelectGoodsRender(int profitType, GoodsAttribute* tile) {
    selectedProfitType_ = profitType;
    SetFunctionEffectIco(profitType);
    if (!tile || !tile->goodsUpData) return;
    // The record is shared, not copied, and ProductionBrowseOnClick later uses it to know which
    // facility to list.
    curSelectGoods = tile->goodsUpData;
    SetSprite(goodsIcon, tile->goodsName, false);
    if (engine::Text* t = selectLevelText.Get()) t->text = "LV." + std::to_string(tile->goodsUpData->level);
    if (profitType == 1 || profitType == 2 || profitType == 3) {
        if (profitType == 3) engine::Log::Info("提升效率收入");
        // Prints the figures last stored by SetGreenBackDataRender, so that call has to come first
        // for a newly selected tile.
        CurrentAndNextEarningsUIText(tile->isMaxVal);
    }
    SetPromptProductionIcoActive(tile->goodsUpData->productPower);
    SetSelectGoodsNameAndDescribe(tile->goodsUpData->goodsName, tile->goodsUpData->goodsDescribe);
}

// Adds both arguments to running totals, so callers pass a slot's share or an increase, never the
// total. Slots of 2 out of 10 and 3 out of 10 make 5 / 20 = 0.25, shown as 25%.
void GoodsProperty::SetProgressBarValue(int levelVal, int maxLevelVal, bool isUpgrade) {
    curAllLevelVal += levelVal;
    curAllMaxLevelVal += maxLevelVal;
    float fill = 0;
    if (curAllMaxLevelVal > 0) {
        fill = static_cast<float>(curAllLevelVal) / static_cast<float>(curAllMaxLevelVal);
    } else if (maxLevelVal != 0 || levelVal != 0) {
        // Slots with no top level (missing rows) would divide by zero: the ring stays empty.
        engine::Log::Warning("GoodsProperty: the slots of " + areaName + " have no top level; the ring shows 0");
    }
    engine::Image* ring = progressRing.Get();
    if (ring) {
        ring->SetFillAmount(fill);
        // Read back from the ring so that the saved progress and the percentage agree with what
        // the ring holds; without a ring the value is clamped here.
        fill = ring->fillAmount;
    } else {
        fill = std::clamp(fill, 0.0f, 1.0f);
    }
    if (areaData_) areaData_->goodsUpAllProgress = fill;
    // Kept in single precision: a ring of 0.7 reads 70%, not 69%.
    const float percent = fill * 100.0f;
    // The cast drops the fraction, so 99.9 reads 99% and 100% appears only for a complete area.
    if (engine::Text* t = progressText.Get()) t->text = std::to_string(static_cast<int>(percent)) + "%";
    // The full-ring sprite is set here for upgrades alone; SetProgressBarIcoState does it for an
    // area that is already complete.
    if (isUpgrade && fill >= 1) SetSprite(progressRing, kRingFull, false);
}

void GoodsProperty::SetProgressBarIcoState() {
    const engine::Image* ring = progressRing.Get();
    // The check on the total keeps a ring that stands at 1 before any levels were counted from
    // taking the full sprite.
    if (ring && ring->fillAmount >= 1 && curAllMaxLevelVal > 0) SetSprite(progressRing, kRingFull, false);
}

// With isReset the value replaces the slots' sum, otherwise it is added: 30 stored and 5 passed
// gives 5 or 35.
void GoodsProperty::SetgoodsConsumeOxygen(int val, bool isReset) {
    if (!areaData_) return;
    if (isReset) areaData_->goodsConsumeOxygen = 0;
    areaData_->goodsConsumeOxygen += val;
}

void GoodsProperty::SetCurAreaDataGoodsConsumeOxygenZero() {
    if (areaData_) areaData_->goodsConsumeOxygen = 0;
}

// Layout 5 shows the whole map's power as "used/capacity". Other layouts show this area's own use
// plus that of its slots, for example 20 + 15 = 35.
void GoodsProperty::SetConsumeOxygen() {
    engine::Text* t = allOxygenValText.Get();
    if (uiType_ == 5) {
        SetActive(oxygenParent, false);
        const ServiceUpManage* hud = ServiceUpManage::instance.Get();
        if (t && hud)
            t->text = std::to_string(static_cast<int>(hud->curOxygenVal)) + "/" +
                      std::to_string(static_cast<int>(hud->oxygenMaxSum));
        return;
    }
    if (t && areaData_) t->text = std::to_string(areaData_->consumeOxygen + areaData_->goodsConsumeOxygen);
}

// Applies a gain by kind: 1 adds income and starts the count-up, 2 shows the map's power capacity,
// 3 adds to the area's time. Other kinds are ignored.
void GoodsProperty::SetAreaEarnings(int profitType, float addVal, bool isCardEffect) {
    switch (profitType) {
        case 1: {
            curAreaEarnings += addVal;
            // Taken before curEarnings is overwritten below, so the count-up starts from the
            // income held until now.
            earningsStartVal = areaData_ ? static_cast<float>(areaData_->curEarnings) : 0;
            earningsTimer = 0;
            isEarningsAdd = true;
            // curAreaEarnings stays free of card effects and the effect is worked out anew from
            // that sum. Storing the adjusted value back would apply the cards again with each
            // gain.
            float target = curAreaEarnings;
            if (isCardEffect)
                target = GlobalDataManater::Instance().GetCardValue(std::to_string(GetAreaId()), curAreaEarnings,
                                                                    CurMapId(), {1, 3});
            addEffectAreaVal = target;
            if (areaData_) areaData_->curEarnings = target;
            break;
        }
        case 2: {
            const ServiceUpManage* hud = ServiceUpManage::instance.Get();
            // The figure is the HUD's capacity and not addVal, so the HUD's total has to be up to
            // date before this call.
            if (engine::Text* t = greenBackValText.Get(); t && hud)
                t->text = std::to_string(static_cast<int>(hud->oxygenMaxSum));
            AreaAttributeUiTypeRender();
            break;
        }
        case 3:
            // ServiceTimeText adds this to handleTime, so the new time appears with the render
            // below.
            if (areaData_) areaData_->curAreaTime += addVal;
            engine::Log::Info("提升效率数值" + NumberFormat::General(addVal));
            AreaAttributeUiTypeRender();
            break;
        default:
            break;
    }
}

// Works the card effect out again from the unadjusted income. It starts no count-up, but one
// already running moves towards the new target because AddEarningsUpdate reads addEffectAreaVal on
// each step.
void GoodsProperty::SetAddEffectAreaEarnings() {
    addEffectAreaVal =
        GlobalDataManater::Instance().GetCardValue(std::to_string(GetAreaId()), curAreaEarnings, CurMapId(), {1, 3});
    if (areaData_) areaData_->curEarnings = addEffectAreaVal;
    engine::Log::Info("当前效果的收益为：" + NumberFormat::General(addEffectAreaVal) + "  原来收益为：" + NumberFormat::General(curAreaEarnings) +
                      "   区域ID：" + std::to_string(GetAreaId()) + "   名称为：" + areaName);
}

// Moves the shown income in a straight line from the old value to the new one: from 100 to 200,
// half of the 0.2 seconds shows 150. The clamp keeps a long frame from overshooting.
void GoodsProperty::AddEarningsUpdate(float dt) {
    earningsTimer += dt;
    const float t = std::clamp(earningsTimer / kCountUpSeconds, 0.0f, 1.0f);
    const float shown = earningsStartVal + (addEffectAreaVal - earningsStartVal) * t;
    if (engine::Text* text = greenBackValText.Get()) {
        // The format follows the target, not the running value, so it does not switch in the
        // middle of a count that passes 10.
        text->text = NumberFormat::Custom(shown, addEffectAreaVal >= 10 ? "0,0.##" : "0.#");
        if (uiType_ != 0)
            if (const ServiceUpManage* hud = ServiceUpManage::instance.Get()) text->text += hud->GetLanguageContent("singleDay");
    }
    // Cleared after the text is written, so the last step, with t at 1, has already shown the
    // target.
    if (earningsTimer >= kCountUpSeconds) isEarningsAdd = false;
    AreaAttributeUiTypeRender();
}

void GoodsProperty::CurrencyLook(bool diamond) {
    if (diamond) {
        engine::Log::Info("当前是钻石！！");
    } else {
        engine::Log::Info("当前是美钞！！");
    }
    SetSprite(levelUpImage, diamond ? kDiamondButton : kCashButton, true);
}

// Splits two values into the current income and the gain. For a different item, 100 and 150 are
// stored as 100 and +50; with isSameItem the same pair is stored as 50 and +150.
void GoodsProperty::SetGreenBackDataRender(float curVal, float nextVal, bool isSameItem, bool isDiamond) {
    if (isSameItem) {
        curEarnings = nextVal - curVal;
        curAddVal = nextVal;
    } else {
        curEarnings = curVal;
        curAddVal = nextVal - curVal;
    }
    // Sprites are exchanged only when the currency changes, which spares the work on a repeated
    // selection.
    if (isDiamond != isDiamondUp) {
        isDiamondUp = isDiamond;
        SetSprite(costIcon, isDiamond ? kDiamondIcon : kCashIcon, true);
        CurrencyLook(isDiamond);
    }
}

// The same split for power. addUpOxygenVal is also what LevelUpButtonAction tests against the
// capacity and what decides whether AddLevelEffectInit plays the power effect.
void GoodsProperty::SetOxygenDataRender(int curVal, int nextVal, bool isSameItem) {
    if (isSameItem) {
        curOxygenVal = nextVal - curVal;
        addUpOxygenVal = nextVal;
    } else {
        curOxygenVal = curVal;
        addUpOxygenVal = nextVal - curVal;
    }
}

// Prints the price and figures of the next level. It reads isDiamondUp, the incomes and the power
// values, so SetGreenBackDataRender and SetOxygenDataRender have to run before it.
void GoodsProperty::NextUpData(float price, GoodsAttribute* tile) {
    if (!tile || !tile->goodsUpData) return;
    SetSprite(goodsIcon, tile->goodsName, false);
    std::string shown;
    // Card effects apply to cash prices; a diamond price is used as given. nextUpCostVal holds the
    // amount after that step.
    if (isDiamondUp) {
        nextUpCostVal = price;
        shown = NumberFormat::Custom(price, "0,0.##");
    } else {
        nextUpCostVal = GlobalDataManater::Instance().GetCardValue(std::to_string(GetAreaId()), price, CurMapId(), {2});
        shown = NumberFormat::Custom(nextUpCostVal, nextUpCostVal > 10 ? "0,0.##" : "#,0.##");
    }
    if (engine::Text* t = costText.Get()) t->text = shown;
    if (engine::Text* t = oxygenText.Get()) {
        t->text = std::to_string(curOxygenVal);
        if (!tile->isMaxVal) t->text += "+<color=#fc4716>" + std::to_string(addUpOxygenVal) + "</color>";
    }
    if (engine::Text* t = selectLevelText.Get()) t->text = "LV." + std::to_string(tile->goodsUpData->level);
    CurrentAndNextEarningsUIText(tile->isMaxVal);
    // The texts above may have changed width, so the row is laid out again after them.
    RebuildCostRow();
}

void GoodsProperty::CurrentAndNextEarningsUIText(bool isMax) {
    engine::Text* t = earningsText.Get();
    if (!t) return;
    t->text = NumberFormat::General(curEarnings);
    // A slot at its top level shows its income alone, with no gain after it.
    if (isMax) return;
    // A negative gain already carries its minus sign from the number, so only zero and above get a
    // plus.
    t->text += curAddVal >= 0 ? "+<color=#089F7F>" : "<color=#089F7F>";
    t->text += NumberFormat::Custom(curAddVal, curAddVal < 1000 ? "0.0" : "0,0.0");
    t->text += "</color>";
}

void GoodsProperty::RebuildCostRow() {
    if (engine::RectTransform* row = costRow.Get()) engine::Layout::RebuildNow(*row);
}

// Switches the upgrade button between usable and greyed, and returns at once when the state is
// unchanged, so repeated calls are cheap.
void GoodsProperty::LevelUpButtonAction(bool enable) {
    if (enable == isLevelUp) return;
    isLevelUp = enable;
    if (engine::Image* i = levelUpImage.Get()) i->raycastTarget = enable;
    // A disabled button takes no taps, whoever taps it.
    if (engine::Button* b = levelUpButton.Get()) b->interactable = enable;
    if (engine::Text* t = levelUpText.Get()) t->color = enable ? kButtonTextOn : kButtonTextOff;
    if (engine::Outline* o = levelUpOutline.Get()) o->SetEnabled(enable);
    if (enable) {
        // Greying replaced the button sprite, so the one for the current currency has to be put
        // back.
        CurrencyLook(isDiamondUp);
    } else if (engine::Image* i = levelUpImage.Get()) {
        const ServiceUpManage* hud = ServiceUpManage::instance.Get();
        // The greyed sprite comes from the HUD, not from atlas_; without a HUD the button keeps
        // its sprite and only the text, outline and input change.
        if (hud) i->sprite = hud->GetCurSprite(kDisabledButton);
    }
    SetActive(oxygenLackMarker, OxygenShort(addUpOxygenVal));
}

// Shows the finished marker in place of the upgrade button. The objects are set on each call,
// while the row is laid out again only when the state changes.
void GoodsProperty::UpFinishIsActive(bool isMax) {
    SetActive(upFinishMarker, isMax);
    if (engine::Button* b = levelUpButton.Get()) b->gameObject().SetActive(!isMax);
    if (isMax) SetActive(oxygenLackMarker, false);
    // upFinishKnown_ makes the first call rebuild the row even if its value equals the starting
    // value of upFinishShown_.
    if (upFinishKnown_ && upFinishShown_ == isMax) return;
    upFinishKnown_ = true;
    upFinishShown_ = isMax;
    RebuildCostRow();
}

void GoodsProperty::SetSelectGoodsNameAndDescribe(const std::string& name, const std::string& describe) {
    if (engine::Text* t = goodsNameText.Get()) t->text = name;
    if (engine::Text* t = goodsDescribeText.Get()) t->text = describe;
}

void GoodsProperty::SetPromptProductionIcoActive(int productPower) { SetActive(promptProductionButton, productPower > 0); }

// Opens the list of what the selected facility makes: one card for the facility, then one for each
// matching recipe row.
void GoodsProperty::ProductionBrowseOnClick() {
    engine::SceneObject* page = productBrowsePage.Get();
    engine::RectTransform* content = productBrowseContent.Get();
    if (!page || !content) {
        engine::Log::Warning("GoodsProperty: no product browse page in the panel");
        return;
    }
    std::shared_ptr<GoodsUpAttribute> slot = curSelectGoods;
    if (!slot) {
        engine::Log::Warning("GoodsProperty: no selected facility to browse");
        return;
    }
    // Hidden after the checks above, so a missing page or selection leaves the normal layout on
    // screen.
    if (engine::Transform* layout = transform().Find("PageLayout")) layout->gameObject().SetActive(false);
    page->SetActive(true);
    // Closing the page only hides it, so the cards of the last facility are still there and need
    // no rebuilding.
    if (slot->facilitiesId == curFacilitiesId) return;
    // The loop ends when ChildCount reaches 0, which needs the children gone at once; a deferred
    // destroy would keep it running.
    while (content->transform().ChildCount() > 0)
        engine::SceneObject::DestroyImmediate(&content->transform().GetChild(0)->gameObject());
    curFacilitiesId = slot->facilitiesId;
    const RowData none;
    if (auto* card = hudpage::Make<ProductItemInformation>("ProductItemInformation", "ProductionBrowseOnClick",
                                                           &content->transform()))
        card->Init(true, *slot, none);
    const TableData* recipes = Manager::ExcelDataHelper::Instance().GetTable("SceneProductRecipe");
    if (!recipes) {
        engine::Log::Warning("GoodsProperty: no SceneProductRecipe table; the browse page shows the facility alone");
        return;
    }
    const std::string facility = std::to_string(curFacilitiesId);
    for (const RowData& row : recipes->rowList) {
        const std::string* at = row.GetValue("area_item");
        // Table cells are text, so the id is compared as text; rows without the column are
        // skipped.
        if (!at || *at != facility) continue;
        auto* card = hudpage::Make<ProductItemInformation>("ProductItemInformation", "ProductionBrowseOnClick",
                                                           &content->transform());
        // If one card cannot be made, the list ends with the cards built so far.
        if (!card) return;
        card->Init(false, *slot, row);
    }
}

void GoodsProperty::ExitProductItemInformationOnClick() {
    if (engine::Transform* layout = transform().Find("PageLayout")) layout->gameObject().SetActive(true);
    SetActive(productBrowsePage, false);
}

// Plays the upgrade effect at effectPos, which AreaAttributeUiTypeRender works out. Layout 5 uses
// container 3 alone; the others use container 0 and add a shifted one in container 3 when the
// upgrade raises power use.
void GoodsProperty::AddLevelEffectInit() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) return;
    auto container = [&](size_t i) -> engine::RectTransform* {
        return i < uiRenderData.size() ? uiRenderData[i].Get() : nullptr;
    };
    if (uiType_ == 5) {
        if (engine::RectTransform* c = container(3)) hud->UiFlourishEffectAnimInit(c->transform(), effectPos.x, effectPos.y);
        return;
    }
    if (engine::RectTransform* c = container(0)) hud->UiFlourishEffectAnimInit(c->transform(), effectPos.x, effectPos.y);
    if (addUpOxygenVal > 0)
        if (engine::RectTransform* c = container(3))
            hud->UiFlourishEffectAnimInit(c->transform(), effectPos.x + oxygenEffectOffset.x,
                                          effectPos.y + oxygenEffectOffset.y);
}

// Null for numbers outside 1 to 5. AreaAttributeUiTypeRender dereferences the result after testing
// that same range, so both have to change together.
const std::vector<engine::Ref<engine::Text>>* GoodsProperty::DataList(int layout) const {
    switch (layout) {
        case 1: return &data1;
        case 2: return &data2;
        case 3: return &data3;
        case 4: return &data4;
        case 5: return &data5;
        default: return nullptr;
    }
}

std::string GoodsProperty::ServiceTimeText() const {
    if (!areaData_) return std::string();
    return NumberFormat::General(static_cast<float>(areaData_->curAreaTime + areaData_->handleTime)) + UiText("secondTex");
}

std::string GoodsProperty::CleaningText() const {
    // An area without a handling time cleans nothing: 0, not a division by 0.
    if (!areaData_ || areaData_->handleTime == 0) return "0";
    // Rooms cleaned by the day shift: a cleaning time of 30 with 4 employees and a handling time
    // of 8 gives 30 * 4 / 8 = 15. Fractions are cut off.
    const float figure = static_cast<float>(areaData_->roomCleaningTime) * static_cast<float>(dayShiftSum) /
                         static_cast<float>(areaData_->handleTime);
    return std::to_string(static_cast<int>(figure));
}

// Copies the figures into the active layout, then refreshes the effect position and the summary
// layout. Income, cars, power and staff are taken from the panel's own texts, so those have to be
// written before this is called.
void GoodsProperty::AreaAttributeUiTypeRender() {
    // Which entries each layout writes: income, cars, service time, power, staff, cleaning.
    static constexpr bool kEntries[6][6] = {{false, false, false, false, false, false},
                                            {true, true, true, true, true, false},
                                            {true, true, false, true, true, false},
                                            {true, true, false, true, true, false},
                                            {true, true, true, true, true, true},
                                            {true, true, false, true, true, false}};
    if (uiType_ >= 1 && uiType_ <= 5) {
        if (static_cast<size_t>(uiType_) < uiRenderData.size())
            if (engine::RectTransform* c = uiRenderData[uiType_].Get()) c->gameObject().SetActive(true);
        auto textOf = [](const engine::Ref<engine::Text>& t) { return t ? t->text : std::string(); };
        const std::string values[6] = {textOf(greenBackValText), textOf(carValText), ServiceTimeText(),
                                       textOf(allOxygenValText), textOf(staffSumText), CleaningText()};
        const auto& list = *DataList(uiType_);
        // Bounded by the list as well, so a layout with fewer than six texts is filled as far as
        // it goes.
        for (size_t i = 0; i < 6 && i < list.size(); ++i) {
            if (!kEntries[uiType_][i]) continue;
            // An entry may be left unset in the editor; it is skipped and the others keep their
            // positions.
            engine::Text* t = list[i].Get();
            if (!t) continue;
            t->text = values[i];
            // Layout 5 shows power as "used/capacity", whose length varies, so the parent is laid
            // out again around it.
            if (uiType_ == 5 && i == 3)
                if (auto* parent = t->transform().Parent())
                    if (auto* rt = parent->gameObject().GetComponent<engine::RectTransform>()) engine::Layout::RebuildNow(*rt);
        }
        if (uiType_ == 4 && areaData_)
            engine::Log::Info("提升效率数值1:" + std::to_string(areaData_->handleTime) + "    " + values[2] +
                              "   当前人数：" + std::to_string(dayShiftSum));
    }
    if (engine::RectTransform* bg = (uiType_ == 5 ? oxygenBg : greenBackBg).Get())
        effectPos = {bg->anchoredPosition.x + bg->sizeDelta.x / 2, bg->anchoredPosition.y};
    if (engine::RectTransform* s = summaryLayout.Get()) engine::Layout::RebuildNow(*s);
}

void GoodsProperty::SetFunctionEffectIco(int profitType) {
    static const char* const kSprites[] = {"qw2_zjm_icon_001_meichao", "qw2_zjm_icon_001_dianliang", "qw2_zjm_icon_001_shizhong"};
    static const char* const kLogs[] = {"提升美钞收入！！！", "提升氧气！！！", "提升效率！！！"};
    // Kinds run from 1 to 3 and the arrays from 0 to 2, hence the - 1 below; anything else leaves
    // the icons alone.
    if (profitType < 1 || profitType > 3) return;
    engine::Log::Info(kLogs[profitType - 1]);
    SetSprite(functionIcon, kSprites[profitType - 1], true);
    if (engine::RectTransform* bg = greenBackBg.Get()) {
        if (auto* image = bg->gameObject().GetComponent<engine::Image>(); image && atlas_) {
            image->sprite = atlas_->GetSprite(kSprites[profitType - 1]);
            image->SetNativeSize();
        }
        // Kinds 2 and 3 set the scale to 1; for kind 1 the scale is left as it stands.
        if (profitType != 1) bg->transform().SetLocalScale({1, 1, 1});
    }
}

// ---- The power area's tabs ----

void GoodsProperty::SpecialTabLook(int index, bool active) {
    // Out-of-range numbers, including negative ones, are ignored, so SetChange can pass the
    // previous index without checking it.
    if (index < 0 || static_cast<size_t>(index) >= specialDataButton.size()) return;
    engine::Button* b = specialDataButton[index].Get();
    if (!b) return;
    if (auto* image = b->gameObject().GetComponent<engine::Image>(); image && atlas_) {
        image->sprite = atlas_->GetSprite(active ? kTabOnSprite : kTabOffSprite);
        image->SetNativeSize();
    }
    // The button's first child shows while the tab is active and the second while it is not.
    SetChildActive(b, 0, active);
    SetChildActive(b, 1, !active);
    if (engine::Text* t = FirstChildText(b)) t->color = active ? kTabTextOn : kTabTextOff;
}

void GoodsProperty::CreateSpecialDataOnClick() {
    if (!specialDataButton.empty())
        if (engine::Button* b = specialDataButton[0].Get())
            if (auto* image = b->gameObject().GetComponent<engine::Image>(); image && atlas_)
                image->sprite = atlas_->GetSprite(kTabOnSprite);
    engine::Ref<GoodsProperty> self(this);
    for (size_t i = 0; i < specialDataButton.size() && i < 4; ++i)
        if (engine::Button* b = specialDataButton[i].Get()) {
            // Copied per tab and captured by value, so each listener keeps its own number after
            // the loop has ended.
            const int index = static_cast<int>(i);
            b->onClick.AddListener([self, index] {
                if (GoodsProperty* panel = self.Get()) panel->SpecialDataOnClick(index);
            });
        }
}

void GoodsProperty::SetChange(int index) {
    SpecialTabLook(index, true);
    // Skipped when the tab stays the same, otherwise the tab just lit would be switched off again.
    if (index != specialDataIndex) SpecialTabLook(specialDataIndex, false);
    specialDataIndex = index;
    // keyName takes the caption of the chosen tab, and FacilitiesInit hands it to the rows it
    // creates.
    if (static_cast<size_t>(index) < specialDataButton.size())
        if (engine::Text* t = FirstChildText(specialDataButton[index].Get())) keyName = t->text;
}

// Tab 0 shows the master data; the others list the areas of one category. The old rows are removed
// before either part opens, so lists do not pile up.
void GoodsProperty::SpecialDataOnClick(int index) {
    engine::Log::Info("当前点击事件值：" + std::to_string(index));
    // Pressing the active tab again neither rebuilds the rows nor replays the opening.
    if (index == specialDataIndex) return;
    if (engine::RectTransform* content = specialContentRt.Get())
        while (content->transform().ChildCount() > 0)
            engine::SceneObject::DestroyImmediate(&content->transform().GetChild(0)->gameObject());
    if (index == 0) {
        SetChange(index);
        if (engine::RectTransform* list = electricRoomPanel.Get()) {
            engine::Tweens::Kill(list->transform());
            list->transform().SetLocalScale({1, 0, 1});
            list->gameObject().SetActive(false);
        }
        if (engine::RectTransform* master = MasterDataRt.Get()) {
            master->gameObject().SetActive(true);
            // Starting from height 0 makes the part unfold vertically; the tween below brings it
            // to full size on real time.
            master->transform().SetLocalScale({1, 0, 1});
            engine::Tweens::Scale(master->transform(), engine::Vector3{1, 1, 1}, kPartTweenSeconds).SetUnscaledTime();
        }
        return;
    }
    // Sets keyName through SetChange, so it has to run before FacilitiesInit uses that name.
    KeyDownTypeButton(index);
    FacilitiesInit(index);
}

// The reverse of the tab 0 branch: folds the master data away and unfolds the list.
void GoodsProperty::KeyDownTypeButton(int index) {
    SetChange(index);
    if (engine::RectTransform* master = MasterDataRt.Get()) {
        // An unfolding still in progress would keep changing the scale after it is set back to
        // height 0.
        engine::Tweens::Kill(master->transform());
        master->gameObject().SetActive(false);
        master->transform().SetLocalScale({1, 0, 1});
    }
    if (engine::RectTransform* list = electricRoomPanel.Get()) {
        list->transform().SetLocalScale({1, 0, 1});
        list->gameObject().SetActive(true);
        engine::Tweens::Scale(list->transform(), engine::Vector3{1, 1, 1}, kPartTweenSeconds).SetUnscaledTime();
    }
}

// Adds a row for each unlocked region whose area has a statisticsShowType equal to the tab number;
// tab 2, for example, lists the areas marked 2.
void GoodsProperty::FacilitiesInit(int category) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    // Held in a local shared pointer, so the layout stays alive while its regions are being
    // walked.
    const std::shared_ptr<::MapDetails> layout = DataManager::Instance().MapDetails;
    engine::RectTransform* content = specialContentRt.Get();
    if (!hud || !layout) return;
    for (const auto& region : layout->UnlockRegionInfo) {
        if (!region) continue;
        std::shared_ptr<AreaEmployeeAttribute> area = hud->CompareAreaEmployeeAttribute(region->RegionName);
        // Regions the HUD has no area for are passed over along with those of other categories.
        if (!area || area->statisticsShowType != category) continue;
        auto* row = hudpage::Make<PowerConsumptionIterm>("PowerConsumptionIterm", "FacilitiesInit",
                                                         content ? &content->transform() : nullptr);
        // When a row cannot be made the list stops there, and the rows already built remain.
        if (!row) return;
        row->Init(*area, keyName, atlas_);
    }
}
