#pragma once
// Ray casts and sphere overlaps against the colliders of active objects.
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    static constexpr int kAllLayers = -1;
    // Every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The pull on rigid bodies and character controllers, in units per second squared.
    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);

    // The nearest hit within maxDistance of a collider on a layer of the mask; triggers
    // only when included.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             int layerMask = kDefaultRaycastLayers, bool includeTriggers = true);
    // Every such hit, nearest first (one per collider).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers, bool includeTriggers = true);
    // Colliders touching or inside the sphere, in creation order.
    static std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers,
                                                    bool includeTriggers = true);
};

}  // namespace engine
