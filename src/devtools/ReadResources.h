#pragma once
// The model browser's reading of the project's model folder: its sub-folders, and the model
// templates of a folder (template documents "*.blueprint", kept as hidden objects).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class ReadResources {
public:
    static inline std::string generalPath;
    static inline std::string relativePath;

    static void Init();
    // The sub-folders of generalPath + name + "/", in listing order; the folder is made when
    // missing. A name with a "..", an empty or absolute part is refused (no folders).
    static std::vector<std::string> ReadGeneralFloder(const std::string& name);
    // The model templates of generalPath + floder + "/"; empty when the folder is missing.
    static std::vector<engine::Ref<engine::SceneObject>> ReadFiles(const std::string& floder);
    // A folder path the browser may read: "A" or "A/B", every part a plain name.
    static bool IsConfinedFolder(const std::string& floder);
};
