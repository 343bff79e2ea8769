#pragma once
// The platform's folders, as settings: application data, the read-only streaming assets,
// persistent data and the temporary cache. Empty until set.
#include <string>

namespace engine {

class Folders {
public:
    static std::string ApplicationData();
    static std::string StreamingAssets();
    static std::string PersistentData();
    static std::string TemporaryCache();
    static void SetApplicationData(const std::string& path);
    static void SetStreamingAssets(const std::string& path);
    static void SetPersistentData(const std::string& path);
    static void SetTemporaryCache(const std::string& path);
    // The per-user default below $XDG_DATA_HOME (or ~/.local/share) and $XDG_CACHE_HOME.
    static std::string DefaultPersistentData(const std::string& appName);
    static std::string DefaultTemporaryCache(const std::string& appName);
};

// The device: system language and unique ids.
class Platform {
public:
    static std::string SystemLanguage();
    static void SetSystemLanguage(const std::string& language);
    // A new random GUID in the 8-4-4-4-12 hexadecimal form.
    static std::string NewGuid();
};

}  // namespace engine
