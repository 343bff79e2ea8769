/*
 * Names the asset types and ends an asset's life, either with the object itself or earlier through
 * Destroy, while others may still hold it.
 */
#include "engine/assets/Asset.h"

namespace engine {

const char* AssetTypeName(AssetType type) {
    switch (type) {
        case AssetType::Document: return "document";
        case AssetType::Text: return "text";
        case AssetType::Bytes: return "bytes";
        case AssetType::Table: return "table";
        case AssetType::SpriteAtlas: return "sprite atlas";
        case AssetType::AudioClip: return "audio clip";
        case AssetType::Font: return "font";
        case AssetType::Material: return "material";
        case AssetType::Manifest: return "manifest";
        case AssetType::AnimatorController: return "animator controller";
    }
    return "unknown";
}

// Relies on the values running without gaps; a type added at the end must become the upper bound.
bool IsKnownAssetType(uint8_t value) {
    return value >= static_cast<uint8_t>(AssetType::Document) && value <= static_cast<uint8_t>(AssetType::AnimatorController);
}

Asset::~Asset() { MarkDead(); }

void Asset::Destroy() {
    // Makes a second call do nothing.
    if (!IsAlive()) return;
    MarkDead();
    ReleaseContent();
}

}  // namespace engine
