/*
 * Moves a character by casting a ray from its centre, lengthened by the body's reach in that
 * direction; the hit distance less the reach is the room left to move. Move does this for the
 * horizontal part, then the vertical part, and sets grounded_. SimpleMove builds the displacement
 * from speed and gathered gravity, and uses grounded_ to decide when the fall starts again from 0.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Sweep.h"

namespace engine {

ENGINE_COMPONENT(CharacterController, FIELD(center), FIELD(height), FIELD(radius), FIELD(slopeLimit),
                 FIELD(stepOffset));

namespace {
// A surface whose normal points up at least this much carries the capsule.
constexpr float kGroundNormal = 0.7f;
}  // namespace

int CharacterController::Move(Vector3 motion) {
    int flags = None;
    Transform& t = transform();
    Vector3 scale = t.LossyScale();
    float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    float halfHeight = std::max(height * std::fabs(scale.y) * 0.5f, r);
    Vector3 half{r, halfHeight, r};
    // The step must not be zero, since it is divided by its length; both callers test that first.
    auto sweep = [&](Vector3 step) -> std::optional<RaycastHit> {
        float length = step.Magnitude();
        Vector3 dir = step / length;
        return Sweep::FirstHit(Ray(t.TransformPoint(center), dir), length + Sweep::Reach(half, dir), gameObject());
    };
    // 0.7 is the cosine of about 45.6 degrees, so flatter slopes count as ground and steeper ones
    // as Sides.
    auto surface = [&](const RaycastHit& hit) {
        if (hit.normal.y >= kGroundNormal) return static_cast<int>(Below);
        if (hit.normal.y <= -kGroundNormal) return static_cast<int>(Above);
        return static_cast<int>(Sides);
    };

    // Along the ground first, then up or down, so walking on the ground is not stopped by it.
    Vector3 beforeWalk = t.Position();
    Vector3 walk{motion.x, 0, motion.z};
    if (float length = walk.Magnitude(); length > 0) {
        Vector3 dir = walk / length;
        if (auto hit = sweep(walk)) {
            t.SetPosition(t.Position() + dir * std::clamp(hit->distance - Sweep::Reach(half, dir), 0.0f, length));
            flags |= surface(*hit);
        } else {
            t.SetPosition(t.Position() + walk);
        }
    }
    if (motion.y != 0) {
        Vector3 fall{0, motion.y, 0};
        float length = std::fabs(motion.y);
        Vector3 dir = fall / length;
        float reach = Sweep::Reach(half, dir);
        auto hit = sweep(fall);
        if (hit && motion.y < 0 && hit->distance < reach) {
            // The walk went onto something higher than the ground it stood on: a step up to
            // stepOffset is climbed, anything higher stops the walk.
            float lift = reach - hit->distance;
            // With reach 1 and a hit at 0.8 the lift is 0.2, within the default stepOffset of 0.3,
            // and the code below raises the capsule by 0.2. A hit at 0.5 undoes the walk and
            // sweeps again from the old place. The small margin admits a step of exactly
            // stepOffset despite rounding.
            if (lift > stepOffset + 1e-4f) {
                t.SetPosition(beforeWalk);
                flags |= Sides;
                hit = sweep(fall);
            }
        }
        if (hit) {
            // Not clamped at 0: a negative value moves against dir, which is what lifts the
            // capsule onto a step.
            t.SetPosition(t.Position() + dir * std::min(hit->distance - reach, length));
            flags |= surface(*hit);
        } else {
            t.SetPosition(t.Position() + fall);
        }
    }
    flags_ = flags;
    grounded_ = (flags & Below) != 0;
    return flags;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    float dt = Time::DeltaTime();
    if (!(dt > 0)) {
        velocity_ = {};
        return grounded_;
    }
    fallSpeed_ = grounded_ ? 0 : fallSpeed_;
    // Added on the ground too: with gravity pointing down, a standing character still moves down a
    // little, so Move finds the ground again and keeps grounded_ set.
    fallSpeed_ += Physics::Gravity().y * dt;
    Vector3 before = transform().Position();
    Move({speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    if (grounded_) fallSpeed_ = 0;
    velocity_ = (transform().Position() - before) / dt;
    return grounded_;
}

}  // namespace engine
