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
    engine::Ref<engine::SceneObject> m_uiPanel;

    void ChangeScene(const std::string& mapId);
    void UpdateFinish();
    // Shows the map download window for a download of that many megabytes; the switch
    // continues when the downloads end.
    void ShowAssetUI(float size);
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;
};
