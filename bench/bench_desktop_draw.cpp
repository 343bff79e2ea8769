// Drawing one frame of map 1 as the desktop screen does (the world boxes through the view,
// then the canvases) with SDL's software renderer into a 1080 x 1920 picture, the default
// screen. Counters give the median and the worst frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "desktop/FrameDrawer.h"
#include "engine/render/Screen.h"
#include "tests/support/ShippedMap1Scene.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_DrawMap1Frame(benchmark::State& state) {
    testsupport::ShippedMap1Scene map;
    if (!map.Error().empty()) {
        state.SkipWithError(map.Error().c_str());
        return;
    }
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
        for (auto _ : state) {
            auto t0 = Clock::now();
            drawer.Draw(width, height);
            SDL_RenderPresent(renderer);
            double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            state.SetIterationTime(seconds);
            frames.push_back(seconds);
        }
        state.counters["renderers"] = static_cast<double>(desktop::FrameDrawer::WorldRenderers().size());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    state.counters["median_ms"] = Median(frames) * 1e3;
    state.counters["worst_ms"] = *std::max_element(frames.begin(), frames.end()) * 1e3;
}
BENCHMARK(BM_DrawMap1Frame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
