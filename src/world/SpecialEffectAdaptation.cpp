/*
 * Records each particle object's first scale and reapplies it times a screen factor. Start takes
 * the child snapshot before refreshing, so the first Update does not repeat the work unless the
 * children changed.
 */
#include "world/SpecialEffectAdaptation.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Screen.h"

ENGINE_COMPONENT(SpecialEffectAdaptation);

void SpecialEffectAdaptation::Start() {
    ChildrenChanged();
    Refresh();
}

void SpecialEffectAdaptation::Update() {
    if (ChildrenChanged()) Refresh();
}

bool SpecialEffectAdaptation::ChildrenChanged() {
    std::vector<int> now;
    now.reserve(gameObject().Children().size());
    for (const auto& c : gameObject().Children())
        if (!c->IsDestroying()) now.push_back(c->InstanceId());
    // Compares ids in order, so reordering counts as a change too; children being destroyed are
    // left out.
    if (now == children_) return false;
    children_ = std::move(now);
    return true;
}

void SpecialEffectAdaptation::Refresh() {
    for (engine::ParticleSystem* ps : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        engine::SceneObject& o = ps->gameObject();
        // Skipping known ids keeps an already shrunken scale from becoming the base.
        if (!m_ScaleData.count(o.InstanceId()))
            m_ScaleData[o.InstanceId()] = {engine::Ref<engine::SceneObject>(o), o.transform().LocalScale()};
    }
    const float design = static_cast<float>(DESIGN_WIDTH) / DESIGN_HIGHT;
    const float r = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    // At 1080x2340, 0.4615 / 0.5625 gives about 0.82; wider screens keep 1.
    const float factor = r < design ? r / design : 1;
    for (auto it = m_ScaleData.begin(); it != m_ScaleData.end();) {
        engine::SceneObject* o = it->second.transform.Get();
        if (!o) {
            // erase returns the next valid iterator.
            it = m_ScaleData.erase(it);
            continue;
        }
        o->transform().SetLocalScale(it->second.beginScale * factor);
        ++it;
    }
}
