#pragma once
// An outline drawn around the graphic of its object (a text, an image): its colour and how
// far it reaches. A disabled outline draws nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Outline : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
};

}  // namespace engine
