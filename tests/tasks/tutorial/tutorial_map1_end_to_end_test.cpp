// Map 1's tutorial end to end on the shipped content: a new player logs in over the scripted
// game server, the overlay comes up with the first row's words, a tap on the screen after each
// text is typed goes on to the next, and the third row's save point reaches the server, whose
// answer moves the player's tutorial index.
#include <gtest/gtest.h>

#include <string>

#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "tasks/tutorial/Dialog.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace {

using Tutorial::TutorialManager;

class Map1Tutorial : public map1test::Map1Screen {
protected:
    Map1Tutorial() {
        TutorialManager::EnableTutorial = true;
        snapshot.Set(coretest::Login::playerData, coretest::Json{{"0", "7"}, {"3", "0"}});
    }
    ~Map1Tutorial() override {
        TutorialManager::EnableTutorial = false;
        TutorialManager::IsTutorial = false;
        engine::Time::SetTimeScale(1);
    }
    static std::string Text(const std::string& row) {
        return Manager::ExcelDataHelper::Instance().GetValue("Tutorial", row, "dialogText_English");
    }
    static Tutorial::Dialog* ShownDialog() {
        TutorialManager* t = TutorialManager::Instance.Get();
        return t ? t->m_dialog.Get() : nullptr;
    }
    bool SentSavePoint() const {
        for (const auto& r : socket->SentRequests())
            if (!r.empty() && r[0] == "7053") return true;
        return false;
    }
    // Each row's text typed out with its speaker and pose, then a tap in the middle of the screen;
    // the game is paused or running as the row says, and no save point has gone out.
    void TapThrough(const std::vector<std::string>& rows, bool paused) {
        TutorialManager* tutorial = TutorialManager::Instance.Get();
        ASSERT_NE(tutorial, nullptr);
        engine::SceneObject* previousPose = nullptr;
        for (const auto& row : rows) {
            SCOPED_TRACE(row);
            ASSERT_TRUE(WaitTyped(row)) << (ShownDialog() ? ShownDialog()->GetText() : std::string("no dialog"));
            EXPECT_EQ(tutorial->m_curTutorialId, row);
            Tutorial::Dialog* dialog = ShownDialog();
            EXPECT_EQ(dialog->m_nameText ? dialog->m_nameText->text : "", "Mia");
            // The row's pose shows beside the box, the one before it no longer.
            const std::string pose = Manager::ExcelDataHelper::Instance().GetValue("Tutorial", row, "roleAction");
            engine::SceneObject* shown = tutorial->m_curActionObj.Get();
            EXPECT_TRUE(shown && shown->ActiveSelf() && "Role/" + shown->Name() == pose) << pose;
            if (previousPose) EXPECT_TRUE(previousPose == shown || !previousPose->ActiveSelf());
            previousPose = shown;
            EXPECT_EQ(engine::Time::TimeScale(), paused ? 0.f : 1.f);
            EXPECT_EQ(Received("7053"), 0u);
            Tap({540, 960});
        }
    }
    // Steps until the dialog shows the whole text of the row and takes a tap.
    bool WaitTyped(const std::string& row) {
        return world.StepUntil([&] {
            Tutorial::Dialog* d = ShownDialog();
            return d && d->m_enableClick && d->GetText() == Text(row);
        }, 10);
    }
};

TEST_F(Map1Tutorial, ANewPlayerTapsTheFirstDialogsThroughAndTheSavePointIsAnswered) {
    server.Reply("7053", {{"a011", "28755", "0", "3", "1"}});
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(TutorialManager::IsTutorial);
    TutorialManager* tutorial = TutorialManager::Instance.Get();
    ASSERT_NE(tutorial, nullptr);
    TapThrough({"1", "2", "3"}, false);  // the first rows keep the game running
    ASSERT_FALSE(HasFatalFailure());

    // The third row's box slides out, its save point goes out with the index the login gave,
    // and the server's answer sets the index.
    ASSERT_TRUE(world.StepUntil([&] { return SentSavePoint(); }, 5));
    EXPECT_NE(ShownDialog(), nullptr);
    EXPECT_FALSE(ShownDialog()->m_showing);
    ASSERT_TRUE(TakeInAnswer("7053", 0));
    EXPECT_EQ(Last("7053"), (std::vector<std::string>{"7053", "0", "1"}));
    EXPECT_EQ(GlobalDataManater::Instance().TutorialIndex, 1);
    ASSERT_TRUE(world.StepUntil([&] { return tutorial->m_curTutorialId == "4"; }, 5));
    EXPECT_TRUE(TutorialManager::IsTutorial);
    EXPECT_EQ(Received("7053"), 1u);
    EXPECT_FALSE(world.Log().Contains("tutorial error:"));
}

// A player who left after the third save point comes back to its resume row, which pauses the
// game and leads on into the chain where the save point left it.
TEST_F(Map1Tutorial, AReturningPlayerResumesAtTheRowOfTheServersIndex) {
    snapshot.Set(coretest::Login::playerData, coretest::Json{{"0", "7"}, {"3", "3"}});
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(TutorialManager::IsTutorial);
    TutorialManager* tutorial = TutorialManager::Instance.Get();
    ASSERT_NE(tutorial, nullptr);
    const std::string next = Manager::ExcelDataHelper::Instance().GetValue("Tutorial", "3000", "nextId");
    TapThrough({"3000", next}, true);
    ASSERT_FALSE(HasFatalFailure());
    const std::string after = Manager::ExcelDataHelper::Instance().GetValue("Tutorial", next, "nextId");
    ASSERT_TRUE(world.StepUntil([&] { return tutorial->m_curTutorialId == after; }, 5));
    EXPECT_TRUE(TutorialManager::IsTutorial);
    EXPECT_EQ(Received("7053"), 0u);
    EXPECT_FALSE(world.Log().Contains("tutorial error:"));
}

}  // namespace
