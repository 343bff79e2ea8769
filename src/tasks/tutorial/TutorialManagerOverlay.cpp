// The tutorial's overlay: the mask, the finger service, the look-ups and the per-frame checks.
//
// Overlay units: the UI root spans ScreenWidth across and ScreenHeight() up, origin at its
// centre. The root canvas's own units differ from them when its scaler does not match the width
// alone, so every size and position goes through CanvasUnits() on its way to a rectangle.
#include <typeindex>
#include <typeinfo>

#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetManager.h"
#include "tasks/tutorial/Dialog.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/CameraController.h"

namespace Tutorial {

// Darkens the screen around a cut-out with four bars and places an animated finger on a UI element
// or world node. InitDialog loads the overlay asynchronously and stores the dialog and finger that
// SetMask and the finger methods then share, so finger requests made without an overlay pass their
// drawing step as its callback. Look-ups turn elements into overlay rectangles, and SetMask turns
// those into canvas units. While a page borrows the finger it hangs under that page's object, and
// ResetFingerParent brings it back before it is positioned again. Update follows a moving node and
// acts on the one-shot press flags.
const std::array<std::string, 8> TutorialManager::RoleActionNames = {
    "zhengchangdaiji", "yindao", "zhiyindongzuo", "shouditou", "jingya", "guzhang", "danshouchayao", "danshoubaojian"};

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using UiRect = TutorialManager::UiRect;

// Accepts a null root, so look-ups can be chained and a missing overlay or panel simply ends in
// null.
SceneObject* Child(SceneObject* root, const char* path) {
    if (!root) return nullptr;
    engine::Transform* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

engine::RectTransform* Rect(SceneObject* o) { return o ? o->GetComponent<engine::RectTransform>() : nullptr; }

SceneObject* UiRoot() { return SceneObject::Find("Canvas"); }

// Root-canvas units per overlay unit.
float CanvasUnits() {
    // With a root canvas 1440 units wide the factor is 1440 / 1080 = 1.33. A zero width gives 1,
    // which keeps the divisions by this factor valid.
    SceneObject* canvas = UiRoot();
    const float width = canvas ? engine::RectTransform::CanvasRectOf(*canvas).width
                               : static_cast<float>(engine::Screen::Width());
    return width > 0 ? width / TutorialManager::ScreenWidth : 1.0f;
}

// A screen point as an overlay point: from the UI root's centre, in overlay units.
Vector2 ScreenToOverlay(Vector2 screen) {
    // Without a root canvas the screen centre serves as origin: on a 1440 × 2560 screen the point
    // (1080, 1280) becomes ((1080 - 720) / 1.33, 0) = (270, 0).
    SceneObject* canvas = UiRoot();
    if (!canvas) {
        const float k = CanvasUnits();
        return {(screen.x - engine::Screen::Width() / 2.0f) / k, (screen.y - engine::Screen::Height() / 2.0f) / k};
    }
    const Vector2 local = engine::RectTransform::ScreenPointToLocal(*canvas, screen);
    return local / CanvasUnits();
}

// Moves a UI object under another parent, keeping where it shows on screen.
void ReparentKeepingPlace(SceneObject& o, engine::Transform& parent) {
    // SetParent with false keeps the local values, which would shift the object under a
    // differently placed parent. The pivot's world position is therefore read before the move and
    // written back after it.
    engine::RectTransform* r = Rect(&o);
    const Vector3 at = r ? r->PivotWorldPosition() : Vector3{};
    o.transform().SetParent(&parent, false);
    if (r) r->SetPivotWorldPosition(at);
}

// Destroys the canvas at once, not deferred, because ShowFingerCallback goes from this removal to
// SetFingerOrder in the same call, and that must not pick up a canvas about to go.
void RemoveOwnOrder(SceneObject& finger) {
    if (engine::Canvas* own = finger.GetComponent<engine::Canvas>()) SceneObject::DestroyImmediate(own);
}

void BarColour(SceneObject* bar, float alpha) {
    if (!bar) return;
    if (engine::Graphic* g = bar->GetComponent<engine::Graphic>()) g->color = engine::Color(0, 0, 0, alpha);
}

}  // namespace

// A 1440 × 3200 screen gives 1080 × 3200 / 1440 = 2400 units. A screen without width falls back to
// the 1920 reference height, avoiding a division by zero.
float TutorialManager::ScreenHeight() {
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    return w > 0 ? ScreenWidth * static_cast<float>(h) / static_cast<float>(w) : 1920.0f;
}

// Returns before the overlay exists; work that needs it belongs in callback, which is skipped when
// the template fails to load, lacks a Dialog or the manager is gone.
void TutorialManager::InitDialog(std::function<void()> callback, bool active) {
    // The load may outlive this component, so the lambda holds a Ref and checks it instead of
    // capturing a bare this.
    Ref<TutorialManager> self(this);
    Brindle::Asset::AssetManager::Instance().LoadAssetAsync<engine::DocumentAsset>(
        GameConfigs::GetUIPath("tutorialmanager"),
        [self, callback = std::move(callback), active](std::shared_ptr<engine::DocumentAsset> doc) {
            TutorialManager* manager = self.Get();
            if (!manager) return;
            if (!doc || !doc->IsTemplate()) {
                engine::Log::Warning("TutorialManager: the template tutorialmanager did not load");
                return;
            }
            SceneObject* canvas = UiRoot();
            SceneObject* made = doc->Instantiate(canvas ? &canvas->transform() : nullptr);
            if (!made) return;
            Dialog* dialog = made->GetComponent<Dialog>();
            if (!dialog) {
                engine::Log::Error("TutorialManager: the template tutorialmanager has no Dialog");
                SceneObject::Destroy(made);
                return;
            }
            // An overlay made by an earlier request is no longer reachable: it must not stay on screen.
            if (manager->m_dialog) manager->DestroyOverlay();
            // Both references must be set before ResetMask, which finds the bars through m_dialog
            // and stops early without m_fingerTf.
            manager->m_dialog = Ref<Dialog>(dialog);
            dialog->Init();
            dialog->SetDialogActive(active);
            made->SetActive(true);
            manager->m_fingerTf = Ref<SceneObject>(Child(made, "Panel_mask/Image_touch"));
            manager->ResetMask();
            // Runs last, since ResetMask hides the finger and would undo a mask or finger set by
            // the callback.
            if (callback) callback();
        });
}

void TutorialManager::SetMask(UiRect rect, bool rectCenter, bool showFinger, float alpha,
                              engine::Ref<engine::SceneObject> dragTarget) {
    const float H = ScreenHeight();
    float left, right, up, down;
    Vector2 finger;
    if (rectCenter) {
        // The four bars and the cut-out must add up to the screen. For rect (100, -200, 300, 160)
        // and H = 1920: left = 100 + 540 - 150 = 490, right = 1080 - 490 - 300 = 290, down = 960 -
        // 200 - 80 = 680, up = 1920 - 680 - 160 = 1080.
        left = rect.x + ScreenWidth / 2 - rect.z / 2;
        right = ScreenWidth - left - rect.z;
        down = H / 2 + rect.y - rect.w / 2;
        up = H - down - rect.w;
        finger = {rect.x, rect.y};
    } else {
        left = rect.x;
        right = rect.y;
        // The extra height of a taller screen goes to the top bar, so the cut-out keeps its
        // distance from the bottom: a top of 400 becomes 820 at H = 2340.
        up = rect.z + (H - 1920);
        down = rect.w;
        // Half the difference of opposite bars is the cut-out's centre: left 200 and right 300
        // give x = -50, down 500 and up 820 give y = -160.
        finger = {(left - right) / 2, (down - up) / 2};
    }
    SetMask(left, right, up, down, showFinger, finger, alpha, std::move(dragTarget));
}

// Takes overlay units and scales them by k where they reach a rectangle. The finger reference is
// returned even when the finger is hidden, and is empty without an overlay.
engine::Ref<engine::SceneObject> TutorialManager::SetMask(float left, float right, float up, float down,
                                                          bool showFinger, engine::Vector2 fingerPos, float alpha,
                                                          engine::Ref<engine::SceneObject> dragTarget) {
    Dialog* dialog = m_dialog.Get();
    SceneObject* panel = dialog ? Child(&dialog->gameObject(), "Panel_mask") : nullptr;
    const float k = CanvasUnits();
    if (panel) {
        SceneObject* bars[] = {Child(panel, "Image_left"), Child(panel, "Image_right"), Child(panel, "Image_up"),
                               Child(panel, "Image_down")};
        for (SceneObject* bar : bars) BarColour(bar, alpha);
        if (auto* r = Rect(bars[0])) r->sizeDelta.x = left * k;
        if (auto* r = Rect(bars[1])) r->sizeDelta.x = right * k;
        // The top and bottom bars span just the gap between the side bars, so translucent bars do
        // not overlap into darker corners. With left 490 and right 290 they are 300 wide and
        // centred at x = 100.
        const float middle = (ScreenWidth - left - right) * k;
        if (auto* r = Rect(bars[2])) {
            r->sizeDelta = {middle, up * k};
            r->anchoredPosition.x = (left - right) / 2 * k;
        }
        if (auto* r = Rect(bars[3])) {
            r->sizeDelta = {middle, down * k};
            r->anchoredPosition.x = (left - right) / 2 * k;
        }
    }
    SceneObject* fingerTf = m_fingerTf.Get();
    if (!fingerTf || !dialog) return m_fingerTf;
    if (!showFinger) {
        dialog->HideFinger();
        return m_fingerTf;
    }
    // The finger may still hang under a page, where an anchored position would be measured from
    // the wrong parent, so it returns to the panel first.
    ResetFingerParent();
    if (auto* r = Rect(fingerTf)) r->anchoredPosition = fingerPos * k;
    SceneObject* target = dragTarget.Get();
    if (target && panel) {
        const UiRect centre = GetUIRect(dragTarget);
        if (SceneObject* frame = Child(panel, "Image_highLightUI")) {
            frame->SetActive(true);
            if (auto* r = Rect(frame)) r->anchoredPosition = Vector2{centre.x, centre.y} * k;
            ServiceUpManage* hud = ServiceUpManage::instance.Get();
            engine::Image* image = frame->GetComponent<engine::Image>();
            if (hud && image) {
                if (auto sprite = hud->GetCurSprite("qw2_zz_frame_016_daishengchan")) image->sprite = *sprite;
            }
        }
        // The drag animation receives an offset from the finger's start, not a position: a start
        // at (50, -50) and a target centre at (200, 100) give (150, 150) × k.
        dialog->ShowFingerMove(Vector3{centre.x - fingerPos.x, centre.y - fingerPos.y, 0} * k);
    } else {
        dialog->ShowFingerClick();
    }
    return m_fingerTf;
}

// A zero rectangle closes the bars at the screen centre, 540 units from each side, and alpha 0
// makes them invisible. The finger is hidden too.
void TutorialManager::ResetMask() { SetMask(UiRect{0, 0, 0, 0}, true, false, 0, {}); }

void TutorialManager::ShowFinger(engine::Ref<engine::SceneObject> uiItem, engine::Ref<engine::SceneObject> parent,
                                 bool autoHide, int order, bool show) {
    // With show false, or on a map other than "1", the request is dropped and a finger already on
    // screen stays as it is.
    if (!show || GlobalDataManater::Instance().CurMapId() != "1") return;
    // Must come before the new state is stored, because it clears IsShowingFinger and returns the
    // finger from the previous page.
    HideFinger();
    m_showFingerTf = {};
    m_fingerOrder = order;
    m_autoHide = autoHide;
    m_fingerParent = std::move(parent);
    IsShowingFinger = true;
    // The position is taken once, at the request. A missing item yields the zero rectangle and so
    // puts the finger at the screen centre.
    const UiRect r = GetUIRect(uiItem);
    m_fingerPos = {r.x, r.y, 0};
    if (m_dialog) {
        ShowFingerCallback();
        return;
    }
    Ref<TutorialManager> self(this);
    InitDialog(
        [self] {
            if (TutorialManager* m = self.Get()) m->ShowFingerCallback();
        },
        false);
}

void TutorialManager::ShowFingerCallback() {
    // Zero-sized bars leave the whole screen uncovered. The finger is placed under the panel
    // first, where overlay coordinates hold, and then moved to the requested parent without
    // changing its place.
    SetMask(0, 0, 0, 0, true, {m_fingerPos.x, m_fingerPos.y}, 0, {});
    SceneObject* finger = m_fingerTf.Get();
    if (!finger) return;
    if (SceneObject* parent = m_fingerParent.Get()) ReparentKeepingPlace(*finger, parent->transform());
    // Orders below -99 mean no sorting of its own: -100 lets the finger draw with its parent,
    // while -99 is still applied as a sorting order.
    if (m_fingerOrder < -99)
        RemoveOwnOrder(*finger);
    else
        SetFingerOrder(m_fingerOrder);
    // A newer request re-arms the auto-hide from its own start.
    if (m_hideFingerDelay) StopRoutine(m_hideFingerDelay);
    m_hideFingerDelay = StartRoutine(SetHideFingerDelay());
}

void TutorialManager::SetFingerOrder(int order) {
    SceneObject* finger = m_fingerTf.Get();
    if (!finger) return;
    // Without overrideSorting a nested canvas would keep its parent's order and sortingOrder would
    // have no effect.
    engine::Canvas& own = finger->GetOrAddComponent<engine::Canvas>();
    own.overrideSorting = true;
    own.sortingOrder = order;
}

// Undoes what a borrowing page changed: own canvas, parent and scale. Without a panel the finger
// keeps its current parent, but still loses the canvas and gets scale 1.
void TutorialManager::ResetFingerParent() {
    SceneObject* finger = m_fingerTf.Get();
    Dialog* dialog = m_dialog.Get();
    if (!finger) return;
    RemoveOwnOrder(*finger);
    if (SceneObject* panel = dialog ? Child(&dialog->gameObject(), "Panel_mask") : nullptr) {
        if (finger->transform().Parent() != &panel->transform()) ReparentKeepingPlace(*finger, panel->transform());
    }
    finger->transform().SetLocalScale({1, 1, 1});
}

engine::Routine TutorialManager::SetHideFingerDelay() {
    co_yield engine::WaitSeconds{0.3f};
    // The wait keeps the press that triggered the request from hiding the finger at once. Copying
    // m_autoHide also disarms an earlier request when the new one has no auto-hide.
    AutoHideFingerByClick = m_autoHide;
}

void TutorialManager::HideFinger() {
    IsShowingFinger = false;
    m_showFingerTf = {};
    if (!m_fingerTf) return;
    if (Dialog* dialog = m_dialog.Get()) dialog->HideFinger();
    // Back under the panel, the finger no longer depends on the page that borrowed it and is not
    // destroyed along with it.
    ResetFingerParent();
}

engine::Ref<engine::SceneObject> TutorialManager::GetUI(const std::string& path) {
    SceneObject* root = SceneObject::Find("ServiceUpManage");
    engine::Transform* t = root ? root->transform().Find(path) : nullptr;
    if (!t) {
        engine::Log::Warning("could not find UI path:" + path);
        return {};
    }
    return Ref<SceneObject>(&t->gameObject());
}

TutorialManager::UiRect TutorialManager::GetUIItem(const std::string& path) { return GetUIRect(GetUI(path)); }

TutorialManager::UiRect TutorialManager::GetUIItemChild(const std::string& path, int index) {
    SceneObject* item = GetUI(path).Get();
    // The index counts direct children from 0, so index 2 needs at least three of them.
    if (!item || index < 0 || item->transform().ChildCount() <= index) {
        engine::Log::Error("could not found ui item:" + path + " child" + std::to_string(index));
        return {};
    }
    return GetUIRect(Ref<SceneObject>(&item->transform().GetChild(index)->gameObject()));
}

TutorialManager::UiRect TutorialManager::GetUIItem(const std::string& className, int index, const std::string& child) {
    std::vector<SceneObject*> found;
    const engine::ComponentType* type = engine::ComponentRegistry::Find(className);
    if (SceneObject* pages = SceneObject::Find("FunctionInterface"); pages && type) {
        pages->VisitTree(false, [&](const SceneObject& o) {
            // The typeid comparison matches the exact class, so a derived component does not
            // count. Matches are collected in visiting order, and index picks among them; an
            // unregistered class name leaves the list empty and ends in the error below.
            for (const auto& c : o.Components())
                if (c && c->enabled() && std::type_index(typeid(*c)) == type->type)
                    found.push_back(const_cast<SceneObject*>(&o));
            return true;
        });
    }
    if (index < 0 || static_cast<size_t>(index) >= found.size()) {
        engine::Log::Error("could not found Component:" + className);
        return {};
    }
    SceneObject* item = found[static_cast<size_t>(index)];
    if (!child.empty()) {
        engine::Transform* t = item->transform().Find(child);
        if (!t) {
            engine::Log::Warning("could not found Component:" + className + " child:" + child);
            return {};
        }
        item = &t->gameObject();
    }
    return GetUIRect(Ref<SceneObject>(item));
}

TutorialManager::UiRect TutorialManager::GetUIRect(engine::Ref<engine::SceneObject> item) {
    SceneObject* o = item.Get();
    if (!o) return {};
    engine::RectTransform* r = Rect(o);
    Vector3 screen;
    if (r && o->GetComponentInParent<engine::Canvas>()) {
        // Under a canvas the pivot's world position is used directly as a screen point; other
        // objects are projected through UiCamera first.
        screen = r->PivotWorldPosition();
    } else {
        SceneObject* uiCamera = SceneObject::Find("UiCamera");
        engine::Camera* camera = uiCamera ? uiCamera->GetComponent<engine::Camera>() : nullptr;
        screen = camera ? camera->WorldToScreenPoint(o->transform().Position()) : o->transform().Position();
    }
    const Vector2 p = ScreenToOverlay({screen.x, screen.y});
    if (!r) return {p.x, p.y, 0, 0};
    const Vector2 size = r->RectSize() / CanvasUnits();
    // Shifts from the pivot to the centre, since overlay rectangles are centred. A 200 × 100
    // element with pivot (0, 1) at (10, 20) has its centre at (10 + 100, 20 - 50) = (110, -30).
    return {p.x + (0.5f - r->pivot.x) * size.x, p.y + (0.5f - r->pivot.y) * size.y, size.x, size.y};
}

// Projects a world node through the main camera. A missing node or camera gives zero, which is the
// screen centre and cannot be told from a real result there.
engine::Vector3 TutorialManager::GetFingerPos(engine::Ref<engine::SceneObject> node) {
    SceneObject* o = node.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!o || !camera) return {};
    const Vector3 screen = camera->WorldToScreenPoint(o->transform().Position());
    const Vector2 p = ScreenToOverlay({screen.x, screen.y});
    return {p.x, p.y, 0};
}

