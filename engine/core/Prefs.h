#pragma once
// The key-value preference store. The file backend writes the whole store atomically (temp
// file, fsync, rename) at the end of every frame in which a value changed and on Save, so a
// crash loses at most that frame and never leaves the file empty or half written.
#include <functional>
#include <string>

namespace engine {

class Prefs {
public:
    static void UseMemory();
    // Loads the file if it exists. A file that cannot be read is moved aside (".corrupt") and
    // the store starts empty; false then.
    static bool UseFile(const std::string& path);

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float fallback = 0);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static void Save();
    static void FlushIfDirty();

    // Runs between writing the temporary file and renaming it (crash tests).
    static void SetBeforeRenameHookForTests(std::function<void()> hook);
};

}  // namespace engine
