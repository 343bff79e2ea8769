#pragma once
// A body that physics moves: each frame, before components update, every active body that is
// not kinematic gains gravity (when it uses it), loses speed to drag and moves by its velocity
// over the scaled frame time, so nothing moves while the time scale is 0. A body stops at the
// first collider (not its own, not a trigger) that a ray from the centre of its own colliders
// meets along its way, and keeps only the part of its velocity along that surface: enough for
// a model to fall onto the ground and rest there. Bodies do not turn, push or bounce.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody : public Component {
public:
    // Bits of `constraints`.
    enum Constraint : int {
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };

    float mass = 1;
    float drag = 0;
    bool useGravity = true;
    bool isKinematic = false;  // moved by code only; physics leaves it where it is
    int constraints = 0;
    Vector3 velocity;

    // Moves every body by dt seconds, as each frame does with the scaled frame time.
    static void Simulate(float dt);

    void OnEnable() override;
};

}  // namespace engine
