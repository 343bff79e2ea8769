// Vehicle behaviour: the parking manoeuvre, the queue in front of a region, how rows end, the
// delay between rows, trucks answering to their number, the events and service bars of a row,
// bubbles, and removal, which gives back the vehicle's way point and queue place.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "characters/AIActionMessage.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ContentAsset.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "startup/assets/AssetManager.h"
#include "engine/nav/NavAgent.h"
#include "tests/characters/VehicleFixture.h"
#include "world/MapData.h"
#include "world/RegionEarnType.h"

namespace {

using Brindle::Asset::AssetManager;
using vehicletest::VehicleRow;

// Runs vehicles through chains of action rows in a stepped world and checks what they do on the
// way. A test places points, writes rows linked by their next cells, starts the factory and makes
// vehicles straight from a row id; then it steps frames or fires bus messages and reads the
// vehicle's state, its points and the messages it sent. A way point is held by its useing flag, a
// queue place by an index and a count per region, and both have to be given back when a vehicle
// leaves.
constexpr int kBorn = 1003;    // VehicleBornPoint
// The point where the queue of a region begins; a drive to it makes the vehicle queue.
constexpr int kLineUp = 2;
constexpr int kSpace = 18;     // NormalCarPoint
constexpr int kGetOff = 23;
constexpr int kTaxi = 21;
constexpr int kNever = 9;      // an end type no row ends by

// Height is left out, since the tests compare places on the floor.
float FlatDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

MsgDispatcher& Bus() { return MsgDispatcher::GetInstance(); }

class VehicleBehaviour : public vehicletest::VehicleTest {
protected:
    // The rest of a chain: a row that never ends.
    void Parked(const std::string& id = "3999") { Row({id, "11", "", "", std::to_string(kNever)}); }
};

// The space at (0, 0, 4) faces +z, so the place in front of it is (0, 0, 7) and the one past it
// (3, 0, 7), in line with the start at (-8, 0, 7) heading +x. m_parkState turns 1 at the first
// place and 2 at the second, where the reversing begins.
TEST_F(VehicleBehaviour, ParkingPullsPastTheSpaceReversesForTwoSecondsAndEndsFacingIt) {
    Point("road", kBorn, {-8, 0, 7}, 90);
    Point("parking_area", kSpace, {0, 0, 4}, 0);  // backed into from the aisle at z 7
    // Type 2 sets the vehicle down at a point and type 1 drives it there. End type 0 goes on at
    // once, 2 on arrival and 1 after the stay time.
    Row({"3000", "2", "road", std::to_string(kBorn), "0", "", {"0_3001"}});
    Row({"3001", "1", "parking_area", std::to_string(kSpace), "2", "", {"0_3002"}});
    Row({"3002", "2", "parking_area", std::to_string(kSpace), "1", "100"});
    testsupport::BusRecorder bus{GameEvents::Msg_UpdateParkNum};
    Start();
    AIAction& car = Vehicle("3000");
    engine::SceneObject* born = PointAt("road", kBorn);
    engine::SceneObject* space = PointAt("parking_area", kSpace);
    EXPECT_LT(FlatDistance(car.transform().Position(), born->transform().Position()), 1e-3f);
    // No step has run yet: making the vehicle already sets it down and takes the point.
    EXPECT_TRUE(born->GetComponent<PointRecord>()->useing);

    ASSERT_TRUE(StepUntil([&] { return car.m_isParking; }, 10));
    // By the time parking begins the old point is free and the new one held, so another car can
    // take the start but not the space.
    EXPECT_FALSE(born->GetComponent<PointRecord>()->useing);
    EXPECT_TRUE(space->GetComponent<PointRecord>()->useing);
    EXPECT_EQ(bus.Count(GameEvents::Msg_UpdateParkNum), 1u);

    ASSERT_TRUE(StepUntil([&] { return car.m_parkState == 1; }));
    // It stops 3 m in front of the space, then pulls 3 m on past it.
    const engine::Vector3 p = space->transform().Position();
    EXPECT_LT(FlatDistance(car.transform().Position(), p + engine::Vector3{0, 0, 3}), 0.25f);
    ASSERT_TRUE(StepUntil([&] { return car.m_parkState == 2; }));
    EXPECT_LT(FlatDistance(car.transform().Position(), p + engine::Vector3{3, 0, 3}), 0.25f);

    int reverseFrames = 0;
    // The limit of 200 frames keeps a car stuck in this state from hanging the test.
    while (car.m_parkState == 2 && reverseFrames < 200) {
        world.Step();
        ++reverseFrames;
    }
    EXPECT_EQ(reverseFrames, 64);  // 2 s at 1/32 s a frame
    ASSERT_TRUE(StepUntil([&] { return car.m_actionId == "3002"; }, 5));
    const engine::Vector3 forward = car.transform().Forward();
    // The heading has to match the point's almost exactly, while the position may be up to half a
    // metre off.
    EXPECT_NEAR(forward.x, 0, 1e-5);
    EXPECT_NEAR(forward.z, 1, 1e-5);
    EXPECT_LT(FlatDistance(car.transform().Position(), p), 0.5f);
    EXPECT_FALSE(car.m_isParking);
}

// Three cars queueing in front of the parking: the line-up point faces +z, places 4 m apart.
class VehicleQueue : public VehicleBehaviour {
protected:
    // Three born points give each car a start of its own. The clock is at 0 before a car exists,
    // so condition 90001 fails and row 3101 has no next step that holds; the head of the queue
    // stays until a test moves the clock to 12.
    void SetUp() override {
        for (float z : {-8.f, -4.f, 0.f}) Point("road", kBorn, {8, 0, z}, 270);
        Point("parking_area", kLineUp, {0, 0, 2}, 0);
        Cond("90001", "1", "1200", "1300");
        Row({"3100", "2", "road", std::to_string(kBorn), "0", "", {"0_3101"}});
        Row({"3101", "1", "parking_area", std::to_string(kLineUp), "2", "", {"90001_3102"}});
        Row({"3102", "2", "parking_area", std::to_string(kLineUp), "1", "1000"});
        Clock(0);
        Start();
        for (int i = 0; i < 3; ++i) cars.push_back(&Vehicle("3100"));
    }
    void Clock(int hour) { GlobalDataManater::Instance().m_curHour = hour; }
    // State 2 is a car standing at its place. The listed cars must be there in the same frame; if
    // StepUntil gives up first, the result is false.
    bool AllWaiting(std::vector<AIAction*> which) {
        return StepUntil([&] {
            for (AIAction* c : which)
                if (!c->m_isQueueing || c->m_queueState != 2) return false;
            return true;
        });
    }
    // Places run back from the line-up point, against its heading: z is 2, -2 and -6 for places 0,
    // 1 and 2.
    engine::Vector3 Place(int i) const { return {0, 0, 2.f - 4.f * static_cast<float>(i)}; }

