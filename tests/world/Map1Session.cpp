#include "tests/world/Map1Session.h"

namespace map1test {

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

coretest::Snapshot Map1Snapshot() {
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

Map1Session::Map1Session(testsupport::World& world, SocketManager& socket) : world_(world), socket_(socket) {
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

Map1Session::~Map1Session() = default;

bool Map1Session::LoadMap1(testsupport::BusRecorder& bus, bool population, const coretest::Snapshot& snapshot) {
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

}  // namespace map1test
