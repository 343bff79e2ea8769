#pragma once
// Fields that documents set to an asset by its name:
//
//   std::shared_ptr<T>             for an asset class T (AudioClip, Font, DocumentAsset as a
//                                  template, ...) or a content type (Material, SpriteAtlas)
//   std::optional<Sprite>          a sprite of any loaded atlas
//   std::vector of either          a list of names
//
// written "AssetName" (or null for none). A document keeps the names; each build looks them
// up among the loaded bundles (the built-in resources among them), so the instance holds the
// asset as loaded at that moment. A name no loaded bundle holds leaves the field empty and is
// logged with the document, object path and field. The packer checks every name against the
// content it packs and stops at the first one it lacks.
//
// A new asset class becomes settable with nothing more than its field: it needs a static
// Holds(AssetType) (see ContentAsset.h) like every asset class has.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/ContentAsset.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Sprite.h"

namespace engine {

class DocumentAsset;

namespace asset_field {

// The first of that name in the loaded bundles, in load order.
template <class K>
std::shared_ptr<K> FindLoaded(std::string_view name) {
    for (auto& b : Bundle::Loaded())
        if (auto a = b->LoadAsset<K>(name)) return a;
    return nullptr;
}
std::optional<Sprite> FindSprite(std::string_view name);
std::shared_ptr<DocumentAsset> FindTemplate(std::string_view name);
// A name or null (the empty name).
bool ReadName(const FieldValue& v, std::string& name, std::string& error);

template <class T>
concept Loadable = std::is_base_of_v<Asset, T> || requires { ContentAssetKind<T>::value; };

}  // namespace asset_field

// How names of one kind of asset are found and checked.
template <class K>
struct AssetKind {
    static_assert(asset_field::Loadable<K>, "not an asset kind (see engine/assets/AssetFieldCodec.h)");
    using Held = std::shared_ptr<K>;
    static std::string Label() { return TypeLabel(typeid(K)); }
    static Held Find(const std::string& name) { return asset_field::FindLoaded<K>(name); }
    static bool Packed(const AssetCatalog& c, const std::string& name) { return c.Holds(name, &AssetAccepts<K>); }
};

template <>
struct AssetKind<DocumentAsset> {
    using Held = std::shared_ptr<DocumentAsset>;
    static std::string Label() { return "template"; }
    static Held Find(const std::string& name) { return asset_field::FindTemplate(name); }
    static bool Packed(const AssetCatalog& c, const std::string& name) { return c.HoldsTemplate(name); }
};

template <>
struct AssetKind<Sprite> {
    using Held = std::optional<Sprite>;
    static std::string Label() { return "sprite"; }
    static Held Find(const std::string& name) { return asset_field::FindSprite(name); }
    static bool Packed(const AssetCatalog& c, const std::string& name) { return c.HoldsSprite(name); }
};

template <class K>
struct AssetFieldCodec {
    using Held = typename AssetKind<K>::Held;
    static constexpr bool kReference = false;
    static constexpr bool kAsset = true;
    static std::string Kind() { return AssetKind<K>::Label(); }
    static std::string AssetLabel() { return AssetKind<K>::Label(); }
    static bool Names(const FieldValue& v, std::vector<std::string>& out, std::string& error) {
        std::string name;
        if (!asset_field::ReadName(v, name, error)) return false;
        out = {name};
        return true;
    }
    static bool Packed(const AssetCatalog& c, const std::string& name) { return AssetKind<K>::Packed(c, name); }
    static void Resolve(Held& field, const std::vector<std::string>& names, std::vector<std::string>& missing) {
        field = Held{};
        if (names.empty() || names[0].empty()) return;
        field = AssetKind<K>::Find(names[0]);
        if (!field) missing.push_back(names[0]);
    }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<asset_field::Loadable<T>>> : AssetFieldCodec<T> {};

template <>
struct FieldCodec<std::optional<Sprite>> : AssetFieldCodec<Sprite> {};

template <class E>
struct FieldCodec<std::vector<E>, std::enable_if_t<field_detail::IsAssetCodec<FieldCodec<E>>>> {
    static constexpr bool kReference = false;
    static constexpr bool kAsset = true;
    static std::string Kind() { return "list of " + FieldCodec<E>::Kind(); }
    static std::string AssetLabel() { return FieldCodec<E>::AssetLabel(); }
    static bool Names(const FieldValue& v, std::vector<std::string>& out, std::string& error) {
        if (v.kind != FieldValue::Kind::List) return field_detail::WrongType(v, "a list of asset names", error);
        std::vector<std::string> names(v.items.size());
        for (size_t i = 0; i < v.items.size(); ++i)
            if (!asset_field::ReadName(v.items[i], names[i], error)) {
                error = "item " + std::to_string(i) + ": " + error;
                return false;
            }
        out = std::move(names);
        return true;
    }
    static bool Packed(const AssetCatalog& c, const std::string& name) { return FieldCodec<E>::Packed(c, name); }
    static void Resolve(std::vector<E>& field, const std::vector<std::string>& names, std::vector<std::string>& missing) {
        field.assign(names.size(), E{});
        for (size_t i = 0; i < names.size(); ++i) FieldCodec<E>::Resolve(field[i], {names[i]}, missing);
    }
};

}  // namespace engine
