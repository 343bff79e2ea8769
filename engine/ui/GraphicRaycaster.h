#pragma once
// Lets pointers reach the raycast targets of the canvas on the same object. Switching it off
// makes the canvas transparent to taps and to the pointer-over-UI query.
#include "engine/core/Component.h"

namespace engine {

class GraphicRaycaster : public Component {
public:
    void OnEnable() override;
};

}  // namespace engine
