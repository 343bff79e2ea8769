/*
 * Runs a short-lived thought bubble on the HUD. SetStateInit fills in the pictures, remembers
 * guest and canvas, places the bubble once and starts Pop, which reveals the parts in turn and
 * ends the bubble. Meanwhile Update moves it with the guest. The end of Pop, the end of Exit and
 * the loss of the guest all lead to StartDel. Parts and guest are held by handle and looked up at
 * each use, since they can vanish between frames.
 */
#include "characters/CurrentDesiredState.h"

#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"

ENGINE_COMPONENT(CurrentDesiredState);

namespace {

// A template with too few children gives nullptr here, which FindParts reports, instead of an
// index out of range.
template <class T>
T* ChildPart(engine::Transform& t, int index) {
    if (index >= t.ChildCount()) return nullptr;
    return t.GetChild(index)->gameObject().GetComponent<T>();
}

}  // namespace

std::string CurrentDesiredState::SpriteOf(DesiredState mood) {
    // Without a default the compiler can warn about a wish added to DesiredState but not given a
    // picture here.
    switch (mood) {
        case DesiredState::NotHappy: return "icon_tips_bkx";
        case DesiredState::Happy: return "icon_tips_dy";
        case DesiredState::Hungry: return "icon_tips_cf";
        case DesiredState::WantToGamble: return "icon_tips_dp";
        case DesiredState::ChangeTheChip: return "icon_tips_hcm";
        case DesiredState::DrinkCoffee: return "icon_tips_hj";
        case DesiredState::Angry: return "icon_tips_qf";
        case DesiredState::GoToVipRoom: return "icon_tips_myvipf";
        case DesiredState::Leave: return "icon_tips_lk";
    }
    return {};
}

// The parts are found by child order: 0 and 1 are the dots, 2 is the bubble with its frame image,
// and the bubble's first child is the wish picture. Reordering the template breaks this. A lacking
// part is only logged; later steps skip it.
void CurrentDesiredState::FindParts() {
    engine::Transform& root = transform();
    curRcTf = GetComponent<engine::RectTransform>();
    animationImag0 = ChildPart<engine::RectTransform>(root, 0);
    animationImag1 = ChildPart<engine::RectTransform>(root, 1);
    shakeRcTf = ChildPart<engine::RectTransform>(root, 2);
    bg = ChildPart<engine::Image>(root, 2);
    if (engine::RectTransform* bubble = shakeRcTf.Get())
        curStateImg = ChildPart<engine::Image>(bubble->transform(), 0);
    if (!curRcTf || !animationImag0 || !animationImag1 || !shakeRcTf || !bg || !curStateImg)
        engine::Log::Error("CurrentDesiredState: the template lacks the dots, the bubble or the wish picture");
}

void CurrentDesiredState::Awake() {
    FindParts();
    if (engine::RectTransform* dot = animationImag0.Get()) dot->gameObject().SetActive(false);
    if (engine::RectTransform* dot = animationImag1.Get()) dot->gameObject().SetActive(false);
}

void CurrentDesiredState::Update() {
    // Until SetStateInit has given a guest, following_ is false and the bubble is not removed for
    // want of one.
    if (following_ && !CountProgressBarPosition()) StartDel();
}

bool CurrentDesiredState::CountProgressBarPosition() {
    engine::SceneObject* role = curRoleTf.Get();
    // A guest put back to the pool is inactive and may soon stand for someone else.
    if (!role || !role->ActiveInHierarchy()) return false;
    engine::RectTransform* rect = curRcTf.Get();
    engine::Camera* cam = engine::Camera::Main();
    engine::Canvas* hudCanvas = canvas.Get();
    // True although nothing was moved: the guest is still there, so the bubble keeps its last
    // place and the next Update tries again.
    if (!rect || !cam || !hudCanvas) return true;
    // The height is added in world space before projecting: a guest at (1, 0, 5) is aimed at as
    // (1, 2.2, 5).
    const engine::Vector3 screen = cam->WorldToScreenPoint(role->transform().Position() + engine::Vector3{0, offsetUp, 0});
    // The canvas covers the screen; its local space is centred on its pivot, in canvas units.
    initPos = engine::RectTransform::ScreenPointToLocal(hudCanvas->gameObject(), {screen.x, screen.y});
    rect->anchoredPosition = initPos;
    return true;
}

