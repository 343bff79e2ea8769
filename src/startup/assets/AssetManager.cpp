/*
 * Answers loads from a cache keyed by path and passes misses to the loader that LoadMode selects.
 * InitMode has to run first, because it creates both loaders. The typed templates of the header
 * end in the four Object functions, which look in the cache, renew the entry's use time on a hit,
 * and otherwise call the loader or start its routine on this component. Update runs a timed sweep
 * that drops entries left unused too long. Functions that change the map hold cacheLock, which is
 * not recursive, so they must not call one another.
 */
#include "startup/assets/AssetManager.h"

#include <charconv>
#include <filesystem>
#include <vector>

#include "engine/assets/Bundle.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/EditorAssetLoader.h"

namespace Brindle::Asset {

namespace {

// Shortest round-trip form: 100 -> "100", -120 -> "-120", 0.5 -> "0.5".
std::string Number(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end of the text comes from res.ptr.
    return std::string(buf, res.ptr);
}

std::string FileStem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

void AssetManager::InitMode(AssetLoadMode mode, float duration, float cacheStayTime) {
    engine::Log::Info(std::string("[AssetManager]初始化 当前加载模式:") + AssetLoadModeName(mode) +
                      " 定时清理缓冲间隔:" + Number(duration) + "s 缓存驻留时间:" + Number(cacheStayTime) + "s");
    LoadMode = mode;
    ClearCacheDuration = duration;
    CacheDataStayTime = cacheStayTime;
    // Replacing the pointers leaves the cache as it is: entries loaded under the former mode still
    // answer for their paths.
    editorLoader = std::make_shared<EditorAssetLoader>();
    const std::string& root = GameConfigs::LoadAssetMode == AssetLoadMode::LocalAssetBundler
                                  ? GameConfigs::GameResExportPath()
                                  : GameConfigs::LocalABRootPath();
    // The manifest always comes from the packed copy, also when bundles come from downloads.
    abLoader = std::make_shared<AssetBundleLoader>(root, GameConfigs::GameResExportPathManifestPath());
}

std::shared_ptr<IAssetLoader> AssetManager::ChooseLoader() const {
    std::shared_ptr<IAssetLoader> loader;
    switch (LoadMode) {
        case AssetLoadMode::Editor: loader = editorLoader; break;
        case AssetLoadMode::AssetBundler:
        case AssetLoadMode::LocalAssetBundler: loader = abLoader; break;
        // A mode without a loader yields nullptr silently; the error below is kept for a mode
        // whose loader has not been made.
        default: return nullptr;
    }
    // Reached before InitMode even with the default LoadMode, since that mode selects abLoader,
    // which is still empty then.
    if (!loader) engine::Log::Error("[AssetManager] a load was asked for before InitMode; nothing is loaded");
    return loader;
}

IAssetLoader::Loaded AssetManager::LoadAssetObject(const std::string& path, const AssetKind& kind) {
    if (CacheDataInfo* hit = queryCache(path)) {
        hit->UpdateTick();
        // A bundle cached under the path (loaded as a bundle) gives the asset named like the file.
        if (auto bundle = std::dynamic_pointer_cast<engine::Bundle>(hit->CacheObj)) {
            // An unloaded bundle still in the cache answers nullptr; the load does not go on to
            // the loader.
            if (!bundle->IsLoaded()) return nullptr;
            // The entry name is the file name without folder and last extension: "ui/Main.prefab"
            // asks the bundle for "Main".
            return kind.load(*bundle, FileStem(path));
        }
        // The kind plays no part here: an asset cached as another type is returned too, and the
        // AssetCast in the typed call sorts it out.
        return hit->CacheObj;
    }
    auto loader = ChooseLoader();
    return loader ? loader->LoadAsset(path, kind) : nullptr;
}

IAssetLoader::Loaded AssetManager::LoadBundleObject(const std::string& path, const AssetKind& kind) {
    if (CacheDataInfo* hit = queryCache(path)) {
        hit->UpdateTick();
        return hit->CacheObj;
    }
    auto loader = ChooseLoader();
    return loader ? loader->LoadBundle(path, kind) : nullptr;
}

void AssetManager::LoadAssetAsyncObject(const std::string& path, const AssetKind& kind,
                                        IAssetLoader::LoadedCallback callback) {
    // A hit goes through the synchronous form, so an asset taken from a cached bundle is loaded
    // within this call.
    if (queryCache(path)) {
        auto loaded = LoadAssetObject(path, kind);
        if (callback) callback(loaded);
        return;
    }
    // The routine outlives this call, so it takes its own copy of the path. The kind goes as a
    // bare pointer and must stay alive too; those from AssetKind::Of are static.
    if (auto loader = ChooseLoader()) StartRoutine(loader->LoadAssetAsync(path, &kind, std::move(callback)));
}

void AssetManager::LoadBundleAsyncObject(const std::string& path, const AssetKind& kind,
                                         IAssetLoader::LoadedCallback callback) {
    if (queryCache(path)) {
        auto loaded = LoadBundleObject(path, kind);
        if (callback) callback(loaded);
        return;
    }
    if (auto loader = ChooseLoader()) StartRoutine(loader->LoadBundleAsync(path, &kind, std::move(callback)));
}

engine::SceneObject* AssetManager::CreateObj(const std::string& path) {
    // Asking for engine::Object makes the loader look for any engine::Asset; the cast then narrows
    // the result to a document.
    auto doc = engine::AssetCast<engine::DocumentAsset>(LoadAsset<engine::Object>(path));
    if (!doc || !doc->IsAlive() || !doc->IsTemplate()) return nullptr;
    return doc->Instantiate();
}

void AssetManager::UnloadBundle(const std::string& path) {
    std::lock_guard lock(cacheLock);
    auto it = cacheDataDic.find(path);
    if (it == cacheDataDic.end()) return;
    engine::Log::Info("[AssetManager]删除缓存成功:" + path);
    // Runs before the erase, while the entry still holds the bundle. An entry that is a plain
    // asset is only forgotten.
    if (auto bundle = std::dynamic_pointer_cast<engine::Bundle>(it->second.CacheObj)) bundle->Unload(true);
    cacheDataDic.erase(it);
}

CacheDataInfo* AssetManager::queryCache(const std::string& path) {
    auto it = cacheDataDic.find(path);
    return it == cacheDataDic.end() ? nullptr : &it->second;
}

void AssetManager::pushCache(const std::string& path, std::shared_ptr<engine::Object> obj) {
    std::lock_guard lock(cacheLock);
    auto it = cacheDataDic.find(path);
    // An existing entry keeps its old object and the new one is dropped, so replacing an object
    // takes an erase first.
    if (it == cacheDataDic.end()) it = cacheDataDic.emplace(path, CacheDataInfo(path, std::move(obj))).first;
    it->second.UpdateTick();
}

void AssetManager::RemoveCache() {
    std::lock_guard lock(cacheLock);
    cacheDataDic.clear();
}

void AssetManager::Update() {
    if (ClearCacheDuration < 0) return;
    cacheTimeTemp += engine::Time::DeltaTime();
    if (cacheTimeTemp >= ClearCacheDuration) {
        ClearExpired();
        // Subtracting instead of zeroing carries the surplus over: with a duration of 10 and 10.25
        // gathered, 0.25 counts towards the next sweep. At most one sweep runs per call, and a
        // duration of 0 sweeps on every call.
        cacheTimeTemp -= ClearCacheDuration;
    }
}

void AssetManager::ClearExpired() {
    std::lock_guard lock(cacheLock);
    const double now = engine::Time::RealtimeSinceStartup();
    // Paths are gathered first because erasing inside the range-for would invalidate its iterator.
    // An entry last used at 100 with a stay time of 60 is kept at 160 and dropped after it.
    std::vector<std::string> expired;
    for (auto& [path, info] : cacheDataDic)
        if (info.StartTick + CacheDataStayTime < now) expired.push_back(path);
    for (auto& path : expired) {
        engine::Log::Info("过期清理:" + path);
        cacheDataDic.erase(path);
    }
}

}  // namespace Brindle::Asset
