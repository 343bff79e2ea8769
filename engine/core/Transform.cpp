/*
 * Derives world placement on demand by walking up the parents, and turns world values back into
 * local ones when they are set. Only local position, rotation and scale are stored, so moving a
 * parent moves its descendants without touching them. Each placement change stamps the transform
 * from a shared counter, which lets caches detect stale results. Reparenting and reordering move
 * the owning pointers between the child lists and the scene's root list.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
// A scale of zero has no inverse; returning 0 keeps infinities out, and that axis simply collapses
// to 0.
float SafeInv(float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; }
}  // namespace

Transform* Transform::Parent() const {
    SceneObject* p = owner_->ParentObject();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::Position() const {
    Transform* p = Parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = Parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    Moved();
}

Quaternion Transform::Rotation() const {
    Transform* p = Parent();
    return p ? p->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    Transform* p = Parent();
    // World rotation is parent times local, so the parent's inverse must stand on the left;
    // quaternion products do not commute.
    localRotation_ = p ? p->Rotation().Inverse() * q : q;
    Moved();
}

Vector3 Transform::LossyScale() const {
    Transform* p = Parent();
    return p ? Vector3::Scale(p->LossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: under a parent at x = 10 with scale 2 and no rotation, local
    // x = 3 lands at 16. InverseTransformPoint undoes the steps in reverse order.
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 s = LossyScale();
    Vector3 v = Rotation().Inverse() * (world - Position());
    return {v.x * SafeInv(s.x), v.y * SafeInv(s.y), v.z * SafeInv(s.z)};
}

Transform* Transform::Root() {
    Transform* t = this;
    while (Transform* p = t->Parent()) t = p;
    return t;
}

std::uint64_t Transform::WorldPlacedAt() const {
    std::uint64_t at = placedAt_;
    // A moving parent stamps only itself, so the whole chain is searched: own stamp 5 and parent's
    // 9 give 9, and a result cached at count 7 is stale.
    for (const SceneObject* o = owner_->ParentObject(); o; o = o->ParentObject()) at = std::max(at, o->transform().placedAt_);
    return at;
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as a child of itself. SetParent relies on that to
    // refuse an object as its own parent. A null other gives false.
    for (const Transform* t = this; t; t = t->Parent())
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == Parent()) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("cannot parent '" + owner_->Name() + "' below itself");
        return;
    }
    // World values and scene are read before detaching, while the old parent chain is still in
    // place.
    Vector3 pos = Position();
    Quaternion rot = Rotation();
    Vector3 scale = LossyScale();
    Scene* scene = owner_->GetScene();
    auto owned = owner_->Detach();
    if (!owned) return;
    if (parent) {
        parent->gameObject().AdoptAsChild(std::move(owned));
    } else {
        if (!scene) return;
        owned->scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // Local scale is the world scale divided by the new parent's: 6 below a parent of 2
        // becomes 3.
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        localScale_ = {scale.x * SafeInv(ps.x), scale.y * SafeInv(ps.y), scale.z * SafeInv(ps.z)};
    }
    // Needed even when the local values are kept, because the new parent changes the world
    // placement.
    Moved();
    owner_->UpdateActiveInHierarchy(parent ? parent->gameObject().ActiveInHierarchy() : true);
}

int Transform::ChildCount() const { return static_cast<int>(owner_->Children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& kids = owner_->Children();
    if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
    return &kids[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // Takes the first child with the name, active or not, and never goes back: if that one
        // lacks the next part, a later namesake is not tried.
        for (auto& child : cur->owner_->Children())
            if (child->Name() == part) {
                next = &child->transform();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path matches nothing, not this transform itself.
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::SiblingIndex() const {
    const SceneObject* p = owner_->ParentObject();
    if (p) {
        auto& kids = p->Children();
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i].get() == owner_) return static_cast<int>(i);
    } else if (Scene* s = owner_->GetScene()) {
        auto roots = s->RootObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == owner_) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    SceneObject* p = owner_->ParentObject();
    std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
    if (p)
        list = &p->children_;
    else if (Scene* s = owner_->GetScene())
        list = &s->roots_;
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& o) { return o.get() == owner_; });
    if (it == list->end()) return;
    auto owned = std::move(*it);
    list->erase(it);
    // The index counts positions after removal: moving a to 2 in a, b, c leaves b, c and gives b,
    // c, a. Only the owning pointer moves, so the object keeps its address.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(owned));
}

// Relies on the clamp in SetSiblingIndex to bring the huge index down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace engine
