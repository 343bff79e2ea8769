// Map 1's vehicles on the shipped content: the way points their rows name are there, a taxi
// comes up the road to its stop and drives off, and a truck goes out on an order and comes back
// to the storehouse, over the map's own navigation surface.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "characters/AIAction.h"
#include "characters/AIActionMessage.h"
#include "characters/AIActionEventType.h"
#include "characters/AIFactory.h"
#include "characters/NPCManager.h"
#include "characters/NPCPointType.h"
#include "characters/NewNPCBase.h"
#include "characters/NewAIAssetLoad.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/nav/NavAgent.h"
#include "tests/world/Map1Fixture.h"

namespace {

class Map1Vehicles : public map1test::Map1World {
protected:
    // The map built, its points made, the vehicle models pooled and a spawner on the scene.
    AIFactory* Ready() {
        testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
        if (!LoadMap1(bus)) return nullptr;
        PointManager::AddMovePathPoints();
        NewAIAssetLoad::Init();
        const size_t rows = NewAIAssetLoad::aiblueprintExcel() ? NewAIAssetLoad::aiblueprintExcel()->rowList.size() : 0;
        auto loaded = [] {
            return NewAIAssetLoad::bodyList.size() + NewAIAssetLoad::headList.size() + NewAIAssetLoad::itemList.size() +
                   NewAIAssetLoad::effList.size() + NewAIAssetLoad::bubbleList.size() + NewAIAssetLoad::carList.size();
        };
        if (!world.StepUntil([&] { return loaded() == rows; }, 30, 20000)) return nullptr;
        // The scene's own spawner would send its cars and trucks among the test's.
        if (engine::SceneObject* own = engine::SceneObject::Find("AIFactory"))
            engine::SceneObject::DestroyImmediate(own);
        auto& factory = engine::SceneObject::Create("AIFactory").AddComponent<AIFactory>();
        world.Step();
        return &factory;
    }
    bool StepUntil(const std::function<bool()>& condition, double seconds) {
        for (long f = 0; f < static_cast<long>(seconds * 32); ++f) {
            if (condition()) return true;
            world.Step();
        }
        return condition();
    }
};

TEST_F(Map1Vehicles, TheWayPointsOfTheVehicleRowsAreThere) {
    ASSERT_NE(Ready(), nullptr);
    const struct {
        const char* region;
        int type;
        size_t count;
    } needed[] = {
        {"born_area", 1003, 2},  {"leave_area", 1006, 4}, {"parking_area", 18, 5}, {"parking_area", 23, 15},
        {"parking_area", 30, 1}, {"parking_area", 2, 1},  {"taxi_area", 21, 1},    {"vipcar_area", 20, 1},
        {"sponsor_car", 19, 1},  {"storehouse", 31, 3},   {"taxi_area", 23, 1},    {"vipcar_area", 23, 1},
        {"sponsor_car", 23, 1},
    };
    for (const auto& n : needed) {
        SCOPED_TRACE(std::string(n.region) + " " + std::to_string(n.type));
        auto points = PointManager::GetAllMovePointTran(n.region, n.type);
        ASSERT_TRUE(points.has_value());
        EXPECT_EQ(points->size(), n.count);
    }
}

// A car's guests get out at the get-off point nearest to its space and, coming back, call the
// car whose space is nearest to that point: each space must be the other's nearest, or the
// guests would call a neighbour's car and theirs would wait for ever.
TEST_F(Map1Vehicles, EachParkingSpaceHasItsOwnGetOffPoint) {
    ASSERT_NE(Ready(), nullptr);
    constexpr int kSpace = static_cast<int>(NPCPointType::NormalCarPoint);
    const auto spaces = PointManager::GetAllMovePointTran("parking_area", kSpace);
    ASSERT_TRUE(spaces && !spaces->empty());
    std::set<const engine::SceneObject*> getOffs;
    for (engine::SceneObject* space : *spaces) {
        engine::SceneObject* getOff = AIFactory::GetOffPoint(space->GetComponent<PointRecord>());
        ASSERT_NE(getOff, nullptr);
        EXPECT_NE(getOff, space);
        EXPECT_EQ(PointManager::GetNearPointByPointType(getOff, kSpace, false), space);
        getOffs.insert(getOff);
    }
    EXPECT_EQ(getOffs.size(), spaces->size());
}

TEST_F(Map1Vehicles, ATaxiComesUpTheRoadLetsItsPassengerOutAndDrivesOff) {
    AIFactory* factory = Ready();
    ASSERT_NE(factory, nullptr);
    testsupport::BusRecorder bus{GameEvents::Msg_AIActionEvent};
    engine::Transform* made = factory->CreateNPC("301", "3009", 0, 0);
    ASSERT_NE(made, nullptr);
    AIAction& taxi = *made->gameObject().GetComponent<AIAction>();
    ASSERT_TRUE(StepUntil([&] { return taxi.m_actionId == "3011"; }, 30)) << taxi.m_actionId;
    PointRecord* stop = taxi.m_curPoint.Get();
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->regionName, "taxi_area");
    const engine::Vector3 at = taxi.transform().Position(), p = stop->transform().Position();
    EXPECT_LT(std::hypot(at.x - p.x, at.z - p.z), 0.25f);
    ASSERT_NE(bus.First(GameEvents::Msg_AIActionEvent), nullptr);
    EXPECT_EQ(AIActionMessage::Kind(bus.First(GameEvents::Msg_AIActionEvent)->args), 2);

