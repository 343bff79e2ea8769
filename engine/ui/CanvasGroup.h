#pragma once
// Settings for an object and everything below it: a group that does not block raycasts lets
// pointers through all its graphics; a group that is not interactable makes all its controls
// not interactable. Alpha is kept for the code that reads it.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Whether the groups at and above an object let it block raycasts / be interacted with
    // (disabled groups do not count).
    static bool BlocksRaycasts(const SceneObject& object);
    static bool Interactable(const SceneObject& object);
};

}  // namespace engine
