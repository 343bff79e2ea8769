#pragma once
// A handle to a running tween. Handles are cheap to copy and never keep a tween alive: once the
// tween has completed, been killed or lost its target, the handle reads as inactive and every
// call on it does nothing. Settings chain: Tweens::Move(t, to, 1).SetEase(Ease::InOutSine)
// .SetUnscaledTime().OnComplete(fn). Delay and loops must be set before the tween first
// advances and before it joins a sequence.
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/anim/TweenState.h"
#include "engine/core/Object.h"

namespace engine {

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    Tween& SetEase(Ease ease);
    // Seconds to wait before the first loop starts.
    Tween& SetDelay(float seconds);
    // count -1 loops without end; 0 counts as 1. Yoyo plays every second loop backward.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs on unscaled time, so it goes on while the time scale is 0.
    Tween& SetUnscaledTime(bool unscaled = true);
    // Ties the tween to an object: it stops silently once that object is destroyed, and
    // Tweens::Kill(object) finds it. An empty reference unties it.
    Tween& SetTarget(Ref<Object> target);
    // Runs once when the tween reaches its end, or is killed with complete; never after a plain
    // kill or the loss of its target. Inside a sequence, each time the sequence brings it to its end.
    Tween& OnComplete(std::function<void()> callback);
    // Runs after every advance that changed the values.
    Tween& OnUpdate(std::function<void()> callback);
    // Names the tween for Tweens::KillById; several tweens may share an id.
    Tween& SetId(std::string id);
    std::string Id() const;

    // A paused tween keeps its values and time until it plays again. Tweens inside a sequence
    // follow their sequence and refuse these.
    void Pause();
    void Play();
    // Starts over: back to the start values, with the delay to wait again; it plays.
    void Restart();
    // Shows the values at the given seconds after the delay (beyond the end: it completes) and
    // stays paused there unless andPlay.
    void Goto(float seconds, bool andPlay = false);

    // With complete, jumps to the end values (for endless loops, the end of the current forward
    // loop) and runs on-complete; otherwise the values stay where they are.
    void Kill(bool complete = false);
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;

    std::shared_ptr<TweenState> State() const { return state_.lock(); }

protected:
    // The state when it can still be configured; logs and returns nullptr otherwise.
    std::shared_ptr<TweenState> Live(const char* what) const;
    std::shared_ptr<TweenState> Editable(const char* what) const;
    // Live and not inside a sequence.
    std::shared_ptr<TweenState> Controlled(const char* what) const;

    std::weak_ptr<TweenState> state_;
};

}  // namespace engine
