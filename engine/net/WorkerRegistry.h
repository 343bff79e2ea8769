#pragma once
// The detached network workers of one kind. Workers are detached so that no main-thread call
// waits for one (a name look-up can hold a worker for its whole time-out); so that none is
// still running callbacks while static objects are destroyed, process exit stops those still
// running and waits a short, bounded time for them to end. T has Stop().
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace engine {

template <class T>
class WorkerRegistry {
public:
    struct Registry {
        std::mutex mutex;
        std::condition_variable idle;
        std::unordered_set<T*> running;  // each entry is kept alive by its thread
        int live = 0;
    };

    static std::shared_ptr<Registry> Workers() {
        static const std::shared_ptr<Registry> workers = std::make_shared<Registry>();
        static std::once_flag once;
        std::call_once(once, [] { std::atexit(StopAllAtExit); });
        return workers;
    }

private:
    static void StopAllAtExit() {
        auto workers = Workers();
        std::unique_lock lock(workers->mutex);
        for (T* w : workers->running) w->Stop();
        workers->idle.wait_for(lock, std::chrono::seconds(2), [&] { return workers->live == 0; });
    }
};

}  // namespace engine