bool TutorialManager::ShowRoleAction(const std::string& path) {
    Dialog* dialog = m_dialog.Get();
    SceneObject* pose = dialog && !path.empty() ? Child(&dialog->gameObject(), path.c_str()) : nullptr;
    // Leaves before touching the current pose, so an unknown path keeps the pose shown before.
    if (!pose) return false;
    if (SceneObject* before = m_curActionObj.Get(); before && before != pose) before->SetActive(false);
    pose->SetActive(true);
    m_curActionObj = Ref<SceneObject>(pose);
    return true;
}

void TutorialManager::UpdateFingerPos() {
    SceneObject* finger = m_fingerTf.Get();
    // Follows a world node outside the main tutorial; a finger placed on a UI item has no
    // m_showFingerTf and is left alone.
    if (!IsTutorial && IsShowingFinger && m_showFingerTf && finger && finger->ActiveInHierarchy()) {
        m_fingerPos = GetFingerPos(m_showFingerTf) + Vector3{0, 30, 0};
        if (auto* r = Rect(finger)) r->anchoredPosition = Vector2{m_fingerPos.x, m_fingerPos.y} * CanvasUnits();
    } else if (m_showServerFinger && !m_showFingerTf) {
        FinishServer();
    }
}

void TutorialManager::SetRoleAndNumHighlight(bool show) {
    Dialog* dialog = m_dialog.Get();
    SceneObject* panel = dialog ? Child(&dialog->gameObject(), "Panel_mask") : nullptr;
    SceneObject* unmask = Child(panel, "UnMask");
    SceneObject* reception = SceneObject::Find("NumberOfReception");
    if (show) {
        if (reception) {
            // A canvas with its own sorting order lifts the counter out of its parent's order
            // while the closed 0.9 mask darkens the rest.
            engine::Canvas& own = reception->GetOrAddComponent<engine::Canvas>();
            own.overrideSorting = true;
            own.sortingOrder = 100;
        }
        if (unmask) {
            unmask->SetActive(true);
            // The world steps keep no scripted character yet: the node the finger follows stands
            // in for it, and without one the window stays where the template puts it.
            if (m_showFingerTf) {
                const Vector3 at = GetFingerPos(m_showFingerTf) + Vector3{0, 50, 0};
                if (auto* r = Rect(unmask)) r->anchoredPosition = Vector2{at.x, at.y} * CanvasUnits();
            }
        }
        SetMask(UiRect{0, 0, 0, 0}, true, false, 0.9f, {});
        return;
    }
    // Hiding undoes the counter's order and the window but leaves the bars as they are; clearing
    // them takes a separate ResetMask or SetMask.
    if (reception) RemoveOwnOrder(*reception);
    if (unmask) unmask->SetActive(false);
}