    std::vector<AIAction*> cars;
};

// m_queueIndex counts from the head. When the head leaves, the region's count drops from 3 to 2,
// Msg_UpdateQueue names the region, and the index of each car behind falls by one, which sends it
// 4 m forward.
TEST_F(VehicleQueue, CarsTakePlacesFourMetresApartAndMoveUpWhenTheHeadLeaves) {
    testsupport::BusRecorder bus{GameEvents::Msg_UpdateQueue};
    ASSERT_TRUE(AllWaiting(cars));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cars[i]->m_queueIndex, i);
        EXPECT_LT(FlatDistance(cars[i]->transform().Position(), Place(i)), 0.25f);
    }
    EXPECT_EQ(AIFactory::GetQueueNum("parking_area"), 3);

    // The head asks every frame and stays while no next step holds; the others wait behind it.
    world.Seconds(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(cars[i]->m_isQueueing);
        EXPECT_EQ(cars[i]->m_queueIndex, i);
    }
    // The recorder was made before the cars reached their places, so this also shows that joining
    // the queue sends no such message.
    EXPECT_EQ(bus.Count(GameEvents::Msg_UpdateQueue), 0u);

    Clock(12);
    ASSERT_TRUE(StepUntil([&] { return cars[0]->m_actionId == "3102"; }, 3));
    // Set back straight away; otherwise the second car would find its next step open as well once
    // it is the head.
    Clock(0);
    EXPECT_FALSE(cars[0]->m_isQueueing);
    EXPECT_EQ(AIFactory::GetQueueNum("parking_area"), 2);
    ASSERT_EQ(bus.Count(GameEvents::Msg_UpdateQueue), 1u);
    EXPECT_EQ(std::any_cast<std::string>(bus.First(GameEvents::Msg_UpdateQueue)->args.at(0)), "parking_area");

    ASSERT_TRUE(AllWaiting({cars[1], cars[2]}));
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cars[i]->m_queueIndex, i - 1);
        EXPECT_LT(FlatDistance(cars[i]->transform().Position(), Place(i - 1)), 0.25f);
    }
    EXPECT_EQ(cars[1]->m_actionId, "3101");
}

