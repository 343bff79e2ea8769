// The tutorial's step machine on rows that wait (kind 0) or fail, so that each case shows the
// chain itself: when the first row comes, how a completed row saves and moves on, the resume
// rows, the two ends, the side chains and the guard.
#include <gtest/gtest.h>

#include "core/MsgDispatcher.h"
#include "hud/ServiceUpManage.h"
#include "world/RegionData.h"
#include "tests/tasks/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

using Tutorial::TutorialManager;
using E = GameEvents;

// A chain of rows that wait for their step to be completed from outside.
const std::vector<TutorialRow> kWaitingRows = {
    {"1", "0", "2"},
    {"2", "0", "0"},
    {"3000", "0", "0"},
    {"4000", "0", "0"},
    {"5", "0", "-1", {{"savePoint", "2"}, {"trackEvent", "tutorial_five"}, {"nextDelay", "1"}}},
    {"150", "0", "-1", {{"savePoint", "7"}}},
    {"8", "0", "9"},
    {"9", "0", "0"},
    {"10", "0", "11"},
    {"11", "0", "0"},
    {"100", "0", "101"},
    {"101", "0", "0"},
    {"200", "0", "201"},
    {"201", "0", "0"},
    {"300", "0", "0"},
    {"400", "0", "0"},
    {"60", "0", "61"},  // its next row is missing
    {"160", "0", "161"},
};

class TutorialMachineTest : public TutorialTest {
protected:
    TutorialManager& Start(int index, const std::vector<TutorialRow>& rows = kWaitingRows, const std::string& map = "1",
                           int frontDeskStaff = 2) {
        EndScene();
        PackOverlay();
        Login(index, rows, map, frontDeskStaff);
        TutorialManager& t = MakeScene();
        world.Step();
        return t;
    }
    // A step completed from outside: the roulette's chip message completes the current row.
    void CompleteStep() { MsgDispatcher::GetInstance().Fire(E::Msg_TutorialRouletteChip); }
};

// A new player gets the first row 0.2 s after the overlay template arrived, a returning one the
// resume row of the server's index 1.2 s after it; past index 8 or on another map nothing loads.
TEST_F(TutorialMachineTest, FirstRowAndResumeRowComeAtTheirTimes) {
    struct Case {
        int index;
        const char* map;
        bool enable;
        const char* row;  // nullptr: no tutorial
        double seconds;
    };
    const Case cases[] = {
        {0, "1", true, "1", 0.2},
        {3, "1", true, "3000", 1.2},
        {9, "1", true, nullptr, 0},
        {0, "2", true, nullptr, 0},
        {0, "1", false, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " on map " + c.map + (c.enable ? "" : " switched off"));
        EndScene();
        PackOverlay();
        Login(c.index, kWaitingRows, c.map, 2, c.enable);
        EXPECT_EQ(TutorialManager::IsTutorial, c.row != nullptr);
        MakeScene();
        const double loaded = SecondsUntilLog("Tutorial InitDialog", 3);
        if (!c.row) {
            EXPECT_LT(loaded, 0);
            EXPECT_FALSE(world.Log().Contains("tutorialType:"));
            continue;
        }
        ASSERT_GE(loaded, 0);
        const double shown = SecondsUntilLog(std::string("tutorialType:None id:") + c.row, 3);
        EXPECT_NEAR(shown, c.seconds, 1.0 / 32 + 1e-6);
        EXPECT_EQ(manager->m_curTutorialId, c.row);
        EXPECT_TRUE(TutorialManager::IsTutorial);
    }
}

// An index without its resume row ends the tutorial at once, as its end does.
TEST_F(TutorialMachineTest, AnIndexWithoutResumeRowEndsTheTutorial) {
    testsupport::BusRecorder bus{E::Msg_TutorialFinish};
    Start(5);
    EXPECT_GE(SecondsUntilLog("no resume row 5000", 3), 0);
    EXPECT_FALSE(TutorialManager::IsTutorial);
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), 1);
    EXPECT_EQ(bus.Count(E::Msg_TutorialFinish), 1u);
    EXPECT_FALSE(world.Log().Contains("tutorialType:"));
    world.Seconds(2);
    EXPECT_TRUE(manager->m_curTutorialId.empty());
}

