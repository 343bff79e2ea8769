/*
 * Checks the collider tree by comparing physics queries with a plain scan over the colliders, and
 * by small scenes with known answers. The large fixture builds a seeded random scene, then changes
 * it stage by stage and repeats the same comparison after each change. The small cases first run a
 * query so that the tree exists, then make one change and query again. The last test reads the
 * tree's own counters to see how much work a query caused. Transform changes must show at once,
 * whereas edits to shape fields are expected from the next frame on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderTree.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/World.h"

namespace {

// The answers of a plain scan of every collider in creation order: what the tree must match.
bool TreeTestTakes(const engine::Collider* c, int mask, bool triggers) {
    // The filter must agree with the one behind the physics queries. The range check comes before
    // the shift because shifting a 32-bit value by 32 or more is undefined, and the unsigned cast
    // lets bit 31 be tested like the others.
    if (!c->IsActiveAndEnabled() || (c->isTrigger && !triggers)) return false;
    int layer = c->gameObject().Layer();
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

// Asks each collider directly, without any pruning, so a wrong answer from the tree can't be
// repeated here.
std::vector<const engine::Collider*> ScanRay(const engine::Ray& ray, float maxDistance, int mask, bool triggers) {
    std::vector<std::pair<float, const engine::Collider*>> hits;
    for (engine::Collider* c : engine::Collider::All())
        if (TreeTestTakes(c, mask, triggers))
            if (auto h = c->Raycast(ray, maxDistance)) hits.push_back({h->distance, c});
    // Stable, so colliders hit at equal distance keep the order in which they were found, which is
    // the tie rule the tree has to follow.
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<const engine::Collider*> out;
    for (auto& h : hits) out.push_back(h.second);
    return out;
}

// Results stay in scan order. The comparison with the physics answer is by whole vector, so the
// order counts as well as the members.
std::vector<const engine::Collider*> ScanSphere(engine::Vector3 c, float r, int mask, bool triggers) {
    std::vector<const engine::Collider*> out;
    for (engine::Collider* col : engine::Collider::All())
        if (TreeTestTakes(col, mask, triggers) && col->OverlapsSphere(c, r)) out.push_back(col);
    return out;
}

// A small deterministic generator, so a failing ray can be told by its number.
struct TreeTestDice {
    unsigned state = 12345;
    float Next(float lo, float hi) {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined, so the sequence is the
        // same on each run.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, and the quotient lies in
        // [0, 1). A shifted value of 2^23, for example, gives the midpoint between lo and hi.
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// A mixed scene: rows of boxes below turned and scaled parents, spheres, meshes, triggers,
// layers "Wall" and "Ignore Raycast", disabled colliders and inactive objects.
class ColliderTreeTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(engine::Layers::Define(8, "Wall"));
        TreeTestDice dice;
        for (int g = 0; g < 6; ++g) {
            auto& group = engine::SceneObject::Create("group" + std::to_string(g));
            // Elements of a braced list are evaluated left to right, so the draws reach x, y and z
            // in a fixed order. Ordinary function arguments would not promise that.
            group.transform().SetPosition({dice.Next(-20, 20), dice.Next(-5, 5), dice.Next(-20, 20)});
            group.transform().SetEulerAngles({dice.Next(0, 40), dice.Next(0, 360), 0});
            group.transform().SetLocalScale({dice.Next(0.5f, 2), dice.Next(0.5f, 2), dice.Next(0.5f, 2)});
            groups.push_back(&group);
            for (int i = 0; i < 40; ++i) {
                auto& o = engine::SceneObject::Create("g" + std::to_string(g) + "_" + std::to_string(i), &group.transform());
                o.transform().SetLocalPosition({dice.Next(-8, 8), dice.Next(-3, 3), dice.Next(-8, 8)});
                o.transform().SetLocalEulerAngles({0, dice.Next(0, 90), 0});
                // The remainder picks the shape, which gives ten of each kind per group; the
                // default branch makes trigger boxes whose centre lies off the object's origin.
                switch (i % 4) {
                case 0: o.AddComponent<engine::BoxCollider>().size = {dice.Next(0.2f, 3), dice.Next(0.2f, 3), dice.Next(0.2f, 3)}; break;
                case 1: o.AddComponent<engine::SphereCollider>().radius = dice.Next(0.2f, 1.5f); break;
                case 2: {
                    auto& m = o.AddComponent<engine::MeshCollider>();
                    m.vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0.5f, 1}, {-1, 0.5f, 1}};
                    m.triangles = {0, 1, 2, 0, 2, 3};
                    break;
                }
                default: {
                    auto& b = o.AddComponent<engine::BoxCollider>();
                    b.center = {0, 1, 0};
                    b.isTrigger = true;
                }
                }
                if (i % 5 == 1) o.SetLayer(8);
                // Comes after the line for layer 8 and wins where both match: i = 36 satisfies 36
                // % 5 == 1 and 36 % 11 == 3, so it ends on layer 2.
                if (i % 11 == 3) o.SetLayer(2);
                // The collider was added last in the switch above, so back() is the collider.
                // Adding another component in between would disable the wrong one.
                if (i % 13 == 5) o.Components().back()->SetEnabled(false);
                if (i % 17 == 7) o.SetActive(false);
                objects.push_back(&o);
            }
        }
    }
    // The layer table is shared by the whole program, so the name defined in SetUp would otherwise
    // leak into later tests.
    void TearDown() override { engine::Layers::ResetToDefaults(); }

    // Every physics answer over a spread of rays and spheres equals the scan's.
    void ExpectSameAnswersAsAScan(const char* stage) {
        SCOPED_TRACE(stage);
        // Reseeded on each call, so every stage draws the same numbers. Aimed rays still differ
        // between stages, as they follow the objects' current positions.
        TreeTestDice dice{777};
        // The last two masks are layer 0 alone and no layer at all; the latter must give empty
        // answers.
        const int masks[] = {engine::Physics::kDefaultRaycastLayers, engine::Physics::kAllLayers,
                             engine::Layers::GetMask("Wall"), 1, 0};
        for (int r = 0; r < 150; ++r) {
            SCOPED_TRACE("ray " + std::to_string(r));
            engine::Vector3 from{dice.Next(-40, 40), dice.Next(-15, 15), dice.Next(-40, 40)};
            engine::Vector3 to{dice.Next(-25, 25), dice.Next(-6, 6), dice.Next(-25, 25)};
            // Most rays aim at an object, so that they meet shapes; some go straight down.
            if (r % 4 != 3) to = objects[static_cast<size_t>(dice.Next(0, 0.999f) * objects.size())]->transform().Position();
            if (r % 7 == 0) to = {from.x, from.y - 10, from.z};
            const float lengths[] = {engine::Physics::kInfinity, 40, 30, 0};
            // Lengths, masks and trigger settings cycle with periods 4, 5 and 3, which share no
            // factor, so 60 rays cover every combination and 150 cover each at least twice. Ray 7,
            // for instance, has length 0, the "Wall" mask and triggers included.
            const float maxDistance = lengths[r % 4];
            const int mask = masks[r % 5];
            const bool triggers = r % 3 != 0;
            engine::Ray ray(from, to - from);
            auto expected = ScanRay(ray, maxDistance, mask, triggers);
            auto all = engine::Physics::RaycastAll(ray, maxDistance, mask, triggers);
            std::vector<const engine::Collider*> got;
            for (auto& h : all) got.push_back(h.collider.Get());
            EXPECT_EQ(got, expected);
            auto first = engine::Physics::Raycast(ray, maxDistance, mask, triggers);
            // The single-hit query can stop early where the full one can't, so its answer is
            // checked on its own against the nearest scanned hit, or null when there is none.
            EXPECT_EQ(first ? first->collider.Get() : nullptr, expected.empty() ? nullptr : expected.front());
            const float radius = dice.Next(0, 4);
            // Halving the start point brings the sphere's centre within 20 units in x and z and
            // 7.5 in y, the region where the groups were placed.
            EXPECT_EQ(ToRaw(engine::Physics::OverlapSphere(from * 0.5f, radius, mask, triggers)),
                      ScanSphere(from * 0.5f, radius, mask, triggers));
            ++checked;
            if (!expected.empty()) ++withHits;
        }
    }
    // Strips the references to plain pointers, so that the comparison is by collider identity.
    static std::vector<const engine::Collider*> ToRaw(const std::vector<engine::Ref<engine::Collider>>& v) {
        std::vector<const engine::Collider*> out;
        for (auto& r : v) out.push_back(r.Get());
        return out;
    }

    testsupport::World world;
    std::vector<engine::SceneObject*> groups;
    // Not owned, and used for aiming the rays, so a stage that destroys objects must take their
    // pointers out.
    std::vector<engine::SceneObject*> objects;
    // Summed over all stages; they show at the end whether the rays met enough shapes to make the
    // comparison worth something.
    int checked = 0, withHits = 0;
};

TEST_F(ColliderTreeTest, AnswersMatchAScanOfEveryColliderAsTheSceneChanges) {
    // Stages build on one another in one scene, so their order matters. nextFrame marks a change
    // that queries need not see until the world has stepped.
    struct Stage {
        const char* name;
        std::function<void(ColliderTreeTest&)> change;
        bool nextFrame;
    };
    const std::vector<Stage> stages = {
        {"as built", [](ColliderTreeTest&) {}, false},
        {"parents moved, turned and scaled",
         [](ColliderTreeTest& t) {
             // The colliders themselves are not touched here: their world boxes change purely
             // through their parents.
             t.groups[0]->transform().Translate({5, 1, -3});
             t.groups[1]->transform().Rotate({0, 30, 10});
             t.groups[2]->transform().SetLocalScale({3, 0.5f, 1});
         },
         false},
        {"objects moved on their own",
         [](ColliderTreeTest& t) {
             for (size_t i = 0; i < t.objects.size(); i += 9) t.objects[i]->transform().SetPosition({float(i % 13) - 6, 0, float(i % 7) - 3});
         },
         false},
        {"reparented",
         [](ColliderTreeTest& t) {
             // Indices 212 and 227 already belong to group 5, so setting the parent an object
             // already has is covered too.
             for (size_t i = 2; i < t.objects.size(); i += 15) t.objects[i]->transform().SetParent(&t.groups[5]->transform(), false);
         },
         false},
        {"shapes changed, seen in the next frame",
         [](ColliderTreeTest& t) {
             for (engine::SceneObject* o : t.objects) {
                 // An object here carries one collider, so one of the three branches applies. They
                 // write plain fields and leave the transform alone, which is why this stage waits
                 // for a frame.
                 if (auto* b = o->GetComponent<engine::BoxCollider>()) b->size = b->size * 2.5f;
                 if (auto* s = o->GetComponent<engine::SphereCollider>()) s->center = {0, 2, 0};
                 if (auto* m = o->GetComponent<engine::MeshCollider>()) m->vertices[2] = {4, 3, 4};
             }
         },
         true},
        {"activity, enabling and layers changed",
         [](ColliderTreeTest& t) {
             // Flips the state rather than clearing it: object 24 of a group, inactive since
             // SetUp, comes back while object 0 goes.
             for (size_t i = 0; i < t.objects.size(); i += 4) t.objects[i]->SetActive(!t.objects[i]->ActiveSelf());
             for (size_t i = 1; i < t.objects.size(); i += 6) t.objects[i]->SetLayer(8);
             // Hides the colliders still below this group without changing the children's own
             // active flags.
             t.groups[3]->SetActive(false);
         },
         false},
        {"destroyed and added",
         [](ColliderTreeTest& t) {
             std::vector<engine::SceneObject*> kept;
             for (size_t i = 0; i < t.objects.size(); ++i)
                 if (i % 3 == 0)
                     engine::SceneObject::DestroyImmediate(t.objects[i]);
                 else
                     kept.push_back(t.objects[i]);
             // Later rays pick their targets from this list, so the pointers to destroyed objects
             // must be gone before the next comparison.
             t.objects = kept;
             for (int i = 0; i < 60; ++i) {
                 auto& o = engine::SceneObject::Create("late" + std::to_string(i));
                 // A grid of ten columns and six rows, 3 units apart; i / 10 is meant as integer
                 // division. i = 25 lands at (0, 1, -3).
                 o.transform().SetPosition({float(i % 10) * 3 - 15, float(i % 3), float(i / 10) * 3 - 9});
                 o.AddComponent<engine::BoxCollider>();
             }
         },
         false},
    };
    for (const Stage& s : stages) {
        s.change(*this);
        // The step has to fall between the change and the queries, or shape edits would be
        // compared too early.
        if (s.nextFrame) world.Step();
        ExpectSameAnswersAsAScan(s.name);
    }
    // Seven stages of 150 rays make 1050, so more than 262 must hit. A fifth of the rays have an
    // empty mask and can't.
    EXPECT_GT(withHits, checked / 4) << "the rays must meet shapes to show anything";
}

// Faults a stale or badly pruned tree would show, each in one small scene.
TEST(ColliderTreeCases, FindsTheRightColliderAfterEachKindOfChange) {
    struct Case {
        const char* name;
        std::function<void()> change;  // after a first query has built the tree
        bool nextFrame;
        engine::Ray ray;
        const char* expected;
    };
    // Meets "a" first, at its top of 0.5, and "b" three units below it. Several cases therefore
    // expect "b" once "a" is out of the way.
    const engine::Ray down({0, 10, 0}, {0, -1, 0});
    const std::vector<Case> cases = {
        {"moved away", [] { engine::SceneObject::Find("a")->transform().SetPosition({50, 0, 0}); }, false, down, "b"},
        {"moved into the ray", [] { engine::SceneObject::Find("far")->transform().SetPosition({0, 5, 0}); }, false, down, "far"},
        {"parent moved",
         [] { engine::SceneObject::Find("holder")->transform().SetPosition({0, 0, 0}); }, false, down, "held"},
        {"box grown", [] { engine::SceneObject::Find("far")->GetComponent<engine::BoxCollider>()->size = {200, 3, 200}; },
         true, down, "far"},
        {"added later",
         [] {
             auto& o = engine::SceneObject::Create("late");
             o.transform().SetPosition({0, 3, 0});
             o.AddComponent<engine::SphereCollider>();
         },
         false, down, "late"},
        {"many added later",
         [] {
             // Far more colliders than the 34 the tree started with. Those boxes touch side by
             // side from x = 100, so number 250 is centred at 350, right under this case's ray.
             for (int i = 0; i < 500; ++i) {
                 auto& o = engine::SceneObject::Create("row" + std::to_string(i));
                 o.transform().SetPosition({float(i) + 100, 4, 0});
                 o.AddComponent<engine::BoxCollider>();
             }
         },
         false, engine::Ray({350, 10, 0}, {0, -1, 0}), "row250"},
        {"a tie goes to the older one",
         [] {
             // Same place and size as "a", so both are hit at distance 9.5 and creation order
             // alone decides.
             auto& o = engine::SceneObject::Create("twin");
             o.transform().SetPosition({0, 0, 0});
             o.AddComponent<engine::BoxCollider>();
         },
         false, engine::Ray({0, 0, -10}, {0, 0, 1}), "a"},
        {"a mesh with a vertex at infinity",
         [] {
             auto& m = engine::SceneObject::Create("odd").AddComponent<engine::MeshCollider>();
             const float inf = std::numeric_limits<float>::infinity();
             // No triangle uses the infinite vertex, but a box around all the vertices would have
             // no finite extent. The quad at height 5 must still be found ahead of "a".
             m.vertices = {{-1, 5, -1}, {1, 5, -1}, {1, 5, 1}, {-1, 5, 1}, {inf, 0, 0}};
             m.triangles = {0, 1, 2, 0, 2, 3};
         },
         false, down, "odd"},
        {"destroyed", [] { engine::SceneObject::DestroyImmediate(engine::SceneObject::Find("a")); }, false, down, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case, so names are unique again and one change can't affect the next
        // case.
        testsupport::World world;
        auto make = [](const char* name, engine::Vector3 at, engine::Transform* parent = nullptr) {
            auto& o = engine::SceneObject::Create(name, parent);
            o.transform().SetPosition(at);
            return &o.AddComponent<engine::BoxCollider>();
        };
        make("a", {0, 0, 0});
        make("b", {0, -3, 0});
        make("far", {40, 0, 40});
        auto& holder = engine::SceneObject::Create("holder");
        holder.transform().SetPosition({-60, 0, 0});
        // Positions are set in world space, so this box sits 2 above its holder. Moving the holder
        // to the origin puts it at (0, 2, 0), above "a".
        make("held", {-60, 2, 0}, &holder.transform());
        // Enough others that the first query puts them all in the tree.
        for (int i = 0; i < 30; ++i) make("filler", {float(i) * 2, 0, 300});
        // Must come before the change: the query puts the starting scene in the tree, and a change
        // made earlier would simply be built in.
        ASSERT_TRUE(engine::Physics::Raycast(down));
        c.change();
        if (c.nextFrame) world.Step();
        auto hit = engine::Physics::Raycast(c.ray);
        EXPECT_EQ(hit ? hit->object->Name() : "(none)", c.expected);
        auto all = engine::Physics::RaycastAll(c.ray);
        // Stops here on an empty result, since front() on an empty vector is undefined.
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.front().object->Name(), c.expected);
    }
}

// With nothing moved, the queries of a frame refresh no box; a move refreshes only the
// colliders below the moved object.
TEST(ColliderTreeCases, RefreshesOnlyWhatMoved) {
    testsupport::World world;
    auto& parent = engine::SceneObject::Create("parent");
    for (int i = 0; i < 50; ++i) {
        auto& o = engine::SceneObject::Create("c" + std::to_string(i), i < 5 ? &parent.transform() : nullptr);
        o.transform().SetPosition({float(i) * 2, 0, 0});
        o.AddComponent<engine::BoxCollider>();
    }
    engine::ColliderTree& tree = engine::ColliderTree::Instance();
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({20, 5, 0}, {0, -1, 0})));
    // The tree is a single shared instance whose counters may already hold earlier work, so the
    // test compares against values taken after the first query.
    const long refreshed = tree.Refreshes(), rebuilt = tree.Rebuilds();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({float(i) * 2, 5, 0}, {0, -1, 0})));
    EXPECT_EQ(tree.Refreshes(), refreshed);
    world.Step();
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({20, 5, 0}, {0, -1, 0})));
    EXPECT_EQ(tree.Refreshes(), refreshed) << "a new frame alone changes no box";
    parent.transform().Translate({0, 0, 1});
    // Aimed at z = 1, where the unmoved boxes end at z = 0.5, so a hit proves that the new
    // position was used.
    auto moved = engine::Physics::Raycast(engine::Ray({4, 5, 1}, {0, -1, 0}));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->object->Name(), "c2");
    // One query brings the five children of the moved parent up to date, not just the one it hits,
    // and leaves the other 45 alone.
    EXPECT_EQ(tree.Refreshes(), refreshed + 5);
    EXPECT_EQ(tree.Rebuilds(), rebuilt);
}

}  // namespace
