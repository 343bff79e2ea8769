// A manager figure of the recruiting page on the virtual clock: its draws, its walk through
// both way points and home, its greeting, and its surprise from each state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/NewNPCBase.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "staff/ManagerControl.h"
#include "tests/core/CoreWorld.h"

namespace {

// The figure's body: plays what it is told on the animator of the figure's first child.
class FigureDouble : public NewNPCBase {
public:
    // Notes each request in order and restarts the clip on layer 0 from its beginning, even if
    // that clip is already playing. Without an animator the request is only noted.
    void SwitAnimState(const std::string& animName, AnimParentType) override {
        played.push_back(animName);
        if (engine::Animator* a = animator.Get()) a->Play(animName, 0, 0);
    }
    std::vector<std::string> played;
    engine::Ref<engine::Animator> animator;
};

// Draws of the seeded source: the first decides greet (0) or walk, the second the walk target.
uint64_t SeedFor(bool walk, int target) {
    // Repeats the two draws in the order the figure makes them and returns the first seed that
    // fits. For a walk to point 1 the first draw must not be 0 and the second must be 1; for a
    // greeting the target is ignored. The search itself uses up draws, so callers must seed again
    // with the result. If the figure's draws change in order or range, this has to change with
    // them.
    for (uint64_t s = 1; s < 1000; ++s) {
        engine::Random::Seed(s);
        const int action = engine::Random::Range(0, 3);
        const int point = engine::Random::Range(0, 2);
        if ((action != 0) == walk && (!walk || point == target)) return s;
    }
    ADD_FAILURE() << "no seed";
    return 0;
}

// A figure at the origin between point 0 at x = -0.3 and point 1 at x = 0.3, with point 2 as home.
// In curState, 0 is standing, 1 greeting, 2 walking and 3 surprised. The tests step the clock to
// just before and just after each change.
class ManagerControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The clip lengths set the times the tests wait for: a greeting lasts 1 s and a surprise
        // 0.5 s. All the clips loop, so none of them ends by itself and the state change has to
        // come from the control.
        auto controller = engine::AnimatorController::Parse("Figure", R"({"layers": [{"name": "Base Layer",
            "default": "zhanli", "states": [{"name": "zhanli", "length": 1, "loop": true},
            {"name": "dazhaohu", "length": 1, "loop": true}, {"name": "xingzou", "length": 1, "loop": true},
            {"name": "huanghu", "length": 0.5, "loop": true}]}]})", error);
        ASSERT_TRUE(controller) << error;
        auto& page = engine::SceneObject::Create("Page");
        const engine::Vector3 points[] = {{-0.3f, 0, 0}, {0.3f, 0, 0}, {0, 0, 0}};
        for (int i = 0; i < 3; ++i) {
            way[i] = &engine::SceneObject::Create("Point" + std::to_string(i), &page.transform());
            way[i]->transform().SetPosition(points[i]);
        }
        root = &engine::SceneObject::Create("Figure", &page.transform());
        // The figure starts turned by 180 degrees, which lets the walk test tell that it faces
        // this way again once it is home.
        root->transform().SetLocalEulerAngles({0, 180, 0});
        auto& body = engine::SceneObject::Create("Body", &root->transform());
        auto& animator = body.AddComponent<engine::Animator>();
        animator.SetController(controller);
        auto& holder = engine::SceneObject::Create("FigureBody");
        figure = &holder.AddComponent<FigureDouble>();
        figure->SetEnabled(false);  // only its animation switch is used
        figure->animator = &animator;
        // The points and the body are assigned before any frame has run, so the control's first
        // update already finds them.
        control = &root->AddComponent<ManagerControl>();
        for (int i = 0; i < 3; ++i) control->endTf[i] = way[i];
        control->newNpcBase = figure;
    }
    std::string Last() const { return figure->played.empty() ? "" : figure->played.back(); }
    float X() const { return root->transform().Position().x; }

    coretest::CoreWorld world;
    engine::SceneObject* way[3] = {};
    engine::SceneObject* root = nullptr;
    FigureDouble* figure = nullptr;
    ManagerControl* control = nullptr;
};

