#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavWorld.h"

namespace engine {

std::optional<NavMeshHit> NavMesh::SamplePosition(Vector3 point, float maxDistance, int areaMask) {
    NavMeshData* mesh = NavWorld::Get().Mesh();
    if (!mesh || !(maxDistance >= 0)) return std::nullopt;
    float p[3] = {point.x, point.y, point.z};
    // No farther than the whole mesh: a search box beyond it finds nothing more.
    Vector3 lo{mesh->boundsMin[0], mesh->boundsMin[1], mesh->boundsMin[2]};
    Vector3 hi{mesh->boundsMax[0], mesh->boundsMax[1], mesh->boundsMax[2]};
    float reach = Vector3::Distance(point, (lo + hi) * 0.5f) + Vector3::Distance(lo, hi);
    if (!std::isfinite(reach)) return std::nullopt;
    float h = std::min(maxDistance, reach);
    float half[3] = {h, h, h};
    float nearest[3];
    dtPolyRef ref = 0;
    const dtQueryFilter& filter = mesh->Filter(areaMask);
    if (dtStatusFailed(mesh->query->findNearestPoly(p, half, &filter, &ref, nearest)) || !ref) return std::nullopt;
    NavMeshHit hit;
    hit.position = {nearest[0], nearest[1], nearest[2]};
    hit.distance = Vector3::Distance(point, hit.position);
    if (hit.distance > maxDistance) return std::nullopt;
    hit.mask = static_cast<int>(1u << mesh->Area(ref));
    return hit;
}

}  // namespace engine
