/*
 * Runs a window of four tabs: it switches pages, fills the header's map name and power figures,
 * and scrolls the staff rows. SetDataInit has to come before Start, which takes its sprites from
 * the atlas stored there. Awake flattens and hides the pages, and Start opens one of them. A tab
 * click goes through OnClickDown, which closes the old tab with LeaveTab, moves curIndex and opens
 * the new tab with EnterTab; the per-tab lists are all read by that index. Start switches the main
 * screen's lower UI state off, and OnDestroy switches it on again.
 */
#include "facilities/FacilitiesManagement.h"

#include <algorithm>

#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "core/MsgDispatcher.h"
#include "core/UiDataManager.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "facilities/SingleFacilityItem.h"
#include "hud/PageParts.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "tasks/tutorial/TutorialManager.h"

ENGINE_COMPONENT(FacilitiesManagement, FIELD(titlePanel), FIELD(titlePanelRt), FIELD(titleInformationRt), FIELD(bg),
                 FIELD(statisticalBgRt), FIELD(buildButton), FIELD(advertisingButton), FIELD(employeeButton),
                 FIELD(statisticalDataButton), FIELD(closeButton), FIELD(sunshadeButton), FIELD(informationPage),
                 FIELD(childParentTf), FIELD(indexIco), FIELD(indexText), FIELD(titleRect), FIELD(titleIma),
                 FIELD(oxygenValText), FIELD(staffValText), FIELD(allExpenseText), FIELD(areaNameText),
                 FIELD(areaNameIco), FIELD(OxygenDataBg), FIELD(employeeManagerScroll));

namespace {

using pageparts::At;
using pageparts::SetHeightScale;

constexpr const char* kTabOn = "qw2_common_btn_007_anniu09";
constexpr const char* kTabOff = "qw2_common_btn_007_anniu08";
constexpr const char* kInfoFrame = "qw2_common_frame_017_quyuxinxizhanshidikuang";
constexpr float kPageTweenSeconds = 0.3f;
constexpr float kExtendSeconds = 0.1f;
constexpr float kWideTab = 220, kNarrowTab = 160;

// The button name is matched against the clicked object's name, and the page name goes to the log.
// An entry's place in kTabs is its tab index, so the order has to agree with kBuildTab to
// kStatisticsTab.
struct TabName {
    const char* button;
    const char* page;
};
// By tab index.
constexpr TabName kTabs[] = {{"BuildPageButton", "BuildPage"},
                             {"AdvertisingPageButton", "AdvertisingPage"},
                             {"EmployeePageButton", "EmployeePage"},
                             {"StatisticalDataPageButton", "StatisticalDataPage"}};

// Turns channels of 0 to 255 into fractions of 1: 104 becomes about 0.41 and 255 becomes 1.
engine::Color Rgba(int r, int g, int b, int a) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

void Show(engine::RectTransform* rt, bool on) {
    if (rt) rt->gameObject().SetActive(on);
}

// Prefers the screen the HUD holds and falls back to the shared instance, so Start and OnDestroy
// can reach it without a HUD. The result may still be null, which both callers check.
UiMainInterface* MainScreen(ServiceUpManage* hud) {
    if (hud && hud->uiMainInterface) return hud->uiMainInterface.Get();
    return UiMainInterface::instance.Get();
}

}  // namespace

void FacilitiesManagement::SetDataInit(ServiceUpManage* serviceUpManage, std::shared_ptr<engine::SpriteAtlas> spriteAtlas) {
    curServiceUpManage = serviceUpManage;
    curSpriteAtlas = std::move(spriteAtlas);
    auto& tables = Manager::ExcelDataHelper::Instance();
    const std::string mapId = GlobalDataManater::Instance().CurMapId();
    const std::string language =
        serviceUpManage ? serviceUpManage->UseLanguage() : LocalizationManager::Instance().LanguageName();
    // A map without a row reads empty cells: no name and no icon.
    const std::string nameKey = tables.GetValue("Scene", mapId, "name");
    // The column name is built from the language, so each language needs its own area_icon_ column
    // in the table.
    const std::string iconName = tables.GetValue("Scene", mapId, "area_icon_" + language);
    if (nameKey.empty()) engine::Log::Warning("FacilitiesManagement: map " + mapId + " has no name in \"Scene\"");
    if (engine::Image* icon = areaNameIco.Get()) {
        icon->sprite = iconName.empty() || !curSpriteAtlas ? std::nullopt : curSpriteAtlas->GetSprite(iconName);
        if (!iconName.empty() && !icon->sprite)
            engine::Log::Warning("FacilitiesManagement: no sprite " + iconName + " for the map's name icon");
        // Without a sprite the image is switched off, so no empty picture stands beside the name.
        icon->SetEnabled(icon->sprite.has_value());
    }
    if (engine::Text* t = areaNameText.Get()) {
        // The name cell holds a key, not the text itself: the key finds the row, and the language
        // picks the column. A missing key or row gives an empty text.
        const RowData* row = nameKey.empty() ? nullptr : tables.GetRow("Launguage", "name", nameKey);
        t->text = row ? tables.GetValue(row, language) : std::string();
    }
}

