/*
 * Checks how TTaskManager builds a map's tasks from table rows, counts game events toward them and
 * announces the reached ones. A test installs rows, calls Init, then feeds progress through
 * UpdateTask, bus messages, a server line or the scene-start replay, and reads m_tasks and the
 * recorded toasts back. Tables must be installed and the player's map set before Init, since Init
 * reads both. m_showingReward is the gate shared by the toast tests: while it is set, a newly
 * reached task gets no toast.
 */
#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "tasks/TTaskManager.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using namespace worldtest;

// The kind and param fill the condition row, while target is the count needed and goes into the
// task row.
struct TaskRow {
    const char* id;
    const char* scene;
    int kind;
    const char* param;
    int target;
};

// Tasks of map 1 (and one of map 2), each with a condition row of the same id.
void AddTasks(Tables& t, const std::vector<TaskRow>& rows) {
    for (const TaskRow& r : rows) {
        // Task "11" points at condition row "c11" and pays reward "r11", so a test can tell the
        // three ids apart when it reads them back.
        const std::string cond = std::string("c") + r.id;
        t.Row("SceneTask", r.id,
              {{"scene_id", r.scene}, {"target_count", std::to_string(r.target)}, {"target", cond}, {"reward", std::string("r") + r.id}});
        // The column named target means two things: in SceneTask it holds the condition's row id,
        // here it holds the kind number.
        t.Row("SceneTargetCondition", cond, {{"target", std::to_string(r.kind)}, {"target_param", r.param}});
    }
}

std::vector<std::string> Ids(const std::vector<TTask>& tasks) {
    std::vector<std::string> out;
    for (const TTask& t : tasks) out.push_back(t.TaskID);
    return out;
}

// Ids come out in the map's own iteration order, which the tests rely on being the order of the
// table rows.
std::vector<std::string> Keys(const TTaskManager& m) {
    std::vector<std::string> out;
    for (const auto& [id, task] : m.m_tasks) out.push_back(id);
    return out;
}

class TaskModel : public PlayerStateTest {
protected:
    // Installing comes before Init because Init builds the tasks from the installed tables; a
    // second call in one test replaces the previous set.
    void Load(const std::vector<TaskRow>& rows, const Json& finished = Json::array()) {
        Tables t;
        AddTasks(t, rows);
        t.Install();
        Tasks().Init(finished);
    }
    TTaskManager& Tasks() { return *TTaskManager::Instance(); }
    // The first argument of a toast message must be a TTask held by value; any other type makes
    // any_cast throw and fails the test.
    std::vector<std::string> Toasted() const {
        std::vector<std::string> out;
        for (const auto& e : toasts.entries) out.push_back(std::any_cast<TTask>(e.args.at(0)).TaskID);
        return out;
    }
    void Fire(const char* msg, std::vector<std::any> args = {}) { MsgDispatcher::GetInstance().Fire(msg, args); }

    // Entries pile up over a whole test, so the expected lists name every toast so far unless a
    // test clears them.
    BusRecorder toasts{GameEvents::Msg_ShowTaskReward};
};

