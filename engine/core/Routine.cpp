/*
 * Turns a yielded wait instruction into the fields of the promise's Wait record. Each overload
 * first calls Set, which drops what the last wait held, stores the new kind and stamps the frame,
 * and then fills in what its own kind needs. The returned suspend_always stops the coroutine
 * there, with the record left in the promise.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/RoutineState.h"

namespace engine {
namespace {
const Engine::Clock* ClockOf() {
    Engine* e = Engine::Current();
    return e ? &e->GetClock() : nullptr;
}
}  // namespace

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->done;
}

// Goes by the kind of the last wait, so it has to run before Set stores the new kind.
void Routine::promise_type::ClearHeldWait() {
    switch (wait.kind) {
        case WaitKind::Until:
        case WaitKind::While: wait.predicate = nullptr; break;
        case WaitKind::Operation: wait.operation.reset(); break;
        case WaitKind::Child:
        case WaitKind::Handle: wait.child.reset(); break;
        default: break;
    }
}

std::suspend_always Routine::promise_type::yield_value(WaitSeconds w) {
    Set(WaitKind::Seconds);
    // An absolute time: 0.5 seconds yielded at time 10 gives 10.5. Without an engine the 0 written
    // by Set stays.
    if (auto* c = ClockOf()) wait.until = c->time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::yield_value(WaitRealSeconds w) {
    Set(WaitKind::RealSeconds);
    if (auto* c = ClockOf()) wait.until = c->realtime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::yield_value(WaitUntil w) {
    Set(WaitKind::Until);
    wait.predicate = std::move(w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::yield_value(WaitWhile w) {
    Set(WaitKind::While);
    wait.predicate = std::move(w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::yield_value(AsyncOperationPtr op) {
    Set(WaitKind::Operation);
    wait.operation = std::move(op);
    return {};
}

std::suspend_always Routine::promise_type::yield_value(Routine child) {
    Set(WaitKind::Child);
    // The child is only parked here; wait.child is not set by this overload.
    pendingChild = std::make_unique<Routine>(std::move(child));
    return {};
}

std::suspend_always Routine::promise_type::yield_value(RoutineHandle started) {
    Set(WaitKind::Handle);
    wait.child = started.State();
    return {};
}

}  // namespace engine
