#pragma once
// Where a body moving from a point meets the world: the nearest solid collider on the way
// that does not belong to the moving object (its own colliders and those of its children).
#include <optional>

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class SceneObject;

class Sweep {
public:
    static std::optional<RaycastHit> FirstHit(const Ray& ray, float maxDistance, const SceneObject& self);
    // How far a box of the given half size reaches from its centre along a unit direction.
    static float Reach(Vector3 halfSize, Vector3 direction);
};

}  // namespace engine
