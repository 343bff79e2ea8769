#pragma once
// Queries of the navigation mesh that the active surface built.
#include <optional>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshHit.h"

namespace engine {

class NavMesh {
public:
    static constexpr int kAllAreas = -1;

    // The nearest point of the mesh within maxDistance of point, on an area of the mask;
    // nothing when there is none or no mesh.
    static std::optional<NavMeshHit> SamplePosition(Vector3 point, float maxDistance, int areaMask = kAllAreas);
};

}  // namespace engine
