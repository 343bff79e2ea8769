#pragma once
// Clips an effect's particles and meshes to a scroll view's rectangle (shop sparkles, card list
// effects): on its first frame it gives every material of the effect the additive particle
// shader and the rectangle, in world coordinates, as "_Area". The rectangle is taken once;
// moving the scroll view later does not move it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Vector4.h"
#include "engine/ui/RectTransform.h"

class EffectClip : public engine::Component {
public:
    static constexpr const char* kShader = "PJ Particles/PJAdditive";
    static constexpr const char* kAreaProperty = "_Area";

    engine::Ref<engine::RectTransform> m_rectTrans;
    engine::Ref<engine::SceneObject> m_canvas;
    std::vector<std::shared_ptr<engine::Material>> m_materialList;
    float m_canvasScale = 1;
    float m_halfWidth = 0;
    float m_halfHeight = 0;

    // The scroll view's rectangle and a canvas; the effect's first frame takes the scene's
    // "Canvas" in place of the canvas when there is one.
    void SetInit(engine::RectTransform* rectTrans, engine::Transform* canvasTf);
    // (left, bottom, right, top) of the rectangle centred on position.
    engine::Vector4 CalculateArea(engine::Vector3 position) const;

    void Start() override;
};
