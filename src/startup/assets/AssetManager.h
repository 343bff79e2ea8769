#pragma once
// The one road by which the game loads assets. Callers name an asset by the path GameConfigs
// builds and load it at once or with a completion callback; the manager keeps what was loaded
// in a cache keyed by path and hands misses to the loader of the load mode in force.
//
//   auto table = AssetManager::Instance().LoadAsset<engine::TableAsset>(GameConfigs::GetExcelPath("ExcelAsset"));
//   AssetManager::Instance().LoadBundleAsync<engine::Bundle>(path, [](std::shared_ptr<engine::Bundle> b) { ... });
//
// T is an asset class of engine/assets (TextAsset, TableAsset, DocumentAsset, Font, AudioClip,
// engine::Asset or engine::Object for any), a content type (engine::SpriteAtlas,
// engine::Material) or engine::Bundle for the bundle loads. A load that finds nothing, or
// something that is not a T, yields nullptr.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "core/ComponentSingleton.h"
#include "core/GameConfigs.h"
#include "engine/assets/ContentAsset.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "startup/assets/AssetKind.h"
#include "startup/assets/CacheDataInfo.h"
#include "startup/assets/IAssetLoader.h"

namespace Brindle::Asset {

class AssetManager : public Brindle::ComponentSingleton<AssetManager> {
public:
    template <class T>
    using Callback = std::function<void(std::shared_ptr<T>)>;

    AssetLoadMode LoadMode = AssetLoadMode::LocalAssetBundler;
    // Seconds between cache sweeps; negative: no sweep. Off until InitMode sets it.
    float ClearCacheDuration = -1;
    // Seconds an entry may go unused before a sweep forgets it.
    float CacheDataStayTime = 0;

    // Sets the mode and the sweep, and makes new loaders (the manifest stays loaded).
    void InitMode(AssetLoadMode mode, float duration, float cacheStayTime);

    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& path) {
        return engine::AssetCast<T>(LoadAssetObject(path, AssetKind::Of<T>()));
    }
    template <class T>
    std::shared_ptr<T> LoadBundle(const std::string& path) {
        return engine::AssetCast<T>(LoadBundleObject(path, AssetKind::Of<T>()));
    }
    // On a cache hit the callback runs before this returns; otherwise in a later frame, with
    // the asset or nullptr.
    template <class T>
    void LoadAssetAsync(const std::string& path, std::type_identity_t<Callback<T>> callback = nullptr) {
        LoadAssetAsyncObject(path, AssetKind::Of<T>(), Typed<T>(std::move(callback)));
    }
    template <class T>
    void LoadBundleAsync(const std::string& path, std::type_identity_t<Callback<T>> callback = nullptr) {
        LoadBundleAsyncObject(path, AssetKind::Of<T>(), Typed<T>(std::move(callback)));
    }

    // A new instance of the template at the path, at the root of the active scene; nullptr
    // when nothing was loaded or it is no template.
    engine::SceneObject* CreateObj(const std::string& path);
    // Forgets the path; a cached bundle is unloaded with every object loaded from it.
    void UnloadBundle(const std::string& path);

    // The entry, or nullptr; valid until the cache next changes.
    CacheDataInfo* queryCache(const std::string& path);
    // Adds an entry, or only refreshes the use time of one that exists.
    void pushCache(const std::string& path, std::shared_ptr<engine::Object> obj);
    // Empties the cache without unloading anything.
    void RemoveCache();
    size_t CacheCount() const { return cacheDataDic.size(); }

    // The untyped forms of the loads above.
    IAssetLoader::Loaded LoadAssetObject(const std::string& path, const AssetKind& kind);
    IAssetLoader::Loaded LoadBundleObject(const std::string& path, const AssetKind& kind);
    void LoadAssetAsyncObject(const std::string& path, const AssetKind& kind, IAssetLoader::LoadedCallback callback);
    void LoadBundleAsyncObject(const std::string& path, const AssetKind& kind, IAssetLoader::LoadedCallback callback);

    void Update() override;

private:
    template <class T>
    static IAssetLoader::LoadedCallback Typed(Callback<T> callback) {
        if (!callback) return nullptr;
        return [callback = std::move(callback)](IAssetLoader::Loaded loaded) { callback(engine::AssetCast<T>(loaded)); };
    }
    // The loader of the mode in force; nullptr for a mode without one.
    std::shared_ptr<IAssetLoader> ChooseLoader() const;
    void ClearExpired();

    // Shared with the routines they run, so a new InitMode cannot pull a loader from under one.
    std::shared_ptr<IAssetLoader> editorLoader;
    std::shared_ptr<IAssetLoader> abLoader;
    float cacheTimeTemp = 0;
    std::map<std::string, CacheDataInfo> cacheDataDic;
    std::mutex cacheLock;
};

}  // namespace Brindle::Asset
