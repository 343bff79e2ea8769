#pragma once
// The colliders' bounding-volume tree, which keeps ray casts and overlaps from testing every
// collider. Each collider's world box is cached and refreshed before a query when its
// transform or one of its parents has moved since, when its shape fields differ from the ones
// the box was made from (checked once a frame and after any move), or when it is new. A
// refreshed box that leaves its slot's box widens the slot and the slots above it; new
// colliders wait in a short list that every query tests until the tree is rebuilt. Colliders
// whose box is not finite are always tested. Queries hand every collider whose box the ray or
// box reaches to the caller, who applies the exact test and the filters.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;

class ColliderTree {
public:
    static ColliderTree& Instance();

    void Add(Collider* c);
    void Remove(Collider* c);

    // Brings the cached boxes up to date; the queries call it first.
    void Sync();
    // Calls visit for each collider whose box the ray meets within maxDistance; visit returns
    // the distance up to which the search goes on (its argument to keep all).
    void Raycast(const Ray& ray, float maxDistance, const std::function<float(Collider*, float)>& visit);
    // Calls visit for each collider whose box overlaps the box from lo to hi.
    void Overlap(Vector3 lo, Vector3 hi, const std::function<void(Collider*)>& visit);

    // How many tree rebuilds and box refreshes happened (for tests of the upkeep).
    long Rebuilds() const { return rebuilds_; }
    long Refreshes() const { return refreshes_; }

private:
    struct Box {
        Vector3 lo, hi;
    };
    struct Item {
        Collider* collider = nullptr;
        Box box;                      // the collider's world box, slightly widened
        std::uint64_t syncedAt = 0;   // the placement count when the box was made
        int leaf = -1;                // its node, or -1 while it waits in the loose list
        bool synced = false;
        bool wild = false;            // not finite: always tested
    };
    struct Node {
        Box box;
        int parent = -1;
        int left = -1, right = -1;  // children of an inner node
        int item = -1;              // the item of a leaf
    };

    bool Refresh(Item& item, bool noneMoved);
    void Rebuild();
    int Build(std::vector<int>& items, int begin, int end, int parent);
    void Refit(int node);
    void Unlink(int slot);

    std::vector<Item> items_;
    std::vector<int> freeSlots_;
    std::vector<int> loose_;  // item slots outside the tree
    std::vector<Node> nodes_;
    int root_ = -1;
    int live_ = 0;
    int inTree_ = 0;
    int deadLeaves_ = 0;
    bool dirty_ = true;
    std::uint64_t syncedCount_ = 0;
    long syncedFrame_ = -1;
    long rebuilds_ = 0;
    long refreshes_ = 0;
};

}  // namespace engine
