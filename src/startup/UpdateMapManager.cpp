/*
 * A map switch runs in two halves: ChangeScene notes the target and checks its assets, and
 * UpdateFinish sends the request that the map's state calls for. Between them may lie a download,
 * whose messages reach OnMsgHandler and are passed to the window. The target travels in m_mapId,
 * since UpdateFinish takes no argument. The window object is rebuilt around m_uiPanel for each
 * call, so that panel is the state which lasts between them.
 */
#include "startup/UpdateMapManager.h"

#include <nlohmann/json.hpp>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "hud/ServiceUpManage.h"
#include "startup/LoadingHubWindow.h"
#include "startup/MapDownloadWindow.h"
#include "startup/UpdateManager.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdManager.h"
#include "world/MapData.h"

namespace {

// Maps from 100 on are activity maps: their requests name the activity, not the map.
constexpr int kFirstActivityMap = 100;

// Gives -1 when there is no hud; UpdateFinish turns the result into text, so an activity map's
// request then carries "-1".
int CurActivity() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud ? hud->curActivity : -1;
}

}  // namespace

void UpdateMapManager::ChangeScene(const std::string& mapId) {
    m_mapId = mapId;
    // In the other load modes there are no bundles to check, so the switch finishes within this
    // call.
    if (GameConfigs::LoadAssetMode != Brindle::Asset::AssetLoadMode::AssetBundler) {
        UpdateFinish();
        return;
    }
    LoadingHubWindow::Instance().Show();
    // The answer arrives through a callback: a size above 0 waits for the player at the window,
    // exactly 0 goes straight on.
    UpdateManager::Instance().CheckLevelAssets(mapId, [this](float size) {
        LoadingHubWindow::Instance().Hide();
        if (size > 0) ShowAssetUI(size);
        else if (size == 0) UpdateFinish();
        // Below 0 the asset list could not be fetched: the switch is dropped.
    });
}

void UpdateMapManager::ShowAssetUI(float size) {
    engine::Log::Info("map " + m_mapId + " needs " + MapDownloadWindow::SizeText(size) + " of level assets");
    MapDownloadWindow window(m_uiPanel);
    window.ShowAssetUI(size, this);
    // The window may have created its panel during the call; keeping it here lets the later calls
    // work on the same one.
    m_uiPanel = window.m_uiPanel;
}

void UpdateMapManager::DownloadAsset() { MapDownloadWindow(m_uiPanel).DownloadAsset(); }

void UpdateMapManager::UpdateProgress(const std::string& curSize, const std::string& totalSize, int speed) {
    MapDownloadWindow(m_uiPanel).UpdateProgress(curSize, totalSize, speed);
}

bool UpdateMapManager::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    // The window judges the message, and true from it means the switch can go on.
    if (MapDownloadWindow(m_uiPanel).OnMsg(msgName, args)) UpdateFinish();
    return false;
}

void UpdateMapManager::UpdateFinish() {
    engine::Log::Info("UpdateFinish updateMap");
    auto& bus = MsgDispatcher::GetInstance();
    // Must come off before the next switch, or later download messages would still reach this
    // object. Switches that needed no download pass here too.
    bus.UnSubscribe(GameEvents::Msg_DownloadProgress, this);
    bus.UnSubscribe(GameEvents::Msg_DownloadFinish, this);
    auto& player = GlobalDataManater::Instance();
    // Taken before the request goes out, while the current map is still the one being left.
    player.PrevMapId = player.CurMapId();
    const bool unlocked = player.GetMapData(m_mapId)->IsUnLock;
    const bool activity = ExtensionString::ToInt(m_mapId) >= kFirstActivityMap;
    const std::string target = activity ? std::to_string(CurActivity()) : m_mapId;
    // Two facts pick the request. Map "3", still locked, gives {"7020", "3"}; map "100", unlocked
    // while the current activity is 7, gives {"706d", "7"}.
    const char* request = unlocked ? (activity ? "706d" : "702d") : (activity ? "7060" : "7020");
    if (SocketManager* socket = SocketManager::instance.Get()) socket->SendMsg({request, target});
    else engine::Log::Error("UpdateMapManager: no connection to send " + std::string(request) + " on");
    // The event is tracked for the first locked map requested on this device; the stored key keeps
    // later ones out, even after a restart.
    if (unlocked || engine::Prefs::HasKey("FirstMapUnlock")) return;
    engine::Prefs::SetInt("FirstMapUnlock", 1);
    const std::string sceneName = Manager::ExcelDataHelper::Instance().GetValue("Scene", m_mapId, "name");
    nlohmann::ordered_json data = {{"map", LocalizationManager::Instance().GetExcelValue("Launguage", "name", sceneName)}};
    if (AdManager* ads = AdManager::instance.Get()) ads->TrackEvent("mapUnlock", data.dump());
}
