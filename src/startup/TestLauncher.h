#pragma once
// The start scene's driver from a cold start to the first map scene: sets the process-wide
// switches, starts the connection and the unpacking, and after the login runs the asset
// update, reloads changed tables, loads the font, preloads what every map scene needs while
// it reports progress, builds the map configuration and loads the current map's scene.
// It has no screen: the login screen shows what it announces on the bus.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameConfigs.h"
#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

class TestLauncher : public engine::Component, public IMsgReceiver {
public:
    // What the command line sets over the scene's settings; read when the launcher is
    // created (the mode) and on its first frame (the connection).
    struct StartOverrides {
        std::optional<Brindle::Asset::AssetLoadMode> mode;
        bool offline = false;
        std::string serverHost;  // empty: the connection's own server table
        int serverPort = 0;
    };
    static StartOverrides Overrides;

    Brindle::Asset::AssetLoadMode assetLoadMode = Brindle::Asset::AssetLoadMode::AssetBundler;
    bool LogEnable = true;
    bool ShowTutorial = false;
    bool BuildScene = false;
    bool Hot = false;

    int m_curLoadNum = 0;
    int m_totalLoadNum = 0;
    std::shared_ptr<engine::SceneLoadOperation> asyncOperation;
    float virtualNum = 0;
    std::vector<std::string> paths;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    void ConnectCallback(bool connected);
    void LoginCallback();
    void UpdateAssets();
    void UpdateFinish(bool isUpdateExcel);
    void LoadFont();
    void LoadAssets();
    void LoadCallback();

    // The font of a language: "Vietnamese", "Chinese", else the default.
    static std::string FontName(const std::string& languageName);
    // The preloads LoadAssets starts for a character table of that many rows.
    int PreloadCount(int characterRows) const { return 15 + characterRows + (BuildScene ? 1 : 0); }

private:
    // With the connection switched off no login reply brings the player state: the shipped
    // offline start state takes its place.
    void LoadOfflineState();
    void LoadMapScene();
    void FireProgress(int value, int fullScale);
    bool unpacked_ = false;
    bool loginWaiting_ = false;
    bool sceneStarted_ = false;
};
