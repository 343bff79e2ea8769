#pragma once
// A named set of sprites, fetched by name.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name = "");

    const std::string& Name() const { return name_; }
    // Adds a sprite, replacing one of the same name.
    void Add(std::string spriteName, Vector2 size);
    // The sprite of that name, or nothing when the atlas has none.
    std::optional<Sprite> GetSprite(std::string_view spriteName) const;
    int SpriteCount() const { return static_cast<int>(sprites_.size()); }
    std::vector<std::string> SpriteNames() const;

private:
    std::string name_;
    std::map<std::string, Vector2, std::less<>> sprites_;
};

}  // namespace engine
