// Opening the facilities window on its statistics tab on the shipped map 1, opened as a player
// opens it (logged in over the scripted game server, the owned regions built, the HUD up).
// Each iteration opens the window as the main screen's statistics button does and runs the
// frames until the statistics rows take clicks: the frame of the opening call, the window's
// first frame (its tab shows and the page fills its rows) and the rows' first frame. The
// window is closed again between iterations, untimed.
// Map 1's area rows that name no statistics category (no "showType") get one in turn, and an
// income group ("showCount"), so that the page lists every built instance as a map whose rows
// name them does; "categories_filled" counts those rows (0 once the shipped rows name theirs).
// Counters: the median and the worst of the three frames together and of the heaviest of
// them, and the rows the page listed. The same figures for the window opened on its staff tab
// and for the area panel of the built area with the most facility slots.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "hud/AreaEmployeeAttribute.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "facilities/FacilitiesManagement.h"
#include "facilities/GoodsProperty.h"
#include "facilities/StatisticalDataPage.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "startup/net/SocketManager.h"
#include "support/BusRecorder.h"
#include "tests/core/CoreWorld.h"
#include "tests/world/Map1Session.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct PlayerState {
    SocketManager* socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
};

class Map1Hud {
public:
    Map1Hud() {
        if (!session_.Error().empty()) {
            error_ = session_.Error();
            return;
        }
        engine::Screen::SetSize(1080, 1920);
        session_.server.Reply("9998", {{"a003", "39320"}});
        session_.server.Reply("703d", {{"a00a", "28733", "0", "0"}});
        testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
        if (!session_.LoadMap1(bus, false)) {
            error_ = "map 1 did not open logged in";
            return;
        }
        for (int i = 0; i < 2000; ++i) {
            hud_ = ServiceUpManage::instance.Get();
            if (hud_ && hud_->uiMainInterface && hud_->isKeyDown) break;
            hud_ = nullptr;
            world_.Step();
        }
        if (!hud_) error_ = "map 1's HUD did not come up";
        world_.Step(3);
    }
    ~Map1Hud() {
        ServiceUpManage::instance.Reset();
        UiMainInterface::instance.Reset();
    }
    const std::string& Error() const { return error_; }
    ServiceUpManage& Hud() { return *hud_; }

    // Gives the map's area rows without a statistics category one in turn; the rows changed.
    int FillCategories() {
        auto& tables = Manager::ExcelDataHelper::Instance();
        if (!tables.excelData()) return 0;
        auto data = std::make_shared<ExcelData>(*tables.excelData());
        const std::string map = GlobalDataManater::Instance().CurMapId();
        int filled = 0;
        for (TableData& table : data->DataArray) {
            if (table.filename != "SceneArea") continue;
            for (RowData& row : table.rowList) {
                const std::string* scene = row.GetValue("scene_id");
                if (!scene || *scene != map || row.GetValue("showType")) continue;
                row.Add("showType", std::to_string(1 + filled % 4));
                if (!row.GetValue("showCount")) row.Add("showCount", std::to_string(1 + filled % 3));
                ++filled;
            }
        }
        if (filled == 0) return 0;
        tables.SetExcelData(data);
        for (const auto& [name, record] : hud_->areaEmployeeAttribute) {
            if (!record) continue;
            const RowData* area = tables.GetRow("SceneArea", std::vector<std::string>{"area_id", name, "scene_id", map});
            record->statisticsShowType = ExtensionString::ToInt(tables.GetValue(area, "showType"));
        }
        return filled;
    }
    void Step() { world_.Step(); }
    void ClearLog() { world_.Log().Clear(); }

private:
    coretest::CoreWorld world_;
    PlayerState player_;
    map1test::Map1Session session_{world_, *player_.socket};
    ServiceUpManage* hud_ = nullptr;
    std::string error_;
};

// Out of line, so that a profiler can collect the timed part alone.
[[gnu::noinline]] void OpenFrame(Map1Hud& map) {
    map.Hud().FacilitiesManagementInit(true, "");
    map.Step();
}

[[gnu::noinline]] void OpenEmployeeFrame(Map1Hud& map) {
    map.Hud().FacilitiesManagementInit(false, "");
    if (FacilitiesManagement* window = map.Hud().facilitiesManagement.Get()) window->OnClickDown("EmployeePageButton");
    map.Step();
}

[[gnu::noinline]] void OpenAreaFrame(Map1Hud& map, const std::string& area) {
    map.Hud().GoodsPropertyInit(area, {}, -1);
    map.Step();
}

// Times `open` (the opening frame) and the two frames after it, then runs `close` untimed; the
// iteration's figures go to `totals` and `heaviest`. False once `opened` says nothing opened.
template <typename Open, typename Opened, typename Close>
bool TimeOpening(benchmark::State& state, Map1Hud& map, std::vector<double>& totals, std::vector<double>& heaviest,
                 Open open, Opened opened, Close close) {
    map.ClearLog();
    double frames[3];
    auto t0 = Clock::now();
    open();
    auto t1 = Clock::now();
    map.Step();
    auto t2 = Clock::now();
    map.Step();
    auto t3 = Clock::now();
    frames[0] = std::chrono::duration<double>(t1 - t0).count();
    frames[1] = std::chrono::duration<double>(t2 - t1).count();
    frames[2] = std::chrono::duration<double>(t3 - t2).count();
    const double total = frames[0] + frames[1] + frames[2];
    state.SetIterationTime(total);
    totals.push_back(total);
    heaviest.push_back(*std::max_element(frames, frames + 3));
    if (!opened()) return false;
    close();
    map.Step();
    map.Hud().CanvasRecover();
    map.Hud().serviceType = ServiceType::nullPage;
    map.Step();
    return true;
}