// Count and indexes change inside Destroy, before the next step. The car behind goes from 2 to 1,
// while the one ahead keeps 0; lowering both would give the head an index of -1.
TEST_F(VehicleQueue, ARemovedCarGivesUpItsPlaceAndOnlyThoseBehindMoveUp) {
    ASSERT_TRUE(AllWaiting(cars));
    cars[1]->Destroy();
    EXPECT_EQ(AIFactory::GetQueueNum("parking_area"), 2);
    EXPECT_EQ(cars[0]->m_queueIndex, 0);
    EXPECT_EQ(cars[2]->m_queueIndex, 1);
    world.Step();
    EXPECT_EQ(Cars(), 2u);
    ASSERT_TRUE(AllWaiting({cars[0], cars[2]}));
    EXPECT_LT(FlatDistance(cars[2]->transform().Position(), Place(1)), 0.25f);

    // A new car queues behind the last one, not on top of it.
    AIAction& late = Vehicle("3100");
    ASSERT_TRUE(AllWaiting({&late}));
    // The two waiting cars hold 0 and 1, so the newcomer gets 2, the count before it joined.
    EXPECT_EQ(late.m_queueIndex, 2);
}

// QueueDic is static, so a count left in it would reach the next scene, where new cars would line
// up behind nobody. Cars removed later lower a region that has no entry any more, and that must
// not create one.
TEST_F(VehicleQueue, TheCountsGoWithTheSpawnerOfTheScene) {
    ASSERT_TRUE(AllWaiting(cars));
    EXPECT_EQ(AIFactory::Instance.Get(), factory);
    engine::SceneObject::Destroy(&factory->gameObject());
    world.Step();
    EXPECT_EQ(AIFactory::Instance.Get(), nullptr);
    EXPECT_TRUE(AIFactory::QueueDic.empty());
    // Cars of the ended scene that go later leave no count behind.
    for (AIAction* c : cars) c->Destroy();
    world.Step();
    EXPECT_TRUE(AIFactory::QueueDic.empty());
}

// A row that ends without a next step is the end of its vehicle. The checks at 0.9 s and 1.1 s
// bracket the stay of 1 s.
TEST_F(VehicleBehaviour, AParkedCarWhoseChainEndsIsRemovedAndFreesItsSpace) {
    Point("parking_area", kSpace, {0, 0, 4}, 0);
    Row({"3200", "2", "parking_area", std::to_string(kSpace), "1", "1"});
    Start();
    AIAction& car = Vehicle("3200");
    // The model is the car's first child. The pointer can still be used after the car is gone
    // because the model is handed back and not destroyed with it.
    engine::SceneObject* model = car.transform().GetChild(0) ? &car.transform().GetChild(0)->gameObject() : nullptr;
    ASSERT_NE(model, nullptr);
    PointRecord* space = PointAt("parking_area", kSpace)->GetComponent<PointRecord>();
    EXPECT_TRUE(space->useing);
    world.Seconds(0.9);
    EXPECT_EQ(Cars(), 1u);
    world.Seconds(0.2);
    EXPECT_EQ(Cars(), 0u);
    EXPECT_FALSE(space->useing);
    // The model went back to its pool.
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_NE(model->transform().Parent(), nullptr);
    EXPECT_EQ(model->transform().Parent()->gameObject().Name(), "ObjectsPool");
}

