#pragma once
// The table of the 32 object layers by name. Layers 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in; the others can be named by the game.
// Masks have one bit per layer.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;

    // The layer of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or empty when it has none or is out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
    // Names a layer that is not built in; false (with a log line) for a built-in layer, an
    // index out of range, an empty name or a name another layer has.
    static bool Define(int layer, std::string name);
    // Clears the names the game gave, keeping the built-in ones.
    static void ResetToDefaults();
};

}  // namespace engine
