/*
 * Turns an asset path into a cache key, a bundle name and a file, loads what the bundle depends
 * on, then opens the bundle and puts the result into the asset manager's cache. The blocking and
 * the routine-based loads share Resolve for the first half. Dependencies go back through the asset
 * manager, so loads can nest inside one another; the set in Resolving ends that nesting on a
 * cycle. A bundle opened for a single asset is unloaded afterwards, while one that was already
 * loaded is left alone.
 */
#include "startup/assets/AssetBundleLoader.h"

#include <filesystem>
#include <set>

#include "core/GameConfigs.h"
#include "core/PathUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "startup/assets/AssetManager.h"
#include "engine/core/ProcessState.h"

namespace Brindle::Asset {

namespace {

// The asset inside a bundle is looked up by this name: "ui/main.ab" gives "main".
std::string FileStem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// True when the file lies directly in a folder named "blueprints": "a/blueprints/x.ab" passes,
// "a/blueprints/sub/x.ab" does not.
bool IsBlueprintsFile(const std::string& file) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t slash; (slash = file.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(file.substr(start, slash - start));
    parts.push_back(file.substr(start));
    return parts.size() >= 2 && parts[parts.size() - 2] == "blueprints";
}

// The bundles whose dependencies are being loaded, outermost first: a manifest with a cycle
// would otherwise recurse without end.
std::set<std::string>& Resolving() {
    // One set for all loaders, because a nested load may start from any call and must see the
    // names its outer calls have entered.
    static std::set<std::string> names;
    return names;
}

// A bundle of that name that is loaded already (a dependency kept loaded) is used as it is:
// the engine refuses a second one, and it is not ours to unload.
std::shared_ptr<engine::Bundle> AlreadyLoaded(const std::string& bundleName) {
    return engine::Bundle::FindLoaded(bundleName);
}

}  // namespace

AssetBundleLoader::AssetBundleLoader(std::string root, std::string manifestPath)
    : assetRootPath(std::move(root)), mainfastPath(std::move(manifestPath)) {}

void AssetBundleLoader::LoadManifest() {
    // The manifest is shared, so the first loader to succeed fills it for all. After a failure it
    // stays null and the next load tries again.
    if (manifest) return;
    engine::Log::Info("start load Manifest:" + mainfastPath);
    auto bundle = engine::Bundle::LoadFromFile(mainfastPath);
    if (!bundle) return;
    manifest = bundle->LoadAsset<engine::DependencyManifest>(engine::DependencyManifest::kAssetName);
    // False keeps the manifest object alive while its bundle is released.
    bundle->Unload(false);
    if (!manifest) engine::Log::Error("the bundle '" + mainfastPath + "' holds no dependency manifest");
}

void AssetBundleLoader::UnloadAssetbundle(std::vector<std::shared_ptr<engine::Bundle>>& bundles) {
    for (auto& b : bundles)
        if (b) b->Unload(false);
    bundles.clear();
}

void AssetBundleLoader::LoadDependencies(const std::string& bundleName) {
    // Without a manifest the dependencies are unknown, and the load goes on without them.
    if (!manifest) return;
    auto& resolving = Resolving();
    // A failed insert means this bundle's dependencies are already being loaded further out.
    if (!resolving.insert(bundleName).second) return;
    for (const auto& dependency : manifest->AllDependencies(bundleName)) {
        // With a depending on b and b on a, loading a enters a, then b; at b the dependency a is
        // found in the set and skipped, so a is not requested again from inside its own load.
        if (resolving.count(dependency)) {
            engine::Log::Warning("the bundles '" + bundleName + "' and '" + dependency +
                                 "' depend on each other; the cycle is cut here");
            continue;
        }
        AssetManager::Instance().LoadBundle<engine::Object>(assetRootPath + "/" + dependency);
    }
    // Taken out again so that a later load of the same bundle goes through its dependencies anew.
    resolving.erase(bundleName);
}

// Has side effects beyond the path work: the manifest and the dependencies are loaded, blocking,
// before it returns, also when a routine calls it.
AssetBundleLoader::Resolved AssetBundleLoader::Resolve(const std::string& path) {
    Resolved r;
    r.key = PathUtils::NormalizePath(path);
    r.bundleName = PathUtils::GetAssetBundleNameWithPath(path, assetRootPath);
    std::error_code ec;
    // With the root "/dl" and the export path "/pkg", the key "/dl/ui/a.ab" is read from
    // "/pkg/ui/a.ab" if the first file is missing. The key itself keeps the root, so the cache
    // entry is the same for both places. The error code form of exists gives false instead of
    // throwing.
    r.file = std::filesystem::exists(r.key, ec) ? r.key
                                                : engine::ReplaceAll(r.key, assetRootPath, GameConfigs::GameResExportPath());
    LoadManifest();
    LoadDependencies(r.bundleName);
    return r;
}

IAssetLoader::Loaded AssetBundleLoader::LoadAsset(const std::string& path, const AssetKind& kind) {
    Resolved r = Resolve(path);
    // Holds the bundle only if this call opened it; for one found loaded the list stays empty and
    // the unload below does nothing.
    std::vector<std::shared_ptr<engine::Bundle>> bundles;
    auto bundle = AlreadyLoaded(r.bundleName);
    if (!bundle) {
        bundle = engine::Bundle::LoadFromFile(r.file);
        if (!bundle) return nullptr;
        bundles.push_back(bundle);
    }
    std::shared_ptr<engine::Asset> asset = kind.load(*bundle, FileStem(r.key));
    // A missing asset is not cached, so the next request looks for it again; the opened bundle is
    // unloaded either way.
    if (asset) AssetManager::Instance().pushCache(r.key, asset);
    UnloadAssetbundle(bundles);
    return asset;
}

// Null means the bundle could not be opened. For a blueprints file the cache receives the asset,
// for others the bundle, yet the bundle is returned in both cases.
IAssetLoader::Loaded AssetBundleLoader::LoadBundle(const std::string& path, const AssetKind& kind) {
    Resolved r = Resolve(path);
    bool owned = false;
    auto bundle = AlreadyLoaded(r.bundleName);
    if (!bundle) {
        bundle = engine::Bundle::LoadFromFile(r.file);
        if (!bundle) return nullptr;
        owned = true;
    }
    if (IsBlueprintsFile(r.file)) {
        std::shared_ptr<engine::Asset> asset = kind.load(*bundle, FileStem(r.key));
        // The asset has been taken out by now, and unloading with false leaves it usable.
        if (owned) bundle->Unload(false);
        if (asset) AssetManager::Instance().pushCache(r.key, asset);
    } else {
        AssetManager::Instance().pushCache(r.key, bundle);
    }
    return bundle;
}

// The loader must be owned by a shared_ptr, or shared_from_this throws. The routine keeps that
// pointer, so the loader survives until the load ends. The kind is a plain pointer and has to stay
// valid just as long.
engine::Routine AssetBundleLoader::LoadAssetAsync(std::string path, const AssetKind* kind, LoadedCallback callback) {
    return AssetRoutine(shared_from_this(), std::move(path), kind, std::move(callback));
}

// The kind is not used: this way the bundle itself is cached, for blueprints files too.
engine::Routine AssetBundleLoader::LoadBundleAsync(std::string path, const AssetKind*, LoadedCallback callback) {
    return BundleRoutine(shared_from_this(), std::move(path), std::move(callback));
}

engine::Routine AssetBundleLoader::LoadDependenceAssets(std::string bundleName) {
    return DependenceRoutine(shared_from_this(), std::move(bundleName));
}

engine::Routine AssetBundleLoader::AssetRoutine(std::shared_ptr<AssetBundleLoader> self, std::string path,
                                                const AssetKind* kind, LoadedCallback callback) {
    Resolved r = self->Resolve(path);
    std::vector<std::shared_ptr<engine::Bundle>> bundles;
    std::shared_ptr<engine::Bundle> bundle = AlreadyLoaded(r.bundleName);
    if (bundle) {
        co_yield engine::NextFrame{};  // the callback still comes in a later frame
    } else {
        auto load = engine::Bundle::LoadFromFileAsync(r.file);
        co_yield load;
        bundle = load->GetBundle();
        if (!bundle) {
            // The callback is also called on failure, with null, so a waiting caller is released.
            if (callback) callback(nullptr);
            co_return;
        }
        bundles.push_back(bundle);
    }
    auto assetLoad = kind->loadAsync(*bundle, FileStem(r.key));
    co_yield assetLoad;
    std::shared_ptr<engine::Asset> asset = assetLoad->GetAsset();
    if (asset) AssetManager::Instance().pushCache(r.key, asset);
    if (callback) callback(asset);
    // Comes after the callback, which therefore still runs with the bundle open.
    UnloadAssetbundle(bundles);
}

engine::Routine AssetBundleLoader::BundleRoutine(std::shared_ptr<AssetBundleLoader> self, std::string path,
                                                 LoadedCallback callback) {
    Resolved r = self->Resolve(path);
    std::shared_ptr<engine::Bundle> bundle = AlreadyLoaded(r.bundleName);
    if (bundle) {
        // Keeps the callback out of the frame that started the load, as in AssetRoutine.
        co_yield engine::NextFrame{};
    } else {
        auto load = engine::Bundle::LoadFromFileAsync(r.file);
        co_yield load;
        bundle = load->GetBundle();
    }
    if (bundle)
        AssetManager::Instance().pushCache(r.key, bundle);
    else
        engine::Log::Error("load bundle error:" + r.key);
    if (callback) callback(bundle);
}

// Loads the files one at a time, each waited for before the next begins. A failed one is logged
// and the rest still follow; without a manifest the routine ends at once. Nothing is put into the
// cache, and the list holds the bundles while the routine runs.
engine::Routine AssetBundleLoader::DependenceRoutine(std::shared_ptr<AssetBundleLoader> self, std::string bundleName) {
    self->LoadManifest();
    if (!manifest) co_return;
    std::vector<std::shared_ptr<engine::Bundle>> loaded;
    for (const auto& dependency : manifest->AllDependencies(bundleName)) {
        std::string path = self->assetRootPath + "/" + dependency;
        engine::Log::Info("[加载1 依赖资源]: " + path);
        auto load = engine::Bundle::LoadFromFileAsync(path);
        co_yield load;
        if (load->IsDone() && load->GetBundle())
            loaded.push_back(load->GetBundle());
        else
            engine::Log::Error("加载依赖资源出错");
    }
}

}  // namespace Brindle::Asset

namespace {
// The manifest is read again after the process-wide reset.
const engine::ProcessState::Slot g_processReset("AssetBundleLoader manifest", [] { Brindle::Asset::AssetBundleLoader::ResetManifestForTests(); }, engine::ProcessState::kGameRegistry, true);
}  // namespace
