// Drawing one frame of map 1 as the desktop screen does (the world boxes through the view,
// then the canvases) with SDL's software renderer into a 1080 x 1920 picture, the default
// screen: the bare map, and the map as the window shows it in play, with characters about
// and the main screen over it (standing, and while the camera pans). Counters give the median
// and the worst frame and how often the kept world picture was redrawn; the window keeps 60
// frames a second while the median stays under 4 ms and the worst under 16 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "core/GameConfigs.h"
#include "desktop/FrameDrawer.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "startup/assets/AssetManager.h"
#include "engine/render/Screen.h"
#include "tests/support/ShippedMap1Scene.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Frames drawn into a 1080 x 1920 software picture, timed one by one; what changes between
// frames (characters walking, the camera panning) changes before each, untimed.
void DrawFrames(benchmark::State& state, const std::function<void(int)>& beforeFrame = {}) {
    const int width = 1080, height = 1920;
    engine::Screen::SetSize(width, height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::vector<double> frames;
    {
        desktop::FrameDrawer drawer(renderer);
        drawer.SetOutputFormat(surface->format->format);
        int frame = 0;
        for (auto _ : state) {
            if (beforeFrame) beforeFrame(frame++);
            auto t0 = Clock::now();
            drawer.Draw(width, height);
            SDL_RenderPresent(renderer);
            double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            state.SetIterationTime(seconds);
            frames.push_back(seconds);
        }
        state.counters["renderers"] = static_cast<double>(desktop::FrameDrawer::WorldRenderers().size());
        state.counters["world_redraws"] = static_cast<double>(drawer.WorldRedraws());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    if (frames.empty()) return;
    state.counters["median_ms"] = Median(frames) * 1e3;
    state.counters["worst_ms"] = *std::max_element(frames.begin(), frames.end()) * 1e3;
}

void BM_DrawMap1Frame(benchmark::State& state) {
    testsupport::ShippedMap1Scene map;
    if (!map.Error().empty()) {
        state.SkipWithError(map.Error().c_str());
        return;
    }
    DrawFrames(state);
}
BENCHMARK(BM_DrawMap1Frame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The window's frame in play: the map, 80 characters spread over it (bodies on a child of the
// object that walks, as the game's are) walking a step each frame, and the main screen's page.
// Panning, the camera moves a little every frame too, so the world is drawn anew each time.
bool SetUpPlay(testsupport::ShippedMap1Scene& map, std::vector<engine::SceneObject*>& walkers, benchmark::State& state) {
    if (!map.Error().empty()) {
        state.SkipWithError(map.Error().c_str());
        return false;
    }
    const char* kinds[] = {"tourist", "resident", "cleaner", "waiter", "Car"};
    for (int i = 0; i < 80; ++i) {
        auto& walker = engine::SceneObject::Create(std::string(kinds[i % 5]) + std::to_string(i));
        walker.transform().SetPosition({-30.0f + (i % 10) * 6.0f, 0, -30.0f + (i / 10) * 7.5f});
        walker.AddComponent<engine::NavAgent>().SetEnabled(false);
        auto& body = engine::SceneObject::Create("Mesh", &walker.transform()).AddComponent<engine::Renderer>();
        body.localBounds = {{0, 0.6f, 0}, {0.5f, 1.2f, 0.35f}};
        walkers.push_back(&walker);
    }
    if (!Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("uiMainInterface"))) {
        state.SkipWithError("no main screen template");
        return false;
    }
    for (int i = 0; i < 4; ++i) map.Step();
    return true;
}

void Walk(const std::vector<engine::SceneObject*>& walkers, int frame) {
    const float step = (frame % 40 < 20 ? 0.05f : -0.05f);
    for (engine::SceneObject* w : walkers) {
        engine::Vector3 p = w->transform().Position();
        w->transform().SetPosition({p.x + step, p.y, p.z});
    }
}

void BM_DrawMap1WindowFrame(benchmark::State& state) {
    testsupport::ShippedMap1Scene map;
    std::vector<engine::SceneObject*> walkers;
    if (!SetUpPlay(map, walkers, state)) return;
    DrawFrames(state, [&](int frame) { Walk(walkers, frame); });
}
BENCHMARK(BM_DrawMap1WindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_DrawMap1WindowFramePanning(benchmark::State& state) {
    testsupport::ShippedMap1Scene map;
    std::vector<engine::SceneObject*> walkers;
    if (!SetUpPlay(map, walkers, state)) return;
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) {
        state.SkipWithError("no main camera");
        return;
    }
    engine::Transform& eye = cam->gameObject().transform();
    const engine::Vector3 start = eye.Position();
    DrawFrames(state, [&](int frame) {
        Walk(walkers, frame);
        const float along = (frame % 60 < 30 ? frame % 30 : 30 - frame % 30) * 0.1f;
        eye.SetPosition({start.x + along, start.y, start.z});
    });
}
BENCHMARK(BM_DrawMap1WindowFramePanning)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
