/*
 * Checks the lifetime of two kinds of singleton: plain objects made on first access, and
 * components that live on a scene object. Small classes count their constructions or awakenings,
 * and the tests compare these counts and the addresses before and after destruction, scene loads
 * and ProcessState::ResetAll. The counters are static and outlast both the instances and the
 * single tests, so expectations are either absolute, which needs an unused class, or relative to a
 * value read first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/ComponentSingleton.h"
#include "core/Singleton.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/core/CoreWorld.h"

using engine::SceneObject;

namespace {

// made counts constructions in the whole process and is not set back on destruction, so id tells a
// new instance from an old one even if it reuses the same address.
class Counter : public Brindle::Utils::Singleton<Counter> {
public:
    Counter() : id(++made) {}
    static inline int made = 0;
    int id;
};

// A singleton made while another one is made: it goes first at the reset, while the one it
// leans on still exists.
class Inner : public Brindle::Utils::Singleton<Inner> {
public:
    Inner() { alive = true; }
    ~Inner() { alive = false; }
    static inline bool alive = false;
};

class Outer : public Brindle::Utils::Singleton<Outer> {
public:
    Outer() { Inner::Instance(); }
    // Both objects are gone when the test looks, so the destructor copies the flag while it still
    // can. True means that Inner was alive at that moment.
    ~Outer() { innerAliveAtEnd = Inner::alive; }
    static inline bool innerAliveAtEnd = false;
};

// awakes shows whether the component was set up once or repeatedly. The override hides the base
// version, so it must call it, or the base class's own set-up would not run.
class Keeper : public Brindle::ComponentSingleton<Keeper> {
public:
    int awakes = 0;
    void Awake() override {
        ComponentSingleton::Awake();
        ++awakes;
    }
};

}  // namespace

namespace testns::inner {
// Placed in a nested namespace so that its qualified name differs from the simple one, which is
// the name the scene object should get.
class NamedManager : public Brindle::ComponentSingleton<NamedManager> {};
}  // namespace testns::inner

namespace {

int CountNamed(const std::string& name) {
    int n = 0;
    for (engine::Scene* s : engine::Engine::Current()->Scenes().LoadedScenes())
        for (SceneObject* root : s->RootObjects())
            root->VisitTree(true, [&](const SceneObject& o) {
                // Destroyed objects may remain in the tree until the frame ends. Leaving them out
                // keeps an old instance from being counted beside its replacement.
                if (o.Name() == name && !o.IsDestroying()) ++n;
                return true;
            });
    return n;
}

}  // namespace

TEST(Singleton, OneInstanceUntilDestroyedThenANewOne) {
    Counter& a = Counter::Instance();
    EXPECT_EQ(&a, &Counter::GetInstance());
    // Expects the first construction in the process, so no earlier test may touch Counter.
    EXPECT_EQ(Counter::made, 1);
    // With an instance already there this changes nothing: the count stays at 1.
    Counter::CreateInstance();
    EXPECT_EQ(Counter::made, 1);
    Counter::DestroyInstance();
    EXPECT_EQ(Counter::Instance().id, 2);
    EXPECT_EQ(Counter::Instance().id, 2);
}

TEST(ComponentSingleton, MadeOnDemandNamedAfterTheSimpleClassNameAndKeptAcrossLoads) {
    coretest::CoreWorld w;
    auto& scenes = w.Engine().Scenes();
    scenes.Register("A", [](engine::Scene&) {});
    scenes.Register("B", [](engine::Scene&) {});
    scenes.LoadScene("A");

    auto& m = testns::inner::NamedManager::Instance();
    EXPECT_EQ(m.gameObject().Name(), "NamedManager");
    EXPECT_TRUE(m.gameObject().GetScene()->IsPersistent());
    engine::Ref<testns::inner::NamedManager> ref(m);
    scenes.LoadScene("B");
    w.Step();
    ASSERT_TRUE(ref);
    EXPECT_EQ(&testns::inner::NamedManager::Instance(), ref.Get());
    EXPECT_EQ(CountNamed("NamedManager"), 1);

    // Destroyed: the next access makes a new one.
    SceneObject::Destroy(&ref->gameObject());
    // Destroy only marks the object; the step carries it out and empties the Ref.
    w.Step();
    EXPECT_FALSE(ref);
    auto& again = testns::inner::NamedManager::Instance();
    EXPECT_EQ(again.gameObject().Name(), "NamedManager");
    EXPECT_EQ(CountNamed("NamedManager"), 1);
}

TEST(ComponentSingleton, PlacedByHandRegistersItselfAndASecondIsNeitherRegisteredNorDestroyed) {
    coretest::CoreWorld w;
    auto& placed = SceneObject::Create("Keeper").AddComponent<Keeper>();
    EXPECT_TRUE(placed.gameObject().GetScene()->IsPersistent());
    EXPECT_EQ(&Keeper::Instance(), &placed);
    EXPECT_EQ(CountNamed("Keeper"), 1);

    // The second one is tolerated as an ordinary component. It stays in its own scene, and two
    // frames later it still exists while Instance() returns the first.
    auto& second = SceneObject::Create("Other").AddComponent<Keeper>();
    engine::Ref<Keeper> secondRef(second);
    w.Step(2);
    EXPECT_EQ(&Keeper::Instance(), &placed);
    EXPECT_TRUE(secondRef);
    EXPECT_FALSE(second.gameObject().GetScene()->IsPersistent());
}

TEST(ComponentSingleton, AddsTheComponentToAnObjectOfTheRightNameThatLacksIt) {
    coretest::CoreWorld w;
    SceneObject& existing = SceneObject::Create("Keeper");
    Keeper& k = Keeper::Instance();
    EXPECT_EQ(&k.gameObject(), &existing);
    EXPECT_EQ(k.awakes, 1);
    EXPECT_EQ(CountNamed("Keeper"), 1);
    EXPECT_TRUE(existing.GetScene()->IsPersistent());
}

TEST(Singleton, TheProcessResetDestroysItAndOneMadeWhileItWasMadeAfterIt) {
    // Earlier tests may have raised the count, so the expectation builds on the current id.
    const int before = Counter::Instance().id;
    engine::ProcessState::ResetAll();
    EXPECT_EQ(Counter::Instance().id, before + 1);

    Outer::Instance();
    ASSERT_TRUE(Inner::alive);
    engine::ProcessState::ResetAll();
    EXPECT_TRUE(Outer::innerAliveAtEnd);
    EXPECT_FALSE(Inner::alive);
    // Made, it joins the reset under its class name; destroyed by hand, it leaves it.
    Counter::Instance();
    auto joined = [] {
        const auto names = engine::ProcessState::Joined();
        return std::find(names.begin(), names.end(), "Counter") != names.end();
    };
    EXPECT_TRUE(joined());
    Counter::DestroyInstance();
    EXPECT_FALSE(joined());
}

TEST(ComponentSingleton, TheProcessResetRemovesItSoThatTheRunningEngineMakesAFreshOne) {
    coretest::CoreWorld w;
    Keeper& first = Keeper::Instance();
    // A mark that a fresh component cannot have: finding 1 later proves that the old one was not
    // reused.
    first.awakes = 7;
    engine::Ref<Keeper> ref(first);
    engine::ProcessState::ResetAll();
    EXPECT_FALSE(ref);
    Keeper& fresh = Keeper::Instance();
    EXPECT_EQ(fresh.awakes, 1);
    EXPECT_EQ(CountNamed("Keeper"), 1);
    // One more frame shows that no delayed part of the reset takes the new instance away.
    w.Step();
    EXPECT_EQ(&Keeper::Instance(), &fresh);
}
