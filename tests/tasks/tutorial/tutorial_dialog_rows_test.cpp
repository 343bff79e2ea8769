// Dialog rows on the shipped overlay: when a dialog pauses the game, what a tap on a typed text
// leads to (the next dialog at once, the box sliding out before the next step, or the chain
// resting on its row), the row's sound, and a dialog row with no overlay to show it.
#include <gtest/gtest.h>

#include "core/AudioMannager.h"
#include "core/MsgDispatcher.h"
#include "engine/audio/AudioSource.h"
#include "tasks/tutorial/Dialog.h"
#include "tests/tasks/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

using Tutorial::TutorialManager;
using E = GameEvents;

TutorialRow DialogRow(std::string id, std::string next, Cells more = {}) {
    more.push_back({"dialogName", "Mia"});
    more.push_back({"dialogText_English", "Row " + id + " speaks."});
    return {std::move(id), "1", std::move(next), std::move(more)};
}

const std::vector<TutorialRow> kRows = {
    DialogRow("1", "2", {{"savePoint", "1"}, {"trackEvent", "first"}, {"sound", "morning_sound"}}),
    DialogRow("2", "3", {{"savePoint", "2"}, {"trackEvent", "second"}}),
    {"3", "0", "0"},
    DialogRow("5", "0"),
    DialogRow("6", "7"),
    {"7", "0", "0"},
    DialogRow("1000", "4"),
    DialogRow("100", "101"),
    DialogRow("150", "151"),
    DialogRow("350", "351"),
    DialogRow("999", "150"),
};

class TutorialDialogRowsTest : public TutorialTest {
protected:
    // A new player's tutorial with the overlay up and row "1" typed out.
    TutorialManager& Start() {
        EndScene();
        PackOverlay();
        Login(0, kRows);
        TutorialManager& t = MakeScene();
        EXPECT_TRUE(TypedOut("1"));
        return t;
    }
    Tutorial::Dialog* Box() const { return manager ? manager->m_dialog.Get() : nullptr; }
    bool TypedOut(const std::string& row, double seconds = 5) {
        const std::string text = "Row " + row + " speaks.";
        return RealSecondsUntil([&] { return Box() && Box()->m_enableClick && Box()->GetText() == text; }, seconds) >= 0;
    }
};

// A dialog pauses the game from row 4 on while its next row is in the main chain, and in the
// roulette chain's rows; the first rows and the side chains' other dialogs keep it running.
TEST_F(TutorialDialogRowsTest, ADialogPausesByItsRowAndItsNextRow) {
    TutorialManager& t = Start();
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    struct Case {
        const char* row;
        bool paused;
    };
    for (const Case& c : {Case{"5", true}, Case{"6", true}, Case{"1000", true}, Case{"100", false},
                          Case{"150", false}, Case{"350", true}, Case{"999", true}, Case{"2", false}}) {
        SCOPED_TRACE(c.row);
        engine::Time::SetTimeScale(1);
        t.ShowTutorial(c.row);
        EXPECT_EQ(engine::Time::TimeScale(), c.paused ? 0.f : 1.f);
        EXPECT_TRUE(TypedOut(c.row));
    }
}

// A typed dialog whose next row is another dialog: the next text follows at once in the box,
// which stays up, and the first row's save point and analytics event are not sent.
TEST_F(TutorialDialogRowsTest, ATapOnADialogBeforeADialogShowsTheNextAtOnce) {
    TutorialManager& t = Start();
    t.ClickDialog();
    EXPECT_EQ(t.m_curTutorialId, "2");
    EXPECT_TRUE(Box()->m_showing);
    EXPECT_TRUE(TypedOut("2", 1));
    world.Seconds(2);
    EXPECT_TRUE(Sent("7053").empty());
    EXPECT_TRUE(TrackedEvents().empty());
}

