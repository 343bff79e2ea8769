#pragma once
// An axis-aligned box in world space, by centre and size.
#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 size;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 c, Vector3 s) : center(c), size(s) {}
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, max - min}; }

    Vector3 Extents() const { return size * 0.5f; }
    Vector3 Min() const { return center - Extents(); }
    Vector3 Max() const { return center + Extents(); }

    // Grows to hold the point or the box.
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    // Points on the surface count as inside.
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
