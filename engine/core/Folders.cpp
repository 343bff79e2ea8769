/*
 * Holds the folder paths and the system language in one mutex-guarded struct, and builds default
 * paths and GUIDs. One locked read and one locked write serve all the settings, each accessor
 * naming its field by a member pointer. Setting a path neither checks nor creates the folder, and
 * the defaults are only returned, not stored.
 */
#include "engine/core/Folders.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>

namespace engine {
namespace {
struct State {
    std::mutex mutex;
    std::string appData, streaming, persistent, cache, language = "English";
};
State& S() {
    static State s;
    return s;
}
// The copy is made while the lock is held, so a later Set cannot change the string the caller has.
std::string Get(std::string State::*field) {
    std::lock_guard lock(S().mutex);
    return S().*field;
}
void Set(std::string State::*field, const std::string& v) {
    std::lock_guard lock(S().mutex);
    S().*field = v;
}
// An empty variable counts as unset. With neither the XDG variable nor HOME, the cache for "demo"
// is "./.cache/demo".
std::string HomeBased(const char* xdgVar, const char* fallback, const std::string& app) {
    if (const char* x = std::getenv(xdgVar); x && *x) return std::string(x) + "/" + app;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallback + "/" + app;
}
}  // namespace

std::string Folders::ApplicationData() { return Get(&State::appData); }
std::string Folders::StreamingAssets() { return Get(&State::streaming); }
std::string Folders::PersistentData() { return Get(&State::persistent); }
std::string Folders::TemporaryCache() { return Get(&State::cache); }
void Folders::SetApplicationData(const std::string& p) { Set(&State::appData, p); }
void Folders::SetStreamingAssets(const std::string& p) { Set(&State::streaming, p); }
void Folders::SetPersistentData(const std::string& p) { Set(&State::persistent, p); }
void Folders::SetTemporaryCache(const std::string& p) { Set(&State::cache, p); }

std::string Folders::DefaultPersistentData(const std::string& app) {
    return HomeBased("XDG_DATA_HOME", ".local/share", app);
}
std::string Folders::DefaultTemporaryCache(const std::string& app) { return HomeBased("XDG_CACHE_HOME", ".cache", app); }

std::string Platform::SystemLanguage() { return Get(&State::language); }
void Platform::SetSystemLanguage(const std::string& l) { Set(&State::language, l); }

std::string Platform::NewGuid() {
    static std::mutex m;
    static std::random_device rd;
    // The one random_device is shared by all threads, so draws take turns.
    std::lock_guard lock(m);
    unsigned char b[16];
    for (auto& x : b) x = static_cast<unsigned char>(rd());
    b[6] = (b[6] & 0x0f) | 0x40;  // version 4
    // Sets the top two bits to 10, the RFC 4122 variant: 0xff becomes 0xbf.
    b[8] = (b[8] & 0x3f) | 0x80;
    // 32 digits, 4 hyphens and the closing zero.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

}  // namespace engine
