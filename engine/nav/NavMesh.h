#pragma once
// Queries of the navigation mesh that the active surface built.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshHit.h"

namespace engine {

class NavMesh {
public:
    static constexpr int kAllAreas = -1;

    // The nearest point of the mesh within maxDistance of point, on an area of the mask;
    // nothing when there is none or no mesh.
    static std::optional<NavMeshHit> SamplePosition(Vector3 point, float maxDistance, int areaMask = kAllAreas);
    // The corners of the shortest path on the mesh from the point nearest `from` to the point
    // nearest `to`, at once: the start first, then each turn, then the end. Empty when either
    // point is off the mesh or no path joins them under the mask; a partial path ends at the
    // point nearest `to` that it reaches.
    static std::vector<Vector3> CalculatePath(Vector3 from, Vector3 to, int areaMask = kAllAreas);
};

}  // namespace engine
