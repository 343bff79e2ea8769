// Taps on the map and the life of pages: the HUD controller's per-frame order, a tap turned
// into the page of what it hit, the close of a page by a press beside it with a 0.3 s fade,
// and the reset of the HUD once the page is gone.
#include <algorithm>

#include "core/AudioMannager.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "core/SceneHelper.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "facilities/BuildingAreaPage.h"
#include "facilities/FacilitiesManagement.h"
#include "facilities/GoodsProperty.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "production/WarehouseInterface.h"
#include "shop/AndroidSettingPlanePage.h"
#include "casino/UILimitGamble.h"
#include "facilities/OfflineEarnings.h"
#include "staff/RecruitingManagerPage.h"
#include "tasks/EventManager.h"
#include "tasks/PromptDialogBox.h"
#include "tasks/TaskManagement.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/CameraController.h"

namespace {

using Brindle::Utils::SceneHelper;
using Tutorial::TutorialManager;

// The fade lasts this long whatever close time was asked for.
constexpr float kFadeSeconds = 0.3f;
// A press and release this far apart or more is a drag, not a tap.
constexpr float kTapPixels = 10;
constexpr float kRayLength = 1000;

// Accepts nullptr, so callers may pass a handle's Get() unchecked. The whole scene object goes,
// not just the component.
void Destroy(engine::Component* page) {
    if (page) engine::SceneObject::Destroy(&page->gameObject());
}

// Empty parts are kept, so the result has one part more than the name has bars:
// "service_table|Building" gives two, "storehouse" one, and "" a single empty part.
std::vector<std::string> SplitBar(const std::string& name) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t bar = name.find('|', from);
        parts.push_back(name.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) return parts;
        from = bar + 1;
    }
}

}  // namespace

// The order matters. CloseOnPressBeside runs before TapUpdate, so the press that closes a page is
// already marked when the tap is judged. Work needed in every frame belongs above the isKeyDown
// test, because the returns below it end most frames early; isKeyDown holds back map taps but not
// the closing of pages.
void ServiceUpManage::Update() {
    ValueRollEffect();
    JettonRoomHint();
    FirstTaskHint();
    EarningsBuffUpdate();
    CloseOnPressBeside();
    CloseFadeUpdate();
    if (!isKeyDown) return;
    // Only a press or a release can make a tap: the costly look over the controls waits for one.
    if (!engine::Input::GetMouseButtonDown(0) && !engine::Input::GetMouseButtonUp(0)) return;
    // A press or release over a control ends here, so TapUpdate neither records such a press nor
    // acts on such a release.
    if (SceneHelper::Instance().IsPointerOnUI()) return;
    TapUpdate();
}

bool ServiceUpManage::IsClickUi() {
    if (engine::EventSystem::IsPointerOverUI()) return true;
    if (engine::Input::TouchCount() > 0) {
        const engine::Touch first = engine::Input::GetTouch(0);
        if (first.phase == engine::TouchPhase::Began && engine::EventSystem::IsPointerOverUI(first.fingerId)) {
            engine::Log::Info("OnUI ***********************************");
            return true;
        }
    }
    return false;
}

// ---- Taps ----

ServiceUpManage::TapTarget ServiceUpManage::TapTargetOf(const engine::SceneObject& target) {
    using Kind = TapTarget::Kind;
    const std::string& name = target.Name();
    if (target.Tag() == "Region") {
        if (name == managerArea) return {Kind::ManagerArea, name};
        if (name == "storehouse") return {Kind::Storehouse, name};
        return {Kind::Region, name};
    }
    if (target.Tag() == "VipCar") return {Kind::VipCar, ""};
    if (target.Tag() == "Sponsor") return {Kind::Sponsor, ""};
    // The region state markers are named area|Building, area|CanBuild or area|CanNotBuild.
    if (engine::Transform* parent = target.transform().Parent()) {
        // The object hit is a child of the marker, so the parent's name is split. A parent named
        // "service_table|CanNotBuild" gives CanBuild with area "service_table"; a name with no
        // bar, or with more than one, is no marker.
        const std::vector<std::string> parts = SplitBar(parent->gameObject().Name());
        if (parts.size() == 2) {
            if (parts[1] == "Building") return {Kind::Building, parts[0]};
            if (parts[1] == "CanBuild" || parts[1] == "CanNotBuild") return {Kind::CanBuild, parts[0]};
        }
    }
    return {};
}

