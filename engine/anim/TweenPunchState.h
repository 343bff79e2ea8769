#pragma once
// A punch: the value leaves its start by the punch vector and springs back, swinging to and fro
// around the start with a swing that shrinks evenly to nothing, and ends exactly on the start.
// It makes max(2, vibrato x duration) half swings, one way then the other; elasticity (0 to 1)
// is how far the backward half swings go compared with the forward ones (0: never past the start).
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "engine/anim/TweenState.h"
#include "engine/core/Math.h"

namespace engine {

class TweenPunchState : public TweenState {
public:
    TweenPunchState(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, int vibrato,
                    float elasticity)
        : getter_(std::move(getter)), setter_(std::move(setter)), punch_(punch), vibrato_(std::max(vibrato, 0)),
          elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {
        ease = Ease::Linear;
    }

    // The offset from the start at progress n (0..1) of a punch of `halves` half swings.
    static float Swing(float n, int halves, float elasticity) {
        if (n <= 0 || n >= 1) return 0;
        double phase = std::numbers::pi * halves * n;
        double wave = std::sin(phase);
        if (static_cast<long>(std::floor(halves * static_cast<double>(n))) % 2 == 1) wave *= elasticity;
        return static_cast<float>(wave * (1.0 - n));
    }
    int HalfSwings() const { return std::max(2, static_cast<int>(vibrato_ * duration)); }

protected:
    bool Capture() override {
        if (!getter_ || !setter_) return false;
        start_ = getter_();
        return true;
    }

    void Render(long loop, double t, bool /*fireCallbacks*/) override {
        double n = duration > 0 ? t / duration : 1.0;
        if (loopType == LoopType::Yoyo && loop % 2 == 1) n = 1.0 - n;
        float s = Swing(EaseValue(ease, static_cast<float>(n)), HalfSwings(), elasticity_);
        if (!TargetAlive()) return;
        setter_(s == 0 ? start_ : start_ + punch_ * s);
    }

    void ShowStart() override {
        if (TargetAlive()) setter_(start_);
    }

private:
    std::function<Vector3()> getter_;
    std::function<void(Vector3)> setter_;
    Vector3 punch_;
    int vibrato_;
    float elasticity_;
    Vector3 start_;
};

}  // namespace engine
