// The simple task list: rows added and removed by task events, stacked below the row
// template, the content growing to hold them and shrinking back; each row's condition and
// reward lines, and its updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tasks/TTaskManager.h"
#include "tasks/UITaskItem.h"
#include "tasks/UITaskItemProcess.h"
#include "tasks/UITaskItemReward.h"
#include "tasks/UITaskPanel.h"
#include "tests/world/WorldFixture.h"

namespace {

// Creates a named child under the parent and returns its Text, so the fixture can wire a
// component's text field to it in one expression. The text is left unset, which the empty-row test
// relies on when it expects a blank task name.
engine::Text& PanelText(const std::string& name, engine::Transform& parent) {
    auto& o = engine::SceneObject::Create(name, &parent);
    o.AddComponent<engine::RectTransform>();
    return o.AddComponent<engine::Text>();
}

// A panel laid out as its asset is: "Image/Content" holding the hidden row template "Item",
// itself holding hidden condition and reward line templates.
struct TaskPanelTest : worldtest::PlayerStateTest {
    UITaskPanel* panel = nullptr;
    engine::RectTransform* content = nullptr;

    // Builds the hierarchy from the outside in and adds the panel last, because the panel looks
    // for "Image/Content" and its template there; a panel that finds no content logs and shows no
    // rows.
    void SetUp() override {
        auto& root = engine::SceneObject::Create("TaskPanel");
        root.AddComponent<engine::RectTransform>();
        auto& image = engine::SceneObject::Create("Image", &root.transform());
        image.AddComponent<engine::RectTransform>();
        auto& list = engine::SceneObject::Create("Content", &image.transform());
        content = &list.AddComponent<engine::RectTransform>();
        // The height of 250 is the floor the content shrinks back to. It holds two rows of 100, so
        // the third row is the first to make it grow.
        content->sizeDelta = {400, 250};

        auto& row = engine::SceneObject::Create("Item", &list.transform());
        row.AddComponent<engine::RectTransform>().sizeDelta = {400, 100};
        // The offset (10, -30) is where the first row is expected; later rows keep x = 10 and go
        // down by the template's height of 100.
        row.transform().SetLocalPosition({10, -30, 0});
        auto& item = row.AddComponent<UITaskItem>();
        item.taskName = &PanelText("Name", row.transform());
        item.caption = &PanelText("Caption", row.transform());
        item.buttonText = &PanelText("ButtonText", row.transform());

        auto& processLine = engine::SceneObject::Create("Process", &row.transform());
        processLine.AddComponent<engine::RectTransform>();
        // The first condition line appears at this position and the next ones go down by 20 each:
        // 40, 20, 0. The reward template below uses the same y in its own column at x = 200.
        processLine.transform().SetLocalPosition({5, 40, 0});
        auto& process = processLine.AddComponent<UITaskItemProcess>();
        process.id = &PanelText("Id", processLine.transform());
        process.now = &PanelText("Now", processLine.transform());
        process.target = &PanelText("Target", processLine.transform());
        processLine.SetActive(false);
        item.process = &process;

        auto& rewardLine = engine::SceneObject::Create("Reward", &row.transform());
        rewardLine.AddComponent<engine::RectTransform>();
        rewardLine.transform().SetLocalPosition({200, 40, 0});
        auto& reward = rewardLine.AddComponent<UITaskItemReward>();
        reward.id = &PanelText("Id", rewardLine.transform());
        reward.amount = &PanelText("Amount", rewardLine.transform());
        rewardLine.SetActive(false);
        item.reward = &reward;
        // The template stays a child of the content while hidden, so child counts must subtract
        // it, and the rows made for tasks have to end up active on their own.
        row.SetActive(false);

        panel = &root.AddComponent<UITaskPanel>();
        world.Step();
    }

