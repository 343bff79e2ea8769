/*
 * Translates the building calls of a sequence handle into times on the sequence state's timeline.
 * Each call locks the state, works out the insertion time from its current end or last insertion,
 * and leaves further checks to the state, which refuses changes once it has started, is nested or
 * is killed.
 */
#include "engine/anim/TweenSequence.h"

#include <string>

#include "engine/anim/TweenSequenceState.h"
#include "engine/core/Log.h"

namespace engine {

TweenSequence::TweenSequence(std::weak_ptr<TweenSequenceState> state) : Tween(std::weak_ptr<TweenState>(state)) {}

std::shared_ptr<TweenSequenceState> TweenSequence::Sequence(const char* what) const {
    auto s = state_.lock();
    if (!s) {
        Log::Warning(std::string("sequence: ") + what + " refused: the sequence is no longer active");
        return nullptr;
    }
    // The cast holds because the constructor accepts only sequence states.
    return std::static_pointer_cast<TweenSequenceState>(s);
}

TweenSequence& TweenSequence::Append(const Tween& tween) {
    if (auto s = Sequence("adding a tween")) s->Add(s->End(), tween.State());
    return *this;
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
    // After a 2 second tween and an appended 1 second one, the last insertion is 2, so the joined
    // tween also starts at 2.
    if (auto s = Sequence("adding a tween")) s->Add(s->LastInsert(), tween.State());
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, const Tween& tween) {
    if (auto s = Sequence("adding a tween")) s->Add(atSeconds, tween.State());
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (auto s = Sequence("adding an interval")) s->AddInterval(seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    // A callback takes no time, so a tween appended next starts at the same instant.
    if (auto s = Sequence("adding a callback")) s->AddCallback(s->End(), std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto s = Sequence("adding a callback")) s->AddCallback(atSeconds, std::move(callback));
    return *this;
}

float TweenSequence::Duration() const {
    auto s = state_.lock();
    // The delay and the loop count are left out; a state that is gone gives 0.
    return s ? static_cast<float>(std::static_pointer_cast<TweenSequenceState>(s)->End()) : 0.0f;
}

}  // namespace engine
