/*
 * Tests how ObjectPoolManager fills, hands out, takes back and drops copies of a template. A copy
 * starts inactive under the root "ObjectsPool", becomes active when GetObject returns it, and goes
 * back inactive under the root on Recycle. A pool is found by the template's name plus the suffix
 * given to Init. Destruction is checked after w.Step(), through a Ref that reads false once its
 * object is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ObjectPoolManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/core/CoreWorld.h"

using engine::Ref;
using engine::SceneObject;

namespace {

class Pool : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the world must stay first: guest is created once
    // it stands.
    coretest::CoreWorld w;
    ObjectPoolManager& pools = ObjectPoolManager::Instance();
    SceneObject& guest = SceneObject::Create("Guest");

    SceneObject* Root() { return SceneObject::Find("ObjectsPool"); }
    // Counts pooled and handed-out objects alike, as a taken object stays under the root until it
    // is moved; with no root the count is 0.
    int RootChildren() { return Root() ? static_cast<int>(Root()->Children().size()) : 0; }
    // Takes every object the pool hands out until n are taken.
    std::vector<Ref<SceneObject>> Take(const std::string& name, int n) {
        std::vector<Ref<SceneObject>> out;
        for (int i = 0; i < n; ++i) out.emplace_back(pools.GetObject(name));
        return out;
    }
};

}  // namespace

TEST_F(Pool, InitMakesInactiveCopiesNamedAfterThePoolUnderAKeptRoot) {
    guest.transform().SetLocalPosition({1, 2, 3});
    pools.Init(&guest, 3, "");
    // The suffix makes a second pool beside the first: "Guest" with 3 and "Guest0" with 2 give the
    // 5 children counted below.
    pools.Init(&guest, 2, "0");
    ASSERT_NE(Root(), nullptr);
    EXPECT_TRUE(Root()->GetScene()->IsPersistent());
    ASSERT_EQ(RootChildren(), 5);
    for (const auto& child : Root()->Children()) {
        EXPECT_FALSE(child->ActiveSelf());
        EXPECT_TRUE(child->Name() == "Guest" || child->Name() == "Guest0") << child->Name();
    }
    SceneObject* one = pools.GetObject("Guest0");
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->ActiveSelf());
    EXPECT_EQ(one->Name(), "Guest0");
    EXPECT_EQ(one->transform().Parent(), &Root()->transform()) << "stays under the root until moved";
}

TEST_F(Pool, SecondInitKeepsTheFirstPoolsSize) {
    pools.Init(&guest, 2, "");
    pools.Init(&guest, 10, "");
    EXPECT_EQ(RootChildren(), 2);
}

TEST_F(Pool, HandsOutOldestFirstAndRefillsByOneWhenEmptied) {
    pools.Init(&guest, 2, "");
    auto firstTwo = Take("Guest", 2);
    ASSERT_TRUE(firstTwo[0] && firstTwo[1]);
    EXPECT_NE(firstTwo[0], firstTwo[1]);
    // Taking the last one left a pool of one new copy.
    EXPECT_EQ(RootChildren(), 3);
    SceneObject* refill = pools.GetObject("Guest");
    ASSERT_NE(refill, nullptr);
    // The refill must be a new object, not one of the two still in use.
    EXPECT_NE(Ref<SceneObject>(refill), firstTwo[0]);
    EXPECT_NE(Ref<SceneObject>(refill), firstTwo[1]);
    EXPECT_EQ(refill->Name(), "Guest");
    EXPECT_EQ(pools.GetObject("Unknown"), nullptr);
}

TEST_F(Pool, RefillCopiesTheObjectAsHandedOut) {
    pools.Init(&guest, 1, "");
    SceneObject* out = pools.GetObject("Guest");
    ASSERT_NE(out, nullptr);
    out->transform().SetLocalScale({5, 5, 5});  // changed after the hand-out: not copied
    // Taking the pool's one object emptied it, so this copy was made during the first GetObject,
    // while the scale was still 1.
    SceneObject* copy = pools.GetObject("Guest");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().LocalScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_TRUE(copy->ActiveSelf());
}

TEST_F(Pool, RecycleAppendsBehindOlderObjectsKeepsWorldPositionAndRefusesASecondRecycle) {
    pools.Init(&guest, 2, "");
    SceneObject* out = pools.GetObject("Guest");
    SceneObject& holder = SceneObject::Create("Holder");
    holder.transform().SetPosition({10, 0, 0});
    out->transform().SetParent(&holder.transform(), false);
    // Under a holder at (10, 0, 0) this puts the object at (11, 0, 0) in the world, the place
    // Recycle must keep when it moves the object back under the root.
    out->transform().SetLocalPosition({1, 0, 0});
    pools.Recycle(out);
    EXPECT_FALSE(out->ActiveSelf());
    EXPECT_EQ(out->transform().Parent(), &Root()->transform());
    EXPECT_EQ(out->transform().Position(), (engine::Vector3{11, 0, 0}));
    pools.Recycle(out);
    EXPECT_TRUE(w.Log().Contains("is in its pool already"));

    // Init made two copies; the first went out and came back behind the second. The second is
    // therefore handed out next, and the recycled one after it.
    SceneObject* older = pools.GetObject("Guest");
    EXPECT_NE(older, out);
    EXPECT_EQ(pools.GetObject("Guest"), out);
}

TEST_F(Pool, RecyclingAnObjectWithoutAPoolDestroysIt) {
    SceneObject& stray = SceneObject::Create("Stray");
    Ref<SceneObject> ref(stray);
    pools.Recycle(&stray);
    pools.Recycle(nullptr);
    w.Step();
    EXPECT_FALSE(ref);
}

TEST_F(Pool, ClearDestroysPooledAndHandedOutObjectsUnderTheRootAndForgetsThePools) {
    pools.Init(&guest, 3, "");
    Ref<SceneObject> underRoot(pools.GetObject("Guest"));
    Ref<SceneObject> moved(pools.GetObject("Guest"));
    // The parent decides what Clear destroys: this object comes from the same pool as underRoot
    // but no longer hangs under the root.
    moved->transform().SetParent(nullptr);
    pools.Clear();
    EXPECT_EQ(pools.GetObject("Guest"), nullptr);
    w.Step();
    EXPECT_FALSE(underRoot);
    EXPECT_TRUE(moved) << "objects moved away from the root belong to their holder";
    EXPECT_EQ(RootChildren(), 0);
    ASSERT_NE(Root(), nullptr);

    pools.Init(&guest, 1, "");
    EXPECT_NE(pools.GetObject("Guest"), nullptr);
    // The moved object now goes back into the new pool.
    pools.Recycle(moved.Get());
    EXPECT_TRUE(moved);
}

TEST_F(Pool, PoolsOutliveSceneLoads) {
    auto& scenes = w.Engine().Scenes();
    scenes.Register("Next", [](engine::Scene&) {});
    pools.Init(&guest, 2, "");
    scenes.LoadScene("Next");
    w.Step();
    EXPECT_NE(pools.GetObject("Guest"), nullptr);
}

TEST_F(Pool, ObjectsDestroyedWhilePooledAreNotHandedOutAndALostRootIsMadeAgain) {
    pools.Init(&guest, 2, "");
    // The two pooled copies are the root's only children, so this removes one and leaves the other
    // to be handed out.
    SceneObject::Destroy(&Root()->transform().GetChild(0)->gameObject());
    w.Step();
    Ref<SceneObject> got(pools.GetObject("Guest"));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Name(), "Guest");

    SceneObject::Destroy(Root());
    w.Step();
    // The pooled copies went with the root, so the name yields nothing until Init runs again. That
    // Init must fill a new pool, unlike a second Init on a pool that still stands.
    EXPECT_EQ(pools.GetObject("Guest"), nullptr);
    pools.Init(&guest, 1, "");
    ASSERT_NE(Root(), nullptr);
    EXPECT_NE(pools.GetObject("Guest"), nullptr);
}

TEST_F(Pool, NullTemplateIsLogged) {
    pools.Init(nullptr, 3, "");
    pools.Add(nullptr);
    EXPECT_TRUE(w.Log().Contains("ObjectPoolManager.Init: template is null"));
}
