#pragma once
// A half line from an origin along a unit direction.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length, or zero when made from a zero vector

    constexpr Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