// A typed dialog before a step of another kind: the box slides out, then the row's save point
// and analytics event go out, and the next row follows after the wait.
TEST_F(TutorialDialogRowsTest, ATapOnADialogBeforeAStepHidesTheBoxThenSavesAndMovesOn) {
    TutorialManager& t = Start();
    t.ClickDialog();
    ASSERT_TRUE(TypedOut("2"));
    t.ClickDialog();
    EXPECT_FALSE(Box()->m_showing);
    EXPECT_EQ(Box()->GetText(), "");
    const double saved = RealSecondsUntil([&] { return !Sent("7053").empty(); }, 3);
    EXPECT_NEAR(saved, 0.5, 1.0 / 16);
    EXPECT_EQ(Sent("7053"), (std::vector<std::vector<std::string>>{{"7053", "0", "2"}}));
    EXPECT_EQ(TrackedEvents(), std::vector<std::string>{"second"});
    EXPECT_EQ(t.m_curTutorialId, "2");
    EXPECT_NEAR(RealSecondsUntil([&] { return t.m_curTutorialId == "3"; }, 3), 0.5, 1.0 / 16);
    EXPECT_TRUE(TutorialManager::IsTutorial);
}

// A typed dialog whose next id is "0": the game resumes, the box goes, the chain rests on the row.
TEST_F(TutorialDialogRowsTest, ATapOnADialogThatEndsItsChainLeavesItsRowCurrent) {
    TutorialManager& t = Start();
    t.ShowTutorial("5");
    ASSERT_EQ(engine::Time::TimeScale(), 0.f);
    ASSERT_TRUE(TypedOut("5"));
    t.ClickDialog();
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(Box()->m_showing);
    world.Seconds(3);
    EXPECT_EQ(t.m_curTutorialId, "5");
    EXPECT_TRUE(Sent("7053").empty());
    EXPECT_TRUE(TutorialManager::IsTutorial);
}

// A row's sound plays once as it is shown, on the main game's sounds: not while the roulette
// table is open.
TEST_F(TutorialDialogRowsTest, ARowsSoundPlaysAsItIsShown) {
    for (bool roulette : {false, true}) {
        SCOPED_TRACE(roulette ? "roulette open" : "roulette closed");
        TutorialManager& t = Start();
        AudioMannager* audio = AudioMannager::Instance();
        ASSERT_NE(audio, nullptr);
        for (auto& s : audio->audioSourceList)
            if (s) s->Stop();
        GlobalDataManater::Instance().IsOpenLittleGame = roulette;
        t.ShowTutorial("1");
        int playing = 0;
        for (auto& s : audio->audioSourceList)
            if (s && s->isPlaying() && s->clip() && s->clip()->Name() == "morning_sound") ++playing;
        EXPECT_EQ(playing, roulette ? 0 : 1);
    }
}

// A dialog row with its overlay gone fails, and the guard ends the tutorial.
TEST_F(TutorialDialogRowsTest, ADialogWithoutAnOverlayEndsTheTutorial) {
    testsupport::BusRecorder bus{E::Msg_TutorialFinish};
    TutorialManager& t = Start();
    engine::SceneObject::DestroyImmediate(&Box()->gameObject());
    ASSERT_FALSE(t.m_dialog);
    t.ShowTutorial("2");
    EXPECT_TRUE(world.Log().Contains("tutorial error:"));
    EXPECT_FALSE(TutorialManager::IsTutorial);
    EXPECT_EQ(bus.Count(E::Msg_TutorialFinish), 1u);
    world.Seconds(1);
}

// Both ends take the overlay down; a later side chain makes a new one.
TEST_F(TutorialDialogRowsTest, AnEndTakesTheOverlayDownAndASideChainBringsANewOne) {
    TutorialManager& t = Start();
    t.Finish();
    world.Step();
    EXPECT_FALSE(t.m_dialog);
    EXPECT_EQ(engine::SceneObject::Find("tutorialmanager(Clone)"), nullptr);
    t.StartRoutine(t.ShowOxygenTutorial("100"));
    ASSERT_TRUE(TypedOut("100"));
    t.Finish2();
    world.Step();
    EXPECT_FALSE(t.m_dialog);
}

}  // namespace
}  // namespace tutorialtest