// Row 3299 leads into the row under test, so frames are counted from the start of 3300. A stay of
// 2.5 s is 80 frames at 32 a second, and of 2.5#x the first part alone sets the time. The arrival
// case covers 4 m, for which 20 to 64 frames are allowed.
TEST_F(VehicleBehaviour, EachEndTypeEndsItsRowAsItSays) {
    Point("road", kBorn, {-8, 0, 0}, 90);
    Point("road", kTaxi, {-4, 0, 0}, 90);
    Parked();
    struct Case {
        const char* name;
        VehicleRow row;
        int minFrames, maxFrames;  // from the row's start to the next row; -1: never
    };
    const Case cases[] = {
        {"none ends on the next frame", {"3300", "2", "road", "", "0", "", {"0_3999"}}, 1, 1},
        {"stay time 2.5 s", {"3300", "2", "road", "", "1", "2.5#x", {"0_3999"}}, 80, 80},
        {"arrival", {"3300", "1", "road", std::to_string(kTaxi), "2", "", {"0_3999"}}, 20, 64},
        {"any other type never", {"3300", "2", "road", "", std::to_string(kNever), "", {"0_3999"}}, -1, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the id 3300, so the tables are rebuilt from nothing, and the model row
        // of code 301 has to be put back with them.
        tables = worldtest::Tables();
        tables.Row("HotelAIVehicle", "1", {{"role_type", "301"}, {"model_name", "DC1_G_jiaoche"}});
        Parked();
        Row({"3299", "2", "road", std::to_string(kBorn), "0", "", {"0_3300"}});
        Row(c.row);
        tables.Install();
        // The factory is made in the first round and kept; later rounds just install new tables.
        if (!factory) {
            PointManager::AddMovePathPoints();
            Factory<AIFactory>();
        }
        AIAction& car = Vehicle("3299");
        ++n;
        ASSERT_TRUE(StepUntil([&] { return car.m_actionId == "3300"; }, 3));
        int frames = 0;
        // 400 frames are 12.5 s, long enough here to count as never.
        while (car.m_actionId == "3300" && frames < 400) {
            world.Step();
            ++frames;
        }
        if (c.minFrames < 0) {
            EXPECT_EQ(car.m_actionId, "3300");
        } else {
            EXPECT_EQ(car.m_actionId, "3999");
            EXPECT_GE(frames, c.minFrames);
            EXPECT_LE(frames, c.maxFrames);
        }
        // The car has to go before the next case, whose car starts from the same born point.
        car.Destroy();
        world.Step();
    }
    EXPECT_EQ(n, 4);
}

// The events in the stay cell and the next cells pair up by place: in 4#9 the 4 belongs to 3401
// and the 9 to 3402. Taking the first cell that holds would lead to 3401 instead. SponsorArrive is
// not in the list and changes nothing.
TEST_F(VehicleBehaviour, AnEventRowEndsOnItsEventsThroughTheCellOfTheSamePlace) {
    Point("road", kBorn, {-8, 0, 0}, 90);
    Row({"3400", "2", "road", std::to_string(kBorn), "3", "4#9", {"0_3401", "0_3402"}});
    Parked("3401");
    Parked("3402");
    Start();
    AIAction& car = Vehicle("3400");
    world.Step();
    Bus().Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::Event(AIActionEventType::SponsorArrive));
    EXPECT_EQ(car.m_actionId, "3400");
    Bus().Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::Event(AIActionEventType::VIPCarLeave));
    // The row changes inside Fire, without a step in between.
    EXPECT_EQ(car.m_actionId, "3402");
    // Heard no more once its row has ended.
    Bus().Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::Event(AIActionEventType::SponsorLeave));
    EXPECT_EQ(car.m_actionId, "3402");
}

