#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/IMsgReceiver.h"
#include "core/MsgDispatcher.h"
#include "core/PlayerStateDigest.h"
#include "core/SceneHelper.h"
#include "desktop/Window.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/net/HttpClient.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "startup/LoadingHubWindow.h"
#include "startup/TestLauncher.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "world/DataManager.h"
#include "world/MapData.h"

namespace {

constexpr const char* kAppName = "resort";
constexpr const char* kPlatformFolder = "Android";

// The packed content holds at least the manifest bundle, named after the platform folder.
bool HasPackedContent(const std::string& dir) {
    std::error_code ec;
    auto manifest = std::filesystem::path(dir) / kPlatformFolder / kPlatformFolder;
    return std::filesystem::is_regular_file(manifest, ec) && access(manifest.c_str(), R_OK) == 0;
}

// Written by the signal handler (setting a flag is all it may safely do), read each frame.
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void OnQuitSignal(int signal) { gQuitSignal = signal; }

// SIGINT and SIGTERM ask the running game to quit, so that the quit hooks run and the
// preferences are saved. The handler is reset by its first signal: a second one ends the
// process at once, should the quit itself hang.
void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Turns a caught signal into a quit request of the engine, once.
void CheckQuitSignal(engine::Engine& eng) {
    int signal = gQuitSignal;
    if (signal == 0 || eng.QuitRequested()) return;
    engine::Log::Info(std::string("resort: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " received, quitting");
    eng.RequestQuit();
}

// Frames follow the real clock at the frame rate: each frame is timed by the clock and the
// loop sleeps until the next one is due. A loop that falls behind starts afresh from now
// rather than running the missed frames in a burst.
void RunPaced(engine::Engine& eng, int fps) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto next = Clock::now();
    while (!eng.QuitRequested()) {
        eng.StepRealtime();
        next += period;
        auto now = Clock::now();
        if (next < now - period) next = now;
        std::this_thread::sleep_until(next);
    }
}

Brindle::Asset::AssetLoadMode ModeNamed(const std::string& name) {
    using Brindle::Asset::AssetLoadMode;
    if (name == "Editor") return AssetLoadMode::Editor;
    if (name == "LocalAssetBundler") return AssetLoadMode::LocalAssetBundler;
    return AssetLoadMode::AssetBundler;
}

// Says when a map scene has been built, the last step of the start-up road.
class MapBuiltLog : public IMsgReceiver {
public:
    MapBuiltLog() { MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_LoadingMapFinish, this); }
    ~MapBuiltLog() override { MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_LoadingMapFinish, this); }
    bool OnMsgHandler(const std::string&, const std::vector<std::any>&) override {
        engine::Log::Info("resort: map " + GlobalDataManater::Instance().CurMapId() + " built, its scene is running");
        return false;
    }
};

// On the virtual clock frames run far faster than a server answers, so the frame in which a
// reply is handled would depend on the machine. While the blocking spinner shows (a connect,
// the login or an awaited request is out) the run waits in real time, before the next frame,
// for the server's next line: the frames then see the replies at the same point every run.
// A server that stays silent is waited for once per spinner, up to the bound.
class ServerWait {
public:
    explicit ServerWait(engine::Engine& engine) : engine_(engine) {}

