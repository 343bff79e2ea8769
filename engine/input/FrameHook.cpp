/*
 * Keeps one callback on the running engine; callers use Ensure() before relying on it, and it
 * reinstalls only after the previous engine has dropped its hooks.
 */
#include "engine/input/FrameHook.h"

namespace engine {

FrameHook::FrameHook(FramePhase phase, std::function<void()> run, std::function<void()> onInstall)
    : phase_(phase), run_(std::move(run)), onInstall_(std::move(onInstall)) {}

FrameHook::~FrameHook() {
    if (!installed_.expired() && Engine::Current() == engine_ && engine_) engine_->RemoveHook(id_);
}

bool FrameHook::Ensure() {
    if (!installed_.expired()) return true;
    Engine* e = Engine::Current();
    if (!e) return false;
    if (onInstall_) onInstall_();
    // The lambda held by the engine keeps the token alive once this returns, so installed_ expires
    // together with the hook.
    auto token = std::make_shared<int>(0);
    id_ = e->AddHook(phase_, [this, token] { run_(); });
    installed_ = token;
    engine_ = e;
    return true;
}

}  // namespace engine
