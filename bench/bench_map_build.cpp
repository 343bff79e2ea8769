// Building map 1 from its shipped layout: the layout store parses "Map1" and the scene builder
// creates its regions, placed models, attached pieces and way points, in the scene "Level1"
// of the packed content; and one frame of the built map. Counters give the median and the
// worst run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameConfigs.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "startup/assets/AssetManager.h"
#include "world/DataManager.h"
#include "world/FileSystemManager.h"
#include "world/ModelManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Brindle::Asset::AssetLoadMode;

constexpr double kFrame = 1.0 / 32;

// The packed shipped content in a temporary folder, the layout store preloaded and "Level1"
// open and built once.
class Map1Scene {
public:
    Map1Scene() : dir_(fs::temp_directory_path() / ("resort-bench-map1-" + std::to_string(getpid()))) {
        engine::Log::SetStderr(false);
        fs::remove_all(dir_);
        engine::EngineSettings s;
        s.applicationData = (dir_ / "app").string();
        s.streamingAssets = (dir_ / "streaming").string();
        s.persistentData = (dir_ / "persistent").string();
        s.temporaryCache = (dir_ / "cache").string();
        engine_ = std::make_unique<engine::Engine>(s);
        engine::ContentPacker::Options o;
        o.contentDir = std::string(RESORT_SOURCE_DIR) + "/content";
        o.outDir = s.streamingAssets;
        o.builtinFile = (dir_ / "builtin.bundle").string();
        auto report = engine::ContentPacker::Pack(o);
        if (!report.ok) error_ = "packing content/: " + report.error;
        engine::BuiltinResources::Open(o.builtinFile);
        GameConfigs::LoadAssetMode = AssetLoadMode::LocalAssetBundler;
        Brindle::Asset::AssetManager::Instance().InitMode(AssetLoadMode::LocalAssetBundler, -120, 100);

        auto& store = DataManager::Instance();
        store.InitConfiguration();
        for (int i = 0; i < 1000 && store.NowLoadCount < store.AllLoadCount; ++i) engine_->Step(kFrame);
        if (!Brindle::Asset::AssetManager::Instance().LoadBundle<engine::Bundle>(GameConfigs::GetScenePath("Level1")) ||
            !engine_->Scenes().LoadScene("Level1")) {
            error_ = "no scene Level1 in the packed content";
            return;
        }
        engine_->RunFor(0.5, kFrame);
        if (!ModelManager::Instance || !ModelManager::Instance->EquipParent()) error_ = "Level1 has no scene builder";
    }
    ~Map1Scene() {
        ModelManager::Instance = {};
        DataManager::DestroyInstance();
        engine_.reset();
        engine::BuiltinResources::Close();
        fs::remove_all(dir_);
    }

    const std::string& Error() const { return error_; }
    // Everything the build made goes, so that the next build starts from the bare scene.
    void Clear() {
        ModelManager& builder = *ModelManager::Instance;
        for (const auto& child : builder.EquipParent()->gameObject().Children()) engine::SceneObject::Destroy(child.get());
        builder.CableCarList.clear();
        engine_->Step(kFrame);
    }
    void Settle() { engine_->Step(kFrame); }
    void Step() { engine_->Step(kFrame); }
    size_t Built() const { return ModelManager::Instance->EquipParent()->ChildCount(); }

private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    std::string error_;
};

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
        scene.Settle();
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