// Runs one task per case through a series of events and checks progress, finish state and toast
// count after each one. The condition's kind decides which event types matter: a level condition
// takes types 1 and 2 and keeps the highest, while an amount condition adds 1 for a type 2 event
// but takes type 1 only at amount 1.
TEST_F(TaskModel, EachConditionKindCountsOnlyItsOwnEvents) {
    struct Event {
        int type;
        const char* id;
        int amount;
        int now;  // the progress after it
    };
    struct Case {
        const char* name;
        int kind;
        int target;
        std::vector<Event> events;
        int reachedAt;  // index of the event that reaches the task; -1: never
    } cases[] = {
        {"level keeps the highest", 1, 5, {{1, "A", 3, 3}, {1, "A", 5, 5}, {1, "A", 4, 5}}, 1},
        {"level takes bought facilities and ignores others", 1, 4,
         {{2, "A", 2, 2}, {1, "B", 9, 2}, {3, "A", 9, 2}, {4, "A", 9, 2}, {2, "A", 4, 4}}, 4},
        {"level ids are exact text", 1, 2, {{1, "A ", 3, 0}, {1, "a", 3, 0}, {1, "A", 1, 1}}, -1},
        {"amount: an upgrade past 1 adds nothing, a build adds 1 whatever its level", 2, 3,
         {{1, "A", 1, 1}, {1, "A", 3, 1}, {2, "A", 7, 2}, {2, "B", 1, 2}, {3, "A", 1, 2}, {2, "A", 0, 3}}, 5},
        {"region counts only amount 1", 3, 2, {{3, "R", 2, 0}, {3, "R", 0, 0}, {3, "R", 1, 1}, {2, "R", 1, 1}, {3, "R", 1, 2}}, 4},
        {"cumulative sums and never goes below 0", 4, 10, {{4, "X", 6, 6}, {4, "X", -20, 0}, {5, "X", 9, 0}, {4, "X", 10, 10}}, 3},
        {"produce sums its own kind", 5, 7, {{4, "X", 7, 0}, {5, "X", 3, 3}, {5, "Y", 9, 3}, {5, "X", 4, 7}}, 3},
        {"market sums its own kind", 6, 2, {{6, "X", 1, 1}, {5, "X", 5, 1}, {6, "X", -5, 0}, {6, "X", 2, 2}}, 3},
        {"a sum stops at the largest count", 4, INT_MAX, {{4, "X", INT_MAX, INT_MAX}, {4, "X", INT_MAX, INT_MAX}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The param follows the kind: "R" for 3, "X" from 4 up, otherwise "A". Events with another
        // id in the table are there to miss, such as "B" at 9, which leaves the level at 2.
        Load({{"11", "1", c.kind, c.kind == 3 ? "R" : (c.kind >= 4 ? "X" : "A"), c.target}});
        toasts.entries.clear();
        // The manager is shared by the cases, so the gate is opened by hand; a toast left showing
        // by the case before would hold back this one's.
        Tasks().m_showingReward = false;
        for (size_t i = 0; i < c.events.size(); ++i) {
            SCOPED_TRACE(i);
            Tasks().UpdateTask(c.events[i].type, c.events[i].id, c.events[i].amount);
            const TTask* task = Tasks().m_tasks.get("11");
            ASSERT_NE(task, nullptr);
            // In the cumulative case 6 and then -20 give 0, not -14, so the following 10 is enough
            // by itself to reach the target of 10.
            EXPECT_EQ(task->TaskProgress(), c.events[i].now);
            // Reaching is permanent: from the index reachedAt on, the task must stay finished with
            // exactly one toast. The test for -1 comes first, as every index would otherwise pass
            // the comparison.
            const bool reached = c.reachedAt >= 0 && static_cast<int>(i) >= c.reachedAt;
            EXPECT_EQ(task->IsFinish(), reached);
            EXPECT_EQ(toasts.entries.size(), reached ? 1u : 0u);
        }
    }
}

TEST_F(TaskModel, AReachedTaskIsNoLongerCountedAndStaysUntilTheServerListsIt) {
    Load({{"11", "1", 1, "A", 2}});
    Tasks().UpdateTask(1, "A", 2);
    // A level condition keeps the highest value, so 9 would show up as progress if a reached task
    // were still counted.
    Tasks().UpdateTask(1, "A", 9);
    EXPECT_EQ(Tasks().m_tasks.get("11")->TaskProgress(), 2);
    EXPECT_EQ(Keys(Tasks()), std::vector<std::string>{"11"});
    EXPECT_EQ(Toasted(), std::vector<std::string>{"11"});
}

TEST_F(TaskModel, WorldMessagesDriveTheConditionsAndShortOnesAreIgnored) {
    Tables t;
    AddTasks(t, {{"11", "1", 1, "A", 3}, {"12", "1", 3, "R", 1}, {"13", "1", 2, "B", 2}, {"14", "1", 5, "P", 4}});
    // Load installs task rows only, so the tables are built by hand here to add facility F1 with
    // item "A". That row is what lets an upgrade of F1 to level 3 move task 11 from 2 to 3.
    t.Row("SceneAreaFacility", "F1", {{"regionId", "101"}, {"index", "0"}, {"itemId", "A"}});
    t.Install();
    Tasks().Init(Json::array());
    struct Step {
        const char* msg;
        std::vector<std::any> args;
        // Expected progress of tasks 11 to 14 after the step. The steps share one manager, so each
        // row carries on from the one above it and their order matters.
        int p11, p12, p13, p14;
    } steps[] = {
        {GameEvents::Msg_ModelUpgrade, {std::string("A"), 2, std::string("bar")}, 2, 0, 0, 0},
        {GameEvents::Msg_ModelUpgrade, {std::string("A")}, 2, 0, 0, 0},
        {GameEvents::Msg_ModelUpgrade, {std::string("A"), 0, std::string("parking_area")}, 2, 0, 0, 0},
        // An upgrade names its facility; the condition counts the facility's item.
        {GameEvents::Msg_ModelUpgrade, {std::string("F1"), 3, std::string("front_desk")}, 3, 0, 0, 0},
        {GameEvents::Msg_ModelUpgrade, {std::string("B"), 1}, 3, 0, 1, 0},
        {GameEvents::Msg_BuildRegion, {std::string("R")}, 3, 0, 1, 0},
        {GameEvents::Msg_BuildRegion, {std::string("R"), 1, std::string("bar")}, 3, 1, 1, 0},
        {GameEvents::Msg_UpdateTask, {2, std::string("B")}, 3, 1, 1, 0},
        {GameEvents::Msg_UpdateTask, {2, std::string("B"), 5}, 3, 1, 2, 0},
        {GameEvents::Msg_UpdateTask, {5, std::string("P"), 3}, 3, 1, 2, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.msg) + " " + std::to_string(s.args.size()));
        Fire(s.msg, s.args);
        // The lookups can be dereferenced even after a task is reached, because reaching it does
        // not take it out of the set.
        EXPECT_EQ(Tasks().m_tasks.get("11")->TaskProgress(), s.p11);
        EXPECT_EQ(Tasks().m_tasks.get("12")->TaskProgress(), s.p12);
        EXPECT_EQ(Tasks().m_tasks.get("13")->TaskProgress(), s.p13);
        EXPECT_EQ(Tasks().m_tasks.get("14")->TaskProgress(), s.p14);
    }
    // A wrong argument type is the bus's fault line; the model is untouched.
    Fire(GameEvents::Msg_ModelUpgrade, {std::string("B"), 3.0});
    // The level was sent as a double where the steps send an int. The failure ends as a log entry
    // and Fire returns normally, so the checks go on.
    EXPECT_TRUE(world.Log().Contains("fire error:"));
    EXPECT_EQ(Tasks().m_tasks.get("13")->TaskProgress(), 2);
}

TEST_F(TaskModel, InitTakesTheCurrentMapsRowsInOrderAndDropsTheFinished) {
    const std::vector<TaskRow> rows = {
        {"13", "1", 1, "A", 2}, {"21", "2", 1, "A", 2}, {"11", "1", 2, "B", 1}, {"12", "1", 3, "R", 1}, {"14", "10", 1, "A", 1}};
    // Task 12 is dropped although the list gives its id as a number. Scene "10" must not match map
    // "1", which rules out a prefix match, and 13 stays ahead of 11 because row order counts, not
    // id order.
    Load(rows, Json::parse(R"([12, "21", "99"])"));
    EXPECT_EQ(Keys(Tasks()), (std::vector<std::string>{"13", "11"}));
    const TTask* t = Tasks().m_tasks.get("13");
    ASSERT_EQ(t->TaskConditions.size(), 1u);
    EXPECT_EQ(t->TaskConditions[0].id, "A");
    EXPECT_EQ(t->TaskConditions[0].type, ConditionType::ItemLevel);
    EXPECT_EQ(t->TaskTargetAmount(), 2);
    EXPECT_EQ(t->TaskProgress(), 0);
    EXPECT_FALSE(t->IsFinish());
    EXPECT_EQ(t->RewardId, "r13");
    // The list is kept just as given, with its mix of numbers and texts and with ids that belong
    // to no task of this map.
    EXPECT_EQ(Tasks().m_finishedIdList, Json::parse(R"([12, "21", "99"])"));

    // Another map: its own rows, progress from 0 again.
    Tasks().UpdateTask(1, "A", 5);
    // The map id has to change before Init, which picks rows by it. Task 21 also counts item "A",
    // so its progress of 0 shows that the event just sent for map 1 is not carried over.
    Player().m_mapId = "2";
    Tasks().Init(Json::array());
    EXPECT_EQ(Keys(Tasks()), std::vector<std::string>{"21"});
    EXPECT_EQ(Tasks().m_tasks.get("21")->TaskProgress(), 0);
}

TEST_F(TaskModel, ATaskWithoutRowsKeepsNothing) {
    Tables t;
    // Both cells are bad on purpose: the count is not a number and the target names no condition
    // row.
    t.Row("SceneTask", "11", {{"scene_id", "1"}, {"target_count", "many"}, {"target", "nope"}, {"reward", "5"}});
    t.Install();
    const TTask missing("99", 0);
    EXPECT_EQ(missing.TaskID, "");
    EXPECT_TRUE(missing.TaskConditions.empty());
    EXPECT_EQ(missing.RewardId, "");
    // With no conditions there is nothing left to meet, so an empty task counts as finished at 0
    // of 0.
    EXPECT_TRUE(missing.IsFinish());
    EXPECT_EQ(missing.TaskProgress(), 0);
    EXPECT_EQ(missing.TaskTargetAmount(), 0);

    // A condition row that is missing: a condition that counts nothing, with target 0.
    const TTask noCondition("11", 0);
    EXPECT_TRUE(world.Log().Contains("no SceneTargetCondition row nope"));
    ASSERT_EQ(noCondition.TaskConditions.size(), 1u);
    EXPECT_EQ(noCondition.TaskTargetAmount(), 0);
    EXPECT_EQ(noCondition.RewardId, "5");
}

TEST_F(TaskModel, AMissingTaskTableLeavesNoTasksAndKeepsTheFinishedList) {
    Load({{"11", "1", 1, "A", 2}}, Json::parse("[5]"));
    Tables other;
    other.Row("Config", "1", {{"value", "1"}}).Install();
    // Clearing the log here makes sure the message checked below comes from the second Init.
    world.Log().Clear();
    Tasks().Init(Json::parse("[7]"));
    EXPECT_TRUE(Tasks().m_tasks.empty());
    // The old tasks are gone, yet the list passed in is not taken over: [5] from the first Init
    // stays and [7] is ignored.
    EXPECT_EQ(Tasks().m_finishedIdList, Json::parse("[5]"));
    EXPECT_TRUE(world.Log().Contains("no SceneTask table"));
    // Nothing to count, nothing to list.
    Tasks().UpdateTask(1, "A", 2);
    Tasks().InitTaskProgress();
    EXPECT_TRUE(Tasks().GetCurrentShowTask().empty());
    EXPECT_FALSE(Tasks().GetOneTask({}).has_value());
    EXPECT_TRUE(toasts.entries.empty());
}

TEST_F(TaskModel, TheFinishedListReplyDropsClaimedTasks) {
    Load({{"11", "1", 1, "A", 1}, {"12", "1", 1, "B", 1}, {"13", "1", 1, "C", 1}});
    struct Case {
        const char* name;
        // A raw server line whose fields are parted by carriage returns; the third field is the
        // JSON list of finished ids.
        std::string line;
        std::vector<std::string> left;
        Json kept;
        const char* log;
    } cases[] = {
        {"ids as numbers", "a027\r28710\r[11]", {"12", "13"}, Json::parse("[11]"), nullptr},
        {"ids as texts", "a027\r28710\r[\"11\",\"13\"]", {"12"}, Json::parse(R"(["11","13"])"), nullptr},
        {"ids not in the set change only the list", "a027\r28710\r[\"11\",\"13\",40]", {"12"}, Json::parse(R"(["11","13",40])"), nullptr},
        {"not a list: none sent, the previous list stays", "a027\r28710\r{}", {"12"}, Json::parse(R"(["11","13",40])"), "Socket----:UpdateTaskList"},
        {"too short: ignored", "a027\r28710", {"12"}, Json::parse(R"(["11","13",40])"), "Net_updateTaskList data len error!!!"},
    };
    // Cases build on each other: the first removes 11, the second 13, and the later ones expect
    // only 12 to be left. Reordering them would break the expected values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Log().Clear();
        // Going through the socket rather than calling UpdateTaskList covers the length check and
        // the parsing as well.
        socket->HandleMsg(c.line);
        EXPECT_EQ(Keys(Tasks()), c.left);
        EXPECT_EQ(Tasks().m_finishedIdList, c.kept);
        if (c.log) EXPECT_TRUE(world.Log().Contains(c.log));
    }
    // A table reload rebuilds the set and applies the last list again.
    Tasks().ReloadTask();
    // The tables still hold all three rows, so only the remembered list keeps 11 and 13 from
    // coming back.
    EXPECT_EQ(Keys(Tasks()), std::vector<std::string>{"12"});
}

