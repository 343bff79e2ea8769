#pragma once
// Placement of a scene object in its parent's space, and the way to its parent and children.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return *owner_; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; Moved(); }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q; Moved(); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; Moved(); }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // World scale, ignoring the shear that rotated, unevenly scaled parents would add.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
    void LookAt(Vector3 worldTarget) { SetRotation(Quaternion::LookRotation(worldTarget - Position())); }

    Transform* Parent() const;
    // Reparents; with worldPositionStays the world placement is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();

    int ChildCount() const;
    Transform* GetChild(int index) const;
    // A direct child by name, or a path "A/B/C" of children.
    Transform* Find(std::string_view pathOrName) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;

    // A count that grows with every change of any transform's placement or parent, and the
    // count at this transform's last such change: what caches of world placements compare.
    static std::uint64_t PlacementCount() { return placementCount_; }
    std::uint64_t PlacedAt() const { return placedAt_; }
    // The latest PlacedAt of this transform and its parents: the world placement has not
    // changed since a count at or above it.
    std::uint64_t WorldPlacedAt() const;
    // Notes a change of placement made outside the setters (a new parent).
    void Moved() { placedAt_ = ++placementCount_; }

private:
    SceneObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    std::uint64_t placedAt_ = 0;
    static inline std::uint64_t placementCount_ = 0;
};

}  // namespace engine
