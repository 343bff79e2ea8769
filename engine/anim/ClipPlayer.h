#pragma once
// Plays animation clips by name, one at a time and without a state machine: the older way
// some models are animated. The clip's time advances with the scaled frame time; a clip that
// does not loop stops playing at its end.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClipInfo.h"
#include "engine/core/Component.h"

namespace engine {

class ClipPlayer : public Component {
public:
    std::vector<AnimationClipInfo> clips;
    std::string clip;  // the default clip, played by Play() and, when it is set, on enabling
    bool playAutomatically = true;

    ClipPlayer() = default;
    // A copy starts with nothing playing.
    ClipPlayer(const ClipPlayer& o)
        : Component(o), clips(o.clips), clip(o.clip), playAutomatically(o.playAutomatically) {}

    // The default clip; false (and a log line) when there is none.
    bool Play();
    // Starts the clip from its beginning; false (and a log line) for a clip it does not have.
    bool Play(std::string_view clipName);
    void Stop();
    bool isPlaying() const;
    bool IsPlaying(std::string_view clipName) const;
    // The name of the clip playing, or empty.
    std::string CurrentClip() const;
    // Seconds into the clip playing (within the pass, for a looping clip).
    float time() const;
    // The clip's length in seconds; 0 for a clip it does not have.
    float Length(std::string_view clipName) const;

    void OnEnable() override;
    void Update() override;

private:
    int Find(std::string_view clipName) const;
    const AnimationClipInfo* Current() const;

    int playing_ = -1;
    double time_ = 0;
};

}  // namespace engine
