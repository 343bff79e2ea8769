// Map 1's main tasks end to end, logged in over the scripted game server on the shipped
// content: a player past the tutorial, whose claimed tasks the server lists, upgrades the
// restaurant's kitchen by taps; the server's answer reaches the kitchen task, whose banner
// slides in with its reward and slides out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "facilities/GoodsAttribute.h"
#include "facilities/GoodsProperty.h"
#include "hud/ServiceUpManage.h"
#include "support/BusRecorder.h"
#include "tasks/TTaskManager.h"
#include "tasks/TaskFinishHint.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace {

class Map1MainTasks : public map1test::Map1Screen {
protected:
    Map1MainTasks() {
        // Past the tutorial, with the tasks its map already meets claimed.
        Tutorial::TutorialManager::EnableTutorial = true;
        coretest::Json player = snapshot.Field(coretest::Login::playerData);
        player["3"] = "9";
        snapshot.Set(coretest::Login::playerData, player);
        coretest::Json maps = snapshot.Field(coretest::Login::mapData);
        maps[0]["tf"] = coretest::Json::array({"1001", "1002", "1003", "1004", "1006", "1007", "1008", "1012"});
        snapshot.Set(coretest::Login::mapData, maps);
    }
    ~Map1MainTasks() override { Tutorial::TutorialManager::EnableTutorial = false; }

    static std::vector<std::string> Ids(const std::vector<TTask>& tasks) {
        std::vector<std::string> out;
        for (const TTask& t : tasks) out.push_back(t.TaskID);
        return out;
    }

    testsupport::BusRecorder toasts{GameEvents::Msg_ShowTaskReward, GameEvents::Msg_TaskRewardFinish};
};

TEST_F(Map1MainTasks, AKitchenUpgradeAnsweredByTheServerReachesItsTaskAndTheBannerShows) {
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(Tutorial::TutorialManager::IsTutorial);
    world.Seconds(1);  // the scene-start replay has run
    TTaskManager& tasks = *TTaskManager::Instance();
    const std::vector<std::string> open = {"1005", "1009", "1010", "1011"};
    ASSERT_EQ(Ids(tasks.GetCurrentShowTask()), open);
    EXPECT_EQ(tasks.m_tasks.get("1005")->TaskProgress(), 1);
    EXPECT_EQ(toasts.Count(GameEvents::Msg_ShowTaskReward), 0u);

    // The restaurant's panel, its service tab, the kitchen (selected first) up to level 2.
    GoodsProperty* panel = nullptr;
    GoodsAttribute* kitchen = nullptr;
    ASSERT_NO_FATAL_FAILURE(RaiseTheKitchen(*hud, panel, kitchen));

    // The model hears of the new level a moment later; the task is reached and toasted.
    ASSERT_TRUE(world.StepUntil([&] { return toasts.Count(GameEvents::Msg_ShowTaskReward) > 0; }, 5));
    const auto* raised = toasts.First(GameEvents::Msg_ShowTaskReward);
    EXPECT_EQ(std::any_cast<TTask>(raised->args.at(0)).TaskID, "1005");
    EXPECT_TRUE(tasks.m_tasks.get("1005")->IsFinish());
    EXPECT_EQ(Ids(tasks.GetCurrentShowTask()), open);  // reached first, then the rest in order
    EXPECT_TRUE(tasks.m_showingReward);

    TaskFinishHint* banner = hud->taskFinishHint.Get();
    ASSERT_NE(banner, nullptr);
    const engine::Ref<TaskFinishHint> ref(banner);
    world.Seconds(0.5);
    EXPECT_TRUE(banner->isOnClick);
    EXPECT_TRUE(banner->gameObject().ActiveInHierarchy());
    EXPECT_EQ(banner->presentationText->text, "Upgrade the restaurant's kitchen to level 2");
    EXPECT_FALSE(banner->rewardTypeRt[0]->gameObject().ActiveSelf());
    EXPECT_FALSE(banner->rewardTypeRt[1]->gameObject().ActiveSelf());
    ASSERT_TRUE(banner->rewardTypeRt[2]->gameObject().ActiveSelf());
    EXPECT_EQ(banner->rewardTypeRt[2]->transform().GetChild(1)->gameObject().GetComponent<engine::Text>()->text, "5");
    // Settled on the screen.
    const engine::Rect r = banner->rectTf->ScreenRect();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, engine::Screen::Width());
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.y + r.height, engine::Screen::Height());

    // Two seconds on, it slides out and the model may toast again.
    ASSERT_TRUE(world.StepUntil([&] { return !ref; }, 5));
    EXPECT_FALSE(tasks.m_showingReward);
    EXPECT_EQ(toasts.Count(GameEvents::Msg_TaskRewardFinish), 1u);
    EXPECT_EQ(toasts.Count(GameEvents::Msg_ShowTaskReward), 1u);
}

}  // namespace
