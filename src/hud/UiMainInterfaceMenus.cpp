// The main screen's menus, badges, hints and panels: what pages and other parts switch on the
// main screen when they open, close or change a badge's state.
#include <string>

#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"
#include "core/UiDataManager.h"
#include "core/UiTextKeys.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "tasks/AchieveGroupData.h"
#include "tasks/EventManager.h"
#include "world/MapData.h"

namespace {

// Accepts null, so callers can pass the result of a reference's Get() directly and an unset
// element is simply skipped.
void Show(engine::Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}

// Tests the object's own flag, not its parents': an element inside a hidden panel can still count
// as shown.
bool Shown(engine::Component* c) { return c && c->gameObject().ActiveSelf(); }

engine::SceneObject* FirstChildObject(engine::Component* c) {
    if (!c || c->transform().ChildCount() == 0) return nullptr;
    return &c->transform().GetChild(0)->gameObject();
}

constexpr float kGirlStateShow = 1.5f;      // seconds the hostess state hint stays
constexpr double kPromptDelay = 0.3;        // the function menu's unfold time

}  // namespace

// Handles the button's own side effects first and then hands the name to createAction. While the
// controller reports an open page, the click is dropped whole, side effects included; with no
// controller at all it goes through.
void UiMainInterface::CreateUiInterfaceOnClick(const std::string& buttonName) {
    ServiceUpManage* hud = serviceUpManage.Get();
    if (!hud) hud = ServiceUpManage::instance.Get();
    if (hud && !hud->IsNullPage()) return;

    if (buttonName == "TaskButton") {
        if (engine::Button* task = taskButton.Get()) task->transform().SetLocalScale({1, 1, 1});
    } else if (buttonName == "SelectMapButton1") {
        // The prompt is put away only once the roulette is open; before that a click leaves it
        // standing.
        if (UiDataManager::GetInstance().playerSaveData.isRouletteOpen && Shown(newFunctionPromptRt.Get()))
            Show(newFunctionPromptRt.Get(), false);
    } else if (buttonName == "ReceptionBoxBg") {
        // isLackHintKeyDown lets the jump happen once: further clicks skip this block while it
        // stays set, yet still reach the router. Map "2" goes to the ship area; other maps, and
        // having no current map, go to the parking area.
        if (isLackHintActive && !isLackHintKeyDown) {
            Show(peopleLackHintIco.Get(), false);
            lackHintActiveTime = 0;
            isLackHintKeyDown = true;
            auto map = GlobalDataManater::Instance().GetCurMapData();
            if (hud) hud->PositionAreaGoto(map && map->MapId == "2" ? "ship_area" : "parking_area", -1);
        }
    }
    // A copy: the router may open a page that ends this scene.
    auto action = createAction;
    if (action) action(buttonName);
}

// One dot serves two buttons: type 0 moves it to the task button, type 1 to the facilities button.
// Another type, or switching off, leaves it under its present parent.
void UiMainInterface::SetRedDotActive(bool isActive, int type) {
    engine::RectTransform* dot = redDotIco.Get();
    if (!dot) return;
    if (isActive && (type == 0 || type == 1)) {
        engine::Button* owner = type == 0 ? taskButton.Get() : facilitiesButton.Get();
        if (owner) {
            // The parent comes first, since anchoredPosition is measured relative to it.
            dot->transform().SetParent(&owner->transform(), false);
            dot->anchoredPosition = redDotPos;
        }
    }
    Show(dot, isActive);
}

// Whatever the argument, the call recounts the managers.
void UiMainInterface::SetManagerActive(bool isActive) {
    (void)isActive;  // nothing on the main screen depends on it yet
    IsThreeManagerBuy();
}

// Sets isAllBuy to whether managers 1 to 3 are all owned. With 1 and 3 owned but not 2, the loop
// stops at 2 with false and never asks about 3.
void UiMainInterface::IsThreeManagerBuy() {
    auto& data = GlobalDataManater::Instance();
    isAllBuy = true;
    for (int id = 1; id <= 3; ++id)
        if (!data.HaveManagerOf(id)) {
            isAllBuy = false;
            return;
        }
}

// Clearing starRedActive along with the icon lets IsStarRedIcoActive light it again for the next
// award.
void UiMainInterface::SetStarRedNoActive() {
    Show(starLevelRedIco.Get(), false);
    starRedActive = false;
}

void UiMainInterface::SetTaskRedDotIcoActive(bool isActive) { Show(taskRedDotIco.Get(), isActive); }