void ReportFrames(benchmark::State& state, const std::vector<double>& totals, const std::vector<double>& heaviest) {
    state.counters["median_open_ms"] = Median(totals) * 1e3;
    state.counters["worst_open_ms"] = *std::max_element(totals.begin(), totals.end()) * 1e3;
    state.counters["median_heaviest_frame_ms"] = Median(heaviest) * 1e3;
    state.counters["worst_frame_ms"] = *std::max_element(heaviest.begin(), heaviest.end()) * 1e3;
}

// Runs an iteration of TimeOpening each, skipping with `failure` once nothing opened, and
// reports the frames; the iterations timed.
template <typename Open, typename Opened, typename Close>
size_t TimeOpenings(benchmark::State& state, Map1Hud& map, const std::string& failure, Open open, Opened opened,
                    Close close) {
    std::vector<double> totals, heaviest;
    for (auto _ : state) {
        if (!TimeOpening(state, map, totals, heaviest, open, opened, close)) {
            state.SkipWithError(failure.c_str());
            break;
        }
    }
    if (!totals.empty()) ReportFrames(state, totals, heaviest);
    return totals.size();
}

// False, with the benchmark skipped, when map 1 did not come up.
bool MapReady(benchmark::State& state, const Map1Hud& map) {
    if (map.Error().empty()) return true;
    state.SkipWithError(map.Error().c_str());
    return false;
}

void BM_OpenFacilitiesWindowOnStatistics(benchmark::State& state) {
    engine::Log::SetStderr(false);
    Map1Hud map;
    if (!MapReady(state, map)) return;
    const int filled = map.FillCategories();
    double rows = 0;
    const size_t timed = TimeOpenings(
        state, map, "the facilities window did not open", [&] { OpenFrame(map); },
        [&] { return bool(map.Hud().facilitiesManagement); },
        [&] {
            FacilitiesManagement* window = map.Hud().facilitiesManagement.Get();
            int listed = 0;
            if (auto* page = window->informationPage.size() > 3 && window->informationPage[3]
                                 ? window->informationPage[3]->gameObject().GetComponent<StatisticalDataPage>()
                                 : nullptr)
                for (int c = 0; c < StatisticalDataPage::kCategories; ++c)
                    listed += static_cast<int>(page->Rows(c).size());
            rows += listed;
            engine::SceneObject::Destroy(&window->gameObject());
        });
    if (timed == 0) return;
    state.counters["categories_filled"] = filled;
    state.counters["rows"] = rows / static_cast<double>(timed);
}
BENCHMARK(BM_OpenFacilitiesWindowOnStatistics)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The window opened on its staff tab, as its tab button does in the opening frame; "rows"
// counts the staff rows the tab listed.
void BM_OpenFacilitiesWindowOnEmployee(benchmark::State& state) {
    engine::Log::SetStderr(false);
    Map1Hud map;
    if (!MapReady(state, map)) return;
    double rows = 0;
    const size_t timed = TimeOpenings(
        state, map, "the facilities window did not open", [&] { OpenEmployeeFrame(map); },
        [&] { return bool(map.Hud().facilitiesManagement); },
        [&] {
            FacilitiesManagement* window = map.Hud().facilitiesManagement.Get();
            const engine::Transform* staffRows = window->RowParent(FacilitiesManagement::kEmployeeTab);
            rows += staffRows ? staffRows->ChildCount() : 0;
            engine::SceneObject::Destroy(&window->gameObject());
        });
    if (timed == 0) return;
    state.counters["rows"] = rows / static_cast<double>(timed);
}
BENCHMARK(BM_OpenFacilitiesWindowOnEmployee)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The area panel of the built area with the most facility slots, opened as a tap on the area
// opens it; the label names the area and "slots" counts its slots.
void BM_OpenLargestAreaPanel(benchmark::State& state) {
    engine::Log::SetStderr(false);
    Map1Hud map;
    if (!MapReady(state, map)) return;
    std::shared_ptr<MapData> data = GlobalDataManater::Instance().GetCurMapData();
    std::string area;
    size_t slots = 0;
    for (const auto& region : data ? data->RegionDatas : std::vector<std::shared_ptr<RegionData>>{})
        if (region && region->ItemDatas.size() > slots) {
            slots = region->ItemDatas.size();
            area = region->RegionName;
        }
    if (area.empty()) {
        state.SkipWithError("map 1 has no built area with slots");
        return;
    }
    if (TimeOpenings(state, map, "the area panel of " + area + " did not open", [&] { OpenAreaFrame(map, area); },
                     [&] { return bool(map.Hud().goodsProperty); },
                     [&] { engine::SceneObject::Destroy(&map.Hud().goodsProperty->gameObject()); }) == 0)
        return;
    state.counters["slots"] = static_cast<double>(slots);
    state.SetLabel(area);
}
BENCHMARK(BM_OpenLargestAreaPanel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
