/*
 * Keeps a single table of 32 layer names, where an empty string marks a layer that has no name.
 * Name lookups scan the table, and masks are built from those lookups. Define is the guarded way
 * to write an entry: its checks keep names unique and the built-in entries unchanged.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool BuiltIn(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }

std::array<std::string, Layers::kCount> Defaults() {
    std::array<std::string, Layers::kCount> t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    return t;
}

std::array<std::string, Layers::kCount>& Table() {
    static std::array<std::string, Layers::kCount> table = Defaults();
    return table;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // free layer, 3 by default.
    if (name.empty()) return -1;
    auto& t = Table();
    for (int i = 0; i < kCount; ++i)
        if (t[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Table()[layer];
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    // Unsigned, so that layer 31 can set the top bit; "Default" and "UI" together give 1 | 32 =
    // 33.
    unsigned mask = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return static_cast<int>(mask);
}

bool Layers::Define(int layer, std::string name) {
    if (layer < 0 || layer >= kCount || BuiltIn(layer)) {
        Log::Error("layer " + std::to_string(layer) + " cannot be named '" + name + "'");
        return false;
    }
    if (name.empty()) {
        Log::Error("layer " + std::to_string(layer) + " cannot get an empty name");
        return false;
    }
    // Giving a layer the name it already has passes, because the index found is then the layer
    // itself.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Error("layer name '" + name + "' is taken by layer " + std::to_string(existing));
        return false;
    }
    Table()[layer] = std::move(name);
    return true;
}

void Layers::ResetToDefaults() { Table() = Defaults(); }

}  // namespace engine