// The figure stands for 2 s before it acts, so it is checked at 1.9 s and again at 2.1 s. The seed
// sends it to point 1 first, to the right, hence moveDir.x of 1.
TEST_F(ManagerControlTest, AWalkVisitsBothPointsAndHomeThenGreetsAndStandsAgain) {
    const uint64_t seed = SeedFor(true, 1);
    engine::Random::Seed(seed);
    world.Step();
    EXPECT_EQ(control->curState, 0);
    world.Seconds(1.9);
    EXPECT_EQ(control->curState, 0);
    world.Seconds(0.2);
    ASSERT_EQ(control->curState, 2);
    EXPECT_EQ(Last(), "xingzou");
    EXPECT_EQ(control->targetId, 1);
    EXPECT_EQ(control->moveDir.x, 1);
    // Point 1, then point 0, then home; the direction turns at each.
    std::vector<int> targets = {1};
    // The limit of 320 frames ends the loop if the walk never does. A target is noted only when it
    // changes and only while walking, so whatever targetId holds after the walk stays out of the
    // list.
    for (int frame = 0; frame < 32 * 10 && control->curState == 2; ++frame) {
        world.Step();
        if (control->curState == 2 && control->targetId != targets.back()) targets.push_back(control->targetId);
    }
    EXPECT_EQ(targets, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(world.Log().Count("到达目的地！！！！！！！！！"), 3u);
    EXPECT_EQ(control->curState, 0);
    // Home again, the state is already standing while the greeting clip plays, unlike a drawn
    // greeting, which has state 1.
    EXPECT_EQ(Last(), "dazhaohu");
    EXPECT_EQ(root->transform().Position(), control->startPos);
    EXPECT_NEAR(root->transform().LocalEulerAngles().y, 180, 1e-3);
    EXPECT_EQ(control->moveCount, 0);
    // The walk did not count toward the next action.
    const size_t plays = figure->played.size();
    world.Seconds(1.9);
    EXPECT_EQ(figure->played.size(), plays);
    world.Seconds(0.2);
    // Greeting and walking each begin with one clip, so the count rises by one whichever is drawn
    // and no seed is needed here.
    EXPECT_EQ(figure->played.size(), plays + 1);
}

// The greeting starts at about 2 s and its clip lasts 1 s: still greeting after 0.9 s more,
// standing after 1.1 s.
TEST_F(ManagerControlTest, AGreetingPlaysThroughThenStands) {
    engine::Random::Seed(SeedFor(false, 0));
    world.Step();
    world.Seconds(2.0);
    ASSERT_EQ(control->curState, 1);
    EXPECT_EQ(Last(), "dazhaohu");
    world.Seconds(0.9);
    EXPECT_EQ(control->curState, 1);
    world.Seconds(0.2);
    EXPECT_EQ(control->curState, 0);
    EXPECT_EQ(Last(), "zhanli");
    EXPECT_EQ(root->transform().Position(), control->startPos);
}

// The times place each surprise inside its state: 0.5 s is before the first action, 2.2 s is
// within the greeting that runs from 2 to 3 s, and 2.5 s is half a second into the walk.
TEST_F(ManagerControlTest, ASurpriseReturnsToTheStateItInterrupted) {
    struct Case {
        const char* name;
        bool walk;
        double before;  // seconds of the figure's life before the surprise
        int state;
        const char* back;
    } cases[] = {
        {"standing", false, 0.5, 0, "zhanli"},
        {"greeting", false, 2.2, 1, "dazhaohu"},
        {"walking", true, 2.5, 2, "xingzou"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Random::Seed(SeedFor(c.walk, 1));
        world.Step();
        // The walking case needs the figure at its start, with point 1 still ahead of it.
        root->transform().SetPosition(control->startPos);
        world.Seconds(c.before);
        ASSERT_EQ(control->curState, c.state);
        const engine::Vector3 halted = root->transform().Position();
        const int target = control->targetId;
        control->SetCurAnimatorPlay();
        EXPECT_EQ(Last(), "huanghu");
        // Half a second for the surprise to play through, then 0.3 s more.
        world.Seconds(0.7);
        // The surprise holds for 0.5 + 0.3 = 0.8 s, so it is still on at 0.7 s and over at 0.9 s.
        // The figure must not move meanwhile.
        EXPECT_EQ(control->curState, 3);
        EXPECT_EQ(root->transform().Position(), halted);
        world.Seconds(0.2);
        EXPECT_EQ(control->curState, c.state);
        EXPECT_EQ(Last(), c.back);
        EXPECT_EQ(control->targetId, target);
        if (c.walk) {
            world.Step();
            EXPECT_GT(X(), halted.x);  // on toward point 1
        }
        // A greeting interrupted ends as a greeting does.
        if (c.state == 1) {
            // The greeting clip was started afresh on return, so it needs its full second again.
            world.Seconds(1.1);
            EXPECT_EQ(control->curState, 0);
        }
        // The cases share one figure. Clearing state and waiting time makes the next case count
        // its seconds from zero.
        control->curState = 0;
        control->stateWaitTime = 0;
    }
}

// The control brings the way point itself down to the figure's height, which the check on its y
// shows. The figure then stays level, and its target turning to 0 shows that point 1 was reached.
TEST_F(ManagerControlTest, AWayPointAtAnotherHeightIsStillReached) {
    way[1]->transform().SetPosition({0.3f, 0.5f, 0});
    engine::Random::Seed(SeedFor(true, 1));
    world.Step();
    world.Seconds(2.1);
    ASSERT_EQ(control->curState, 2);
    EXPECT_EQ(way[1]->transform().Position().y, 0);
    world.Seconds(1.2);
    EXPECT_EQ(control->targetId, 0);
    EXPECT_NEAR(root->transform().Position().y, 0, 1e-5);
}

}  // namespace
