/*
 * Builds tween states for transforms, UI rectangles and plain getter and setter pairs, and hands
 * them to the TweenRunner. Start and Punch do the shared set-up: they fetch the runner, fill in
 * the duration, owner life and target key, add the state and return a Tween on it. The key is a
 * bare pointer, and Kill asks the runner for the tweens stored under the same one. KillAll then
 * stops or completes that list one by one.
 */
#include "engine/anim/Tweens.h"

#include "engine/anim/TweenPunchState.h"
#include "engine/anim/TweenRunner.h"
#include "engine/anim/TweenSequenceState.h"
#include "engine/anim/TweenValueState.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// An empty function or an absent runner gives an empty Tween, and nothing is added. Without a
// transform the state gets no owner and no key here; AnchorPos relies on that and fills them in
// afterwards.
template <class T>
Tween Start(std::function<T()> getter, std::function<void(T)> setter, T to, float seconds,
            const Transform* transform = nullptr) {
    if (!getter || !setter) {
        Log::Warning("tween refused: it needs both a getter and a setter");
        return {};
    }
    TweenRunner* runner = TweenRunner::Get();
    if (!runner) return {};
    auto state = std::make_shared<TweenValueState<T>>(std::move(getter), std::move(setter), to);
    // The comparison is false for negative and NaN durations, so both become 0.
    state->duration = seconds > 0 ? seconds : 0;
    if (transform) {
        state->ownerLife = transform->gameObject().LifeToken();
        state->targetKey = transform;
    }
    runner->Add(state);
    return Tween(state);
}

// Takes the getter and setter unchecked: both callers pass lambdas, which are never empty as
// functions.
Tween Punch(Transform& transform, std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
            float seconds, int vibrato, float elasticity) {
    TweenRunner* runner = TweenRunner::Get();
    if (!runner) return {};
    auto state = std::make_shared<TweenPunchState>(std::move(getter), std::move(setter), punch, vibrato, elasticity);
    state->duration = seconds > 0 ? seconds : 0;
    state->ownerLife = transform.gameObject().LifeToken();
    state->targetKey = &transform;
    runner->Add(state);
    return Tween(state);
}

// Returns how many were stopped by this call. If completing the first of three tweens kills the
// second, the second is skipped and the result is 2.
int KillAll(const std::vector<std::shared_ptr<TweenState>>& tweens, bool complete) {
    int count = 0;
    for (auto& t : tweens) {
        if (t->killed) continue;  // an earlier one's on-complete may have stopped it
        if (complete)
            t->Complete();
        else
            t->Kill();
        ++count;
    }
    return count;
}

// Without a runner there is nothing to stop, so the answer is 0.
int KillKey(const void* key, bool complete) {
    TweenRunner* runner = TweenRunner::Existing();
    return runner ? KillAll(runner->TweensOf(key), complete) : 0;
}

}  // namespace

Tween Tweens::Move(Transform& transform, Vector3 to, float seconds) {
    // The lambdas hold a Ref to the object and fetch its transform on each call, so the Transform
    // reference itself is not kept beyond this function. The position is not read here but when
    // the state captures its start.
    Ref<SceneObject> obj(transform.gameObject());
    return Start<Vector3>([obj] { return obj->transform().Position(); },
                          [obj](Vector3 v) { obj->transform().SetPosition(v); }, to, seconds, &transform);
}

Tween Tweens::LocalMove(Transform& transform, Vector3 to, float seconds) {
    Ref<SceneObject> obj(transform.gameObject());
    return Start<Vector3>([obj] { return obj->transform().LocalPosition(); },
                          [obj](Vector3 v) { obj->transform().SetLocalPosition(v); }, to, seconds, &transform);
}

Tween Tweens::Scale(Transform& transform, Vector3 to, float seconds) {
    Ref<SceneObject> obj(transform.gameObject());
    return Start<Vector3>([obj] { return obj->transform().LocalScale(); },
                          [obj](Vector3 v) { obj->transform().SetLocalScale(v); }, to, seconds, &transform);
}

Tween Tweens::Scale(Transform& transform, float to, float seconds) {
    return Scale(transform, Vector3(to, to, to), seconds);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float seconds) {
    return Start<Color>(std::move(getter), std::move(setter), to, seconds);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds) {
    return Start<float>(std::move(getter), std::move(setter), to, seconds);
}

Tween Tweens::Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to, float seconds) {
    return Start<float>(std::move(getAlpha), std::move(setAlpha), to, seconds);
}

TweenSequence Tweens::Sequence() {
    TweenRunner* runner = TweenRunner::Get();
    if (!runner) return {};
    // The sequence joins the runner while it is still empty.
    auto state = std::make_shared<TweenSequenceState>();
    runner->Add(state);
    return TweenSequence(state);
}

Tween Tweens::PunchScale(Transform& transform, Vector3 punch, float seconds, int vibrato, float elasticity) {
    Ref<SceneObject> obj(transform.gameObject());
    return Punch(
        transform, [obj] { return obj->transform().LocalScale(); }, [obj](Vector3 v) { obj->transform().SetLocalScale(v); },
        punch, seconds, vibrato, elasticity);
}

Tween Tweens::PunchPosition(Transform& transform, Vector3 punch, float seconds, int vibrato, float elasticity) {
    Ref<SceneObject> obj(transform.gameObject());
    return Punch(
        transform, [obj] { return obj->transform().LocalPosition(); },
        [obj](Vector3 v) { obj->transform().SetLocalPosition(v); }, punch, seconds, vibrato, elasticity);
}

Tween Tweens::AnchorPos(RectTransform& rect, Vector2 to, float seconds) {
    Ref<RectTransform> r(rect);
    Tween t = Start<Vector2>([r] { return r->anchoredPosition; }, [r](Vector2 v) { r->anchoredPosition = v; }, to,
                             seconds);
    // Start accepts only a Transform as owner, so the rectangle's life token and key are set here.
    // The state is null when Start had no runner to add to.
    if (auto s = t.State()) {
        s->ownerLife = rect.LifeToken();
        // The cast matters because the key is compared as an address: Kill(const Object&) looks up
        // the address of the Object part, which can differ from that of the whole RectTransform.
        s->targetKey = static_cast<const Object*>(&rect);
    }
    return t;
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float seconds) {
    return Start<Vector3>(std::move(getter), std::move(setter), to, seconds);
}

int Tweens::Kill(const Transform& target, bool complete) { return KillKey(&target, complete); }

int Tweens::Kill(const Object& target, bool complete) { return KillKey(&target, complete); }

int Tweens::KillById(const std::string& id, bool complete) {
    TweenRunner* runner = TweenRunner::Existing();
    return runner ? KillAll(runner->TweensWithId(id), complete) : 0;
}

}  // namespace engine
