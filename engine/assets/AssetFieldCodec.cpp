/*
 * Finds sprites and templates by name among the loaded bundles and reads the name a document gives
 * for an asset field; null becomes the empty name, which the codecs' Resolve leaves unset.
 */
#include "engine/assets/AssetFieldCodec.h"

#include "engine/assets/DocumentAsset.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine::asset_field {

std::optional<Sprite> FindSprite(std::string_view name) {
    for (auto& b : Bundle::Loaded())
        for (auto& atlas : b->LoadAllAssets<SpriteAtlas>())
            if (auto s = atlas->GetSprite(name)) return s;
    return std::nullopt;
}

std::shared_ptr<DocumentAsset> FindTemplate(std::string_view name) { return Bundle::FindTemplate(name); }

bool ReadName(const FieldValue& v, std::string& name, std::string& error) {
    if (v.kind == FieldValue::Kind::Null) {
        name.clear();
        return true;
    }
    if (v.kind != FieldValue::Kind::String) return field_detail::WrongType(v, "an asset name or null", error);
    // The empty name already stands for null, so an empty string is refused.
    if (v.text.empty()) {
        error = "expects an asset name or null, not an empty name";
        return false;
    }
    name = v.text;
    return true;
}

}  // namespace engine::asset_field
