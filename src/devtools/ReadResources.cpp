/*
 * Reads model folders from disk and turns their documents into hidden template objects. Init sets
 * the root path and has to run before either reading method, as both build their paths from it.
 * Folder names pass IsConfinedFolder before any disk access, and a refused name gives an empty
 * result. The templates hang under one shared inactive holder, and callers receive references to
 * them.
 */
#include "devtools/ReadResources.h"

#include "engine/assets/DocumentAsset.h"
#include "engine/core/Files.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "world/FileSystemManager.h"

namespace {

// Where the templates read from the folders wait, hidden, for the browser to copy them.
engine::SceneObject& TemplateHolder() {
    static engine::Ref<engine::SceneObject> holder;
    // The Ref becomes empty when the holder is destroyed, so the next call makes a new one instead
    // of using a dead object.
    if (!holder) {
        auto& o = engine::SceneObject::Create("ModelFolderTemplates");
        o.SetActive(false);
        holder = engine::Ref<engine::SceneObject>(&o);
    }
    return *holder;
}

}  // namespace

void ReadResources::Init() {
    generalPath = engine::Folders::ApplicationData() + "/Model/";
    relativePath = "Assets/Model/";
}

bool ReadResources::IsConfinedFolder(const std::string& floder) {
    // The empty path stands for the model root itself and is allowed.
    if (floder.empty()) return true;
    size_t start = 0;
    while (true) {
        const size_t slash = floder.find('/', start);
        // Checks one part per round: "A/B" tests "A", then "B". On the last part slash is npos,
        // and the huge count makes substr take the rest.
        if (!FileSystemManager::IsConfinedName(floder.substr(start, slash - start))) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

std::vector<std::string> ReadResources::ReadGeneralFloder(const std::string& name) {
    if (!IsConfinedFolder(name)) {
        engine::Log::Error("ReadResources: refused folder name '" + name + "'");
        return {};
    }
    const std::string folder = generalPath + name + "/";
    if (!engine::Files::IsDirectory(folder)) {
        engine::Log::Info("not exit:" + folder + "   create...");
        // A failure is only logged; the listing below still runs.
        if (!engine::Files::CreateDirectory(folder)) engine::Log::Error("ReadResources: cannot create " + folder);
    }
    std::vector<std::string> names;
    for (const std::string& entry : engine::Files::ListDirectories(folder)) {
        // Keeps what follows the last slash. Without a slash, npos + 1 wraps to 0 and the whole
        // entry is kept.
        const std::string cut = entry.substr(entry.find_last_of('/') + 1);
        engine::Log::Info("读取文件夹:" + cut + "的资源");
        names.push_back(cut);
    }
    return names;
}

// Unlike ReadGeneralFloder, a missing folder is not created here. A file that cannot be read,
// parsed or instantiated is logged and skipped, so one bad document does not cost the others.
std::vector<engine::Ref<engine::SceneObject>> ReadResources::ReadFiles(const std::string& floder) {
    std::vector<engine::Ref<engine::SceneObject>> templates;
    if (!IsConfinedFolder(floder)) {
        engine::Log::Error("ReadResources: refused folder name '" + floder + "'");
        return templates;
    }
    const std::string folder = generalPath + floder + "/";
    if (!engine::Files::IsDirectory(folder)) {
        engine::Log::Warning("not exit:" + folder);
        return templates;
    }
    engine::Log::Info(floder);
    // Our models are template documents, in every folder alike.
    for (const std::string& file : engine::Files::ListFiles(folder, "*.blueprint")) {
        std::string text, error;
        if (!engine::Files::ReadText(folder + file, text)) {
            engine::Log::Error("ReadResources: cannot read " + folder + file);
            continue;
        }
        // The listing pattern guarantees the ending, so cutting its length is enough:
        // "chair.blueprint" becomes "chair".
        const std::string stem = file.substr(0, file.size() - std::string(".blueprint").size());
        auto doc = engine::DocumentAsset::Parse(stem, text, &error);
        if (!doc) {
            engine::Log::Error("ReadResources: " + folder + file + ": " + error);
            continue;
        }
        engine::SceneObject* made = doc->Instantiate(&TemplateHolder().transform());
        if (!made) {
            engine::Log::Error("ReadResources: " + folder + file + " makes no model");
            continue;
        }
        // The template is named after its file, whatever name the document gives its root object.
        made->SetName(stem);
        templates.emplace_back(made);
    }
    return templates;
}
