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
// (The regions and their levels are listed in Map1Session.cpp.)
extern const std::vector<ServerRegion> kServerRegions;

coretest::Snapshot Map1Snapshot();

class Map1Session {
public:
    // Packs the shipped content into the world's folder and opens it; Error() says what failed.
    // What was made before from other folders is dropped first; the world's end resets the rest.
    Map1Session(testsupport::World& world, SocketManager& socket);
    ~Map1Session();
    Map1Session(const Map1Session&) = delete;
    Map1Session& operator=(const Map1Session&) = delete;

    const std::string& Error() const { return error_; }

    // Logs in over the scripted server, preloads the layout store and opens "Level1"; true
    // once the map has reported that it is built; the server answers the login with `snapshot`.
    // population false: the scene's population manager and vehicle spawner are taken away before
    // the map is built (it fills rooms and spawns guests at once, and the trucks hold their
    // points), for callers that bring their own characters.
    bool LoadMap1(testsupport::BusRecorder& bus, bool population, const coretest::Snapshot& snapshot = Map1Snapshot());

    testsupport::ScriptedGameServer server;
    // Lines the server sends right after the login reply (an offline record, say).
    std::vector<testsupport::ScriptedGameServer::Fields> afterLogin;

private:
    testsupport::World& world_;
    SocketManager& socket_;
    std::string error_;
};

}  // namespace map1test
