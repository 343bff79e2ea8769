/*
 * Keeps a padded world box for each collider in a binary tree, so that a query hands only the
 * likely ones to the caller's visit function for the exact test. Colliders live in numbered slots;
 * a new one waits in the loose list, which queries scan one by one. Raycast and Overlap call Sync
 * first, which renews outdated boxes, refits the nodes above them and rebuilds the tree once too
 * many items are loose or too many leaves are dead.
 */
#include "engine/physics/ColliderTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Axis(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
Vector3 Lower(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Upper(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// The entry distance of the ray into the box within [0, maxDistance], or a negative number
// when it misses. Faces count as inside.
float Enter(Vector3 lo, Vector3 hi, const Ray& ray, Vector3 inv, float maxDistance) {
    // Narrows the range [tNear, tFar] by one axis at a time. For a box from 2 to 4 on x and a ray
    // from 0 along +x the range is 2 to 4 and the result 2; with maxDistance 1 it is empty and the
    // result -1. An origin inside the box gives 0.
    float tNear = 0, tFar = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float o = Axis(ray.origin, i), d = Axis(ray.direction, i), l = Axis(lo, i), h = Axis(hi, i);
        // A ray parallel to these faces is either between them all the way or never. The inverse
        // is infinite here and must not be used.
        if (d == 0) {
            if (o < l || o > h) return -1;
            continue;
        }
        float iv = Axis(inv, i);
        float t1 = (l - o) * iv, t2 = (h - o) * iv;
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (!(tNear <= tFar)) return -1;
    }
    return tNear;
}

}  // namespace

ColliderTree& ColliderTree::Instance() {
    // Never destroyed: colliders of objects that outlive the statics still leave it.
    alignas(ColliderTree) static unsigned char storage[sizeof(ColliderTree)];
    static ColliderTree* tree = std::construct_at(reinterpret_cast<ColliderTree*>(storage));
    return *tree;
}

// Runs from the Collider constructor, when the derived shape does not exist yet and bounds()
// cannot be called. So it only records the slot, and leaves the box to a later Sync.
void ColliderTree::Add(Collider* c) {
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        items_[slot] = Item{};
    } else {
        slot = static_cast<int>(items_.size());
        items_.emplace_back();
    }
    items_[slot].collider = c;
    c->treeSlot_ = slot;
    loose_.push_back(slot);
    ++live_;
    dirty_ = true;
}

void ColliderTree::Remove(Collider* c) {
    const int slot = c->treeSlot_;
    if (slot < 0 || slot >= static_cast<int>(items_.size()) || items_[slot].collider != c) return;
    Unlink(slot);
    items_[slot] = Item{};
    freeSlots_.push_back(slot);
    c->treeSlot_ = -1;
    --live_;
}

// Takes the item out of the tree (its leaf stays, empty, until the next rebuild) or out of
// the loose list.
void ColliderTree::Unlink(int slot) {
    Item& item = items_[slot];
    if (item.leaf >= 0) {
        // The dead leaf keeps its box, so the nodes above stay valid, if larger than needed;
        // queries skip it by the -1.
        nodes_[item.leaf].item = -1;
        item.leaf = -1;
        --inTree_;
        ++deadLeaves_;
    } else {
        std::erase(loose_, slot);
    }
}

// Returns true when the box was made again or found wild, so that Sync must carry the change into
// the tree. A collider without an object has no placement to read and is left as it is.
bool ColliderTree::Refresh(Item& item, bool noneMoved) {
    Collider* c = item.collider;
    if (!c->HasObject()) return false;
    // With no transform changed since the last pass, every box made before it still holds
    // its placement, and only the shape fields need a look.
    if (item.synced && (noneMoved || c->transform().WorldPlacedAt() <= item.syncedAt) && c->ShapeKept()) return false;
    ++refreshes_;
    c->KeepShape();
    item.synced = true;
    item.syncedAt = Transform::PlacementCount();
    Bounds b = c->bounds();
    Vector3 lo = b.Min(), hi = b.Max();
    // Infinite or NaN bounds would spoil the box tests and the ordering in Build, so a wild item
    // stays out of the tree and goes to visit on every query.
    item.wild = !Finite(lo) || !Finite(hi);
    if (item.wild) return true;
    // Widened past the rounding of the exact tests, which work in the object's own space.
    Vector3 ext = hi - lo;
    float reach = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.y),
                            std::fabs(hi.z), ext.x, ext.y, ext.z});
    // The pad grows with the coordinates, as float rounding does: a box from 9 to 10 on each axis
    // has reach 10 and gets about 0.0011 on each side.
    float pad = 1e-4f * (1 + reach);
    item.box = {lo - Vector3{pad, pad, pad}, hi + Vector3{pad, pad, pad}};
    return true;
}

