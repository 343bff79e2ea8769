/*
 * Moves the enabled, non-kinematic bodies once per frame start, or whenever Simulate is called.
 * OnEnable puts a body in the shared list, and Step then updates its velocity, looks along the
 * move for an obstacle and places the transform. Bodies move one after another, so a later body
 * meets the earlier ones at their new places.
 */
#include "engine/physics/Rigidbody.h"

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/FrameHook.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Sweep.h"

namespace engine {

ENGINE_COMPONENT(Rigidbody, FIELD(mass), FIELD(drag), FIELD(useGravity), FIELD(isKinematic), FIELD(constraints),
                 FIELD(velocity));

namespace {

struct Bodies {
    std::vector<Ref<Rigidbody>> list;  // in the order they were enabled
    FrameHook hook;

    Bodies()
        : hook(FramePhase::FrameStart, [] { Rigidbody::Simulate(Time::DeltaTime()); }, [this] { list.clear(); }) {}
};

Bodies& Get() {
    static Bodies b;
    return b;
}

void Step(Rigidbody& body, float dt) {
    Vector3 v = body.velocity;
    // Velocity changes before the move uses it: from rest with dt 0.02, the default gravity gives
    // -0.1962 and a move of about -0.0039 in this same step.
    if (body.useGravity) v += Physics::Gravity() * dt;
    // Dividing by 1 + drag * dt slows the body without ever turning it round, however large the
    // step; drag 1 over 0.5 seconds keeps two thirds.
    if (body.drag > 0) v = v * (1 / (1 + body.drag * dt));
    if (body.constraints & Rigidbody::FreezePositionX) v.x = 0;
    if (body.constraints & Rigidbody::FreezePositionY) v.y = 0;
    if (body.constraints & Rigidbody::FreezePositionZ) v.z = 0;
    body.velocity = v;
    Vector3 move = v * dt;
    float length = move.Magnitude();
    // Leaves before the division below, which a zero length would spoil.
    if (length <= 0) return;
    Vector3 dir = move / length;

    Transform& t = body.transform();
    // The body's extent: the box around its own active colliders, or its position alone.
    bool any = false;
    Bounds box;
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>()) {
        // Triggers and inactive colliders do not block, so they must not add to the body's reach
        // either.
        if (!c->IsActiveAndEnabled() || c->isTrigger) continue;
        if (!any)
            box = c->bounds();
        else
            box.Encapsulate(c->bounds());
        any = true;
    }
    Vector3 from = any ? box.center : t.Position();
    float reach = any ? Sweep::Reach(box.Extents(), dir) : 0;
    // The ray starts at the centre, so it is longer by the reach, which is taken off again
    // afterwards. With a reach of 0.5 and a move of 0.3, a hit at 0.6 leaves a travel of 0.1.
    if (auto hit = Sweep::FirstHit(Ray(from, dir), length + reach, body.gameObject())) {
        float travel = hit->distance - reach;
        // A hit nearer than the reach means that the body already touches or overlaps; it stays
        // put instead of being moved backwards.
        if (travel < 0) travel = 0;
        if (travel > length) travel = length;
        t.SetPosition(t.Position() + dir * travel);
        // Only the part going into the surface is removed: velocity (3, -4, 0) on the normal (0,
        // 1, 0) becomes (3, 0, 0).
        float into = Vector3::Dot(body.velocity, hit->normal);
        if (into < 0) body.velocity -= hit->normal * into;
        return;
    }
    t.SetPosition(t.Position() + move);
}

}  // namespace

void Rigidbody::Simulate(float dt) {
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    Bodies& b = Get();
    std::erase_if(b.list, [](const Ref<Rigidbody>& r) { return !r; });
    auto bodies = b.list;  // a body's move cannot add or remove bodies, but stay safe
    for (auto& r : bodies) {
        if (!r || !r->IsActiveAndEnabled() || r->isKinematic) continue;
        Step(*r, dt);
    }
}

void Rigidbody::OnEnable() {
    Bodies& b = Get();
    b.hook.Ensure();
    // Disabling leaves a body in the list, where Simulate skips it, so enabling it again must not
    // add it twice.
    for (auto& r : b.list)
        if (r.Get() == this) return;
    b.list.emplace_back(this);
}

}  // namespace engine
