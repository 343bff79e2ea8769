#pragma once
// Starting tweens, and stopping every tween of a target.
//
// Tweens run on the engine's virtual clock: scaled frame time unless SetUnscaledTime is asked
// for. They advance at the start of each frame, before Start and Update of components; a tween
// created during frame N (or between frames N and N+1) first advances in frame N+1. On 1/32 s
// frames a 0.5 s tween started before frame 1 reaches its end value, and runs on-complete, in
// frame 16. A tween whose duration is 0 completes in its first advance. Without SetEase a tween
// eases with kDefaultEase.
//
// A tween on a transform stops silently once the transform's object is destroyed. Getter and
// setter tweens (colour, fade, float; use one for a camera's orthographic size) run until they
// end unless SetTarget ties them to an object.
#include <functional>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenSequence.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

class Tweens {
public:
    // World position.
    static Tween Move(Transform& transform, Vector3 to, float seconds);
    static Tween LocalMove(Transform& transform, Vector3 to, float seconds);
    // Local scale.
    static Tween Scale(Transform& transform, Vector3 to, float seconds);
    static Tween Scale(Transform& transform, float to, float seconds);
    // A colour through its getter and setter.
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float seconds);
    // A float through its getter and setter.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds);
    // An alpha through its getter and setter.
    static Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to, float seconds);
    static TweenSequence Sequence();

    // Stops the running tweens of a transform (moves and scales), or of an object given to
    // SetTarget; with complete they jump to their ends and run on-complete. Tweens inside a
    // sequence stop with their sequence. Returns how many were stopped.
    static int Kill(const Transform& target, bool complete = false);
    static int Kill(const Object& target, bool complete = false);
};

}  // namespace engine
