// The shipped drivers' scene: each driver is in it with its references set, and they drive.
#include <gtest/gtest.h>

#include <string>

#include "core/GameEvents.h"
#include "devtools/HelloWorld.h"
#include "devtools/TestAI.h"
#include "devtools/TestAIFactory.h"
#include "devtools/TestScene.h"
#include "devtools/TestUI.h"
#include "devtools/Findpath.h"
#include "devtools/TestNaviagtion.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Gui.h"
#include "support/BusRecorder.h"
#include "support/ShippedContent.h"
#include "support/World.h"

namespace {

TEST(DriversScene, HoldsEachDriverWired) {
    testsupport::World world;
    const std::string builtin = world.Dir().Str() + "/builtin.bundle";
    // Packs the content into the test's own directory, and the bundle is opened before the scene
    // is loaded, so the test reads a fresh build of the content.
    auto report = testsupport::PackShippedContent(world.Dir().Str() + "/streaming", builtin);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_TRUE(engine::BuiltinResources::Open(builtin));
    ASSERT_TRUE(world.Engine().Scenes().LoadScene("TestDrivers"));
    // Recording begins before the scene's first step, so a message sent while the drivers start
    // would be counted too and break the count of one below.
    testsupport::BusRecorder bus{GameEvents::Msg_TutorialFirstCustomBorn};
    world.Step(2);

    for (const char* path : {"TestTutorial", "TestAI", "TestAIFactory", "Navigator", "PathWalker", "HelloWorld",
                             "Template", "Canvas/TestUI"})
        EXPECT_NE(engine::SceneObject::Find(path), nullptr) << path;
    auto* ai = engine::SceneObject::Find("TestAI")->GetComponent<TestAI>();
    ASSERT_NE(ai, nullptr);
    // The walk further down relies on these points, so they are checked before any input is sent.
    EXPECT_EQ(ai->m_pointList.size(), 4u);
    EXPECT_NE(engine::SceneObject::Find("Navigator")->GetComponent<TestNaviagtion>()->navMeshAgent.Get(), nullptr);
    EXPECT_NE(engine::SceneObject::Find("PathWalker")->GetComponent<Findpath>()->lineSceneNode.Get(), nullptr);
    EXPECT_NE(engine::SceneObject::Find("Canvas")->GetComponent<TestScene>(), nullptr);

    // The key is down for one step and released in the next, and the count must be one after both:
    // neither holding nor releasing the key may send the message again.
    engine::InputInjector::KeyDown(engine::KeyCode::S);
    world.Step();
    engine::InputInjector::KeyUp(engine::KeyCode::S);
    world.Step();
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialFirstCustomBorn), 1u) << "TestCustom is in the scene";

    engine::SceneObject* marker = engine::SceneObject::Find("Marker");
    // A copy taken before the key goes down, to compare with after the walk.
    const engine::Vector3 start = marker->transform().Position();
    // This key is not released again, so it stays down for the rest of the test.
    engine::InputInjector::KeyDown(engine::KeyCode::A);
    world.Seconds(0.5);
    EXPECT_NE(marker->transform().Position(), start) << "the marker walks";

    world.Seconds(3);
    // At least one, because the three and a half seconds run so far may be enough for several
    // characters.
    EXPECT_GE(engine::SceneObject::Find("TestAIFactory")->transform().ChildCount(), 1) << "a character spawned";

    // Two steps follow: the press is handled in a frame, and the panel is looked up by path after
    // that frame's work is done.
    engine::Gui::QueuePress(TestUI::kOpen);
    world.Step(2);
    EXPECT_NE(engine::SceneObject::Find("Canvas/TaskPanel"), nullptr) << "the task panel opened";
    // Checked last, so it covers the load, the start of the drivers and everything they did above.
    EXPECT_EQ(world.Log().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