// The chained car moves to 3411 while the message is being delivered and then waits for the same
// event again. It must not hear that message twice, and its new wait must not make the delivery
// pass over the car made after it. A second message takes it to 3412.
TEST_F(VehicleBehaviour, EveryVehicleWaitingForAnEventHearsItOnceEvenWhenItsNextRowWaitsForItToo) {
    for (float z : {-4.f, 0.f, 4.f}) Point("road", kBorn, {-8, 0, z}, 90);
    Row({"3400", "2", "road", std::to_string(kBorn), "3", "4#9", {"0_3401", "0_3402"}});
    Row({"3410", "2", "road", std::to_string(kBorn), "3", "9", {"0_3411"}});
    Row({"3411", "2", "road", std::to_string(kBorn), "3", "9", {"0_3412"}});
    for (const char* id : {"3401", "3402", "3412"}) Parked(id);
    Start();
    AIAction& first = Vehicle("3400");
    AIAction& chained = Vehicle("3410");
    AIAction& second = Vehicle("3400");
    Bus().Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::Event(AIActionEventType::VIPCarLeave));
    EXPECT_EQ(first.m_actionId, "3402");
    EXPECT_EQ(chained.m_actionId, "3411");
    EXPECT_EQ(second.m_actionId, "3402");
    Bus().Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::Event(AIActionEventType::VIPCarLeave));
    EXPECT_EQ(chained.m_actionId, "3412");
}

// Row 3501 would send event 10 on starting, so an empty recorder shows that it never began. The
// car goes 1 s into a delay of 3 s, and the test waits 3 s more, past the moment the delay would
// have ended.
TEST_F(VehicleBehaviour, APendingDelayEndsWithItsVehicle) {
    Point("road", kBorn, {-8, 0, 0}, 90);
    Row({"3500", "2", "road", std::to_string(kBorn), "0", "", {"0_3501"}, "3"});
    Row({"3501", "2", "road", std::to_string(kBorn), std::to_string(kNever), "", {}, "", "10"});
    Start();
    testsupport::BusRecorder bus{GameEvents::Msg_AIActionEvent};
    AIAction& car = Vehicle("3500");
    world.Seconds(1);
    car.Destroy();
    world.Seconds(3);
    EXPECT_EQ(Cars(), 0u);
    EXPECT_TRUE(bus.entries.empty());
    EXPECT_FALSE(PointAt("road", kBorn)->GetComponent<PointRecord>()->useing);
}

// Both cars wait for the same event, and the get-off point in the message tells them apart. If the
// kind alone decided, the second car would leave with the first.
TEST_F(VehicleBehaviour, AGuestReturningToItsCarEndsTheWaitOfThatCarOnly) {
    Point("parking_area", kSpace, {-4, 0, 4}, 0);
    Point("parking_area", kSpace, {4, 0, 4}, 0);
    Point("parking_area", kGetOff, {-4, 0, 0}, 0);
    Point("parking_area", kGetOff, {4, 0, 0}, 0);
    Row({"3450", "2", "parking_area", std::to_string(kSpace), "3", "6", {"0_3451"}});
    Parked("3451");
    Start();
    AIAction& first = Vehicle("3450");
    AIAction& second = Vehicle("3450");
    ASSERT_NE(first.m_curPoint.Get(), second.m_curPoint.Get());
    auto& guest = engine::SceneObject::Create("guest");
    // The get-off point nearest to the first car's space.
    const bool firstLeft = first.m_curPoint.Get()->transform().Position().x < 0;
    engine::SceneObject* mark = PointAt("parking_area", kGetOff, firstLeft ? 0 : 1);
    Bus().Fire(GameEvents::Msg_AIActionEvent,
               AIActionMessage::CustomReturnCar(engine::Ref<engine::SceneObject>(guest), engine::Ref<engine::SceneObject>(mark)));
    EXPECT_EQ(first.m_actionId, "3451");
    EXPECT_EQ(second.m_actionId, "3450");
    // Without the recorded point the message is ignored.
    Bus().Fire(GameEvents::Msg_AIActionEvent, {std::any(static_cast<int>(AIActionEventType::CustomReturnCar))});
    EXPECT_EQ(second.m_actionId, "3450");
}

