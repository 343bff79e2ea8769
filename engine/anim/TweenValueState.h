/*
 * Reads the start value once through the getter in Capture; from then on each Render writes an
 * eased blend of start and end through the setter.
 */
#pragma once
// A tween of one value reached through a getter and a setter (a position, a scale, a colour, an
// alpha, a camera size).
#include <functional>
#include <utility>

#include "engine/anim/TweenState.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class TweenValueState : public TweenState {
public:
    TweenValueState(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

protected:
    bool Capture() override {
        if (!getter_ || !setter_) return false;
        start_ = getter_();
        return true;
    }

    void Render(long loop, double t, bool /*fireCallbacks*/) override {
        // A zero duration counts as finished, which also avoids dividing by zero.
        double n = duration > 0 ? t / duration : 1.0;
        // Odd loops run backwards: on loop 1 with duration 2 and t 0.5, n is 0.25 and becomes
        // 0.75.
        if (loopType == LoopType::Yoyo && loop % 2 == 1) n = 1.0 - n;
        float e = EaseValue(ease, static_cast<float>(n));
        if (!TargetAlive()) return;
        // Eased values of exactly 0 and 1 write the stored ends instead of a blend, so rounding in
        // Mix cannot miss them.
        setter_(e == 0 ? start_ : e == 1 ? end_ : Mix(start_, end_, e));
    }

    void ShowStart() override {
        if (TargetAlive()) setter_(start_);
    }

private:
    static float Mix(float a, float b, float e) { return a + (b - a) * e; }
    static Vector2 Mix(Vector2 a, Vector2 b, float e) { return a + (b - a) * e; }
    static Vector3 Mix(Vector3 a, Vector3 b, float e) { return Vector3::Lerp(a, b, e); }
    static Color Mix(Color a, Color b, float e) { return Color::Lerp(a, b, e); }

    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
};

}  // namespace engine