void ColliderTree::Sync() {
    const long frame = Time::FrameCount();
    const bool noneMoved = Transform::PlacementCount() == syncedCount_;
    // Many queries in one frame share a single pass. The frame is part of the test because an edit
    // of a shape field announces itself nowhere and is found only by looking at the colliders.
    if (!dirty_ && noneMoved && frame == syncedFrame_) return;
    for (int slot = 0; slot < static_cast<int>(items_.size()); ++slot) {
        Item& item = items_[slot];
        if (!item.collider || !Refresh(item, noneMoved) || item.leaf < 0) continue;
        if (item.wild) {
            Unlink(slot);
            loose_.push_back(slot);
            continue;
        }
        Node& leaf = nodes_[item.leaf];
        leaf.box = item.box;
        Refit(leaf.parent);
    }
    syncedCount_ = Transform::PlacementCount();
    syncedFrame_ = frame;
    dirty_ = false;
    int tame = 0;
    for (int slot : loose_)
        if (items_[slot].synced && !items_[slot].wild) ++tame;
    // Only loose items with a usable box count, since a rebuild would leave the others loose. With
    // 160 items in the tree it takes 19 such items or 169 dead leaves; with an empty tree, the
    // ninth loose item starts one.
    if (tame > 8 + inTree_ / 16 || deadLeaves_ > 8 + inTree_) Rebuild();
}

// Goes from a changed leaf's parent towards the root, and stops at the first node whose box comes
// out the same, since the boxes above depend on nothing else that changed.
void ColliderTree::Refit(int node) {
    for (; node >= 0; node = nodes_[node].parent) {
        Node& n = nodes_[node];
        Box b{Lower(nodes_[n.left].box.lo, nodes_[n.right].box.lo), Upper(nodes_[n.left].box.hi, nodes_[n.right].box.hi)};
        if (b.lo == n.box.lo && b.hi == n.box.hi) return;
        n.box = b;
    }
}

void ColliderTree::Rebuild() {
    ++rebuilds_;
    std::vector<int> slots;
    std::vector<int> stillLoose;
    for (int slot = 0; slot < static_cast<int>(items_.size()); ++slot) {
        Item& item = items_[slot];
        item.leaf = -1;
        if (!item.collider) continue;
        if (item.synced && !item.wild)
            slots.push_back(slot);
        else
            stillLoose.push_back(slot);
    }
    loose_ = std::move(stillLoose);
    nodes_.clear();
    // A tree of n leaves has 2n - 1 nodes, so 5 items need 9.
    nodes_.reserve(slots.size() * 2);
    inTree_ = static_cast<int>(slots.size());
    deadLeaves_ = 0;
    root_ = slots.empty() ? -1 : Build(slots, 0, static_cast<int>(slots.size()), -1);
}

// Splits at the median of the longest axis of the boxes' centres.
int ColliderTree::Build(std::vector<int>& slots, int begin, int end, int parent) {
    const int node = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    nodes_[node].parent = parent;
    if (end - begin == 1) {
        nodes_[node].item = slots[begin];
        nodes_[node].box = items_[slots[begin]].box;
        items_[slots[begin]].leaf = node;
        return node;
    }
    Vector3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    for (int i = begin; i < end; ++i) {
        const Box& b = items_[slots[i]].box;
        Vector3 c = (b.lo + b.hi) * 0.5f;
        lo = Lower(lo, c);
        hi = Upper(hi, c);
    }
    Vector3 ext = hi - lo;
    const int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : ext.y >= ext.z ? 1 : 2;
    // Halving by count leaves neither side empty (5 items split into 2 and 3) and keeps the tree
    // shallow even when all centres coincide.
    const int mid = begin + (end - begin) / 2;
    // Only the split matters, so the halves are not sorted. The sum of lo and hi is twice the
    // centre, which orders the same.
    std::nth_element(slots.begin() + begin, slots.begin() + mid, slots.begin() + end, [&](int a, int b) {
        return Axis(items_[a].box.lo, axis) + Axis(items_[a].box.hi, axis) <
               Axis(items_[b].box.lo, axis) + Axis(items_[b].box.hi, axis);
    });
    const int left = Build(slots, begin, mid, node);
    const int right = Build(slots, mid, end, node);
    // Taken after both calls, because Build appends to nodes_ and could move its elements.
    Node& n = nodes_[node];
    n.left = left;
    n.right = right;
    n.box = {Lower(nodes_[left].box.lo, nodes_[right].box.lo), Upper(nodes_[left].box.hi, nodes_[right].box.hi)};
    return node;
}

