#pragma once
// The map switch: makes sure the target map's level assets are present, then asks the server
// to unlock or enter the map. The server's answers make the map current and fire
// "Msg_changeScene"; the scene "ChangeScene" then loads the map's scene.
#include <any>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "core/Singleton.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class UpdateMapManager : public Brindle::Utils::Singleton<UpdateMapManager>, public IMsgReceiver {
public:
    std::string m_mapId;
    // The map download window under the scene's "Canvas"; empty until the first download of
    // the scene, and again once its scene has ended.
    engine::Ref<engine::SceneObject> m_uiPanel;

    void ChangeScene(const std::string& mapId);
    void UpdateFinish();
    // Shows the map download window for a download of that many megabytes; the switch
    // continues when the downloads end.
    void ShowAssetUI(float size);
    // The window's confirm: starts the downloads the level check has listed.
    void DownloadAsset();
    // Sizes as texts of megabyte numbers, the speed in kilobytes a second.
    void UpdateProgress(const std::string& curSize, const std::string& totalSize, int speed);
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;
};