    void BeforeFrame() {
        WaitForDownloads();
        SocketManager* socket = SocketManager::instance.Get();
        // A request the spinner waits for, or a connect whose result has not come.
        const bool waiting = LoadingHubWindow::Instance().IsShowing() || (socket && socket->client && socket->client->Connecting());
        if (!waiting) {
            gaveUp_ = false;
            return;
        }
        if (gaveUp_ || !socket || !socket->client) return;
        using Clock = std::chrono::steady_clock;
        const auto until = Clock::now() + std::chrono::seconds(kBoundSeconds);
        while (socket->QueuedLines() == 0 && gQuitSignal == 0) {
            if (Clock::now() >= until) {
                engine::Log::Warning("resort: no answer from the game server within " + std::to_string(kBoundSeconds) +
                                     " s; the frames go on");
                gaveUp_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    // HTTP answers (asset lists, downloads) land in the frame after all that are out have
    // arrived, so that a run repeats frame for frame against the same asset server.
    void WaitForDownloads() {
        engine::HttpClient& http = engine_.Http();
        if (httpGaveUp_ || http.Pending() == 0) return;
        using Clock = std::chrono::steady_clock;
        const auto until = Clock::now() + std::chrono::seconds(kBoundSeconds);
        while (http.Arrived() < http.Pending() && gQuitSignal == 0) {
            const double left = std::chrono::duration<double>(until - Clock::now()).count();
            if (left <= 0) {
                engine::Log::Warning("resort: the asset server did not answer within " + std::to_string(kBoundSeconds) +
                                     " s; the frames go on without waiting for it");
                httpGaveUp_ = true;
                return;
            }
            http.WaitForArrival(std::min(left, 0.05));
        }
    }

    static constexpr int kBoundSeconds = 10;
    engine::Engine& engine_;
    bool gaveUp_ = false;
    bool httpGaveUp_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "resort: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(OptionsUsage().c_str(), stdout);
        return 0;
    }
    if (!options->logFile.empty() && !engine::Log::OpenFile(options->logFile)) {
        std::fprintf(stderr, "resort: cannot open log file '%s'\n", options->logFile.c_str());
        return 2;
    }

    engine::EngineSettings settings;
    settings.persistentData =
        options->dataDir.empty() ? engine::Folders::DefaultPersistentData(kAppName) : options->dataDir;
    settings.temporaryCache = engine::Folders::DefaultTemporaryCache(kAppName);
    settings.applicationData = std::filesystem::absolute(argv[0]).parent_path().string();
    settings.streamingAssets = options->assetsDir.empty() ? std::string(RESORT_PACKED_DIR) : options->assetsDir;
    if (!HasPackedContent(settings.streamingAssets)) {
        std::fprintf(stderr, "resort: no packed content in '%s' (%s/%s is missing or unreadable)\n",
                     settings.streamingAssets.c_str(), kPlatformFolder, kPlatformFolder);
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(settings.persistentData, ec);
    if (ec) {
        std::fprintf(stderr, "resort: cannot create the data folder '%s': %s\n", settings.persistentData.c_str(),
                     ec.message().c_str());
        return 2;
    }
    settings.preferencesFile = settings.persistentData + "/prefs.json";

    if (!options->assetServer.empty()) GameConfigs::SetResServerHost(options->assetServer);
    TestLauncher::Overrides.mode = ModeNamed(options->mode);
    TestLauncher::Overrides.offline = options->offline;
    TestLauncher::Overrides.serverHost = options->serverHost;
    TestLauncher::Overrides.serverPort = options->serverPort;

    engine::Screen::SetSize(options->screenWidth, options->screenHeight);
    // Without --headless the game is shown in a window; it outlives the engine that draws in it.
    std::unique_ptr<desktop::Window> window;
    if (!options->headless) {
        window = std::make_unique<desktop::Window>();
        std::string why;
        if (!window->Open(kAppName, options->screenWidth, options->screenHeight, why)) {
            std::fprintf(stderr, "resort: no display to open the window on (%s); --headless runs without one\n",
                         why.c_str());
            return 2;
        }
        window->SetSpriteFolder(settings.streamingAssets + "/Sprites");
    }
    engine::Engine eng(settings);
    const std::string builtin = engine::BuiltinResources::DefaultFile();
    if (!engine::BuiltinResources::Open(builtin)) {
        std::fprintf(stderr, "resort: the built-in resources '%s' are missing or damaged\n", builtin.c_str());
        return 2;
    }
    const std::string startScene = options->StartScene();
    if (!options->devScene.empty()) {
        // The development scenes skip the start-up road: they read the packed content, and
        // the map editor has the layout store load its templates.
        using Brindle::Asset::AssetLoadMode;
        GameConfigs::LoadAssetMode = AssetLoadMode::LocalAssetBundler;
        Brindle::Asset::AssetManager::Instance().InitMode(AssetLoadMode::LocalAssetBundler, -120, 100);
        if (options->devScene == "editor") DataManager::Instance().InitConfiguration();
        engine::Log::Info("resort: development scene " + startScene + " instead of the game");
    }
    if (!eng.Scenes().LoadScene(startScene)) {
        std::fprintf(stderr, "resort: the start scene '%s' is missing\n", startScene.c_str());
        return 2;
    }
    MapBuiltLog mapBuilt;
    CatchQuitSignals();
    eng.AddHook(engine::FramePhase::FrameStart, [&eng] { CheckQuitSignal(eng); });
    if (window) window->Attach(eng);
    // Without a length and without --headless the frames follow the real clock; otherwise
    // the virtual clock runs as fast as the frames do.
    const bool paced = options->seconds < 0 && !options->headless;
    ServerWait serverWait(eng);
    if (!paced) eng.AddHook(engine::FramePhase::BeforeFrame, [&serverWait] { serverWait.BeforeFrame(); });
    const double frame = 1.0 / options->fps;
    engine::Log::Info("resort: started, " + std::to_string(options->fps) + " frames a second " +
                      (paced ? "paced by the real clock" : "on the virtual clock, as fast as they run"));
    if (options->seconds >= 0) {
        eng.RunFor(options->seconds, frame);
    } else if (options->headless) {
        while (!eng.QuitRequested()) eng.Step(frame);
    } else {
        RunPaced(eng, options->fps);
    }
    bool shotFailed = false;
    if (window && !options->screenshotFile.empty()) {
        shotFailed = !window->SaveScreenshot(options->screenshotFile);
        if (!shotFailed) engine::Log::Info("resort: screenshot written to " + options->screenshotFile);
    }
    eng.Quit();
    engine::Log::Info("resort: player state digest " + PlayerStateDigest());
    // Every singleton and registry goes here, in order, not among the statics: the layout
    // store's preloaded templates hold colliders that sit in the engine's collider list.
    engine::ProcessState::ResetAll();
    engine::Log::Info("resort: stopped after " + std::to_string(engine::Time::FrameCount()) + " frames");
    return shotFailed ? 1 : 0;
}
