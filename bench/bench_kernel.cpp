// Kernel figures: one frame over many updating components, and resuming many waiting routines,
// each beside its floor in plain C++ (virtual Update calls over the same components; bare
// coroutine resumes), so that the ratios come from one run. Heap allocations made inside the
// timed loops are counted through a replaced global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <coroutine>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kCount = 10000;

class Ticker : public engine::Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Host : public engine::Component {};

engine::Routine Waiter() {
    while (true) co_yield engine::NextFrame{};
}

// Allocations per item over the timed loop.
class AllocationCount {
public:
    AllocationCount() : start_(g_allocations.load()) {}
    void Report(benchmark::State& state, long itemsPerIteration) const {
        double items = static_cast<double>(state.iterations()) * static_cast<double>(itemsPerIteration);
        state.counters["allocs_per_item"] = static_cast<double>(g_allocations.load() - start_) / items;
    }

private:
    long start_;
};

void BM_FrameOverComponents(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::SceneObject::Create("o").AddComponent<Ticker>();
    eng.Step(1.0 / 32);
    AllocationCount allocs;
    for (auto _ : state) eng.Step(1.0 / 32);
    allocs.Report(state, n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameOverComponents)->Arg(kCount);

// The frame floor: the same components, built the same way, updated by a plain loop.
void BM_FloorVirtualUpdates(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::Component*> components;
    for (int i = 0; i < n; ++i) components.push_back(&engine::SceneObject::Create("o").AddComponent<Ticker>());
    eng.Step(1.0 / 32);
    for (auto _ : state) {
        for (engine::Component* c : components) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FloorVirtualUpdates)->Arg(kCount);

void BM_ResumeRoutines(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    auto& host = engine::SceneObject::Create("host").AddComponent<Host>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) host.StartRoutine(Waiter());
    eng.Step(1.0 / 32);
    AllocationCount allocs;
    for (auto _ : state) eng.Step(1.0 / 32);
    allocs.Report(state, n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResumeRoutines)->Arg(kCount);

// The resume floor: as many bare coroutines, each resumed once per iteration.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(int) noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

Bare BareWaiter() {
    while (true) co_yield 0;
}

void BM_FloorBareResumes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::coroutine_handle<Bare::promise_type>> handles;
    for (int i = 0; i < n; ++i) handles.push_back(BareWaiter().handle);
    AllocationCount allocs;
    for (auto _ : state) {
        for (auto h : handles) h.resume();
        benchmark::ClobberMemory();
    }
    allocs.Report(state, n);
    state.SetItemsProcessed(state.iterations() * n);
    for (auto h : handles) h.destroy();
}
BENCHMARK(BM_FloorBareResumes)->Arg(kCount);

}  // namespace
