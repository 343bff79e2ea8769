// The way points of map 1 on the shipped content: after the map is built from its layout at
// the server's levels, every open region gets one point per way-point position (the layout's
// own and those the scene builder adds at placed models), and the locked regions none, until
// they open.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "characters/NPCPointType.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "support/ScriptedGameServer.h"
#include "support/ShippedContent.h"
#include "tests/core/SnapshotFixture.h"
#include "tests/world/Map1Fixture.h"
#include "world/DataManager.h"
#include "world/MapDetails.h"
#include "world/ModelManager.h"

namespace {

using Json = nlohmann::ordered_json;
using Brindle::Asset::AssetLoadMode;
using Brindle::Asset::AssetManager;

class Map1Points : public map1test::Map1World {
protected:
    Map1Points() { PointManager::OnDispose(); }
    ~Map1Points() override { PointManager::OnDispose(); }
};

size_t Positions(const ItemDetailsList& records) {
    size_t n = 0;
    for (const auto& r : records) n += r ? r->StartPosition.size() : 0;
    return n;
}

TEST_F(Map1Points, EveryOpenRegionGetsItsPointsAndLockedOnesNone) {
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    ASSERT_TRUE(LoadMap1(bus));
    const MapDetails& details = *DataManager::Instance().MapDetails;
    const auto& all = PointManager::AddMovePathPoints();

    size_t expected = 0;
    for (const auto& region : details.UnlockRegionInfo) {
        SCOPED_TRACE(region->RegionName);
        const ItemDetailsList* records = details.MovePointDetails.get(region->RegionName);
        if (!records || records->empty()) continue;
        const auto* points = PointManager::GetRoomTransformMovePoints(region->RegionName);
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->size(), Positions(*records));
        expected += Positions(*records);
        for (const auto& p : *points) {
            const PointRecord* r = p->GetComponent<PointRecord>();
            EXPECT_EQ(r->regionName, region->RegionName);
            EXPECT_FALSE(r->useing);
        }
    }
    EXPECT_EQ(all.size(), expected);
    for (const auto& region : details.LockRegionInfo)
        EXPECT_EQ(PointManager::GetRoomTransformMovePoints(region->RegionName), nullptr) << region->RegionName;

    // The points share their parent's place with the placed models: a point stands 0.7 above
    // its layout record, in the same frame as the models.
    engine::SceneObject* parent = engine::SceneObject::Find("PointParent");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->transform().Position(), ModelManager::Instance->EquipParent()->Position());

    // The open regions the shipped guests walk through have their points: born, line-up,
    // check-in, staff, parking (five levels of slots), leave.
    const std::pair<const char*, NPCPointType> needed[] = {
        {"born_area", NPCPointType::BornPoint},       {"front_desk", NPCPointType::LineUpPoint},
        {"front_desk", NPCPointType::CheckInPoint},   {"front_desk", NPCPointType::StaffPoint},
        {"parking_area", NPCPointType::NormalCarPoint}, {"parking_area", NPCPointType::GetOffPoint},
        {"leave_area", NPCPointType::LeavePoint},     {"lift_area", NPCPointType::LiftPoint},
    };
    for (const auto& [region, type] : needed) {
        auto points = PointManager::GetAllMovePointTran(region, static_cast<int>(type));
        ASSERT_TRUE(points.has_value()) << region;
        EXPECT_FALSE(points->empty()) << region << " " << static_cast<int>(type);
    }
    EXPECT_EQ(PointManager::GetAllMovePointTran("parking_area", static_cast<int>(NPCPointType::NormalCarPoint))->size(), 5u);

    // Building again makes nothing twice.
    EXPECT_EQ(PointManager::AddMovePathPoints().size(), expected);
}

// Every way point of map 1 stands on the map's navigation mesh (within 1 m across, the
// points' 0.7 height above the floor aside), so that whoever is sent there can walk or drive
// there: the car points of the parking slots included.
TEST_F(Map1Points, EveryWayPointStandsOnTheNavigationMesh) {
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    ASSERT_TRUE(LoadMap1(bus));
    const auto& all = PointManager::AddMovePathPoints();
    ASSERT_FALSE(all.empty());
    size_t cars = 0;
    for (const auto& ref : all) {
        engine::SceneObject* point = ref.Get();
        ASSERT_NE(point, nullptr);
        const PointRecord* r = point->GetComponent<PointRecord>();
        const engine::Vector3 at = point->transform().Position();
        SCOPED_TRACE(r->regionName + " type " + std::to_string(r->pointType) + " at " + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
                     std::to_string(at.z));
        const auto hit = engine::NavMesh::SamplePosition(at, 2.0f);
        ASSERT_TRUE(hit.has_value());
        const float dx = hit->position.x - at.x, dz = hit->position.z - at.z;
        EXPECT_LE(std::sqrt(dx * dx + dz * dz), 1.0f);
        cars += r->pointType == static_cast<int>(NPCPointType::NormalCarPoint);
    }
    EXPECT_EQ(cars, 5u);
}

// The upper floors are reached by the lift (whoever rides it is put at the lift point of the
// floor) and the stairs; from either, a guest and a cleaner walk on to every way point of
// their floor, and back.
TEST_F(Map1Points, TheLiftAndStairsOfEachUpperFloorLeadToItsWayPoints) {
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    ASSERT_TRUE(LoadMap1(bus));
    const auto& all = PointManager::AddMovePathPoints();
    constexpr int kCleaner = 49, kGuest = 81;
    struct Floor {
        const char* name;
        float height;
    };
    const Floor floors[] = {{"second floor", 4.1f}, {"top floor", 7.8f}};
    auto& walker = engine::SceneObject::Create("Walker");
    auto& agent = walker.AddComponent<engine::NavAgent>();
    for (const Floor& floor : floors) {
        std::vector<engine::SceneObject*> onFloor, entrances;
        for (const auto& ref : all) {
            engine::SceneObject* point = ref.Get();
            ASSERT_NE(point, nullptr);
            if (std::fabs(point->transform().Position().y - PointManager::hightOffset - floor.height) > 0.5f) continue;
            onFloor.push_back(point);
            const int type = point->GetComponent<PointRecord>()->pointType;
            if (type == static_cast<int>(NPCPointType::LiftPoint) || type == static_cast<int>(NPCPointType::StairsPoint))
                entrances.push_back(point);
        }
        ASSERT_EQ(entrances.size(), 2u) << floor.name;  // one lift point and one stairs point
        ASSERT_GT(onFloor.size(), entrances.size()) << floor.name;
        for (engine::SceneObject* entrance : entrances) {
            for (const int mask : {kGuest, kCleaner}) {
                for (engine::SceneObject* target : onFloor) {
                    const PointRecord* r = target->GetComponent<PointRecord>();
                    SCOPED_TRACE(std::string(floor.name) + " from " + entrance->Name() + " to " + r->regionName + " type " +
                                 std::to_string(r->pointType) + ", mask " + std::to_string(mask));
                    agent.areaMask = mask;
                    ASSERT_TRUE(agent.Warp(entrance->transform().Position()));
                    EXPECT_TRUE(agent.SetDestination(target->transform().Position()));
                    ASSERT_TRUE(agent.Warp(target->transform().Position()));
                    EXPECT_TRUE(agent.SetDestination(entrance->transform().Position()));
                }
            }
        }
    }
}

}  // namespace
