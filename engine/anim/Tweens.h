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
#include <string>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenSequence.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class Transform;

class Tweens {
public:
    // World position.
    static Tween Move(Transform& transform, Vector3 to, float seconds);
    static Tween LocalMove(Transform& transform, Vector3 to, float seconds);
    // Local scale.
    static Tween Scale(Transform& transform, Vector3 to, float seconds);
    static Tween Scale(Transform& transform, float to, float seconds);
    // Punches of the local scale and the local position: out by `punch` and back, swinging
    // max(2, vibrato x seconds) half swings that shrink to nothing; elasticity 0 to 1 is how
    // far the swings back go past the start. They end exactly where they started and ease
    // linearly unless told otherwise.
    static Tween PunchScale(Transform& transform, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);
    static Tween PunchPosition(Transform& transform, Vector3 punch, float seconds, int vibrato = 10,
                               float elasticity = 1);
    // The anchored position of a UI rectangle; it stops once the rectangle's object is destroyed.
    static Tween AnchorPos(RectTransform& rect, Vector2 to, float seconds);
    // A 3-vector through its getter and setter.
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float seconds);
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
    // The same for the tweens given that id (SetId).
    static int KillById(const std::string& id, bool complete = false);
};

}  // namespace engine
