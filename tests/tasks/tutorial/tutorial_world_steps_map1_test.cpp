// The tutorial's world steps on map 1's shipped chain: camera moves that end when the camera
// arrives, the region guide (tap the region, upgrade, close the page) and the construction
// guide (build marker, build button), each reaching its next row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Time.h"
#include "facilities/GoodsProperty.h"
#include "world/CameraController.h"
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

// Rows written by the test into the loaded "Tutorial" table, on map 1 after the main tutorial.
class Map1TutorialRows : public Map1TutorialWorld {
protected:
    struct ExtraRow {
        std::string id, type, nextId, regionId, more = {}, moreValue = {};
    };
    TutorialManager* StartWithRows(const std::vector<ExtraRow>& rows) {
        TutorialManager* t = StartAt(9);
        if (!t) return nullptr;
        auto& helper = Manager::ExcelDataHelper::Instance();
        auto data = std::make_shared<ExcelData>(*helper.excelData());
        for (TableData& table : data->DataArray) {
            if (table.filename != "Tutorial") continue;
            for (const auto& r : rows) {
                RowData row;
                row.id = r.id;
                row.fileName = "Tutorial";
                for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{
                         {"id", r.id}, {"type", r.type}, {"nextId", r.nextId}, {"regionId", r.regionId}})
                    row.Add(k, v);
                if (!r.more.empty()) row.Add(r.more, r.moreValue);
                table.rowList.push_back(std::move(row));
            }
        }
        helper.SetExcelData(std::move(data));
        TutorialManager::IsTutorial = true;
        return t;
    }
    void NextTutorialEvent(TutorialManager& t) {
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent,
                                          {std::any(21), std::any(t.m_customTf)});
    }
};

// A follow row raises its behaviour event on the scripted character, the camera follows it, and
// only the next-step event moves on; a scripted car row (whose model this map's test pools lack)
// logs and still ends on that event.
TEST_F(Map1TutorialRows, FollowAndCarRowsEndOnTheNextStepEvent) {
    TutorialManager* t = StartWithRows({{"901", "3", "902", "", "sendAIEvent", "5"},
                                        {"902", "18", "903", ""},
                                        {"903", "0", "0", ""}});
    ASSERT_NE(t, nullptr);
    CameraController* camera = CameraController::Instance.Get();
    ASSERT_NE(camera, nullptr);
    engine::SceneObject& guest = engine::SceneObject::Create("ScriptedGuest");
    t->m_customTf = engine::Ref<engine::SceneObject>(&guest);
    testsupport::BusRecorder events{GameEvents::Msg_AIActionEvent};
    t->ShowTutorial("901");
    ASSERT_EQ(events.Count(GameEvents::Msg_AIActionEvent), 1u);
    EXPECT_TRUE(camera->IsFollowing());
    // Another behaviour event leaves the step where it is.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent, {std::any(20), std::any(t->m_customTf)});
    for (int i = 0; i < 40; ++i) world.Step();
    EXPECT_EQ(t->m_curTutorialId, "901");
    EXPECT_TRUE(camera->IsFollowing());
    NextTutorialEvent(*t);
    EXPECT_FALSE(camera->IsFollowing());
    ASSERT_TRUE(ReachRow(*t, "902"));
    EXPECT_EQ(events.Count(GameEvents::Msg_AIActionEvent), 3u);  // a car row raises none of its own
    ASSERT_TRUE(world.StepUntil([&] { return world.Log().Contains("the scripted car was not created (row 902)"); }, 3));
    NextTutorialEvent(*t);
    ASSERT_TRUE(ReachRow(*t, "903"));
    EXPECT_TRUE(TutorialManager::IsTutorial);
    engine::SceneObject::DestroyImmediate(&guest);
}

// Rows whose world data is missing end the tutorial with their own log line.
TEST_F(Map1TutorialRows, BadWorldRowsEndTheTutorialWithTheirLogLine) {
    struct Case {
        const char* id;
        const char* log;
    };
    const Case cases[] = {
        {"910", "Tutorial create custom data error!!!"},  // two parts
        {"911", "Tutorial create custom data error!!!"},  // no such behaviour row
        {"912", "Tutorial create custom data error!!!"},  // no way point in that region
        {"920", "Tutorial error:920"},                    // no build marker
    };
    TutorialManager* t = StartWithRows({{"910", "2", "0", "front_desk#2"},
                                        {"911", "2", "0", "front_desk#2#99999999"},
                                        {"912", "2", "0", "no_such_region#2#1001"},
                                        {"920", "5", "0", "no_such_region"}});
    ASSERT_NE(t, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        world.Log().Clear();
        TutorialManager::IsTutorial = true;
        t->ShowTutorial(c.id);
        ASSERT_TRUE(world.StepUntil([&] { return world.Log().Contains(c.log); }, 3));
        EXPECT_FALSE(TutorialManager::IsTutorial);
        EXPECT_EQ(t->m_customTf.Get(), nullptr);
    }
}

// An upgrade row past the allowance with no close button on screen logs, still masks, and moves
// on when a page closes; a camera move to the default view ends on arrival and lights no region.
TEST_F(Map1TutorialRows, CloseWithoutButtonAndDefaultViewReachTheirNextRows) {
    TutorialManager* t = StartWithRows({{"930", "6", "931", "", "num", "0"},
                                        {"931", "7", "932", "0", "cameraSize", "28"},
                                        {"932", "0", "0", ""}});
    ASSERT_NE(t, nullptr);
    t->m_upgradeNum = 0;
    t->ShowTutorial("930");
    EXPECT_TRUE(world.Log().Contains("tutorial could not found the close btn:930"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialCloseUI);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    ASSERT_TRUE(ReachRow(*t, "931"));
    ASSERT_TRUE(ReachRow(*t, "932"));
    // A second close reaches nothing: the subscription ended with the row.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialCloseUI);
    for (int i = 0; i < 60; ++i) world.Step();
    EXPECT_EQ(t->m_curTutorialId, "932");
}

}  // namespace
