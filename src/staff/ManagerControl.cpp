/*
 * Runs a small state machine for a manager figure, stepped once per Update. Standing leads to a
 * greeting or a walk, and both lead back to standing; a surprise can interrupt any of these and
 * then resumes the interrupted state. Start records the home position and angles that the walk
 * returns to, so it has to run before the first step.
 */
#include "staff/ManagerControl.h"

#include "characters/NewNPCBase.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

ENGINE_COMPONENT(ManagerControl);

void ManagerControl::Start() {
    if (transform().ChildCount() > 0) curAnimator = transform().GetChild(0)->gameObject().GetComponent<engine::Animator>();
    if (!curAnimator) engine::Log::Warning("ManagerControl: the figure has no animator on its first child");
    startPos = transform().Position();
    startAngle = transform().LocalEulerAngles();
    curState = 0;
    stateWaitTime = 0;
}

// Animations are started through the NPC figure but their progress is read from curAnimator;
// without a figure nothing is played.
void ManagerControl::Play(const std::string& animation) {
    if (NewNPCBase* figure = newNpcBase.Get()) figure->SetUIWindowManagerAnimation(animation);
}

bool ManagerControl::PlayedThrough(const std::string& animation) const {
    engine::Animator* animator = curAnimator.Get();
    if (!animator) return false;
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    // The name is compared too, because the animator may still report the previous animation,
    // whose time could already be past 1.
    return info.IsName(animation) && info.normalizedTime >= 1;
}

// A missing way point counts as home, so a walk toward it can still end.
engine::Vector3 ManagerControl::PointPosition(int point) const {
    const engine::SceneObject* p = endTf[point].Get();
    return p ? p->transform().Position() : startPos;
}

// The point is brought to the figure's height first, so that a walk toward it can arrive.
void ManagerControl::SetDirection(engine::Vector3 from, int point) {
    engine::Vector3 target = PointPosition(point);
    target.y = startPos.y;
    if (engine::SceneObject* p = endTf[point].Get()) p->transform().SetPosition(target);
    else engine::Log::Warning("ManagerControl: way point " + std::to_string(point) + " is missing");
    const engine::Vector3 toward = target - from;
    // With the figure already on the point there is no direction to normalize, so the old
    // direction and facing are kept.
    if (toward.SqrMagnitude() > 0) {
        moveDir = toward.Normalized();
        transform().LookAt(target);
    }
}

void ManagerControl::SetCurAnimatorPlay() {
    // A second surprise restarts the first, returning to the state before both.
    if (curState != 3) oldState = curState;
    curState = 3;
    surpriseWait_ = 0;
    Play(Surprise);
}

void ManagerControl::Update() {
    const float dt = engine::Time::DeltaTime();
    switch (curState) {
        // The wait isn't reset by a surprise, so standing resumes with the time already counted.
        case 0:
            stateWaitTime += dt;
            if (stateWaitTime < WaitTime) return;
            if (engine::Random::Range(0, 3) == 0) {
                curState = 1;
                sName = Greet;
            } else {
                curState = 2;
                sName = Walk;
                targetId = engine::Random::Range(0, 2);
                moveCount = 0;
                SetDirection(startPos, targetId);
            }
            Play(sName);
            stateWaitTime = 0;
            return;
        case 1:
            if (!PlayedThrough(sName)) return;
            Play(Stand);
            curState = 0;
            return;
        case 2: {
            const engine::Vector3 at = transform().Position();
            // Arrival is a radius rather than an exact match, since steps seldom land on the
            // point. At 60 frames a second and speed 0.3 a step is 0.005, well inside the 0.1
            // radius.
            if ((PointPosition(targetId) - at).Magnitude() >= ArriveDistance) {
                transform().SetPosition(at + moveDir * (moveSpeed * dt));
                return;
            }
            engine::Log::Info("到达目的地！！！！！！！！！");
            ++moveCount;
            if (moveCount < 3) {
                // A walk has three legs: the first target, the other way point, then home.
                // Starting at 0 the targets are 0, 1, 2; starting at 1 they are 1, 0, 2.
                targetId = moveCount == 1 ? 1 - targetId : 2;
                SetDirection(at, targetId);
                return;
            }
            // Arrival leaves the figure up to 0.1 away and turned along its path, so the exact
            // start pose is restored to keep walks from adding up a drift.
            transform().SetPosition(startPos);
            transform().SetLocalEulerAngles(startAngle);
            moveCount = 0;
            curState = 0;
            Play(Greet);
            return;
        }
        case 3:
            if (!PlayedThrough(Surprise)) return;
            // The hold is counted only after the animation has played through, so it adds to the
            // animation's length.
            surpriseWait_ += dt;
            if (surpriseWait_ < SurpriseHold) return;
            // Position, target and moveDir were left alone during the surprise, so an interrupted
            // walk goes on along the same leg.
            curState = oldState;
            // Each state returns with its own animation, so a greeting can play through again.
            Play(curState == 2 ? Walk : curState == 1 ? Greet : Stand);
            return;
        default:
            return;
    }
}