void ColliderTree::Raycast(const Ray& ray, float maxDistance, const std::function<float(Collider*, float)>& visit) {
    // visit gets a collider and a distance before which its box is not entered, and returns the
    // search limit from then on, so a hit shortens the rest of the search.
    Sync();
    // The loose ones first: their results may shorten the search of the tree.
    const std::vector<int> loose = loose_;
    // The loop walks a copy, so it stays valid if visit adds or removes a collider; slots emptied
    // meanwhile are skipped.
    for (int slot : loose) {
        const Item& item = items_[slot];
        if (!item.collider) continue;
        float enter = 0;
        if (item.synced && !item.wild) {
            Vector3 inv{1 / ray.direction.x, 1 / ray.direction.y, 1 / ray.direction.z};
            enter = Enter(item.box.lo, item.box.hi, ray, inv, maxDistance);
            if (enter < 0) continue;
        }
        maxDistance = visit(item.collider, enter);
    }
    if (root_ < 0) return;
    const Vector3 inv{1 / ray.direction.x, 1 / ray.direction.y, 1 / ray.direction.z};
    struct Entry {
        int node;
        float enter;
    };
    std::vector<Entry> stack;
    stack.reserve(64);
    float e = Enter(nodes_[root_].box.lo, nodes_[root_].box.hi, ray, inv, maxDistance);
    if (e >= 0) stack.push_back({root_, e});
    while (!stack.empty()) {
        Entry top = stack.back();
        stack.pop_back();
        // The limit may have shrunk since the push: a node entered at 7 is dropped after a hit at
        // 5. One entered at exactly 5 is still searched, so visit also sees a tie.
        if (top.enter > maxDistance) continue;
        const Node& n = nodes_[top.node];
        if (n.left < 0) {
            if (n.item >= 0 && items_[n.item].collider) maxDistance = visit(items_[n.item].collider, top.enter);
            continue;
        }
        float el = Enter(nodes_[n.left].box.lo, nodes_[n.left].box.hi, ray, inv, maxDistance);
        float er = Enter(nodes_[n.right].box.lo, nodes_[n.right].box.hi, ray, inv, maxDistance);
        // The nearer child is searched first, so that a hit there cuts off the farther one.
        if (el >= 0 && er >= 0) {
            if (el <= er) {
                stack.push_back({n.right, er});
                stack.push_back({n.left, el});
            } else {
                stack.push_back({n.left, el});
                stack.push_back({n.right, er});
            }
        } else if (el >= 0) {
            stack.push_back({n.left, el});
        } else if (er >= 0) {
            stack.push_back({n.right, er});
        }
    }
}

void ColliderTree::Overlap(Vector3 lo, Vector3 hi, const std::function<void(Collider*)>& visit) {
    Sync();
    auto touches = [&](const Box& b) {
        return b.lo.x <= hi.x && b.hi.x >= lo.x && b.lo.y <= hi.y && b.hi.y >= lo.y && b.lo.z <= hi.z && b.hi.z >= lo.z;
    };
    const std::vector<int> loose = loose_;
    for (int slot : loose) {
        const Item& item = items_[slot];
        if (!item.collider) continue;
        // An item without a usable box cannot be ruled out, so it goes to visit. Boxes are padded,
        // so visit can also get colliders that lie just outside the range.
        if (item.synced && !item.wild && !touches(item.box)) continue;
        visit(item.collider);
    }
    if (root_ < 0) return;
    std::vector<int> stack{root_};
    while (!stack.empty()) {
        const Node& n = nodes_[stack.back()];
        stack.pop_back();
        // A node's box encloses those of its children, so a miss here drops the whole branch.
        if (!touches(n.box)) continue;
        if (n.left < 0) {
            if (n.item >= 0 && items_[n.item].collider) visit(items_[n.item].collider);
            continue;
        }
        stack.push_back(n.left);
        stack.push_back(n.right);
    }
}

}  // namespace engine