// Hint type 0 shows the new-task text, other values the to-be-completed one. Hiding leaves the old
// text in place, as it is set again at the next showing.
void UiMainInterface::TaskHintBox(bool isActive, int hintType) {
    Show(taskHintImage.Get(), isActive);
    SetTaskRedDotIcoActive(isActive);
    if (!isActive) return;
    if (engine::Text* t = newTask.Get())
        t->text = Source().GetLanguageContent(hintType != 0 ? UiTextKeys::toBeCompleted : UiTextKeys::newTask);
}

void UiMainInterface::CardRedIcoActive(bool isActive) { Show(cardRedIcoRt.Get(), isActive); }

bool UiMainInterface::IsCanGetAchievementAward() {
    // ready stays at -1 when the group reports an award without giving an index; the guard before
    // the log line keeps that from being used as a subscript.
    auto map = GlobalDataManater::Instance().GetCurMapData();
    std::shared_ptr<AchieveGroupData> group = map ? map->CurAchieveGroup() : nullptr;
    int ready = -1;
    if (!group || !group->HasAwardToClaim(&ready)) return false;
    if (ready >= 0) engine::Log::Info("当前完成的任务下标是：" + std::to_string(ready) + "   Id:" + group->AchieveDatas[ready].Id);
    return true;
}

// Once the icon is lit the flag skips the achievement query, so repeated calls cost little.
void UiMainInterface::IsStarRedIcoActive() {
    if (starRedActive || !IsCanGetAchievementAward()) return;
    Show(starLevelRedIco.Get(), true);
    starRedActive = true;
}

// There are three outcomes. isActive shows both lower panels, and isBuildInterface then plays no
// part. Inactive without the build interface hides both and returns before the animator is
// touched. Inactive with it hides the left panel but keeps the right one, minus the task button.
void UiMainInterface::ConcealBottomUi(bool isActive, bool isBuildInterface) {
    Show(leftLowerInterface.Get(), isActive);
    engine::Button* task = taskButton.Get();
    if (isActive) {
        Show(rightLowerInterface.Get(), true);
        auto map = GlobalDataManater::Instance().GetCurMapData();
        // In an activity scene the task button is left as it was. Having no current map counts as
        // an ordinary scene.
        if (task && !(map && map->IsActivityScene)) {
            Show(task, true);
            task->transform().SetLocalScale({1, 1, 1});
        }
    } else if (!isBuildInterface) {
        Show(rightLowerInterface.Get(), false);
        return;
    } else {
        if (task) task->transform().SetLocalScale({1, 1, 1});
        Show(rightLowerInterface.Get(), true);
        Show(task, false);
    }
    if (engine::Animator* animator = curTaskAnimator.Get()) animator->SetTrigger("Normal");
}

// Passing false for the build interface means that hiding takes both lower panels away, and the
// event panel and finger follow the same flag.
void UiMainInterface::BottomUiActive(bool isActive) {
    ConcealBottomUi(isActive, false);
    Show(eventManagerTf.Get(), isActive);
    ShowFingerOrHideFinger(isActive);
}

// Switches just the two panels; unlike ConcealBottomUi it leaves the task button, its scale and
// the animator alone.
void UiMainInterface::SetLowerUiState(bool isActive) {
    Show(leftLowerInterface.Get(), isActive);
    Show(rightLowerInterface.Get(), isActive);
}

// For the map page the top canvas is raised to order 1 and this screen's raycaster is switched
// off, so it takes no clicks meanwhile. Closing the page undoes both, flattens the player
// information to z 0 and recounts the managers.
void UiMainInterface::SelectMapSetCanvas(bool isMapPage) {
    if (engine::Canvas* top = superstratumCanvas.Get()) top->sortingOrder = isMapPage ? 1 : 0;
    if (engine::GraphicRaycaster* caster = curRaycaster.Get()) caster->SetEnabled(!isMapPage);
    if (isMapPage) return;
    if (engine::RectTransform* info = playerInformation.Get()) {
        engine::Vector3 p = info->transform().LocalPosition();
        p.z = 0;
        info->transform().SetLocalPosition(p);
    }
    SetManagerActive(true);
}

void UiMainInterface::ChangeFunctionSelectImg() {
    if (engine::Image* img = functionSelectImg.Get())
        img->sprite = Source().GetCurSprite(isUnfold ? "icon_zjm_xsgnaj" : "icon_zjm_ycgnaj");
}

// The prompt appears at once when the menu is unfolded. Otherwise the menu is opened first and the
// prompt follows after kPromptDelay.
void UiMainInterface::OpenNewFunctionPrompt() {
    if (isUnfold) {
        NewFunctionPromptRender();
        return;
    }
    DemoEndOpenFunctionParent();
    // The view may be destroyed before the delay ends; the reference then yields null, where a
    // captured raw pointer would dangle.
    engine::Ref<UiMainInterface> self = this;
    Invoke([self] {
        if (UiMainInterface* view = self.Get()) view->NewFunctionPromptRender();
    }, kPromptDelay);
}