// A completed row sends its save point with the index the server gave and its analytics event,
// then its next row follows after its delay plus 0.5 s of real time, paused or not; "-1" ends
// the tutorial, with "Msg_TutorialFinish" only for a row of the main chain.
TEST_F(TutorialMachineTest, ACompletedRowSavesAndEndsAfterItsDelay) {
    struct Case {
        const char* row;
        const char* save;
        const char* track;  // nullptr: none
        double delay;
        size_t finishMessages;
    };
    const Case cases[] = {{"5", "2", "tutorial_five", 1.5, 1}, {"150", "7", nullptr, 0.5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        testsupport::BusRecorder bus{E::Msg_TutorialFinish, E::Msg_TutorialFinish2};
        TutorialManager& t = Start(4);
        ASSERT_GE(SecondsUntilLog("tutorialType:None id:4000", 3), 0);
        t.ShowTutorial(c.row);
        engine::Time::SetTimeScale(0);
        CompleteStep();
        EXPECT_EQ(Sent("7053"), (std::vector<std::vector<std::string>>{{"7053", "4", c.save}}));
        EXPECT_EQ(TrackedEvents(), c.track ? std::vector<std::string>{c.track} : std::vector<std::string>{});
        EXPECT_TRUE(TutorialManager::IsTutorial);
        const double ended = RealSecondsUntil([] { return !TutorialManager::IsTutorial; }, 4);
        EXPECT_NEAR(ended, c.delay, 1.0 / 32 + 1e-6);
        EXPECT_EQ(bus.Count(E::Msg_TutorialFinish), c.finishMessages);
        EXPECT_EQ(bus.Count(E::Msg_TutorialFinish2), 0u);
        EXPECT_EQ(engine::Time::TimeScale(), 1.f);
        EXPECT_EQ(Sent("7053").size(), 1u);
    }
}

// The next row is read when the wait ends, and the region box goes off as a step whose next row
// is "9", "24" or "43" completes; other next rows keep it.
TEST_F(TutorialMachineTest, TheRegionBoxGoesOffBeforeRowsNineTwentyFourAndFortyThree) {
    std::vector<TutorialRow> rows = kWaitingRows;
    rows.push_back({"23", "0", "24"});
    rows.push_back({"24", "0", "0"});
    rows.push_back({"42", "0", "43"});
    rows.push_back({"43", "0", "0"});
    struct Case {
        const char* row;
        const char* next;
        bool boxAfter;
    };
    for (const Case& c : {Case{"8", "9", false}, Case{"23", "24", false}, Case{"42", "43", false},
                          Case{"10", "11", true}}) {
        SCOPED_TRACE(c.row);
        TutorialManager& t = Start(0, rows);
        ASSERT_GE(SecondsUntilLog("tutorialType:None id:1", 2), 0);
        t.ShowTutorial(c.row);
        ShowRegionBox();
        CompleteStep();
        EXPECT_EQ(RegionBoxShown(), c.boxAfter);
        EXPECT_GE(RealSecondsUntil([&] { return t.m_curTutorialId == c.next; }, 2), 0.5);
        EXPECT_TRUE(TutorialManager::IsTutorial);
    }
}

// A step completed twice shows its next row once; an end cancels a next row still waiting.
TEST_F(TutorialMachineTest, TheNextRowComesOnceAndNeverAfterAnEnd) {
    TutorialManager& t = Start(0);
    ASSERT_GE(SecondsUntilLog("tutorialType:None id:1", 2), 0);
    CompleteStep();
    world.Step(4);
    t.ShowNextTutorial();
    world.Seconds(2);
    EXPECT_EQ(t.m_curTutorialId, "2");
    EXPECT_EQ(world.Log().Count("tutorialType:None id:2"), 1u);
    EXPECT_FALSE(world.Log().Contains("tutorialType:None id:0"));

    t.ShowTutorial("10");
    t.ShowNextTutorial();
    t.Finish();
    world.Seconds(2);
    EXPECT_EQ(t.m_curTutorialId, "10");
    EXPECT_FALSE(TutorialManager::IsTutorial);
}

// A row that cannot be shown ends the tutorial through the guard: the error is logged, the
// tutorial ends as if completed, and "Msg_TutorialFinish" follows only while the last row shown
// (an empty one reads as 0) belongs to the main chain.
TEST_F(TutorialMachineTest, TheGuardEndsTheTutorialOnARowThatCannotBeShown) {
    struct Case {
        const char* from;  // the row shown before; "" for none
        const char* missing;
        size_t finishMessages;
    };
    for (const Case& c : {Case{"60", "61", 1}, Case{"160", "161", 0}, Case{"", "", 1}}) {
        SCOPED_TRACE(std::string("after \"") + c.from + "\"");
        testsupport::BusRecorder bus{E::Msg_TutorialFinish};
        TutorialManager& t = Start(0);
        ASSERT_GE(SecondsUntilLog("tutorialType:None id:1", 2), 0);
        bus.entries.clear();
        t.m_curTutorialId = c.from;
        t.m_nextTutorialId = c.missing;
        t.ShowTutorial(c.missing);
        EXPECT_TRUE(world.Log().Contains(std::string("tutorial error:no row \"") + c.missing + "\""));
        EXPECT_FALSE(TutorialManager::IsTutorial);
        EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), 1);
        EXPECT_EQ(bus.Count(E::Msg_TutorialFinish), c.finishMessages);
        EXPECT_EQ(t.m_curTutorialId, c.from);
        world.Seconds(1);
    }
}

