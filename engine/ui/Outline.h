#pragma once
// An outline drawn around a UI text or image, in its own colour; turned on and off by
// enabling the component. Headless runs keep its state only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Outline : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
};

}  // namespace engine
