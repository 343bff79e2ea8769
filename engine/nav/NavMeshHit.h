#pragma once
// The point of the navigation mesh that a sample found.
#include "engine/core/Math.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;
    float distance = 0;
    int mask = 0;  // the bit of the area the point lies in
};

}  // namespace engine