// The roulette's round finishing completes the current row and tells the server; with no row
// shown the guard ends the tutorial.
TEST_F(TutorialMachineTest, TheRouletteRoundEndIsSentAndMovesOn) {
    testsupport::BusRecorder bus{E::Msg_TutorialFinish};
    TutorialManager& t = Start(0);
    ASSERT_GE(SecondsUntilLog("tutorialType:None id:1", 2), 0);
    MsgDispatcher::GetInstance().Fire(E::Msg_TutorialRouletteFinish);
    EXPECT_EQ(Sent("7035"), (std::vector<std::vector<std::string>>{{"7035", "0"}}));
    EXPECT_GE(RealSecondsUntil([&] { return t.m_curTutorialId == "2"; }, 2), 0.5);
    MsgDispatcher::GetInstance().Fire(E::Msg_TutorialRouletteFinish);
    EXPECT_EQ(Sent("7035").size(), 1u);  // unsubscribed after the first

    MsgDispatcher::GetInstance().Fire(E::Msg_TutorialRouletteClose);
    EXPECT_FALSE(TutorialManager::IsTutorial);
    EXPECT_EQ(bus.Count(E::Msg_TutorialFinish), 1u);
}

// The manager's object going away while a step completes: logged, and the tutorial ends.
TEST_F(TutorialMachineTest, AManagerDestroyedMidStepEndsTheTutorial) {
    testsupport::BusRecorder bus{E::Msg_TutorialFinish};
    TutorialManager& t = Start(0);
    ASSERT_GE(SecondsUntilLog("tutorialType:None id:1", 2), 0);
    engine::SceneObject::Destroy(&t.gameObject());
    CompleteStep();
    EXPECT_TRUE(world.Log().Contains("tutorial obj destroyed!!!"));
    EXPECT_FALSE(TutorialManager::IsTutorial);
    EXPECT_EQ(bus.Count(E::Msg_TutorialFinish), 1u);
    world.Seconds(2);
    EXPECT_FALSE(TutorialManager::Instance);
    EXPECT_FALSE(world.Log().Contains("tutorialType:None id:2"));
}

