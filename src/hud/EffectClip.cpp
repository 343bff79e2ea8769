/*
 * Turns a scroll view's rectangle into clip bounds and hands them to the materials of an effect.
 * SetInit has to come before Start, which reads the rectangle a single time: it collects the
 * materials, works out the half sizes and writes the same area to each material.
 */
#include "hud/EffectClip.h"

#include <typeinfo>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"

ENGINE_COMPONENT(EffectClip);

void EffectClip::SetInit(engine::RectTransform* rectTrans, engine::Transform* canvasTf) {
    m_rectTrans = rectTrans;
    m_canvas = canvasTf ? &canvasTf->gameObject() : nullptr;
}

engine::Vector4 EffectClip::CalculateArea(engine::Vector3 position) const {
    return {position.x - m_halfWidth, position.y - m_halfHeight, position.x + m_halfWidth, position.y + m_halfHeight};
}

void EffectClip::Start() {
    if (engine::SceneObject* c = engine::SceneObject::Find("Canvas")) m_canvas = c;

    m_materialList.clear();
    auto take = [this](engine::Renderer* r) {
        if (!r) return;
        // A renderer without a material is left out, so the list holds no null for the loop at the
        // end.
        if (std::shared_ptr<engine::Material> m = r->material()) {
            m->shaderName = kShader;
            m_materialList.push_back(std::move(m));
        }
    };
    // Inactive parts too: a part switched on later shows clipped like the rest.
    for (engine::ParticleSystem* ps : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        take(ps->gameObject().GetComponent<engine::ParticleSystemRenderer>());
    // The engine's plain Renderer is the mesh renderer; sprite, line, trail and particle
    // renderers are types of their own.
    for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>(true))
        if (typeid(*r) == typeid(engine::Renderer)) take(r);

    engine::RectTransform* rect = m_rectTrans.Get();
    if (!rect) {
        engine::Log::Warning("EffectClip: " + gameObject().Name() + " has no scroll view to clip to; it shows unclipped");
        return;
    }
    engine::SceneObject* canvas = m_canvas.Get();
    // The x scale serves both axes, so the canvas is taken to be scaled evenly. With scale 0.5, a
    // 400 x 200 view gives half sizes 100 and 50; centred on (10, 20), its area is (-90, -30, 110,
    // 70).
    m_canvasScale = canvas ? canvas->transform().LocalScale().x : 1.0f;
    const engine::Vector2 size = rect->RectSize();
    m_halfWidth = m_canvasScale * size.x * 0.5f;
    m_halfHeight = m_canvasScale * size.y * 0.5f;
    const engine::Vector4 area = CalculateArea(rect->transform().Position());
    for (const auto& m : m_materialList) m->SetVector(kAreaProperty, area);
}
