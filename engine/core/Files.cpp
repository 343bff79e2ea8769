/*
 * Reads, writes and lists whole files through std::filesystem and streams, reporting trouble as
 * false or a shorter list. Both listing calls share one helper that filters entries by kind and
 * pattern and then sorts them. The text calls are the byte calls with a TextCoding conversion on
 * top. Writing goes through a temporary file that is renamed over the target. No state is kept
 * between calls.
 */
#include "engine/core/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/TextCoding.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

enum class EntryKind { Folder, File };

std::vector<std::string> List(const std::string& folder, EntryKind kind, const std::string& pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return names;
    // An error part-way ends the walk, and the names gathered so far are still returned.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        const bool isFolder = it->is_directory(typeError);
        if (typeError) continue;
        // Everything after the colon belongs to the file case: it drops folders and also entries
        // that are neither folder nor regular file, such as sockets.
        if (kind == EntryKind::Folder ? !isFolder : isFolder || !it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (kind == EntryKind::File && !Files::MatchesPattern(name, pattern)) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

bool Files::IsDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool Files::CreateDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    return IsDirectory(path);
}

std::vector<std::string> Files::ListDirectories(const std::string& folder) { return List(folder, EntryKind::Folder, ""); }

std::vector<std::string> Files::ListFiles(const std::string& folder, const std::string& pattern) {
    return List(folder, EntryKind::File, pattern);
}

bool Files::MatchesPattern(const std::string& name, const std::string& pattern) {
    if (pattern.empty()) return true;
    // Greedy matching with one back-track point: the last '*' seen.
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing: p moves past it while n stays. "*b" against
            // "abcb" fails at 'a', matches the first 'b', finds the pattern used up at 'c', backs
            // up and ends on the last 'b'.
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // Lets the last star take one more byte and tries the rest of the pattern again from
            // there.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool Files::ReadBytes(const std::string& path, std::string& bytes) {
    if (IsDirectory(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // For an empty file this sets failbit on s, not on in, so the read still succeeds with empty
    // bytes.
    s << in.rdbuf();
    if (in.bad()) return false;
    bytes = s.str();
    return true;
}

bool Files::WriteBytes(const std::string& path, const std::string& bytes) {
    if (path.empty() || IsDirectory(path)) return false;
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        // What counts is whether the folder is there now, not what ec says.
        if (!IsDirectory(target.parent_path().string())) return false;
    }
    fs::path temp = target;
    temp += ".writing";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the test brings out errors held back in the buffer while the old file is
        // still untouched. The scope then closes the stream before the rename.
        if (out) out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

// On failure text keeps its former value.
bool Files::ReadText(const std::string& path, std::string& text) {
    std::string bytes;
    if (!ReadBytes(path, bytes)) return false;
    text = TextCoding::Decode(bytes);
    return true;
}

bool Files::WriteUtf16Le(const std::string& path, const std::string& text) {
    return WriteBytes(path, TextCoding::EncodeUtf16Le(text));
}

}  // namespace engine
