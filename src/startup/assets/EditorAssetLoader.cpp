/*
 * Sends all four load calls through load, whose nullptr is either returned directly or handed to a
 * small routine that passes it to the callback.
 */
#include "startup/assets/EditorAssetLoader.h"

namespace Brindle::Asset {

namespace {
// Both parameters are taken by value so that they live in the coroutine's frame after the caller
// has returned.
engine::Routine CallBackThenWait(IAssetLoader::Loaded loaded, IAssetLoader::LoadedCallback callback) {
    if (callback) callback(std::move(loaded));
    co_yield engine::NextFrame{};
}
}  // namespace

IAssetLoader::Loaded EditorAssetLoader::load(const std::string&, const AssetKind&) { return nullptr; }

engine::Routine EditorAssetLoader::LoadAssetAsync(std::string path, const AssetKind* kind, LoadedCallback callback) {
    // load runs here, before the routine is made, so kind need not outlive this call.
    return CallBackThenWait(load(path, *kind), std::move(callback));
}

engine::Routine EditorAssetLoader::LoadBundleAsync(std::string path, const AssetKind* kind, LoadedCallback callback) {
    return CallBackThenWait(load(path, *kind), std::move(callback));
}

IAssetLoader::Loaded EditorAssetLoader::LoadAsset(const std::string& path, const AssetKind& kind) {
    return load(path, kind);
}

IAssetLoader::Loaded EditorAssetLoader::LoadBundle(const std::string& path, const AssetKind& kind) {
    return load(path, kind);
}

}  // namespace Brindle::Asset