// During the delay the component is switched off, so the car stands still and m_actionId keeps
// naming the old row. One frame and 2.9 s fall short of the 3 s; 0.2 s more passes them.
TEST_F(VehicleBehaviour, AnEndDelayHoldsTheVehicleBeforeItsNextRow) {
    Point("road", kBorn, {-8, 0, 0}, 90);
    Point("road", kTaxi, {4, 0, 0}, 90);
    Row({"3500", "2", "road", std::to_string(kBorn), "0", "", {"0_3501"}, "3"});
    Row({"3501", "1", "road", std::to_string(kTaxi), "2", "", {"0_3999"}});
    Parked();
    Start();
    AIAction& car = Vehicle("3500");
    const engine::Vector3 start = car.transform().Position();
    world.Step();
    EXPECT_FALSE(car.enabled());
    world.Seconds(2.9);
    EXPECT_EQ(car.m_actionId, "3500");
    EXPECT_FALSE(car.enabled());
    EXPECT_LT(FlatDistance(car.transform().Position(), start), 1e-4f);
    world.Seconds(0.2);
    EXPECT_EQ(car.m_actionId, "3501");
    EXPECT_TRUE(car.enabled());
    ASSERT_TRUE(StepUntil([&] { return car.m_actionId == "3999"; }, 200));
}

// The SceneStar row of the map's star level sets the number of trucks: level 3 gives 2. They come
// out at the first tick, numbered from 1, and five seconds later there are still two, although an
// interval of 1 and a rate of 100 would let a car row spawn on each tick.
TEST_F(VehicleBehaviour, TheSpawnerSendsOutTheMapsTrucksWhichAnswerOnlyToTheirNumber) {
    for (float z : {-4.f, 4.f}) Point("storehouse", 31, {6, 0, z}, 90);
    tables.Row("HotelAIFactory", "1",
               {{"scene_id", "1"}, {"npc_type", "truck"}, {"role_type", "301"}, {"action_id", "3600"},
                {"moveSpeed", "3"}, {"condition_id", "0"}, {"time_interval", "1"}, {"refresh_rate", "100"}});
    tables.Row("SceneStar", "1", {{"star_id", "1"}, {"lv", "2"}, {"truck", "1"}});
    tables.Row("SceneStar", "2", {{"star_id", "1"}, {"lv", "3"}, {"truck", "2"}});
    Row({"3600", "2", "storehouse", "31", "3", "12#13", {"0_3601", "0_3602"}});
    Parked("3601");
    Parked("3602");
    GlobalDataManater::Instance().GetCurMapData()->StarNum = 3;
    Start();
    Bus().Fire(GameEvents::Msg_LoadingMapFinish, {std::string("Level1")});
    world.Seconds(0.9);
    EXPECT_EQ(Cars(), 0u);
    world.Seconds(0.2);
    ASSERT_EQ(Cars(), 2u);
    world.Seconds(5);
    ASSERT_EQ(Cars(), 2u);

    std::map<int, AIAction*> trucks;
    for (engine::SceneObject* o : engine::Engine::Current()->Scenes().SceneForNewObjects().RootObjects())
        if (o->Name() == "Car") trucks[o->GetComponent<AIAction>()->m_index] = o->GetComponent<AIAction>();
    ASSERT_EQ(trucks.size(), 2u);
    // operator[] would insert a null entry for a number that is not there, so both are checked
    // before the lines below use them.
    ASSERT_TRUE(trucks.count(1) && trucks.count(2));
    for (auto& [index, truck] : trucks) EXPECT_EQ(truck->GetComponent<engine::NavAgent>()->areaMask, 136);

    // The number picks the truck and the kind picks the cell: truck 2 goes through the first cell
    // to 3601, and truck 1 keeps waiting until its own message sends it through the second to
    // 3602.
    Bus().Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::WithNumber(AIActionEventType::SendTruck, 2));
    EXPECT_EQ(trucks[1]->m_actionId, "3600");
    EXPECT_EQ(trucks[2]->m_actionId, "3601");
    Bus().Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::WithNumber(AIActionEventType::CallTruckBack, 1));
    EXPECT_EQ(trucks[1]->m_actionId, "3602");
}

