/*
 * Works out where assets and their info files lie, on disk and on the server. The fixed folders
 * are computed together on first use into one Folders object that the accessors read by reference,
 * while asset paths are built anew on each call from the current LoadAssetMode, which picks both
 * the root and the spelling. SetResServerHost and ResetForTests drop the Folders object, and the
 * next accessor computes it again. References handed out earlier end with the old object, so copy
 * a folder that must outlive such a call.
 */
#include "core/GameConfigs.h"

#include <memory>

#include "core/GlobalDataManater.h"
#include "engine/core/Folders.h"
#include "engine/core/Strings.h"
#include "engine/core/ProcessState.h"

using Brindle::Asset::AssetLoadMode;

namespace Brindle::Asset {
const char* AssetLoadModeName(AssetLoadMode mode) {
    switch (mode) {
        case AssetLoadMode::Editor: return "Editor";
        case AssetLoadMode::AssetBundler: return "AssetBundler";
        case AssetLoadMode::LocalAssetBundler: return "LocalAssetBundler";
    }
    // Reached by a value outside the enumeration, such as one cast from a plain number.
    return "Unknown";
}
}  // namespace Brindle::Asset

// ResetForTests sets this same default again; change both together.
AssetLoadMode GameConfigs::LoadAssetMode = AssetLoadMode::AssetBundler;

namespace {

// Read only while a Folders object is being built, so a new host has no effect until the old
// object is dropped.
std::string g_serverHost = "http://127.0.0.1:8080";

// The initialisers of platform and infoFile run before the constructor body, which builds the
// other paths from platform.
struct Folders {
    std::string platform = "Android";
    std::string resServer, infoFile = "UnpackAssets", infoPath, abRoot, manifest, gameRes, exportPath,
                exportManifest, localRoot, localManifest, onlineRoot, onlineManifest, localInfo, serverInfo,
                serverVersion;
    Folders() {
        std::string streaming = engine::Folders::StreamingAssets();
        std::string persistent = engine::Folders::PersistentData();
        // The order of the assignments matters: resServer goes into onlineRoot, onlineManifest and
        // serverVersion, and onlineRoot into serverInfo.
        resServer = g_serverHost + "/Hotel";
        infoPath = streaming + "/Assets.txt";
        abRoot = streaming + "/" + platform;
        // The manifest carries the name of the folder it lies in, so the platform appears twice:
        // ".../Android/Android".
        manifest = streaming + "/" + platform + "/" + platform;
        gameRes = engine::Folders::ApplicationData() + "/GameRes";
        exportPath = streaming + "/" + platform;
        exportManifest = streaming + "/" + platform + "/" + platform;
        localRoot = persistent + "/DownLoad/" + platform;
        localManifest = persistent + "/DownLoad/" + platform + "/" + platform;
        onlineRoot = resServer + "/" + platform;
        onlineManifest = resServer + "/" + platform + "/" + platform;
        localInfo = localRoot + "/AssetInfo.txt";
        serverInfo = onlineRoot + "/AssetInfo.txt";
        serverVersion = resServer + "/version.txt";
    }
};

// A function-local static is built at the first call, so this pointer exists even when code
// running during static initialisation asks for it.
std::unique_ptr<Folders>& Holder() {
    static std::unique_ptr<Folders> f;
    return f;
}

// Creates the folders at the first access and again after a reset. There is no lock, so first use
// and resets must not run at the same time on different threads.
const Folders& F() {
    auto& f = Holder();
    if (!f) f = std::make_unique<Folders>();
    return *f;
}

// Folder part + name; in the development mode with its extension and case, otherwise
// lower-cased without extension (a bundle's file has none); then the asset root.
std::string Build(const std::string& folder, const std::string& name, const char* devExtension) {
    // For GetTexturesPath("Icon") the relative part is "/Textures/Icon.png" in Editor mode and
    // "/textures/icon" in the other modes.
    std::string relative = folder + name;
    if (GameConfigs::LoadAssetMode == AssetLoadMode::Editor) {
        // A null extension leaves the name bare in Editor mode too, as for
        // GetDllAssertBoundlePath.
        if (devExtension) relative += devExtension;
    } else {
        relative = engine::AsciiLower(relative);
    }
    // The root is added after the lower-casing, so its own letters, such as those of
    // "/DownLoad/Android", keep their case.
    return GameConfigs::AssetRoot() + relative;
}

// Asks for the current map on each call: on map "1" it gives "/level1/". The same scene or
// blueprint name therefore yields another path once the map has changed.
std::string LevelFolder() { return "/level" + GlobalDataManater::Instance().CurMapId() + "/"; }

}  // namespace

