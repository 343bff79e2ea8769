/*
 * Keeps typed preferences in one mutex-guarded map and writes them whole to a JSON file. UseFile
 * or UseMemory chooses the backing and replaces the map's contents; setters then change memory
 * only and mark it dirty, until Save or FlushIfDirty writes it out. Each value is stored under a
 * field naming its type, and a getter of another type returns its fallback. Keys and text that are
 * not UTF-8 pass through the file as hex.
 */
#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Value = std::variant<std::string, int, float>;

struct Store {
    std::mutex mutex;
    std::map<std::string, Value> values;
    std::string path;  // empty: memory only
    // Set when the map has changes that the file lacks; a failed write leaves it set.
    bool dirty = false;
    std::function<void()> beforeRename;
};

Store& S() {
    static Store s;
    return s;
}

// write may take only part of the data, so the loop goes on from off until all of it is handed
// over.
bool WriteAll(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            // A signal came before any byte was written; the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}

// Strict UTF-8, as the JSON writer requires: no overlong forms, surrogates or code points
// past U+10FFFF.
bool IsUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned c = *p++;
        if (c < 0x80) continue;
        int more;
        unsigned low = 0x80, high = 0xBF;  // bounds of the first continuation byte
        // C0 and C1 could only begin overlong forms, so two-byte sequences start at C2.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            // The narrowed bounds shut out the forbidden ranges: E0 80 would be overlong, ED A0
            // would begin a surrogate such as U+D800, F0 80 would be overlong, and F4 90 would
            // pass U+10FFFF.
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid; testing here also keeps the reads
        // below inside the buffer.
        if (end - p < more) return false;
        if (*p < low || *p > high) return false;
        for (int i = 1; i < more; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += more;
    }
    return true;
}

std::string ToHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Accepts only the lower-case digits that ToHex writes, in pairs: "4a" gives 4 * 16 + 10 = 74. On
// failure out may hold the bytes decoded so far, so callers must not use it.
bool FromHex(const std::string& hex, std::string& out) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// Text is stored as it stands when it is UTF-8. Other bytes (an account name in a legacy
// encoding) cannot go into JSON text, so they are stored as hex: a value as "sx" in place of
// "s", a key as "kx" beside the value, under a label that no other entry uses.
std::string Serialize(const std::map<std::string, Value>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values) {
        nlohmann::json entry = nlohmann::json::object();
        if (auto* s = std::get_if<std::string>(&v)) {
            if (IsUtf8(*s))
                entry["s"] = *s;
            else
                entry["sx"] = ToHex(*s);
        } else if (auto* i = std::get_if<int>(&v)) {
            entry["i"] = *i;
        } else {
            entry["f"] = std::get<float>(v);
        }
        std::string label = k;
        if (!IsUtf8(k)) {
            // The reader takes the key from "kx", so the label only has to be unique. The key byte
            // E9 gets "hex:e9", or "hex:e9~" when a real key already has that name; looking in
            // values as well covers keys not yet written.
            entry["kx"] = ToHex(k);
            label = "hex:" + entry["kx"].get<std::string>();
            while (j.contains(label) || values.count(label)) label += "~";
        }
        j[label] = std::move(entry);
    }
    return j.dump(1);
}

// Caller holds the lock.
void WriteFile(Store& s) {
    // With no file there is nothing to write, so the changes count as saved.
    if (s.path.empty()) {
        s.dirty = false;
        return;
    }
    std::string data = Serialize(s.values);
    std::string tmp = s.path + ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(s.path).parent_path(), ec);
    // A newly made file is readable and writable by its owner only.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("preferences: cannot write " + tmp + ": " + std::strerror(errno));
        return;
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name on an incomplete file.
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        Log::Error("preferences: writing " + tmp + " failed: " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return;
    }
    // Runs with the store's lock held, so the hook must not call Prefs: the mutex is not
    // recursive.
    if (s.beforeRename) s.beforeRename();
    if (::rename(tmp.c_str(), s.path.c_str()) != 0) {
        Log::Error("preferences: cannot replace " + s.path + ": " + std::strerror(errno));
        return;
    }
    // Syncing the folder makes the rename itself last through a power cut. This is best effort:
    // the new file is already in place, so a failure here is not reported.
    std::string dir = std::filesystem::path(s.path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    s.dirty = false;
}