void ServiceUpManage::TapUpdate() {
    if (engine::Input::GetMouseButtonDown(0)) {
        const engine::Vector3 at = engine::Input::MousePosition();
        if (engine::Camera* cam = engine::Camera::Main()) ray = cam->ScreenPointToRay(at);
        moveDis = 0;
        downPos = at;
    }
    // A press and release within one frame is a tap too.
    if (engine::Input::GetMouseButtonUp(0)) {
        upPos = engine::Input::MousePosition();
        moveDis = engine::Vector3::Distance(upPos, downPos);
        // The limit itself counts as a drag: from (100, 100) to (106, 108) is exactly 10 pixels
        // and is dropped, while (106, 107) is about 9.2 and remains a tap.
        if (moveDis >= kTapPixels) return;
        // The press ray, not one through the release point.
        const int mask = engine::Layers::GetMask("Region", "Water", "CarAndBoat");
        std::optional<engine::RaycastHit> found = engine::Physics::Raycast(ray, kRayLength, mask);
        if (!found) return;
        hit = *found;
        // An open page swallows the tap. The flag covers a press that closed a page: the fade
        // takes 0.3 s, so if the button is held longer, serviceType is nullPage again by the
        // release, and without the flag that release would open whatever lies under the pointer.
        if (serviceType != ServiceType::nullPage || pressClosedPage_) return;
        if (engine::SceneObject* target = hit.object.Get()) DispatchTap(*target);
    }
}

// Must run before a page moves the camera, or the moved view would be stored as the original one.
// Without a main camera the earlier values stay.
void ServiceUpManage::RememberCamera() {
    if (engine::Camera* cam = engine::Camera::Main()) {
        cameraOriginalPos = cam->transform().Position();
        sizeOrigina = cam->orthographicSize;
    }
}

void ServiceUpManage::DispatchTap(engine::SceneObject& target) {
    using Kind = TapTarget::Kind;
    const TapTarget tapped = TapTargetOf(target);
    UiMainInterface* view = uiMainInterface.Get();
    EventManager* events = eventManager.Get();
    switch (tapped.kind) {
        case Kind::ManagerArea:
            RememberCamera();
            if (view) view->SetManagerActive(false);
            FacilitiesManagementInit(false, "");
            break;
        case Kind::Storehouse:
            RememberCamera();
            if (CameraController* cam = CameraController::Instance.Get())
                cam->LookRegion("storehouse", true, {}, engine::Vector3{}, 20);
            WarehouseInterfaceInit();
            break;
        case Kind::Region:
            RememberCamera();
            if (view) view->SetManagerActive(false);
            GoodsPropertyInit(tapped.area, target.transform().Position(), -1);
            // The tutorial finger that pointed here goes with the tutorial's finger.
            if (tapped.area == "chip_room" && chipRoomHintIndex == 1) chipRoomHintIndex = 2;
            break;
        case Kind::VipCar:
            if (events) events->FindToGetEvent(1);
            break;
        case Kind::Sponsor:
            if (events) events->FindToGetEvent(0);
            break;
        case Kind::Building:
            // The page has to exist before the label can be attached. The label is the HUD child
            // that BuildResidueTimeUpdate named after the area; a page that already has a
            // ResidueTimePage keeps it.
            CreateBuildingOrBuildPage(tapped.area, false, nullptr);
            if (BuildingAreaPage* page = buildingAreaPage.Get(); page && !page->ResidueTimePage)
                if (engine::Transform* label = transform().Find(tapped.area)) page->ResidueTimePage = &label->gameObject();
            break;
        case Kind::CanBuild:
            CreateBuildingOrBuildPage(tapped.area, true, engine::Ref<engine::SceneObject>(target));
            break;
        case Kind::None:
            break;
    }
}

// ---- Closing pages ----

void ServiceUpManage::CloseOnPressBeside() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    // Cleared by the next press and not by the release or the end of the fade, so the flag holds
    // for the whole press that closed the page.
    pressClosedPage_ = false;
    switch (serviceType) {
        case ServiceType::only:
        case ServiceType::multielement:
        case ServiceType::facilitiesManagement:
            if (IsClickUi()) return;
            CloseInterfaceAnimation(kFadeSeconds);
            if (CameraController* cam = CameraController::Instance.Get()) cam->ResetPos();
            SceneHelper::Instance().SetRegionHighLight("", false);
            pressClosedPage_ = true;
            break;
        case ServiceType::taskManagement: {
            TaskManagement* window = taskManagement.Get();
            if (!window || IsClickUi()) return;
            serviceType = ServiceType::nullPage;
            Destroy(window);
            if (UiMainInterface* view = uiMainInterface.Get()) view->BottomUiActive(true);
            // No fade and no recover on this path, so the page record is free again before the
            // release: the release must not open the region under the window.
            pressClosedPage_ = true;
            break;
        }
        default:
            break;
    }
}

