#pragma once
// A sprite drawn in the world, tinted by its colour and mirrored on either axis. Documents set
// the sprite by its name in a loaded atlas.
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::optional<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine
