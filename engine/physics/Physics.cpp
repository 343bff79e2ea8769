#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

Vector3 g_gravity{0, -9.81f, 0};

bool Takes(const Collider* c, int layerMask, bool includeTriggers) {
    if (!c->IsActiveAndEnabled()) return false;
    if (c->isTrigger && !includeTriggers) return false;
    int layer = c->gameObject().Layer();
    if (layer < 0 || layer >= 32) return false;
    return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

bool UsableRay(const Ray& ray, float maxDistance) {
    if (std::isnan(maxDistance) || maxDistance < 0) return false;
    if (ray.direction.SqrMagnitude() < 0.5f) {
        Log::Warning("ray cast with a zero direction: no hit");
        return false;
    }
    return true;
}

}  // namespace

Vector3 Physics::Gravity() { return g_gravity; }
void Physics::SetGravity(Vector3 gravity) { g_gravity = gravity; }

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers) {
    std::vector<RaycastHit> hits;
    if (!UsableRay(ray, maxDistance)) return hits;
    for (Collider* c : Collider::All()) {
        if (!Takes(c, layerMask, includeTriggers)) continue;
        if (auto h = c->Raycast(ray, maxDistance)) hits.push_back(*h);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers) {
    auto hits = RaycastAll(ray, maxDistance, layerMask, includeTriggers);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, bool includeTriggers) {
    std::vector<Ref<Collider>> out;
    if (std::isnan(radius) || radius < 0) return out;
    for (Collider* c : Collider::All())
        if (Takes(c, layerMask, includeTriggers) && c->OverlapsSphere(center, radius)) out.emplace_back(c);
    return out;
}

}  // namespace engine
