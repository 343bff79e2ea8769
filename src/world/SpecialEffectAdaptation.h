#pragma once
// Shrinks the particle effects under its object on screens narrower than the design aspect,
// always from the scale each effect had when first seen, so it never compounds.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class SpecialEffectAdaptation : public engine::Component {
public:
    static constexpr int DESIGN_WIDTH = 1080;
    static constexpr int DESIGN_HIGHT = 1920;

    struct ScaleData {
        engine::Ref<engine::SceneObject> transform;
        engine::Vector3 beginScale;
    };
    // By the instance id of the particle system's object.
    std::map<int, ScaleData> m_ScaleData;

    void Start() override;
    void Update() override;
    void Refresh();

private:
    // The direct children as last seen, to notice when they change.
    std::vector<int> children_;
    bool ChildrenChanged();
};
