#pragma once
// A sound by name and length; nothing is played in a headless run.
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    explicit AudioClip(std::string name, float lengthSeconds = 0)
        : Asset(std::move(name), AssetType::AudioClip), length_(lengthSeconds) {}

    static bool Holds(AssetType t) { return t == AssetType::AudioClip; }

    float Length() const { return length_; }

private:
    float length_;
};

}  // namespace engine