// Both buttons get their own copy of the action. Listeners add up, so a second call would make one
// press run two actions.
void FacilitiesManagement::CreateEscOnClick(std::function<void()> click) {
    if (engine::Button* b = closeButton.Get()) b->onClick.AddListener(click);
    if (engine::Button* b = sunshadeButton.Get()) b->onClick.AddListener(click);
}

engine::Transform* FacilitiesManagement::RowParent(size_t index) const {
    engine::RectTransform* rt = At(childParentTf, static_cast<int>(index));
    return rt ? &rt->transform() : nullptr;
}

engine::RectTransform* FacilitiesManagement::TabButton(int index) const {
    engine::RectTransform* bar = titlePanel.Get();
    // The index is checked against the bar's real children, so a template with fewer buttons gives
    // nullptr.
    if (!bar || index < 0 || index >= bar->transform().ChildCount()) return nullptr;
    return bar->transform().GetChild(index)->gameObject().GetComponent<engine::RectTransform>();
}

void FacilitiesManagement::Awake() {
    engine::Ref<FacilitiesManagement> self(this);
    for (const engine::Ref<engine::Button>& ref : {buildButton, advertisingButton, employeeButton, statisticalDataButton}) {
        engine::Button* button = ref.Get();
        if (!button) continue;
        // The name is copied here, so the object must already carry its kTabs name in Awake;
        // renaming it later does not change what the click sends.
        const std::string name = button->gameObject().Name();
        button->onClick.AddListener([self, name] {
            if (FacilitiesManagement* window = self.Get()) window->OnClickDown(name);
        });
    }
    for (const auto& page : informationPage) {
        engine::RectTransform* rt = page.Get();
        if (!rt) continue;
        // Height 0 is where the opening animation starts; it scales the page's y back to 1.
        SetHeightScale(rt->transform(), 0);
        rt->gameObject().SetActive(false);
    }
}

void FacilitiesManagement::Start() {
    curRectTf = TabButton(curIndex);
    engine::Transform* staffRows = RowParent(kEmployeeTab);
    // Counted once: SetverticalNormalizedPosition divides by this number, so rows added later do
    // not change its steps.
    childSum = staffRows ? staffRows->ChildCount() : 0;
    engine::Log::Info("FacilitiesManagement: staff rows " + std::to_string(childSum));

    for (int i = 0; i < static_cast<int>(titleIma.size()); ++i) SetTabBackground(i, i == kBuildTab ? kTabOn : kTabOff);
    const std::optional<engine::Sprite> frame =
        curSpriteAtlas ? curSpriteAtlas->GetSprite(kInfoFrame) : std::optional<engine::Sprite>{};
    if (engine::Image* power = OxygenDataBg.Get()) power->sprite = frame;
    if (engine::Image* part = At(titleRect, kEmployeeTab)) part->sprite = frame;

    if (IsDefaultStatistics) {
        // Taking the click path leaves the build tab and hides the tab bar in the same way as a
        // real click on the statistics button.
        OnClickDown(kTabs[kStatisticsTab].button);
    } else if (engine::RectTransform* page = At(informationPage, curIndex)) {
        page->gameObject().SetActive(true);
        // The height grows from the 0 set in Awake to 1 over 0.3 s, while x and z keep their
        // scale.
        engine::Tweens::Scale(page->transform(), engine::Vector3{page->transform().LocalScale().x, 1,
                                                                 page->transform().LocalScale().z},
                              kPageTweenSeconds);
    }
    if (Tutorial::TutorialManager::IsTutorial) MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialOpenBuildUI);
    if (UiMainInterface* view = MainScreen(curServiceUpManage.Get())) view->SetLowerUiState(false);
}

void FacilitiesManagement::SetTabBackground(int index, const char* sprite) {
    engine::Image* image = At(titleIma, index);
    if (!image) return;
    image->sprite = curSpriteAtlas ? curSpriteAtlas->GetSprite(sprite) : std::nullopt;
    // Has to follow the sprite change, because the size is taken from the sprite.
    image->SetNativeSize();
}