// A bar takes its seconds from the first part of the circle time, so 3#x gives 3. Event entry 200
// makes a bar without a circle type and takes its length from the stay time, here 5.
TEST_F(VehicleBehaviour, ARowsServiceBarAndEventsCarryTheirPayloads) {
    Point("parking_area", kSpace, {0, 0, 4}, 0);
    struct Case {
        const char* name;
        std::string circleType, circleTime, items, stay;
        double seconds;
        RegionEarnType earnType;
    };
    const Case cases[] = {
        {"circle type 1", "1", "3#x", "", "", 3.0, RegionEarnType::Immediate},
        {"circle type 2", "2", "4", "", "", 4.0, RegionEarnType::None},
        {"event entry 200", "", "", "200", "5", 5.0, RegionEarnType::None},
    };
    int id = 3700;
    for (const Case& c : cases) {
        Row({std::to_string(id++), "2", "parking_area", std::to_string(kSpace), std::to_string(kNever), c.stay, {}, "",
             c.items, c.circleType, c.circleTime});
    }
    // Entries are parted by # and their arguments by _: 2_107_2060 lets out role 107, who goes on
    // with row 2060. The six entries lead to four recorded messages, whose order is checked below.
    Row({"3710", "2", "parking_area", std::to_string(kSpace), std::to_string(kNever), "7", {}, "",
         "2_107_2060#10#0#3#17_2070#1"});
    Start();
    // The ids start over, so that each case meets the row written for it above.
    id = 3700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::BusRecorder bus{GameEvents::Msg_CreateEventProgressBar};
        AIAction& car = Vehicle(std::to_string(id++));
        ASSERT_EQ(bus.Count(GameEvents::Msg_CreateEventProgressBar), 1u);
        const auto& args = bus.entries.front().args;
        ASSERT_EQ(args.size(), 5u);
        EXPECT_EQ(std::any_cast<engine::Ref<engine::SceneObject>>(args[0]).Get(), &car.gameObject());
        EXPECT_DOUBLE_EQ(std::any_cast<double>(args[1]), c.seconds);
        EXPECT_EQ(std::any_cast<int>(args[2]), static_cast<int>(c.earnType));
        EXPECT_EQ(std::any_cast<std::string>(args[3]), "parking_area");
        EXPECT_EQ(std::any_cast<int>(args[4]), -1);
        // There is a single space, and the next case's car needs it.
        car.Destroy();
        world.Step();
    }

    testsupport::BusRecorder bus{GameEvents::Msg_AIActionEvent, GameEvents::Msg_InteractWithModel};
    AIAction& car = Vehicle("3710");
    ASSERT_EQ(bus.Names(), (std::vector<std::string>{GameEvents::Msg_AIActionEvent, GameEvents::Msg_AIActionEvent,
                                                      GameEvents::Msg_AIActionEvent, GameEvents::Msg_InteractWithModel}));
    const auto& off = bus.entries[0].args;
    EXPECT_EQ(std::any_cast<int>(off.at(0)), 2);
    EXPECT_EQ(std::any_cast<engine::Ref<PointRecord>>(off.at(1)).Get(), car.m_curPoint.Get());
    EXPECT_EQ(std::any_cast<std::string>(off.at(2)), "107");
    EXPECT_EQ(std::any_cast<std::string>(off.at(3)), "2060");
    const auto& arrive = bus.entries[1].args;
    EXPECT_EQ(std::any_cast<int>(arrive.at(0)), 10);
    EXPECT_EQ(std::any_cast<engine::Ref<engine::SceneObject>>(arrive.at(1)).Get(), &car.gameObject());
    const auto& group = bus.entries[2].args;
    EXPECT_EQ(std::any_cast<int>(group.at(0)), 17);
    EXPECT_EQ(std::any_cast<std::string>(group.at(2)), "2070");
    const auto& use = bus.entries[3].args;
    EXPECT_EQ(std::any_cast<engine::Ref<PointRecord>>(use.at(0)).Get(), car.m_curPoint.Get());
    // The third argument is the row's stay time of 7.
    EXPECT_DOUBLE_EQ(std::any_cast<double>(use.at(2)), 7.0);
}