// Starts the closing but destroys nothing itself: it sets isDisappear, CloseFadeUpdate then runs
// the fade, and CloseFadeEnd removes the page that serviceType names. So serviceType has to stay
// set until then. closeTime governs the slide of the first page to endY, not the fade.
void ServiceUpManage::CloseInterfaceAnimation(float closeTime) {
    // A second call during a fade is ignored; otherwise it would play the sound again and set the
    // timer back to 0.
    if (isDisappear) return;
    AudioButtonPlay();
    AudioPlay(false);
    if (engine::RectTransform* pages = FunctionInterfaceTf.Get(); pages && pages->transform().ChildCount() > 0) {
        engine::Transform& first = *pages->transform().GetChild(0);
        engine::Vector3 to = first.Position();
        to.y = endY;
        engine::Tweens::Move(first, to, closeTime);
    }
    disappearTime = 0;
    isDisappear = true;
    if (!TutorialManager::IsTutorial) return;
    if (serviceType == ServiceType::only || serviceType == ServiceType::multielement) {
        engine::Log::Info("关闭升级界面");
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialCloseUI);
    } else {
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialCloseBuildUI);
    }
    // Has an effect here if serviceType is nullPage once the message has been fired; with a page
    // still recorded it returns at once and the fade does the work.
    DemoOffUnnecessaryPage();
}

void ServiceUpManage::DemoOffUnnecessaryPage() {
    if (serviceType != ServiceType::nullPage) return;
    if (UiMainInterface* view = uiMainInterface.Get()) {
        view->SetManagerActive(true);
        view->SelectMapSetCanvas(false);
        view->SetLowerUiState(true);
    }
    DestroyPages();
    if (engine::SceneObject* typing = engine::SceneObject::Find("TypingAnim(Clone)")) engine::SceneObject::Destroy(typing);
}

void ServiceUpManage::DestroyPages() {
    engine::RectTransform* pages = FunctionInterfaceTf.Get();
    if (!pages) return;
    // Destruction is deferred, so every child present now goes.
    for (int i = 0; i < pages->transform().ChildCount(); ++i)
        engine::SceneObject::Destroy(&pages->transform().GetChild(i)->gameObject());
}

// Runs every frame and does nothing without a fade. After 0.15 s t is 0.5 and so is the alpha. The
// clamp keeps a long frame from pushing the alpha below 0: a first step of 0.5 s gives t = 1 and
// ends the fade in that same frame.
void ServiceUpManage::CloseFadeUpdate() {
    if (!isDisappear) return;
    disappearTime += engine::Time::DeltaTime();
    const float t = std::clamp(disappearTime / kFadeSeconds, 0.0f, 1.0f);
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1 - t;
    if (t >= 1) CloseFadeEnd();
}

void ServiceUpManage::CloseFadeEnd() {
    UiMainInterface* view = uiMainInterface.Get();
    // Whatever was recorded, a fade that finds no page of its kind still gives the page area
    // back, opaque and free.
    bool recover = true;
    switch (serviceType) {
        case ServiceType::nullPage:
            engine::Log::Info("空的页面恢复！！！");
            break;
        case ServiceType::only:
        case ServiceType::multielement:
            // Three pages share these two kinds, so the handles tell which one is open. They are
            // tried in this order, and the first living one is removed.
            if (GoodsProperty* panel = goodsProperty.Get()) {
                if (view) view->SetLowerUiState(true);
                taskHintState = -1;
                Destroy(panel);
            } else if (BuildingAreaPage* building = buildingAreaPage.Get()) {
                // Has to come before Destroy, while the page is still there to be called.
                building->BuildResidueTimePageInit();
                Destroy(building);
            } else if (WarehouseInterface* warehouse = warehouseInterface.Get()) {
                if (view) view->SetLowerUiState(true);
                Destroy(warehouse);
            }
            // The finger of the task hint goes with the tutorial's finger.
            isTaskHint = false;
            break;
        case ServiceType::facilitiesManagement:
            if (FacilitiesManagement* window = facilitiesManagement.Get()) {
                if (view) view->SelectMapSetCanvas(false);
                Destroy(window);
            }
            break;
        case ServiceType::taskManagement:
            if (TaskManagement* window = taskManagement.Get()) {
                Destroy(window);
                if (view) view->BottomUiActive(true);
            }
            break;
        case ServiceType::recommendPlate:
            if (RecruitingManagerPage* page = recommendPlate.Get()) page->OnClickClosed();
            break;
        case ServiceType::settingPage:
            if (androidSettingPlanePage) DestroyPages();
            break;
        case ServiceType::LimitGamble:
            engine::Log::Info("退出活动界面！！");
            if (limitgamble) DestroyPages();
            break;
        case ServiceType::offlinePage:
            // The popup closes itself; only a fade with no popup left recovers here.
            recover = !offlineEarnings;
            break;
        case ServiceType::eventPromptPage: {
            EventManager* events = eventManager.Get();
            recover = !(events && events->promptDialogBoxScr);
            break;
        }
    }
    // Without the recovery isDisappear stays true and t stays at 1, so CloseFadeEnd runs again in
    // each following frame. That is how an offline or event popup is waited for: once its handle
    // is empty, recover is true and the HUD is freed.
    if (recover) CanvasRecover();
}

