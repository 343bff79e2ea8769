// The tutorial's world steps on map 1's shipped chain: camera moves that end when the camera
// arrives, the region guide (tap the region, upgrade, close the page) and the construction
// guide (build marker, build button), each reaching its next row.
#include <gtest/gtest.h>

#include <string>

#include "core/ExcelDataHelper.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Time.h"
#include "facilities/GoodsProperty.h"
#include "tasks/tutorial/Dialog.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace {

using Tutorial::TutorialManager;

class Map1TutorialWorld : public map1test::Map1Screen {
protected:
    Map1TutorialWorld() { TutorialManager::EnableTutorial = true; }
    ~Map1TutorialWorld() override {
        TutorialManager::EnableTutorial = false;
        TutorialManager::IsTutorial = false;
        engine::Time::SetTimeScale(1);
    }
    // Logs in at the tutorial index and waits for the resume row's dialog.
    TutorialManager* StartAt(int index) {
        snapshot.Set(coretest::Login::playerData, coretest::Json{{"0", "7"}, {"3", std::to_string(index)}});
        if (!LoadScreen()) return nullptr;
        return TutorialManager::Instance.Get();
    }
    // Taps the dialog of the row once its text is typed out.
    bool TapDialog(TutorialManager& t, const std::string& row) {
        const bool typed = world.StepUntil([&] {
            Tutorial::Dialog* d = t.m_dialog.Get();
            return t.m_curTutorialId == row && d && d->m_enableClick &&
                   d->GetText() == Manager::ExcelDataHelper::Instance().GetValue("Tutorial", row, "dialogText_English");
        }, 10);
        if (typed) Tap({540, 960});
        return typed;
    }
    bool ReachRow(TutorialManager& t, const std::string& row, double seconds = 6) {
        return world.StepUntil([&] { return t.m_curTutorialId == row; }, seconds);
    }
};

// The front desk: the camera flies to it (kind 7), the region tap opens its area panel (kind 4),
// one upgrade is allowed (kind 6), the second upgrade row points at the close button, and closing
// the page moves on with the row's save point.
TEST_F(Map1TutorialWorld, TheFrontDeskGuideFliesTapsUpgradesAndCloses) {
    TutorialManager* t = StartAt(1);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(TapDialog(*t, "1000"));
    ASSERT_TRUE(ReachRow(*t, "4"));
    // The camera's arrival ends the camera move.
    ASSERT_TRUE(ReachRow(*t, "5"));
    ASSERT_TRUE(TapDialog(*t, "5"));
    ASSERT_TRUE(ReachRow(*t, "6"));
    ASSERT_TRUE(world.StepUntil([&] { return t->_openRegion; }, 5));
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    EXPECT_EQ(t->_regionId, "front_desk");
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->goodsProperty);

    // A tap anywhere opens the region's area panel and shows the upgrade row.
    Tap({540, 960});
    EXPECT_FALSE(t->_openRegion);
    ASSERT_TRUE(ReachRow(*t, "7"));
    ASSERT_TRUE(hud->goodsProperty);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    EXPECT_EQ(t->m_upgradeNum, 1);
    EXPECT_EQ(t->m_curUpgradeIndex, 0);

    // The slot's tap and the confirmed upgrade move on to the next upgrade row, which finds the
    // allowance used and waits for the page to close.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialSelectItem);
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_upgradeSuccess, {std::any(std::string("front_desk")), std::any(0)});
    EXPECT_EQ(t->m_curUpgradeIndex, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    ASSERT_TRUE(ReachRow(*t, "8"));
    EXPECT_EQ(Received("7053"), 0u);
    // Further slot taps and upgrades no longer reach the guide.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_upgradeSuccess, {std::any(std::string("front_desk")), std::any(0)});
    EXPECT_EQ(t->m_curUpgradeIndex, 1);
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialCloseUI);
    ASSERT_TRUE(ReachRow(*t, "9"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);  // the dialog row pauses again
    EXPECT_TRUE(world.StepUntil([&] { return Received("7053") == 1u; }, 5));
    EXPECT_EQ(Last("7053"), (std::vector<std::string>{"7053", "1", "2"}));
    EXPECT_FALSE(world.Log().Contains("tutorial error:"));
    EXPECT_FALSE(world.Log().Contains("does nothing yet"));
}

