#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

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
    // Along the ground first, then up or down, so walking on the ground is not stopped by it.
    Vector3 legs[2] = {{motion.x, 0, motion.z}, {0, motion.y, 0}};
    for (int i = 0; i < 2; ++i) {
        Vector3 step = legs[i];
        float length = step.Magnitude();
        if (length <= 0) continue;
        Vector3 dir = step / length;
        Vector3 from = t.TransformPoint(center);
        float reach = Sweep::Reach(half, dir);
        auto hit = Sweep::FirstHit(Ray(from, dir), length + reach, gameObject());
        if (!hit) {
            t.SetPosition(t.Position() + step);
            continue;
        }
        float travel = std::clamp(hit->distance - reach, 0.0f, length);
        t.SetPosition(t.Position() + dir * travel);
        if (hit->normal.y >= kGroundNormal)
            flags |= Below;
        else if (hit->normal.y <= -kGroundNormal)
            flags |= Above;
        else
            flags |= Sides;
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
    fallSpeed_ += Physics::Gravity().y * dt;
    Vector3 before = transform().Position();
    Move({speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    if (grounded_) fallSpeed_ = 0;
    velocity_ = (transform().Position() - before) / dt;
    return grounded_;
}

}  // namespace engine
