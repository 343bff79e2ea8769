#pragma once
// A box in the object's own space, by centre and size.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
    bool OverlapsSphere(Vector3 sphereCenter, float radius) const override;
    Bounds bounds() const override;

protected:
    bool ShapeKept() const override;
    void KeepShape() override;

private:
    Vector3 keptCenter_{};
    Vector3 keptSize_{};
};

}  // namespace engine