void FacilitiesManagement::LeaveTab(int index) {
    oldRectTf = TabButton(index);
    if (engine::RectTransform* page = At(informationPage, index)) {
        // A page left during its 0.3 s opening still has a tween running, which would go on
        // raising the height that is set to 0 next.
        engine::Tweens::Kill(page->transform());
        SetHeightScale(page->transform(), 0);
        page->gameObject().SetActive(false);
    }
    // A closed tab shows its icon and hides its label; EnterTab does the reverse.
    if (engine::SceneObject* icon = At(indexIco, index)) icon->SetActive(true);
    if (engine::Text* label = At(indexText, index)) {
        label->gameObject().SetActive(false);
        label->color = Rgba(104, 141, 206, 255);
        label->fontSize = 32;
    }
    if (engine::Image* part = At(titleRect, index)) part->gameObject().SetActive(false);
    SetTabBackground(index, kTabOff);
}

// Leaves the page's height alone: LeaveTab or Awake has set it to 0, and OnClickDown then chooses
// between animating it and setting it at once.
void FacilitiesManagement::EnterTab(int index) {
    curRectTf = TabButton(index);
    if (engine::RectTransform* page = At(informationPage, index)) page->gameObject().SetActive(true);
    if (engine::SceneObject* icon = At(indexIco, index)) icon->SetActive(false);
    if (engine::Text* label = At(indexText, index)) {
        label->gameObject().SetActive(true);
        label->color = Rgba(255, 255, 255, 255);
        label->fontSize = 36;
    }
    if (engine::Image* part = At(titleRect, index)) part->gameObject().SetActive(true);
    SetTabBackground(index, kTabOn);
}

void FacilitiesManagement::OnClickDown(const std::string& buttonName) {
    if (isExtend) return;
    FirstHideFinger();
    if (ServiceUpManage* hud = curServiceUpManage.Get()) hud->AudioButtonPlay();
    const int old = curIndex;
    // Runs while curIndex still names the open tab. If the name matches no entry below, curIndex
    // stays as it is and the same tab is closed and opened again.
    LeaveTab(old);
    for (int i = 0; i < 4; ++i) {
        if (buttonName != kTabs[i].button) continue;
        curIndex = i;
        engine::Log::Info(std::string(kTabs[i].page) + "   " + gameObject().Name());
        if (i == kStatisticsTab) {
            // The statistics page covers the tab bar for the rest of the window's life.
            Show(bg.Get(), false);
            Show(titlePanelRt.Get(), false);
            Show(titleInformationRt.Get(), false);
            Show(statisticalBgRt.Get(), true);
        }
        break;
    }
    EnterTab(curIndex);
    engine::RectTransform* page = At(informationPage, curIndex);
    if (!page) return;
    // LeaveTab has flattened the page in both cases. A newly chosen tab grows to full height,
    // while the tab that was already open gets it back at once, without replaying the animation.
    if (curIndex != old) {
        const engine::Vector3 s = page->transform().LocalScale();
        engine::Tweens::Scale(page->transform(), engine::Vector3{s.x, 1, s.z}, kPageTweenSeconds);
    } else {
        SetHeightScale(page->transform(), 1);
    }
}

// Swaps the two widths in step, the old button going from 220 to 160 and the new one from 160 to
// 220, so their sum stays 380. After 0.05 s, f is 0.5 and both are 190 wide. The clamp keeps a
// long frame from overshooting. OnClickDown refuses clicks while isExtend is set, so oldRectTf and
// curRectTf are not changed by a click midway.
engine::Routine FacilitiesManagement::ExtendUpdate() {
    isExtend = true;
    float t = 0;
    for (;;) {
        t += engine::Time::DeltaTime();
        const float f = std::clamp(t / kExtendSeconds, 0.0f, 1.0f);
        if (engine::RectTransform* rt = oldRectTf.Get())
            rt->sizeDelta = {kWideTab + (kNarrowTab - kWideTab) * f, rt->sizeDelta.y};
        if (engine::RectTransform* rt = curRectTf.Get())
            rt->sizeDelta = {kNarrowTab + (kWideTab - kNarrowTab) * f, rt->sizeDelta.y};
        co_yield engine::NextFrame{};
        // Tested after the yield, so the final widths have been set and a frame has passed before
        // clicks are accepted again.
        if (f >= 1) break;
    }
    isExtend = false;
}

