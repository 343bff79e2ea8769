// Navigation figures: building a map-sized mesh, and 1,000 agents walking it to random
// destinations beside the floor of moving 1,000 points along precomputed paths.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr float kMapSide = 200;
constexpr int kAgents = 1000;
constexpr double kFrame = 1.0 / 32;

// A negative area leaves the box without a NavArea component. Centers are local to the parent,
// which Map() leaves where it was created.
void Box(engine::SceneObject& parent, Vector3 center, Vector3 size, int area = -1) {
    engine::SceneObject& o = engine::SceneObject::Create("Box", &parent.transform());
    o.transform().SetLocalPosition(center);
    o.AddComponent<engine::BoxCollider>().size = size;
    if (area >= 0) o.AddComponent<engine::NavArea>().area = area;
}

// A 200 m square: ground, a grid of 10 x 10 blocks of buildings with lawns between them, and
// scattered props (benches, kiosks) that the agents walk around.
engine::NavSurface& Map() {
    engine::SceneObject& root = engine::SceneObject::Create("Map");
    auto& surface = root.AddComponent<engine::NavSurface>();
    // Centred half a metre down and 1 m thick, so the ground's top lies at y = 0, the height
    // RandomPoint uses.
    Box(root, {0, -0.5f, 0}, {kMapSide, 1, kMapSide});
    // The fixed seed gives every benchmark in a run the same map.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-3, 3);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            // Block centres run from -90 to 90 in steps of 20, so the outermost stand 10 m inside
            // the ground's edge.
            float x = -90 + 20.0f * static_cast<float>(i), z = -90 + 20.0f * static_cast<float>(j);
            // This picks 34 of the 100 blocks as lawns. The other 66 are buildings with sides of 7
            // to 13 m.
            if ((i + j) % 3 == 0)
                Box(root, {x, 0.0f, z}, {10, 0.01f, 10}, 5);  // a lawn
            else
                Box(root, {x, 2, z}, {10 + jitter(rng), 4, 10 + jitter(rng)});
            for (int k = 0; k < 3; ++k)
                Box(root, {x + 10 + jitter(rng), 0.5f, z + jitter(rng) * 2}, {1.5f, 1, 0.8f});
        }
    return surface;
}

// Stays 1 m inside the map's edge but may land in a building or prop, so callers have to try again
// when a point is refused.
Vector3 RandomPoint(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-kMapSide / 2 + 1, kMapSide / 2 - 1);
    return {d(rng), 0, d(rng)};
}

void BM_BuildMapMesh(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    engine::NavSurface& surface = Map();
    // Voxel size in millimetres: the default, and a coarser one.
    surface.voxelSize = static_cast<float>(state.range(0)) / 1000;
    for (auto _ : state) benchmark::DoNotOptimize(surface.BuildNavMesh());
    state.counters["polygons"] = surface.PolygonCount();
}
BENCHMARK(BM_BuildMapMesh)->Arg(125)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine is declared first, so it exists before the map and agents are made and is destroyed
// after the pointer list, which owns nothing.
struct Walkers {
    engine::Engine eng;
    std::vector<engine::NavAgent*> agents;
    std::mt19937 rng{11};

    Walkers() {
        Map();
        eng.Step(kFrame);  // builds the mesh
        for (int i = 0; i < kAgents; ++i) {
            auto& o = engine::SceneObject::Create("Walker");
            Vector3 at;
            for (;;) {
                // Sampling needs the mesh from the step above. The loop ends only on a hit, so
                // every walker starts at a sampled position.
                auto hit = engine::NavMesh::SamplePosition(RandomPoint(rng), 0.5f, 81);
                if (hit) {
                    at = hit->position;
                    break;
                }
            }
            o.transform().SetPosition(at);
            auto& a = o.AddComponent<engine::NavAgent>();
            a.speed = 2;
            a.angularSpeed = 1000;
            // Every fourth walker, 250 in all, gets 49 (1 + 16 + 32), the rest 81 (1 + 16 + 64).
            // Bit 5, the lawns' area number, is set only in 49.
            a.areaMask = i % 4 == 0 ? 49 : 81;
            agents.push_back(&a);
        }
        eng.Step(kFrame);
        for (auto* a : agents) NewDestination(*a);
    }

