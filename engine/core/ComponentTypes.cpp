/*
 * Holds two tables keyed by component type, one for cloning and one for remapping. Registering a
 * type again replaces its entry, and looking up an unregistered type gives nullptr.
 */
#include "engine/core/ComponentTypes.h"

#include <unordered_map>

namespace engine {
namespace {
struct Tables {
    std::unordered_map<std::type_index, ComponentTypes::CloneFn> cloners;
    std::unordered_map<std::type_index, ComponentTypes::RemapFn> remappers;
};
// Built on first use, so static initialisers in other files can register types whatever order they
// run in.
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

void ComponentTypes::SetCloner(std::type_index type, CloneFn clone) { T().cloners[type] = std::move(clone); }
void ComponentTypes::SetRemapper(std::type_index type, RemapFn remap) { T().remappers[type] = std::move(remap); }

const ComponentTypes::CloneFn* ComponentTypes::Cloner(std::type_index type) {
    auto it = T().cloners.find(type);
    return it == T().cloners.end() ? nullptr : &it->second;
}

const ComponentTypes::RemapFn* ComponentTypes::Remapper(std::type_index type) {
    auto it = T().remappers.find(type);
    return it == T().remappers.end() ? nullptr : &it->second;
}

}  // namespace engine
