// Characters at work on the shipped map 1: one simulated frame with 0, 200 and 1,000 people
// made by the scene's population manager on the shipped first rows of tourists and residents,
// after they have walked for a while. The 0 run is the map's own floor; the engine's floor for
// 1,000 bare walkers is in bench_nav. "walking" and "left_per_frame" say what the people did:
// in this scene, opened without a signed-in player, the born point lies off the guests' part of
// the navigation mesh, so they take no path and most leave again at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "characters/NPCManager.h"
#include "characters/NPCPointType.h"
#include "characters/NewAIAssetLoad.h"
#include "characters/NewNPCBase.h"
#include "characters/PointManager.h"
#include "core/ExcelDataHelper.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "tests/support/ShippedMap1Scene.h"

namespace {

using Clock = std::chrono::steady_clock;
using Map1Scene = testsupport::ShippedMap1Scene;

constexpr double kWarmUpSeconds = 20;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int Live(const NPCManager& m) {
    int n = 0;
    for (const auto& [id, npc] : m.newCustomList) n += static_cast<bool>(npc);
    return n;
}

// Those whose agent moves this frame: people who are not stuck or all standing in a queue.
int Walking(const NPCManager& m) {
    int n = 0;
    for (const auto& [id, npc] : m.newCustomList) {
        if (!npc) continue;
        const auto* agent = npc.Get()->gameObject().GetComponent<engine::NavAgent>();
        n += agent && agent->enabled() && agent->velocity() != engine::Vector3{};
    }
    return n;
}

// Brings the population up to the count: tourists and residents in turn, each on its own on
// the first row of its kind, at a born point of the map.
int FillTo(NPCManager& m, int count) {
    const RowData* tourist = Manager::ExcelDataHelper::Instance().GetRow("HotelAIAction", "1020");
    const RowData* resident = Manager::ExcelDataHelper::Instance().GetRow("HotelAIAction", "1001");
    const int born = static_cast<int>(NPCPointType::BornPoint);
    int made = 0;
    for (int live = Live(m), i = 0; live < count && i < 4 * count; ++i) {
        const bool isTourist = (live + i) % 2 == 0;
        engine::SceneObject* point = PointManager::GetMovePointTranWhetherOrNotUse("born_area", born);
        if (m.NewEntrance(isTourist ? NewNPCType::tourist : NewNPCType::resident, point, isTourist ? tourist : resident,
                          "1", "1", 1, false, false, "")) {
            ++live;
            ++made;
        }
    }
    return made;
}

void BM_Map1FrameWithCharacters(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Map1Scene scene;
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    NewAIAssetLoad::Init();
    for (int i = 0; i < 2000 && NewAIAssetLoad::bodyList.empty(); ++i) scene.Step();
    engine::SceneObject* holder = engine::SceneObject::Find("NPCManager");
    NPCManager* manager = holder ? holder->GetComponent<NPCManager>() : nullptr;
    if (!manager || NewAIAssetLoad::bodyList.empty() ||
        !PointManager::GetMovePointTranWhetherOrNotUse("born_area", static_cast<int>(NPCPointType::BornPoint))) {
        state.SkipWithError("map 1 has no population manager, bodies or born point");
        return;
    }
    // Warm up: they walk off the born points and spread over the map; those who leave are
    // replaced, between frames, so the count holds.
    for (int f = 0; f < static_cast<int>(kWarmUpSeconds / Map1Scene::kFrame); ++f) {
        FillTo(*manager, count);
        scene.Step();
    }
    std::vector<double> frames;
    double liveSum = 0, walkingSum = 0, replaced = 0;
    for (auto _ : state) {
        replaced += FillTo(*manager, count);
        walkingSum += Walking(*manager);
        liveSum += Live(*manager);
        auto t0 = Clock::now();
        scene.Step();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        frames.push_back(s);
    }
    const double median = Median(frames);
    const double live = liveSum / static_cast<double>(frames.size());
    state.counters["median_frame_us"] = median * 1e6;
    state.counters["worst_frame_ms"] = *std::max_element(frames.begin(), frames.end()) * 1e3;
    state.counters["live"] = live;
    // Those who left during the timed frames (and were replaced between them), per frame.
    state.counters["left_per_frame"] = replaced / static_cast<double>(frames.size());
    state.counters["walking"] = walkingSum / static_cast<double>(frames.size());
    if (count > 0) state.counters["ns_per_character_frame"] = median / live * 1e9;
}
BENCHMARK(BM_Map1FrameWithCharacters)
    ->Arg(0)
    ->Arg(200)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);

}  // namespace