TEST_F(TaskModel, TheReplayAtSceneStartCountsEveryRegionAndFacilityOnce) {
    Load({{"11", "1", 3, "R1", 1},
          {"12", "1", 2, "I1", 2},
          {"13", "1", 1, "I1", 4},
          {"14", "1", 1, "I2", 3},
          {"15", "1", 3, "R2", 2}});
    auto map = std::make_shared<MapData>();
    for (const char* id : {"R1", "R2"}) {
        auto region = std::make_shared<RegionData>();
        region->RegionId = id;
        map->RegionDatas.push_back(region);
    }
    ItemData a, b, c;
    a.ItemId = "I1", a.Level = 4;
    b.ItemId = "I1", b.Level = 1;
    c.ItemId = "I2", c.Level = 2;
    map->RegionDatas[0]->ItemDatas = {a, b};
    map->RegionDatas[1]->ItemDatas = {c};
    // The replay reads the current map's entry, so the regions and facilities must be stored under
    // its id before InitTaskProgress runs.
    Player().m_mapDataDic["1"] = map;

    Tasks().InitTaskProgress();
    // Region R1 gives 1; two I1 facilities give an amount of 2 whatever their levels; the higher
    // I1 level is 4; I2 stands at 2 of 3; R2 gives 1 of 2.
    const int expect[] = {1, 2, 4, 2, 1};
    int i = 0;
    for (const auto& [id, task] : Tasks().m_tasks) {
        SCOPED_TRACE(id);
        EXPECT_EQ(task.TaskProgress(), expect[i++]);
    }
    // The first reached task in order gets the toast; the others wait in the window.
    EXPECT_EQ(Toasted(), std::vector<std::string>{"11"});
    // The reached tasks 11, 12 and 13 already lead the table, so putting reached ones first
    // changes nothing here.
    EXPECT_EQ(Ids(Tasks().GetCurrentShowTask()), (std::vector<std::string>{"11", "12", "13", "14", "15"}));
}