void UiMainInterface::NewFunctionPromptRender() { Show(newFunctionPromptRt.Get(), true); }

// Loads the star threshold only while the save still awaits its first map unlock. An empty cell
// keeps the previous unlockStarLevel.
void UiMainInterface::UnlockMapHint() {
    PlayerSaveData& saved = UiDataManager::GetInstance().playerSaveData;
    if (saved.isFirstUnlockMap) {
        auto& tables = Manager::ExcelDataHelper::Instance();
        if (const auto* row = tables.GetRow("Scene", "scene_order", "1")) {
            const std::string& id = row->id;
            const std::string stars = tables.GetValue("SceneNumber", id, "pre_scene_star");
            // std::stoi throws both on text without a leading number and on one out of range;
            // either is logged and the old threshold stays.
            try {
                if (!stars.empty()) unlockStarLevel = std::stoi(stars);
            } catch (const std::exception&) {
                engine::Log::Warning("UiMainInterface: \"SceneNumber\" " + id + " has no number in pre_scene_star: " + stars);
            }
        }
        engine::Log::Info("当前解锁的星星数量为：" + std::to_string(unlockStarLevel));
    }
    isHintUnlockMap = saved.isFirstUnlockMap;
}

// The star index counts one below the level: with unlockStarLevel 5 the hint comes while starIndex
// is 4. It also needs map "1" and no finger already showing.
void UiMainInterface::UnlockMapHintUpdate() {
    auto map = GlobalDataManater::Instance().GetCurMapData();
    if (!isHintUnlockMap || unlockStarLevel != starIndex + 1 || IsShowingFinger() || !map || map->MapId != "1")
        return;
    RequestFinger(3);
    UiDataManager& ui = UiDataManager::GetInstance();
    // The flag is cleared and saved as soon as the hint is given, so a restart does not bring it
    // back; isHintUnlockMap stops it for the running scene.
    ui.playerSaveData.isFirstUnlockMap = false;
    ui.SaveDataToPlayerPrefs();
    isHintUnlockMap = false;
    // SetFingersHide must be called with this same number to release the hint.
    curFingersOpenState = 3;
}

void UiMainInterface::RequestFinger(int state) {
    // The tutorial draws no finger for these hints; the view only records that one is held.
    (void)state;
    fingerShowing_ = true;
}

// Only the owner of the current hint can end it: with state 3, a call with 2 changes nothing.
void UiMainInterface::SetFingersHide(int itemIndex) {
    if (!fingerShowing_ || itemIndex != curFingersOpenState) return;
    fingerShowing_ = false;
    curFingersOpenState = -1;
}

// Covers states 1 to 3. The -1 that SetFingersHide leaves lies outside them, so a hint ended that
// way is not revived.
void UiMainInterface::SetFingerHintRecover() {
    if (curFingersOpenState >= 1 && curFingersOpenState <= 3 && !fingerShowing_) RequestFinger(curFingersOpenState);
}

// iType is the index of the child to show, and (iType + 1) % 2 is the other: 0 hides child 1, 1
// hides child 0. Other values are refused before the box is shown.
void UiMainInterface::SetBunnyGirlStateHint(int iType) {
    engine::RectTransform* box = bunnyGirlStateRt.Get();
    if (!box) return;
    if (iType != 0 && iType != 1) {
        engine::Log::Warning("UiMainInterface: no hostess state hint " + std::to_string(iType));
        return;
    }
    Show(box, true);
    engine::Transform& t = box->transform();
    if (t.ChildCount() >= 2) {
        t.GetChild(iType)->gameObject().SetActive(true);
        t.GetChild((iType + 1) % 2)->gameObject().SetActive(false);
    }
    isGirlStateWait = true;
    // Restarting the clock gives a hint that replaces another its full time.
    girlStateWaitTime = 0;
}

// Adds up frame time while a hint is waiting. With frames of 0.5 seconds the third call reaches
// 1.5 and hides both children and the box.
void UiMainInterface::BunnyGirlStateUpdate() {
    if (!isGirlStateWait) return;
    girlStateWaitTime += engine::Time::DeltaTime();
    if (girlStateWaitTime < kGirlStateShow) return;
    isGirlStateWait = false;
    girlStateWaitTime = 0;
    if (engine::RectTransform* box = bunnyGirlStateRt.Get()) {
        engine::Transform& t = box->transform();
        for (int i = 0; i < 2 && i < t.ChildCount(); ++i) t.GetChild(i)->gameObject().SetActive(false);
        Show(box, false);
    }
}

