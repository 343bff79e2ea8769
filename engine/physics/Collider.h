#pragma once
// A shape that ray casts and overlaps find, placed by its object's world transform
// (position, rotation and lossy scale). Disabled colliders and those of inactive objects
// take no part. Queries see a move at once; a change of the shape fields from the next frame
// on, or from the next move of any transform.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Bounds.h"

namespace engine {

class Collider : public Component {
public:
    Collider();
    Collider(const Collider& o);
    ~Collider() override;

    bool isTrigger = false;

    // The nearest hit of the ray within maxDistance. A ray that starts inside the shape
    // does not hit it.
    virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const = 0;
    virtual bool OverlapsSphere(Vector3 center, float radius) const = 0;
    // The world-space box around the shape.
    virtual Bounds bounds() const = 0;

    // Every collider that exists, in creation order.
    static const std::vector<Collider*>& All();
    // Grows with creation: ties between equal hits go to the older collider.
    std::uint64_t Serial() const { return serial_; }

protected:
    RaycastHit MakeHit(const Ray& ray, float distance, Vector3 normal) const;
    // Whether the fields that shape the world box are those last kept, and keeping them.
    virtual bool ShapeKept() const = 0;
    virtual void KeepShape() = 0;

private:
    friend class ColliderTree;
    std::uint64_t serial_ = 0;
    int treeSlot_ = -1;
};

}  // namespace engine
