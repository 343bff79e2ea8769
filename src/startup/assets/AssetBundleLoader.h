#pragma once
// Loads the engine's bundles below a bundle root (the download folder, or the packed copy);
// a file missing below the root is read from the packed copy. Every bundle's dependencies, as
// the dependency manifest lists them, are loaded first through the asset manager and stay
// loaded.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Bundle.h"
#include "engine/assets/DependencyManifest.h"
#include "startup/assets/IAssetLoader.h"

namespace Brindle::Asset {

class AssetBundleLoader : public IAssetLoader, public std::enable_shared_from_this<AssetBundleLoader> {
public:
    AssetBundleLoader(std::string assetRootPath, std::string mainfastPath);

    std::string assetRootPath;
    std::string mainfastPath;
    // Shared by every loader and read once per process.
    static inline std::shared_ptr<engine::DependencyManifest> manifest;

    engine::Routine LoadAssetAsync(std::string path, const AssetKind* kind, LoadedCallback callback) override;
    engine::Routine LoadBundleAsync(std::string path, const AssetKind* kind, LoadedCallback callback) override;
    Loaded LoadAsset(const std::string& path, const AssetKind& kind) override;
    Loaded LoadBundle(const std::string& path, const AssetKind& kind) override;

    void LoadManifest();
    // Unloads each bundle keeping what was loaded from it, and empties the list.
    static void UnloadAssetbundle(std::vector<std::shared_ptr<engine::Bundle>>& bundles);
    // Loads the dependencies of a bundle one after the other (nothing starts it).
    engine::Routine LoadDependenceAssets(std::string bundleName);

    // The next load reads the manifest again (tests start each engine from nothing).
    static void ResetManifestForTests() { manifest.reset(); }

private:
    struct Resolved {
        std::string key;         // the normalised path: the cache key
        std::string bundleName;  // as the manifest knows it
        std::string file;        // the file to read
    };
    // Path resolution shared by every load, dependencies loaded on the way.
    Resolved Resolve(const std::string& path);
    void LoadDependencies(const std::string& bundleName);

    static engine::Routine AssetRoutine(std::shared_ptr<AssetBundleLoader> self, std::string path,
                                        const AssetKind* kind, LoadedCallback callback);
    static engine::Routine BundleRoutine(std::shared_ptr<AssetBundleLoader> self, std::string path,
                                         LoadedCallback callback);
    static engine::Routine DependenceRoutine(std::shared_ptr<AssetBundleLoader> self, std::string bundleName);
};

}  // namespace Brindle::Asset
