/*
 * Raises the task-finished banner through the message bus and follows it from its entry to its
 * removal. The fixture installs small reward and facade tables, Raise fires Msg_ShowTaskReward,
 * and the tests then advance the world's clock to look at slots, position and flags. Two things
 * are shared with the task model: the m_showingReward gate, and Msg_TaskRewardFinish, which
 * reopens it and is recorded in finishes. A last test leaves the banner aside and checks the task
 * red dot against the list of finished tasks.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "support/ShippedContent.h"
#include "tasks/TTaskManager.h"
#include "tasks/TaskFinishHint.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

// The HUD with the shipped banner, raised as the task model raises it.
struct FinishHint : hudtest::HudTest {
    ServiceUpManage* hud = nullptr;

    void SetUp() override {
        assettest::Files files = hudtest::ShippedHudFiles();
        files["Blueprints/taskFinishHint.blueprint"] = testsupport::ShippedContent("Blueprints/taskFinishHint.blueprint");
        PackHud(files);
        hud = &MakeHud();
        ASSERT_TRUE(world.StepUntil([&] { return bool(hud->uiMainInterface); }));
        worldtest::Tables t;
        // Rewards 1 to 3 fill one slot each, 4 fills all three and 5 has an empty diamond cell.
        // Reward 77 and a facade for task 12 are absent on purpose, as the first test asks for
        // both.
        t.Row("TaskReward", "1", {{"id", "1"}, {"zuan", "0"}, {"money", "500"}, {"material", "0"}, {"count", "0"}})
            .Row("TaskReward", "2", {{"id", "2"}, {"zuan", "20"}, {"money", "0"}, {"material", "0"}, {"count", "0"}})
            .Row("TaskReward", "3", {{"id", "3"}, {"zuan", "0"}, {"money", "0"}, {"material", "101"}, {"count", "4"}})
            .Row("TaskReward", "4", {{"id", "4"}, {"zuan", "5"}, {"money", "1200"}, {"material", "102"}, {"count", "2"}})
            .Row("TaskReward", "5", {{"id", "5"}, {"zuan", ""}, {"money", "0"}, {"material", "0"}, {"count", "0"}})
            .Row("SceneTaskFacade", "11", {{"id", "11"}, {"desc_English", "Build the bar"}, {"desc_Chinese", "x"}});
        t.Install();
        // The first call to Instance creates the model, which has to exist before a message is
        // fired for it to react.
        TTaskManager::Instance();  // listening, as in the game
    }

    static TTask Task(const std::string& id, const std::string& reward) {
        TTask t;
        t.TaskID = id;
        t.RewardId = reward;
        return t;
    }
    // Reads the banner straight after Fire with no step between, so it relies on the HUD creating
    // it while the message is handled. The result is null if that failed.
    TaskFinishHint* Raise(const TTask& t) {
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ShowTaskReward, {std::any(t)});
        return hud->taskFinishHint.Get();
    }
    static float X(const TaskFinishHint& h) { return h.rectTf->anchoredPosition.x; }
    static bool SlotShown(const TaskFinishHint& h, int i) { return h.rewardTypeRt.at(i)->gameObject().ActiveSelf(); }
    // The slot's second child carries the amount. This reads it even when the slot is hidden, so
    // tests can check that unused slots stay empty.
    static std::string SlotText(const TaskFinishHint& h, int i) {
        return h.rewardTypeRt.at(i)->transform().GetChild(1)->gameObject().GetComponent<engine::Text>()->text;
    }
    // The task each "Msg_TaskRewardFinish" carried; "" for none.
    std::vector<std::string> Finishes() const {
        std::vector<std::string> out;
        for (const auto& e : finishes.entries)
            out.push_back(e.args.empty() ? "" : std::any_cast<TTask>(e.args[0]).TaskID);
        return out;
    }

    testsupport::BusRecorder finishes{GameEvents::Msg_TaskRewardFinish};
};

TEST_F(FinishHint, TheRewardRowPicksTheSlotsAndTheFacadeTheDescription) {
    // A slot is hidden by a "0" in its cell. An empty cell is not "0", so reward 5 shows the
    // diamond slot with no text, and a missing row shows all three slots empty.
    struct Case {
        const char* name;
        const char* task;
        const char* reward;
        bool cash, diamond, material;
        const char* cashText;
        const char* diamondText;
        const char* materialText;
        const char* desc;
    } cases[] = {
        {"cash only", "11", "1", true, false, false, "500", "", "", "Build the bar"},
        {"diamonds only", "11", "2", false, true, false, "", "20", "", "Build the bar"},
        {"material shows its count", "11", "3", false, false, true, "", "", "4", "Build the bar"},
        {"all three", "12", "4", true, true, true, "1200", "5", "2", ""},
        {"an empty cell counts as given", "11", "5", false, true, false, "", "", "", "Build the bar"},
        {"no reward row: all three, empty", "11", "77", true, true, true, "", "", "", "Build the bar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskFinishHint* h = Raise(Task(c.task, c.reward));
        ASSERT_TRUE(h);
        world.Step();  // the banner starts
        EXPECT_EQ(SlotShown(*h, 0), c.cash);
        EXPECT_EQ(SlotShown(*h, 1), c.diamond);
        EXPECT_EQ(SlotShown(*h, 2), c.material);
        EXPECT_EQ(SlotText(*h, 0), c.cashText);
        EXPECT_EQ(SlotText(*h, 1), c.diamondText);
        EXPECT_EQ(SlotText(*h, 2), c.materialText);
        EXPECT_EQ(h->presentationText->text, c.desc);
        EXPECT_EQ(h->curTask.TaskID, c.task);
        // The old banner must be gone before the next case raises its own; the step carries out
        // the destruction.
        engine::SceneObject::Destroy(&h->gameObject());
        world.Step();
    }
    // Both gaps in the tables leave the banner usable but are logged, the reward by its id and the
    // facade by its task.
    EXPECT_TRUE(world.Log().Contains("no TaskReward row 77"));
    EXPECT_TRUE(world.Log().Contains("no SceneTaskFacade row for task 12"));
}

TEST_F(FinishHint, SlidesInStaysTwoSecondsAndSlidesOutAsTheTaskModelsGateReopens) {
    TTaskManager& tasks = *TTaskManager::Instance();
    tasks.m_showingReward = true;  // as the model sets it when it raises the toast
    TaskFinishHint* h = Raise(Task("11", "1"));
    ASSERT_TRUE(h);
    const engine::Ref<TaskFinishHint> ref(h);
    const float startX = X(*h);
    // The banner starts at x 1429 and rests at -65, so sliding in means that x falls.
    EXPECT_FLOAT_EQ(startX, 1429);
    world.Seconds(0.15);
    // Caught halfway: after 0.15 seconds x lies strictly between start and rest, and taps aren't
    // accepted yet.
    EXPECT_LT(X(*h), startX);
    EXPECT_GT(X(*h), -65);
    EXPECT_FALSE(h->isOnClick);
    // A tap while it slides in does nothing.
    h->getButton->Click();
    EXPECT_TRUE(finishes.entries.empty());
    world.Seconds(0.25);
    EXPECT_FLOAT_EQ(X(*h), -65);
    EXPECT_TRUE(h->isOnClick);
    // A tap while settled ends the toast for the model; the banner stays and keeps counting.
    world.Seconds(1);
    h->getButton->Click();
    EXPECT_EQ(Finishes(), std::vector<std::string>{"11"});
    EXPECT_FALSE(tasks.m_showingReward);
    EXPECT_FALSE(h->isLeave);
    // This makes 1.9 seconds since the banner was seen settled, and the next 0.2 take it past the
    // two-second stay. The earlier tap must not have shortened or restarted that time.
    world.Seconds(0.9);
    EXPECT_FALSE(h->isLeave);
    EXPECT_FLOAT_EQ(X(*h), -65);
    world.Seconds(0.2);  // two seconds after it settled
    EXPECT_TRUE(h->isLeave);
    // A tap while it slides out does nothing.
    h->getButton->Click();
    EXPECT_EQ(Finishes(), std::vector<std::string>{"11"});
    world.Seconds(0.4);
    EXPECT_FALSE(ref);
    // The tap's message carried task 11; the one sent as the banner leaves carries no task and is
    // recorded as "".
    EXPECT_EQ(Finishes(), (std::vector<std::string>{"11", ""}));
}

TEST_F(FinishHint, ARefusedClaimSendsItOutAtOnceAndOnlyOnce) {
    struct Case {
        const char* name;
        double after;  // seconds since it was raised
    } cases[] = {{"while sliding in", 0.1}, {"while settled", 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder lives as long as the test, so the first case's entries would otherwise
        // spoil the second's comparison.
        finishes.entries.clear();
        TaskFinishHint* h = Raise(Task("11", "1"));
        ASSERT_TRUE(h);
        const engine::Ref<TaskFinishHint> ref(h);
        world.Seconds(c.after);
        const float from = X(*h);
        // Closes the gate by hand, since Raise fires the message without the model, so that the
        // check below can see it reopen.
        TTaskManager::Instance()->m_showingReward = true;
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TaskRewardError);
        EXPECT_TRUE(h->isLeave);
        EXPECT_FALSE(TTaskManager::Instance()->m_showingReward);
        EXPECT_EQ(Finishes(), std::vector<std::string>{"11"});
        // A second call while leaving must do nothing; another finish message would show up in the
        // list below.
        h->ErrorMoveDes();  // already leaving
        EXPECT_EQ(Finishes(), std::vector<std::string>{"11"});
        world.Seconds(0.1);
        // The exit continues to the left from wherever the banner was, halfway in or at rest,
        // without first going to its resting place.
        EXPECT_LT(X(*h), from);
        world.Seconds(0.3);
        EXPECT_FALSE(ref);
        EXPECT_EQ(Finishes(), (std::vector<std::string>{"11", ""}));
    }
}

}  // namespace

namespace {

TEST_F(FinishHint, AFinishedListThatEmptiesTheMapsTasksHidesTheTaskRedDot) {
    worldtest::Tables t;
    // Two tasks on map 1 that share one condition row, so the map runs out of tasks only when both
    // 11 and 12 are finished.
    t.Row("SceneTask", "11", {{"scene_id", "1"}, {"target_count", "1"}, {"target", "c"}, {"reward", "1"}})
        .Row("SceneTask", "12", {{"scene_id", "1"}, {"target_count", "1"}, {"target", "c"}, {"reward", "1"}})
        .Row("SceneTargetCondition", "c", {{"target", "1"}, {"target_param", "A"}});
    t.Install();
    TTaskManager& tasks = *TTaskManager::Instance();
    // Starts with an empty list, so both tasks are open before the first case.
    tasks.Init(worldtest::Json::array());
    engine::SceneObject& dot = hud->uiMainInterface->taskRedDotIco->gameObject();
    struct Case {
        const char* name;
        const char* list;
        bool dotShown;
    } cases[] = {
        {"one task left", R"(["11"])", true},
        {"ids of no task", R"(["40", 41])", true},
        {"the last task claimed", R"(["11", "12"])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switched on before each case, so a hidden dot afterwards is the work of UpdateTaskList
        // and not left from an earlier round.
        dot.SetActive(true);
        tasks.UpdateTaskList(worldtest::Json::parse(c.list));
        EXPECT_EQ(dot.ActiveSelf(), c.dotShown);
    }
}

}  // namespace
