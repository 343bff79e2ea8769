#pragma once
// Lets a model placed in the placement editor fall straight onto the ground and then holds it:
// while its body is not kinematic it keeps the x and z it started at, and once its height has
// stood still after a second of falling the body turns kinematic again.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CheckGravity : public engine::Component {
public:
    engine::Vector3 lastPos;
    float lastY = 0;
    float nowY = 0;
    float time = 0;

    void Start() override;
    void Update() override;
};
