#pragma once
// The names of the assets some content holds, by type: what the packer checks the asset
// references of documents against. Asset and template names ignore case, as bundle look-ups
// do; sprite names are matched exactly, as atlases look them up.
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/Asset.h"

namespace engine {

class AssetCatalog {
public:
    using Accepts = bool (*)(AssetType);

    void Add(std::string_view name, AssetType type);
    void AddTemplate(std::string_view name);
    void AddSprite(std::string_view name);

    bool Holds(std::string_view name, Accepts accepts) const;
    bool HoldsTemplate(std::string_view name) const;
    bool HoldsSprite(std::string_view name) const;

private:
    std::set<std::pair<std::string, AssetType>> assets_;
    std::set<std::string, std::less<>> templates_;
    std::set<std::string, std::less<>> sprites_;
};

}  // namespace engine