// The bar: the camera goes to the default view (kind 7 with region "0"), the build marker's tap
// opens the construction page (kind 5) and the page's close after the build moves on (kind 17).
TEST_F(Map1TutorialWorld, TheBarIsBuiltThroughItsMarkerAndTheBuildButton) {
    TutorialManager* t = StartAt(4);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(TapDialog(*t, "4000"));
    ASSERT_TRUE(TapDialog(*t, "20"));
    ASSERT_TRUE(ReachRow(*t, "21"));
    ASSERT_TRUE(ReachRow(*t, "22"));
    ASSERT_TRUE(world.StepUntil([&] { return t->_openBuildPage; }, 5));
    EXPECT_EQ(t->_buildRegionName, "bar");
    EXPECT_NE(t->_buildTipsTf.Get(), nullptr);
    EXPECT_EQ(t->m_showFingerTf.Get(), t->_buildTipsTf.Get());

    Tap({540, 960});
    EXPECT_FALSE(t->_openBuildPage);
    ASSERT_TRUE(ReachRow(*t, "23"));
    EXPECT_NE(engine::SceneObject::Find("BuildingAreaPage(Clone)"), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialCloseUI);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    ASSERT_TRUE(ReachRow(*t, "24"));
    EXPECT_TRUE(world.StepUntil([&] { return Received("7053") == 1u; }, 5));
    EXPECT_EQ(Last("7053"), (std::vector<std::string>{"7053", "4", "5"}));
    EXPECT_FALSE(world.Log().Contains("tutorial error:"));
}

// The side chains end on a finger: the oxygen chain allows exactly one upgrade and points at the
// upgrade button, the hiring chain shows the fixed hire cut-out with the game running; the next
// tap anywhere ends the side tutorial.
struct SideChainCase {
    const char* start;   // the message that starts the side chain
    const char* first;   // its dialog row
    const char* guide;   // its region row
    const char* last;    // its last row
    const char* finger;  // the page's message that leads to the last highlight
    bool oxygen;
};

class Map1TutorialSideChain : public Map1TutorialWorld {
protected:
    void Run(const SideChainCase& c) {
        TutorialManager* t = StartAt(9);  // the main tutorial is over
        ASSERT_NE(t, nullptr);
        ASSERT_FALSE(TutorialManager::IsTutorial);
        testsupport::BusRecorder ended{GameEvents::Msg_TutorialFinish2};
        MsgDispatcher::GetInstance().Fire(c.start);
        ASSERT_TRUE(TapDialog(*t, c.first));
        ASSERT_TRUE(ReachRow(*t, c.guide));
        ASSERT_TRUE(world.StepUntil([&] { return t->_openRegion; }, 5));
        Tap({540, 960});
        ASSERT_TRUE(ReachRow(*t, c.last));
        EXPECT_EQ(engine::Time::TimeScale(), 0.f);
        if (c.oxygen) {
            EXPECT_EQ(t->m_curUpgradeIndex, 2);
            EXPECT_EQ(t->m_upgradeNum, 3);
        } else {
            EXPECT_EQ(t->m_curEmployIndex, 0);
        }
        MsgDispatcher::GetInstance().Fire(c.finger);
        EXPECT_EQ(engine::Time::TimeScale(), 1.f);
        EXPECT_FALSE(t->m_tutorialOxygen);
        if (!c.oxygen) EXPECT_EQ(t->m_curEmployIndex, 1);
        ASSERT_TRUE(world.StepUntil([&] { return t->AutoHideFingerByClick; }, 5));
        EXPECT_TRUE(TutorialManager::IsTutorial);
        EXPECT_EQ(ended.Count(GameEvents::Msg_TutorialFinish2), 0u);
        Tap({540, 960});
        EXPECT_FALSE(TutorialManager::IsTutorial);
        EXPECT_EQ(ended.Count(GameEvents::Msg_TutorialFinish2), 1u);
        EXPECT_FALSE(world.Log().Contains("tutorial error:"));
    }
};

TEST_F(Map1TutorialSideChain, TheOxygenChainEndsOnTheTapAfterTheUpgradeButtonsFinger) {
    Run({GameEvents::Msg_TutorialStartOxygen, "100", "101", "102", GameEvents::Msg_TutorialSelectItem, true});
}

TEST_F(Map1TutorialSideChain, TheHiringChainEndsOnTheTapAfterTheHireCutOut) {
    Run({GameEvents::Msg_TutorialFrontDeskEmploy, "200", "201", "202", GameEvents::Msg_TutorialClickStaffeBtn, false});
}

}  // namespace
