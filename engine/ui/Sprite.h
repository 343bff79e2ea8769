#pragma once
// A sprite of an atlas: its name and its size in pixels.
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct Sprite {
    std::string name;
    Vector2 size;
    std::string atlas;  // the atlas it came from, empty when made by hand
    bool operator==(const Sprite&) const = default;
};

}  // namespace engine
