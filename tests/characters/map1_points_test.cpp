// The way points of map 1 on the shipped content: after the map is built from its layout at
// the server's levels, every open region gets one point per way-point position (the layout's
// own and those the scene builder adds at placed models), and the locked regions none, until
// they open.
#include <gtest/gtest.h>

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
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "support/ScriptedGameServer.h"
#include "support/ShippedContent.h"
#include "tests/core/SnapshotFixture.h"
#include "world/DataManager.h"
#include "world/MapDetails.h"
#include "world/ModelManager.h"

namespace {

using Json = nlohmann::ordered_json;
using Brindle::Asset::AssetLoadMode;
using Brindle::Asset::AssetManager;

constexpr int64_t kNow = coretest::kLoginServerTime;

// Map 1 as the server holds it: the regions the player owns, the seconds of construction left,
// and the level of each facility slot (the region's sorted facility list).
struct ServerRegion {
    const char* id;
    int64_t buildLeft;
    std::vector<std::string> levels;
};
const std::vector<ServerRegion> kServerRegions = {
    {"101", 0, {"2", "1", "1"}},                 // front_desk
    {"102", 0, {"5", "1"}},                      // parking_area: five parking slots, the barrier
    {"103", 0, {"2", "1"}},                      // bar
    {"104", 0, {"1", "2", "1"}},                 // restaurant: the second table is new
    {"105", 0, {"1", "1", "0"}},                 // rest_area
    {"106", 0, {"2"}},                           // power_area
    {"107", 0, {"1"}},                           // manager_area
    {"108", 0, {"1", "1"}},                      // storehouse
    {"109", 0, {"1", "1", "1", "1"}},            // ski_resort: two cable cars
    {"110", 0, {"3", "1", "1", "1", "1", "1"}},  // room_1: the bed's third level is another model
    {"111", 0, {"1", "1", "1", "1", "1", "0"}},
    {"112", 0, {"1", "2", "1", "1", "1", "0"}},
    {"113", 0, {"1", "1", "1", "1", "1", "0"}},
    {"114", 0, {"1", "1", "1", "1", "1", "0"}},
    {"115", 0, {"1", "1", "1", "1", "1", "1"}},
    {"116", 0, {"1"}},
    {"118", 3600, {}},  // triple_room_4 is being built; triple_room_3 is not the player's
};

class Map1Points : public worldtest::PlayerStateTest {
protected:
    Map1Points() {
        PointManager::OnDispose();
        GameConfigs::ResetForTests();
        Brindle::Asset::AssetBundleLoader::ResetManifestForTests();
        DataManager::DestroyInstance();
        Manager::ExcelDataHelper::DestroyInstance();  // the tables come from the packed content
        const std::string builtin = world.Dir().Str() + "/builtin.bundle";
        auto report = testsupport::PackShippedContent(world.Dir().Str() + "/streaming", builtin);
        EXPECT_TRUE(report.ok) << report.error;
        EXPECT_TRUE(engine::BuiltinResources::Open(builtin));  // the animator controllers
        GameConfigs::LoadAssetMode = AssetLoadMode::LocalAssetBundler;
        AssetManager::Instance().InitMode(AssetLoadMode::LocalAssetBundler, -120, 100);
    }
    ~Map1Points() override {
        PointManager::OnDispose();
        ModelManager::Instance = {};
        DataManager::DestroyInstance();
        Brindle::Asset::AssetBundleLoader::ResetManifestForTests();
        engine::BuiltinResources::Close();
        GameConfigs::ResetForTests();
        Manager::ExcelDataHelper::DestroyInstance();
    }

    static coretest::Snapshot Map1Snapshot() {
        Json regions = Json::array(), levels = Json::object();
        for (const auto& r : kServerRegions) {
            regions.push_back(worldtest::RegionRecord(r.id, 1, 0, r.buildLeft > 0 ? kNow + r.buildLeft : 0));
            levels[r.id] = worldtest::LevelData(r.levels);
        }
        coretest::Snapshot s;
        s.Set(coretest::Login::mapData, Json::array({worldtest::MapRecord("1", regions, kNow - 600)}));
        s.Set(coretest::Login::regionData, levels);
        return s;
    }

    // Logs in over the scripted server, preloads the layout store and opens "Level1"; true
    // once the map has reported that it is built.
    bool LoadMap1(testsupport::BusRecorder& bus) {
        server.Reply("7000", {Map1Snapshot().Fields()});
        for (auto& p : socket->ServerPort) p = server.Port();
        socket->Init();
        socket->Connect();
        if (!world.StepUntil([&] { return bus.First(GameEvents::Msg_Login) != nullptr; }, 10)) return false;

        auto& store = DataManager::Instance();
        store.InitConfiguration();
        if (!world.StepUntil([&] { return store.NowLoadCount == store.AllLoadCount; }, 10)) return false;
        if (!AssetManager::Instance().LoadBundle<engine::Bundle>(GameConfigs::GetScenePath("Level1"))) return false;
        if (!world.Engine().Scenes().LoadScene("Level1")) return false;
        return world.StepUntil([&] { return bus.First(GameEvents::Msg_LoadingMapFinish) != nullptr; }, 30);
    }

    testsupport::ScriptedGameServer server;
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

}  // namespace
