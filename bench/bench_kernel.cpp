// Kernel figures: one frame over many updating components, and resuming many waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

class Ticker : public engine::Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Host : public engine::Component {};

engine::Routine Waiter() {
    while (true) co_yield engine::NextFrame{};
}

void BM_FrameOverComponents(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::SceneObject::Create("o").AddComponent<Ticker>();
    eng.Step(1.0 / 32);
    for (auto _ : state) eng.Step(1.0 / 32);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameOverComponents)->Arg(10000);

void BM_ResumeRoutines(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    auto& host = engine::SceneObject::Create("host").AddComponent<Host>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) host.StartRoutine(Waiter());
    eng.Step(1.0 / 32);
    for (auto _ : state) eng.Step(1.0 / 32);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000);

}  // namespace
