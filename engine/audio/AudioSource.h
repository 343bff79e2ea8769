#pragma once
// A sound source's state; nothing is heard headless. A clip plays for its length over the
// pitch (twice as fast at pitch 2, backwards from its end at a negative pitch, not at all at
// 0); one that does not loop stops at its end and rewinds. One-shots play beside the clip
// without replacing it, and the source counts as playing while any of them does. Sources run
// on the unscaled frame time, as sound does not slow down with the game; the listener's pause
// holds them. Disabling the source stops it; enabling it plays the clip when `playOnAwake` is
// set.
//
// The clip is set with SetClip or named by `clipName`, looked up among the loaded bundles
// the first time the source needs it.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::string clipName;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    float pitch = 1;
    bool playOnAwake = true;
    bool ignoreListenerVolume = false;
    float spatialBlend = 0;  // 0: heard the same everywhere, 1: placed in the world
    float maxDistance = 500;

    AudioSource() = default;
    // A copy has the same clip and settings and is not playing.
    AudioSource(const AudioSource& o)
        : Component(o),
          clipName(o.clipName),
          loop(o.loop),
          volume(o.volume),
          mute(o.mute),
          pitch(o.pitch),
          playOnAwake(o.playOnAwake),
          ignoreListenerVolume(o.ignoreListenerVolume),
          spatialBlend(o.spatialBlend),
          maxDistance(o.maxDistance),
          clip_(o.clip_),
          resolvedName_(o.resolvedName_) {}

    // Setting another clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    std::shared_ptr<AudioClip> clip();

    // Plays the clip from where it stands (its start after a stop or its end; the start again
    // when it already plays). Without a clip nothing plays.
    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    void Pause();
    void UnPause();
    // Ends the clip and every one-shot, and rewinds.
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    // What the listener hears of it: volume, mute and the listener's volume together.
    float AudibleVolume() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double played = 0;  // seconds of the clip
    };

    bool Resolve();

    std::shared_ptr<AudioClip> clip_;
    std::string resolvedName_;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
