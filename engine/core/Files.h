#pragma once
// The desktop file system, for the development tools and the stores that read and write
// whole files: reading and writing files, folders made and listed. Names listed are plain
// entry names (no folder part), sorted by their bytes, so a listing reads the same on every
// run. Nothing here logs; callers say what a failure means to them.
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    // The folder and the folders above it that are missing; true when the folder exists
    // afterwards.
    static bool CreateDirectory(const std::string& path);

    // The folders directly in the folder; empty when it is no folder.
    static std::vector<std::string> ListDirectories(const std::string& folder);
    // The files (not folders) directly in the folder whose names match the pattern: '*'
    // stands for any run of characters, '?' for one byte, everything else for itself (letter
    // case counts). An empty pattern matches every file.
    static std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern = "");
    static bool MatchesPattern(const std::string& name, const std::string& pattern);

    // The whole file; false when it cannot be read.
    static bool ReadBytes(const std::string& path, std::string& bytes);
    // Replaces the file with the bytes, making its folder when missing. The bytes go to a
    // file beside it first, which then takes the file's place, so a failed write leaves the
    // old file whole. False when any step fails.
    static bool WriteBytes(const std::string& path, const std::string& bytes);
    // The file as UTF-8 text, decoded from UTF-8 or UTF-16 with a byte-order mark.
    static bool ReadText(const std::string& path, std::string& text);
    // The UTF-8 text written as UTF-16 little-endian with a byte-order mark.
    static bool WriteUtf16Le(const std::string& path, const std::string& text);
};

}  // namespace engine
