#pragma once
// The map download window of a map switch (template "DownloadMapWindow"): the size to
// download, a confirm button, and the speed and progress once confirmed. The map switch
// (UpdateMapManager) keeps the window's object and works it through this class; the window
// ends with its scene.
#include <any>
#include <string>
#include <utility>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class MapDownloadWindow {
public:
    MapDownloadWindow() = default;
    // Works the window already made, or makes one on the next ShowAssetUI when it is empty.
    explicit MapDownloadWindow(engine::Ref<engine::SceneObject> panel) : m_uiPanel(std::move(panel)) {}

    engine::Ref<engine::SceneObject> m_uiPanel;

    // Shows the window for a download of `size` megabytes and subscribes the receiver to the
    // download's progress and end.
    void ShowAssetUI(float size, IMsgReceiver* receiver);
    // The confirm button: shows the progress part and starts the downloads the level check
    // has listed.
    void DownloadAsset();
    // Sizes as texts of megabyte numbers, the speed in kilobytes a second.
    void UpdateProgress(const std::string& curSize, const std::string& totalSize, int speed);
    // Shows a "Msg_DownloadProgress" that carries more than three arguments; true when the
    // message is "Msg_DownloadFinish", which ends the switch's wait.
    bool OnMsg(const std::string& msgName, const std::vector<std::any>& args);

    static std::string SizeText(float size);   // "12.50M"
    static std::string SpeedText(int speed);   // "2.0M/s", "900kb/s"
    static std::string ProgressText(float curSize, float totalSize, int speed);
};