void ServiceUpManage::CanvasRecover() {
    serviceType = ServiceType::nullPage;
    disappearTime = 0;
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1;
    // This stops CloseFadeUpdate; left true, the next frame would start fading the page area again
    // from the timer just set to 0.
    isDisappear = false;
    // A release without a new press now casts away from the map.
    ray = engine::Ray(ray.origin, engine::Vector3{0, 1, 0});
    SceneHelper::Instance().DisableHightLight();
    UiMainInterface* view = uiMainInterface.Get();
    if (view) view->SetManagerActive(true);
    // Index 1 means the chip_room region has not been tapped since the hint, as DispatchTap moves
    // it to 2. The hint is started again unless the tutorial's finger is on screen.
    if (chipRoomHintIndex == 1 && !TutorialManager::FingerShowing()) DelayHint();
    if (view) view->SetFingerHintRecover();
}

// With a page open this closes it by the same three steps as a press beside it. With none, it acts
// during the tutorial on an open event prompt, and then through the dialog's own SendSucceedLevel.
void ServiceUpManage::NextAreaOnClick() {
    if (engine::RectTransform* pages = FunctionInterfaceTf.Get(); pages && pages->transform().ChildCount() > 0) {
        CloseInterfaceAnimation(kFadeSeconds);
        if (CameraController* cam = CameraController::Instance.Get()) cam->ResetPos();
        SceneHelper::Instance().SetRegionHighLight("", false);
        return;
    }
    if (!TutorialManager::IsTutorial || serviceType != ServiceType::eventPromptPage) return;
    engine::Log::Info("关闭随机事件了！！！！ ");
    EventManager* events = eventManager.Get();
    if (PromptDialogBox* dialog = events ? events->promptDialogBoxScr.Get() : nullptr) {
        engine::Log::Info("关闭随机事件了！！！！22222222222 ");
        dialog->SendSucceedLevel();
    }
}

// Frees the page record and resets the camera without a fade, leaving the page objects in place.
// With no page open nothing changes, not even the camera.
void ServiceUpManage::CloseArea(float) {
    engine::RectTransform* pages = FunctionInterfaceTf.Get();
    if (!pages || pages->transform().ChildCount() == 0) return;
    serviceType = ServiceType::nullPage;
    if (CameraController* cam = CameraController::Instance.Get()) cam->ResetPos();
    SceneHelper::Instance().SetRegionHighLight("", false);
}

// Closes at once, without a fade. The page record is freed first and for any sName, including one
// that matches neither branch.
void ServiceUpManage::EscTaskManagement(const std::string& sName) {
    serviceType = ServiceType::nullPage;
    if (sName == "taskManagement") {
        AudioPlay(false);
        Destroy(taskManagement.Get());
        if (UiMainInterface* view = uiMainInterface.Get()) view->BottomUiActive(true);
    } else if (sName == "recruitingManagerPage") {
        AudioPlay(false);
        Destroy(recommendPlate.Get());
    }
}

void ServiceUpManage::OnFacilitiesClose() {
    if (AudioMannager* audio = AudioMannager::Instance(); audio && arrowshotAudio) audio->_PlaySound(arrowshotAudio, true);
    engine::Log::Info("关闭了设施管理界面!");
    // The window itself goes when the fade ends, provided serviceType is still
    // facilitiesManagement then, because CloseFadeEnd chooses what to destroy by it.
    CloseInterfaceAnimation(kFadeSeconds);
}

void ServiceUpManage::ChangeCameraPosition(float x, float y, float z) {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    constexpr float kSeconds = 0.3f;
    // The camera stops at a fixed offset from the given point: (10, 0, 10) puts it at (-19, 20,
    // -19). The view size moves to 10 over the same 0.3 s.
    engine::Tweens::Move(cam->transform(), {x - 29, y + 20, z - 29}, kSeconds);
    engine::Ref<engine::Camera> ref(cam);
    // The tween outlives this call, so it holds a handle and not the raw pointer. If the camera is
    // destroyed meanwhile, the getter gives 0 and the setter does nothing.
    engine::Tweens::To([ref] { return ref ? ref->orthographicSize : 0.0f; },
                       [ref](float v) {
                           if (ref) ref->orthographicSize = v;
                       },
                       10.0f, kSeconds)
        .SetTarget(engine::Ref<engine::Object>(cam));
}
