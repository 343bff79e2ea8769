// Replies and pushes, one per '\n', fed into the reply dispatcher of a player logged in to the
// shipped map 1 with its HUD up, one frame after each line. The map is opened once per process
// (the shipped content packed into a temporary folder, the login snapshot handed to the
// dispatcher as a received line) and every input then runs on the same open map, as a long
// session does. The connection is switched off and the preference store is the in-memory one:
// no socket is opened and no file outside the temporary folder is touched.
// Oracle: the sanitizers (an out-of-range number reaching a conversion aborts), and the HUD
// staying up: no line takes the map scene or its HUD away.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "support/BusRecorder.h"
#include "support/ShippedContent.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/core/CoreWorld.h"
#include "tests/world/Map1Session.h"
#include "world/DataManager.h"

namespace {

// Frames a loading step may take before the session gives up: far more than it needs.
constexpr int kLoadFrames = 20000;

class LoggedInMap1 {
public:
    LoggedInMap1() {
        GlobalDataManater::DestroyInstance();
        Tutorial::TutorialManager::IsTutorial = false;
        Tutorial::TutorialManager::EnableTutorial = false;
        GameConfigs::ResetForTests();
        Brindle::Asset::AssetBundleLoader::ResetManifestForTests();
        DataManager::DestroyInstance();
        Manager::ExcelDataHelper::DestroyInstance();

        socket_ = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
        socket_->Enable = false;
        socket_->Init();

        const std::string builtin = world_.Dir().Str() + "/builtin.bundle";
        auto report = testsupport::PackShippedContent(world_.Dir().Str() + "/streaming", builtin);
        if (!report.ok) Fail("packing the shipped content: " + report.error);
        if (!engine::BuiltinResources::Open(builtin)) Fail("no built-ins in " + builtin);
        GameConfigs::LoadAssetMode = Brindle::Asset::AssetLoadMode::LocalAssetBundler;
        Brindle::Asset::AssetManager::Instance().InitMode(Brindle::Asset::AssetLoadMode::LocalAssetBundler, -120, 100);

        testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
        const auto fields = map1test::Map1Snapshot().Fields();
        std::string login = fields.front();
        for (size_t i = 1; i < fields.size(); ++i) login += "\r" + fields[i];
        socket_->HandleMsg(login);
        if (!StepUntil([&] { return bus.First(GameEvents::Msg_Login) != nullptr; })) Fail("the login was not taken");

        auto& store = DataManager::Instance();
        store.InitConfiguration();
        if (!StepUntil([&] { return store.NowLoadCount == store.AllLoadCount; })) Fail("the layout store did not load");
        if (!Brindle::Asset::AssetManager::Instance().LoadBundle<engine::Bundle>(GameConfigs::GetScenePath("Level1")))
            Fail("no bundle of Level1");
        if (!world_.Engine().Scenes().LoadScene("Level1")) Fail("Level1 did not load");
        // Guests and vehicles are the characters' business; without them a frame is cheap.
        for (const char* spawner : {"NPCManager", "AIFactory"})
            if (engine::SceneObject* manager = engine::SceneObject::Find(spawner))
                engine::SceneObject::DestroyImmediate(manager);
        if (!StepUntil([&] { return bus.First(GameEvents::Msg_LoadingMapFinish) != nullptr; }))
            Fail("map 1 did not finish loading");
        if (!ServiceUpManage::instance.Get()) Fail("map 1 has no HUD");
        world_.Log().Clear();
        engine::Log::SetEnabled(false);
    }

    void Feed(const std::string& line) {
        socket_->HandleMsg(line);
        world_.Step();
    }

    bool HudUp() const { return ServiceUpManage::instance.Get() != nullptr; }

private:
    template <class F>
    bool StepUntil(F condition) {
        for (int i = 0; i < kLoadFrames && !condition(); ++i) world_.Step();
        return condition();
    }
    [[noreturn]] static void Fail(const std::string& what) {
        std::fprintf(stderr, "map1_hud fuzz: %s\n", what.c_str());
        std::abort();
    }

    coretest::CoreWorld world_;
    SocketManager* socket_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Kept for the process: one login and one map load serve every input.
    static LoggedInMap1& map = *std::make_unique<LoggedInMap1>().release();
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        map.Feed(text.substr(start, end - start));
        start = end + 1;
        if (!map.HudUp()) std::abort();
    }
    return 0;
}
