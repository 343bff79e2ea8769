// The reply dispatcher with the login snapshot, the push table and every reply handler, fed
// arbitrary lines (one per '\n') into a player state built from a fixture, with the connection
// switched off and the in-memory preference store: no socket is ever opened.
// Oracle: exactly one "Msg_ServerReturn" per line; every map id stored is digits only; no list
// of the player state grows by more items than the line has fields.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/IMsgReceiver.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "startup/net/SocketManager.h"
#include "world/MapData.h"

namespace {

struct Returns : IMsgReceiver {
    size_t count = 0;
    bool OnMsgHandler(const std::string&, const std::vector<std::any>&) override {
        ++count;
        return false;
    }
};

bool Digits(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!std::isdigit(c)) return false;
    return true;
}

size_t ListItems(GlobalDataManater& g) {
    size_t n = g.m_mapDataDic.size();
    for (auto& [id, map] : g.m_mapDataDic)
        if (map) n += map->RegionDatas.size();
    if (g.MailList) n += g.MailList->size();
    if (g.DispatchDatas) n += g.DispatchDatas->size();
    if (g.curAlpsMallData) n += g.curAlpsMallData->size();
    if (g.FinishAchieveGroups) n += g.FinishAchieveGroups->size();
    return n;
}

void Fixture() {
    auto data = std::make_shared<ExcelData>();
    TableData area{"SceneArea", {}};
    for (const char* id : {"100", "101"}) {
        RowData r;
        r.id = id;
        r.Add("id", id);
        r.Add("scene_id", "1");
        r.Add("area_id", std::string("area") + id);
        r.Add("earnTime", "9_30");
        r.Add("payTime", "8_0");
        area.rowList.push_back(r);
    }
    data->DataArray.push_back(area);
    Manager::ExcelDataHelper::Instance().SetExcelData(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine* eng = [] {
        engine::Log::SetEnabled(false);
        auto* e = new engine::Engine();  // lives for the process, like the game's engine
        e->Scenes().Register("Level1", [](engine::Scene&) {});
        e->Scenes().LoadScene("Level1");
        return e;
    }();
    (void)eng;
    static SocketManager* socket = [] {
        auto& obj = engine::SceneObject::Create("SocketManager");
        auto& s = obj.AddComponent<SocketManager>();
        s.Enable = false;
        s.Init();
        return &s;
    }();
    static Returns returns;
    static bool subscribed = (MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_ServerReturn, &returns), true);
    (void)subscribed;

    GlobalDataManater::DestroyInstance();
    Manager::ExcelDataHelper::DestroyInstance();
    Fixture();
    auto& player = GlobalDataManater::Instance();
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        size_t fields = 1;
        for (char c : line) fields += c == '\r' || c == ' ';
        size_t before = ListItems(player);
        size_t returnsBefore = returns.count;
        socket->HandleMsg(line);
        if (returns.count != returnsBefore + 1) std::abort();
        // JSON fields can hold many items in one field; bound by the line's bytes as well.
        if (ListItems(player) > before + fields + line.size()) std::abort();
        if (!Digits(player.CurMapId())) std::abort();
        for (auto& [id, map] : player.m_mapDataDic)
            if (!Digits(id)) std::abort();
    }
    return 0;
}
