#pragma once
// Map 1 opened as a player opens it, on the shipped content: the packed bundles and built-ins
// open, a login snapshot of map 1 over the scripted game server, the layout store's preloads and
// the scene "Level1" built from the layout "Map1" at the server's levels. It says what failed as
// text, so that the characters benchmark runs it as the map 1 tests do (Map1Fixture.h).
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "support/BusRecorder.h"
#include "support/ScriptedGameServer.h"
#include "support/ShippedContent.h"
#include "support/World.h"
#include "tests/core/SnapshotFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/DataManager.h"
#include "world/ModelManager.h"

namespace map1test {

using Json = nlohmann::ordered_json;

inline constexpr int64_t kNow = coretest::kLoginServerTime;

// Map 1 as the server holds it: the regions the player owns, the seconds of construction left,
// and the level of each facility slot (the region's sorted facility list).
struct ServerRegion {
    const char* id;
    int64_t buildLeft;
    std::vector<std::string> levels;
};
inline const std::vector<ServerRegion> kServerRegions = {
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

inline coretest::Snapshot Map1Snapshot() {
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

class Map1Session {
public:
    // Packs the shipped content into the world's folder and opens it; Error() says what failed.
    // What was made before from other folders is dropped first; the world's end resets the rest.
    Map1Session(testsupport::World& world, SocketManager& socket) : world_(world), socket_(socket) {
        GameConfigs::ResetForTests();
        Brindle::Asset::AssetBundleLoader::ResetManifestForTests();
        DataManager::DestroyInstance();
        Manager::ExcelDataHelper::DestroyInstance();  // the tables come from the packed content
        const std::string builtin = world.Dir().Str() + "/builtin.bundle";
        auto report = testsupport::PackShippedContent(world.Dir().Str() + "/streaming", builtin);
        if (!report.ok) error_ = "packing the shipped content: " + report.error;
        if (!engine::BuiltinResources::Open(builtin) && error_.empty()) error_ = "no built-ins in " + builtin;
        GameConfigs::LoadAssetMode = Brindle::Asset::AssetLoadMode::LocalAssetBundler;
        Brindle::Asset::AssetManager::Instance().InitMode(Brindle::Asset::AssetLoadMode::LocalAssetBundler, -120, 100);
        // The heartbeat is answered, as a live server does: an unanswered beat drops the
        // connection, and a request sent while the reconnection is under way stops game time.
        server.Reply("9998", {{"a003", "{1}"}});
    }
    Map1Session(const Map1Session&) = delete;
    Map1Session& operator=(const Map1Session&) = delete;

    const std::string& Error() const { return error_; }

    // Logs in over the scripted server, preloads the layout store and opens "Level1"; true
    // once the map has reported that it is built; the server answers the login with `snapshot`.
    // population false: the scene's population manager and vehicle spawner are taken away before
    // the map is built (it fills rooms and spawns guests at once, and the trucks hold their
    // points), for callers that bring their own characters.
    bool LoadMap1(testsupport::BusRecorder& bus, bool population, const coretest::Snapshot& snapshot = Map1Snapshot()) {
        std::vector<testsupport::ScriptedGameServer::Fields> login{snapshot.Fields()};
        login.insert(login.end(), afterLogin.begin(), afterLogin.end());
        server.Reply("7000", login);
        for (auto& p : socket_.ServerPort) p = server.Port();
        socket_.Init();
        socket_.Connect();
        if (!world_.StepUntil([&] { return bus.First(GameEvents::Msg_Login) != nullptr; }, 10)) return false;

        auto& store = DataManager::Instance();
        store.InitConfiguration();
        if (!world_.StepUntil([&] { return store.NowLoadCount == store.AllLoadCount; }, 10)) return false;
        if (!Brindle::Asset::AssetManager::Instance().LoadBundle<engine::Bundle>(GameConfigs::GetScenePath("Level1")))
            return false;
        if (!world_.Engine().Scenes().LoadScene("Level1")) return false;
        if (!population)
            for (const char* spawner : {"NPCManager", "AIFactory"})
                if (engine::SceneObject* manager = engine::SceneObject::Find(spawner))
                    engine::SceneObject::DestroyImmediate(manager);
        return world_.StepUntil([&] { return bus.First(GameEvents::Msg_LoadingMapFinish) != nullptr; }, 30);
    }

    testsupport::ScriptedGameServer server;
    // Lines the server sends right after the login reply (an offline record, say).
    std::vector<testsupport::ScriptedGameServer::Fields> afterLogin;

private:
    testsupport::World& world_;
    SocketManager& socket_;
    std::string error_;
};

}  // namespace map1test
