#pragma once
// One clip of the table "ClipsInfos": its name, whether it loops ("play_fun" holds "1") and,
// once its load completes, the clip.
#include <memory>
#include <string>

#include "engine/assets/AudioClip.h"

class AudioClipInfos {
public:
    std::string age;
    std::string sex;
    std::string loop = "0";
    std::string clip_name;
    std::shared_ptr<engine::AudioClip> audioClip;
};
