#pragma once
// A sphere in the object's own space; its world radius follows the largest scale axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    Vector3 WorldCenter() const;
    float WorldRadius() const;

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
    bool OverlapsSphere(Vector3 sphereCenter, float sphereRadius) const override;
    Bounds bounds() const override;

protected:
    bool ShapeKept() const override;
    void KeepShape() override;

private:
    Vector3 keptCenter_{};
    float keptRadius_{};
};

}  // namespace engine
