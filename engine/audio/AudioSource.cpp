/*
 * Tracks where a source stands in its clip and in its one-shots, without producing sound. Play,
 * Pause and Stop only set state; Update moves it on by the unscaled frame time times the pitch and
 * ends what has run out. The clip is found lazily through Resolve, which Play and clip() call
 * first.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_COMPONENT(AudioSource, FIELD(clipName), FIELD(loop), FIELD(volume), FIELD(mute), FIELD(pitch),
                 FIELD(playOnAwake), FIELD(ignoreListenerVolume), FIELD(spatialBlend), FIELD(maxDistance));

// Searches only when clipName has changed since the last search. A failed name is remembered too,
// so the warning comes once and not on each call.
bool AudioSource::Resolve() {
    if (clipName != resolvedName_) {
        resolvedName_ = clipName;
        std::shared_ptr<AudioClip> found;
        if (!clipName.empty()) {
            found = AudioClips::Find(clipName);
            if (!found) Log::Warning("audio source on '" + name() + "': no audio clip '" + clipName + "' in the loaded bundles");
        }
        if (found != clip_) {
            Stop();
            clip_ = std::move(found);
        }
    }
    return clip_ != nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip != clip_) Stop();
    clip_ = std::move(clip);
    clipName = clip_ ? clip_->Name() : std::string();
    // Marks the name as already resolved, so that Resolve keeps this clip instead of searching the
    // bundles for it.
    resolvedName_ = clipName;
}

std::shared_ptr<AudioClip> AudioSource::clip() {
    Resolve();
    return clip_;
}

void AudioSource::Play() {
    if (!Resolve()) {
        playing_ = paused_ = false;
        return;
    }
    if (playing_ && !paused_) time_ = 0;
    // Backward play from 0 would end at the first Update, so it starts from the end.
    if (pitch < 0 && time_ <= 0) time_ = clip_->Length();
    playing_ = true;
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float /*volumeScale*/) {
    if (!clip) {
        Log::Warning("audio source on '" + name() + "': PlayOneShot without a clip");
        return;
    }
    oneShots_.push_back({std::move(clip), 0});
    paused_ = false;
}

void AudioSource::Pause() {
    if (isPlaying()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    playing_ = paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::SetTime(float seconds) {
    double length = clip_ ? clip_->Length() : 0;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

float AudioSource::AudibleVolume() const {
    if (mute) return 0;
    float v = std::clamp(volume, 0.0f, 1.0f);
    return ignoreListenerVolume ? v : v * AudioListener::volume();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (paused_ || AudioListener::pause()) return;
    double step = static_cast<double>(Time::UnscaledDeltaTime()) * pitch;
    if (playing_ && clip_) {
        double length = clip_->Length();
        time_ += step;
        bool ended = step >= 0 ? time_ >= length : time_ <= 0;
        if (ended && loop && length > 0) {
            // Keeps the overshoot so that loops stay in time: with a length of 4, 4.5 becomes 0.5,
            // and backwards -0.5 becomes 3.5. The length test above keeps fmod from dividing by
            // zero.
            time_ = std::fmod(time_, length);
            if (time_ < 0) time_ += length;
        } else if (ended) {
            playing_ = false;
            time_ = 0;
        }
    }
    // One-shots count time played, not a position, so a negative pitch ends them as well.
    double played = std::abs(step);
    std::erase_if(oneShots_, [played](OneShot& s) {
        s.played += played;
        return s.played >= s.clip->Length();
    });
}

}  // namespace engine
