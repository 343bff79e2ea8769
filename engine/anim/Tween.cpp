/*
 * Turns calls on a weak handle into changes of the shared tween state, which the handle does not
 * own. Most setters and controls first pass a gate that logs a refusal and returns null: Live
 * wants a state that is not killed, Editable also one that has not started and is not nested,
 * Controlled one that is not nested. Setters return the handle even after a refusal, so a chain
 * carries on.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<TweenState> Tween::Live(const char* what) const {
    auto s = state_.lock();
    if (!s || s->killed) {
        Log::Warning(std::string("tween: ") + what + " ignored: the tween is no longer active");
        return nullptr;
    }
    return s;
}

// Delay and loops make up the full length, which a sequence measures once when the tween joins, so
// they are frozen from then on.
std::shared_ptr<TweenState> Tween::Editable(const char* what) const {
    auto s = Live(what);
    if (s && (s->Started() || s->nested)) {
        Log::Warning(std::string("tween: ") + what + " ignored: the tween already runs or belongs to a sequence");
        return nullptr;
    }
    return s;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto s = Live("setting the ease")) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto s = Editable("setting the delay")) s->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto s = Editable("setting the loops")) {
        // -3 becomes -1, 0 becomes 1 and 4 stays 4, so the stored count is never 0.
        s->loops = count < 0 ? -1 : count == 0 ? 1 : count;
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto s = Live("choosing the clock")) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
    if (auto s = Live("setting the target")) {
        s->targetKey = target.Raw();
        s->targetLife = target.Raw() ? target.Token() : nullptr;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto s = Live("setting on-complete")) s->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto s = Live("setting on-update")) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (auto s = Live("setting the id")) s->id = std::move(id);
    return *this;
}

std::string Tween::Id() const {
    auto s = state_.lock();
    return s ? s->id : std::string();
}

std::shared_ptr<TweenState> Tween::Controlled(const char* what) const {
    auto s = Live(what);
    if (s && s->nested) {
        Log::Warning(std::string("tween: ") + what + " ignored: the tween belongs to a sequence");
        return nullptr;
    }
    return s;
}

void Tween::Pause() {
    if (auto s = Controlled("pausing")) s->paused = true;
}

void Tween::Play() {
    if (auto s = Controlled("playing")) s->paused = false;
}

void Tween::Restart() {
    if (auto s = Controlled("restarting")) {
        s->paused = false;
        s->Restart();
    }
}

void Tween::Goto(float seconds, bool andPlay) {
    if (auto s = Controlled("going to a time")) {
        s->paused = !andPlay;
        // Positions include the delay: with a delay of 2, Goto(3) seeks to 5, and a negative time
        // shows the first instant after the delay.
        s->Seek(s->delay + std::max(0.0f, seconds));
    }
}

bool Tween::IsPlaying() const {
    auto s = state_.lock();
    return s && !s->killed && !s->paused && s->TargetAlive();
}

// Works on a nested tween too; its sequence then passes over it. The local pointer keeps the state
// alive while on-complete runs.
void Tween::Kill(bool complete) {
    auto s = state_.lock();
    if (!s || s->killed) return;
    if (complete)
        s->Complete();
    else
        s->Kill();
}

bool Tween::IsActive() const {
    auto s = state_.lock();
    // The target is checked here as well, because killed is set only once a later step of the
    // tween notices the loss.
    return s && !s->killed && s->TargetAlive();
}

}  // namespace engine
