#pragma once
// A mesh surface as triangles in the object's own space: vertex positions and, three by
// three, the indices of each triangle's corners. Both faces of a triangle are hit; a sphere
// overlaps when it touches the surface.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    bool convex = false;  // kept for the code that reads it; shapes are tested as given

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
    bool OverlapsSphere(Vector3 center, float radius) const override;
    Bounds bounds() const override;

protected:
    bool ShapeKept() const override;
    void KeepShape() override;

private:
    // World-space corners of the triangles; triangles with bad indices are skipped (logged
    // once per collider).
    std::vector<Vector3> WorldTriangles() const;
    mutable bool warned_ = false;
    std::vector<Vector3> keptVertices_;
};

}  // namespace engine
