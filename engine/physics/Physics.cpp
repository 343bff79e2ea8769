/*
 * Answers ray and sphere queries in two stages. ColliderTree hands over the colliders whose boxes
 * are reached, then Takes filters them by state, trigger flag and layer before the collider's own
 * exact test runs. The tree's visiting order must not show in the results, so ties and lists are
 * settled by collider serial.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/ColliderTree.h"

namespace engine {
namespace {

Vector3 g_gravity{0, -9.81f, 0};

bool Takes(const Collider* c, int layerMask, bool includeTriggers) {
    if (!c->IsActiveAndEnabled()) return false;
    if (c->isTrigger && !includeTriggers) return false;
    int layer = c->gameObject().Layer();
    if (layer < 0 || layer >= 32) return false;
    // Shifting as unsigned brings in zeros from the top, even for the mask -1. With the default
    // ray mask, layer 2 gives 0 and is refused.
    return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

bool UsableRay(const Ray& ray, float maxDistance) {
    // Infinity passes and means no limit; NaN has to be tested by name because it would slip
    // through the comparison.
    if (std::isnan(maxDistance) || maxDistance < 0) return false;
    // A ray's direction has length 1 or 0, so any threshold between them tells the two apart
    // despite rounding.
    if (ray.direction.SqrMagnitude() < 0.5f) {
        Log::Warning("ray cast with a zero direction: no hit");
        return false;
    }
    return true;
}

// Ties go to the older collider, as a scan in creation order finds them.
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->Serial() < b.collider->Serial();
}

}  // namespace

Vector3 Physics::Gravity() { return g_gravity; }
void Physics::SetGravity(Vector3 gravity) { g_gravity = gravity; }

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers) {
    std::vector<RaycastHit> hits;
    if (!UsableRay(ray, maxDistance)) return hits;
    ColliderTree::Instance().Raycast(ray, maxDistance, [&](Collider* c, float) {
        if (Takes(c, layerMask, includeTriggers))
            if (auto h = c->Raycast(ray, maxDistance)) hits.push_back(*h);
        // Returning the full distance keeps the search from narrowing, as farther hits are wanted
        // too.
        return maxDistance;
    });
    std::sort(hits.begin(), hits.end(), Nearer);
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers) {
    std::optional<RaycastHit> best;
    if (!UsableRay(ray, maxDistance)) return best;
    ColliderTree::Instance().Raycast(ray, maxDistance, [&](Collider* c, float) {
        // The limit is the best distance so far, and a hit exactly at it must still be compared:
        // if serial 9 was hit at 5 and serial 3 is then hit at 5 as well, Nearer lets serial 3
        // replace it.
        if (Takes(c, layerMask, includeTriggers))
            if (auto h = c->Raycast(ray, best ? best->distance : maxDistance); h && (!best || Nearer(*h, *best)))
                best = *h;
        return best ? best->distance : maxDistance;
    });
    return best;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, bool includeTriggers) {
    std::vector<Ref<Collider>> out;
    if (std::isnan(radius) || radius < 0) return out;
    std::vector<Collider*> found;
    const Vector3 reach{radius, radius, radius};
    // The box around the sphere is only a coarse net; its corners lie outside the sphere, hence
    // OverlapsSphere afterwards.
    ColliderTree::Instance().Overlap(center - reach, center + reach, [&](Collider* c) {
        if (Takes(c, layerMask, includeTriggers) && c->OverlapsSphere(center, radius)) found.push_back(c);
    });
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); });
    for (Collider* c : found) out.emplace_back(c);
    return out;
}

}  // namespace engine
