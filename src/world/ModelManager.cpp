#include "world/ModelManager.h"

#include "core/GlobalDataManater.h"
#include "world/MapInfo.h"
#include "world/ModelConfig.h"

// The markers and icons are scene objects of the map, which the scene builder creates.
void ModelManager::CreatTips(const std::string&, TipsType, bool) {}
void ModelManager::ChangeRegionCheckInType(const std::string&, bool) {}
bool ModelManager::ChangeRegionCleanType(const std::string&, bool) { return false; }
engine::SceneObject* ModelManager::GetRegionColliderByName(const std::string&) { return nullptr; }
engine::Vector3 ModelManager::GetRegionCentreByName(const std::string&) { return {}; }
engine::SceneObject* ModelManager::CreatRegion(const RegionSaveInfo&, bool) { return nullptr; }
engine::SceneObject* ModelManager::CreatItem(const ItemInfo&, bool, const std::string&, bool, bool) { return nullptr; }
void ModelManager::LoadingMapFinish(const std::string&) {}
engine::Vector3 ModelManager::GetMapShiftPos() { return ModelConfig::MapShift(GlobalDataManater::Instance().CurMapId()); }
void ModelManager::UpgradeItem(const ItemInfo&, const ItemDetails&, bool, bool) {}
void ModelManager::ShowRegionColliderAndItem(const std::string&) {}
void ModelManager::ChangeRegionBuildType(const std::string&, RegionBuildType) {}
