#pragma once
// Plays clips of the AudioLoad registry by name; does nothing until Init shares the registry.
#include <memory>
#include <string>

#include "core/AudioLoad.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
}

class AudioPlay {
public:
    static inline std::shared_ptr<AudioLoad::Registry> clipInfos;

    static void Init();
    static void PlayAudio(engine::AudioSource* source, const std::string& clipName);
    static void StopAudio(engine::AudioSource* source);
    static void PlayAudioOneShot(const std::string& clipName, engine::Vector3 point);
};
