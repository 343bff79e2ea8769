// Two game days on the shipped map 1 with its own population, as the map 1 day tests play them
// (logged in over the scripted game server, the login snapshot's regions built; the population
// manager, staff and vehicle spawner at work): the time and resident memory of every game hour,
// and how each hour of the second day compares with the same hour of the first. A game that
// grows with game time (objects, lists, subscriptions, pools) shows here as hours that get dearer
// and memory that keeps rising.
//
// An hour's cost is the processor time of the game's own (main) thread, not wall time: on a
// shared machine the wall time of one hour swings with what else runs. Processor time swings
// too (up to twice as much while a neighbour shares the core), in bursts, so the two days are
// played several times over (RESORT_SOAK_RUNS, 20 by default, five seconds each), each from a
// fresh map with the same seed, so that the runs play alike; every game minute keeps
// its least cost over the runs, and an hour costs the sum of its sixty minutes. Memory is that
// of the last run.
//
// Far too long for the test suite: run by hand from a release build. The counters:
// "worst_hour_ratio" is the largest cost of a second-day hour over the same first-day hour,
// "worst_wall_ratio" the same for wall time (for comparison), "rss_growth_MB" the resident
// memory at the end of the second day less that at the end of the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "characters/AIFactory.h"
#include "characters/Area.h"
#include "characters/NPCManager.h"
#include "characters/NewAIAssetLoad.h"
#include "characters/NewNPCBase.h"
#include "characters/PointManager.h"
#include "core/Define.h"
#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "startup/net/SocketManager.h"
#include "support/BusRecorder.h"
#include "support/PollUntil.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/core/CoreWorld.h"
#include "tests/world/Map1Session.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kHoursADay = 24;

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or 0.
long StatusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return 0;
}

double Megabytes(long kb) { return kb / 1024.0; }

// Processor seconds of the calling thread.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int Runs() {
    const char* text = std::getenv("RESORT_SOAK_RUNS");
    const int n = text ? std::atoi(text) : 20;
    return std::clamp(n, 1, 20);
}

void ResetCharacters() {
    PointManager::OnDispose();
    Area::ResetForMapEnd();
    NewAIAssetLoad::ResetForTests();
    NPCManager::ResetForTests();
    Define::ResetForTests();
    AIFactory::QueueDic.clear();
}

// The cost of one game minute.
struct Minute {
    double cpuSeconds = 0;  // of the main thread
    double seconds = 0;     // wall time
};

struct Hour {
    double cpuSeconds = 0;  // of the main thread
    double seconds = 0;     // wall time
    double residentMB = 0;
    int people = 0;  // those of the population manager at the hour's end: the day's own growth
};

int People() {
    engine::SceneObject* holder = engine::SceneObject::Find("NPCManager");
    NPCManager* manager = holder ? holder->GetComponent<NPCManager>() : nullptr;
    if (!manager) return 0;
    int n = 0;
    for (const auto& [id, npc] : manager->newCustomList) n += static_cast<bool>(npc);
    return n;
}

