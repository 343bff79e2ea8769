/*
 * Runs one event bubble from setup to removal. SetDataInit must come first: it stores the kind,
 * stack index and manager that the other methods rely on, and without a manager they return early.
 * A bubble then ends in one of two ways: a tap opens a dialog and removes it at once, or Update
 * sees a manager flag and slides it out before removal. Both ways set leaving_, which keeps a
 * second tap or flag from starting another exit.
 */
#include "tasks/TriggerEvent.h"

#include <array>

#include "core/GameConfigs.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "core/GlobalDataManater.h"
#include "startup/net/SocketManager.h"
#include "tasks/PromptDialogBox.h"
#include "world/MapData.h"
#include "startup/assets/AssetManager.h"
#include "tasks/EventManager.h"
#include "tasks/tutorial/TutorialManager.h"

// Only these two come from the template; SetDataInit finds roleIco and arrowsIcoTf among the
// children.
ENGINE_COMPONENT(TriggerEvent, FIELD(ico), FIELD(triggerButton));

namespace {

constexpr float kSlideSeconds = 0.3f;
// The x a leaving bubble slides to, in anchored coordinates.
constexpr float kOutX = 339;

// The appearing sound and the figure template of one kind.
struct KindLook {
    const char* sound;
    const char* figure;
};
// The index is the kind, so the order must match the type numbers tested below: 0 sponsor, 1 VIP,
// 2 tourists, 3 cleaning, 4 moon. Kinds 3 and 4 share a sound.
constexpr std::array<KindLook, 5> kLooks{{{"eventsZzsAppear", "SponsorsArmature"},
                                          {"eventsVipAppear", "VipArmature"},
                                          {"eventsTouristsAppear", "TouristsBusArmature"},
                                          {"eventsClearanceAppear", "CleanArmature"},
                                          {"eventsClearanceAppear", "MoonArmature"}}};

// Asks for the sponsor's offer: the activity map has a request of its own.
void SendSponsorOfferRequest() {
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Warning("TriggerEvent: no connection; the sponsor's offer is not asked for");
        return;
    }
    // The shared pointer keeps the map alive while its id is read. Without a current map the
    // ordinary request is sent.
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    if (map && map->IsActivityScene)
        socket->SendMsg({"706a", "0", std::to_string(map->ActivityID)});
    else
        socket->SendMsg({"702b", "0"});
}

}  // namespace

engine::RectTransform* TriggerEvent::CurRectTf() const { return gameObject().GetComponent<engine::RectTransform>(); }

void TriggerEvent::SetDataInit(int iType, engine::Transform* childParent, int index, EventManager& manager) {
    if (engine::Image* own = ico.Get()) own->SetNativeSize();
    engine::Transform& self = transform();
    // Children are looked up by position, so this comes before the figure is added as a further
    // child.
    if (self.ChildCount() > 0) roleIco = self.GetChild(0)->gameObject().GetComponent<engine::Image>();
    if (self.ChildCount() > 1) arrowsIcoTf = &self.GetChild(1)->gameObject();
    parentTf = childParent ? &childParent->gameObject() : nullptr;
    curIndex = index;
    type = iType;
    eventManager = &manager;
    // An unknown kind, such as 5, gets no sound or figure, and its arrow is left as it was. It
    // still becomes clickable below.
    if (iType < 0 || iType >= static_cast<int>(kLooks.size())) {
        engine::Log::Warning("TriggerEvent: unknown kind " + std::to_string(iType) + "; no figure");
    } else {
        const KindLook& look = kLooks[static_cast<size_t>(iType)];
        manager.PlayEventAudio(look.sound);
        if (engine::SceneObject* arrow = arrowsIcoTf.Get()) arrow->SetActive(iType == 3);
        engine::SceneObject* figure = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath(look.figure));
        if (figure)
            figure->transform().SetParent(&self, false);
        else
            engine::Log::Warning(std::string("TriggerEvent: no figure template ") + look.figure);
    }
    // The id test keeps a repeated setup from adding a second listener, which would handle one tap
    // twice.
    if (engine::Button* b = triggerButton.Get(); b && clickListener_ < 0) {
        // The callback holds a checked reference, not this, so a call after the bubble is gone
        // does nothing.
        engine::Ref<TriggerEvent> me(this);
        clickListener_ = b->onClick.AddListener([me] {
            if (TriggerEvent* t = me.Get()) t->TriggerOnClick();
        });
    }
}

