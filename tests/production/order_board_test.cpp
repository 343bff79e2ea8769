/*
 * Plays the order board against pushed order records, a recorded socket and a stepped clock. A
 * saved permutation, hideId, maps each record index to a slot position, so a test fixes SavedOrder
 * and Orders before Open to know which slot holds which order. Clicks send requests, the test then
 * changes the map data as the server's pushes would, and Answer delivers the reply that makes the
 * board redraw. Countdowns, truck bars and changed orders are picked up from the map data on the
 * following frames, which is why many checks come after a Step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <set>
#include <string>
#include <vector>

#include "characters/AIActionEventType.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Random.h"
#include "tests/production/OrdersFixture.h"

namespace {

using orderstest::OrdersTest;

// The HUD's hub hands the answer to the open board.
void Answer(const std::string& id) { MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ServerReturn, {id}); }

// ---- Requirements against the stock ----

TEST_F(OrdersTest, RequirementsAreGreenAtTheNeedAndRedBelowItAndAShortCountStopsTheShipment) {
    // Each case gives the stock of the two materials order 1 needs, 3 flour and 2 vegetables, with
    // the texts and the button state that follow from it.
    struct Case {
        int flour, vegetables;
        std::vector<std::string> texts;
        bool shippable;
    };
    const Case cases[] = {
        {3, 2, {"<color=#1de463>3</color>/3", "<color=#1de463>2</color>/2"}, true},
        {2, 2, {"<color=#ff0033>2</color>/3", "<color=#1de463>2</color>/2"}, false},
        {9, 1, {"<color=#1de463>9</color>/3", "<color=#ff0033>1</color>/2"}, false},
    };
    for (const Case& c : cases) {
        // The trace number shows both stocks as digits: 3 and 2 give 32, 9 and 1 give 91.
        SCOPED_TRACE(c.flour * 10 + c.vegetables);
        // The identity permutation puts record i into slot i, so Slot(0) below is the slot of
        // order 1.
        SavedOrder() = "0|1|2|3|4|5";
        Orders({{"1", 0}});
        Stock("101", c.flour);
        Stock("102", c.vegetables);
        Open();
        EXPECT_EQ(board->curOrderId, "1");
        EXPECT_EQ(RowTexts(), c.texts);
        EXPECT_EQ(board->isEnoughMaterial, c.shippable);
        // One short material is enough to block the shipment: 9 flour do not make up for 1
        // vegetable out of 2.
        EXPECT_EQ(Usable(board->shipmentsBut), c.shippable);
        EXPECT_EQ(SpriteName(board->shipmentsBut->GetComponent<engine::Image>()),
                  c.shippable ? "qw2_common_btn_007_anniu02" : "qw2_common_btn_007_anniu03");
        EXPECT_EQ(Shown(Slot(0).notMetRt.Get()), !c.shippable);  // the slot's own not-met mark
        EXPECT_EQ(board->dialogueTex->text, "Bring me bread!");
        EXPECT_EQ(board->goldTex->text, "500");
        EXPECT_FALSE(board->zuanTex->transform().Parent()->gameObject().ActiveSelf());  // 0 diamonds
        // The next case opens a board of its own, so this one has to be gone first; the step lets
        // the destruction take effect.
        engine::SceneObject::Destroy(&board->gameObject());
        world.Step();
    }
}

TEST_F(OrdersTest, RewardGoodsFillTheirPositionsAndTheRestAreHidden) {
    SavedOrder() = "0|1|2|3|4|5";
    Orders({{"2", 0}});
    Open();
    EXPECT_TRUE(Shown(board->materialRt[0].Get()));
    EXPECT_TRUE(Shown(board->materialRt[1].Get()));
    // Order 2 pays two goods, so the positions from index 2 on have nothing to show.
    EXPECT_FALSE(Shown(board->materialRt[2].Get()));
    EXPECT_EQ(board->materialRt[1]->transform().GetChild(1)->gameObject().GetComponent<engine::Text>()->text, "×4");
    EXPECT_EQ(SpriteName(board->materialRt[1]->transform().GetChild(0)->gameObject().GetComponent<engine::Image>()),
              "icon_bricks");
    EXPECT_TRUE(board->zuanTex->transform().Parent()->gameObject().ActiveSelf());
    EXPECT_EQ(SpriteName(Slot(0).typeIco.Get()), "order_icon_b");
}

// ---- The slot permutation ----

TEST_F(OrdersTest, AFirstOpeningDrawsThePermutationFromTheSeededSourceAndSavesIt) {
    // The test makes the same draws as the board to learn the expected result. Both have to start
    // from the same seed and draw in the same order, so a change in the number or range of the
    // board's draws breaks this test.
    engine::Random::Seed(42);
    std::vector<int> expected = {0, 1, 2, 3, 4, 5};
    // Each of the first three places is swapped with a drawn one out of 0 to 5. Swapping keeps the
    // list a permutation whatever is drawn, even when a place is swapped with itself.
    for (int k = 0; k < 3; ++k) std::swap(expected[static_cast<size_t>(k)], expected[static_cast<size_t>(engine::Random::Range(0, 6))]);
    // Seeded again because the loop above has used up the first draws, which the board has to see.
    engine::Random::Seed(42);
    Orders({{"1", 0}, {"2", 0}, {"3", 0}});
    Open();
    EXPECT_EQ(board->hideId, expected);
    std::string text;
    for (size_t i = 0; i < expected.size(); ++i) text += (i ? "|" : "") + std::to_string(expected[i]);
    EXPECT_EQ(SavedOrder(), text);
    // Record j sits in the slot named by the j-th entry, and that slot remembers j as its
    // curSendId.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(Slot(expected[static_cast<size_t>(j)]).curSendId, j);
}

TEST_F(OrdersTest, ASavedPermutationThatIsNoPermutationOfTheSlotsIsDrawnAgainAndSaved) {
    // In order: too few entries, too many, slot 0 twice with slot 1 missing, an index past the
    // last slot, a word, a negative index, and nothing between the separators.
    const std::string bad[] = {"0|1|2", "0|1|2|3|4|5|6", "0|0|2|3|4|5", "0|1|2|3|4|6", "0|1|x|3|4|5", "0|1|-1|3|4|5", "|||||"};
    for (const std::string& saved : bad) {
        SCOPED_TRACE(saved);
        SavedOrder() = saved;
        Orders({{"1", 0}, {"2", 0}, {"3", 0}});
        Open();
        // The new draw is random, so only its content is checked: sorted, it has to hold each of
        // the six slots once.
        std::vector<int> sorted = board->hideId;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_NE(SavedOrder(), saved);
        // Reading the saved text back must give the list in use, or the next opening would place
        // the orders differently.
        EXPECT_EQ(OrderInterface::ParsePermutation(SavedOrder(), 6), board->hideId);
        EXPECT_GE(CountLog("do not fit 6 slot positions"), 1u);
        engine::SceneObject::Destroy(&board->gameObject());
        world.Step();
    }
}

TEST_F(OrdersTest, AValidSavedPermutationPlacesTheRecordsAndStaysAsItIs) {
    SavedOrder() = "3|0|5|1|2|4";
    Orders({{"1", 0}, {"2", 0}, {"3", 0}});
    Open();
    EXPECT_EQ(board->hideId, (std::vector<int>{3, 0, 5, 1, 2, 4}));
    EXPECT_EQ(SavedOrder(), "3|0|5|1|2|4");
    // Three records use the first three entries, so slots 3, 0 and 5 are shown and 1, 2 and 4 stay
    // hidden.
    for (int p = 0; p < 6; ++p) EXPECT_EQ(Shown(&Slot(p)), p == 3 || p == 0 || p == 5) << p;
    // Record 1 is order 2, and entry 1 of the permutation names slot 0.
    EXPECT_EQ(Slot(0).orderId, "2");
    EXPECT_EQ(board->curOrderTask.Get(), &Slot(3));  // the slot at hideId[0]
    EXPECT_TRUE(Shown(Slot(3).selectRt.Get()));
}

// ---- Shipping ----

TEST_F(OrdersTest, AShipmentWithAFreeTruckSendsItStartsTheTripMovesTheSlotAndCloses) {
    // The recorder has to exist before the shipment, since it counts the messages fired during its
    // life.
    testsupport::BusRecorder bus({GameEvents::Msg_AIActionEvent});
    SavedOrder() = "3|0|5|1|2|4";
    Orders({{"1", 0}, {"3", 0}, {"2", 0}});
    Open();
    // Slot 0 holds record 1 under this permutation, so the board's curSendId becomes 1 and not 0.
    Slot(0).sendTaskOnClick(Slot(0));  // order 3, no requirement
    ASSERT_EQ(board->curSendId, 1);
    ASSERT_TRUE(Usable(board->shipmentsBut));
    board->shipmentsBut->Click();
    // The fourth field is the record index and not the slot position; the last is the tutorial
    // flag, 0 here.
    EXPECT_EQ(Sent("704b"), (std::vector<std::vector<std::string>>{{"704b", "7", "1", "1", "1", "0"}}));
    // The request went out with number 7, and sending it moved the counter on to 8.
    EXPECT_EQ(GlobalDataManater::Instance().addId, 8);
    // The server's pushes: a new order waits in slot 1, truck 1 carries the shipped one.
    Map().orderData[1].orderId = "2";
    Map().orderData[1].timeRemaining = 30;
    Trip("1", "1", 60);
    Answer("704b");
    // The record shipped from slot 0 comes back in slot 1, the first free position of the old
    // permutation, carrying its new order and a running wait.
    EXPECT_EQ(Slot(1).orderId, "2");
    EXPECT_TRUE(Slot(1).isRefreshTime);
    EXPECT_EQ(SpriteName(Slot(1).typeIco.Get()), "qw2_dd_icon_015_naozhong");
    // A curSendId of -1 marks a slot that holds no record.
    EXPECT_EQ(Slot(0).curSendId, -1);
    // The occupied slots 1, 3 and 5 now lead the saved text, and the vacated slot 0 has joined the
    // free ones behind them.
    EXPECT_EQ(SavedOrder(), "1|3|5|0|2|4");
    EXPECT_TRUE(trucks->GetShortestProgressBar(0));
    EXPECT_FLOAT_EQ(trucks->transportTotalTime[0], 0);  // order 3 takes no time: shown as arrived
    ASSERT_EQ(bus.Count(GameEvents::Msg_AIActionEvent), 1u);
    // any_cast throws unless the stored type matches exactly; the event type travels as an int, so
    // the enum value is converted for the comparison.
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args[0]), static_cast<int>(AIActionEventType::SendTruck));
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args[1]), 1);
    // The board closes on the answer, but the HUD lets go of it only once a frame has passed.
    world.Step();
    EXPECT_FALSE(hud->CurOrderInterface());
}

TEST_F(OrdersTest, WithEveryTruckOutTheShipButtonStaysOffAndTheBarFollowsTheSoonestTruck) {
    // With one truck in all, the single trip below leaves none free.
    truckCount = 1;
    SavedOrder() = "0|1|2|3|4|5";
    Orders({{"3", 0}, {"1", 0}});
    Trip("1", "1", 40);
    MakeTrucks(1);
    world.Step();
    Open();
    EXPECT_FALSE(Usable(board->shipmentsBut));
    board->shipmentsBut->Click();
    EXPECT_TRUE(Sent("704b").empty());
    EXPECT_TRUE(board->isTruckProgressAction);
    EXPECT_TRUE(board->truckProgressIco->transform().Parent()->gameObject().ActiveSelf());
    EXPECT_FALSE(Shown(board->sendLabelRt.Get()));
    // No free truck is reported as the text 0, which works because truck numbers start at 1.
    EXPECT_EQ(trucks->FindFreeTruchIndex(), "0");
    EXPECT_GE(CountLog("没有多余的空车！！"), 1u);
    Map().orderTransportDataLs[0].finishTime = 15;  // of order 1's 60 s
    world.Step(2);
    // The bar shows the part of the trip already done: 15 s left of 60 s is 1 - 15/60 = 0.75.
    EXPECT_NEAR(board->truckProgressIco->fillAmount, 0.75f, 1e-5);
    // The truck arrives: the bar goes and shipping is possible again.
    Map().orderTransportDataLs[0].finishTime = 0;
    Map().orderTransportDataLs[0].isInTransit = false;
    world.Step(2);
    EXPECT_FALSE(board->isTruckProgressAction);
    EXPECT_TRUE(Shown(board->sendLabelRt.Get()));
    EXPECT_TRUE(Usable(board->shipmentsBut));
}

TEST_F(OrdersTest, NoStarRowMeansNoTrucksLoggedAndTheShipButtonOff) {
    orderstest::OrderTables(tables);
    // The tables are written by the test itself, so that star 3 finds no SceneStar row when the
    // board looks up its truck count.
    tablesWritten = true;
    GlobalDataManater::Instance().GetCurMapData()->StarNum = 3;  // no row for star 3
    SavedOrder() = "0|1|2|3|4|5";
    // Order 3 needs no material, so the missing trucks are the only reason for the button to be
    // off.
    Orders({{"3", 0}});
    Open();
    EXPECT_EQ(board->truckSum, 0);
    EXPECT_FALSE(Usable(board->shipmentsBut));
    EXPECT_EQ(CountLog("no SceneStar row for star 3 of map 1"), 1u);
}

TEST_F(OrdersTest, AShipmentAnswerWithoutATripRecordIsLoggedAndTheTruckComesBackAtOnce) {
    testsupport::BusRecorder bus({GameEvents::Msg_AIActionEvent});
    SavedOrder() = "0|1|2|3|4|5";
    Orders({{"2", 0}});
    Stock("201", 1);
    Open();
    board->shipmentsBut->Click();
    ASSERT_EQ(Sent("704b").size(), 1u);
    // No trip was set up before this answer, so the board finds nothing that says how long truck 1
    // is away.
    Answer("704b");
    EXPECT_EQ(CountLog("no trip record for truck 1"), 1u);
    // The bar does appear for the shipment; the next frame finds the trip over, hides it and calls
    // the truck back.
    EXPECT_TRUE(trucks->GetShortestProgressBar(0));
    world.Step();
    EXPECT_FALSE(trucks->GetShortestProgressBar(0));
    EXPECT_FALSE(Shown(trucks->truckScheduleRt.Get()));
    EXPECT_EQ(bus.Count(GameEvents::Msg_AIActionEvent), 2u);  // sent, then called back
    EXPECT_EQ(std::any_cast<int>(bus.entries[1].args[0]), static_cast<int>(AIActionEventType::CallTruckBack));
}

// ---- Discarding and ending the wait ----

TEST_F(OrdersTest, DiscardSendsTheSlotAndItsAnswerShowsTheWaitingOrderWithItsCountdown) {
    SavedOrder() = "0|1|2|3|4|5";
    Orders({{"1", 0}, {"3", 0}});
    Open();
    Slot(1).sendTaskOnClick(Slot(1));
    board->refreshBut->Click();
    // The discard names the record by its index as well: slot 1 holds record 1 under the identity
    // permutation.
    EXPECT_EQ(Sent("7049"), (std::vector<std::vector<std::string>>{{"7049", "7", "1", "1"}}));
    Map().orderData[1].orderId = "2";
    // 3725 s is 3600 + 2 * 60 + 5, which the countdown below shows as 01:02:05.
    Map().orderData[1].timeRemaining = 3725;
    Answer("7049");
    EXPECT_TRUE(board->isRefreshTime);
    EXPECT_TRUE(Slot(1).isRefreshTime);
    EXPECT_EQ(SpriteName(Slot(1).typeIco.Get()), "qw2_dd_icon_015_naozhong");
    // While an order waits it can be neither shipped nor discarded, so both buttons give way to
    // the one that ends the wait for diamonds.
    EXPECT_FALSE(Shown(board->shipmentsBut.Get()));
    EXPECT_FALSE(Shown(board->refreshBut.Get()));
    EXPECT_TRUE(Shown(board->atOnceBut.Get()));
    EXPECT_TRUE(Shown(board->waitBgRt.Get()));
    EXPECT_EQ(board->priceTex->text, "20");
    // The countdown text is written by the frame update, not by the answer.
    world.Step();
    EXPECT_EQ(board->timeTex->text, "01:02:05");
    // The game clock runs the wait out: the slot and the board leave the waiting state.
    Map().orderData[1].timeRemaining = 0;
    world.Step();
    EXPECT_FALSE(board->isRefreshTime);
    EXPECT_FALSE(Slot(1).isRefreshTime);
    EXPECT_TRUE(Shown(Slot(1).selectRt.Get()));  // it holds the board's selection
    EXPECT_EQ(SpriteName(Slot(1).typeIco.Get()), "order_icon_b");
    EXPECT_TRUE(Shown(board->shipmentsBut.Get()));
}

TEST_F(OrdersTest, FinishNowIsOfferedFromThePriceOnAndItsAnswerEndsTheWait) {
    struct Case {
        int diamonds;
        bool usable;
    };
    // 19 and 20 lie on either side of the price of 20, so owning exactly the price has to be
    // enough.
    for (const Case c : {Case{19, false}, Case{20, true}, Case{500, true}}) {
        SCOPED_TRACE(c.diamonds);
        // Set before opening, because the board decides on the button and its colours as it fills
        // itself.
        GlobalDataManater::Instance().m_diamondNum = c.diamonds;
        SavedOrder() = "0|1|2|3|4|5";
        Orders({{"1", 120}});
        Open();
        ASSERT_TRUE(board->isRefreshTime);
        EXPECT_EQ(Usable(board->atOnceBut), c.usable);
        EXPECT_EQ(board->atOnceTex->color, c.usable ? engine::Color::White() : OrderInterface::greyColor);
        EXPECT_EQ(board->atOnceTex->GetComponent<engine::Outline>()->enabled(), c.usable);
        EXPECT_EQ(board->priceTex->color, c.usable ? OrderInterface::priceColor : OrderInterface::greyColor);
        // Clicked in every case: below the price the disabled button must not let a request out.
        board->atOnceBut->Click();
        EXPECT_EQ(Sent("704a").size(), c.usable ? 1u : 0u);
        if (c.usable) {
            EXPECT_EQ(Sent("704a").back(), (std::vector<std::string>{"704a", "7", "1", "0"}));
            Map().orderData[0].timeRemaining = 0;
            Answer("704a");
            EXPECT_FALSE(board->isRefreshTime);
            EXPECT_FALSE(Slot(0).isRefreshTime);
            EXPECT_TRUE(Shown(board->shipmentsBut.Get()));
            // The two requirement rows of order 1 come back once it no longer waits.
            EXPECT_EQ(RowTexts().size(), 2u);
        }
        // A sent request advances the number, and the next case expects 7 again; the recorded
        // requests are cleared so that each case counts its own.
        GlobalDataManater::Instance().addId = 7;
        socket->ClearSentRequests();
        engine::SceneObject::Destroy(&board->gameObject());
        world.Step();
    }
}

TEST_F(OrdersTest, CountdownTexts) {
    // Fractions of a second are cut off, so 3596.5 s reads 00:59:56. Hours run on past 24 and may
    // take three digits, and a time below zero reads as zero.
    const std::pair<double, const char*> cases[] = {
        {3725, "01:02:05"}, {45 * 60, "00:45:00"}, {27 * 3600, "27:00:00"}, {3600 - 3.5, "00:59:56"},
        {100 * 3600 + 1, "100:00:01"}, {-0.5, "00:00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(OrderInterface::FormatCountdown(seconds), text) << seconds;
}

// ---- Pushes while the board is open ----

TEST_F(OrdersTest, APushThatChangesTheOrdersRedrawsTheSlotsAndAnEmptySlotOffersNothing) {
    SavedOrder() = "0|1|2|3|4|5";
    Orders({{"1", 0}, {"3", 0}, {"2", 0}});
    Open();
    Slot(2).sendTaskOnClick(Slot(2));
    // Push 105: slot 2 gets another order.
    Map().orderData[2].orderId = "3";
    Map().orderData[2].effectiveTime = "0";
    // No message is fired here: the board has to notice the changed record by itself on the next
    // frame.
    world.Step();
    EXPECT_EQ(Slot(2).orderId, "3");
    EXPECT_EQ(board->curOrderId, "3");
    // Order 3 has no requirement, so the rows of the order it replaced must be gone.
    EXPECT_TRUE(RowTexts().empty());
    // Push 104 with a single order: the other positions empty, the selection falls back.
    Orders({{"1", 0}});
    world.Step();
    EXPECT_EQ(board->curTaskSum, 1);
    EXPECT_TRUE(Shown(&Slot(0)));
    EXPECT_FALSE(Shown(&Slot(1)));
    EXPECT_FALSE(Shown(&Slot(2)));
    // The selected record 2 no longer exists, so the selection goes back to record 0.
    EXPECT_EQ(board->curSendId, 0);
    // Push 104 with none: nothing to ship or discard.
    Orders({});
    world.Step();
    EXPECT_EQ(board->curTaskSum, 0);
    EXPECT_FALSE(Usable(board->shipmentsBut));
    EXPECT_FALSE(Usable(board->refreshBut));
    board->shipmentsBut->interactable = true;  // even if pressed, nothing goes out
    board->shipmentsBut->Click();
    board->refreshBut->interactable = true;
    board->refreshBut->Click();
    EXPECT_TRUE(Sent("704b").empty());
    EXPECT_TRUE(Sent("7049").empty());
}

// ---- The building material pointer and closing ----

TEST_F(OrdersTest, ABuildingMaterialSelectsTheOrderPayingItOrShowsTheHint) {
    SavedOrder() = "0|1|2|3|4|5";
    Orders({{"1", 0}, {"2", 0}});
    // Opened for material 103, which order 2 pays as its second good, so its slot is selected in
    // place of the first one.
    Open("103");
    EXPECT_EQ(board->curOrderTask.Get(), &Slot(1));
    EXPECT_EQ(board->findRt.Get(), board->materialRt[1]->transform().GetChild(0)->gameObject().GetComponent<engine::RectTransform>());
    EXPECT_FALSE(Shown(board->buildingHintRt.Get()));
    Slot(0).sendTaskOnClick(Slot(0));
    // The pointer belongs to the order that was looked up; choosing another slot by hand removes
    // it.
    EXPECT_FALSE(board->findRt);
    board->exitBut->Click();
    // Closing clears the wanted material at once, or a later plain opening would still point at
    // it.
    EXPECT_TRUE(hud->buildingMaterialsId.empty());
    world.Step();
    EXPECT_FALSE(hud->CurOrderInterface());

    Open("104");  // no order pays it
    EXPECT_EQ(board->curOrderTask.Get(), &Slot(0));
    EXPECT_TRUE(Shown(board->buildingHintRt.Get()));
    board->okBut->Click();
    EXPECT_FALSE(Shown(board->buildingHintRt.Get()));
}

TEST_F(OrdersTest, TheTutorialShowsOnlyItsOrderAndShipsWithTheTutorialFlag) {
    // Set before Open, because the board chooses between the tutorial order and the pushed ones
    // while it opens.
    Tutorial::TutorialManager::IsTutorial = true;
    testsupport::BusRecorder bus({GameEvents::Msg_TutorialOpenUI});
    SavedOrder() = "4|1|2|3|0|5";
    Orders({{"1", 0}, {"3", 0}});
    Open();
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialOpenUI), 1u);
    ASSERT_EQ(board->orderTaskList.size(), 1u);
    EXPECT_EQ(board->orderTaskList[0].Get(), &Slot(4));
    // The tutorial shows order 2 although the records hold 1 and 3. It takes index 0, which the
    // saved permutation places in slot 4.
    EXPECT_EQ(Slot(4).orderId, "2");
    EXPECT_EQ(Slot(4).curSendId, 0);
    Stock("201", 1);
    Slot(4).sendTaskOnClick(Slot(4));
    board->shipmentsBut->Click();
    // The same request as an ordinary shipment, but the last field is 1 for the tutorial.
    EXPECT_EQ(Sent("704b"), (std::vector<std::vector<std::string>>{{"704b", "7", "1", "0", "1", "1"}}));
}

}  // namespace
