#pragma once
// A walking capsule moved by code: Move goes by a given displacement and stops at colliders
// on the way (its own object's colliders and triggers aside), first along the ground, then up
// or down. Going down after a walk, it climbs onto what it walked over up to stepOffset high;
// anything higher stops the walk. SimpleMove walks at a speed over the scaled frame time with
// gravity pulling it down while it is not on the ground.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CharacterController : public Component {
public:
    // What the last Move touched, as bits.
    enum Collision : int { None = 0, Sides = 1, Above = 2, Below = 4 };

    Vector3 center;  // of the capsule, in the object's space
    float height = 2;
    float radius = 0.5f;
    float slopeLimit = 45;
    float stepOffset = 0.3f;

    // Returns the Collision bits of this move.
    int Move(Vector3 motion);
    // Walks at speed (its height ignored) for this frame; true when it ends on the ground.
    bool SimpleMove(Vector3 speed);

    bool isGrounded() const { return grounded_; }
    // The speed of the last SimpleMove, in units per second.
    Vector3 velocity() const { return velocity_; }
    int collisionFlags() const { return flags_; }

private:
    bool grounded_ = false;
    float fallSpeed_ = 0;
    Vector3 velocity_;
    int flags_ = None;
};

}  // namespace engine
