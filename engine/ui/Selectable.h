#pragma once
// A control the player can use. It is interactable when its own flag is set and no enabled
// CanvasGroup at or above it says otherwise.
#include "engine/core/Component.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;

    bool IsInteractable() const;
    // Active, enabled and interactable: what a tap needs to work.
    bool IsUsable() const { return IsActiveAndEnabled() && IsInteractable(); }
};

}  // namespace engine
