#pragma once
// The game's sound player: a looping music source and ten one-shot sources, made on first use
// and kept across scene loads. Callers load the clip themselves and hand it over. The sound-
// effect volume is the listener's volume, which the music source ignores.
#include <memory>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AudioMannager : public engine::Component {
public:
    static inline engine::Ref<AudioMannager> _instacne;
    static inline float musicVolume = 0.75f;
    static inline float sfxVolume = 0.75f;

    engine::Ref<engine::AudioSource> musicSource;
    std::vector<std::shared_ptr<engine::AudioClip>> musicList;
    bool playMusic = true;
    std::vector<engine::Ref<engine::AudioSource>> audioSourceList;

    // The one manager; makes it when there is none and no object "AudioMannager" exists.
    static AudioMannager* Instance();

    void Awake() override;

    // Plays once on a free pooled source (the first one when all play). A main-game sound is
    // dropped while the roulette table is open.
    void _PlaySound(std::shared_ptr<engine::AudioClip> clip, bool isMainGame);
    void PlayLoopSound(std::shared_ptr<engine::AudioClip> clip, bool isLoop, bool isPlay);
    // Stops the first source playing the clip; its index, 0 when none plays it.
    int GetLoopSound(const std::shared_ptr<engine::AudioClip>& clip);
    int GetUnusedAudioSourceID() const;
    void PlayMusicID(int id);

    static void SetMusicVolume(float val);
    static float GetMusicVolume() { return musicVolume; }
    static void SetSFXVolume(float val);
    static float GetSFXVolume() { return sfxVolume; }

private:
    engine::AudioSource* Pooled(int index) const;
};
