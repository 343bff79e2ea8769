#pragma once
// A way of loading assets by path, chosen by the asset load mode. The kind stands for the
// asset type T of the generic loads; what comes back is the loaded object (an asset or a
// bundle), which the asset manager turns into T.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "startup/assets/AssetKind.h"

namespace Brindle::Asset {

class IAssetLoader {
public:
    using Loaded = std::shared_ptr<engine::Object>;
    // May be empty: the load still happens and is cached.
    using LoadedCallback = std::function<void(Loaded)>;

    virtual ~IAssetLoader() = default;

    // Routines that load and then call back; started on the asset manager.
    virtual engine::Routine LoadAssetAsync(std::string path, const AssetKind* kind, LoadedCallback callback) = 0;
    virtual engine::Routine LoadBundleAsync(std::string path, const AssetKind* kind, LoadedCallback callback) = 0;
    virtual Loaded LoadAsset(const std::string& path, const AssetKind& kind) = 0;
    virtual Loaded LoadBundle(const std::string& path, const AssetKind& kind) = 0;
};

}  // namespace Brindle::Asset
