#pragma once
// A handle to a sequence: tweens and callbacks on one timeline that plays, loops and completes
// as one tween. Build it before it first advances (the frame after it was created); the tweens
// given to it must be fresh (not yet advanced, in no other sequence) and from then on play only
// as part of it. A tween's start values are read when the sequence first reaches it, so
// Append(to 3).Append(to 1) goes 3 then 1.
#include <functional>

#include "engine/anim/Tween.h"

namespace engine {

class TweenSequenceState;

class TweenSequence : public Tween {
public:
    TweenSequence() = default;
    explicit TweenSequence(std::weak_ptr<TweenSequenceState> state);

    // At the current end of the timeline.
    TweenSequence& Append(const Tween& tween);
    // At the start of what was added last (tween, callback or interval).
    TweenSequence& Join(const Tween& tween);
    TweenSequence& Insert(float atSeconds, const Tween& tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float atSeconds, std::function<void()> callback);
    // Length of one loop.
    float Duration() const;

    TweenSequence& SetEase(Ease) = delete;  // a sequence plays its timeline linearly
    TweenSequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    TweenSequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        Tween::SetLoops(count, type);
        return *this;
    }
    TweenSequence& SetUnscaledTime(bool unscaled = true) {
        Tween::SetUnscaledTime(unscaled);
        return *this;
    }
    TweenSequence& SetTarget(Ref<Object> target) {
        Tween::SetTarget(std::move(target));
        return *this;
    }
    TweenSequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    TweenSequence& OnUpdate(std::function<void()> callback) {
        Tween::OnUpdate(std::move(callback));
        return *this;
    }
    TweenSequence& SetId(std::string id) {
        Tween::SetId(std::move(id));
        return *this;
    }

private:
    std::shared_ptr<TweenSequenceState> Sequence(const char* what) const;
};

}  // namespace engine
