#include "startup/platform/AdManager.h"

#include "engine/core/Log.h"

void AdManager::TrackGemBuyEvent(const std::string& eventName) { engine::Log::Info("TrackGemBuyEvent " + eventName); }
void AdManager::ShareRewardDone() {}
void AdManager::Login(int) {}
