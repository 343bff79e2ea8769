/*
 * Keeps sprite sizes by name and builds a Sprite on request, stamped with the atlas's name.
 */
#include "engine/ui/SpriteAtlas.h"

namespace engine {

SpriteAtlas::SpriteAtlas(std::string name) : name_(std::move(name)) {}

void SpriteAtlas::Add(std::string spriteName, Vector2 size) { sprites_[std::move(spriteName)] = size; }

std::optional<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    // The map's std::less<> allows a lookup by string_view without building a string.
    auto it = sprites_.find(spriteName);
    if (it == sprites_.end()) return std::nullopt;
    return Sprite{it->first, it->second, name_};
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

}  // namespace engine
