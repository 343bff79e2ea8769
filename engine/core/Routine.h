#pragma once
// Routines: coroutines that yield wait instructions and are resumed by the engine frame by frame.
//
//   engine::Routine Blink(Ref<SceneObject> obj) {     // parameters by value: references dangle
//       co_yield engine::WaitSeconds{0.5};
//       engine::WaitUntil visible{[obj] { return obj && obj->ActiveSelf(); }};
//       co_yield std::move(visible);
//       if (obj) obj->SetActive(false);
//   }
//
// g++ 12 destroys some temporaries of a co_yield expression twice (a lambda or a functor
// with captures that own memory, built inside the expression). Build such values in a named
// local and yield that; the source check in tests/lint refuses a lambda inside co_yield.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace engine {

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {  // scaled time: stands still while the time scale is 0
    double seconds;
};
struct WaitRealSeconds {  // real time, whatever the time scale
    double seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

struct RoutineState;
class Routine;

// Observes a started routine; empty once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<RoutineState>& State() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

// Kinds from Until on hold a function or a handle.
enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, While, Operation, Child, Handle };

namespace detail {
// The running engine's frame count (set by the engine), stamped on every wait.
inline const long* frameCounter = nullptr;
}  // namespace detail

struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0;
    long frame = 0;  // the frame in which the routine yielded
    std::function<bool()> predicate;
    AsyncOperationPtr operation;
    std::weak_ptr<RoutineState> child;
};

class Routine {
public:
    struct promise_type {
        Wait wait;
        std::unique_ptr<Routine> pendingChild;  // a routine yielded to be run as a child
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(NextFrame) { return Set(WaitKind::NextFrame); }
        std::suspend_always yield_value(std::nullptr_t) { return Set(WaitKind::NextFrame); }
        std::suspend_always yield_value(EndOfFrame) { return Set(WaitKind::EndOfFrame); }
        std::suspend_always yield_value(WaitSeconds w);
        std::suspend_always yield_value(WaitRealSeconds w);
        std::suspend_always yield_value(WaitUntil w);
        std::suspend_always yield_value(WaitWhile w);
        std::suspend_always yield_value(AsyncOperationPtr op);
        template <class Op, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, Op>>>
        std::suspend_always yield_value(std::shared_ptr<Op> op) {
            return yield_value(AsyncOperationPtr(std::move(op)));
        }
        std::suspend_always yield_value(Routine child);
        std::suspend_always yield_value(RoutineHandle started);

    private:
        std::suspend_always Set(WaitKind k) {
            // Clear only what the last wait used: most waits are a frame or a time, and
            // resetting the function and the handles every time was much of a resume's cost.
            if (wait.kind >= WaitKind::Until) ClearHeldWait();
            wait.kind = k;
            wait.until = 0;
            wait.frame = detail::frameCounter ? *detail::frameCounter : 0;
            return {};
        }
        void ClearHeldWait();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

}  // namespace engine