// Each of the three has its own end: the bubble goes after its 2 s, the effect and the animation
// with their row after 3 s. The bubble template needs its three levels and their names, because
// the picture's renderer sits on the innermost one.
TEST_F(VehicleBehaviour, ARowsBubbleEffectAndAnimationComeAndGoWithTheirCells) {
    auto& bubble = engine::SceneObject::Create("QW1_qipao");
    auto& picture = engine::SceneObject::Create("QW1_qipao009", &engine::SceneObject::Create("QW1_qipao002", &bubble.transform()).transform());
    picture.AddComponent<engine::Renderer>();
    bubble.SetActive(false);
    auto material = std::make_shared<engine::Material>("", "QW_UI_meitingche");
    // The material goes into the cache under the path made from the name in the row, so the lookup
    // finds this very object and the slot can be compared by pointer.
    AssetManager::Instance().pushCache(GameConfigs::GetMaterialPath("QW_UI_meitingche"),
                                       std::make_shared<engine::ContentAsset<engine::Material>>("QW_UI_meitingche", material));
    ObjectPoolManager::Instance().Init(&bubble, 2, "");
    auto& effect = engine::SceneObject::Create("EFF_smoke");
    effect.SetActive(false);
    ObjectPoolManager::Instance().Init(&effect, 2, "");
    Point("road", kBorn, {-8, 0, 0}, 90);
    VehicleRow start{"3800", "2", "road", std::to_string(kBorn), "1", "3", {"0_3999"}};
    start.bubble = "QW_UI_meitingche";
    start.bubbleTime = "2";
    start.effect = "EFF_smoke";
    start.animate = "drive";
    Row(start);
    VehicleRow unknown{"3810", "2", "road", std::to_string(kBorn), std::to_string(kNever)};
    unknown.bubble = "QW_UI_nothing";
    Row(unknown);
    Parked();
    Start();
    AIAction& car = Vehicle("3800");
    engine::Transform* node = car.transform().Find("BubbleNode");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->LocalPosition(), (engine::Vector3{0, 1.7f, 0}));
    EXPECT_NE(car.transform().Find("BubbleNode/QW1_qipao"), nullptr);
    EXPECT_NE(car.transform().Find("EFF_smoke"), nullptr);
    auto* shown = car.transform().Find("BubbleNode/QW1_qipao/QW1_qipao002/QW1_qipao009");
    ASSERT_NE(shown, nullptr);
    const auto& slots = shown->gameObject().GetComponent<engine::Renderer>()->sharedMaterials();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[1], material);
    auto* animator = car.GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->speed, 1);

    // Whatever the car's heading, the bubble faces one way.
    car.transform().SetEulerAngles({0, 30, 0});
    world.Step();
    const engine::Vector3 e = node->EulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    // The angle is in world space, so the node has to be turned against the car's 30 degrees to
    // stay at 225.
    EXPECT_NEAR(e.y, 225, 1e-3);

    // Its time is up before the row's.
    world.Seconds(2.1);
    // One frame and 2.1 s have passed, more than the bubble's 2 s and less than the row's 3 s.
    EXPECT_EQ(car.m_actionId, "3800");
    EXPECT_EQ(car.transform().Find("BubbleNode"), nullptr);
    EXPECT_NE(car.transform().Find("EFF_smoke"), nullptr);
    // The next row names no effect and no animation.
    world.Seconds(1.0);
    EXPECT_EQ(car.m_actionId, "3999");
    EXPECT_EQ(car.transform().Find("EFF_smoke"), nullptr);
    // A row without an animation stops the animator at speed 0, whereas the row naming one ran it
    // at 1.
    EXPECT_EQ(animator->speed, 0);

    // A picture that is not there: told, and the row goes on without a bubble.
    AIAction& other = Vehicle("3810");
    EXPECT_TRUE(world.Log().Contains("Error! mat is null, path is " + GameConfigs::GetMaterialPath("QW_UI_nothing")));
    world.Step();
    EXPECT_EQ(other.transform().Find("BubbleNode"), nullptr);
    EXPECT_EQ(other.m_actionId, "3810");
}

}  // namespace
