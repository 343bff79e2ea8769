/*
 * Enters each collider, on construction, in a list ordered by creation and in the ColliderTree
 * that serves queries, and takes it out of both on destruction. MakeHit fills in the hit record
 * for the shapes.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/ColliderTree.h"

namespace engine {
namespace {
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> all;
    return all;
}
std::uint64_t g_serials = 0;
}  // namespace

Collider::Collider() : serial_(++g_serials) {
    Registry().push_back(this);
    ColliderTree::Instance().Add(this);
}

// A copy is a collider of its own: it gets a new serial and tree slot instead of the source's.
Collider::Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), serial_(++g_serials) {
    Registry().push_back(this);
    ColliderTree::Instance().Add(this);
}

Collider::~Collider() {
    ColliderTree::Instance().Remove(this);
    std::erase(Registry(), this);
}

const std::vector<Collider*>& Collider::All() { return Registry(); }

RaycastHit Collider::MakeHit(const Ray& ray, float distance, Vector3 normal) const {
    RaycastHit h;
    h.collider = Ref<Collider>(const_cast<Collider*>(this));
    h.object = Ref<SceneObject>(&gameObject());
    h.point = ray.GetPoint(distance);
    h.normal = normal.Normalized();
    h.distance = distance;
    return h;
}

}  // namespace engine
