/*
 * Plays named animations on numbered tracks, each slot holding a shared entry with its own time,
 * loop flag and callback. SetAnimation() fills a slot with a new entry, and Update() advances the
 * entries and then runs the callbacks of those that finished a pass. Callers share the entries, so
 * changes they make to one on a track take effect at the next update.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_COMPONENT(SkeletonAnimation, FIELD(animations), FIELD(animationName), FIELD(playOnAwake), FIELD(timeScale));

const AnimationClipInfo* SkeletonAnimation::Find(std::string_view animation) const {
    for (auto& a : animations)
        if (a.name == animation) return &a;
    return nullptr;
}

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimation::SetAnimation(int track, std::string_view animation, bool loop) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Warning("skeleton animation on '" + name() + "': no track " + std::to_string(track));
        return nullptr;
    }
    const AnimationClipInfo* a = Find(animation);
    if (!a) {
        Log::Warning("skeleton animation on '" + name() + "': no animation '" + std::string(animation) + "'");
        return nullptr;
    }
    auto entry = std::make_shared<SkeletonTrackEntry>();
    entry->animation = a->name;
    entry->duration = a->length;
    entry->loop = loop;
    // Tracks grow on demand, so slots below a newly used one can be null; code that walks them has
    // to test for that.
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
    // The former entry is dropped without its callback being run; a caller still holding it keeps
    // an entry that no longer advances.
    tracks_[track] = entry;
    return entry;
}

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimation::GetCurrent(int track) const {
    return track >= 0 && track < static_cast<int>(tracks_.size()) ? tracks_[track] : nullptr;
}

std::string SkeletonAnimation::CurrentAnimation(int track) const {
    auto e = GetCurrent(track);
    return e ? e->animation : std::string();
}

void SkeletonAnimation::ClearTrack(int track) {
    if (track >= 0 && track < static_cast<int>(tracks_.size())) tracks_[track].reset();
}

void SkeletonAnimation::ClearTracks() { tracks_.clear(); }

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimation::Play() {
    const AnimationClipInfo* a = animationName.empty() ? nullptr : Find(animationName);
    if (!a) {
        Log::Warning("skeleton animation on '" + name() + "': no starting animation '" + animationName + "' to play");
        return nullptr;
    }
    return SetAnimation(0, a->name, a->loop);
}

bool SkeletonAnimation::IsPlaying() const {
    for (auto& e : tracks_)
        if (e && (e->loop || !e->IsComplete())) return true;
    return false;
}

float SkeletonAnimation::Duration(std::string_view animation) const {
    const AnimationClipInfo* a = Find(animation);
    return a ? a->length : 0.0f;
}

void SkeletonAnimation::Awake() {
    if (playOnAwake && !animationName.empty()) Play();
}

void SkeletonAnimation::Update() {
    double dt = static_cast<double>(Time::DeltaTime()) * timeScale;
    // Callbacks run after every track has advanced: one may set a new animation on any track.
    std::vector<std::shared_ptr<SkeletonTrackEntry>> completed;
    for (auto& e : tracks_) {
        if (!e) continue;
        double before = e->trackTime;
        e->trackTime += dt * e->timeScale;
        double d = e->duration;
        bool done;
        // A loop ends a pass when the count of whole passes rises: at duration 2, going from 1.9
        // to 2.1 takes it from 0 to 1. A long frame that crosses several ends still reports once.
        if (e->loop) {
            // A looping pass of no length ends every frame it plays.
            done = d <= 0 || std::floor(e->trackTime / d) > std::floor(before / d);
        } else {
            // The completed flag makes this true once only, although the track time goes on
            // growing past the end.
            done = !e->completed && e->trackTime >= d;
            e->completed = e->completed || done;
        }
        if (done) completed.push_back(e);
    }
    for (auto& e : completed)
        if (e->onComplete) {
            // Runs from a copy, since the callback may assign a new onComplete to this same entry
            // and so destroy the function being executed. The list of finished entries keeps the
            // entry itself alive if its track is replaced or cleared.
            auto callback = e->onComplete;
            callback();
        }
}

}  // namespace engine