    // Stores the task in the manager's map under its id without telling the panel. A row appears
    // only once Add sends the event, so call this first when the row should have data.
    static TTask Task(const std::string& id, std::vector<TaskCondition> conditions, std::vector<TaskReward> rewards = {}) {
        TTask t;
        t.TaskID = id;
        t.TaskName = "Name " + id;
        t.Caption = "Caption " + id;
        t.TaskConditions = std::move(conditions);
        t.TaskRewards = std::move(rewards);
        TTaskManager::Instance()->m_tasks[id] = t;
        return t;
    }
    // Only the id is filled in; the row gets its name, conditions and rewards from the manager's
    // map.
    static TaskEventArgs Event(const std::string& taskId) {
        TaskEventArgs e;
        e.taskID = taskId;
        return e;
    }
    // Calls the panel's handler directly with an empty first argument, then runs one frame so that
    // checks see the settled row and layout.
    void Add(const std::string& id) {
        panel->AddItem({}, Event(id));
        world.Step();
    }
    void Remove(const std::string& id) {
        panel->RemoveItem({}, Event(id));
        world.Step();
    }
    // Gives null both when the id has no entry and when the entry's reference is empty.
    UITaskItem* Row(const std::string& id) const {
        const engine::Ref<UITaskItem>* row = panel->dictionary.get(id);
        return row ? row->Get() : nullptr;
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& [id, row] : panel->dictionary) ids.push_back(id);
        return ids;
    }
    // Rows on screen: the content's children less the template.
    int Shown() const { return content->transform().ChildCount() - 1; }
    // Dereferences the row unchecked, so assert that Row(id) is not null before calling this.
    float RowY(const std::string& id) const { return Row(id)->transform().LocalPosition().y; }
};

}  // namespace

TEST_F(TaskPanelTest, RowsStackBelowTheTemplateAndTheContentGrowsThenShrinksBack) {
    // Both values are taken from the template and the content as SetUp sized them, before any row
    // is added.
    EXPECT_EQ(panel->itemHeight, 100.f);
    EXPECT_EQ(panel->contentSize, (engine::Vector2{400, 250}));
    for (const char* id : {"11", "12", "13"}) Task(id, {{"1", 0, 1, ConditionType::ItemLevel}});

    // The steps share one panel, so each expectation depends on all the steps before it and their
    // order matters.
    const struct Step {
        bool add;
        const char* id;
        std::vector<std::string> ids;
        std::vector<float> ys;  // of the rows in order
        // Expected height is the larger of 250 and 100 per row: two rows need 200 and stay at 250,
        // three need 300. The -30 offset of the first row is not added.
        float height;
    } steps[] = {
        {true, "11", {"11"}, {-30}, 250},
        {true, "12", {"11", "12"}, {-30, -130}, 250},
        {true, "13", {"11", "12", "13"}, {-30, -130, -230}, 300},
        {false, "99", {"11", "12", "13"}, {-30, -130, -230}, 300},  // not shown: nothing changes
        {false, "12", {"11", "13"}, {-30, -130}, 250},
        {true, "11", {"11", "13"}, {-30, -130}, 250},  // shown once
        {false, "11", {"13"}, {-30}, 250},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.add ? "add " : "remove ") + s.id);
        s.add ? Add(s.id) : Remove(s.id);
        EXPECT_EQ(Ids(), s.ids);
        EXPECT_EQ(Shown(), static_cast<int>(s.ids.size()));
        for (size_t k = 0; k < s.ids.size(); ++k) {
            ASSERT_NE(Row(s.ids[k]), nullptr);
            EXPECT_TRUE(Row(s.ids[k])->gameObject().ActiveSelf());
            EXPECT_EQ(RowY(s.ids[k]), s.ys[k]);
            EXPECT_EQ(Row(s.ids[k])->transform().LocalPosition().x, 10.f);
        }
        EXPECT_EQ(content->sizeDelta, (engine::Vector2{400, s.height}));
    }
}