// The side chains start only while no tutorial runs on map 1, 1 s of game time after their
// message (the front desk's with exactly one day-shift receptionist); a refused start keeps
// listening, a started one stops.
TEST_F(TutorialMachineTest, SideChainsStartUnderTheirConditions) {
    struct Case {
        const char* name;
        const char* message;
        int frontDeskStaff;
        bool tutorialRuns;
        const char* map;
        const char* row;  // nullptr: refused
    };
    const Case cases[] = {
        {"oxygen", E::Msg_TutorialStartOxygen, 2, false, "1", "100"},
        {"oxygen in the tutorial", E::Msg_TutorialStartOxygen, 2, true, "1", nullptr},
        {"oxygen on map 2", E::Msg_TutorialStartOxygen, 2, false, "2", nullptr},
        {"front desk", E::Msg_TutorialFrontDeskEmploy, 1, false, "1", "200"},
        {"front desk with two", E::Msg_TutorialFrontDeskEmploy, 2, false, "1", nullptr},
        {"front desk in the tutorial", E::Msg_TutorialFrontDeskEmploy, 1, true, "1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialManager& t = Start(9, kWaitingRows, c.map, c.frontDeskStaff);
        TutorialManager::IsTutorial = c.tutorialRuns;
        MsgDispatcher::GetInstance().Fire(c.message);
        EXPECT_EQ(MsgDispatcher::GetInstance().Check(c.message, &t), c.row == nullptr);
        if (!c.row) {
            world.Seconds(2);
            EXPECT_EQ(TutorialManager::IsTutorial, c.tutorialRuns);
            EXPECT_TRUE(t.m_curTutorialId.empty());
            EXPECT_FALSE(t.m_tutorialOxygen);
        } else {
            EXPECT_TRUE(TutorialManager::IsTutorial);
            EXPECT_EQ(t.m_tutorialOxygen, std::string(c.row) == "100");
            engine::Time::SetTimeScale(0);  // the entry waits in game time
            world.Seconds(2);
            EXPECT_TRUE(t.m_curTutorialId.empty());
            engine::Time::SetTimeScale(1);
            EXPECT_NEAR(SecondsUntilLog(std::string("tutorialType:None id:") + c.row, 3), 1.0, 1.0 / 32 + 1e-6);
        }
    }
}

// The oxygen trigger while the main tutorial runs waits: once that tutorial has ended, the same
// message starts the oxygen chain in the same scene.
TEST_F(TutorialMachineTest, AnOxygenTriggerRefusedDuringTheTutorialStartsItsChainLater) {
    TutorialManager& t = Start(0);
    ASSERT_GE(SecondsUntilLog("tutorialType:None id:1", 2), 0);
    MsgDispatcher::GetInstance().Fire(E::Msg_TutorialStartOxygen);
    world.Seconds(2);
    EXPECT_EQ(t.m_curTutorialId, "1");
    EXPECT_FALSE(t.m_tutorialOxygen);
    t.Finish();
    ASSERT_FALSE(TutorialManager::IsTutorial);
    MsgDispatcher::GetInstance().Fire(E::Msg_TutorialStartOxygen);
    EXPECT_TRUE(TutorialManager::IsTutorial);
    EXPECT_TRUE(t.m_tutorialOxygen);
    EXPECT_GE(SecondsUntilLog("tutorialType:None id:100", 2), 0);
}

// The entries that nothing calls start their chains the same way, after their own waits.
TEST_F(TutorialMachineTest, TheRouletteCardAndServerEntriesStartTheirRows) {
    struct Case {
        const char* name;
        engine::Routine (TutorialManager::*entry)();
        const char* row;
        double seconds;
    };
    const Case cases[] = {{"roulette", &TutorialManager::StartRouletteTutorial, "300", 1.0},
                          {"card", &TutorialManager::StartCardTutorial, "400", 1.0},
                          {"server", &TutorialManager::ShowServerTutorial, "200", 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialManager& t = Start(9);
        ASSERT_FALSE(TutorialManager::IsTutorial);
        t.StartRoutine((t.*c.entry)());
        EXPECT_TRUE(TutorialManager::IsTutorial);
        EXPECT_NEAR(SecondsUntilLog(std::string("tutorialType:None id:") + c.row, 4), c.seconds, 1.0 / 32 + 1e-6);
    }
}

// A side tutorial's end: the region guide's messages are dropped, the map takes taps again and
// the game runs; no preference is written and the lower interface is left alone.
TEST_F(TutorialMachineTest, ASideTutorialEndsWithItsOwnMessage) {
    testsupport::BusRecorder bus{E::Msg_TutorialFinish, E::Msg_TutorialFinish2};
    TutorialManager& t = Start(9, kWaitingRows, "1", 1);
    MsgDispatcher::GetInstance().Fire(E::Msg_TutorialFrontDeskEmploy);
    ASSERT_GE(SecondsUntilLog("tutorialType:None id:200", 3), 0);
    for (const char* msg : {E::Msg_TutorialSelectItem, E::Msg_upgradeSuccess, E::Msg_TutorialClickStaffeBtn,
                            E::Msg_employSuccess})
        MsgDispatcher::GetInstance().Subscribe(msg, &t);
    ShowRegionBox();
    engine::Time::SetTimeScale(0);
    t.Finish2();
    EXPECT_FALSE(TutorialManager::IsTutorial);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(RegionBoxShown());
    EXPECT_EQ(bus.Count(E::Msg_TutorialFinish2), 1u);
    EXPECT_EQ(bus.Count(E::Msg_TutorialFinish), 0u);
    EXPECT_FALSE(engine::Prefs::HasKey("Tutorial"));
    for (const char* msg : {E::Msg_TutorialSelectItem, E::Msg_upgradeSuccess, E::Msg_TutorialClickStaffeBtn,
                            E::Msg_employSuccess})
        EXPECT_FALSE(MsgDispatcher::GetInstance().Check(msg, &t)) << msg;
    EXPECT_TRUE(MsgDispatcher::GetInstance().Check(E::Msg_TutorialStartOxygen, &t));
}

// The scene's end takes the manager off every message it listens to.
TEST_F(TutorialMachineTest, TheSceneEndUnsubscribesEverything) {
    TutorialManager& t = Start(0);
    ASSERT_GE(SecondsUntilLog("tutorialType:None id:1", 2), 0);
    EXPECT_TRUE(MsgDispatcher::GetInstance().Check(E::Msg_updateMapValue, &t));
    IMsgReceiver* receiver = &t;
    engine::SceneObject::DestroyImmediate(&t.gameObject());
    for (const char* msg : {E::Msg_updateMapValue, E::Msg_TutorialStartOxygen, E::Msg_TutorialOpenCardShop})
        EXPECT_FALSE(MsgDispatcher::GetInstance().Check(msg, receiver)) << msg;
    EXPECT_FALSE(TutorialManager::Instance);
    MsgDispatcher::GetInstance().Fire(E::Msg_TutorialRouletteChip);
    world.Step(40);
}

}  // namespace
}  // namespace tutorialtest