    // Off up the road, and gone at its end.
    engine::Ref<engine::SceneObject> car(taxi.gameObject());
    ASSERT_TRUE(StepUntil([&] { return !car; }, 40));
    EXPECT_FALSE(world.Log().Contains("There is no way to the target"));
    EXPECT_FALSE(world.Log().Contains("Could not found a target to move"));
    const auto leaves = PointManager::GetAllMovePointTran("leave_area", 1006);
    ASSERT_TRUE(leaves.has_value());
    for (const auto* leave : *leaves) EXPECT_FALSE(leave->GetComponent<PointRecord>()->useing);
}

TEST_F(Map1Vehicles, ATruckGoesOutOnAnOrderAndComesBack) {
    AIFactory* factory = Ready();
    ASSERT_NE(factory, nullptr);
    engine::Transform* made = factory->CreateNPC("304", "3040", 0, 1);
    ASSERT_NE(made, nullptr);
    AIAction& truck = *made->gameObject().GetComponent<AIAction>();
    truck.SetAgentMask(AIFactory::TruckAreaMask);
    world.Step();
    ASSERT_EQ(truck.m_actionId, "3040");
    auto& bus = MsgDispatcher::GetInstance();
    bus.Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::WithNumber(AIActionEventType::SendTruck, 1));
    ASSERT_TRUE(StepUntil([&] { return truck.m_actionId == "3042"; }, 40)) << truck.m_actionId;
    // Away: hidden at the storehouse until it is called back.
    ASSERT_GT(truck.transform().ChildCount(), 0);
    EXPECT_FALSE(truck.transform().GetChild(0)->gameObject().ActiveSelf());
    bus.Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::WithNumber(AIActionEventType::CallTruckBack, 1));
    ASSERT_TRUE(StepUntil([&] { return truck.m_actionId == "3040"; }, 40)) << truck.m_actionId;
    EXPECT_TRUE(truck.transform().GetChild(0)->gameObject().ActiveSelf());
    EXPECT_EQ(truck.m_curPoint.Get()->pointType, 31);
    EXPECT_FALSE(world.Log().Contains("There is no way to the target"));
}

}  // namespace

namespace {

// A car parked at a parking space lets its guests out as one walking group of the map's car
// size ("car_num" 1 to 3 of map 1), at the get-off point nearest to the space, on the row the car
// names, and they are the population manager's.
TEST_F(Map1Vehicles, AParkedCarLetsItsGuestsOutAsOneGroupAtTheNearestGetOffPoint) {
    AIFactory* factory = Ready();
    ASSERT_NE(factory, nullptr);
    auto* manager = engine::SceneObject::Find("NPCManager");
    ASSERT_NE(manager, nullptr);
    NPCManager& population = *manager->GetComponent<NPCManager>();
    const auto spaces = PointManager::GetAllMovePointTran("parking_area", static_cast<int>(NPCPointType::NormalCarPoint));
    ASSERT_TRUE(spaces && !spaces->empty());
    PointRecord* space = (*spaces)[0]->GetComponent<PointRecord>();
    engine::SceneObject* getOff = AIFactory::GetOffPoint(space);
    ASSERT_NE(getOff, nullptr);

    for (int car = 0; car < 6; ++car) {
        SCOPED_TRACE("car " + std::to_string(car));
        std::set<int> before;
        for (const auto& [id, npc] : population.newCustomList) before.insert(id);
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent,
                                          {static_cast<int>(AIActionEventType::GetOffNormalCar),
                                           engine::Ref<PointRecord>(*space), std::string("2070")});
        std::vector<NewNPCBase*> group;
        for (const auto& [id, npc] : population.newCustomList)
            if (!before.count(id) && npc && npc->npcData.StartPoint.Get() == getOff) group.push_back(npc.Get());
        ASSERT_GE(group.size(), 1u);
        ASSERT_LE(group.size(), 3u);
        int leaders = 0;
        for (NewNPCBase* npc : group) {
            leaders += npc->npcGameState.IsLeader;
            EXPECT_TRUE(npc->npcGameState.ResourceInCar);
        }
        EXPECT_EQ(leaders, 1);
    }
    EXPECT_FALSE(world.Log().Contains("no group leaves the vehicle"));
}

}  // namespace
