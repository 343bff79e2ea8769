/*
 * Exercises scene objects from creation to destruction: weak references, delayed destroy, lookup,
 * transforms, copying and scene changes. Counter is the one component used; its update count shows
 * whether an object is live, and its target shows what becomes of a reference when a tree is
 * copied. A Ref is held wherever an object is expected to vanish, because it can still be asked
 * afterwards while a plain reference cannot. Times are given in seconds and reached by counting
 * steps of 1/32 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/World.h"

using namespace engine;

namespace {
class Counter : public Component {
public:
    int updates = 0;
    Ref<SceneObject> target;
    void Update() override { ++updates; }
};
}  // namespace

TEST(Objects, RefReadsEmptyOnlyAfterDeferredDestroy) {
    testsupport::World world;
    auto& o = SceneObject::Create("o");
    auto& c = o.AddComponent<Counter>();
    Ref<SceneObject> ro(o);
    Ref<Counter> rc(c);
    // Made from the derived Ref, to show that a Ref to the base type empties together with it.
    Ref<Component> rbase = rc;
    SceneObject::Destroy(&o);
    EXPECT_TRUE(ro);  // still there until the end of the frame
    world.Step();
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rbase);
    // Access through an empty Ref throws instead of reaching freed memory.
    EXPECT_THROW(rc->updates++, MissingReference);
}

TEST(Objects, DelayedDestroyFollowsScaledTime) {
    testsupport::World world;
    auto& o = SceneObject::Create("o");
    Ref<SceneObject> r(o);
    SceneObject::Destroy(&o, 0.5);
    // 15 steps of 1/32 s are 0.46875 s, just short of the 0.5 s asked for; the next step reaches
    // it exactly.
    world.Step(15);
    EXPECT_TRUE(r);
    world.Step();
    EXPECT_FALSE(r);

    auto& p = SceneObject::Create("p");
    Ref<SceneObject> rp(p);
    SceneObject::Destroy(&p, 0.25);
    world.Engine().GetClock().timeScale = 0;
    // With the scale at 0 no scaled time passes, so not even 100 frames bring the destroy nearer.
    world.Step(100);
    EXPECT_TRUE(rp);
    world.Engine().GetClock().timeScale = 1;
    // 8 steps of 1/32 s make up the full 0.25 s, which shows that the stopped frames counted for
    // nothing.
    world.Step(8);
    EXPECT_FALSE(rp);
}

TEST(Objects, FindByNamePathAndTagSkipsInactive) {
    testsupport::World world;
    auto& a = SceneObject::Create("A");
    auto& b = SceneObject::Create("B", &a.transform());
    auto& c = SceneObject::Create("C", &b.transform());
    c.SetTag("MainCamera");
    EXPECT_EQ(a.transform().Find("B/C"), &c.transform());
    EXPECT_EQ(a.transform().Find("B/X"), nullptr);
    EXPECT_EQ(SceneObject::Find("C"), &c);
    EXPECT_EQ(SceneObject::Find("A/B/C"), &c);
    // The leading slash ties the path to a root object, and B lies below A.
    EXPECT_EQ(SceneObject::Find("/B/C"), nullptr);
    EXPECT_EQ(SceneObject::FindWithTag("MainCamera"), &c);
    b.SetActive(false);
    // c's own flag is untouched; it is inactive because its parent is.
    EXPECT_FALSE(c.ActiveInHierarchy());
    EXPECT_TRUE(c.ActiveSelf());
    EXPECT_EQ(SceneObject::Find("C"), nullptr);
    EXPECT_EQ(a.transform().Find("B/C"), &c.transform());  // children are found inactive too
    EXPECT_EQ(a.GetComponentInChildren<Counter>(), nullptr);
    c.AddComponent<Counter>();
    // The counter exists now but sits below the inactive b, so it is found only when inactive
    // objects are asked for.
    EXPECT_EQ(a.GetComponentInChildren<Counter>(), nullptr);
    EXPECT_NE(a.GetComponentInChildren<Counter>(true), nullptr);
    EXPECT_EQ(a.GetComponentsInChildren<Counter>(true).size(), 1u);
    EXPECT_EQ(&c.GetOrAddComponent<Counter>(), c.GetComponent<Counter>());
}

TEST(Objects, TransformsComposeAndReparentKeepsWorldPlacement) {
    testsupport::World world;
    auto& p = SceneObject::Create("p");
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetEulerAngles({0, 90, 0});
    p.transform().SetLocalScale({2, 2, 2});
    auto& c = SceneObject::Create("c", &p.transform());
    c.transform().SetLocalPosition({1, 0, 0});
    // The local point (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about y to (0, 0, -2),
    // and moved by the parent's position to (10, 0, -2).
    Vector3 w = c.transform().Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.z, -2, 1e-4);
    // Keeping the world placement means the parent's position, rotation and scale are folded into
    // c's own local values.
    c.transform().SetParent(nullptr, true);
    EXPECT_NEAR(c.transform().Position().z, -2, 1e-4);
    EXPECT_NEAR(c.transform().LocalScale().x, 2, 1e-4);
    EXPECT_NEAR(c.transform().EulerAngles().y, 90, 1e-3);
    // Without keeping it, the local values stand as they are, so z stays -2 locally although c's
    // place in the world changes.
    c.transform().SetParent(&p.transform(), false);
    EXPECT_NEAR(c.transform().LocalPosition().z, -2, 1e-4);
    // Sibling order.
    auto& d = SceneObject::Create("d", &p.transform());
    EXPECT_EQ(d.transform().SiblingIndex(), 1);
    d.transform().SetAsFirstSibling();
    EXPECT_EQ(p.transform().GetChild(0), &d.transform());
    // No cycles.
    p.transform().SetParent(&d.transform());
    // d is a child of p, so the request would close a loop. It is refused and logged, and p stays
    // a root.
    EXPECT_EQ(p.transform().Parent(), nullptr);
    EXPECT_TRUE(world.Log().Contains("below itself"));
}

TEST(Objects, InstantiateCopiesTreeNamesCloneAndRemapsReferences) {
    testsupport::World world;
    ComponentTypes::RegisterCopyable<Counter>();
    // A copied counter still points at the original's Hand. The remapper exchanges that for the
    // matching object in the new tree, and leaves an empty target alone.
    ComponentTypes::SetRemapper(typeid(Counter), [](Component& c, const ComponentTypes::Remap& remap) {
        auto& k = static_cast<Counter&>(c);
        if (auto* t = k.target.Get()) k.target = static_cast<SceneObject*>(remap(t));
    });
    auto& root = SceneObject::Create("Guest");
    auto& hand = SceneObject::Create("Hand", &root.transform());
    hand.SetActive(false);
    auto& counter = root.AddComponent<Counter>();
    counter.target = &hand;
    counter.updates = 7;

    auto& copy = SceneObject::Instantiate(root);
    EXPECT_EQ(copy.Name(), "Guest(Clone)");
    auto* cc = copy.GetComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->updates, 7);
    // Looked up by path because the copied Hand is inactive, which Transform's Find does not mind.
    Transform* copiedHand = copy.transform().Find("Hand");
    ASSERT_NE(copiedHand, nullptr);
    EXPECT_EQ(cc->target.Get(), &copiedHand->gameObject());
    EXPECT_FALSE(copiedHand->gameObject().ActiveSelf());
    world.Step();
    // The copied 7 plus one Update: the copy takes part in frames like any other object.
    EXPECT_EQ(cc->updates, 8);
}

TEST(Objects, KeptObjectsSurviveSceneLoads) {
    testsupport::World world;
    world.Engine().Scenes().Register("One", [](Scene&) { SceneObject::Create("fromOne"); });
    world.Engine().Scenes().Register("Two", [](Scene&) { SceneObject::Create("fromTwo"); });
    ASSERT_TRUE(world.Engine().Scenes().LoadScene("One"));
    // Made while scene One is active, so it would go with that scene if it were not marked as
    // kept.
    auto& kept = SceneObject::Create("kept");
    SceneObject::KeepAcrossLoads(&kept);
    Ref<SceneObject> one(SceneObject::Find("fromOne"));
    ASSERT_TRUE(one);
    world.Engine().Scenes().LoadScene("Two");
    // No step lies between the load and this check; the old scene's objects are gone when
    // LoadScene returns.
    EXPECT_FALSE(one);
    EXPECT_NE(SceneObject::Find("kept"), nullptr);
    EXPECT_NE(SceneObject::Find("fromTwo"), nullptr);
    EXPECT_EQ(world.Engine().Scenes().ActiveSceneName(), "Two");
    // An unknown name gives false and a log entry.
    EXPECT_FALSE(world.Engine().Scenes().LoadScene("Three"));
    EXPECT_TRUE(world.Log().Contains("'Three' is not known"));
}
