/*
 * Builds a timeline of tweens and callbacks, then plays it as a single tween. The add methods grow
 * the duration; Render later compares the wanted loop and time with the last ones shown and covers
 * the gap with one Pass per loop, so a long frame skips no item. Items stay in insertion order,
 * which also decides the order of effects within a pass.
 */
#include "engine/anim/TweenSequenceState.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

TweenSequenceState::TweenSequenceState() { ease = Ease::Linear; }

bool TweenSequenceState::Editable(const char* what) const {
    if (killed) {
        Log::Warning(std::string("sequence: ") + what + " refused: the sequence is no longer active");
        return false;
    }
    if (Started() || nested) {
        Log::Warning(std::string("sequence: ") + what + " refused: the sequence is already running or nested");
        return false;
    }
    return true;
}

bool TweenSequenceState::Add(double at, const std::shared_ptr<TweenState>& tween) {
    if (!Editable("adding a tween")) return false;
    if (!tween || tween->killed) {
        Log::Warning("sequence: adding a tween refused: the tween is no longer active");
        return false;
    }
    if (tween.get() == this || tween->nested || tween->Started()) {
        Log::Warning("sequence: adding a tween refused: it already runs or belongs to a sequence");
        return false;
    }
    // This must come before the full length is read below, or the sequence itself would become
    // infinitely long.
    if (tween->Infinite()) {
        Log::Warning("sequence: a tween with endless loops plays its loop once inside a sequence");
        tween->loops = 1;
    }
    at = std::max(0.0, at);
    tween->nested = true;
    items_.push_back({at, tween, nullptr});
    lastInsert_ = at;
    // The tween's own delay and loops count: placed at 1 with a delay of 0.5 and two loops of 1
    // second, it stretches the sequence to 3.5.
    duration = std::max(duration, at + tween->FullDuration());
    return true;
}

bool TweenSequenceState::AddCallback(double at, std::function<void()> callback) {
    if (!Editable("adding a callback")) return false;
    at = std::max(0.0, at);
    items_.push_back({at, nullptr, std::move(callback)});
    lastInsert_ = at;
    duration = std::max(duration, at);
    return true;
}

bool TweenSequenceState::AddInterval(double seconds) {
    if (!Editable("adding an interval")) return false;
    // Taken before the duration grows, so a Join after an interval starts together with the
    // interval.
    lastInsert_ = duration;
    duration += std::max(0.0, seconds);
    return true;
}

void TweenSequenceState::Kill() {
    TweenState::Kill();
    for (auto& item : items_)
        if (item.tween) item.tween->Kill();
}

void TweenSequenceState::Render(long loop, double t, bool fireCallbacks) {
    // Going back within the timeline resets everything to the start and replays up to the wanted
    // time.
    if (loop < curLoop_ || (loop == curLoop_ && t < curTime_)) {
        ShowStart();
        curLoop_ = 0;
        curTime_ = 0;
        loopFresh_ = true;
    }
    // With a duration of 3, going from 2.5 in loop 0 to 0.5 in loop 1 plays 2.5 to 3, then 0 to
    // 0.5. A yoyo loop is not rewound between, since the next one plays back from where the items
    // stand.
    while (curLoop_ < loop) {
        Pass(curLoop_, curTime_, duration, fireCallbacks);
        if (killed) return;
        if (loopType == LoopType::Restart) RewindItems();
        ++curLoop_;
        curTime_ = 0;
        loopFresh_ = true;
    }
    Pass(curLoop_, curTime_, t, fireCallbacks);
    curTime_ = t;
}

void TweenSequenceState::Pass(long loop, double from, double to, bool fireCallbacks) {
    // A pass normally leaves out its first instant, which the pass before it covered. While the
    // loop is fresh that instant counts, so a callback at 0 runs once.
    bool inclusive = loopFresh_;
    if (fireCallbacks) loopFresh_ = false;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) {
        // Backward time is mirrored: with a duration of 3, going from 0.5 to 2 means 2.5 down to
        // 1. A tween at 2 is then rewound, and one at 0 is shown at 1.
        double s0 = duration - from, s1 = duration - to;  // s0 >= s1
        for (size_t i = items_.size(); i-- > 0;) {
            std::shared_ptr<TweenState> tween = items_[i].tween;
            if (!tween || tween->killed) continue;
            double at = items_[i].at;
            if (at > s0 || at + tween->FullDuration() < s1) continue;
            if (s1 - at <= 0)
                tween->Rewind();
            else
                tween->GoTo(s1 - at, fireCallbacks);
            if (killed) return;
        }
        return;
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        double at = items_[i].at;
        if (items_[i].callback) {
            bool reached = (inclusive ? at >= from : at > from) && at <= to;
            if (fireCallbacks && reached) {
                auto fn = items_[i].callback;
                Call("sequence callback", fn);
                if (killed) return;
            }
            continue;
        }
        std::shared_ptr<TweenState> tween = items_[i].tween;
        if (!tween || tween->killed) continue;
        // Skips tweens not reached yet or finished before this pass. One that ends inside it gets
        // a time past its end, which GoTo clamps, so its final value is shown.
        if (at > to || at + tween->FullDuration() < from) continue;
        tween->GoTo(to - at, fireCallbacks);
        if (killed) return;
    }
}

void TweenSequenceState::RewindItems() {
    // If one tween took a value from 0 to 3 and a later one from 3 to 1, undoing the later one
    // first leaves 0; the other order would leave 3.
    for (size_t i = items_.size(); i-- > 0;)
        if (auto tween = items_[i].tween; tween && !tween->killed) tween->Rewind();
}

void TweenSequenceState::ShowStart() {
    RewindItems();
    curLoop_ = 0;
    curTime_ = 0;
    loopFresh_ = true;
}

}  // namespace engine
