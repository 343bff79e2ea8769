#include "world/ModelManager.h"

// The markers and icons are scene objects of the map, which the scene builder creates.
void ModelManager::CreatTips(const std::string&, TipsType, bool) {}
void ModelManager::ChangeRegionCheckInType(const std::string&, bool) {}
bool ModelManager::ChangeRegionCleanType(const std::string&, bool) { return false; }
engine::SceneObject* ModelManager::GetRegionColliderByName(const std::string&) { return nullptr; }
engine::Vector3 ModelManager::GetRegionCentreByName(const std::string&) { return {}; }
