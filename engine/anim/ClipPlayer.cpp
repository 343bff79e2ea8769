/*
 * Keeps one index into the clip list and a time in seconds, and moves that time on each frame
 * until the clip wraps or ends. A name is looked up when a clip starts; from then on the queries
 * and Update() go through Current(), which checks the index against the list's present size.
 */
#include "engine/anim/ClipPlayer.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_COMPONENT(ClipPlayer, FIELD(clips), FIELD(clip), FIELD(playAutomatically));

int ClipPlayer::Find(std::string_view clipName) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) return static_cast<int>(i);
    return -1;
}

bool ClipPlayer::Play() {
    if (clip.empty()) {
        Log::Warning("clip player on '" + name() + "': Play ignored: it has no default clip");
        return false;
    }
    return Play(clip);
}

bool ClipPlayer::Play(std::string_view clipName) {
    int i = Find(clipName);
    if (i < 0) {
        Log::Warning("clip player on '" + name() + "': no clip '" + std::string(clipName) + "'");
        return false;
    }
    // Reached only for a known name: a failed lookup returns earlier and leaves the clip already
    // playing untouched.
    playing_ = i;
    time_ = 0;
    return true;
}

void ClipPlayer::Stop() {
    playing_ = -1;
    time_ = 0;
}

const AnimationClipInfo* ClipPlayer::Current() const {
    return playing_ >= 0 && playing_ < static_cast<int>(clips.size()) ? &clips[playing_] : nullptr;
}

bool ClipPlayer::isPlaying() const { return Current() != nullptr; }

bool ClipPlayer::IsPlaying(std::string_view clipName) const { return Current() && Current()->name == clipName; }

std::string ClipPlayer::CurrentClip() const { return Current() ? Current()->name : std::string(); }

float ClipPlayer::time() const { return static_cast<float>(time_); }

float ClipPlayer::Length(std::string_view clipName) const {
    int i = Find(clipName);
    return i >= 0 ? clips[i].length : 0.0f;
}

void ClipPlayer::OnEnable() {
    // The index test keeps a clip that is already under way from being restarted when the
    // component is enabled again.
    if (playAutomatically && !clip.empty() && playing_ < 0) Play(clip);
}

void ClipPlayer::Update() {
    // The list is public: a clip removed while it plays ends it.
    if (!Current()) {
        Stop();
        return;
    }
    const AnimationClipInfo& c = *Current();
    time_ += Time::DeltaTime();
    if (time_ < c.length) return;
    if (c.loop && c.length > 0) {
        // The overshoot carries into the next pass: at length 2, a time of 2.1 becomes 0.1. A
        // looping clip of length 0 stops instead, as fmod by zero gives NaN.
        time_ = std::fmod(time_, static_cast<double>(c.length));
    } else {
        Stop();
    }
}

}  // namespace engine
