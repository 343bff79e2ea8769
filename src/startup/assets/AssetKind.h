#pragma once
// The asset type T of the generic loads, as a value the loaders can take: how to load an
// asset of that type from a bundle, at once or over a frame. Loaders hand back the asset
// object itself (what the cache holds); the manager's typed calls turn it into T.
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/assets/Asset.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/ContentAsset.h"
#include "engine/core/Object.h"

namespace Brindle::Asset {

struct AssetKind {
    std::shared_ptr<engine::Asset> (*load)(engine::Bundle& bundle, std::string_view name);
    std::shared_ptr<engine::AssetLoadOperation> (*loadAsync)(engine::Bundle& bundle, std::string_view name);

    template <class T>
    static const AssetKind& Of();
};

namespace detail {

// A type no bundle entry has: what a bundle holds of a type that is no asset (a bundle).
class NoAsset : public engine::Asset {
public:
    static bool Holds(engine::AssetType) { return false; }
};

// The asset class an entry of type T is loaded as.
template <class T>
auto StoredAsset() {
    if constexpr (std::is_same_v<T, engine::Object> || std::is_same_v<T, engine::Asset>)
        return static_cast<engine::Asset*>(nullptr);
    else if constexpr (std::is_base_of_v<engine::Asset, T>)
        return static_cast<T*>(nullptr);
    else if constexpr (std::is_base_of_v<engine::Object, T>)
        return static_cast<NoAsset*>(nullptr);
    else
        return static_cast<engine::ContentAsset<T>*>(nullptr);
}
template <class T>
using StoredAssetT = std::remove_pointer_t<decltype(StoredAsset<T>())>;

}  // namespace detail

template <class T>
const AssetKind& AssetKind::Of() {
    using S = detail::StoredAssetT<T>;
    static const AssetKind kind{
        [](engine::Bundle& b, std::string_view name) -> std::shared_ptr<engine::Asset> {
            return b.LoadAsset<S>(name);
        },
        [](engine::Bundle& b, std::string_view name) { return b.LoadAssetAsync<S>(name); },
    };
    return kind;
}

}  // namespace Brindle::Asset
