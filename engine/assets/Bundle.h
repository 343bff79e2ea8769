#pragma once
// A loaded bundle: one file of named assets (see BundleFormat.h). A bundle's name is the path
// the packer gave it below the platform folder ("blueprints/uimaininterface"); assets inside
// are found by their own name (the file name they were packed from, without extension),
// ignoring case. Only one bundle of a name is loaded at a time.
//
// Loading an asset twice hands out the same object. Unload(false) lets the assets loaded so
// far live on with whoever holds them; Unload(true) destroys them too (see Asset.h). The
// objects built from a template are scene objects: unloading never touches them.
//
// Scenes in loaded bundles (the scene documents of a scene bundle, the built-in scenes) can
// be opened by name with SceneManager::LoadScene / LoadSceneAsync; ScenePaths() gives the
// names to pass.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/ContentAsset.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace engine {

class Bundle;
class DocumentAsset;

class BundleLoadOperation : public AsyncOperation {
public:
    // The bundle once done; nullptr when it could not be loaded.
    const std::shared_ptr<Bundle>& GetBundle() const { return bundle_; }

private:
    friend class Bundle;
    std::shared_ptr<Bundle> bundle_;
};

class AssetLoadOperation : public AsyncOperation {
public:
    // The asset once done; nullptr when the bundle holds none of that name and type.
    const std::shared_ptr<Asset>& GetAsset() const { return asset_; }
    template <class T>
    std::shared_ptr<T> As() const {
        return AssetCast<T>(asset_);
    }

private:
    friend class Bundle;
    std::shared_ptr<Asset> asset_;
};

class Bundle : public Object, public std::enable_shared_from_this<Bundle> {
    struct Key {};

public:
    // Reads and checks a bundle file. A missing, truncated or damaged file, or a bundle of a
    // name already loaded: nullptr and a log line.
    static std::shared_ptr<Bundle> LoadFromFile(const std::string& path);
    // The same, done at the start of the next frame (at once when no engine runs).
    static std::shared_ptr<BundleLoadOperation> LoadFromFileAsync(const std::string& path);
    // A bundle from bytes in memory (a download); label names it in log lines.
    static std::shared_ptr<Bundle> LoadFromMemory(std::string bytes, const std::string& label = "memory");

    // Every loaded bundle, in load order.
    static std::vector<std::shared_ptr<Bundle>> Loaded();
    static std::shared_ptr<Bundle> FindLoaded(std::string_view name);
    // A template document by name: from the bundle preferred, then among the template
    // documents loaded and still alive, then in the loaded bundles in load order.
    static std::shared_ptr<DocumentAsset> FindTemplate(std::string_view name, std::string_view preferBundle = {});

    explicit Bundle(Key);
    ~Bundle() override;
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const std::string& Name() const;
    // The file it was read from (or the label of a bundle from memory).
    const std::string& Path() const;
    bool IsLoaded() const;

    struct Entry {
        std::string name;
        AssetType type;
    };
    std::vector<Entry> Entries() const;
    std::vector<std::string> AssetNames() const;
    bool Contains(std::string_view assetName) const;
    // A bundle of scenes only; its scene names.
    bool IsSceneBundle() const;
    std::vector<std::string> ScenePaths() const;

    // The asset of that name that can be had as a T (any type for Asset), or nullptr.
    template <class T = Asset>
    std::shared_ptr<T> LoadAsset(std::string_view name) {
        return AssetCast<T>(Load(name, &AssetAccepts<T>));
    }
    template <class T = Asset>
    std::vector<std::shared_ptr<T>> LoadAllAssets() {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : LoadAll(&AssetAccepts<T>))
            if (auto t = AssetCast<T>(a)) out.push_back(std::move(t));
        return out;
    }
    // The same, done at the start of the next frame.
    template <class T = Asset>
    std::shared_ptr<AssetLoadOperation> LoadAssetAsync(std::string_view name) {
        return LoadAsync(name, &AssetAccepts<T>);
    }

    void Unload(bool unloadAllLoadedObjects);

private:
    struct State;
    using Accepts = bool (*)(AssetType);
    static std::shared_ptr<Bundle> Open(std::string bytes, const std::string& path);
    std::shared_ptr<Asset> Load(std::string_view name, Accepts accepts);
    std::shared_ptr<Asset> LoadEntry(size_t index);
    std::vector<std::shared_ptr<Asset>> LoadAll(Accepts accepts);
    std::shared_ptr<AssetLoadOperation> LoadAsync(std::string_view name, Accepts accepts);

    std::unique_ptr<State> state_;
};

}  // namespace engine