TEST_F(TaskModel, OneToastAtATimeAndNoneInTheTutorial) {
    Load({{"11", "1", 1, "A", 1}, {"12", "1", 1, "A", 1}, {"13", "1", 1, "B", 1}, {"14", "1", 1, "C", 1}, {"15", "1", 1, "D", 1}});
    // One event reaches two tasks: the first in order is toasted.
    Tasks().UpdateTask(1, "A", 1);
    EXPECT_EQ(Toasted(), std::vector<std::string>{"11"});
    EXPECT_TRUE(Tasks().m_showingReward);
    // While it shows, a newly reached task gets none.
    Tasks().UpdateTask(1, "B", 1);
    EXPECT_EQ(Toasted(), std::vector<std::string>{"11"});
    // The toast's end opens the gate for the next reached task, not for those already passed.
    Fire(GameEvents::Msg_TaskRewardFinish, {Tasks().m_tasks.get("11") ? std::any(*Tasks().m_tasks.get("11")) : std::any()});
    EXPECT_FALSE(Tasks().m_showingReward);
    // Tasks 12 and 13 were reached while the gate was shut and are not made up for when it opens,
    // so the list of toasts does not grow.
    EXPECT_EQ(Toasted(), std::vector<std::string>{"11"});
    Tasks().UpdateTask(1, "C", 1);
    EXPECT_EQ(Toasted(), (std::vector<std::string>{"11", "14"}));
    // A toast that failed must open the gate too, or no later task could be announced.
    Fire(GameEvents::Msg_TaskRewardError);
    EXPECT_FALSE(Tasks().m_showingReward);

    // In the tutorial nothing is toasted and the gate stays open.
    Tutorial::TutorialManager::IsTutorial = true;
    Tasks().UpdateTask(1, "D", 1);
    // The flag is static, so it is put back before the checks; left on, it would silence toasts in
    // whatever runs next.
    Tutorial::TutorialManager::IsTutorial = false;
    EXPECT_EQ(Toasted(), (std::vector<std::string>{"11", "14"}));
    EXPECT_FALSE(Tasks().m_showingReward);
    // The reached tasks all head the list.
    EXPECT_EQ(Ids(Tasks().GetCurrentShowTask()), (std::vector<std::string>{"11", "12", "13", "14", "15"}));

    // The tutorial's end also clears a toast left showing.
    Tasks().m_showingReward = true;
    Fire(GameEvents::Msg_TutorialFinish);
    EXPECT_FALSE(Tasks().m_showingReward);
    // Set again because the first message has just cleared it; each of the two finish messages has
    // to open the gate by itself.
    Tasks().m_showingReward = true;
    Fire(GameEvents::Msg_TutorialFinish2);
    EXPECT_FALSE(Tasks().m_showingReward);
}

