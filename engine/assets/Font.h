#pragma once
// A font by name; texts refer to it by that name.
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class Font : public Asset {
public:
    explicit Font(std::string name) : Asset(std::move(name), AssetType::Font) {}

    static bool Holds(AssetType t) { return t == AssetType::Font; }
};

}  // namespace engine
