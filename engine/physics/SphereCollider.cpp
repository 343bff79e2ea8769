/*
 * Solves ray, overlap and box questions for a sphere from its world centre and radius, which are
 * worked out from the transform on each call.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(SphereCollider, FIELD(isTrigger), FIELD(center), FIELD(radius));

Vector3 SphereCollider::WorldCenter() const { return transform().TransformPoint(center); }

float SphereCollider::WorldRadius() const {
    Vector3 s = transform().LossyScale();
    // The largest absolute scale keeps the shape a sphere: radius 0.5 with scale (1, -3, 2) gives
    // 1.5.
    return std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

std::optional<RaycastHit> SphereCollider::Raycast(const Ray& ray, float maxDistance) const {
    Vector3 c = WorldCenter();
    float r = WorldRadius();
    Vector3 oc = ray.origin - c;
    float b = Vector3::Dot(oc, ray.direction);
    float k = Vector3::Dot(oc, oc) - r * r;
    if (k < 0) return std::nullopt;  // starts inside
    // With a unit direction the quadratic loses its leading factor. From 5 units away straight at
    // a radius of 1: b = -5, k = 24, disc = 1, so the near root is 4.
    float disc = b * b - k;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    // A negative root means that the sphere lies behind the origin.
    if (t < 0 || t > maxDistance) return std::nullopt;
    return MakeHit(ray, t, ray.GetPoint(t) - c);
}

bool SphereCollider::OverlapsSphere(Vector3 sc, float sr) const {
    return Vector3::Distance(WorldCenter(), sc) <= WorldRadius() + sr;
}

Bounds SphereCollider::bounds() const {
    float r = WorldRadius();
    return {WorldCenter(), {2 * r, 2 * r, 2 * r}};
}

// Compares local fields only; a moved or rescaled transform does not show here.
bool SphereCollider::ShapeKept() const { return keptCenter_ == center && keptRadius_ == radius; }

void SphereCollider::KeepShape() { keptCenter_ = center; keptRadius_ = radius; }

}  // namespace engine
