#pragma once
// The resources built into the app: the built-in bundle the build installs beside the
// executable ("builtin.bundle"), holding the start scene, the map-change scene, the material
// "AlphaMat", the text "UnpackAssets" (the list of the packed files) and whatever else
// content/Builtin holds. Resources are loaded by name: their path below content/Builtin
// without extension ("AlphaMat", "Localization/English"), ignoring case. While open, its
// scenes can be opened by name through the scene manager.
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Bundle.h"
#include "engine/core/Log.h"

namespace engine {

class BuiltinResources {
public:
    static constexpr const char* kFileName = "builtin.bundle";
    static constexpr const char* kBundleName = "builtin";

    // kFileName in the folder of the running executable.
    static std::string DefaultFile();
    // Loads the built-in bundle, replacing one opened before; false with a log line when the
    // file is missing or damaged.
    static bool Open(const std::string& file);
    static void Close();
    static bool IsOpen();
    static std::shared_ptr<Bundle> GetBundle();

    // The resource of that name and type, or nullptr.
    template <class T = Asset>
    static std::shared_ptr<T> Load(std::string_view name) {
        auto b = GetBundle();
        if (!b) {
            Log::Error("built-in resource '" + std::string(name) + "' asked for, but the built-in resources are not open");
            return nullptr;
        }
        return b->LoadAsset<T>(name);
    }
};

}  // namespace engine
