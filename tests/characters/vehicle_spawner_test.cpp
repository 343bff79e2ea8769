// The vehicle and visitor spawner: the one-second tick over the car rows (condition, interval,
// roll), the choice of a vehicle's next row, the role codes of a row, where passengers step out
// and in which groups, and the vehicles that can never reach their target.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "characters/AIActionMessage.h"
#include "characters/AIActionTable.h"
#include "characters/NPCManager.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "tests/characters/VehicleFixture.h"
#include "engine/render/Camera.h"
#include "world/CameraController.h"

namespace {

using vehicletest::VehicleRow;

// Drives the spawner from outside: tests fill the content tables, place points, start the factory
// and then step the world or fire messages at the shared dispatcher. Results are read from
// recorded bus messages, the number of cars, the log and, for passengers, a factory that notes the
// calls it gets. The tables must be filled before the factory starts, and car rows spawn only
// after the map-loaded message. The world runs at 32 frames a second, so seconds turn into exact
// frame counts.
constexpr int kBorn = 1003;
constexpr int kSpace = 18;
constexpr int kGetOff = 23;
constexpr int kTaxi = 21;

MsgDispatcher& Bus() { return MsgDispatcher::GetInstance(); }

// Records the passengers instead of making them.
class RecordingFactory : public AIFactory {
public:
    struct Group {
        int num;
        engine::SceneObject* point;
        std::string actionId;
        bool returnCar;
    };
    // The row is kept as a pointer, so a test can check that it is the table's own row.
    struct Visitor {
        NewNPCType type;
        engine::SceneObject* point;
        const RowData* row;
    };
    std::vector<Group> groups;
    std::vector<Visitor> visitors;

protected:
    void CreateCompanyCustom(int num, engine::SceneObject* point, const std::string& actionId, bool returnCar) override {
        groups.push_back({num, point, actionId, returnCar});
    }
    // Returns null, so the caller has to get by without a visitor object.
    NewNPCBase* CreateVisitor(NewNPCType type, engine::SceneObject* point, const RowData* row) override {
        visitors.push_back({type, point, row});
        return nullptr;
    }
};

class Spawner : public vehicletest::VehicleTest {
protected:
    // The vehicles of this row start at action row 3700, which the test has to add as well. A role
    // text of 301&301 asks for two vehicles at a time.
    void CarRow(const std::string& id, const std::string& condition, const std::string& interval,
                const std::string& rate, const std::string& roles = "301") {
        tables.Row("HotelAIFactory", id,
                   {{"scene_id", "1"}, {"npc_type", "normalcar"}, {"role_type", roles}, {"action_id", "3700"},
                    {"condition_id", condition}, {"time_interval", interval}, {"refresh_rate", rate},
                    {"moveSpeed", "2"}});
    }
    void Clock(int hour) { GlobalDataManater::Instance().m_curHour = hour; }
    void Load() { Bus().Fire(GameEvents::Msg_LoadingMapFinish, {std::string("Level1")}); }
    // Each new vehicle tells its arrival (event entry 10) and goes at once.
    void ArrivingRow() { Row({"3700", "11", "", "", "0", "", {}, "", "10"}); }
    // The name is checked first, because other messages need not carry an action kind in their
    // arguments.
    static bool IsArrival(const testsupport::BusRecorder::Entry& e) {
        return e.name == GameEvents::Msg_AIActionEvent && AIActionMessage::Kind(e.args) == 10;
    }
};

// Ticks fall on whole seconds. Ticks 1 to 6 hold and give cars at 3 and 6; 7 and 8 do not count,
// so 9, 10 and 11 make up the third interval. Had the idle ticks counted, the third car would have
// come at 9.
TEST_F(Spawner, ACarRowSpawnsEveryIntervalOfTicksItsConditionHolds) {
    Cond("90001", "1", "1200", "1300");
    CarRow("10", "90001&0", "3", "100");
    ArrivingRow();
    Clock(12);
    Start();
    Load();
    testsupport::BusRecorder bus{GameEvents::Msg_AIActionEvent};
    std::vector<int> spawnSeconds;
    for (int frame = 1; frame <= 32 * 12; ++frame) {
        // Two seconds without the condition: ticks 7 and 8 do not count.
        if (frame == 32 * 6 + 1) Clock(0);
        if (frame == 32 * 8 + 1) Clock(12);
        const size_t before = bus.entries.size();
        world.Step();
        for (size_t i = before; i < bus.entries.size(); ++i)
            if (IsArrival(bus.entries[i])) spawnSeconds.push_back(frame / 32);
    }
    EXPECT_EQ(spawnSeconds, (std::vector<int>{3, 6, 11}));
}

// A map loaded during the tutorial is not forgotten: the message is fired once, and the car comes
// at the next tick after the flag is off. IsTutorial is static and outlives the test, so it has to
// end as false.
TEST_F(Spawner, NothingSpawnsBeforeLoadingOrWhileTheTutorialRuns) {
    CarRow("10", "0", "1", "100");
    ArrivingRow();
    Start();
    testsupport::BusRecorder bus{GameEvents::Msg_AIActionEvent};
    world.Seconds(3);
    EXPECT_TRUE(bus.entries.empty());
    Tutorial::TutorialManager::IsTutorial = true;
    Load();
    world.Seconds(3);
    EXPECT_TRUE(bus.entries.empty());
    Tutorial::TutorialManager::IsTutorial = false;
    world.Seconds(1.1);
    EXPECT_EQ(bus.entries.size(), 1u);
}

// A roll from 0 to 99 that passes when it is not above the rate gives rate 0 one value in a
// hundred and rate 99 the full hundred. The interval of 0 lets both rows roll on each tick.
TEST_F(Spawner, TheRollGivesARateOfNoughtOneChanceInAHundredAndNinetyNineEveryChance) {
    CarRow("10", "0", "0", "0");
    CarRow("11", "0", "0", "99", "301&301");
    ArrivingRow();
    Start();
    Load();
    testsupport::BusRecorder bus{GameEvents::Msg_AIActionEvent};
    const int ticks = 1000;
    world.Step(32 * ticks);
    size_t arrivals = 0;
    for (const auto& e : bus.entries) arrivals += IsArrival(e);
    // Row 11 makes two cars on every tick; row 10 about one car in a hundred ticks.
    ASSERT_GE(arrivals, 2u * ticks);
    // Row 10 should bring about 10 cars in 1000 ticks with a spread of about 3, so 3 to 25 leaves
    // room for chance. The numbers are unsigned: a shortfall would wrap round to a huge value if
    // the assertion before did not stop the test.
    EXPECT_GE(arrivals - 2u * ticks, 3u);
    EXPECT_LE(arrivals - 2u * ticks, 25u);
}

TEST_F(Spawner, TheRoleCellGivesOneSetAndOneVariantOfEachMember) {
    std::map<std::vector<std::string>, int> seen;
    // The # parts sets, the & members of a set and the _ variants of a member. This cell can give
    // 303 with 301, 303 with 302, or 304 alone.
    for (int i = 0; i < 400; ++i) ++seen[AIFactory::DrawRoleCodes("303&301_302#304")];
    EXPECT_EQ(seen.size(), 3u);
    for (const auto& codes : {std::vector<std::string>{"303", "301"}, {"303", "302"}, {"304"}}) {
        EXPECT_GT(seen[codes], 80) << codes.front() << " " << codes.size();
    }
    EXPECT_TRUE(AIFactory::DrawRoleCodes("").empty());
}

// The codes fail at different steps: 400 has no row in the vehicle table, while 302 has one whose
// model no pool holds. Each gives null and a log line of its own, and no half-made car stays in
// the scene.
TEST_F(Spawner, ACodeWithoutAModelMakesNoVehicle) {
    Row({"3700", "11", "", "", "9"});
    tables.Row("HotelAIVehicle", "2", {{"role_type", "302"}, {"model_name", "DC1_G_nothing"}});
    AIFactory& spawner = Start();
    for (const char* code : {"400", "309", "302", ""}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(spawner.CreateNPC(code, "3700", 0, 0), nullptr);
    }
    EXPECT_EQ(Cars(), 0u);
    EXPECT_TRUE(world.Log().Contains("Error! no vehicle model for role: 400"));
    EXPECT_TRUE(world.Log().Contains("Error! no pooled model DC1_G_nothing for role: 302"));
}

// An empty first cell, as in row 3800, ends the chain even though the second cell names a step. A
// first cell whose conditions fail, as in 3801, passes the choice on to the second.
TEST_F(Spawner, TheNextRowIsDrawnFromTheFirstCellThatOffersAHoldingStep) {
    Cond("90001", "1", "1200", "1300");  // false at midnight
    Clock(0);
    Row({"3800", "2", "", "", "0", "", {"", "0_3999"}});
    Row({"3801", "2", "", "", "0", "", {"90001_3998", "0_3997"}});
    Row({"3802", "2", "", "", "0", "", {"0_3996#0_3995", "0_3994"}});
    // The first two options need 90001, which is false at hour 0; the third asks for 0&0, which
    // holds, so 3991 is the sole choice.
    Row({"3803", "2", "", "", "0", "", {"90001_3990#0&90001_3992#0&0_3991"}});
    Row({"3804", "2", "", "", "0", "", {"90001_3990", "90001_3991"}});
    tables.Install();
    struct Case {
        const char* id;
        const char* next;
    };
    for (const Case& c : {Case{"3800", ""}, Case{"3801", "3997"}, Case{"3803", "3991"}, Case{"3804", ""},
                          Case{"3899", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(AIFactory::NextActionId(c.id), c.next);
    }
    std::map<std::string, int> drawn;
    for (int i = 0; i < 400; ++i) ++drawn[AIFactory::NextActionId("3802")];
    // Both options of the first cell hold, so the draw is between 3996 and 3995, about 200 times
    // each, and 3994 in the second cell never comes up.
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_GT(drawn["3996"], 150);
    EXPECT_GT(drawn["3995"], 150);
}

// The counts live in a static table keyed by region. Lowering a region without an entry adds none,
// and lowering 1 by 5 stops at 0.
TEST_F(Spawner, QueueCountsNeverGoBelowNought) {
    EXPECT_EQ(AIFactory::GetQueueNum("parking_area"), 0);
    EXPECT_EQ(AIFactory::UpdateQueueNum("parking_area", -1), 0);
    EXPECT_FALSE(AIFactory::QueueDic.contains("parking_area"));
    EXPECT_EQ(AIFactory::UpdateQueueNum("parking_area", 1), 1);
    EXPECT_EQ(AIFactory::UpdateQueueNum("parking_area", 1), 2);
    EXPECT_EQ(AIFactory::UpdateQueueNum("parking_area", -1), 1);
    EXPECT_EQ(AIFactory::UpdateQueueNum("parking_area", -5), 0);
    EXPECT_EQ(AIFactory::GetQueueNum("parking_area"), 0);
}

class Passengers : public Spawner {
protected:
    // Tables and points come before the factory and the car, since the car looks up its row and
    // its point as it is made. From the space at (0, 0, 4) the get-off points lie about 4.5 m and
    // 6.4 m away, so index 0 is the nearer one.
    void SetUp() override {
        Point("parking_area", kSpace, {0, 0, 4}, 0);
        Point("parking_area", kGetOff, {2, 0, 0});
        Point("parking_area", kGetOff, {-5, 0, 0});
        Point("taxi_area", kTaxi, {-8, 0, 8}, 90);
        Point("road", kBorn, {-8, 0, -8}, 0);
        Row({"3900", "2", "parking_area", std::to_string(kSpace), "9"});
        Row({"3910", "2", "road", std::to_string(kBorn), "9"});
        Row({"2060", "2", "", "", "9"});
        tables.Row("Scene", "1", {{"car_num", carNum}});
        tables.Row("HotelAIFactory", "20",
                   {{"scene_id", "1"}, {"npc_type", "taxi"}, {"role_type", "301"}, {"action_id", "3910"}});
        tables.Install();
        PointManager::AddMovePathPoints();
        spawner = &Factory<RecordingFactory>();
        car = &Vehicle("3900");
    }
    PointRecord* Space() { return car->m_curPoint.Get(); }
    void GetOff(AIActionEventType kind, const std::string& actionId) {
        Bus().Fire(GameEvents::Msg_AIActionEvent,
                   AIActionMessage::GetOff(kind, engine::Ref<PointRecord>(Space()), actionId));
    }

    // Lowest and highest group size, parted by _. SetUp writes it into the Scene row, so a derived
    // fixture has to change it in its constructor, which runs before SetUp.
    std::string carNum = "1_3";
    RecordingFactory* spawner = nullptr;
    AIAction* car = nullptr;
};

TEST_F(Passengers, OneVisitorStepsOutAtTheNearestFreeGetOffPoint) {
    engine::SceneObject* nearer = PointAt("parking_area", kGetOff, 0);
    engine::SceneObject* farther = PointAt("parking_area", kGetOff, 1);
    struct Case {
        const char* code;
        NewNPCType type;
    };
    for (const Case& c : {Case{"107", NewNPCType::sponsor}, Case{"108", NewNPCType::vip},
                          Case{"101", NewNPCType::resident}}) {
        SCOPED_TRACE(c.code);
        spawner->visitors.clear();
        Bus().Fire(GameEvents::Msg_AIActionEvent,
                   AIActionMessage::GetOffCar(engine::Ref<PointRecord>(Space()), c.code, "2060"));
        ASSERT_EQ(spawner->visitors.size(), 1u);
        EXPECT_EQ(spawner->visitors[0].type, c.type);
        EXPECT_EQ(spawner->visitors[0].point, nearer);
        EXPECT_EQ(spawner->visitors[0].row, AIActionTable::GetActionRow("2060"));
    }
    // A held get-off point is passed over; with none free, the car's own point.
    nearer->GetComponent<PointRecord>()->useing = true;
    EXPECT_EQ(AIFactory::GetOffPoint(Space()), farther);
    farther->GetComponent<PointRecord>()->useing = true;
    EXPECT_EQ(AIFactory::GetOffPoint(Space()), &Space()->gameObject());
    EXPECT_EQ(AIFactory::GetOffPoint(nullptr), nullptr);
}

TEST_F(Passengers, ACarsGroupSizeIsDrawnFromTheMapsCarNumbers) {
    std::set<int> sizes;
    // If the three sizes are equally likely, 60 draws miss one of them less than once in a billion
    // runs.
    for (int i = 0; i < 60; ++i) GetOff(AIActionEventType::GetOffNormalCar, "2070");
    ASSERT_EQ(spawner->groups.size(), 60u);
    for (const auto& g : spawner->groups) {
        sizes.insert(g.num);
        EXPECT_TRUE(g.returnCar);
        EXPECT_EQ(g.actionId, "2070");
        EXPECT_EQ(g.point, PointAt("parking_area", kGetOff, 0));
    }
    EXPECT_EQ(sizes, (std::set<int>{1, 2, 3}));
    // Only two sizes are told apart by the group's members.
    EXPECT_EQ(AIFactory::CompanyRoleText(2), "101&102");
    // A group of one gets the same text as a group of three or five: 101, 102 and 103 together, or
    // 104 alone.
    for (int n : {1, 3, 5}) EXPECT_EQ(AIFactory::CompanyRoleText(n), "101&102&103#104");
}

class BadCarNumbers : public Passengers {
protected:
    BadCarNumbers() { carNum = "1_2_3"; }
};

TEST_F(BadCarNumbers, AreToldAndMakeNoGroup) {
    GetOff(AIActionEventType::GetOffNormalCar, "2070");
    EXPECT_TRUE(spawner->groups.empty());
    EXPECT_TRUE(world.Log().Contains("car_num format error in map:1"));
    EXPECT_EQ(car->m_actionId, "3900");
}

TEST_F(Passengers, TheBusBringsTheGuestsItWasCalledFor) {
    auto& cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject.AddComponent<engine::Camera>();
    auto& camera = cameraObject.AddComponent<CameraController>();
    world.Step();
    ASSERT_EQ(CameraController::Instance.Get(), &camera);
    // Five lies outside the map's 1_3, so the group size must come from the CallBus message, kept
    // in m_busCustomNum until the guests get off. The second round also shows that a new call
    // replaces the old number.
    for (int guests : {2, 5}) {
        SCOPED_TRACE(guests);
        spawner->groups.clear();
        const size_t before = Cars();
        Bus().Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::WithNumber(AIActionEventType::CallBus, guests));
        EXPECT_EQ(Cars(), before + 1);
        EXPECT_EQ(spawner->m_busCustomNum, guests);
        EXPECT_TRUE(camera.IsFollowing());
        GetOff(AIActionEventType::GetOffBus, "1020");
        EXPECT_FALSE(camera.IsFollowing());
        ASSERT_EQ(spawner->groups.size(), 1u);
        EXPECT_EQ(spawner->groups[0].num, guests);
        EXPECT_FALSE(spawner->groups[0].returnCar);
        EXPECT_EQ(spawner->groups[0].actionId, "1020");
    }
}

// Row 3950 ends at once, so the drive of 3951 begins within the first two frames and takes the
// taxi point. After 9.5 s more the vehicle is still trying; another 0.6 s passes the limit, and
// its removal frees the point.
TEST_F(Spawner, ADriveWithoutAWayIsToldOnceAndGivenUpAfterTenSeconds) {
    Point("road", kBorn, {-8, 0, 0}, 90);
    Point("taxi_area", kTaxi, {60, 0, 60}, 90);  // off the floor
    Row({"3950", "2", "road", std::to_string(kBorn), "0", "", {"0_3951"}});
    Row({"3951", "1", "taxi_area", std::to_string(kTaxi), "2", "", {"0_3952"}});
    Row({"3952", "11", "", "", "9"});
    Row({"3960", "1", "taxi_area", "28", "2", "", {"0_3952"}});  // no such point
    Start();
    AIAction& car = Vehicle("3950");
    world.Step(2);
    ASSERT_EQ(car.m_actionId, "3951");
    PointRecord* taxi = PointAt("taxi_area", kTaxi)->GetComponent<PointRecord>();
    EXPECT_TRUE(taxi->useing);
    world.Seconds(9.5);
    EXPECT_EQ(world.Log().Count("There is no way to the target:-----"), 1u);
    EXPECT_EQ(Cars(), 1u);
    world.Seconds(0.6);
    EXPECT_EQ(Cars(), 0u);
    EXPECT_FALSE(taxi->useing);
    EXPECT_EQ(world.Log().Count("Vehicle gives up a row it cannot drive:-----3951"), 1u);

    Vehicle("3960");
    // The same limit applies when no target point is found at all, here because taxi_area has no
    // point of type 28.
    world.Seconds(10.1);
    EXPECT_EQ(world.Log().Count("Could not found a target to move:-----taxi_area-----28-----role:Car"), 1u);
    EXPECT_EQ(Cars(), 0u);
}

// A queueing vehicle has no ten-second limit: after 20 s it still belongs to the queue, in state 0
// and not yet at a place. The search repeats on each frame, so the log line must be held back
// after the first time.
TEST_F(Spawner, AQueueWithoutAWayIsToldOnceWhileItTriesEveryFrame) {
    Point("road", kBorn, {-8, 0, 0}, 90);
    Point("parking_area", 2, {60, 0, 60}, 0);  // off the floor
    Row({"3970", "2", "road", std::to_string(kBorn), "0", "", {"0_3971"}});
    Row({"3971", "1", "parking_area", "2", "2", "", {"0_3972"}});
    Row({"3972", "11", "", "", "9"});
    Start();
    AIAction& car = Vehicle("3970");
    world.Seconds(20);
    EXPECT_TRUE(car.m_isQueueing);
    EXPECT_EQ(car.m_queueState, 0);
    EXPECT_EQ(world.Log().Count("There is no way to the target:-----parking_area-----role:Car"), 1u);
    EXPECT_EQ(Cars(), 1u);
}

}  // namespace