void TriggerEvent::Update() {
    EventManager* manager = eventManager.Get();
    if (!manager || leaving_) return;
    // Each flag concerns one kind: IsRemoveClean sends off cleaning bubbles, and MoonCameOutState
    // 2 sends off moon bubbles.
    if ((type == 3 && manager->IsRemoveClean) || (type == 4 && manager->MoonCameOutState == 2)) MoonComeUp();
}

void TriggerEvent::OnDestroy() {
    if (engine::Button* b = triggerButton.Get(); b && clickListener_ >= 0) b->onClick.RemoveListener(clickListener_);
    clickListener_ = -1;
}

void TriggerEvent::TriggerOnClick() {
    EventManager* manager = eventManager.Get();
    if (!manager || leaving_) return;
    // A tap counts only with no page open and no dialog up, so offers do not stack.
    if (!manager->IsNullPage() || manager->promptDialogBox.Get()) return;
    if (isFingersOpen)
        if (Tutorial::TutorialManager* tut = Tutorial::TutorialManager::Instance.Get()) tut->HideFinger();
    PromptDialogBox* dialog = manager->OpenDialog(type, typeName, parentTf.Get() ? &parentTf.Get()->transform() : nullptr);
    // Without a dialog the bubble stays and can be tapped again, since leaving_ is not set yet.
    if (!dialog) return;
    // Kinds 2 and 4 need nothing beyond the dialog. The sponsor's request goes out only once its
    // dialog exists, because the offer item is placed under it.
    switch (type) {
        case 0:
            SendSponsorOfferRequest();
            manager->HiringManagersItemInit(false, &dialog->transform());
            manager->GoToTheLocationArea(0);
            manager->DelKeyModelEvent(0);
            break;
        case 1:
            manager->GoToTheLocationArea(1);
            manager->DelKeyModelEvent(1);
            break;
        case 3:
            manager->GoToTheLocationArea(3);
            break;
        default:
            break;
    }
    leaving_ = true;
    // The index is copied first, so the manager call after Destroy does not read it from the
    // bubble being removed.
    const int row = curIndex;
    engine::SceneObject::Destroy(&gameObject());
    manager->DestroyEvent(row);
}

void TriggerEvent::MoonComeUp() {
    EventManager* manager = eventManager.Get();
    if (!manager || leaving_) return;
    // Set before the slide, because Update keeps running during the 0.3 seconds and would start it
    // again.
    leaving_ = true;
    if (type == 3) {
        // The flag that triggered the exit is reset here, so it does not also send off a later
        // bubble of that kind.
        manager->IsRemoveClean = false;
        manager->IsHaveClean = false;
    } else {
        manager->MoonCameOutState = 0;
    }
    manager->isRefresh = true;
    engine::Ref<TriggerEvent> me(this);
    SlideX(kOutX, [me] {
        if (TriggerEvent* t = me.Get()) t->MoveToDel();
    });
}

void TriggerEvent::MoveToDel() {
    const int row = curIndex;
    // The callback is copied as well as the index, so neither is read from the bubble after
    // Destroy. This exit reports through destroyEvent, whereas a tap calls the manager directly.
    std::function<void(int)> done = destroyEvent;
    engine::SceneObject::Destroy(&gameObject());
    if (done) done(row);
}

void TriggerEvent::SetIcoSprite(const std::string& sName) {
    EventManager* manager = eventManager.Get();
    engine::Image* own = ico.Get();
    // Without an atlas the current sprite stays.
    if (!manager || !own || !manager->curSpriteAtlas) return;
    own->sprite = manager->curSpriteAtlas->GetSprite(sName);
    own->SetNativeSize();
}

void TriggerEvent::SlideX(float to, std::function<void()> done) {
    engine::RectTransform* rt = CurRectTf();
    // With nothing to slide, done runs at once, so the bubble is still removed.
    if (!rt) {
        if (done) done();
        return;
    }
    // The current y is passed as the target y, so the bubble moves sideways only.
    engine::Tweens::AnchorPos(*rt, {to, rt->anchoredPosition.y}, kSlideSeconds).OnComplete(std::move(done));
}
