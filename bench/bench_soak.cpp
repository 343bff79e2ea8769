// Two game days on the shipped map 1 with its own population, as the map 1 day tests play them
// (logged in over the scripted game server, the login snapshot's regions built; the population
// manager, staff and vehicle spawner at work): the wall time and resident memory of every game
// hour, and how each hour of the second day compares with the same hour of the first. A game that
// grows with game time (objects, lists, subscriptions, pools) shows here as hours that get dearer
// and memory that keeps rising.
//
// Far too long for the test suite: run by hand from a release build. The counters:
// "worst_hour_ratio" is the largest wall time of a second-day hour over the same first-day hour,
// "rss_growth_MB" the resident memory at the end of the second day less that at the end of the
// first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

void ResetCharacters() {
    PointManager::OnDispose();
    Area::ResetForMapEnd();
    NewAIAssetLoad::ResetForTests();
    NPCManager::ResetForTests();
    Define::ResetForTests();
    AIFactory::QueueDic.clear();
}

struct Hour {
    double seconds = 0;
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

void BM_MapOneTwoGameDays(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Hour> hours;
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
                state.SkipWithError(session.Error().c_str());
                break;
            }
            session.server.Reply("9998", {{"a003", "39320"}});             // the heartbeat
            session.server.Reply("703d", {{"a00a", "28733", "0", "0"}});  // the special market
            testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
            NewAIAssetLoad::Init();
            auto start = Clock::now();
            if (!session.LoadMap1(bus, true)) {
                state.SkipWithError("map 1 did not open logged in");
                break;
            }
            engine::Random::Seed(20261228);
            auto& clock = GlobalDataManater::Instance();
            clock.SetGameTime(6, 0);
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
                if (++minutes % 60 != 0) continue;
                const auto now = Clock::now();
                Hour h{std::chrono::duration<double>(now - start).count(), Megabytes(StatusKb("VmRSS")), People()};
                start = now;
                hours.push_back(h);
                std::printf("game hour %2zu: %7.2f s  %7.1f MB resident  %4d people\n", hours.size(), h.seconds,
                            h.residentMB, h.people);
                std::fflush(stdout);
            }
            ResetCharacters();
        }
        GlobalDataManater::DestroyInstance();
        Manager::ExcelDataHelper::Instance().SetExcelData(nullptr);
        if (hours.size() < 2 * kHoursADay) {
            state.SkipWithError("the map played fewer than two game days");
            break;
        }
        double worst = 0;
        for (int h = 0; h < kHoursADay; ++h)
            worst = std::max(worst, hours[kHoursADay + h].seconds / std::max(hours[h].seconds, 1e-9));
        state.counters["worst_hour_ratio"] = worst;
        state.counters["rss_growth_MB"] = hours.back().residentMB - hours[kHoursADay - 1].residentMB;
        state.counters["rss_end_MB"] = hours.back().residentMB;
        state.counters["peak_MB"] = Megabytes(StatusKb("VmHWM"));
    }
}
BENCHMARK(BM_MapOneTwoGameDays)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