    void NewDestination(engine::NavAgent& a) {
        // The work is in the condition: it draws points until one is accepted. After 20 refusals
        // the agent is left as it is, and a later Redirect can try again.
        for (int tries = 0; tries < 20 && !a.SetDestination(RandomPoint(rng)); ++tries) {
        }
    }

    // What the game does between frames: a new destination for every agent that arrived.
    void Redirect() {
        for (auto* a : agents)
            if (!a->pathPending() && (!a->hasPath() || a->velocity() == Vector3{})) NewDestination(*a);
    }
};

void BM_AgentsWalking(benchmark::State& state) {
    engine::Log::SetStderr(false);
    Walkers w;
    // Two untimed game seconds (64 / 32) get the walkers under way before measuring.
    for (int f = 0; f < 64; ++f) {
        w.eng.Step(kFrame);
        w.Redirect();
    }
    double worst = 0, total = 0;
    long frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        w.eng.Step(kFrame);
        // Read before Redirect, so drawing new destinations stays out of the frame's time.
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        worst = std::max(worst, s);
        total += s;
        ++frames;
        w.Redirect();
    }
    // For example, 0.2 s over 2000 frames is 100 us a frame, or 100 ns for each of the 1000
    // agents.
    state.counters["ns_per_agent_frame"] = total / static_cast<double>(frames) / kAgents * 1e9;
    state.counters["worst_frame_ms"] = worst * 1e3;
}
BENCHMARK(BM_AgentsWalking)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The floor: 1,000 points moved along paths computed beforehand, by the same speed and frame.
void BM_PointsAlongPaths(benchmark::State& state) {
    engine::Log::SetStderr(false);
    std::vector<std::vector<Vector3>> paths;
    {
        // The inner scope destroys the engine and its agents before the timed loop; only the
        // collected corner lists outlive it.
        Walkers w;
        for (int f = 0; f < 64; ++f) w.eng.Step(kFrame);
        for (auto* a : w.agents) {
            auto c = a->corners();
            // A path needs two corners to have a leg to walk, so shorter ones are dropped.
            if (c.size() >= 2) paths.push_back(std::move(c));
        }
    }
    struct Point {
        // The point lies between corner leg and corner leg + 1 of its path.
        size_t path = 0, leg = 0;
        Vector3 at;
    };
    std::vector<Point> points(kAgents);
    for (size_t i = 0; i < points.size(); ++i) {
        // Fewer paths than points may have been kept, so points share them in turn; at least one
        // path is required.
        points[i].path = i % paths.size();
        points[i].at = paths[points[i].path][0];
    }
    // 2 m/s, the walkers' speed, over 1/32 s gives 0.0625 m a frame. Change both speeds together.
    const float step = 2.0f * static_cast<float>(kFrame);
    double worst = 0, total = 0;
    long frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (size_t i = 0; i < points.size(); ++i) {
            Point& p = points[i];
            const auto& path = paths[p.path];
            float left = step;
            // One step can pass several corners: with 0.0625 m left and a corner 0.02 m away, the
            // point reaches it and spends the other 0.0425 m on the next leg.
            while (left > 0) {
                if (p.leg + 1 >= path.size()) {  // at the end: take the next path
                    p.path = (p.path + 1) % paths.size();
                    p.leg = 0;
                    p.at = paths[p.path][0];
                    // Leaving the loop drops the rest of this step; it is also needed because the
                    // path reference still names the finished path.
                    break;
                }
                Vector3 to = path[p.leg + 1];
                float d = Vector3::Distance(p.at, to);
                // Taking d == left and d == 0 here means repeated corners are stepped over and the
                // division below always has d > left > 0.
                if (d <= left) {
                    p.at = to;
                    ++p.leg;
                    left -= d;
                } else {
                    p.at = p.at + (to - p.at) * (left / d);
                    left = 0;
                }
            }
        }
        // Marks the points as used, so the compiler cannot drop the moves being timed.
        benchmark::DoNotOptimize(points.data());
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        worst = std::max(worst, s);
        total += s;
        ++frames;
    }
    state.counters["ns_per_agent_frame"] = total / static_cast<double>(frames) / kAgents * 1e9;
    state.counters["worst_frame_ms"] = worst * 1e3;
}
// Same manual timing, unit and iteration count as BM_AgentsWalking, so the two can be compared
// directly.
BENCHMARK(BM_PointsAlongPaths)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
