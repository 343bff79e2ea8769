// Service bars on the HUD: one frame in which N bars fill over their guests and N answers of
// the server are matched to N other bars that wait for them (each answer starts its money
// effect), for N = 200 and 400; N = 0 is the frame of the HUD alone. The HUD runs on the shipped HUD content, packed as a map scene
// packs it. Between timed frames (untimed) the answered bars go back to the pool and N new bars
// fill and send their requests, so that each timed frame starts from the same state.
// Counters: the median and the worst frame by the wall clock and by this thread's processor
// time, the median time of the answers alone, and the median per bar. On a shared machine run
// it with --benchmark_enable_random_interleaving=true, so that the repetitions of the sizes
// alternate and a change of load weighs on both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "facilities/EventProgressBar.h"
#include "hud/UiMainInterface.h"
#include "tests/hud/HudFixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using Obj = engine::Ref<engine::SceneObject>;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The processor time of this thread: on a shared machine the wall clock also counts the time
// other programs held the processor.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Fire(const char* msg, std::vector<std::any> args) { MsgDispatcher::GetInstance().Fire(msg, args); }

// The guests stand on a grid of the map, so that every bar is placed somewhere of its own.
std::vector<engine::SceneObject*> Guests(int count, const char* name) {
    std::vector<engine::SceneObject*> out;
    for (int i = 0; i < count; ++i) {
        auto& g = engine::SceneObject::Create(name);
        g.transform().SetPosition({static_cast<float>(i % 20) - 10, 0, static_cast<float>(i / 20) - 10});
        out.push_back(&g);
    }
    return out;
}

void Serve(engine::SceneObject* who, double seconds, const std::string& area) {
    Fire(GameEvents::Msg_CreateEventProgressBar, {Obj(who), seconds, 2, area, -1});
}

// The timed frame: the answers arrive, then the frame runs. Returns when the answers were done.
// Kept out of line so that a profiler can be told to count this part alone.
[[gnu::noinline]] Clock::time_point TimedFrame(assettest::PackedWorld& world,
                                               const std::vector<std::pair<std::string, int>>& answers) {
    for (const auto& [area, index] : answers) Fire(GameEvents::Msg_immediaIncomeSuccess, {area, 25.0, index});
    const auto answered = Clock::now();
    world.Step();
    return answered;
}

void BM_FrameOfFillingAndPaidBars(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Log::SetStderr(false);
    assettest::PackedWorld world;
    auto& socket = engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
    world.Pack(hudtest::ShippedHudFiles(), world.Streaming(), true);
    world.Start(Brindle::Asset::AssetLoadMode::LocalAssetBundler);
    ServiceUpManage& hud = hudtest::MakeHudScene();
    if (!world.StepUntil([&] {
            return hud.uiMainInterface && hud.eventProgressBarPre && hud.effQianxiaosanPre && hud.earningsSumTextPre &&
                   hud.hintBalloonsPre;
        })) {
        state.SkipWithError("the HUD's bar and effects did not arrive");
        return;
    }
    if (!hud.uiMainInterface->progressBarParent) {
        state.SkipWithError("the main screen has no bar parent");
        return;
    }

    // N bars that fill all along, over guests of four areas.
    const auto fillingGuests = Guests(n, "filling guest");
    for (int i = 0; i < n; ++i) Serve(fillingGuests[i], 1e9, std::to_string(101 + i % 4));
    const auto paidGuests = Guests(n, "paid guest");
    std::vector<engine::Ref<EventProgressBar>> answered;
    auto prepare = [&] {
        for (const auto& r : hud.eventProgressesList) answered.push_back(r);
        for (auto& bar : answered)
            if (EventProgressBar* b = bar.Get()) b->Recycle();
        answered.clear();
        for (int i = 0; i < n; ++i) Serve(paidGuests[i], 0, std::to_string(101 + i % 4));
        world.Step();
        world.Log().Clear();
        socket.ClearSentRequests();
    };
    // Warm up: the pool grows to what a timed frame uses.
    for (int i = 0; i < 3; ++i) prepare();

    std::vector<double> frames, answersTook, cpu;
    std::vector<std::pair<std::string, int>> answers;
    for (auto _ : state) {
        prepare();
        answers.clear();
        for (const auto& r : hud.eventProgressesList) {
            answers.emplace_back(r->areaId, r->Index());
            answered.push_back(r);
        }
        if (static_cast<int>(answers.size()) != n) {
            state.SkipWithError("the bars did not all wait for their answers");
            return;
        }
        const double cpuStart = ThreadSeconds();
        const auto start = Clock::now();
        const auto mid = TimedFrame(world, answers);
        answersTook.push_back(std::chrono::duration<double>(mid - start).count());
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        cpu.push_back(ThreadSeconds() - cpuStart);
        state.SetIterationTime(took);
        frames.push_back(took);
        if (!hud.eventProgressesList.empty()) {
            state.SkipWithError("an answer matched no bar");
            return;
        }
    }
    if (frames.empty()) return;
    const double median = Median(frames);
    state.counters["median_frame_us"] = median * 1e6;
    state.counters["worst_frame_us"] = *std::max_element(frames.begin(), frames.end()) * 1e6;
    state.counters["answers_us"] = Median(answersTook) * 1e6;
    state.counters["median_cpu_us"] = Median(cpu) * 1e6;
    state.counters["worst_cpu_us"] = *std::max_element(cpu.begin(), cpu.end()) * 1e6;
    if (n > 0) state.counters["ns_per_bar"] = median / (2.0 * n) * 1e9;
}
BENCHMARK(BM_FrameOfFillingAndPaidBars)
    ->Arg(0)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()
    ->Iterations(200)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
