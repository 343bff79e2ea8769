/*
 * Runs a routine under a wrapper coroutine so that it can be paused, stopped and watched for its
 * end. CreateTask puts the routine in a TaskState, and Start moves it into CallWrapper, which the
 * host component runs. The wrapper resumes the routine by hand and yields the same wait to the
 * engine. The task's flags are shared with the caller and read only between steps, and the finish
 * handlers run after the last one.
 */
#include "core/TaskletManager.h"

#include <exception>
#include <string>

#include "core/TypeNames.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace {

// Owns the wrapped coroutine while the wrapper steps it, so that it is freed with the wrapper
// whether the wrapper ends or its host goes away.
struct OwnedCoroutine {
    engine::Routine::Handle handle;
    explicit OwnedCoroutine(engine::Routine::Handle h) : handle(h) {}
    // A copy would destroy the same coroutine frame a second time.
    OwnedCoroutine(const OwnedCoroutine&) = delete;
    OwnedCoroutine& operator=(const OwnedCoroutine&) = delete;
    ~OwnedCoroutine() {
        if (handle) handle.destroy();
    }
};

}  // namespace

TaskletManager& TaskletManager::Instance() {
    if (TaskletManager* host = _singleton.Get()) return *host;
    engine::SceneObject& obj = engine::SceneObject::Create("TaskletManager");
    TaskletManager& host = obj.AddComponent<TaskletManager>();
    _singleton = engine::Ref<TaskletManager>(host);
    return host;
}

std::shared_ptr<TaskletManager::TaskState> TaskletManager::CreateTask(engine::Routine tasklet) {
    Instance();
    auto state = std::make_shared<TaskState>(std::move(tasklet));
    // Start needs a shared pointer to its own state; keeping only a weak one here avoids a cycle
    // that would never be freed.
    state->self_ = state;
    return state;
}

void TaskletManager::TaskState::Start() {
    // Two wrappers stepping one routine would each take half of its steps.
    if (started) return;
    auto self = self_.lock();
    if (!self) return;
    // Stays true after the end, because the routine has been moved out and a task can run only
    // once.
    started = true;
    running = true;
    // The wrapper's strong reference keeps the state alive even if the caller drops its own. The
    // host is looked up again, as the one from CreateTask may have gone with its scene.
    Instance().StartRoutine(CallWrapper(std::move(self), std::move(tasklet)));
}

int TaskletManager::TaskState::AddFinished(FinishedHandler handler) {
    int id = nextHandlerId_++;
    finished_.emplace_back(id, std::move(handler));
    return id;
}

void TaskletManager::TaskState::RemoveFinished(int id) {
    std::erase_if(finished_, [id](const auto& entry) { return entry.first == id; });
}

engine::Routine TaskletManager::TaskState::CallWrapper(std::shared_ptr<TaskState> self, engine::Routine routine) {
    OwnedCoroutine owned(routine.Release());
    co_yield engine::NextFrame{};
    while (self->running) {
        if (self->paused) {
            co_yield engine::NextFrame{};
            // Going back to the loop condition lets Stop end a paused task. A pause does not
            // stretch a wait already yielded: with a 5 second wait, pausing at 1 and unpausing at
            // 3 still gives the next step at 5.
            continue;
        }
        engine::Routine::Handle h = owned.handle;
        if (!h || h.done()) {
            self->running = false;
            break;
        }
        h.resume();
        auto& p = h.promise();
        if (p.error) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                what = TypeNames::Of(typeid(e)) + ": " + e.what();
            } catch (...) {
            }
            p.error = nullptr;
            engine::Log::Error("exception in routine of 'TaskletManager' (task): " + what);
            // A failed routine ends like a completed one: the handlers still run, and get false
            // unless Stop was called.
            self->running = false;
            break;
        }
        if (h.done()) {
            self->running = false;
            break;
        }
        // Wait on the step exactly as the engine would for the routine running by itself.
        // Every wait is yielded from a named local: g++ 12 destroys a temporary with a
        // non-trivial destructor in a co_yield operand twice.
        engine::Wait& w = p.wait;
        switch (w.kind) {
            case engine::WaitKind::None:
            case engine::WaitKind::NextFrame: co_yield engine::NextFrame{}; break;
            case engine::WaitKind::EndOfFrame: co_yield engine::EndOfFrame{}; break;
            case engine::WaitKind::Seconds:
                // The promise holds an absolute end time while the wait takes a duration: an end
                // of 12.5 at time 10 yields 2.5. Real-time waits do the same on their own clock.
                co_yield engine::WaitSeconds{w.until - engine::Time::TimeSinceStart()};
                break;
            case engine::WaitKind::RealSeconds:
                co_yield engine::WaitRealSeconds{w.until - engine::Time::RealtimeSinceStartup()};
                break;
            case engine::WaitKind::Until: {
                engine::WaitUntil until{std::move(w.predicate)};
                co_yield std::move(until);
                break;
            }
            case engine::WaitKind::While: {
                engine::WaitWhile whileTrue{std::move(w.predicate)};
                co_yield std::move(whileTrue);
                break;
            }
            case engine::WaitKind::Operation: {
                engine::AsyncOperationPtr operation = w.operation;
                co_yield std::move(operation);
                break;
            }
            case engine::WaitKind::Child: {
                if (!p.pendingChild) break;
                engine::Routine child = std::move(*p.pendingChild);
                p.pendingChild.reset();
                // The wrapper is suspended until the child ends, so Stop or Pause called meanwhile
                // acts only after that.
                co_yield std::move(child);
                break;
            }
            case engine::WaitKind::Handle: {
                engine::RoutineHandle started(w.child);
                co_yield std::move(started);
                break;
            }
        }
    }
    // Iterating over a copy lets a handler add or remove handlers; such changes do not affect this
    // round. If the host goes away first, the wrapper is destroyed before this point and no
    // handler is called.
    auto handlers = self->finished_;
    for (auto& [id, handler] : handlers)
        if (handler) handler(self->stopped);
}