// Each row lowers the position by 1 / childSum: with 12 rows, row 0 gives 1 and row 3 gives 1 -
// 3/12 = 0.75. The caller has to keep the index between 0 and childSum for the result to stay
// between 0 and 1.
void FacilitiesManagement::SetverticalNormalizedPosition(int index) {
    engine::ScrollRect* scroll = employeeManagerScroll.Get();
    if (!scroll) {
        engine::Log::Warning("FacilitiesManagement: no staff scroll view to scroll to row " + std::to_string(index));
        return;
    }
    engine::Log::Info("FacilitiesManagement: staff scroll before " + std::to_string(scroll->VerticalNormalizedPosition()));
    // Free bounds let the position stand where it is put, without being pulled back at the ends;
    // they stay in force until SetElastic.
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    // With no rows there is nothing to bring into view: the top.
    const float position =
        childSum > 0 ? 1.0f - static_cast<float>(index) / static_cast<float>(childSum) : 0.0f;
    scroll->SetVerticalNormalizedPosition(position);
    engine::Log::Info("FacilitiesManagement: staff scroll after " + std::to_string(scroll->VerticalNormalizedPosition()));
}

void FacilitiesManagement::SetElastic() {
    if (engine::ScrollRect* scroll = employeeManagerScroll.Get()) scroll->movementType = engine::ScrollRect::MovementType::Elastic;
}

// A true answer also restarts the cooldown, so ask once per press and keep the result. keyDownCd
// starts at 0, so the first 0.1 s of updates are refused too.
bool FacilitiesManagement::IsKeyDownUpButton() {
    if (keyDownCd < unlockCdTime) return false;
    keyDownCd = 0;
    return true;
}

void FacilitiesManagement::Update() {
    if (ServiceUpManage* hud = curServiceUpManage.Get()) {
        const int inUse = static_cast<int>(hud->curOxygenVal);
        const int capacity = static_cast<int>(hud->oxygenMaxSum);
        // The text is rebuilt when one of the whole numbers changes, not on each frame. Fractions
        // are cut first, so a step from 12.2 to 12.8 rewrites nothing.
        if (inUse != curOxygenVal || capacity != oxygenMaxSum) {
            curOxygenVal = inUse;
            oxygenMaxSum = capacity;
            if (engine::Text* t = oxygenValText.Get()) t->text = std::to_string(inUse) + "/" + std::to_string(capacity);
        }
    }
    // Counting stops once the cooldown has passed, so the value does not grow for as long as the
    // window is open.
    if (keyDownCd < unlockCdTime) keyDownCd += engine::Time::DeltaTime();
}

// ---- First-open hint ----

void FacilitiesManagement::FirstOpenBuildPage() {
    if (!UiDataManager::GetInstance().playerSaveData.isFirstOpenBuildPage) return;
    StartRoutine(OpenFirst());
}

engine::Routine FacilitiesManagement::OpenFirst() {
    co_yield engine::WaitSeconds{0.3};
    FirstAcitve();
}

void FacilitiesManagement::FirstAcitve() {
    // Asked again because SaveFirstData may have cleared the flag during the 0.3 s wait in
    // OpenFirst.
    if (!UiDataManager::GetInstance().playerSaveData.isFirstOpenBuildPage) return;
    if (Tutorial::TutorialManager::FingerShowing()) return;
    engine::Transform* rows = RowParent(kBuildTab);
    SingleFacilityItem* first =
        rows && rows->ChildCount() > 0 ? rows->GetChild(0)->gameObject().GetComponent<SingleFacilityItem>() : nullptr;
    if (!first) return;
    // A first row whose done mark is showing needs no hint to build it.
    if (engine::SceneObject* done = first->doneMark.Get(); done && done->ActiveSelf()) return;
    if (!buttonRcTf)
        if (engine::Button* button = first->buildButton.Get())
            buttonRcTf = button->gameObject().GetComponent<engine::RectTransform>();
    // The finger is asked for without showing: the tutorial shows nothing for it.
    engine::Log::Info("出现手指提示了！！！！！！！！！！！！！！");
}

void FacilitiesManagement::SaveFirstData() {
    UiDataManager& ui = UiDataManager::GetInstance();
    // The flag goes from true to false once, so later calls return here and write nothing to the
    // preferences.
    if (!ui.playerSaveData.isFirstOpenBuildPage) return;
    ui.playerSaveData.isFirstOpenBuildPage = false;
    ui.SaveDataToPlayerPrefs();
}

void FacilitiesManagement::OnDestroy() {
    // This also drops the close actions added through CreateEscOnClick, so no button keeps a
    // callback of the closed window.
    for (const engine::Ref<engine::Button>& ref :
         {buildButton, advertisingButton, employeeButton, statisticalDataButton, closeButton, sunshadeButton})
        if (engine::Button* button = ref.Get()) button->onClick.RemoveAllListeners();
    FirstHideFinger();
    // Closing the window counts as the first visit: the flag is cleared even if the hint was not
    // started.
    SaveFirstData();
    // Undoes the call at the end of Start; without it the main screen would keep its lower UI
    // state off after the window is gone.
    if (UiMainInterface* view = MainScreen(curServiceUpManage.Get())) view->SetLowerUiState(true);
}
