#pragma once
// The start scene's screen while the game unpacks, logs in, updates and loads: the login
// panel (guest and member buttons), the download panel and the loading panel with a rotating
// game tip. What it shows is announced on the bus by the launcher, the updater and the
// connection; on its own it only starts the login once unpacking is over.
#include <any>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class LoginWindow : public engine::Component, public IMsgReceiver {
public:
    engine::Ref<engine::Button> m_guestBtn;
    engine::Ref<engine::Button> m_menberBtn;
    engine::Ref<engine::SceneObject> m_loginPanel;
    engine::Ref<engine::SceneObject> m_downloadPanel;
    engine::Ref<engine::Text> m_downloadTips;
    engine::Ref<engine::Slider> m_downloadSlider;
    engine::Ref<engine::Text> m_downloadProgress;
    engine::Ref<engine::SceneObject> m_loadingPanel;
    engine::Ref<engine::Slider> m_loadingSlider;
    engine::Ref<engine::Text> m_loadingProgress;

    void Awake() override;
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    void ShowLogin();
    void LoginCallback();
    void ShowLoading();
    void ShowUnpackTips();
    void ShowDownloadTips(const std::string& text);
    void ShowUnpackProgress(const std::string& text);
    void ShowDownloadSize(float size);
    void UpdateDownloadProgress(const std::string& curSize, const std::string& totalSize, int speed);
    void UpdateLoadingProgress(int loadedNum, int totalNum);
    void ConnectCallback(int success);
    engine::Routine ShowLoadingDelay();
    engine::Routine ShowGameTips();

    // "1.5M/s(3.50M / 10.00M)": the download panel's progress text.
    static std::string DownloadProgressText(float done, float total, int speed);

private:
    engine::Text* ChildText(const char* name) const;
    int guestListener_ = -1;
    int memberListener_ = -1;
};
