/*
 * Runs components through whole frames and compares which hooks ran, in what order and in which
 * frame. Probe turns each hook into a text such as "a:Update@1" in one list shared by the file, so
 * each test that reads the list clears it before building its objects. The table cases build their
 * objects in a fresh World, step it, and change the scene from callbacks that run inside a hook.
 * Reentrant and Unruly go further: they destroy objects at once, or throw, while the engine is in
 * the middle of calling hooks. They report through counters owned by the test, because the
 * component itself is gone by the time the counter is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "support/World.h"

using namespace engine;

namespace {

// Kept outside any test body and world, so hooks that run while the engine is torn down can still
// append and the result can be read afterwards.
std::vector<std::string> g_events;

// Records every hook; actions run from chosen hooks let a case change the world mid-frame.
class Probe : public Component {
public:
    // An empty function is skipped, so a probe with nothing set just records.
    std::function<void(Probe&)> onUpdate, onAwake, onStart;
    void Awake() override { Rec("Awake"); if (onAwake) onAwake(*this); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); if (onStart) onStart(*this); }
    // The action is copied before the call because several cases set self.onUpdate to nullptr from
    // inside it. Calling the member directly would destroy the lambda, captures included, while it
    // still runs.
    void Update() override { Rec("Update"); if (onUpdate) { auto f = onUpdate; f(*this); } }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
    void OnApplicationPause(bool p) override { Rec(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Rec("Quit"); }
    // The frame number is read when the hook runs. Hooks that run before the first step are
    // therefore marked @0, and a component made in frame 1 and started in the next gives
    // "b:Awake@1" and then "b:Start@2".
    void Rec(const char* what) { g_events.push_back(gameObject().Name() + ":" + what + "@" + std::to_string(Time::FrameCount())); }
};

// Awake and OnEnable have already run when an active object's probe is returned, so callbacks set
// on the result take effect from Start onwards.
Probe& MakeProbe(const std::string& id, Transform* parent = nullptr) {
    auto& o = SceneObject::Create(id, parent);
    auto& p = o.AddComponent<Probe>();
    return p;
}

}  // namespace

TEST(Lifecycle, OrderOfHooksAcrossFrames) {
    struct Case {
        const char* name;
        // Held as a function so that the objects are made after the case's own world exists.
        std::function<void()> setup;
        int frames;
        // The whole list is compared, so an extra or missing hook fails as well as a wrong order.
        std::vector<std::string> expected;
    } cases[] = {
        {"created before the first frame",
         [] { MakeProbe("a"); },
         2,
         {"a:Awake@0", "a:OnEnable@0", "a:Start@1", "a:Update@1", "a:LateUpdate@1", "a:Update@2", "a:LateUpdate@2"}},
        {"created during another component's Update starts next frame",
         [] {
             auto& a = MakeProbe("a");
             a.onUpdate = [](Probe& self) {
                 MakeProbe("b");
                 // Clears itself so that b is made once; otherwise frame 2 would make another one.
                 self.onUpdate = nullptr;
             };
         },
         2,
         {"a:Awake@0", "a:OnEnable@0", "a:Start@1", "a:Update@1", "b:Awake@1", "b:OnEnable@1", "a:LateUpdate@1",
          "b:Start@2", "a:Update@2", "b:Update@2", "a:LateUpdate@2", "b:LateUpdate@2"}},
        // Updates run in creation order: c was made before a.
        {"created inactive wakes when activated",
         [] {
             auto& o = SceneObject::Create("c");
             // Switched off before the probe is added, which is why no c entry with @0 is
             // expected.
             o.SetActive(false);
             o.AddComponent<Probe>();
             auto& a = MakeProbe("a");
             // o is itself a reference, so the capture refers to the scene object and stays good
             // after setup has returned.
             a.onUpdate = [&o](Probe& self) {
                 o.SetActive(true);
                 self.onUpdate = nullptr;
             };
         },
         2,
         {"a:Awake@0", "a:OnEnable@0", "a:Start@1", "a:Update@1", "c:Awake@1", "c:OnEnable@1", "a:LateUpdate@1",
          "c:Start@2", "c:Update@2", "a:Update@2", "c:LateUpdate@2", "a:LateUpdate@2"}},
        {"disabled during a frame stops updating",
         [] {
             auto& a = MakeProbe("a");
             auto& b = MakeProbe("b");
             a.onUpdate = [&b](Probe& self) {
                 // Both probes have had Start by now, as the Starts of a frame come before its
                 // Updates. b is disabled before its turn, so it gets OnDisable at once and no
                 // Update or LateUpdate in frame 1.
                 b.SetEnabled(false);
                 self.onUpdate = nullptr;
             };
         },
         2,
         {"a:Awake@0", "a:OnEnable@0", "b:Awake@0", "b:OnEnable@0", "a:Start@1", "b:Start@1", "a:Update@1",
          "b:OnDisable@1", "a:LateUpdate@1", "a:Update@2", "a:LateUpdate@2"}},
        {"destroyed during a frame goes at its end, children with it",
         [] {
             auto& a = MakeProbe("a");
             auto& b = MakeProbe("b");
             MakeProbe("bchild", &b.transform());
             a.onUpdate = [&b](Probe& self) {
                 // Destroy only marks b here: b and bchild still get Update and LateUpdate in
                 // frame 1. At its end both are disabled first and then both are destroyed, parent
                 // before child each time.
                 SceneObject::Destroy(&b.gameObject());
                 self.onUpdate = nullptr;
             };
         },
         2,
         {"a:Awake@0", "a:OnEnable@0", "b:Awake@0", "b:OnEnable@0", "bchild:Awake@0", "bchild:OnEnable@0",
          "a:Start@1", "b:Start@1", "bchild:Start@1", "a:Update@1", "b:Update@1", "bchild:Update@1",
          "a:LateUpdate@1", "b:LateUpdate@1", "bchild:LateUpdate@1", "b:OnDisable@1", "bchild:OnDisable@1",
          "b:OnDestroy@1", "bchild:OnDestroy@1", "a:Update@2", "a:LateUpdate@2"}},
        {"destroyed in Awake of another never starts",
         [] {
             auto& a = MakeProbe("a");
             a.onStart = [](Probe&) {
                 auto& o = SceneObject::Create("d");
                 o.AddComponent<Probe>();
                 // d lives only within frame 1. It was awake and enabled, so it is still owed
                 // OnDisable and OnDestroy at the end of the frame, but it gets no Start or
                 // Update.
                 SceneObject::Destroy(&o);
             };
         },
         2,
         {"a:Awake@0", "a:OnEnable@0", "a:Start@1", "d:Awake@1", "d:OnEnable@1", "a:Update@1", "a:LateUpdate@1",
          "d:OnDisable@1", "d:OnDestroy@1", "a:Update@2", "a:LateUpdate@2"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's world added its teardown hooks after its comparison; they must not
        // leak into this one.
        g_events.clear();
        {
            testsupport::World world;
            c.setup();
            world.Step(c.frames);
            // Compared while the world still lives, since its teardown would append OnDisable and
            // OnDestroy for what is left.
            EXPECT_EQ(g_events, c.expected);
        }
    }
}

TEST(Lifecycle, PauseQuitAndEngineTeardown) {
    g_events.clear();
    {
        testsupport::World world;
        MakeProbe("a");
        world.Step();
        world.Engine().SetPaused(true);
        world.Engine().SetPaused(false);
        world.Engine().Quit();
        world.Engine().Quit();  // once only
        // Drops everything recorded so far, so the list compared below holds just what the end of
        // the world's scope causes. A further Quit during teardown would show up there.
        g_events.clear();
    }
    std::vector<std::string> teardown{"a:OnDisable@1", "a:OnDestroy@1"};
    EXPECT_EQ(g_events, teardown);
}

TEST(Lifecycle, ExceptionInUpdateIsLoggedAndOthersGoOn) {
    g_events.clear();
    testsupport::World world;
    auto& a = MakeProbe("a");
    MakeProbe("b");
    // The callback is not cleared, so it throws in both frames. Two log entries show that a
    // throwing component goes on being updated.
    a.onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    world.Step(2);
    EXPECT_EQ(world.Log().Count("boom"), 2u);
    // b was made after a, so its Update comes after the throw within the same frame.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "b:Update@2"), g_events.end());
}

namespace {

// Counts its own OnDestroy and runs an action from OnDisable or OnDestroy.
class Reentrant : public Component {
public:
    std::function<void(Reentrant&)> onDisable, onDestroy;
    // Must be set before the component can be destroyed, because OnDestroy writes through it
    // without a check.
    int* destroyed = nullptr;
    void OnDisable() override {
        // The copy keeps the action alive when it destroys the component that holds the member.
        if (auto f = onDisable) f(*this);
    }
    void OnDestroy() override {
        // Counted before the action runs, so a nested destroy that reached this component again
        // would show as 2.
        ++*destroyed;
        if (auto f = onDestroy) f(*this);
    }
};

}  // namespace

TEST(Lifecycle, ImmediateDestroyFromOnDisableOrOnDestroyFreesNothingStillWalked) {
    auto destroyOwner = [](Reentrant& self) { SceneObject::DestroyImmediate(&self.gameObject()); };
    // Meant for a component on the child: its object's parent is the root that is already being
    // destroyed.
    auto destroyRoot = [](Reentrant& self) { SceneObject::DestroyImmediate(self.gameObject().ParentObject()); };
    struct Case {
        const char* name;
        bool destroyComponentOnly;  // Destroy(first component) instead of Destroy(object)
        bool fromChild;             // the first component sits on a child of the destroyed object
        std::function<void(Reentrant&)> onDisable, onDestroy;
    } cases[] = {
        {"object, OnDisable destroys it at once", false, false, destroyOwner, nullptr},
        {"object, OnDestroy destroys it at once", false, false, nullptr, destroyOwner},
        {"object, a child's OnDestroy destroys the root", false, true, nullptr, destroyRoot},
        {"component, OnDisable destroys its object", true, false, destroyOwner, nullptr},
        {"component, OnDestroy destroys its object", true, false, nullptr, destroyOwner},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world so that the counters outlive any OnDestroy run by its
        // teardown.
        int destroyed[3] = {0, 0, 0};
        testsupport::World world;
        auto& root = SceneObject::Create("root");
        SceneObject& holder = c.fromChild ? SceneObject::Create("child", &root.transform()) : root;
        auto& first = holder.AddComponent<Reentrant>();
        auto& second = holder.AddComponent<Reentrant>();
        auto& third = root.AddComponent<Reentrant>();
        first.destroyed = &destroyed[0];
        second.destroyed = &destroyed[1];
        third.destroyed = &destroyed[2];
        first.onDisable = c.onDisable;
        first.onDestroy = c.onDestroy;
        Ref<SceneObject> rootRef(root);
        world.Step();
        // Destroying just the component still has to end with the root gone, because its callback
        // destroys the object that owns it.
        if (c.destroyComponentOnly)
            SceneObject::Destroy(&first);
        else
            SceneObject::Destroy(&root);
        // The first step carries out the pending destroy; the second gives anything left behind a
        // chance to be called again.
        world.Step(2);
        EXPECT_FALSE(rootRef);
        // 0 would mean a component was dropped without OnDestroy, 2 that a nested destroy ran it
        // twice.
        for (int d : destroyed) EXPECT_EQ(d, 1);
    }
}

namespace {

// Throws from, or destroys itself at once in, Update or LateUpdate.
class Unruly : public Component {
public:
    bool late = false, destroySelf = false;
    int* destroyed = nullptr;
    void Update() override {
        if (!late) Act();
    }
    void LateUpdate() override {
        if (late) Act();
    }
    void OnDestroy() override { ++*destroyed; }
    void Act() {
        // Nothing may touch a member after this call, as the component may no longer exist.
        if (destroySelf) SceneObject::DestroyImmediate(&gameObject());
        else throw std::runtime_error("unruly");
    }
};

}  // namespace

TEST(Lifecycle, AHookThatThrowsOrDestroysItselfEndsOnlyItsOwnCall) {
    for (bool late : {false, true}) {
        for (bool destroySelf : {false, true}) {
            SCOPED_TRACE(std::string(late ? "LateUpdate" : "Update") + (destroySelf ? " destroys itself" : " throws"));
            g_events.clear();
            int destroyed = 0;
            testsupport::World world;
            MakeProbe("before");
            auto& u = SceneObject::Create("unruly").AddComponent<Unruly>();
            u.late = late;
            u.destroySelf = destroySelf;
            u.destroyed = &destroyed;
            MakeProbe("after");
            world.Step(2);
            // Frame 2 is looked for, in both hooks and on both sides of the unruly object, so the
            // frame after the trouble is covered as well.
            for (const char* e : {"before:Update@2", "before:LateUpdate@2", "after:Update@2", "after:LateUpdate@2"})
                EXPECT_NE(std::find(g_events.begin(), g_events.end(), e), g_events.end()) << e;
            if (destroySelf) {
                EXPECT_EQ(destroyed, 1);
                EXPECT_EQ(SceneObject::Find("unruly"), nullptr);
            } else {
                // One entry for each of the two steps.
                EXPECT_EQ(world.Log().Count("unruly"), 2u);
            }
        }
    }
}
