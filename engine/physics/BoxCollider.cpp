/*
 * Answers ray, sphere and world-box queries for a box that may be moved, turned and scaled.
 * Raycast and OverlapsSphere bring the query into the object's space, where the box is a plain
 * range on each axis, and turn the result back into world space; bounds goes the other way and
 * transforms the corners.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(BoxCollider, FIELD(isTrigger), FIELD(center), FIELD(size));

namespace {

bool Degenerate(Vector3 s) { return std::fabs(s.x) < 1e-12f || std::fabs(s.y) < 1e-12f || std::fabs(s.z) < 1e-12f; }
Vector3 Divide(Vector3 v, Vector3 s) { return {v.x / s.x, v.y / s.y, v.z / s.z}; }
float Axis(const Vector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

// The transform keeps the box's axes at right angles (no shear), so working in the object's
// own space is exact, and a unit world direction keeps ray parameters in world units.
std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Transform& t = transform();
    Vector3 s = t.LossyScale();
    if (Degenerate(s)) return std::nullopt;
    Quaternion inv = t.Rotation().Inverse();
    Vector3 o = Divide(inv * (ray.origin - t.Position()), s);
    // Left unnormalized, so t means the same in both spaces. With x scale 2, a unit box at the
    // origin and a ray from x = -5 along +x, o is -2.5 and d is 0.5, so the face at -0.5 gives t =
    // 4, the world distance to x = -1.
    Vector3 d = Divide(inv * ray.direction, s);
    Vector3 half = Abs(size) * 0.5f;
    Vector3 lo = center - half, hi = center + half;
    float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
    Vector3 normal;
    for (int i = 0; i < 3; ++i) {
        float oi = Axis(o, i), di = Axis(d, i), loi = Axis(lo, i), hii = Axis(hi, i);
        if (std::fabs(di) < 1e-12f) {
            if (oi < loi || oi > hii) return std::nullopt;
            continue;
        }
        float t1 = (loi - oi) / di, t2 = (hii - oi) / di;
        float enter = std::min(t1, t2), leave = std::max(t1, t2);
        if (enter > tNear) {
            tNear = enter;
            float sign = di > 0 ? -1.0f : 1.0f;
            normal = {i == 0 ? sign : 0, i == 1 ? sign : 0, i == 2 ? sign : 0};
        }
        tFar = std::min(tFar, leave);
    }
    // A negative tNear means that the ray starts inside the box or has it behind; a start exactly
    // on the entry face still hits, at 0.
    if (tNear > tFar || tNear < 0 || tNear > maxDistance) return std::nullopt;
    // Dividing by the scale keeps the normal facing the ray on a mirrored axis: at x scale -1 a
    // ray along +x has local normal +1, which becomes -1.
    return MakeHit(ray, tNear, t.Rotation() * Divide(normal, s));
}

bool BoxCollider::OverlapsSphere(Vector3 c, float radius) const {
    const Transform& t = transform();
    Vector3 s = t.LossyScale();
    if (Degenerate(s)) return false;
    Vector3 p = Divide(t.Rotation().Inverse() * (c - t.Position()), s);
    // A negative size counts as its absolute value, which keeps lo <= hi as std::clamp requires.
    Vector3 half = Abs(size) * 0.5f;
    Vector3 lo = center - half, hi = center + half;
    Vector3 q{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
    return Vector3::Distance(t.TransformPoint(q), c) <= radius;
}

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    Vector3 half = Abs(size) * 0.5f;
    Vector3 lo = center - half, hi = center + half;
    Bounds b(t.TransformPoint(lo), {});
    // The bits of i pick the corner: 5 is hi.x, lo.y, hi.z.
    for (int i = 1; i < 8; ++i) b.Encapsulate(t.TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    return b;
}

bool BoxCollider::ShapeKept() const { return keptCenter_ == center && keptSize_ == size; }

void BoxCollider::KeepShape() { keptCenter_ = center; keptSize_ = size; }

}  // namespace engine
