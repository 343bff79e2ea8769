/*
 * Tests rays and spheres against a triangle surface. Raycasts and sphere overlaps first turn the
 * index list into world-space corners through WorldTriangles, on each call, so edits to the
 * vertices, the indices or the transform show at once. The box is made from the vertices alone,
 * and the kept copy of them tells whether that box still fits the shape.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_COMPONENT(MeshCollider, FIELD(isTrigger), FIELD(vertices), FIELD(triangles), FIELD(convex));

namespace {

// Finds which part of the triangle p lies nearest to: a corner, an edge or the face. The dot
// products d1 to d6 place p along ab and ac as seen from each corner; corners and edges are ruled
// out first, so the last lines may assume that p projects inside the face.
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc, vb and va are the unscaled weights of corners c, b and a. One that is not positive puts
    // p on the outer side of the opposite edge, and the sign tests beside it check that p projects
    // between that edge's ends.
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

std::vector<Vector3> MeshCollider::WorldTriangles() const {
    std::vector<Vector3> out;
    const Transform& t = transform();
    int n = static_cast<int>(vertices.size());
    // A count that is no multiple of three leaves a rest that the loop never reaches: 7 indices
    // give two triangles and one index ignored.
    bool bad = triangles.size() % 3 != 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            bad = true;
            continue;
        }
        out.push_back(t.TransformPoint(vertices[a]));
        out.push_back(t.TransformPoint(vertices[b]));
        out.push_back(t.TransformPoint(vertices[c]));
    }
    if (bad && !warned_) {
        warned_ = true;
        Log::Warning("mesh collider of '" + name() + "' has triangles with bad vertex indices; they are skipped");
    }
    return out;
}

std::optional<RaycastHit> MeshCollider::Raycast(const Ray& ray, float maxDistance) const {
    auto tri = WorldTriangles();
    // Shrinks with each accepted hit, so later triangles count only when they are at least as
    // near.
    float best = maxDistance;
    std::optional<Vector3> bestNormal;
    for (size_t i = 0; i < tri.size(); i += 3) {
        Vector3 e1 = tri[i + 1] - tri[i], e2 = tri[i + 2] - tri[i];
        Vector3 pv = Vector3::Cross(ray.direction, e2);
        float det = Vector3::Dot(e1, pv);
        // The ray runs parallel to the triangle, or the triangle has no area; dividing by det
        // would blow up.
        if (std::fabs(det) < 1e-12f) continue;
        float inv = 1.0f / det;
        Vector3 tv = ray.origin - tri[i];
        // u and v are the hit's weights along e1 and e2; the point is inside when both are at
        // least 0 and their sum is at most 1.
        float u = Vector3::Dot(tv, pv) * inv;
        if (u < 0 || u > 1) continue;
        Vector3 qv = Vector3::Cross(tv, e1);
        float v = Vector3::Dot(ray.direction, qv) * inv;
        if (v < 0 || u + v > 1) continue;
        float dist = Vector3::Dot(e2, qv) * inv;
        if (dist < 0 || dist > best) continue;
        Vector3 n = Vector3::Cross(e1, e2);
        // Turns the normal against the ray, so a hit on the back face also reports a normal facing
        // the ray's side.
        if (Vector3::Dot(n, ray.direction) > 0) n = -n;
        best = dist;
        bestNormal = n;
    }
    if (!bestNormal) return std::nullopt;
    return MakeHit(ray, best, *bestNormal);
}

bool MeshCollider::OverlapsSphere(Vector3 c, float radius) const {
    auto tri = WorldTriangles();
    for (size_t i = 0; i < tri.size(); i += 3)
        if (Vector3::Distance(ClosestOnTriangle(c, tri[i], tri[i + 1], tri[i + 2]), c) <= radius) return true;
    return false;
}

Bounds MeshCollider::bounds() const {
    const Transform& t = transform();
    // Without vertices there is no front() to start from, so the box shrinks to the object's
    // position.
    if (vertices.empty()) return {t.Position(), {}};
    Bounds b(t.TransformPoint(vertices.front()), {});
    for (const auto& v : vertices) b.Encapsulate(t.TransformPoint(v));
    return b;
}

// Only the vertices are compared, since bounds() reads no indices; a change to the triangles
// cannot alter the box.
bool MeshCollider::ShapeKept() const { return keptVertices_ == vertices; }

void MeshCollider::KeepShape() { keptVertices_ = vertices; }

}  // namespace engine
