// Characters at work on the shipped map 1: one simulated frame with 0, 200 and 1,000 guests,
// on the map opened as a player opens it (logged in over the scripted game server, the owned
// regions built on the navigation mesh, the HUD up). The population manager runs its own
// schedule, staff and managers; the benchmark brings the guests up to the count through the
// manager's group creation on the map's own guest rows (tourists and residents in turn, at the
// born point) and holds it there, between frames, as those who are done leave. The vehicle
// spawner runs beside it with whatever car rows the map has.
//
// After a minute in which they spread over the map, each timed iteration is one frame. The 0
// run is the map's own floor (staff, HUD, spawners); the engine's navigation floor for 1,000 bare
// walkers is in bench_nav. "walking" counts those whose agent moved, "left_per_frame" the guests
// replaced per frame, "log_lines_per_frame" what a frame logged. A map this small is full long
// before 200: most guests wait their turn (the cable car's list, the tables, the deck chairs,
// the front desk's line), so few walk at any time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "characters/AIAction.h"
#include "characters/AIActionTable.h"
#include "characters/AIFactory.h"
#include "characters/Area.h"
#include "characters/NPCManager.h"
#include "characters/NPCPointType.h"
#include "characters/NewAIAssetLoad.h"
#include "characters/NewNPCBase.h"
#include "characters/PointManager.h"
#include "core/Define.h"
#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "startup/net/SocketManager.h"
#include "support/BusRecorder.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/core/CoreWorld.h"
#include "tests/world/Map1Session.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kWarmUpSeconds = 60;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The player-state harness of the map 1 tests: the connection's scene object. The world's end
// resets the process-wide state, so that each run starts as the first.
struct PlayerState {
    SocketManager* socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
};

class LoggedInMap1 {
public:
    LoggedInMap1() {
        if (!session_.Error().empty()) {
            error_ = session_.Error();
            return;
        }
        session_.server.Reply("9998", {{"a003", "39320"}});             // the heartbeat
        session_.server.Reply("703d", {{"a00a", "28733", "0", "0"}});  // the special market
        testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
        NewAIAssetLoad::Init();
        if (!session_.LoadMap1(bus, true)) {
            error_ = "map 1 did not open logged in";
            return;
        }
        for (int i = 0; i < 2000 && NewAIAssetLoad::bodyList.empty(); ++i) world_.Step();
        engine::SceneObject* holder = engine::SceneObject::Find("NPCManager");
        manager_ = holder ? holder->GetComponent<NPCManager>() : nullptr;
        if (!manager_ || NewAIAssetLoad::bodyList.empty()) {
            error_ = "map 1 has no population manager or no bodies";
            return;
        }
        for (const RowData* row : manager_->curSceneFactoryList)
            if (Tables().GetValue(row, "npc_type") == "tourist") groups_.push_back({NewNPCType::tourist, row});
        for (const RowData* row : manager_->curRefreshResidentList) groups_.push_back({NewNPCType::resident, row});
        if (groups_.empty()) error_ = "map 1 has no guest rows";
        // By day, when guests come and the rows' day conditions hold.
        GlobalDataManater::Instance().SetGameTime(9, 0);
    }
    const std::string& Error() const { return error_; }

    // One frame; the log of the frame before is dropped.
    void Step() {
        world_.Log().Clear();
        world_.Step();
    }
    size_t LogLines() { return world_.Log().Entries().size(); }

    int Guests() const {
        int n = 0;
        for (const auto& [id, npc] : manager_->newCustomList)
            if (npc) n += npc->curNpcType == NewNPCType::tourist || npc->curNpcType == NewNPCType::resident;
        return n;
    }
    int Live() const {
        int n = 0;
        for (const auto& [id, npc] : manager_->newCustomList) n += static_cast<bool>(npc);
        return n;
    }
    // Those whose agent moves this frame.
    int Walking() const {
        int n = 0;
        for (const auto& [id, npc] : manager_->newCustomList) {
            if (!npc) continue;
            const auto* agent = npc->gameObject().GetComponent<engine::NavAgent>();
            n += agent && agent->enabled() && agent->velocity() != engine::Vector3{};
        }
        return n;
    }
    int Vehicles() {
        int n = 0;
        if (engine::Scene* scene = world_.Engine().Scenes().ActiveScene())
            for (engine::SceneObject* root : scene->RootObjects()) n += root->GetComponent<AIAction>() != nullptr;
        return n;
    }

    // Brings the guests up to the count: one group of a guest row at a time, as the manager's
    // spawn tick makes it. Returns the number made.
    int FillTo(int count) {
        int made = 0;
        for (int guests = Guests(), tries = 0; guests < count && tries < count; ++tries) {
            const Group& g = groups_[next_++ % groups_.size()];
            const auto roles = NPCManager::GetRefreshNPCType(Tables().GetValue(g.row, "role_type"));
            const RowData* action = AIActionTable::GetActionRow(Tables().GetValue(g.row, "action_id"));
            engine::SceneObject* born =
                PointManager::GetMovePointTran("born_area", static_cast<int>(NPCPointType::BornPoint));
            manager_->NewFormTheCompany(g.type, born, action, roles, false, true, "");
            const int now = Guests();
            made += now - guests;
            guests = now;
        }
        return made;
    }

private:
    struct Group {
        NewNPCType type;
        const RowData* row;
    };
    static const Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }

    coretest::CoreWorld world_;
    PlayerState player_;
    map1test::Map1Session session_{world_, *player_.socket};
    NPCManager* manager_ = nullptr;
    std::vector<Group> groups_;
    size_t next_ = 0;
    std::string error_;
};

// Out of line, so that a profiler can collect the timed frames alone.
[[gnu::noinline]] void TimedFrame(LoggedInMap1& map) { map.Step(); }

void BM_Map1FrameWithCharacters(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LoggedInMap1 map;
    if (!map.Error().empty()) {
        state.SkipWithError(map.Error().c_str());
        return;
    }
    // From the same draws on, however many frames the login took on the wall clock.
    engine::Random::Seed(20261228);
    const int warmUp = static_cast<int>(kWarmUpSeconds * 32);
    for (int f = 0; f < warmUp; ++f) {
        if (count > 0) map.FillTo(count);
        map.Step();
    }
    std::vector<double> frames;
    double liveSum = 0, guestSum = 0, walkingSum = 0, vehicleSum = 0, replaced = 0, logLines = 0;
    for (auto _ : state) {
        if (count > 0) replaced += map.FillTo(count);
        liveSum += map.Live();
        guestSum += map.Guests();
        walkingSum += map.Walking();
        vehicleSum += map.Vehicles();
        auto t0 = Clock::now();
        TimedFrame(map);
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        frames.push_back(s);
        logLines += static_cast<double>(map.LogLines());
    }
    const double n = static_cast<double>(frames.size());
    const double median = Median(frames);
    const double live = liveSum / n;
    state.counters["median_frame_us"] = median * 1e6;
    state.counters["worst_frame_ms"] = *std::max_element(frames.begin(), frames.end()) * 1e3;
    state.counters["live"] = live;
    state.counters["guests"] = guestSum / n;
    state.counters["walking"] = walkingSum / n;
    state.counters["vehicles"] = vehicleSum / n;
    state.counters["left_per_frame"] = replaced / n;
    state.counters["log_lines_per_frame"] = logLines / n;
    if (live > 0) state.counters["ns_per_character_frame"] = median / live * 1e9;
}
BENCHMARK(BM_Map1FrameWithCharacters)
    ->Arg(0)
    ->Arg(200)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);

}  // namespace
