/*
 * Rewrites asset path strings and lists or creates folders on disk, without keeping any state. The
 * text helpers turn backslashes into forward slashes and then swap a root through ReplaceFirst, so
 * a root has to be passed with forward slashes already. GetFilesPath is the text form of the
 * recursive GetFiles. GetCopyFilesPath loads the unpack list and leaves the splitting to
 * CopyFilesFromText.
 */
#include "core/PathUtils.h"

#include <algorithm>

#include "core/GameConfigs.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

std::string PathUtils::NormalizePath(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string PathUtils::ReplaceFirst(const std::string& str, const std::string& oldValue, const std::string& newValue) {
    // An empty search text would be found at position 0 and put newValue in front of the string.
    if (oldValue.empty()) return str;
    size_t at = str.find(oldValue);
    if (at == std::string::npos) return str;
    return str.substr(0, at) + newValue + str.substr(at + oldValue.size());
}

std::string PathUtils::GetAssetBundleNameWithPath(const std::string& path, const std::string& root) {
    return ReplaceFirst(NormalizePath(path), root + "/", "");
}

std::string PathUtils::GetRelativePath(const std::string& fullPath, const std::string& root) {
    return ReplaceFirst(NormalizePath(fullPath), root, "Assets");
}

// The inverse of GetRelativePath: root "D:/Game/Assets" shrinks to "D:/Game/", and
// "Assets/ui/a.png" is appended to it.
std::string PathUtils::GetAbsolutelyPath(const std::string& relativePath, const std::string& root) {
    return ReplaceFirst(root, "Assets", "") + NormalizePath(relativePath);
}

std::vector<fs::path> PathUtils::GetFiles(const std::string& path) {
    std::vector<fs::path> out;
    std::error_code ec;
    // A missing folder, or a path that names a file, gives an empty list.
    if (!fs::is_directory(path, ec)) return out;
    std::vector<fs::path> dirs, files;
    for (auto& e : fs::directory_iterator(path, ec)) {
        if (e.is_directory(ec))
            dirs.push_back(e.path());
        else if (e.path().extension() != ".meta")
            files.push_back(e.path());
    }
    for (auto& d : dirs)
        for (auto& f : GetFiles(d.string())) out.push_back(f);
    for (auto& f : files) out.push_back(f);
    return out;
}

std::vector<std::string> PathUtils::GetFilesPath(const std::string& path) {
    std::vector<std::string> out;
    for (auto& f : GetFiles(path)) out.push_back(NormalizePath(f.string()));
    return out;
}

std::vector<std::string> PathUtils::CopyFilesFromText(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        // The last line needs no line break: its end is the text's end, and the following start
        // then lies past the size and stops the loop.
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            std::erase_if(piece, [](char c) { return c == ' ' || c == '\r'; });
            out.push_back(NormalizePath(GameConfigs::StreamingAssetABRootPath() + piece));
        }
        start = end + 1;
    }
    return out;
}

std::vector<std::string> PathUtils::GetCopyFilesPath() {
    auto list = engine::BuiltinResources::Load<engine::TextAsset>(GameConfigs::StreamingAssetInfoFile());
    if (!list) {
        engine::Log::Error("the built-in unpack list '" + GameConfigs::StreamingAssetInfoFile() + "' is missing");
        return {};
    }
    return CopyFilesFromText(list->Text());
}

void PathUtils::CreateFolderByFilePath(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent folder, so there is nothing to create and ec stays clear.
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) engine::Log::Error("cannot create folder " + parent.string() + ": " + ec.message());
}

void PathUtils::CreateFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) engine::Log::Error("cannot create folder " + path + ": " + ec.message());
}
