// Map 1's shipped tutorial from its first row to its end, logged in over the scripted game
// server as a new player: dialogs are tapped on the screen once typed, region and build steps
// are tapped where the tutorial waits for a tap, close buttons and the order board are tapped,
// and the slot, production and construction steps end with the messages
// their pages send. The server answers every save point, and the chain ends with the finish.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "tasks/tutorial/Dialog.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/facilities/Map1ScreenFixture.h"
#include "world/RegionData.h"

namespace {

using Tutorial::TutorialManager;
using E = GameEvents;

class Map1TutorialRun : public map1test::Map1Screen {
protected:
    Map1TutorialRun() {
        TutorialManager::EnableTutorial = true;
        snapshot.Set(coretest::Login::playerData, coretest::Json{{"0", "7"}, {"3", "0"}});
        // A new player's board holds the tutorial's order (the shipped "Cost" row 1000 names order 1).
        coretest::Json maps = snapshot.Field(coretest::Login::mapData);
        maps[0]["O"]["R"] = coretest::Json::array({coretest::Json{{"o", "1"}, {"v", 0}}});
        snapshot.Set(coretest::Login::mapData, maps);
        // The two loaves the order asks for (the kitchen's products of the production steps).
        snapshot.Set(coretest::Login::materialData, coretest::Json{{"1", coretest::Json{{"C", coretest::Json{{"201", 2}}}}}});
    }
    ~Map1TutorialRun() override {
        TutorialManager::EnableTutorial = false;
        TutorialManager::IsTutorial = false;
        engine::Time::SetTimeScale(1);
    }
    static std::string Cell(const std::string& row, const char* column) {
        return Manager::ExcelDataHelper::Instance().GetValue("Tutorial", row, column);
    }
    ServiceUpManage* hud_ = nullptr;
    static engine::Button* ButtonAt(ServiceUpManage& hud, const std::string& path) {
        engine::Transform* t = hud.transform().Find(path);
        return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    }
    static void Fire(const char* msg, const std::vector<std::any>& args = {}) { MsgDispatcher::GetInstance().Fire(msg, args); }
    // Steps until the row is no longer the current one (or the tutorial is over).
    bool Leaves(TutorialManager& t, const std::string& row, double seconds = 10) {
        return world.StepUntil([&] { return t.m_curTutorialId != row || !TutorialManager::IsTutorial; }, seconds);
    }
    // Does what the player does on the current row; false when the row does not move on.
    bool Play(TutorialManager& t, const std::string& row) {
        const std::string kind = Cell(row, "type");
        if (kind == "1") {
            const bool typed = world.StepUntil([&] {
                Tutorial::Dialog* d = t.m_dialog.Get();
                return d && d->m_enableClick && d->GetText() == Cell(row, "dialogText_English");
            }, 10);
            if (!typed) return false;
            Tap({540, 960});
        } else if (kind == "4") {
            if (!world.StepUntil([&] { return t._openRegion; }, 10)) return false;
            Tap({540, 960});
        } else if (kind == "5") {
            if (!world.StepUntil([&] { return t._openBuildPage; }, 10)) return false;
            Tap({540, 960});
        } else if (kind == "6") {
            // The allowed upgrades of the highlighted slot, then the area panel's close.
            if (t.m_curUpgradeIndex < t.m_upgradeNum) {
                // The slot's tap and the confirmed upgrade, as the panel reports them.
                Fire(E::Msg_TutorialSelectItem);
                Fire(E::Msg_upgradeSuccess, {std::any(Cell(row, "regionId")), std::any(0)});
            } else {
                // The cut-out is over the panel's close control: a real tap closes the panel.
                engine::SceneObject* close = nullptr;
                for (const char* name : {"NextButton", "ExitButton", "CloseButton"})
                    if ((close = engine::SceneObject::Find(name))) break;
                if (!close || !TapButton(close->GetComponent<engine::Button>())) return false;
            }
        } else if (kind == "14") {
            // A recipe dragged onto a production line and the start confirmed.
            Fire(E::Msg_TutorialDragItem, {std::any(0)});
            Fire(E::Msg_TutorialDragItem, {std::any(1), std::any(true)});
            Fire(E::Msg_TutorialDragItem, {std::any(3)});
        } else if (kind == "15") {
            // The kitchen's two finished products, collected from the highlighted slot.
            std::shared_ptr<RegionData> kitchen = GlobalDataManater::Instance().GetRegion("restaurant");
            if (!kitchen) return false;
            if (kitchen->ProduceDatas.size() < 2) kitchen->ProduceDatas.resize(2);
            for (auto& p : kitchen->ProduceDatas) p.SurplusTime = -1;
            world.Seconds(1.2);  // the step looks once a second
            Fire(E::Msg_TutorialGainProduce);
        } else if (kind == "20") {
            // The trucks button opens the order board.
            if (!TapButton(ButtonAt(*hud_, "UiMainInterface/RightLowerInterface/TrucksButton"))) return false;
        } else if (kind == "21") {
            // The order's first material opens its details.
            engine::Transform* items = hud_->transform().Find("FunctionInterface/OrderInterface(Clone)/Panel/Items");
            if (!items || items->ChildCount() == 0) return false;
            if (!TapButton(items->GetChild(0)->gameObject().GetComponentInChildren<engine::Button>())) return false;
        } else if (kind == "16") {
            // The order is shipped: the server's acceptance closes the board, which ends the step.
            const size_t before = Answered("704b");
            if (!TapButton(ButtonAt(*hud_, "FunctionInterface/OrderInterface(Clone)/Panel/Ship"))) return false;
            if (!TakeInAnswer("704b", before)) return false;
        } else if (kind == "17") {
            Fire(E::Msg_TutorialCloseUI);  // the construction started and its page closed
        }
        // Camera moves (7) end by themselves when the camera arrives.
        return Leaves(t, row);
    }
};

TEST_F(Map1TutorialRun, ANewPlayerPlaysTheWholeChainWithTheServerAnsweringEverySavePoint) {
    // The server takes each save point as the new index ("{2}": the request's save point).
    server.Reply("7053", {{"a011", "28755", "0", "3", "{2}"}});
    server.Reply("704b", {{"a00a", "28747", "0", "0"}});
    testsupport::BusRecorder finished{E::Msg_TutorialFinish};
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    hud_ = hud;
    ASSERT_TRUE(TutorialManager::IsTutorial);
    TutorialManager* t = TutorialManager::Instance.Get();
    ASSERT_NE(t, nullptr);

    std::vector<std::string> played;
    std::set<std::string> kinds;
    for (int guard = 0; guard < 200 && TutorialManager::IsTutorial; ++guard) {
        const std::string row = t->m_curTutorialId;
        SCOPED_TRACE("row " + row);
        if (row.empty() || row == "-1") break;
        if (played.empty() || played.back() != row) played.push_back(row);
        kinds.insert(Cell(row, "type"));
        const bool moved = Play(*t, row);
        ASSERT_TRUE(moved) << "kind " << Cell(row, "type");
        // A save point's request shows the spinner, which takes taps until the answer is in.
        const size_t sent = Received("7053");
        if (sent > Answered("7053")) ASSERT_TRUE(TakeInAnswer("7053", Answered("7053")));
        ASSERT_FALSE(world.Log().Contains("tutorial error:"));
    }
    EXPECT_FALSE(TutorialManager::IsTutorial);

    // Every row of the main chain, in order, from "1" to "45".
    std::vector<std::string> chain;
    for (int i = 1; i <= 45; ++i) chain.push_back(std::to_string(i));
    EXPECT_EQ(played, chain);
    EXPECT_EQ(kinds, (std::set<std::string>{"1", "4", "5", "6", "7", "14", "15", "16", "17", "20", "21"}));

    // Nine save points, each sent with the index the previous answer set.
    ASSERT_TRUE(testsupport::PollUntil([&] { return Received("7053") == 9; }, 10));
    const auto saves = ReceivedOf("7053");
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(saves[static_cast<size_t>(i)], (std::vector<std::string>{"7053", std::to_string(i), std::to_string(i + 1)}));
    ASSERT_TRUE(TakeInUntil([] { return GlobalDataManater::Instance().TutorialIndex == 9; }));
    EXPECT_EQ(finished.Count(E::Msg_TutorialFinish), 1u);
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial", 0), 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(world.Log().Contains("does nothing yet"));
    // Every highlighted control was found on its page.
    EXPECT_FALSE(world.Log().Contains("could not find UI path"));
    EXPECT_FALSE(world.Log().Contains("could not found"));
}

}  // namespace
