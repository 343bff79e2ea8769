/*
 * Answers point and path queries at once against the mesh NavWorld currently holds, and returns
 * nothing or an empty list when there is none. Both queries take the area mask's filter from the
 * mesh data, snap their points to polygons with it, and copy Detour's float triples back into
 * engine vectors.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavWorld.h"

namespace engine {

std::optional<NavMeshHit> NavMesh::SamplePosition(Vector3 point, float maxDistance, int areaMask) {
    NavMeshData* mesh = NavWorld::Get().Mesh();
    // Written as a negated comparison so that NaN is turned away along with negative distances;
    // zero and infinity pass.
    if (!mesh || !(maxDistance >= 0)) return std::nullopt;
    float p[3] = {point.x, point.y, point.z};
    // No farther than the whole mesh: a search box beyond it finds nothing more.
    Vector3 lo{mesh->boundsMin[0], mesh->boundsMin[1], mesh->boundsMin[2]};
    Vector3 hi{mesh->boundsMax[0], mesh->boundsMax[1], mesh->boundsMax[2]};
    // The distance to the centre of the bounds plus their full diagonal reaches past every corner,
    // so an infinite maxDistance becomes a finite box.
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
    // The search volume is a box: with maxDistance 1 its corners lie about 1.73 away, so the true
    // distance is tested again.
    if (hit.distance > maxDistance) return std::nullopt;
    hit.mask = static_cast<int>(1u << mesh->Area(ref));
    return hit;
}

std::vector<Vector3> NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask) {
    std::vector<Vector3> corners;
    NavMeshData* mesh = NavWorld::Get().Mesh();
    if (!mesh) return corners;
    const dtQueryFilter& filter = mesh->Filter(areaMask);
    float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    float startAt[3], endAt[3];
    dtPolyRef start = 0, end = 0;
    if (dtStatusFailed(mesh->query->findNearestPoly(a, mesh->extents, &filter, &start, startAt)) || !start)
        return corners;
    if (dtStatusFailed(mesh->query->findNearestPoly(b, mesh->extents, &filter, &end, endAt)) || !end) return corners;
    constexpr int kMaxPolys = 256;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int count = 0;
    if (dtStatusFailed(mesh->query->findPath(start, end, startAt, endAt, &filter, polys.data(), &count, kMaxPolys)) ||
        count == 0)
        return corners;
    // A last polygon other than the goal's means a partial path; the end is moved onto that
    // polygon so that the straight path stays inside the corridor.
    if (polys[static_cast<size_t>(count - 1)] != end)
        mesh->query->closestPointOnPoly(polys[static_cast<size_t>(count - 1)], endAt, endAt, nullptr);
    constexpr int kMaxCorners = 256;
    std::vector<float> points(kMaxCorners * 3);
    int n = 0;
    if (dtStatusFailed(mesh->query->findStraightPath(startAt, endAt, polys.data(), count, points.data(), nullptr,
                                                     nullptr, &n, kMaxCorners)))
        return corners;
    for (int i = 0; i < n; ++i) {
        const float* p = &points[static_cast<size_t>(i) * 3];
        corners.push_back({p[0], p[1], p[2]});
    }
    return corners;
}

}  // namespace engine
