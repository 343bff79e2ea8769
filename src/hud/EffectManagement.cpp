/*
 * Plays a fly-in as a small state machine that Update advances. GameEffectInit shows the start
 * burst and sets stage 0; the next Update launches the trail, and MoveEnd, called by the tween,
 * moves on to the end burst. effectType, originalVal and targetVal must be set before the trail
 * arrives, because MoveEnd passes them to the HUD.
 */
#include "hud/EffectManagement.h"

#include "core/ObjectPoolManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"

ENGINE_COMPONENT(EffectManagement);

namespace {

void Show(const engine::Ref<engine::SceneObject>& obj, bool on) {
    if (engine::SceneObject* o = obj.Get()) o->SetActive(on);
}

}  // namespace

// Looks at the first child alone; particles on the object itself or on a later child are not
// found.
engine::ParticleSystem* EffectManagement::FirstChildParticles(engine::SceneObject* obj) {
    if (!obj || obj->transform().ChildCount() == 0) return nullptr;
    return obj->transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>();
}

engine::SceneObject* EffectManagement::Make(size_t index) {
    if (index >= templates.size() || !templates[index]) {
        engine::Log::Warning("EffectManagement: fly-in template " + std::to_string(index) + " is missing");
        return nullptr;
    }
    engine::SceneObject* parent = curCanvas.Get();
    return templates[index]->Instantiate(parent ? &parent->transform() : nullptr);
}

void EffectManagement::GameEffectInit(std::vector<Template> effects, engine::Transform* canvas, engine::Vector3 target) {
    curCanvas = canvas ? &canvas->gameObject() : nullptr;
    endVec = target;
    // isInit turns true at the end of a complete run. From then on the effects passed in are
    // ignored and the instances made from the first set are shown again.
    if (isInit) {
        Show(startEffectTf, true);
    } else {
        templates = std::move(effects);
        startEffectTf = Make(0);
    }
    particleSystem = FirstChildParticles(startEffectTf.Get());
    stage = 0;
}

void EffectManagement::Update() {
    switch (stage) {
        case 0: {
            if (isInit) {
                // The last flight left the trail at its target; without this reset the next one
                // would start there instead of at its parent's origin.
                if (engine::SceneObject* t = moveEffectTf.Get()) t->transform().SetLocalPosition({0, 0, 0});
                Show(moveEffectTf, true);
            } else {
                moveEffectTf = Make(1);
            }
            particleSystem = FirstChildParticles(moveEffectTf.Get());
            // Set before the branch below: without a trail MoveEnd runs at once and sets stage 2,
            // which a later write of 1 would undo. Stage 1 has no case, so Update idles until the
            // tween ends.
            stage = 1;
            engine::Ref<EffectManagement> self(this);
            if (engine::SceneObject* trail = moveEffectTf.Get()) {
                engine::Tweens::Move(trail->transform(), endVec, 1.0f)
                    .SetTarget(engine::Ref<engine::Object>(trail))
                    .OnComplete([self] {
                        if (EffectManagement* e = self.Get()) e->MoveEnd();
                    });
            } else {
                MoveEnd();
            }
            break;
        }
        case 2: {
            if (isInit)
                Show(endEffectTf, true);
            else
                endEffectTf = Make(2);
            // Placed anew on each run, since a reused burst may get another target.
            if (engine::SceneObject* t = endEffectTf.Get()) t->transform().SetPosition(endVec);
            particleSystem = FirstChildParticles(endEffectTf.Get());
            stage = 3;
            break;
        }
        case 3: {
            engine::ParticleSystem* ps = particleSystem.Get();
            // Without particles on the end burst the carrier stays here.
            if (!ps || ps->isPlaying()) break;
            // The start burst has stayed visible for the whole run; the trail was already hidden
            // in MoveEnd.
            Show(endEffectTf, false);
            Show(startEffectTf, false);
            // The state is reset before Recycle, so the carrier enters the pool idle and ready for
            // another GameEffectInit.
            stage = -1;
            isInit = true;
            ObjectPoolManager::Instance().Recycle(&gameObject());
            break;
        }
        default:
            break;
    }
}

void EffectManagement::MoveEnd() {
    Show(moveEffectTf, false);
    stage = 2;
    // Without a HUD the amount is not landed, but the end burst still plays.
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get())
        hud->EffectMoveEndDataRestore(effectType, originalVal, targetVal);
}
