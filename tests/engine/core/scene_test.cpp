/*
 * Drives scene changes through a test world, one Step being one frame, and checks when the old
 * scene goes, when the new one is built and where objects made in between end up. Scenes are
 * registered as builder functions under a name, and loading that name runs the builder. A load
 * requested outside a frame takes effect at once, while one requested from a component's Update
 * waits for the end of the frame. Objects given to KeepAcrossLoads survive the change, so they can
 * carry a test's helper components.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/World.h"

using namespace engine;

namespace {

class Loader : public Component {
public:
    std::vector<float> progress;
    bool done = false;
    bool go = false;
    std::shared_ptr<SceneLoadOperation> op;
    void Start() override { StartRoutine(Run(this)); }
    // The coroutine frame holds only the raw self pointer, so every resume relies on the component
    // still being alive.
    static Routine Run(Loader* self) {
        self->op = Engine::Current()->Scenes().LoadSceneAsync("Map");
        // Must be set before the first yield, or the load could finish and replace this scene by
        // itself.
        self->op->allowSceneActivation = false;
        // With activation held back, progress stops at 0.9, so that value ends the loop; waiting
        // for 1.0 here would go on forever.
        while (self->op->Progress() < 0.9f) {
            self->progress.push_back(self->op->Progress());
            co_yield NextFrame{};
        }
        self->progress.push_back(self->op->Progress());
        // Reads go again each time it is asked, which lets the test release the routine from
        // outside.
        WaitUntil allowed{[self] { return self->go; }};
        co_yield std::move(allowed);
        self->op->allowSceneActivation = true;
        co_yield self->op;
        self->done = true;  // never reached: the loader's scene is gone
    }
};

}  // namespace

TEST(Scenes, AsyncLoadReportsProgressWaitsForActivationAndKeepsKeptObjects) {
    testsupport::World world;
    auto& scenes = world.Engine().Scenes();
    scenes.SetAsyncLoadFrames(4);
    int built = 0;
    scenes.Register("Start", [](Scene&) { SceneObject::Create("Launcher").AddComponent<Loader>(); });
    scenes.Register("Map", [&built](Scene&) {
        ++built;
        SceneObject::Create("Ground");
    });
    scenes.LoadScene("Start");
    auto& kept = SceneObject::Create("Sockets");
    SceneObject::KeepAcrossLoads(&kept);
    // A Ref turns false once its component is destroyed; a raw pointer could not be tested after
    // the load.
    Ref<Loader> loader(SceneObject::Find("Launcher")->GetComponent<Loader>());

    world.Step(5);
    ASSERT_TRUE(loader);
    EXPECT_EQ(built, 0);
    // Four load frames share the 0.9 that comes before activation, 0.225 each. The fifth value is
    // the push after the loop, hence five steps.
    std::vector<float> expected{0.0f, 0.225f, 0.45f, 0.675f, 0.9f};
    ASSERT_EQ(loader->progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(loader->progress[i], expected[i], 1e-5);
    // Shares ownership of the operation, because the loader holding the other pointer is destroyed
    // before IsDone is read again.
    auto op = loader->op;
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(scenes.ActiveSceneName(), "Start");

    world.Step(10);  // activation is held back; nothing changes
    EXPECT_EQ(built, 0);
    loader->go = true;
    world.Step(1);  // the routine allows activation after this frame's load step
    EXPECT_EQ(built, 0);
    world.Step(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(loader);
    EXPECT_EQ(scenes.ActiveSceneName(), "Map");
    EXPECT_NE(SceneObject::Find("Ground"), nullptr);
    EXPECT_NE(SceneObject::Find("Sockets"), nullptr);
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.0, 1e-9);
    // A name without a registered builder yields no operation at all.
    EXPECT_EQ(scenes.LoadSceneAsync("Nowhere"), nullptr);
}

TEST(Scenes, LoadDuringAFrameTakesEffectAtItsEnd) {
    testsupport::World world;
    auto& scenes = world.Engine().Scenes();
    scenes.Register("A", [](Scene&) { SceneObject::Create("inA"); });
    scenes.Register("B", [](Scene&) { SceneObject::Create("inB"); });
    scenes.LoadScene("A");
    struct Switcher : Component {
        bool sawA = false;
        void Update() override {
            Engine::Current()->Scenes().LoadScene("B");
            // Runs straight after the request, so finding inA proves that LoadScene has not torn
            // the scene down yet.
            sawA = SceneObject::Find("inA") != nullptr;
        }
    };
    auto& keeper = SceneObject::Create("keeper");
    SceneObject::KeepAcrossLoads(&keeper);
    // The reference stays valid after the switch only because its owner is kept across loads.
    auto& sw = keeper.AddComponent<Switcher>();
    world.Step();
    EXPECT_TRUE(sw.sawA);
    EXPECT_EQ(SceneObject::Find("inA"), nullptr);
    EXPECT_NE(SceneObject::Find("inB"), nullptr);
}

namespace {

// Spawns an effect when it goes, as a toast or explosion would.
class SpawnsOnDestroy : public Component {
public:
    void OnDestroy() override {
        auto& toast = SceneObject::Create("Toast");
        toast.AddComponent<SpawnsNothing>();
        Scene* s = toast.GetScene();
        // "(none)" keeps a toast without a scene apart from one in a scene whose name is empty,
        // which the unload case expects.
        landedIn = s ? s->Name() : "(none)";
    }
    class SpawnsNothing : public Component {
    public:
        int updates = 0;
        void Update() override { ++updates; }
    };
    // Static, so the result can still be read once the component that wrote it is gone.
    static inline std::string landedIn;
};

}  // namespace

TEST(Scenes, ObjectsCreatedWhileTheOldSceneIsTornDownLandInTheIncomingScene) {
    struct Case {
        const char* name;
        std::function<void(testsupport::World&)> change;
        const char* expectedScene;
    } cases[] = {
        {"load outside a frame", [](testsupport::World& w) { w.Engine().Scenes().LoadScene("B"); }, "B"},
        {"load during a frame",
         [](testsupport::World& w) {
             auto& o = SceneObject::Create("loader");
             SceneObject::KeepAcrossLoads(&o);
             struct LoadsB : Component {
                 void Update() override {
                     Engine::Current()->Scenes().LoadScene("B");
                     // This object outlives the load, so without disabling itself it would request
                     // B again in the later steps and the toast would not be left in peace.
                     SetEnabled(false);
                 }
             };
             o.AddComponent<LoadsB>();
             w.Step();
         },
         "B"},
        {"asynchronous load",
         [](testsupport::World& w) {
             auto op = w.Engine().Scenes().LoadSceneAsync("B");
             w.Step(5);
             EXPECT_TRUE(op->IsDone());
         },
         "B"},
        {"unload of the only scene", [](testsupport::World& w) { w.Engine().Scenes().UnloadScene("A"); }, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::World world;
        auto& scenes = world.Engine().Scenes();
        scenes.Register("A", [](Scene&) { SceneObject::Create("Chest").AddComponent<SpawnsOnDestroy>(); });
        scenes.Register("B", [](Scene&) { SceneObject::Create("inB"); });
        scenes.LoadScene("A");
        world.Step();
        // Clears the previous case's result; a leftover "B" would let a case pass whose OnDestroy
        // did not run.
        SpawnsOnDestroy::landedIn.clear();
        c.change(world);
        EXPECT_EQ(SpawnsOnDestroy::landedIn, c.expectedScene);
        EXPECT_EQ(SceneObject::Find("Chest"), nullptr);
        SceneObject* toast = SceneObject::Find("Toast");
        // A failed ASSERT leaves the whole test, so the cases after it are not run.
        ASSERT_NE(toast, nullptr);
        ASSERT_NE(toast->GetScene(), nullptr);
        EXPECT_EQ(toast->GetScene()->Name(), c.expectedScene);
        // Unloading the only scene leads to a scene with an empty name, where no builder has made
        // inB.
        if (*c.expectedScene) {
            EXPECT_NE(SceneObject::Find("inB"), nullptr);
        }
        world.Step(2);
        auto* effect = toast->GetComponent<SpawnsOnDestroy::SpawnsNothing>();
        ASSERT_NE(effect, nullptr);
        EXPECT_GE(effect->updates, 1);  // it lives on in the new scene
    }
}