void CurrentDesiredState::SetStateInit(DesiredState curMood, engine::Ref<engine::SceneObject> roleTf,
                                       std::shared_ptr<engine::SpriteAtlas> curAtlas,
                                       engine::Ref<engine::Canvas> _canvas) {
    // Covers a call that comes before Awake has found the parts.
    if (!curRcTf) FindParts();
    if (curAtlas) {
        if (engine::Image* frame = bg.Get()) frame->sprite = curAtlas->GetSprite(kFrameSprite);
        const std::string picture = SpriteOf(curMood);
        if (engine::Image* wish = curStateImg.Get(); wish && !picture.empty()) {
            if (auto sprite = curAtlas->GetSprite(picture))
                wish->sprite = sprite;
            else
                engine::Log::Warning("CurrentDesiredState: the HUD atlas has no " + picture);
        }
    }
    // Must follow the sprite change, as the size is taken from the sprite now set.
    if (engine::Image* wish = curStateImg.Get()) wish->SetNativeSize();
    canvas = _canvas;
    curRoleTf = roleTf;
    following_ = true;
    // Placing it now avoids showing it at the template's position before the first Update. If the
    // guest is already gone, Pop is not started.
    if (!CountProgressBarPosition()) {
        StartDel();
        return;
    }
    transform().SetAsFirstSibling();
    if (engine::RectTransform* bubble = shakeRcTf.Get()) bubble->gameObject().SetActive(false);
    StartRoutine(Pop());
}

// Timeline in real seconds: first dot at 0, second at 0.3, bubble at 0.6, a punch of all three at
// 0.9, removal at 3.9.
engine::Routine CurrentDesiredState::Pop() {
    // The component may be destroyed during a wait, so after one the routine uses only these local
    // handles and never reads a member through a stale this.
    engine::Ref<CurrentDesiredState> self = this;
    auto dot0 = animationImag0, dot1 = animationImag1, bubble = shakeRcTf;
    if (engine::RectTransform* d = dot0.Get()) {
        d->gameObject().SetActive(true);
        engine::Tweens::Scale(d->transform(), 0.2f, 0.3f).SetTarget(engine::Ref<engine::Object>(&d->gameObject()));
    }
    co_yield engine::WaitRealSeconds{0.3};
    if (engine::RectTransform* d = dot1.Get()) {
        d->gameObject().SetActive(true);
        engine::Tweens::Scale(d->transform(), 0.4f, 0.3f).SetTarget(engine::Ref<engine::Object>(&d->gameObject()));
    }
    co_yield engine::WaitRealSeconds{0.3};
    if (engine::RectTransform* b = bubble.Get()) b->gameObject().SetActive(true);
    co_yield engine::WaitRealSeconds{0.3};
    for (const auto& part : {dot0, dot1, bubble})
        if (engine::RectTransform* p = part.Get()) engine::Tweens::PunchScale(p->transform(), {0.2f, 0.2f, 0}, 1, 6, 1)
                .SetTarget(engine::Ref<engine::Object>(&p->gameObject()));
    co_yield engine::WaitRealSeconds{3};
    if (CurrentDesiredState* me = self.Get()) me->StartDel();
}

void CurrentDesiredState::Exit() {
    engine::RectTransform* rect = curRcTf.Get();
    // Without the rect there is nothing to scale, so no tween would ever call StartDel.
    if (!rect) {
        StartDel();
        return;
    }
    // Pop may remove the bubble while this one-second tween runs, so the callback holds a handle
    // and does nothing if it is gone.
    engine::Ref<CurrentDesiredState> self = this;
    engine::Tweens::Scale(rect->transform(), 1.0f, 1)
        .OnComplete([self] {
            if (CurrentDesiredState* me = self.Get()) me->StartDel();
        })
        .SetTarget(engine::Ref<engine::Object>(&gameObject()));
}

void CurrentDesiredState::StartDel() {
    // Cleared first so that an Update still running after this does not ask for removal again.
    following_ = false;
    engine::SceneObject::Destroy(&gameObject());
}