void UiMainInterface::CallServiceEnter(engine::Transform* scr) {
    if (!scr) {
        engine::Log::Warning("UiMainInterface: a special-service call without a character is not listed");
        return;
    }
    Show(specialServiceRt.Get(), true);
    // The heartbeat loops while anyone calls; started again on every call.
    Source().PlayLoopAudio("heartBeatSound", true, true);
    // A character is not checked for being listed already. Entering twice makes two entries, and
    // CallServiceRemove takes out one per call.
    callServiceList.emplace_back(&scr->gameObject());
}

// Removes one entry for the character and, on the way to it, entries whose object is gone. From a
// list of a dead entry, A and B, removing A leaves B and the heartbeat goes on. A null argument
// matches nobody and just clears the dead entries.
void UiMainInterface::CallServiceRemove(engine::Transform* scr) {
    for (size_t i = 0; i < callServiceList.size();) {
        engine::SceneObject* entry = callServiceList[i].Get();
        if (entry && scr && entry == &scr->gameObject()) {
            callServiceList.erase(callServiceList.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        if (!entry) {
            engine::Log::Info("移除了对应的特殊服务！！！1111111111111111");
            callServiceList.erase(callServiceList.begin() + static_cast<std::ptrdiff_t>(i));
            // Erasing shifts the next entry into position i, so i must not advance or that entry
            // would be skipped.
            continue;
        }
        ++i;
    }
    // The sound and the button are shared by all callers, so they stop only with the last one.
    if (!callServiceList.empty()) return;
    Source().PlayLoopAudio("heartBeatSound", true, false);
    Show(specialServiceRt.Get(), false);
}

// True clears the special material and lets the icon receive raycasts; false applies the
// controller's curUiGray, or none without a controller, and stops raycasts.
void UiMainInterface::SetAdButtonIcoIsGray(bool isGray) {
    engine::Image* img = adButtonIco.Get();
    if (!img) return;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    img->material = isGray ? nullptr : (hud ? hud->curUiGray : nullptr);
    img->raycastTarget = isGray;
}

void UiMainInterface::KeyDownReceptionOnClick(bool isDown) { Show(hintIcoRt.Get(), isDown); }

float UiMainInterface::GetPictureHeightRadius() const {
    const engine::RectTransform* frame = pictureFrameRect.Get();
    return frame ? frame->RectSize().y / 2 : 0;
}

// Tests the whole hierarchy, so an entry inside a hidden parent counts as zero height. A shown
// entry of height 96 gives 100.
float UiMainInterface::GetActivityEntryHeight() const {
    const engine::RectTransform* entry = limitGamble.Get();
    if (!entry || !entry->gameObject().ActiveInHierarchy()) return 0;
    return entry->sizeDelta.y + 4;
}

// Shows the roulette button if the save says it is open, or if gold plus the map's chest gold
// exceeds initialGoldVal. With 100 as that value, 60 gold and 50 in the chest give 110 and show
// it; a sum of exactly 100 does not.
void UiMainInterface::SetIsRouletteOpen() {
    engine::Button* roulette = selectMapButton1.Get();
    if (!roulette) return;
    auto map = GlobalDataManater::Instance().GetCurMapData();
    const bool open = UiDataManager::GetInstance().playerSaveData.isRouletteOpen ||
                      initialGoldVal < Source().CurGlodSum() + (map ? map->ChestGoldNum : 0);
    Show(roulette, open);
}

void UiMainInterface::IcoInit() {
    // The icon is the Image on the first child, not on the button itself. A missing child or Image
    // leaves that icon unchanged.
    auto setIcon = [this](engine::Component* c, const char* name) {
        engine::SceneObject* child = FirstChildObject(c);
        if (engine::Image* img = child ? child->GetComponent<engine::Image>() : nullptr)
            img->sprite = Source().GetCurSprite(name);
    };
    setIcon(selectMapButton.Get(), "icon_zjm_dcqh");
    setIcon(selectMapButton1.Get(), "icon_zjm_lpd");
    setIcon(bufRtTf.Get(), "icon_ty_sjjm_xhqb");
}

void UiMainInterface::SetMoonComeOutState() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    EventManager* events = hud ? hud->eventManager.Get() : nullptr;
    if (!events) return;
    auto& data = GlobalDataManater::Instance();
    // Packs the clock as hour times 100 plus minute, so 21:30 becomes 2130, and GetUpTime must use
    // the same form. The event is requested only while MoonCameOutState is 0.
    if (events->MoonCameOutState == 0 && data.CurHour() * 100 + data.CurMinute() < events->GetUpTime)
        events->CreatTriggerEvent(4);
}
