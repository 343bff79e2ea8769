#pragma once
// The carrier of a money fly-in: a start burst, a trail that travels to the counter in 1 s and
// an end burst. On arrival it tells the HUD controller to land the amount; once the end burst
// has played it goes back to its pool. The three instances are made on first use and then
// shown and hidden.
#include <memory>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class DocumentAsset;
}

class EffectManagement : public engine::Component {
public:
    using Template = std::shared_ptr<engine::DocumentAsset>;

    // 0 cash, 1 diamonds, 2 gold; the counter's start and target for the landing.
    int effectType = 0;
    double originalVal = 0;
    double targetVal = 0;
    std::vector<Template> templates;
    // The three instances and their parent (the canvas's object).
    engine::Ref<engine::SceneObject> startEffectTf, moveEffectTf, endEffectTf;
    engine::Ref<engine::SceneObject> curCanvas;
    // -1 idle, 0 start burst shown, 1 travelling, 2 arrived, 3 end burst playing.
    int stage = -1;
    engine::Ref<engine::ParticleSystem> particleSystem;
    engine::Vector3 startVec{}, endVec{};
    bool isInit = false;

    void GameEffectInit(std::vector<Template> effects, engine::Transform* canvas, engine::Vector3 target);
    void Update() override;

private:
    void MoveEnd();
    engine::SceneObject* Make(size_t index);
    static engine::ParticleSystem* FirstChildParticles(engine::SceneObject* obj);
};
