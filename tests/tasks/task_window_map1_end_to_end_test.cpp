// The task window on map 1 end to end, logged in over the scripted game server on the shipped
// content: a player past the tutorial, with the first tasks claimed, opens the window with the
// main screen's task button, claims the first reached task with a tap, and the server's answer
// (the cash, then the finished list) replaces its row with the next task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "engine/ui/Button.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "tasks/MainTaskPane.h"
#include "tasks/TTaskManager.h"
#include "tasks/TaskManagement.h"
#include "tasks/TaskMessageItem.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/facilities/Map1ScreenFixture.h"
#include "world/MapData.h"

namespace {

using Ids = std::vector<std::string>;

class Map1TaskWindow : public map1test::Map1Screen {
protected:
    Map1TaskWindow() {
        Tutorial::TutorialManager::EnableTutorial = true;
        coretest::Json player = snapshot.Field(coretest::Login::playerData);
        player["3"] = "9";
        snapshot.Set(coretest::Login::playerData, player);
        coretest::Json maps = snapshot.Field(coretest::Login::mapData);
        maps[0]["tf"] = coretest::Json::array({"1001", "1002", "1003", "1004"});
        snapshot.Set(coretest::Login::mapData, maps);
    }
    ~Map1TaskWindow() override { Tutorial::TutorialManager::EnableTutorial = false; }

    static Ids RowIds(const TaskManagement& window) {
        Ids out;
        engine::Transform& list = window.contentRt[TaskManagement::kMainTab]->transform();
        for (int i = 0; i < list.ChildCount(); ++i) out.push_back(list.GetChild(i)->gameObject().GetComponent<TaskMessageItem>()->taskId);
        return out;
    }
    static Ids Ids_(const std::vector<TTask>& tasks) {
        Ids out;
        for (const TTask& t : tasks) out.push_back(t.TaskID);
        return out;
    }
};

TEST_F(Map1TaskWindow, TheWindowClaimsAReachedTaskAndShowsTheNextOne) {
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(Tutorial::TutorialManager::IsTutorial);
    world.Seconds(1);  // the scene-start replay has run
    TTaskManager& tasks = *TTaskManager::Instance();
    const Ids shown = Ids_(tasks.GetCurrentShowTask());
    ASSERT_EQ(shown.size(), 6u);
    const std::string claimed = shown.front();
    ASSERT_TRUE(tasks.m_tasks.get(claimed)->IsReached());
    const std::optional<TTask> next = tasks.GetOneTask(tasks.GetCurrentShowTask());
    ASSERT_TRUE(next) << "a seventh task waits";

    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(TapButton(view->taskButton.Get()));
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->taskManagement); }, 5));
    TaskManagement* window = hud->taskManagement.Get();
    world.Step(2);
    ASSERT_EQ(RowIds(*window), shown);
    TaskMessageItem* row = window->contentRt[0]->transform().GetChild(0)->gameObject().GetComponent<TaskMessageItem>();
    ASSERT_TRUE(row->isCanGet);
    EXPECT_TRUE(window->redIcoRt[0]->gameObject().ActiveSelf());

    // The server pays the task's reward into the map's cash and lists the task as finished.
    auto& player = GlobalDataManater::Instance();
    const int counter = player.addId;
    coretest::Json finished = coretest::Json::array({"1001", "1002", "1003", "1004", claimed});
    server.Reply("7026", {{"a00a", "28710", "0", "1", "100", "1#0#98765"}, {"a027", "28710", "1", finished.dump()}});
    ASSERT_TRUE(TapButton(row->getButton.Get()));
    ASSERT_TRUE(TakeInAnswer("7026", 0));
    EXPECT_EQ(ReceivedOf("7026")[0], (std::vector<std::string>{"7026", std::to_string(counter), claimed}));
    EXPECT_EQ(player.addId, counter + 1);
    world.Step();

    Ids expected(shown.begin() + 1, shown.end());
    expected.push_back(next->TaskID);
    EXPECT_EQ(RowIds(*window), expected);
    EXPECT_FALSE(tasks.m_tasks.contains(claimed));
    EXPECT_EQ(player.GetCurMapData()->CashNum, 98765);
    EXPECT_EQ(window->mainTaskPane->GetCurTaskSum(), 6);
    EXPECT_EQ(hud->taskManagement.Get(), window);
}

}  // namespace