// Marks the store dirty even when the new value equals the old one.
void Change(const std::string& key, Value v) {
    std::lock_guard lock(S().mutex);
    S().values[key] = std::move(v);
    S().dirty = true;
}

}  // namespace

// Changes not yet saved are dropped, and later saves write nothing.
void Prefs::UseMemory() {
    std::lock_guard lock(S().mutex);
    S().values.clear();
    S().path.clear();
    S().dirty = false;
}

// Unsaved changes to the former store are dropped. A missing file is a normal first start and
// returns true. The path is kept even when the result is false, so the next save writes there.
bool Prefs::UseFile(const std::string& path) {
    std::lock_guard lock(S().mutex);
    auto& s = S();
    s.values.clear();
    s.path = path;
    s.dirty = false;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    // With exceptions switched off, bad JSON gives a discarded value, which is not an object. An
    // empty file goes the same way.
    auto j = nlohmann::json::parse(buf.str(), nullptr, false);
    bool ok = j.is_object();
    if (ok) {
        for (auto& [k, v] : j.items()) {
            if (!v.is_object()) continue;
            std::string key = k;
            // Besides an optional "kx", an entry must hold exactly one field. {"kx": "e9", "i": 3}
            // has 2, less 1 for the key, and is read; one with both "s" and "i" is skipped without
            // failing the load.
            size_t fields = v.size();
            if (v.contains("kx")) {
                if (!v["kx"].is_string() || !FromHex(v["kx"].get<std::string>(), key)) continue;
                --fields;
            }
            if (fields != 1) continue;
            std::string bytes;
            if (v.contains("s") && v["s"].is_string())
                s.values[key] = v["s"].get<std::string>();
            else if (v.contains("sx") && v["sx"].is_string() && FromHex(v["sx"].get<std::string>(), bytes))
                s.values[key] = bytes;
            else if (v.contains("i") && v["i"].is_number_integer())
                s.values[key] = v["i"].get<int>();
            else if (v.contains("f") && v["f"].is_number())
                s.values[key] = v["f"].get<float>();
        }
        return true;
    }
    // Keep the unreadable file for inspection instead of overwriting it.
    std::string aside = path + ".corrupt";
    std::filesystem::rename(path, aside, ec);
    Log::Error("preferences: " + path + " is not readable; moved to " + aside + " and starting empty");
    return false;
}

void Prefs::SetString(const std::string& key, const std::string& value) { Change(key, value); }
void Prefs::SetInt(const std::string& key, int value) { Change(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Change(key, value); }

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    std::lock_guard lock(S().mutex);
    auto it = S().values.find(key);
    if (it == S().values.end()) return fallback;
    // Null when the key holds another type: a number is not turned into text.
    auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : fallback;
}

int Prefs::GetInt(const std::string& key, int fallback) {
    std::lock_guard lock(S().mutex);
    auto it = S().values.find(key);
    if (it == S().values.end()) return fallback;
    auto* i = std::get_if<int>(&it->second);
    return i ? *i : fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) {
    std::lock_guard lock(S().mutex);
    auto it = S().values.find(key);
    if (it == S().values.end()) return fallback;
    auto* f = std::get_if<float>(&it->second);
    return f ? *f : fallback;
}

bool Prefs::HasKey(const std::string& key) {
    std::lock_guard lock(S().mutex);
    return S().values.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
    std::lock_guard lock(S().mutex);
    // Deleting a key that is not there causes no write.
    if (S().values.erase(key)) S().dirty = true;
}

void Prefs::DeleteAll() {
    std::lock_guard lock(S().mutex);
    S().values.clear();
    S().dirty = true;
}

// Writes even when nothing has changed, unlike FlushIfDirty. Failures are only logged.
void Prefs::Save() {
    std::lock_guard lock(S().mutex);
    WriteFile(S());
}

void Prefs::FlushIfDirty() {
    std::lock_guard lock(S().mutex);
    if (S().dirty) WriteFile(S());
}

void Prefs::SetBeforeRenameHookForTests(std::function<void()> hook) {
    std::lock_guard lock(S().mutex);
    S().beforeRename = std::move(hook);
}

}  // namespace engine
