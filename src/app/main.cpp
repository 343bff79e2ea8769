#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace {

constexpr const char* kAppName = "resort";
constexpr const char* kStartScene = "Loading";
constexpr const char* kPlatformFolder = "Android";

// The packed content holds at least the manifest bundle, named after the platform folder.
bool HasPackedContent(const std::string& dir) {
    std::error_code ec;
    auto manifest = std::filesystem::path(dir) / kPlatformFolder / kPlatformFolder;
    return std::filesystem::is_regular_file(manifest, ec) && access(manifest.c_str(), R_OK) == 0;
}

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

    engine::Screen::SetSize(options->screenWidth, options->screenHeight);
    engine::Engine eng(settings);
    const std::string builtin = engine::BuiltinResources::DefaultFile();
    if (!engine::BuiltinResources::Open(builtin)) {
        std::fprintf(stderr, "resort: the built-in resources '%s' are missing or damaged\n", builtin.c_str());
        return 2;
    }
    if (!eng.Scenes().LoadScene(kStartScene)) {
        std::fprintf(stderr, "resort: the start scene '%s' is missing\n", kStartScene);
        return 2;
    }
    const double frame = 1.0 / options->fps;
    if (options->seconds >= 0) {
        eng.RunFor(options->seconds, frame);
    } else {
        while (!eng.QuitRequested()) eng.Step(frame);
    }
    eng.Quit();
    engine::Log::Info("resort: stopped after " + std::to_string(engine::Time::FrameCount()) + " frames");
    return 0;
}
