#pragma once
// A stand-in for a 2D skeletal animation: animations by name with their durations (from the
// document), played on numbered tracks with a loop flag and time scales, with a completion
// callback after each pass. Nothing is posed; tracks, times and callbacks are the state.
//
// When it wakes, the starting animation `animationName` plays on track 0 with its own loop
// flag, unless `playOnAwake` is off. Time advances with the scaled frame time times
// `timeScale` times the entry's own time scale.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClipInfo.h"
#include "engine/anim/SkeletonTrackEntry.h"
#include "engine/core/Component.h"

namespace engine {

class SkeletonAnimation : public Component {
public:
    static constexpr int kMaxTracks = 16;

    std::vector<AnimationClipInfo> animations;  // ["open", 1.45] or ["idle", 2, true]
    std::string animationName;                  // the starting animation
    bool playOnAwake = true;
    float timeScale = 1;

    SkeletonAnimation() = default;
    // A copy starts with empty tracks (and plays its starting animation when it wakes): the
    // original's entries and callbacks stay the original's.
    SkeletonAnimation(const SkeletonAnimation& o)
        : Component(o),
          animations(o.animations),
          animationName(o.animationName),
          playOnAwake(o.playOnAwake),
          timeScale(o.timeScale) {}

    // Replaces what the track plays, from its start; nullptr (and a log line) for an animation
    // it does not have or a track outside 0 to kMaxTracks - 1.
    std::shared_ptr<SkeletonTrackEntry> SetAnimation(int track, std::string_view animation, bool loop);
    std::shared_ptr<SkeletonTrackEntry> GetCurrent(int track) const;
    // The name of the animation on the track, or empty.
    std::string CurrentAnimation(int track = 0) const;
    void ClearTrack(int track);
    void ClearTracks();

    // The starting animation on track 0 with its own loop flag; nullptr when there is none.
    std::shared_ptr<SkeletonTrackEntry> Play();
    void Stop() { ClearTracks(); }
    // Some track holds an animation that loops or has not reached its end.
    bool IsPlaying() const;
    // The animation's duration in seconds; 0 for one it does not have.
    float Duration(std::string_view animation) const;

    void Awake() override;
    void Update() override;

private:
    const AnimationClipInfo* Find(std::string_view animation) const;

    std::vector<std::shared_ptr<SkeletonTrackEntry>> tracks_;
};

}  // namespace engine
