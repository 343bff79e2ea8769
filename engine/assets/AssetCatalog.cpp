/*
 * Folds asset and template names to lower case both when adding and when looking up, so plain
 * ordered sets can match them.
 */
#include "engine/assets/AssetCatalog.h"

namespace engine {
namespace {
// Folds A to Z only; other bytes must match exactly.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
}  // namespace

void AssetCatalog::Add(std::string_view name, AssetType type) { assets_.emplace(Lower(name), type); }
void AssetCatalog::AddTemplate(std::string_view name) { templates_.insert(Lower(name)); }
void AssetCatalog::AddSprite(std::string_view name) { sprites_.emplace(name); }

bool AssetCatalog::Holds(std::string_view name, Accepts accepts) const {
    std::string key = Lower(name);
    // AssetType{} is 0, below every enumerator, so the walk starts at the name's first entry and
    // covers each type stored under it.
    for (auto it = assets_.lower_bound({key, AssetType{}}); it != assets_.end() && it->first == key; ++it)
        if (accepts(it->second)) return true;
    return false;
}

bool AssetCatalog::HoldsTemplate(std::string_view name) const { return templates_.count(Lower(name)) > 0; }
bool AssetCatalog::HoldsSprite(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

}  // namespace engine
