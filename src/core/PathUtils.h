#pragma once
// String and folder operations on asset paths, shared by the asset manager and the updater.
#include <filesystem>
#include <string>
#include <vector>

class PathUtils {
public:
    static std::string NormalizePath(const std::string& path);
    // Replaces only the first occurrence; without one the text stays as it is.
    static std::string ReplaceFirst(const std::string& str, const std::string& oldValue, const std::string& newValue);
    // The bundle's name relative to the bundle root, as the dependency manifest knows it.
    static std::string GetAssetBundleNameWithPath(const std::string& path, const std::string& root);
    static std::string GetRelativePath(const std::string& fullPath, const std::string& root);
    static std::string GetAbsolutelyPath(const std::string& relativePath, const std::string& root);
    // Files below the folder, subfolders first, ".meta" files left out.
    static std::vector<std::filesystem::path> GetFiles(const std::string& path);
    static std::vector<std::string> GetFilesPath(const std::string& path);
    // One entry per line of the built-in unpack list: the packed root, then the line.
    static std::vector<std::string> GetCopyFilesPath();
    static std::vector<std::string> CopyFilesFromText(const std::string& text);
    static void CreateFolderByFilePath(const std::string& path);
    static void CreateFolder(const std::string& path);
};
