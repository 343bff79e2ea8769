#pragma once
// An asset whose content is one of the engine's plain shared value types: a sprite atlas or
// a material. Loading one of those by its own type hands out the shared content itself; once
// the asset is destroyed, holders keep the content they took.
//
// AssetCast<T> takes any loaded object (as a bundle load or a cache hands it out) to T:
// an asset class (TextAsset, DocumentAsset, ...), Asset itself, or a content type
// (SpriteAtlas, Material); nullptr when it is something else.
#include <memory>
#include <type_traits>

#include "engine/assets/Asset.h"
#include "engine/render/Material.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

template <class C>
struct ContentAssetKind;
template <>
struct ContentAssetKind<SpriteAtlas> {
    static constexpr AssetType value = AssetType::SpriteAtlas;
};
template <>
struct ContentAssetKind<Material> {
    static constexpr AssetType value = AssetType::Material;
};

template <class C>
class ContentAsset : public Asset {
public:
    ContentAsset(std::string name, std::shared_ptr<C> content)
        : Asset(std::move(name), ContentAssetKind<C>::value), content_(std::move(content)) {}

    static bool Holds(AssetType t) { return t == ContentAssetKind<C>::value; }

    const std::shared_ptr<C>& Content() const { return content_; }

protected:
    void ReleaseContent() override { content_.reset(); }

private:
    std::shared_ptr<C> content_;
};

// Whether an entry of the type can be loaded as a T.
template <class T>
bool AssetAccepts(AssetType type) {
    if constexpr (std::is_same_v<T, Object> || std::is_same_v<T, Asset>) {
        return true;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        return T::Holds(type);
    } else {
        return ContentAsset<T>::Holds(type);
    }
}

template <class T, class O>
std::shared_ptr<T> AssetCast(const std::shared_ptr<O>& loaded) {
    if (!loaded) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
        return std::dynamic_pointer_cast<T>(loaded);
    } else {
        auto holder = std::dynamic_pointer_cast<ContentAsset<T>>(loaded);
        return holder ? holder->Content() : nullptr;
    }
}

}  // namespace engine
