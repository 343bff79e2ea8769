#pragma once
// A light's state; nothing is lit headless.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
public:
    enum class Type { Directional, Point, Spot };

    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1;
    int cullingMask = -1;  // layers lit, one bit per layer
};

}  // namespace engine
