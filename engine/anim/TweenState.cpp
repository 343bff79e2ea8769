/*
 * Keeps the clock, limits and callbacks of one tween and leaves reading and writing values to
 * subclasses. The runner calls Advance, which adds up time and hands a position to GoTo; a
 * sequence calls GoTo and Rewind directly. GoTo captures the start values once, splits the
 * position into loop and time, and calls Render. A root tween ends through Finish, while a nested
 * one reports its end from GoTo and stays alive for replays.
 */
#include "engine/anim/TweenState.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Durations are floats in seconds; this absorbs their rounding against sums of frame times.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

TweenState::TweenState() : createdFrame(Time::FrameCount()) {}

// An empty function counts as success. Callers kill the tween when reading or writing its values
// throws, but a throwing user callback is only logged.
bool TweenState::Call(const char* what, const std::function<void()>& fn) {
    if (!fn) return true;
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in tween ") + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("exception in tween ") + what);
    }
    return false;
}

bool TweenState::TargetAlive() const {
    if (ownerLife && !*ownerLife) return false;
    if (targetLife && !*targetLife) return false;
    return true;
}

double TweenState::FullDuration() const {
    // A tween without length ends as soon as its delay is over, even with endless loops.
    if (duration <= 0) return delay;
    if (Infinite()) return std::numeric_limits<double>::infinity();
    return delay + loops * duration;
}

void TweenState::Advance(double dt) {
    if (killed) return;
    if (!TargetAlive()) {
        Kill();
        return;
    }
    elapsed_ += std::max(0.0, dt);
    double full = FullDuration();
    // A duration of 0.3f is about 0.300000012, slightly more than three steps of 0.1 add up to;
    // the tolerance ends the tween on that third step.
    bool done = elapsed_ + kTimeEpsilon >= full;
    // A stopped clock leaves the values as they are and calls nobody.
    if (dt <= 0 && !done && touched_) return;
    GoTo(done ? full : elapsed_, true);
    if (done) Finish();
}

void TweenState::GoTo(double p, bool fireCallbacks) {
    if (killed) return;
    touched_ = true;
    if (!TargetAlive()) {
        Kill();
        return;
    }
    double full = FullDuration();
    p = std::clamp(p, 0.0, full);
    position_ = p;
    // Start values are not read during the first delay, so changes made to the target meanwhile
    // still count.
    if (p < delay && !captured_) return;
    if (!captured_) {
        bool ok = false;
        if (!Call("start value", [&] { ok = Capture(); }) || !ok) {
            Kill();
            return;
        }
        captured_ = true;
    }
    double q = std::max(0.0, p - delay);
    long loop = 0;
    double t = 0;
    if (duration <= 0) {
        loop = Infinite() ? 0 : loops - 1;
    } else {
        // With a delay of 1 and a duration of 2, position 6 gives q = 5, so loop 2 at time 1.
        loop = static_cast<long>(std::floor(q / duration));
        t = q - loop * duration;
        // The end of three loops of 2 seconds divides to loop 3, which does not exist; it is shown
        // as loop 2 at time 2.
        if (!Infinite() && loop >= loops) {
            loop = loops - 1;
            t = duration;
        }
    }
    if (!Call("value", [&] { Render(loop, t, fireCallbacks); })) {
        Kill();
        return;
    }
    if (killed) return;
    if (fireCallbacks && onUpdate) {
        auto fn = onUpdate;  // the callback may replace itself
        Call("update callback", fn);
    }
    if (killed || !nested) return;
    // A tween inside a sequence reports each arrival at its end; the sequence may rewind it.
    if (p >= full) {
        if (!reachedEnd_ && fireCallbacks) {
            reachedEnd_ = true;
            auto fn = onComplete;
            Call("complete callback", fn);
        }
        // Set after a silent arrival too, so staying at the end does not report it later.
        reachedEnd_ = true;
    } else {
        reachedEnd_ = false;
    }
}

void TweenState::Rewind() {
    // Without captured values nothing was shown, so there is nothing to restore.
    if (killed || !captured_) return;
    if (!TargetAlive()) {
        Kill();
        return;
    }
    position_ = 0;
    reachedEnd_ = false;
    if (!Call("rewind", [&] { ShowStart(); })) Kill();
}

void TweenState::Seek(double p) {
    if (killed) return;
    double full = FullDuration();
    p = std::clamp(p, 0.0, full);
    // Advance counts on from elapsed_, which GoTo does not touch.
    elapsed_ = p;
    bool done = p + kTimeEpsilon >= full;
    GoTo(done ? full : p, false);
    if (done) Finish();
}

void TweenState::Restart() {
    if (killed) return;
    elapsed_ = 0;
    Rewind();
}

double TweenState::EndPosition() const {
    if (!Infinite() || duration <= 0) return FullDuration();
    double q = std::max(0.0, position_ - delay);
    long loop = static_cast<long>(std::floor(q / duration));
    // In an endless yoyo of 1 second, position 1.5 lies in backward loop 1, so the end moves to
    // that of loop 2, at 3.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) ++loop;
    return delay + (loop + 1) * duration;
}

void TweenState::Complete() {
    if (killed) return;
    double end = EndPosition();
    if (Infinite()) {
        // The end of the current forward loop, shown as the last loop of a finite run would be.
        loops = static_cast<int>(std::min<double>(std::numeric_limits<int>::max(),
                                                  duration > 0 ? std::round((end - delay) / duration) : 1));
    }
    // Loops is finite by now, so GoTo shows the end of the last loop instead of the start of the
    // next.
    GoTo(end, false);
    if (killed) return;  // the target was gone
    Finish();
}

void TweenState::Finish() {
    if (killed) return;
    // Killing first means the callback finds the tween inactive, and a Kill from inside it does
    // nothing.
    Kill();
    auto fn = std::move(onComplete);
    onComplete = nullptr;
    Call("complete callback", fn);
}

void TweenState::Kill() { killed = true; }

}  // namespace engine
