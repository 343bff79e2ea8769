#pragma once
// The item that offers a general manager for hire inside another dialog: the manager's
// slogan, title, name, description and picture.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class HiringManagersItem : public engine::Component {
public:
    // 0 on the task window (the build manager), 1 elsewhere (the advertising manager).
    int selectId = 0;
    std::vector<engine::Ref<engine::Text>> propertyText;
    engine::Ref<engine::SceneObject> managerIco;
    // The offline manager's extra line.
    engine::Ref<engine::SceneObject> icoRt;
    engine::Ref<engine::SceneObject> effectIntroducedRt;
    int basicOfflineTime = 0;

    void Start() override;
};
