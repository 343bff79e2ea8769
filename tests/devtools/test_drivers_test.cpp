// The test drivers on small scenes built in the test: tutorial keys, the shortest-path walk,
// timed spawning, the path line, character assembly, scene loading and the hot-patch targets.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "core/SceneHelper.h"
#include "devtools/Findpath.h"
#include "devtools/HelloWorld.h"
#include "devtools/TestAI.h"
#include "devtools/TestAIFactory.h"
#include "devtools/TestRoleCtr.h"
#include "devtools/TestScene.h"
#include "devtools/TestTutorial.h"
#include "devtools/Template.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputInjector.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Gui.h"
#include "startup/HotManager.h"
#include "support/BusRecorder.h"
#include "support/World.h"
#include "tests/engine/nav/NavFixture.h"
#include "tests/startup/assets/PackedContent.h"
#include "tests/world/WorldFixture.h"

namespace {

// The messages DriverBus subscribes to. A driver message missing from this list would go unheard,
// and a test expecting silence would pass although something was fired.
const char* const kDriverMessages[] = {
    GameEvents::Msg_TutorialFirstCustomBorn,       GameEvents::Msg_TutorialFirstCustomArriveChip,
    GameEvents::Msg_TutorialFirstCustomStartPlay,  GameEvents::Msg_TutorialOpenRegionUI,
    GameEvents::Msg_TutorialSelectItem,            GameEvents::Msg_TutorialClickUpgradeBtn,
    GameEvents::Msg_TutorialClickStaffeBtn,        GameEvents::Msg_TutorialClickEmployBtn,
    GameEvents::Msg_TutorialCloseUI,               GameEvents::Msg_TutorialOpenBuildUI,
    GameEvents::Msg_TutorialClickBuildBtn,         GameEvents::Msg_TutorialCloseBuildUI,
    GameEvents::Msg_TutorialShowServerIcon,        GameEvents::Msg_TutorialCallServer,
};

// Collects what the bus delivers for the driver's messages, in order.
class DriverBus : public IMsgReceiver {
public:
    struct Heard {
        std::string msg;
        std::vector<std::any> args;
    };
    std::vector<Heard> heard;
    // Subscribes on construction, so it has to exist before the keys are played. The tests declare
    // it after the world, which means it is destroyed first.
    DriverBus() {
        for (const char* m : kDriverMessages) MsgDispatcher::GetInstance().Subscribe(m, this);
    }
    bool OnMsgHandler(const std::string& msg, const std::vector<std::any>& args) override {
        heard.push_back({msg, args});
        return false;
    }
};

// Puts all keys down in one frame and up in the next. Several keys therefore change state in the
// same frame, which the two-key cases need, and the second step lets the driver see the release.
void ReleaseKeys(testsupport::World& world, const std::vector<engine::KeyCode>& keys) {
    for (auto k : keys) engine::InputInjector::KeyDown(k);
    world.Step();
    for (auto k : keys) engine::InputInjector::KeyUp(k);
    world.Step();
}

TEST(TestTutorialDriver, EachKeyFiresItsMessageAndTheFirstOfOneFrameWins) {
    using K = engine::KeyCode;
    struct Case {
        std::vector<K> keys;
        const char* fired;  // nullptr: nothing
    };
    // The two-key cases name the losing key first: D with S still gives the message of S, and W
    // with Q that of Q. The order is thus the driver's own and not the order in which the keys
    // were injected.
    const Case cases[] = {
        {{K::S}, GameEvents::Msg_TutorialFirstCustomBorn},    {{K::D}, GameEvents::Msg_TutorialFirstCustomArriveChip},
        {{K::F}, GameEvents::Msg_TutorialFirstCustomStartPlay}, {{K::G}, GameEvents::Msg_TutorialOpenRegionUI},
        {{K::E}, GameEvents::Msg_TutorialSelectItem},          {{K::R}, GameEvents::Msg_TutorialClickUpgradeBtn},
        {{K::T}, GameEvents::Msg_TutorialClickStaffeBtn},      {{K::H}, GameEvents::Msg_TutorialClickEmployBtn},
        {{K::Space}, GameEvents::Msg_TutorialCloseUI},         {{K::C}, GameEvents::Msg_TutorialOpenBuildUI},
        {{K::V}, GameEvents::Msg_TutorialClickBuildBtn},       {{K::B}, GameEvents::Msg_TutorialCloseBuildUI},
        {{K::Q}, GameEvents::Msg_TutorialShowServerIcon},      {{K::W}, GameEvents::Msg_TutorialCallServer},
        {{K::D, K::S}, GameEvents::Msg_TutorialFirstCustomBorn}, {{K::W, K::Q}, GameEvents::Msg_TutorialShowServerIcon},
        {{K::A}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fired ? c.fired : "nothing");
        // A new world and bus per case, so that no key state or recorded message carries over.
        testsupport::World world;
        DriverBus bus;
        // The object the S key looks for; its message carries this object as its argument.
        engine::SceneObject& custom = engine::SceneObject::Create("TestCustom");
        engine::SceneObject::Create("Drivers").AddComponent<TestTutorial>();
        // Lets the driver start before the first key arrives.
        world.Step();
        ReleaseKeys(world, c.keys);
        if (!c.fired) {
            EXPECT_TRUE(bus.heard.empty());
            continue;
        }
        ASSERT_EQ(bus.heard.size(), 1u) << "one message a frame";
        EXPECT_EQ(bus.heard[0].msg, c.fired);
        const bool born = std::string(c.fired) == GameEvents::Msg_TutorialFirstCustomBorn;
        ASSERT_EQ(bus.heard[0].args.size(), born ? 1u : 0u);
        if (born) {
            // any_cast demands the exact stored type. If the driver sent a plain pointer instead
            // of a Ref, this would throw.
            auto who = std::any_cast<engine::Ref<engine::SceneObject>>(bus.heard[0].args[0]);
            EXPECT_EQ(who.Get(), &custom);
        }
    }
}

TEST(TestTutorialDriver, SWithoutTheCustomFiresNothing) {
    testsupport::World world;
    DriverBus bus;
    engine::SceneObject::Create("Drivers").AddComponent<TestTutorial>();
    world.Step();
    // S takes the frame even though it has nothing to send without the custom, so D in the same
    // frame is not reached. D alone afterwards still works, which shows that the driver keeps
    // running.
    ReleaseKeys(world, {engine::KeyCode::S, engine::KeyCode::D});
    EXPECT_TRUE(bus.heard.empty());
    ReleaseKeys(world, {engine::KeyCode::D});
    ASSERT_EQ(bus.heard.size(), 1u);
    EXPECT_EQ(bus.heard[0].msg, GameEvents::Msg_TutorialFirstCustomArriveChip);
}

// Way points under "PathNode" at the given places, a marker, and optionally a wall between
// way points 0 and 2.
struct WalkScene {
    engine::SceneObject* marker = nullptr;
    TestAI* ai = nullptr;
    // Call this before the first world step: the component's references are filled in after it has
    // been added, and they have to be set when it starts. The way points get their indices from
    // their order under the node.
    void Build(const std::vector<engine::Vector3>& points, bool wall) {
        engine::SceneObject& node = engine::SceneObject::Create("PathNode");
        for (size_t i = 0; i < points.size(); ++i) {
            engine::SceneObject& p = engine::SceneObject::Create("P" + std::to_string(i), &node.transform());
            p.transform().SetPosition(points[i]);
        }
        if (wall) {
            engine::SceneObject& w = engine::SceneObject::Create("Wall");
            // With its size of 1 by 1 on the ground the wall covers x from 4.5 to 5.5 and z from
            // -0.5 to 0.5. That blocks the straight line from (0,0,0) to (10,0,0) but not the way
            // over (5,0,5), which is at z 4.5 when it reaches x 4.5.
            w.transform().SetPosition({5, 0, 0});
            w.AddComponent<engine::BoxCollider>().size = {1, 4, 1};
        }
        marker = &engine::SceneObject::Create("Marker");
        // Far from all way points used here, so it is plain to see whether the marker was moved
        // onto one.
        marker->transform().SetPosition({-50, 0, 0});
        ai = &engine::SceneObject::Create("Walker").AddComponent<TestAI>();
        ai->Player = engine::Ref<engine::SceneObject>(*marker);
        ai->PathNode = engine::Ref<engine::SceneObject>(node);
    }
};

TEST(TestAIDriver, WalksTheShortestPathAroundAnObstacle) {
    testsupport::World world;
    WalkScene scene;
    // 0 and 2 lie on either side of the wall; 1 sees both.
    scene.Build({{0, 0, 0}, {5, 0, 5}, {10, 0, 0}}, true);
    world.Step();
    ASSERT_EQ(scene.ai->m_pointList.size(), 3u);
    EXPECT_EQ(scene.marker->transform().Position(), (engine::Vector3{0, 0, 0})) << "put at way point 0";
    // The returned path leaves out the starting point 0 and ends with the target.
    EXPECT_EQ(scene.ai->GoTo(2), (std::vector<int>{1, 2}));
    // The index names where the walk is heading, not where the marker is; the marker is still at
    // way point 0 at this moment.
    EXPECT_EQ(scene.ai->playerPosIndex, 2) << "the target at once";
    // 0 to 1 is about 7.07 units: 0.707 s; then 1 to 2 as long again.
    world.Seconds(0.6);
    EXPECT_GT(engine::Vector3::Distance(scene.marker->transform().Position(), {0, 0, 0}), 1.f);
    EXPECT_GT(engine::Vector3::Distance(scene.marker->transform().Position(), {10, 0, 0}), 5.f);
    // Makes 1.5 s in all, a little more than the 1.414 s that both legs need together.
    world.Seconds(0.9);
    EXPECT_LT(engine::Vector3::Distance(scene.marker->transform().Position(), {10, 0, 0}), 0.01f) << "arrived";
}

TEST(TestAIDriver, OneWayPointAndNone) {
    {
        testsupport::World world;
        WalkScene scene;
        scene.Build({{3, 0, 4}}, false);
        world.Step();
        EXPECT_EQ(scene.marker->transform().Position(), (engine::Vector3{3, 0, 4}));
        engine::InputInjector::KeyDown(engine::KeyCode::A);
        world.Step();
        // With a single way point the key press can choose no other target than the one the marker
        // already stands on.
        EXPECT_EQ(scene.ai->playerPosIndex, 0);
        // Start and target are the same, yet the path is not empty: it holds the target.
        EXPECT_EQ(Brindle::Utils::SceneHelper::Instance().GetShortestPath(0, 0), (std::vector<int>{0}))
            << "the press's path: the target alone";
    }
    {
        testsupport::World world;
        WalkScene scene;
        scene.Build({}, false);
        world.Step();
        // There is no target to choose from here, so the press must not index into the empty list.
        engine::InputInjector::KeyDown(engine::KeyCode::A);
        world.Step();
        EXPECT_TRUE(scene.ai->m_pointList.empty());
        EXPECT_EQ(scene.marker->transform().Position(), (engine::Vector3{-50, 0, 0})) << "placed nowhere";
    }
}

TEST(TestAIFactoryDriver, SpawnsEveryRefreshTimeAndReusesThePool) {
    testsupport::World world;
    engine::SceneObject& blueprint = engine::SceneObject::Create("Guest");
    // The blueprint is inactive, so an active child further down proves that the factory switches
    // its copies on.
    blueprint.SetActive(false);
    auto& factory = engine::SceneObject::Create("Factory").AddComponent<TestAIFactory>();
    factory.AIBlueprint = engine::Ref<engine::SceneObject>(blueprint);
    // Holds directly after the component is added, before any step has run.
    EXPECT_EQ(TestAIFactory::instance.Get(), &factory);
    world.Step();  // starts; its first frame counts 1/32 s
    // Together with the starting step this makes 95 frames of 1/32 s, which is 2.97 s. The next
    // frame is the 96th and reaches exactly 3 s.
    world.Step(94);
    EXPECT_EQ(factory.transform().ChildCount(), 0) << "not before 3 s";
    world.Step();
    ASSERT_EQ(factory.transform().ChildCount(), 1);
    EXPECT_TRUE(factory.transform().GetChild(0)->gameObject().ActiveSelf());
    world.Step(96);
    EXPECT_EQ(factory.transform().ChildCount(), 2) << "one more every 3 s";

    engine::SceneObject& first = factory.transform().GetChild(0)->gameObject();
    // Handing an object back switches it off but leaves it a child of the factory, which is why
    // the child count stays at 2 when it is used again.
    factory.Push(first);
    EXPECT_FALSE(first.ActiveSelf());
    world.Step(96);
    EXPECT_EQ(factory.transform().ChildCount(), 2) << "taken from the pool";
    EXPECT_TRUE(first.ActiveSelf());
    // The one object that was handed back has been taken out again, so nothing is left waiting.
    EXPECT_TRUE(factory.roleList.empty());
}

// A walker on the 20 x 20 floor with a wall open at its right end.
struct PathScene {
    Findpath* finder = nullptr;
    engine::LineRenderer* line = nullptr;
    void Build() {
        engine::NavSurface& surface = navtest::Floor();
        // The wall is 16 long around x -2, so it runs from -10 to 6. On a floor that ends at 10
        // this leaves a gap between 6 and 10 as the way through.
        navtest::Box(surface.gameObject(), "Wall", {-2, 1, 0}, {16, 2, 1});
        engine::SceneObject& walker = engine::SceneObject::Create("Walker");
        walker.transform().SetPosition({0, 1, -5});
        walker.AddComponent<engine::NavAgent>();
        walker.AddComponent<engine::CharacterController>().center = {0, 1, 0};  // standing on its feet
        finder = &walker.AddComponent<Findpath>();
        line = &engine::SceneObject::Create("Line").AddComponent<engine::LineRenderer>();
        // A point that no path here would produce, so an untouched line can be told from a redrawn
        // one.
        line->SetPositions({{9, 9, 9}});
        finder->lineSceneNode = engine::Ref<engine::LineRenderer>(line);
    }
};

TEST(FindpathDriver, AClickDrawsThePathAndAShortPathChangesNothing) {
    testsupport::World world;
    PathScene scene;
    scene.Build();
    world.Step();
    struct Case {
        const char* what;
        engine::Vector3 at;
    };
    // One target lies far outside the floor and the other is the walker's own place. Both give
    // fewer than two corners, which is too few for a line or a walk.
    for (const Case& c : {Case{"off the mesh", {60, 0, 60}}, Case{"where it stands", {0, 0, -5}}}) {
        SCOPED_TRACE(c.what);
        scene.finder->ClickedAt(c.at, "Floor");
        EXPECT_LT(scene.finder->_navPath.size(), 2u);
        EXPECT_EQ(scene.line->positions, (std::vector<engine::Vector3>{{9, 9, 9}})) << "the line stays";
        EXPECT_FALSE(scene.finder->isMove);
    }
    EXPECT_TRUE(world.Log().Contains("点到的物体:Floor"));

    // The walker stands at z -5 and the target is at z 5, with the wall across x 0 between them.
    // The path has to bend through the gap, which needs at least one corner between start and end.
    scene.finder->ClickedAt({0, 0, 5}, "Floor");
    const auto& corners = scene.finder->_navPath;
    ASSERT_GE(corners.size(), 3u) << "around the wall";
    ASSERT_EQ(scene.line->positions.size(), corners.size());
    const engine::Vector3 up{0, 1, 0};
    // The line is drawn one unit above the path's corners.
    for (size_t i = 0; i < corners.size(); ++i) EXPECT_EQ(scene.line->positions[i], corners[i] + up);
    EXPECT_TRUE(scene.finder->isMove);
    EXPECT_EQ(scene.finder->moveIndex, 0);
    EXPECT_EQ(scene.finder->maxLength, static_cast<int>(corners.size()));
    // The walking direction is normalised, so the distance to the next corner does not affect the
    // speed.
    EXPECT_NEAR(scene.finder->curDir.Magnitude(), 1, 1e-4);
    EXPECT_TRUE(world.Log().Contains("当前的总下标为：" + std::to_string(corners.size())));

    // Walked along a straight line on the open floor: reaching its end stops the walk.
    scene.finder->ClickedAt({-8, 0, -8}, "Floor");
    // This target is on the walker's side of the wall, so the path is just its start and its end.
    ASSERT_EQ(scene.finder->_navPath.size(), 2u);
    // The frame limit makes a walker that never arrives fail the checks below instead of hanging
    // the test. The walk is driven from here with one call per frame, followed by a step.
    for (int f = 0; f < 400 && scene.finder->isMove; ++f) {
        scene.finder->MoveIngToDestination();
        world.Step();
    }
    EXPECT_FALSE(scene.finder->isMove);
    // Index 1 is the last of the two corners, the one whose reaching ended the walk.
    EXPECT_EQ(scene.finder->moveIndex, 1);
    EXPECT_LT(navtest::Flat(scene.finder->transform().Position(), {-8, 0, -8}), 2.5f) << "within reach of the end";
    EXPECT_TRUE(world.Log().Contains("当前下标：1"));
}

TEST(TestRoleCtrDriver, BuildsTheBodyAndPutsTheHeadUnderIt) {
    assettest::PackedWorld world;
    // The content is packed before the world starts, so the bundles are in place when loading
    // begins.
    world.Pack({{"Blueprints/body_a.blueprint", assettest::Template("body_a")},
                {"Blueprints/head_a.blueprint", assettest::Template("head_a")}},
               world.Streaming());
    world.Start(Brindle::Asset::AssetLoadMode::LocalAssetBundler);
    worldtest::Tables tables;
    // Role 1 is complete, role 2 has no head and role 3 names a body that was not packed. There is
    // no role 9 at all, which gives the same message as a missing head.
    tables.Row("HotelAIRole", "1", {{"role_id", "1"}, {"role_head", "head_a"}, {"role_body", "body_a"}})
        .Row("HotelAIRole", "2", {{"role_id", "2"}, {"role_head", ""}, {"role_body", "body_a"}})
        .Row("HotelAIRole", "3", {{"role_id", "3"}, {"role_head", "head_a"}, {"role_body", "no_such_body"}});
    tables.Install();

    TestRoleCtr ctr;
    ctr.Creator("1");
    // Body and head arrive through loading that may take several frames. The condition reads the
    // reference anew at each check and is met once the body has its head as a child.
    ASSERT_TRUE(world.StepUntil([&] {
        engine::SceneObject* body = ctr.m_selfTf.Get();
        return body && body->transform().ChildCount() == 1;
    }));
    engine::SceneObject* body = ctr.m_selfTf.Get();
    EXPECT_EQ(body->Name(), "body_a(Clone)");
    EXPECT_EQ(body->transform().GetChild(0)->gameObject().Name(), "head_a(Clone)");
    // The head keeps a local position of zero, so it sits at the body's origin.
    EXPECT_EQ(body->transform().GetChild(0)->LocalPosition(), (engine::Vector3{}));

    struct Case {
        const char* id;
        const char* logged;
    };
    for (const Case& c : {Case{"2", "Error! bodyStr or headStr is null"}, Case{"9", "Error! bodyStr or headStr is null"},
                          Case{"3", "Error! ob is null, path is "}}) {
        SCOPED_TRACE(c.id);
        // Roles 2 and 9 expect the same text, so without clearing, the line logged for the first
        // could satisfy the check for the second.
        world.Log().Clear();
        TestRoleCtr other;
        other.Creator(c.id);
        world.Step(5);
        EXPECT_TRUE(world.Log().Contains(c.logged));
        // Nothing is kept after a failure. Role 2 has a body that could be loaded, but the missing
        // head stops the whole assembly; role 3 has a valid head, but there is no body to put it
        // under.
        EXPECT_FALSE(other.m_selfTf);
    }
}

TEST(TestSceneDriver, LoadsTheSceneByName) {
    testsupport::World world;
    // Registers a name together with the function that fills the scene. The marker it creates is
    // the sign that this scene was built.
    world.Engine().Scenes().Register("Elsewhere", [](engine::Scene&) { engine::SceneObject::Create("Marker"); });
    auto& driver = engine::SceneObject::Create("Loader").AddComponent<TestScene>();
    engine::SceneObject::Create("Old");
    world.Step();
    // An unknown name is reported through the return value, and the driver can still load another
    // scene afterwards.
    EXPECT_FALSE(driver.LoadScene("NoSuchScene"));
    ASSERT_TRUE(driver.LoadScene("Elsewhere"));
    world.Step();
    EXPECT_NE(engine::SceneObject::Find("Marker"), nullptr);
    EXPECT_EQ(engine::SceneObject::Find("Old"), nullptr) << "the scene is replaced";
}

TEST(HotPatchTargets, HelloWorldDrawsItsFixedLinesOnEachDownloadFinish) {
    testsupport::World world;
    auto& hello = engine::SceneObject::Create("Hello").AddComponent<HelloWorld>();
    world.Step();
    EXPECT_EQ(hello.onTexts, (std::vector<std::string>{"HelloWorld OnEnable()"}));
    // The lines added by one download finish, in the order of the calls.
    const std::vector<std::string> run = {"HelloWorld Start()", "TestX(string:Start)", "TestX(int:1,long:1111)",
                                          "TestX(int:2,string:1111)", "TestX()"};
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_DownloadFinish);
    EXPECT_TRUE(HotManager::Instance().Started());
    EXPECT_TRUE(world.Log().Contains("TestFunc"));
    // Taken after the first message, so any further start of the layer would raise the count.
    const size_t starts = world.Log().Count("HotManager:");
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_DownloadFinish);
    EXPECT_EQ(world.Log().Count("HotManager:"), starts) << "the layer starts once";
    // The enable line appears once and the run twice, which makes 1 + 5 + 5 = 11 lines: HelloWorld
    // repeats its calls on the second message although the layer does not start again.
    std::vector<std::string> expected = {"HelloWorld OnEnable()"};
    expected.insert(expected.end(), run.begin(), run.end());
    expected.insert(expected.end(), run.begin(), run.end());
    EXPECT_EQ(hello.onTexts, expected);

    world.Step();
    // What was drawn has to match the collected texts one to one and in order, so a frame draws
    // the whole list and not just its newest lines.
    const auto& drawn = engine::Gui::Recorded();
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i].text, expected[i]);
    // Done after the drawing checks, because switching the object off adds one more line to the
    // list.
    hello.gameObject().SetActive(false);
    EXPECT_EQ(hello.onTexts.back(), "HelloWorld OnDisable()");

    int a = 0, b = 0;
    // Both arguments are passed by reference and overwritten; they start at 0 so that the change
    // shows.
    hello.Test(a, b);
    EXPECT_EQ(a, 100);
    EXPECT_EQ(b, 200);
    EXPECT_EQ(hello.TestInt(), 0);
    EXPECT_EQ(hello.GetValue(), 2222);
}

TEST(HotPatchTargets, TemplateResultsAreFixed) {
    testsupport::World world;
    auto& t = engine::SceneObject::Create("Template").AddComponent<Template>();
    std::string ref = "refValue1111", value = "x";
    int iV = 0;
    // The first argument is left as it was and the second is replaced by a default value. The
    // second one starts out as "x" so that the replacement can be seen.
    EXPECT_EQ(t.TestResult<std::string>(ref, value, iV), "");
    EXPECT_EQ(ref, "refValue1111");
    EXPECT_EQ(value, "");
    EXPECT_EQ(iV, 1000);
    int n = 5, m = 5;
    EXPECT_EQ(t.TestResult<int>(n, m, iV), 0);
    // The same reset for another type: 5 becomes 0.
    EXPECT_EQ(m, 0);
}

}  // namespace
