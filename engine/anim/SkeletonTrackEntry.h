#pragma once
// One animation playing on a track of a skeletal animation. Whoever holds the entry may set
// its time scale and its completion callback; the entry stays valid after it leaves its track.
#include <functional>
#include <string>

namespace engine {

struct SkeletonTrackEntry {
    std::string animation;
    float duration = 0;  // seconds of one pass
    bool loop = false;
    float timeScale = 1;
    double trackTime = 0;  // seconds played, at the entry's and the skeleton's time scales
    // Called each time a pass ends: once for an animation that does not loop (which then holds
    // its last pose), at the end of every pass for one that loops.
    std::function<void()> onComplete;
    bool completed = false;  // the one completion of an animation that does not loop was sent

    bool IsComplete() const { return trackTime >= duration; }
};

}  // namespace engine
