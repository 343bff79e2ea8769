#pragma once
// Stands for loading from the development project, which this build does not have: every
// load yields nothing, and the asynchronous ones call back with nothing at once.
#include <string>

#include "startup/assets/IAssetLoader.h"

namespace Brindle::Asset {

class EditorAssetLoader : public IAssetLoader {
public:
    engine::Routine LoadAssetAsync(std::string path, const AssetKind* kind, LoadedCallback callback) override;
    engine::Routine LoadBundleAsync(std::string path, const AssetKind* kind, LoadedCallback callback) override;
    Loaded LoadAsset(const std::string& path, const AssetKind& kind) override;
    Loaded LoadBundle(const std::string& path, const AssetKind& kind) override;

    Loaded load(const std::string& path, const AssetKind& kind);
};

}  // namespace Brindle::Asset
