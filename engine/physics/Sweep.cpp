/*
 * Filters the sorted hits of a ray cast on all layers, without triggers, down to the first one
 * outside the moving object's own hierarchy.
 */
#include "engine/physics/Sweep.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

namespace engine {

std::optional<RaycastHit> Sweep::FirstHit(const Ray& ray, float maxDistance, const SceneObject& self) {
    const Transform* own = &self.transform();
    for (auto& hit : Physics::RaycastAll(ray, maxDistance, Physics::kAllLayers, false)) {
        if (!hit.object) continue;
        const Transform* t = &hit.object->transform();
        if (t == own || t->IsChildOf(own)) continue;
        return hit;
    }
    return std::nullopt;
}

// Sums the projections of the three half sizes: (1, 2, 0) along (0.6, 0.8, 0) gives 0.6 + 1.6 =
// 2.2.
float Sweep::Reach(Vector3 halfSize, Vector3 d) {
    return std::fabs(halfSize.x * d.x) + std::fabs(halfSize.y * d.y) + std::fabs(halfSize.z * d.z);
}

}  // namespace engine
