// The roulette on map 1, logged in over the scripted game server: the main screen's button opens
// the table, a chip is chosen and a field tapped, the bet goes out and its answers show, the
// server plays the round's result and the page returns to betting with the server's gold.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "casino/RouletteController.h"
#include "casino/RouletteParts.h"
#include "core/GlobalDataManater.h"
#include "core/UiDataManager.h"
#include "support/PollUntil.h"
#include "tests/facilities/Map1ScreenFixture.h"

namespace {

using P = RouletteParts;

class Map1Roulette : public map1test::Map1Screen {
protected:
    engine::Button* ButtonAt(RouletteController& page, const std::string& path) {
        engine::SceneObject* o = P::Find(&page.gameObject(), path);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
};

std::string Round(int time, int win, const std::string& bets) {
    return R"({"n":")" + std::to_string(win) + R"(","c":"12","t":")" + std::to_string(time) + R"(","N":[5,)" +
           std::to_string(win) + R"(],"G":)" + bets + "}";
}

TEST_F(Map1Roulette, ABetGoesOutAndTheServersRoundEndsBackInBettingWithItsGold) {
    // Request ids come back as the decimal of their hexadecimal text ("7030" is 28720).
    server.Reply("7030", {{"a030", "28720", Round(45, 7, R"({"2":{"i":2,"g":300}})")}});
    server.Reply("7034", {{"a035", "28724", R"([{"p":"41","n":"7"},{"p":"40","n":"5"}])", "[]"}});
    server.Reply("7033", {{"a034", "28723", R"([{"r":"1","p":"9","c":"1","g":"500"}])"}});
    server.Reply("7031", {{"a010", "28721", "1", "gold", "999"},
                          {"a031", "28721", R"([{"i":1,"g":1}])"},
                          {"a032", "28721", "1", "1"}});
    ServiceUpManage* hud = LoadScreen();
    ASSERT_NE(hud, nullptr);
    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_NE(view, nullptr);
    GlobalDataManater::Instance().TutorialIndex = 10;
    UiDataManager::GetInstance().playerSaveData.isRouletteOpen = true;
    server.Push({"a010", "0", "1", "gold", "1000"});
    ASSERT_TRUE(TakeInUntil([] { return GlobalDataManater::Instance().GoldNum() == 1000; }));
    view->SetIsRouletteOpen();
    world.Step();

    ASSERT_TRUE(TapButton(view->selectMapButton1.Get()));
    ASSERT_TRUE(world.StepUntil([&] { return bool(RouletteController::Instance); }, 5));
    RouletteController* page = RouletteController::Instance.Get();
    ASSERT_TRUE(testsupport::PollUntil([&] { return Received("7030") == 1 && Received("7034") == 1; }, 10));
    EXPECT_EQ(ReceivedOf("7030")[0], (std::vector<std::string>{"7030", "0"}));
    ASSERT_TRUE(TakeInUntil([&] { return page->countDownTime > 40 && !page->recordInfoList.empty(); }));
    EXPECT_EQ(P::GetText(page->players.Get(), "Count"), "12");
    EXPECT_EQ(P::GetText(page->myAccountText.Get()), "1000");
    world.Step(2);

    // The smallest stack (value 1) and a tap on "Red".
    ASSERT_TRUE(TapButton(ButtonAt(*page, "GameMainUI/DownInterface/ChipView/ChipView1")));
    EXPECT_EQ(page->chipType, ChoseChipType::One);
    ASSERT_TRUE(TapButton(ButtonAt(*page, "GameMainUI/MiddleInterface/BetsFrame1/Red")));
    ASSERT_TRUE(testsupport::PollUntil([&] { return Received("7031") == 1; }, 10));
    EXPECT_EQ(ReceivedOf("7031")[0], (std::vector<std::string>{"7031", "1", "1"}));
    ASSERT_TRUE(TakeInUntil([&] { return P::GetText(page->betsText.Get()) == "1"; }));
    ASSERT_TRUE(TakeInUntil([&] { return P::GetText(page->betsFrame1SceneNodes[1].Get(), "AllBets/Text") == "1"; }));
    EXPECT_EQ(P::GetText(page->myAccountText.Get()), "999");

    // The server ends the round: number 12 with Red winning, pays out and opens the next round.
    server.Push({"a010", "0", "1", "gold", "1001"});
    server.Push({"a033", "0", R"([{"i":1,"g":2},{"i":3,"g":0},{"i":6,"g":0},{"i":21,"g":0}])",
                 R"([{"r":"1","p":"9","c":"1","g":"2"}])"});
    ASSERT_TRUE(TakeInUntil([&] { return !page->isBetting; }));
    server.Push({"a030", "0", Round(55, 12, "{}")});
    ASSERT_TRUE(TakeInUntil([&] { return page->rouletteInfo.LastWinNum == 12; }));
    ASSERT_TRUE(world.StepUntil([&] { return page->numText->ActiveSelf(); }, 60, 20 * 32));
    EXPECT_EQ(P::GetText(page->numText.Get()), "12");
    ASSERT_TRUE(world.StepUntil([&] { return page->isBetting; }, 120, 30 * 32));
    ASSERT_TRUE(world.StepUntil([&] { return page->betsFrame1->ActiveSelf() && !page->betsFrame2->ActiveSelf(); }, 30, 5 * 32));
    EXPECT_EQ(P::GetText(page->myAccountText.Get()), "1001");
    EXPECT_EQ(P::GetText(page->betsText.Get()), "0");
    EXPECT_GE(Received("7034"), 2u);  // the sequence asks for the history again
    EXPECT_FALSE(P::Shown(page->betsFrame1SceneNodes[1].Get(), "MyBets"));

    // The newest number, shown a moment after, asks for the rank and history again; their spinner
    // holds the page until the answers are in. Then the close button leaves the table.
    const size_t histories = Received("7034");
    ASSERT_TRUE(world.StepUntil([&] { return Received("7034") > histories; }, 10, 10 * 32));
    ASSERT_TRUE(TakeInUntil([] {
        const engine::SceneObject* spinner = engine::SceneObject::Find("LoadingWindow(Clone)");
        return !spinner || !spinner->ActiveInHierarchy();
    }));
    const size_t leaves = ReceivedOf("7030").size();
    ASSERT_TRUE(TapButton(ButtonAt(*page, "GameMainUI/UpInterface/CloseButton")));
    ASSERT_TRUE(testsupport::PollUntil([&] { return Received("7030") == leaves + 1; }, 10));
    EXPECT_EQ(Last("7030"), (std::vector<std::string>{"7030", "1"}));
    world.Step();
    EXPECT_EQ(RouletteController::Instance.Get(), nullptr);
}

}  // namespace
