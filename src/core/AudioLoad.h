#pragma once
// The registry of the clips listed in the table "ClipsInfos", rebuilt when a map scene starts;
// each listed clip starts loading when it is registered.
#include <map>
#include <memory>
#include <string>

#include "core/AudioClipInfos.h"

class RowData;

class AudioLoad {
public:
    struct Property {
        static constexpr const char* id = "id";
        static constexpr const char* name = "audio_name";
        static constexpr const char* age = "age";
        static constexpr const char* sex = "sex";
        static constexpr const char* loop = "play_fun";
    };
    static constexpr const char* File_Name = "ClipsInfos";
    using Registry = std::map<std::string, AudioClipInfos>;

    static void Init();
    static void GainAudioClipInfos(const RowData& row);
    static void LoadBlueprint(const std::string& name);
    static void OnLoadComplete(const std::shared_ptr<engine::AudioClip>& clip);
    static std::string GetValue(const std::string& prop, const std::string& id);
    static void OnDispose();

    // Shared with AudioPlay once it is initialised.
    static std::shared_ptr<Registry> clipInfoList;
};
