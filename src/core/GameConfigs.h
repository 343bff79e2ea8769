#pragma once
// Asset load mode, the fixed folders of the asset store and one path builder per kind of
// asset. A path built here is the key under which the asset manager caches the asset, so
// the same name always yields the same string.
#include <string>

namespace Brindle::Asset {
enum class AssetLoadMode : int { Editor = 0, AssetBundler = 1, LocalAssetBundler = 2 };
const char* AssetLoadModeName(AssetLoadMode mode);
}  // namespace Brindle::Asset

class GameConfigs {
public:
    // Set once by the launcher before anything is loaded.
    static Brindle::Asset::AssetLoadMode LoadAssetMode;

    // Folders, computed from the platform folders on first use.
    static const std::string& curPlatformName();
    static const std::string& ResServerUrl();
    static const std::string& StreamingAssetInfoFile();
    static const std::string& StreamingAssetInfoPath();
    static const std::string& StreamingAssetABRootPath();
    static const std::string& StreamingAssetManifestPath();
    static const std::string& GameResPath();
    static const std::string& GameResExportPath();
    static const std::string& GameResExportPathManifestPath();
    static const std::string& LocalABRootPath();
    static const std::string& LocalManifestPath();
    static const std::string& OnlineABRootPath();
    static const std::string& OnlineManifestPath();
    static const std::string& LocalAssetInfoPath();
    static const std::string& ServerAssetInfoPath();
    static const std::string& ServerVersionUrl();

    static std::string CurPlatformName() { return curPlatformName(); }
    static std::string AssetRoot();

    static std::string GetUIPath(const std::string& name);
    static std::string GetDllAssertBoundlePath(const std::string& name);
    static std::string GetPDBPath(const std::string& name);
    static std::string GetMDBPath(const std::string& name);
    static std::string GetFontPath(const std::string& name);
    static std::string GetTexturesPath(const std::string& name);
    static std::string GetAnimPath(const std::string& name);
    static std::string GetAudioPath(const std::string& name);
    static std::string GetMaterialPath(const std::string& name);
    static std::string GetExcelPath(const std::string& name);
    static std::string GetJsonPath(const std::string& name);
    static std::string GetSpriteAtlasPath(const std::string& name);
    static std::string GetScenePath(const std::string& name);
    static std::string GetLevelBlueprintPath(const std::string& name);
    static std::string GetDllPath(const std::string& name);

    // The asset server's address (a deployment setting; its path is "/Hotel"). Takes effect
    // for folders computed afterwards.
    static void SetResServerHost(const std::string& schemeHostPort);
    // Recomputes the folders from the current platform folders (tests change them).
    static void ResetForTests();
};

// Static values that nothing in the game reads, kept for the tools that look for them.
class ResourcesPath {
public:
    static std::string dataPath();
    static std::string streamingAssetsPath();
    static constexpr const char* PlatformKey = "Android";
    static std::string WritePath();
    static std::string LocalBasePath();
    static std::string LocalDataPath();
    static std::string LocalTempPath();
};

class Parameters {
public:
    static inline int EXCHANGE_WAIT_SUM = 0;
};
