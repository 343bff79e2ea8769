// Building map 1 from its shipped layout: the layout store parses "Map1" and the scene builder
// creates its regions, placed models, attached pieces and way points, in the scene "Level1"
// of the packed content; and one frame of the built map. Counters give the median and the
// worst run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tests/support/ShippedMap1Scene.h"
#include "world/DataManager.h"
#include "world/FileSystemManager.h"
#include "world/ModelManager.h"

namespace {

using Clock = std::chrono::steady_clock;

using Map1Scene = testsupport::ShippedMap1Scene;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_BuildMap1FromLayout(benchmark::State& state) {
    Map1Scene scene;
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    std::vector<double> runs, parses;
    size_t built = 0;
    for (auto _ : state) {
        scene.Clear();
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(FileSystemManager::GetInstance().GetMapData("Map1"));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(DataManager::Instance().LoadMapItemData("Map1", false));
        auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
        runs.push_back(std::chrono::duration<double>(t2 - t1).count());
        parses.push_back(std::chrono::duration<double>(t1 - t0).count());
        built = scene.Built();
        scene.Step();
    }
    state.counters["median_ms"] = Median(runs) * 1e3;
    state.counters["worst_ms"] = *std::max_element(runs.begin(), runs.end()) * 1e3;
    state.counters["parse_median_ms"] = Median(parses) * 1e3;
    state.counters["objects"] = static_cast<double>(built);
}
BENCHMARK(BM_BuildMap1FromLayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// One frame of the built map 1 as the map scene runs it (scene driver, scene builder, placed
// models, cable cars, navigation surface, camera, shadows): everything but the characters.
void BM_FrameOfBuiltMap1(benchmark::State& state) {
    Map1Scene scene;
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    std::vector<double> frames;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.Step();
        auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        frames.push_back(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["median_us"] = Median(frames) * 1e6;
    state.counters["worst_us"] = *std::max_element(frames.begin(), frames.end()) * 1e6;
    state.counters["objects"] = static_cast<double>(scene.Built());
}
BENCHMARK(BM_FrameOfBuiltMap1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(4000);

}  // namespace
