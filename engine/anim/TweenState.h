#pragma once
// The running state behind a Tween handle: timing (delay, loops, yoyo), lifetime (the objects it
// is tied to) and callbacks. Subclasses say what a position on the timeline shows. Positions are
// seconds from the tween's start, its delay included.
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

class TweenState {
public:
    TweenState();
    virtual ~TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    double duration = 0;  // of one loop
    double delay = 0;
    int loops = 1;        // -1: without end
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    // The object whose values the tween changes, and the object it was tied to; the tween stops
    // once either is destroyed.
    std::shared_ptr<bool> ownerLife;
    std::shared_ptr<bool> targetLife;
    const void* targetKey = nullptr;  // what Tweens::Kill(target) matches

    std::string id;  // what Tweens::KillById matches; empty: none
    long createdFrame = 0;
    bool killed = false;
    bool paused = false;  // the runner leaves it where it is
    bool nested = false;  // driven by a sequence, not by the runner

    bool Infinite() const { return loops < 0; }
    bool Started() const { return touched_; }
    bool TargetAlive() const;
    // Delay and all loops; infinite for endless loops.
    double FullDuration() const;

    // Moves a runner-driven tween on by dt seconds and completes it at its end.
    void Advance(double dt);
    // Shows position p (clamped to the timeline); with fireCallbacks, updates and inner
    // callbacks run.
    void GoTo(double p, bool fireCallbacks);
    // Jumps to the end (for endless loops, the end of the current forward loop), stops, and runs
    // on-complete once.
    void Complete();
    // Stops without running anything.
    virtual void Kill();
    // Shows the values the tween started from, for a sequence that rewinds.
    void Rewind();
    // Jumps to position p (clamped to the timeline) without on-update and goes on from there;
    // at the end it completes.
    void Seek(double p);
    // Back to position 0, its delay to wait again, showing the start values if it has shown any.
    void Restart();
    double Position() const { return position_; }

    // Runs a callback, logging what it throws; false when it threw.
    static bool Call(const char* what, const std::function<void()>& fn);

protected:
    // Reads the start values; false when the target cannot be read.
    virtual bool Capture() = 0;
    // Shows time t (0..duration) of the given loop.
    virtual void Render(long loop, double t, bool fireCallbacks) = 0;
    virtual void ShowStart() = 0;

private:
    void Finish();
    double EndPosition() const;

    double elapsed_ = 0;
    double position_ = 0;
    bool touched_ = false;   // rendered or locked at least once
    bool captured_ = false;
    bool reachedEnd_ = false;
};

}  // namespace engine
