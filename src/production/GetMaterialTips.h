#pragma once
// The materials-gained toast of the map scene: it slides in from the side, shows the gained
// materials two at a time with their counts and slides out. Gains that come while it runs wait
// and are summed per material.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class RectTransform;
class SceneObject;
class Transform;
}  // namespace engine

class GetMaterialTips : public engine::Component {
public:
    static inline engine::Ref<GetMaterialTips> Instance;

    static constexpr float HiddenX = -1200, ShownX = -540;
    static constexpr float WideWidth = 484, NarrowWidth = 325, Height = 156, WideX = 268, NarrowX = 189;
    static constexpr float ResizeFrames = 11;

    // Waiting gains by material id; a material is held once.
    std::map<std::string, int> materialDictionary;
    bool isInAnim = false;

    void Awake() override;
    void OnDestroy() override;

    // Pairs of (material id as std::string, count as int) to add to what the toast shows.
    void GetNewMaterial(const std::vector<std::any>& args);

private:
    engine::Routine Run();
    engine::Routine Batch();
    void SlidOut();
    void ShowMaterial(int slot, const std::string& id, int count);

    engine::Ref<engine::RectTransform> bg_;
    engine::Ref<engine::SceneObject> images_[2];
};
