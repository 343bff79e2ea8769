#pragma once
// A timeline of tweens and callbacks placed at times. The sequence drives its tweens: moving
// forward it brings every tween it passes to the matching position in order of insertion (and
// calls the callbacks it passes); a restart loop rewinds them latest first, so each value shows
// what it started from; a yoyo loop plays them backward without calling callbacks.
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/TweenState.h"

namespace engine {

class TweenSequenceState : public TweenState {
public:
    TweenSequenceState();

    // False (and a log line) when the tween cannot join: it is gone, running, in a sequence,
    // or this sequence is already running or inside another one.
    bool Add(double at, const std::shared_ptr<TweenState>& tween);
    bool AddCallback(double at, std::function<void()> callback);
    bool AddInterval(double seconds);
    double End() const { return duration; }
    double LastInsert() const { return lastInsert_; }

    void Kill() override;

protected:
    bool Capture() override { return true; }
    void Render(long loop, double t, bool fireCallbacks) override;
    void ShowStart() override;

private:
    struct Item {
        double at;
        std::shared_ptr<TweenState> tween;
        std::function<void()> callback;
    };
    bool Editable(const char* what) const;
    // Plays loop-local time from..to (from <= to) of the given loop.
    void Pass(long loop, double from, double to, bool fireCallbacks);
    void RewindItems();

    std::vector<Item> items_;
    double lastInsert_ = 0;
    long curLoop_ = 0;
    double curTime_ = 0;
    bool loopFresh_ = true;  // callbacks at the loop's first instant are still due
};

}  // namespace engine