void TutorialManager::SetGameTimeHighLight(bool) {}

// The node to follow must already be in m_showFingerTf; without it nothing is shown and
// IsShowingFinger stays unchanged.
void TutorialManager::ShowFinger() {
    if (!m_showFingerTf) return;
    IsShowingFinger = true;
    if (m_dialog) {
        ShowFingerDelay();
        return;
    }
    Ref<TutorialManager> self(this);
    InitDialog(
        [self] {
            if (TutorialManager* m = self.Get()) m->ShowFingerDelay();
        },
        false);
}

void TutorialManager::ShowFingerDelay() {
    engine::Log::Info("show finger");
    // The offset of 30 units must match the one in UpdateFingerPos, or the finger would jump on
    // the first followed frame.
    m_fingerPos = GetFingerPos(m_showFingerTf) + Vector3{0, 30, 0};
    SetMask(0, 0, 0, 0, true, {m_fingerPos.x, m_fingerPos.y}, 0, {});
}

void TutorialManager::ShowFingerOnModel(engine::Ref<engine::SceneObject>, int) {}

void TutorialManager::DestroyOverlay() {
    // The finger may hang under a page: it goes with the overlay wherever it is.
    if (SceneObject* finger = m_fingerTf.Get()) SceneObject::Destroy(finger);
    if (Dialog* dialog = m_dialog.Get()) dialog->Destroy();
    // Emptied references make the next finger request build a new overlay instead of drawing on
    // the destroyed one.
    m_dialog = {};
    m_fingerTf = {};
    m_curActionObj = {};
}

void TutorialManager::Update() {
    UpdateFingerPos();
    bool pressed = engine::Input::GetMouseButtonDown(0);
    // A touch counts in the frame it begins, so holding a finger down does not trigger the flags
    // again.
    for (const engine::Touch& t : engine::Input::Touches()) pressed = pressed || t.phase == engine::TouchPhase::Began;
    if (!pressed) return;
    if (_openRegion) OpenRegionUICallback();
    if (_openBuildPage) StartRoutine(OpenBuildPage());
    if (AutoHideFingerByClick) {
        // Cleared before the calls, so one press is used up once. A next row of "-1" runs Finish2;
        // an empty or other id just hides the finger.
        AutoHideFingerByClick = false;
        if (m_nextTutorialId.empty() || m_nextTutorialId != "-1")
            HideFinger();
        else
            Finish2();
    }
    if (StopFollowByClick) {
        StopFollowByClick = false;
        if (CameraController* camera = CameraController::Instance.Get()) camera->SetFollow({}, false);
    }
}

}  // namespace Tutorial
