/*
 * Passes a component's enabling, routines and delayed calls on to the current engine; without an
 * engine only the component's own state changes. Invoke wraps the function in a routine and keeps
 * its handle, which CancelInvoke later stops.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {

Routine InvokeAfter(std::function<void()> fn, double delay, double rate) {
    co_yield WaitSeconds{delay};
    fn();
    // A rate of 0 or less ends the routine after the first call.
    while (rate > 0) {
        co_yield WaitSeconds{rate};
        fn();
    }
}

}  // namespace

Component::~Component() {
    if (slot_ >= 0)
        if (Engine* e = Engine::Current()) e->Unregister(*this);
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    RefreshLive();
    Engine* e = Engine::Current();
    // On an inactive or removed component only the flags change, and the engine is not told.
    if (!e || !owner_ || !owner_->ActiveInHierarchy() || removed_) return;
    if (on)
        e->Activate(*this);
    else
        e->Deactivate(*this);
}

void Component::SetReceivesGui(bool on) {
    receivesGui_ = on;
    if (Engine* e = Engine::Current(); e && on) e->NoteGuiUser();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine* e = Engine::Current();
    return e ? e->StartRoutineOn(*this, std::move(routine)) : RoutineHandle{};
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (Engine* e = Engine::Current()) e->StopRoutine(handle);
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::Current()) e->StopAllRoutinesOf(*this);
}

void Component::Invoke(std::function<void()> fn, double delaySeconds, double rateSeconds) {
    // Drops finished handles first, or the list would grow with each call.
    std::erase_if(invokes_, [](const RoutineHandle& h) { return !h.IsRunning(); });
    invokes_.push_back(StartRoutine(InvokeAfter(std::move(fn), delaySeconds, rateSeconds)));
}

void Component::CancelInvoke() {
    for (auto& h : invokes_) StopRoutine(h);
    invokes_.clear();
}

}  // namespace engine
