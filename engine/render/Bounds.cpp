/*
 * Grows and tests boxes by turning centre and size into low and high corners, comparing those per
 * axis and, when growing, turning them back.
 */
#include "engine/render/Bounds.h"

#include <algorithm>

namespace engine {
namespace {
Vector3 Min3(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Max3(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
}  // namespace

// A default box is a point at the origin, so growing one keeps the origin inside; start from the
// first point instead.
void Bounds::Encapsulate(Vector3 point) { *this = FromMinMax(Min3(Min(), point), Max3(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(Min3(Min(), other.Min()), Max3(Max(), other.Max()));
}

bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes that merely share a face, edge or corner count as meeting.
bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

}  // namespace engine
