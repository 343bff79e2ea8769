/*
 * Drives the truck panel against the map's list of running trips and checks what the truck slots
 * then show. A test sets orders and trips, makes the trucks and steps the world; the panel takes
 * up the trips, and from there the order clock or a tap changes it. Truck ids are strings from "1"
 * while the panel's vectors count from 0, so trip "2" is slot 1. A trip's send id picks an order
 * slot, and that order gives the total against which the time left is measured.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "characters/AIActionEventType.h"
#include "core/GameEvents.h"
#include "tests/production/OrdersFixture.h"

namespace {

using orderstest::OrdersTest;

struct TruckPanelTest : OrdersTest {
    std::string Distance(int slot) { return trucks->truckDistanceTex[static_cast<size_t>(slot)]->text; }
    // Reads the label's parent object, which is what the panel switches on and off; ActiveSelf
    // ignores the flags of objects further up.
    bool LabelShown(int slot) { return trucks->truckDistanceTex[static_cast<size_t>(slot)]->transform().Parent()->gameObject().ActiveSelf(); }
    engine::Vector2 IconAt(int slot) { return trucks->truckRt[static_cast<size_t>(slot)]->anchoredPosition; }
    float Fill(int slot) { return trucks->truckProgressBarRt[static_cast<size_t>(slot)]->fillAmount; }
    // Moves the map's order clock without running a frame, so a test steps the world afterwards
    // for the panel to follow. One tick takes half a second: a trip of 1.0 s is over after two.
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) Map().OrderTimeUpdate();
    }
};

TEST_F(TruckPanelTest, TripsInTransitAtStartTakeTheirTrucksSlotsAndTheFreeOneIsOffered) {
    // Orders 2 (100 s) and 1 (60 s) sit in the slots the trucks carry.
    Orders({{"1", 0}, {"2", 0}});
    // Order slot 1 holds order 2, so truck 1 has 10 s left of 100; truck 3 takes order slot 0,
    // order 1, with 30 s left of 60.
    Trip("1", "1", 10);
    Trip("3", "0", 30);
    Trip("2", "0", 0);  // arrived already: not restored
    MakeTrucks();
    world.Step();
    EXPECT_EQ(trucks->indexId, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(trucks->isInTransit, (std::vector<bool>{true, false, true}));
    EXPECT_FLOAT_EQ(trucks->transportTotalTime[0], 100);
    EXPECT_FLOAT_EQ(trucks->transportTotalTime[2], 60);
    EXPECT_EQ(trucks->FindFreeTruchIndex(), "2");
    EXPECT_EQ(trucks->GetInTransitTrucksSum(), 2);
    EXPECT_TRUE(Shown(trucks->truckScheduleRt.Get()));
    EXPECT_FALSE(Shown(trucks->truckRt[1].Get()));
    // 10 s left of 100: nine tenths of the way, 4.0 km to go.
    EXPECT_NEAR(Fill(0), 0.9f, 1e-6);
    // Each second left counts as 0.4 km: 10 s gives 4.0km here, and 30 s gives 12.0km for slot 2.
    EXPECT_EQ(Distance(0), "4.0km");
    const engine::Vector2 at = IconAt(0);
    EXPECT_NEAR(at.x, 0, 1e-4);
    EXPECT_NEAR(at.y, 181.9f + (-171.5f - 181.9f) * 0.9f, 1e-3);
    EXPECT_NEAR(Fill(2), 0.5f, 1e-6);
    EXPECT_EQ(Distance(2), "12.0km");
    // The soonest truck; the bound leaves out the later one.
    EXPECT_EQ(trucks->GetShortestIndex(100000), 0);
    // With no trip inside the bound the answer is 0 as well, so the result alone does not tell
    // this from slot 0.
    EXPECT_EQ(trucks->GetShortestIndex(5), 0);  // none qualifies
    EXPECT_TRUE(trucks->GetIsOrderSame(3));
    EXPECT_FALSE(trucks->GetIsOrderSame(2));
}

TEST_F(TruckPanelTest, EqualRemainingTimesMakeTheLaterSlotTheSoonest) {
    Orders({{"1", 0}});
    Trip("1", "0", 20);
    Trip("2", "0", 20);
    Trip("3", "0", 50);
    MakeTrucks();
    world.Step();
    EXPECT_EQ(trucks->GetShortestIndex(100000), 1);
    EXPECT_EQ(trucks->GetShortestIndex(30), 1);
}

TEST_F(TruckPanelTest, TheClockRunsTheTripOutAndTheTruckIsCalledBackAndItsRecordDropped) {
    testsupport::BusRecorder bus({GameEvents::Msg_AIActionEvent});
    Orders({{"1", 0}});
    Trip("2", "0", 1.0f);
    MakeTrucks();
    world.Step();
    ASSERT_TRUE(trucks->isInTransit[1]);
    EXPECT_TRUE(LabelShown(1));
    Tick();
    world.Step();
    EXPECT_EQ(Distance(1), "0.2km");
    EXPECT_EQ(bus.Count(GameEvents::Msg_AIActionEvent), 0u);
    Tick();  // 0 left: the record leaves transit
    world.Step();
    ASSERT_EQ(bus.Count(GameEvents::Msg_AIActionEvent), 1u);
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args[0]), static_cast<int>(AIActionEventType::CallTruckBack));
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args[1]), 2);
    EXPECT_FALSE(trucks->isInTransit[1]);
    EXPECT_FALSE(Shown(trucks->truckRt[1].Get()));
    EXPECT_FALSE(Shown(trucks->truckProgressBarRt[1].Get()));
    EXPECT_TRUE(Map().orderTransportDataLs.empty());
    EXPECT_FALSE(Shown(trucks->truckScheduleRt.Get()));  // the last trip is over
    world.Step(3);
    EXPECT_EQ(bus.Count(GameEvents::Msg_AIActionEvent), 1u);

    // A new shipment shows the panel again.
    OrderTransportData next;
    next.transportId = "1";
    next.sendId = "0";
    next.finishTime = 30;
    next.isInTransit = true;
    // The record goes into the map's list first, then the panel is given it with the trip's total:
    // 30 s left of 60 fills half the bar.
    Map().orderTransportDataLs.push_back(next);
    trucks->FindFreeTruck(next, 60);
    EXPECT_TRUE(Shown(trucks->truckScheduleRt.Get()));
    world.Step();
    EXPECT_NEAR(Fill(0), 0.5f, 1e-6);
}

TEST_F(TruckPanelTest, ATripWithoutALengthShowsAsArrivedAndIsCalledBack) {
    testsupport::BusRecorder bus({GameEvents::Msg_AIActionEvent});
    Orders({{"3", 0}});  // order 3 takes 0 s
    Trip("1", "0", 40);
    Trip("2", "7", 40);  // order slot 7 holds no order
    MakeTrucks();
    world.Step();
    EXPECT_EQ(bus.Count(GameEvents::Msg_AIActionEvent), 2u);
    EXPECT_EQ(trucks->GetInTransitTrucksSum(), 0);
    EXPECT_TRUE(Map().orderTransportDataLs.empty());
    EXPECT_FLOAT_EQ(Fill(0), 1);
    EXPECT_FALSE(std::isnan(Fill(1)));
    EXPECT_EQ(CountLog("order slot 7, which holds no order"), 1u);
}

TEST_F(TruckPanelTest, TheDistanceLabelGoesAfterFourSecondsAndATapOnThePanelBringsItBack) {
    Orders({{"2", 0}});
    Trip("1", "0", 90);
    MakeTrucks();
    world.Step();
    EXPECT_TRUE(LabelShown(0));
    world.Step(126);  // 4 s less one frame, with the first
    EXPECT_TRUE(LabelShown(0));
    // 127 frames have left the label shown and the 128th hides it, so these step counts depend on
    // the world's frame length.
    world.Step();
    EXPECT_FALSE(LabelShown(0));
    trucks->progressBg->Click();
    EXPECT_TRUE(LabelShown(0));
    EXPECT_FALSE(trucks->isDisRender[1]);  // a free truck shows nothing
}

TEST_F(TruckPanelTest, WithEveryTruckOutNoneIsFreeAndThatIsLogged) {
    Orders({{"2", 0}});
    Trip("1", "0", 90);
    Trip("2", "0", 90);
    MakeTrucks(2);
    world.Step();
    // "0" can stand for no truck because the ids start at "1".
    EXPECT_EQ(trucks->FindFreeTruchIndex(), "0");
    EXPECT_EQ(CountLog("没有多余的空车！！"), 1u);
    OrderTransportData extra;
    trucks->FindFreeTruck(extra, 10);  // nothing to start it in
    EXPECT_EQ(trucks->GetInTransitTrucksSum(), 2);
}

}  // namespace
