/*
 * Keeps the list of root tweens and moves them on from a frame-start hook, each by the scaled or
 * unscaled frame time. The list holds owning pointers while handles only watch, so dropping a
 * tween here can end its state. Lookups return copies of the pointers, so a caller can loop over
 * them while callbacks add tweens.
 */
#include "engine/anim/TweenRunner.h"

#include <algorithm>

#include "engine/anim/TweenState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Ref<TweenRunner> g_runner;
}  // namespace

TweenRunner* TweenRunner::Existing() { return g_runner.Get(); }

TweenRunner* TweenRunner::Get() {
    if (TweenRunner* r = g_runner.Get()) return r;
    if (!Engine::Current()) {
        Log::Error("tween refused: no engine is running");
        return nullptr;
    }
    SceneObject& host = SceneObject::Create("[Tweens]");
    SceneObject::KeepAcrossLoads(&host);
    TweenRunner& runner = host.AddComponent<TweenRunner>();
    g_runner = Ref<TweenRunner>(runner);
    return &runner;
}

void TweenRunner::Awake() {
    if (Engine* e = Engine::Current()) hook_ = e->AddHook(FramePhase::FrameStart, [this] { Advance(); });
}

void TweenRunner::OnDestroy() {
    if (Engine* e = Engine::Current(); e && hook_) e->RemoveHook(hook_);
    hook_ = 0;
    // Kill runs no callbacks, so nothing can add to the list during this loop.
    for (auto& t : tweens_) t->Kill();
}

void TweenRunner::Add(std::shared_ptr<TweenState> tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

std::vector<std::shared_ptr<TweenState>> TweenRunner::TweensWithId(const std::string& id) const {
    std::vector<std::shared_ptr<TweenState>> out;
    // Unnamed tweens carry an empty id, so an empty request would otherwise match all of them.
    if (id.empty()) return out;
    for (auto& t : tweens_)
        if (!t->killed && !t->nested && t->id == id) out.push_back(t);
    return out;
}

std::vector<std::shared_ptr<TweenState>> TweenRunner::TweensOf(const void* targetKey) const {
    std::vector<std::shared_ptr<TweenState>> out;
    if (!targetKey) return out;
    for (auto& t : tweens_)
        if (!t->killed && !t->nested && t->targetKey == targetKey) out.push_back(t);
    return out;
}

void TweenRunner::Advance() {
    long frame = Time::FrameCount();
    double scaled = Time::DeltaTime();
    double unscaled = Time::UnscaledDeltaTime();
    // Tweens created meanwhile are appended and wait for the next frame.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // A callback may add a tween and make the vector reallocate, hence the index and this
        // owning copy.
        std::shared_ptr<TweenState> t = tweens_[i];
        // A tween created in frame 10 is passed over in frame 10 and first moves in frame 11.
        if (t->killed || t->nested || t->paused || t->createdFrame >= frame) continue;
        t->Advance(t->unscaled ? unscaled : scaled);
    }
    // Erasing waits until the loop is over, so indexes stay valid; a nested tween lives on through
    // its sequence's items.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return t->killed || t->nested; });
}

}  // namespace engine