TEST_F(TaskPanelTest, ARowShowsALinePerConditionAndRewardAndFollowsUpdates) {
    // Two conditions share the id "301" on purpose: each must get its own line, and an update by
    // id must reach both.
    Task("21",
         {{"301", 2, 5, ConditionType::ItemLevel}, {"302", 0, 1, ConditionType::ItemLevel},
          {"301", 1, 3, ConditionType::ItemLevel}},
         {{1, 20}, {2, 1500}, {3, 2.5}});
    Add("21");
    UITaskItem* row = Row("21");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->task.TaskID, "21");
    EXPECT_EQ(row->taskName->text, "Name 21");
    EXPECT_EQ(row->caption->text, "Caption 21");

    struct Line {
        std::string id, now, target;
        float y;
    };
    const std::vector<Line> conditions = {{"301", "2", "5", 40}, {"302", "0", "1", 20}, {"301", "1", "3", 0}};
    ASSERT_EQ(row->processText.size(), conditions.size());
    for (size_t k = 0; k < conditions.size(); ++k) {
        SCOPED_TRACE(k);
        UITaskItemProcess* line = row->processText[k].Get();
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->gameObject().ActiveSelf());
        EXPECT_EQ(line->transform().Parent(), &row->transform());
        EXPECT_EQ(line->id->text, conditions[k].id);
        EXPECT_EQ(line->now->text, conditions[k].now);
        EXPECT_EQ(line->target->text, conditions[k].target);
        EXPECT_EQ(line->transform().LocalPosition(), (engine::Vector3{5, conditions[k].y, 0}));
    }
    // The numeric reward kinds 1, 2 and 3 show as names, and amounts print without padding zeros,
    // so 2.5 stays "2.5".
    const std::vector<std::pair<std::string, std::string>> rewards = {{"Diamond", "20"}, {"Cash", "1500"}, {"Gold", "2.5"}};
    ASSERT_EQ(row->rewardText.size(), rewards.size());
    for (size_t k = 0; k < rewards.size(); ++k) {
        SCOPED_TRACE(rewards[k].first);
        UITaskItemReward* line = row->rewardText[k].Get();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->id->text, rewards[k].first);
        EXPECT_EQ(line->amount->text, rewards[k].second);
        EXPECT_EQ(line->transform().LocalPosition(), (engine::Vector3{200, 40 - 20.f * k, 0}));
    }
    // The templates stay hidden.
    EXPECT_FALSE(row->process->gameObject().ActiveSelf());
    EXPECT_FALSE(row->reward->gameObject().ActiveSelf());

    row->Modify("301", 4);
    EXPECT_EQ(row->processText[0]->now->text, "4");
    EXPECT_EQ(row->processText[1]->now->text, "0");
    EXPECT_EQ(row->processText[2]->now->text, "4");
    // An id that no line carries must be ignored.
    row->Modify("999", 7);
    EXPECT_EQ(row->processText[1]->now->text, "0");

    row->Finish(true);
    EXPECT_EQ(row->buttonText->text, "完成了");
    row->Finish(false);
    EXPECT_EQ(row->buttonText->text, "未完成");
}

// No test here stores a task "77", so the lookup fails. The row is still created and listed in the
// dictionary.
TEST_F(TaskPanelTest, ATaskTheModelDoesNotHoldGetsAnEmptyRowAndALogLine) {
    world.Log().Clear();
    Add("77");
    ASSERT_NE(Row("77"), nullptr);
    EXPECT_TRUE(world.Log().Contains("UITaskItem: no active task 77"));
    EXPECT_TRUE(Row("77")->processText.empty());
    EXPECT_EQ(Row("77")->taskName->text, "");
}

TEST_F(TaskPanelTest, APanelWithoutItsContentLogsAndShowsNothing) {
    auto& bare = engine::SceneObject::Create("BarePanel");
    bare.AddComponent<engine::RectTransform>();
    world.Log().Clear();
    UITaskPanel& other = bare.AddComponent<UITaskPanel>();
    world.Step();
    EXPECT_TRUE(world.Log().Contains("UITaskPanel: no content \"Image/Content\""));
    // The task does exist in the manager, so the dictionary can stay empty only because the
    // content is absent.
    Task("31", {});
    other.AddItem({}, Event("31"));
    EXPECT_TRUE(other.dictionary.empty());
    // Nothing is asserted afterwards; the call only has to return normally for an id that was
    // never shown.
    other.RemoveItem({}, Event("31"));
}
