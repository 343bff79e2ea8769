#include "startup/UpdateManager.h"

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"

// Nothing is unpacked or compared yet: each check ends as one that found nothing to do.
void UpdateManager::UnpackAssets() { MsgDispatcher::GetInstance().Fire(GameEvents::msg_UnpackFinish); }

void UpdateManager::CheckAssets() {
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_CheckUpdateFinish);
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_DownloadFinish);
}

void UpdateManager::CheckLevelAssets(const std::string&, std::function<void(float)> action) {
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_DownloadFinish);
    if (action) action(0);
}

void UpdateManager::StartDownload() {}
