// Achievements on map 1, logged in over the scripted game server on the shipped content: the
// main screen's task button opens the task window, its third tab shows the current group, a
// reached sub-achievement is claimed by a tap, and once all are claimed the group's own
// reward, after which the next group of the map slides in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "startup/LoadingHubWindow.h"
#include "tasks/AccomplishTaskPage.h"
#include "tasks/TaskManagement.h"
#include "tasks/TaskMessageItem.h"
#include "world/MapData.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace {

using Ids = std::vector<std::string>;

class Map1Achievements : public map1test::Map1Screen {
protected:
    static Ids RowIds(const AccomplishTaskPage& page) {
        Ids ids;
        for (const auto& r : page.Rows())
            if (const TaskMessageItem* item = r.Get()) ids.push_back(item->GetId());
        return ids;
    }
    static TaskMessageItem* Row(const AccomplishTaskPage& page, const std::string& id) {
        for (const auto& r : page.Rows())
            if (TaskMessageItem* item = r.Get(); item && item->GetId() == id) return item;
        return nullptr;
    }
    static bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }
    // The spinner of an awaited request covers the screen until its answer is in.
    bool SpinnerGone() {
        return world.StepUntil([] { return !LoadingHubWindow::Instance().IsShowing(); }, 5);
    }
};

TEST_F(Map1Achievements, AReachedAchievementAndThenItsGroupAreClaimed) {
    // Group 1: 101 and 102 claimed, 103 (three staff) reached; the other counters are low.
    snapshot.Set(coretest::Login::achieveData,
                 R"({"G":[],"R":[101,102],"A":{"1":{"v":{"1":"6","2":"25","3":"3","4":"1"}}}})");
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    // The map load's market request holds the spinner over the screen until it is answered.
    ASSERT_TRUE(TakeInAnswer("703d", 0));
    ASSERT_TRUE(SpinnerGone());
    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_NE(view, nullptr);

    ASSERT_TRUE(TapButton(view->taskButton.Get()));
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->taskManagement); }, 5));
    TaskManagement* window = hud->taskManagement.Get();
    world.Step(2);
    ASSERT_EQ(window->labelPageBut.size(), 3u);
    ASSERT_TRUE(TapButton(window->labelPageBut[2].Get()));
    world.Seconds(0.3);
    AccomplishTaskPage* page = window->accomplishTask.Get();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->groupContentId, "1");
    EXPECT_EQ(RowIds(*page), (Ids{"103", "101", "102"}));
    EXPECT_EQ(page->groupProgress->text, "(2/3)");
    ASSERT_EQ(window->redIcoRt.size(), 3u);
    EXPECT_TRUE(Shown(&window->redIcoRt[2]->gameObject()));
    EXPECT_TRUE(Shown(page->noFinishEff.Get())) << "the effect shows on its tab";

    // The claim of 103: the server books its cash, then sends the claimed list.
    TaskMessageItem* staff = Row(*page, "103");
    ASSERT_NE(staff, nullptr);
    server.Reply("7055", {{"a00a", "28757", "0", "1", "100", "1#0#987654"}, {"a055", "28757", "[101,102,103]"}});
    const size_t claims = Answered("7055");
    ASSERT_TRUE(SpinnerGone());
    ASSERT_TRUE(TapButton(staff->getButton.Get()));
    ASSERT_TRUE(TakeInAnswer("7055", claims));
    EXPECT_EQ(ReceivedOf("7055"), (std::vector<Ids>{{"7055", "103"}}));
    world.Step();
    EXPECT_TRUE(Shown(staff->alreadyReceivedIco.Get()));
    EXPECT_FALSE(Shown(&staff->getButton->gameObject()));
    EXPECT_EQ(*GlobalDataManater::Instance().FinishSubAchieves, (std::vector<int>{101, 102, 103}));
    EXPECT_FALSE(Shown(&page->groupProgress->gameObject())) << "all claimed: the group claim instead";
    EXPECT_TRUE(page->getButton->interactable);

    // The group claim: the server books the reward and reports group 1 finished.
    server.Reply("7054", {{"a00a", "28756", "0", "2", "100", "1#0#992654", "3", "0#0#270"}, {"a054", "28756", "[1]"}});
    const size_t groups = Answered("7054");
    ASSERT_TRUE(SpinnerGone());
    ASSERT_TRUE(TapButton(page->getButton.Get()));
    ASSERT_TRUE(TakeInAnswer("7054", groups));
    EXPECT_EQ(ReceivedOf("7054"), (std::vector<Ids>{{"7054", "1"}}));
    world.Seconds(0.4);
    EXPECT_EQ(page->groupContentId, "2");
    EXPECT_EQ(RowIds(*page), (Ids{"201", "202", "203"}));
    EXPECT_EQ(page->groupProgress->text, "(0/3)");
    EXPECT_FALSE(page->isRefresh);
    EXPECT_EQ(GlobalDataManater::Instance().GetCurMapData()->CurAchieveGroup()->GroupId, 2);
    EXPECT_FALSE(world.Log().Contains("has no page AccomplishTaskPage"));
}

}  // namespace
