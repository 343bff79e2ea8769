// The player state of a start with the connection switched off: read from a shipped text as
// the login reads its map fields, whole or not at all, and read by the launcher once the assets
// are in place, so that an offline map 1 opens with its first regions built.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "startup/TestLauncher.h"
#include "startup/net/SocketManager.h"
#include "support/ShippedContent.h"
#include "tests/core/SnapshotFixture.h"
#include "tests/startup/assets/PackedContent.h"
#include "tests/world/WorldFixture.h"
#include "world/DataManager.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using Json = nlohmann::ordered_json;
using Brindle::Asset::AssetLoadMode;

std::string Lines(const engine::LogCapture& log) {
    std::string out;
    for (const auto& e : log.Entries()) out += e.text + "\n";
    return out;
}

std::string State(const Json& maps, const Json& levels) {
    return Json{{"mapData", maps}, {"regionData", levels}}.dump();
}

Json Levels() {
    return Json{{"101", worldtest::LevelData({"2"})}, {"102", worldtest::LevelData()}, {"201", worldtest::LevelData()}};
}

class OfflineStartState : public worldtest::PlayerStateTest {
protected:
    OfflineStartState() { coretest::SnapshotTables().Install(); }
    size_t Maps() { return Player().m_mapDataDic.size(); }
};

TEST_F(OfflineStartState, ATextThatDoesNotReadWholeChangesNothing) {
    const Json good = worldtest::MapRecord("1", Json::array({worldtest::RegionRecord("101", 1)}));
    const Json noLevels = worldtest::MapRecord("2", Json::array({worldtest::RegionRecord("202", 1)}));
    Json noCash = worldtest::MapRecord("3", Json::array());
    noCash.erase("g");
    const struct {
        const char* what;
        std::string text;
        const char* line;
    } cases[] = {
        {"not JSON", "{\"mapData\": [", "offline start state: not a JSON object"},
        {"a list", "[]", "offline start state: not a JSON object"},
        {"no region levels", Json{{"mapData", Json::array({good})}}.dump(), "needs a list \"mapData\""},
        {"maps not a list", State(good, Levels()), "needs a list \"mapData\""},
        // A good record before a bad one is not registered either.
        {"a region without its levels", State(Json::array({good, noLevels}), Levels()), "region level data"},
        {"a record without cash", State(Json::array({good, noCash}), Levels()), "offline start state: "},
        {"a map id that is not digits",
         State(Json::array({good, worldtest::MapRecord("../1", Json::array())}), Levels()), "not digits only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.Log().Clear();
        EXPECT_FALSE(Player().InitOfflineState(c.text));
        EXPECT_EQ(Maps(), 0u);
        EXPECT_TRUE(world.Log().Contains(c.line)) << Lines(world.Log());
    }
}

TEST_F(OfflineStartState, RegistersTheMapsBuiltWithNoTimeAwayAndKeepsARecordAlreadyThere) {
    // A record already there (as a login would have left it) is not replaced.
    const Json other = worldtest::MapRecord("2", Json::array());
    ASSERT_TRUE(Player().InitOfflineState(State(Json::array({other}), Levels())));
    auto kept = Player().GetMapData("2");

    Json map1 = worldtest::MapRecord("1", Json::array({worldtest::RegionRecord("101", 1), worldtest::RegionRecord("102")}));
    map1["t"] = "0";  // a stamp far in the past: still no time away
    Json again = worldtest::MapRecord("2", Json::array({worldtest::RegionRecord("201")}));
    ASSERT_TRUE(Player().InitOfflineState(State(Json::array({map1, again}), Levels())));
    EXPECT_EQ(Player().GetMapData("2"), kept);
    EXPECT_TRUE(kept->RegionDatas.empty());

    auto map = Player().GetCurMapData();
    EXPECT_EQ(map->MapId, "1");
    EXPECT_EQ(map->OfflineSeconds, 0);
    EXPECT_FALSE(map->IsShowOffline);
    EXPECT_DOUBLE_EQ(map->CashNum, 1000);
    ASSERT_EQ(map->RegionDatas.size(), 2u);
    for (const auto& region : map->RegionDatas) {
        SCOPED_TRACE(region->RegionId);
        EXPECT_TRUE(region->IsBuilded);
        EXPECT_LE(region->SurplusBuildTime, 0);
    }
    EXPECT_EQ(map->RegionDatas[0]->RegionName, "front_desk");
    EXPECT_EQ(map->RegionDatas[0]->ItemDatas.size(), 1u);
}

// The shipped state, packed with the rest of the content, read by the launcher of an offline
// start: map 1's first sixteen regions are built, staffed where they take staff, and each with
// facilities, so that guests find beds, seats and counters.
TEST(ShippedOfflineStart, TheLauncherPlaysOfflineOnMapOnesFirstRegionsBuilt) {
    GlobalDataManater::DestroyInstance();
    DataManager::DestroyInstance();
    assettest::PackedWorld w;
    auto report = testsupport::PackShippedContent(w.Streaming(), w.Dir().Str() + "/builtin.bundle");
    ASSERT_TRUE(report.ok) << report.error;
    w.Start(AssetLoadMode::LocalAssetBundler);
    auto& tables = Manager::ExcelDataHelper::Instance();
    tables.LoadExcelAsset();
    w.Engine().Scenes().Register("Level1", [](engine::Scene&) {});

    engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>().Enable = false;
    auto launcher = std::make_unique<TestLauncher>();
    launcher->assetLoadMode = AssetLoadMode::LocalAssetBundler;
    engine::SceneObject::Create("Launcher").AddComponent(std::move(launcher));
    ASSERT_TRUE(w.StepUntil([&] { return w.Log().Contains("launcher: playing offline"); }, 10)) << Lines(w.Log());
    EXPECT_TRUE(w.Log().Contains("launcher: playing offline on the shipped start state: map 1, 16 regions built"));

    auto map = GlobalDataManater::Instance().GetCurMapData();
    std::set<std::string> ids;
    for (const auto& region : map->RegionDatas) {
        SCOPED_TRACE(region->RegionId);
        ids.insert(region->RegionId);
        EXPECT_EQ(tables.GetValue("SceneArea", region->RegionId, "scene_id"), "1");
        EXPECT_TRUE(region->IsBuilded);
        EXPECT_LE(region->SurplusBuildTime, 0);
        const auto slots = tables.GetRowList("SceneAreaFacility", {"regionId", region->RegionId});
        if (!slots.empty()) {
            EXPECT_FALSE(region->ItemDatas.empty()) << "a region with no facility built";
        }
        if (tables.GetValue("SceneArea", region->RegionId, "staff_check") == "1") {
            EXPECT_GT(region->GetDayEmployeeNum(), 0) << "a region that takes staff has none";
        }
    }
    std::set<std::string> first;
    for (int id = 101; id <= 116; ++id) first.insert(std::to_string(id));
    EXPECT_EQ(ids, first);
    Manager::ExcelDataHelper::Instance().SetExcelData(nullptr);
    DataManager::DestroyInstance();
}

}  // namespace