// Plays two game days from a fresh map 1; empty with `error` set when the map did not play them.
std::vector<Hour> PlayTwoDays(int run, std::vector<Minute>& minuteCosts, std::string& error) {
    std::vector<Hour> hours;
    minuteCosts.clear();
    {
        ResetCharacters();
        GlobalDataManater::DestroyInstance();
        Tutorial::TutorialManager::IsTutorial = false;
        Tutorial::TutorialManager::EnableTutorial = false;
        coretest::CoreWorld world;
        // Standard error stays readable; the log is still written to the capture.
        engine::Log::SetStderr(false);
        SocketManager* socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
        map1test::Map1Session session{world, *socket};
        if (!session.Error().empty()) {
            error = session.Error();
            return {};
        }
        session.server.Reply("9998", {{"a003", "39320"}});             // the heartbeat
        session.server.Reply("703d", {{"a00a", "28733", "0", "0"}});  // the special market
        testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
        NewAIAssetLoad::Init();
        if (!session.LoadMap1(bus, true)) {
            error = "map 1 did not open logged in";
            return {};
        }
        engine::Random::Seed(20261228);
        auto& clock = GlobalDataManater::Instance();
        clock.SetGameTime(6, 0);
        // The first hour counts from here: opening the map is not an hour's play.
        auto start = Clock::now();
        double cpuStart = ThreadSeconds();
        int lastTotal = clock.TotalMinutes(), minutes = 0;
        const long bound = static_cast<long>(4 * kHoursADay * 60 * GlobalDataManater::MinuteInterval / world.FrameTime());
        for (long f = 0; f < bound && hours.size() < 2 * kHoursADay; ++f) {
            // The capture of the harness's log would grow with the run: the frames' lines go.
            world.Log().Clear();
            world.Step();
            // A heartbeat that went out waits, on the wall clock and without a frame, for its
            // answer, so the day does not depend on the peer's speed.
            if (socket->m_requestHeart) testsupport::PollUntil([&] { return socket->QueuedLines() > 0; }, 10);
            const int total = clock.TotalMinutes();
            if (total == lastTotal) continue;
            lastTotal = total;
            const auto now = Clock::now();
            const double cpuNow = ThreadSeconds();
            minuteCosts.push_back({cpuNow - cpuStart, std::chrono::duration<double>(now - start).count()});
            start = now;
            cpuStart = cpuNow;
            if (++minutes % 60 != 0) continue;
            Hour h{0, 0, Megabytes(StatusKb("VmRSS")), People()};
            for (size_t m = minuteCosts.size() - 60; m < minuteCosts.size(); ++m) {
                h.cpuSeconds += minuteCosts[m].cpuSeconds;
                h.seconds += minuteCosts[m].seconds;
            }
            hours.push_back(h);
            std::printf("run %d, game hour %2zu: %6.3f s processor  %6.3f s wall  %7.1f MB resident  %4d people\n",
                        run, hours.size(), h.cpuSeconds, h.seconds, h.residentMB, h.people);
            std::fflush(stdout);
        }
        ResetCharacters();
    }
    GlobalDataManater::DestroyInstance();
    Manager::ExcelDataHelper::Instance().SetExcelData(nullptr);
    if (hours.size() < 2 * kHoursADay) {
        error = "the map played fewer than two game days";
        return {};
    }
    return hours;
}

void BM_MapOneTwoGameDays(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Hour> last;
        std::vector<Minute> least;  // each game minute's least cost over the runs
        std::string error;
        for (int run = 1; run <= Runs() && error.empty(); ++run) {
            std::vector<Minute> minutes;
            last = PlayTwoDays(run, minutes, error);
            if (!error.empty()) break;
            if (least.empty()) least.assign(minutes.size(), {1e9, 1e9});
            for (size_t m = 0; m < std::min(least.size(), minutes.size()); ++m) {
                least[m].cpuSeconds = std::min(least[m].cpuSeconds, minutes[m].cpuSeconds);
                least[m].seconds = std::min(least[m].seconds, minutes[m].seconds);
            }
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        std::vector<Hour> hours = last;
        for (size_t h = 0; h < hours.size(); ++h) {
            hours[h].cpuSeconds = hours[h].seconds = 0;
            for (size_t m = h * 60; m < (h + 1) * 60 && m < least.size(); ++m) {
                hours[h].cpuSeconds += least[m].cpuSeconds;
                hours[h].seconds += least[m].seconds;
            }
        }
        double worst = 0, worstWall = 0;
        for (int h = 0; h < kHoursADay; ++h) {
            const Hour& first = hours[h];
            const Hour& second = hours[kHoursADay + h];
            const double ratio = second.cpuSeconds / std::max(first.cpuSeconds, 1e-9);
            worst = std::max(worst, ratio);
            worstWall = std::max(worstWall, second.seconds / std::max(first.seconds, 1e-9));
            std::printf("hour %2d: least %6.3f s then %6.3f s processor (x%.2f), %6.3f s then %6.3f s wall\n", h + 1,
                        first.cpuSeconds, second.cpuSeconds, ratio, first.seconds, second.seconds);
        }
        std::fflush(stdout);
        state.counters["worst_hour_ratio"] = worst;
        state.counters["worst_wall_ratio"] = worstWall;
        state.counters["rss_growth_MB"] = hours.back().residentMB - hours[kHoursADay - 1].residentMB;
        state.counters["rss_end_MB"] = hours.back().residentMB;
        state.counters["peak_MB"] = Megabytes(StatusKb("VmHWM"));
    }
}
BENCHMARK(BM_MapOneTwoGameDays)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