TEST_F(TaskModel, ATaskReachedInTheTutorialIsToastedAtTheNextMapStart) {
    Load({{"11", "1", 1, "A", 1}, {"12", "1", 1, "B", 1}});
    auto map = std::make_shared<MapData>();
    auto region = std::make_shared<RegionData>();
    region->RegionId = "R";
    ItemData item;
    item.ItemId = "B";
    item.Level = 1;
    region->ItemDatas = {item};
    map->RegionDatas = {region};
    Player().m_mapDataDic["1"] = map;

    Tutorial::TutorialManager::IsTutorial = true;
    Tasks().InitTaskProgress();
    Tutorial::TutorialManager::IsTutorial = false;
    EXPECT_TRUE(toasts.entries.empty());

    // Init must come before the second replay. It rebuilds task 12 with progress 0; without that,
    // the task would still count as reached, be skipped by the replay and never be toasted.
    Tasks().Init(Player().GetCurMapData()->FinishTasks);
    Tasks().InitTaskProgress();
    EXPECT_EQ(Toasted(), std::vector<std::string>{"12"});
}

TEST_F(TaskModel, TheWindowListsReachedTasksFirstAtMostSix) {
    std::vector<TaskRow> rows;
    const char* ids[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    // Each task counts an item named like its own id with target 1, so one event reaches exactly
    // one task.
    for (const char* id : ids) rows.push_back({id, "1", 1, id, 1});
    Load(rows);
    Tasks().UpdateTask(1, "3", 1);
    Tasks().UpdateTask(1, "7", 1);
    const auto shown = Tasks().GetCurrentShowTask();
    // Reached 3 and 7 come first, then the unreached ones in table order until six are listed,
    // which leaves out 6 and 8.
    EXPECT_EQ(Ids(shown), (std::vector<std::string>{"3", "7", "1", "2", "4", "5"}));

    struct Case {
        const char* name;
        std::vector<std::string> listed;
        const char* next;  // nullptr: none
    } cases[] = {
        {"a reached one not listed comes first", {"3", "1"}, "7"},
        {"then the first not listed", {"3", "7", "1"}, "2"},
        {"the window's own list", Ids(shown), "6"},
        {"every task listed", {"1", "2", "3", "4", "5", "6", "7", "8"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TTask> listed;
        for (const std::string& id : c.listed) listed.push_back(*Tasks().m_tasks.get(id));
        const auto next = Tasks().GetOneTask(listed);
        // Presence is asserted before the value is read below, since an empty optional must not be
        // dereferenced.
        ASSERT_EQ(next.has_value(), c.next != nullptr);
        if (c.next) EXPECT_EQ(next->TaskID, c.next);
    }

    // Seven reached: six listed, in order.
    for (const char* id : ids) Tasks().UpdateTask(1, id, 1);
    // With every task reached the order is plain table order again, and the limit of six cuts off
    // 7 and 8.
    EXPECT_EQ(Ids(Tasks().GetCurrentShowTask()), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

}  // namespace

namespace {

TEST_F(TaskModel, TheNewFacilityCheckCountsALevelEventOnlyAtLevelOne) {
    Load({{"11", "1", 2, "A", 3}, {"12", "1", 1, "A", 5}});
    // Working on copies sends the events straight to the task, past the manager and its toasts.
    // The targets 3 and 5 lie above the highest values used, 2 and 4, so neither task is reached
    // midway.
    TTask amount = *Tasks().m_tasks.get("11");
    TTask level = *Tasks().m_tasks.get("12");
    struct Event {
        int type;
        int amount;
        int amountNow, levelNow;
    } events[] = {{2, 3, 0, 3}, {1, 2, 0, 3}, {1, 1, 1, 3}, {2, 1, 2, 3}, {3, 1, 2, 3}, {2, 4, 2, 4}};
    // Unlike UpdateTask, where a type 2 event adds 1 at any level, CheckNewFinish adds to the
    // amount only at level 1: (2, 3) leaves it at 0 and (2, 1) raises it. The level condition
    // still takes the highest, ending at 4.
    for (const Event& e : events) {
        SCOPED_TRACE(std::to_string(e.type) + "/" + std::to_string(e.amount));
        amount.CheckNewFinish(e.type, "A", e.amount);
        level.CheckNewFinish(e.type, "A", e.amount);
        EXPECT_EQ(amount.TaskProgress(), e.amountNow);
        EXPECT_EQ(level.TaskProgress(), e.levelNow);
    }
}

TEST_F(TaskModel, PendingToastsArePrunedByTheFinishedListAndShownOneByOne) {
    Load({{"11", "1", 1, "A", 1}, {"12", "1", 1, "B", 1}, {"13", "1", 1, "C", 1}});
    // The queue is filled by hand, so the tasks in it need not have been reached.
    for (const char* id : {"11", "12", "13"}) Tasks().m_tempFinishList.push_back(*Tasks().m_tasks.get(id));
    Tasks().UpdateTaskList(Json::parse(R"(["12"])"));
    ASSERT_EQ(Ids(Tasks().m_tempFinishList), (std::vector<std::string>{"11", "13"}));
    Tasks().m_showingReward = true;
    Fire(GameEvents::Msg_TaskRewardFinish);
    EXPECT_EQ(Toasted(), std::vector<std::string>{"11"});
    // Showing the next pending toast keeps the gate shut; it opens only when a finish message
    // finds the queue empty, as the third one below does.
    EXPECT_TRUE(Tasks().m_showingReward);
    Fire(GameEvents::Msg_TaskRewardFinish);
    EXPECT_EQ(Toasted(), (std::vector<std::string>{"11", "13"}));
    Fire(GameEvents::Msg_TaskRewardFinish);
    EXPECT_EQ(Toasted(), (std::vector<std::string>{"11", "13"}));
    EXPECT_FALSE(Tasks().m_showingReward);
    // A rebuild forgets what was pending.
    Tasks().m_tempFinishList.push_back(*Tasks().m_tasks.get("11"));
    Tasks().Init(Json::array());
    EXPECT_TRUE(Tasks().m_tempFinishList.empty());
}

}  // namespace