const std::string& GameConfigs::curPlatformName() { return F().platform; }
const std::string& GameConfigs::ResServerUrl() { return F().resServer; }
const std::string& GameConfigs::StreamingAssetInfoFile() { return F().infoFile; }
const std::string& GameConfigs::StreamingAssetInfoPath() { return F().infoPath; }
const std::string& GameConfigs::StreamingAssetABRootPath() { return F().abRoot; }
const std::string& GameConfigs::StreamingAssetManifestPath() { return F().manifest; }
const std::string& GameConfigs::GameResPath() { return F().gameRes; }
const std::string& GameConfigs::GameResExportPath() { return F().exportPath; }
const std::string& GameConfigs::GameResExportPathManifestPath() { return F().exportManifest; }
const std::string& GameConfigs::LocalABRootPath() { return F().localRoot; }
const std::string& GameConfigs::LocalManifestPath() { return F().localManifest; }
const std::string& GameConfigs::OnlineABRootPath() { return F().onlineRoot; }
const std::string& GameConfigs::OnlineManifestPath() { return F().onlineManifest; }
const std::string& GameConfigs::LocalAssetInfoPath() { return F().localInfo; }
const std::string& GameConfigs::ServerAssetInfoPath() { return F().serverInfo; }
const std::string& GameConfigs::ServerVersionUrl() { return F().serverVersion; }

std::string GameConfigs::AssetRoot() {
    switch (LoadAssetMode) {
        case AssetLoadMode::Editor: return GameResPath();
        case AssetLoadMode::LocalAssetBundler: return GameResExportPath();
        // AssetBundler, and a value outside the enumeration, read from the download folder under
        // the persistent data.
        default: return LocalABRootPath();
    }
}

std::string GameConfigs::GetUIPath(const std::string& n) { return Build("/Blueprints/", n, ".blueprint"); }
std::string GameConfigs::GetDllAssertBoundlePath(const std::string& n) { return Build("/Dlls/", n, nullptr); }
std::string GameConfigs::GetPDBPath(const std::string& n) { return Build("/Dlls/", n, ".pdb"); }
std::string GameConfigs::GetMDBPath(const std::string& n) { return Build("/Dll/", n, ".mdb"); }
std::string GameConfigs::GetFontPath(const std::string& n) { return Build("/Fonts/", n, ".ttf"); }
std::string GameConfigs::GetTexturesPath(const std::string& n) { return Build("/Textures/", n, ".png"); }
std::string GameConfigs::GetAnimPath(const std::string& n) { return Build("/Animate/", n, ".ttf"); }
std::string GameConfigs::GetAudioPath(const std::string& n) { return Build("/Audios/", n, ".mp3"); }
std::string GameConfigs::GetMaterialPath(const std::string& n) { return Build("/materials/", n, ".mat.meta"); }
std::string GameConfigs::GetExcelPath(const std::string& n) { return Build("/Excel/", n, ".xlsx"); }
std::string GameConfigs::GetJsonPath(const std::string& n) { return Build("/Json/", n, ".json"); }
std::string GameConfigs::GetSpriteAtlasPath(const std::string& n) { return Build("/Atlas/", n, ".spriteatlas"); }
std::string GameConfigs::GetScenePath(const std::string& n) { return Build(LevelFolder(), n, ".vxpak"); }
std::string GameConfigs::GetLevelBlueprintPath(const std::string& n) { return Build(LevelFolder(), n, ".blueprint"); }
// Independent of the load mode: it points into the GameRes folder, with case and extension kept.
std::string GameConfigs::GetDllPath(const std::string& n) { return GameResPath() + "/Dlls/" + n + ".dll"; }

void GameConfigs::SetResServerHost(const std::string& schemeHostPort) {
    g_serverHost = schemeHostPort;
    // The next accessor builds the folders with the new host; until then nothing is computed.
    Holder().reset();
}

void GameConfigs::ResetForTests() {
    // The server host survives this reset; only the folders and the load mode go back.
    Holder().reset();
    LoadAssetMode = AssetLoadMode::AssetBundler;
}

std::string ResourcesPath::dataPath() { return engine::Folders::ApplicationData(); }
// Unlike the GameConfigs folders, this and the following paths end in a slash, so a file name is
// appended without one. They are worked out on each call and do not notice the load mode.
std::string ResourcesPath::streamingAssetsPath() { return engine::Folders::StreamingAssets() + "/"; }
std::string ResourcesPath::WritePath() { return engine::Folders::PersistentData() + "/"; }
std::string ResourcesPath::LocalBasePath() { return engine::Folders::PersistentData() + "/"; }
std::string ResourcesPath::LocalDataPath() { return LocalBasePath() + "Data/"; }
std::string ResourcesPath::LocalTempPath() { return engine::Folders::TemporaryCache() + "/"; }

namespace {
// The folders and the load mode are worked out again after the process-wide reset.
const engine::ProcessState::Slot g_processReset("GameConfigs", [] { GameConfigs::ResetForTests(); }, engine::ProcessState::kGameRegistry, true);
}  // namespace
