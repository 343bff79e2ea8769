// The grid region editor on a 100 x 100 grid: one cell pick (the picker's ray cast through the
// mouse and the click on the hit cell) and a 1,000-cell region fill (a hold painting 1,000
// cells, then saving them as a region, which repaints every saved cell). Counters give the
// median and the worst of the timed runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "devtools/DrawMeshMain.h"
#include "devtools/SelectionObject.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSide = 100;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void Report(benchmark::State& state, const std::vector<double>& runs) {
    state.counters["median_us"] = Median(runs) * 1e6;
    state.counters["worst_us"] = *std::max_element(runs.begin(), runs.end()) * 1e6;
}

// The editor scene's objects with a built 100 x 100 grid under a camera that sees all of it.
struct GridScene {
    engine::Engine eng;
    SelectionObject* picker = nullptr;
    DrawMeshMain* editor = nullptr;
    engine::Camera* camera = nullptr;

    GridScene() {
        engine::Screen::SetSize(1000, 1000);
        engine::Engine::DeferAwake defer;
        auto& cam = engine::SceneObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({49.5f, 100, 49.5f});
        cam.transform().SetRotation(engine::Quaternion::LookRotation({0, -1, 0.0001f}));
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 52;
        auto& all = engine::SceneObject::Create("AllItem");
        for (const char* name : {"MeshParent", "GridParent", "EquipParent", "SelectParent", "MoveParent"})
            engine::SceneObject::Create(name, &all.transform());
        picker = &engine::SceneObject::Create("SelectionObject").AddComponent<SelectionObject>();
        editor = &engine::SceneObject::Create("DrawMeshManager").AddComponent<DrawMeshMain>();
        editor->meshObject = engine::DocumentAsset::Parse("Cell", R"({"kind": "template", "root": {
          "name": "Cell", "tag": "Mesh", "components": [
            {"type": "Renderer", "fields": {"localBounds": [[0, 0, 0], [1, 0.1, 1]]}},
            {"type": "BoxCollider", "fields": {"size": [1, 0.1, 1]}}]}})");
        editor->mapObject = engine::DocumentAsset::Parse("Ground", R"({"kind": "template", "root": {
          "name": "Ground", "tag": "Map", "components": [{"type": "Renderer"}]}})");
        editor->noSelectMat = std::make_shared<engine::Material>("cc2019", "plain");
        editor->selectMat = std::make_shared<engine::Material>("cc2019", "select");
        editor->sceneLength = editor->sceneWidth = std::to_string(kSide);
    }
    void Build() {
        eng.Step(1.0 / 32);
        editor->CreationMesh(0, 0);
        editor->CreationMap(0, 0);
        eng.Step(1.0 / 32);
    }
    engine::SceneObject& Cell(int x, int z) {
        return engine::SceneObject::Find("AllItem/MeshParent")->transform().GetChild(x * kSide + z)->gameObject();
    }
    engine::Vector3 ScreenOf(int x, int z) { return camera->WorldToScreenPoint({float(x), 0, float(z)}); }
};

// The picker's work for one press: the ray through the mouse, the tag test and the click, for
// cells spread over the grid; with `newFrame` each pick is the first query of a new frame.
void TimePicks(benchmark::State& state, bool newFrame) {
    engine::Log::SetStderr(false);
    GridScene scene;
    scene.Build();
    if (newFrame) scene.picker->SetEnabled(false);
    std::vector<double> runs;
    int i = 0;
    for (auto _ : state) {
        const int x = (i * 37) % kSide, z = (i * 61) % kSide;
        const engine::Vector3 mouse = scene.ScreenOf(x, z);
        ++i;
        if (newFrame) scene.eng.Step(1.0 / 32);
        auto t0 = Clock::now();
        auto hit = engine::Physics::Raycast(scene.camera->ScreenPointToRay(mouse));
        engine::SceneObject* cell = hit ? hit->object.Get() : nullptr;
        if (cell && cell->CompareTag("Mesh")) scene.editor->SceneGUI(*cell);
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (cell != &scene.Cell(x, z)) {
            state.SkipWithError("the ray missed the cell under the mouse");
            return;
        }
        state.SetIterationTime(s);
        runs.push_back(s);
    }
    Report(state, runs);
}

void BM_GridCellPick(benchmark::State& state) { TimePicks(state, false); }
BENCHMARK(BM_GridCellPick)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The same pick as the first query of a new frame, as the picker's frame update makes it:
// the ray cast also checks every collider for moves and shape changes since the last frame.
// The picker's own update is held back so that the timed cast is the frame's first.
void BM_GridCellPickNewFrame(benchmark::State& state) { TimePicks(state, true); }
BENCHMARK(BM_GridCellPickNewFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

// A hold painting 1,000 cells (ten rows of a hundred), then the region save and repaint.
void BM_GridRegionFill(benchmark::State& state) {
    engine::Log::SetStderr(false);
    GridScene scene;
    scene.Build();
    std::vector<engine::SceneObject*> cells;
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < kSide; ++z) cells.push_back(&scene.Cell(x, z));
    scene.editor->saveName = "room0";
    std::vector<double> runs;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (engine::SceneObject* c : cells) scene.editor->OnMouseHold(*c);
        scene.editor->SaveRegion();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (scene.editor->meshLish.size() != cells.size()) {
            state.SkipWithError("the region does not hold the painted cells");
            return;
        }
        state.SetIterationTime(s);
        runs.push_back(s);
    }
    Report(state, runs);
}
BENCHMARK(BM_GridRegionFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
