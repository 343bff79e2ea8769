#pragma once
// Where a ray met a collider.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class SceneObject;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<SceneObject> object;  // the collider's object
    Vector3 point;
    Vector3 normal;
    float distance = 0;  // from the ray's origin, in world units
};

}  // namespace engine
