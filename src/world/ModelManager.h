#pragma once
// The map scene's builder of regions, facility models and way points. So far only the
// operations that its callers use exist, and no scene creates the component: its instance
// stays empty and the callers skip the calls.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "world/RegionBuildType.h"
#include "world/TipsType.h"

class ItemDetails;
class ItemInfo;
class RegionSaveInfo;

class ModelManager : public engine::Component {
public:
    static inline engine::Ref<ModelManager> Instance;

    // Shows or removes the tips icon of that kind over the region.
    void CreatTips(const std::string& regionName, TipsType tipsType, bool show);
    // Shows or hides the occupancy marker of a guest room.
    void ChangeRegionCheckInType(const std::string& regionName, bool checkIn);
    // Shows or hides the dirt marker of a guest room; true when the marker exists.
    bool ChangeRegionCleanType(const std::string& regionName, bool isDirty);
    // The object that marks the region with its collider, or nullptr.
    engine::SceneObject* GetRegionColliderByName(const std::string& regionName);
    // The world position of the region's node; the origin when there is none.
    engine::Vector3 GetRegionCentreByName(const std::string& regionName);

    // The region's scene object from its layout record; hidden contents when locked.
    virtual engine::SceneObject* CreatRegion(const RegionSaveInfo& regionSaveInfo, bool isLock);
    // A placed model (hidden when isLock); nullptr when none was made.
    virtual engine::SceneObject* CreatItem(const ItemInfo& itemInfo, bool doAnim, const std::string& regionName, bool isLock,
                                   bool addMovePoint);
    // Ends the map build (no name: the build ended without a new layout).
    virtual void LoadingMapFinish(const std::string& mapName);
    // With upgrade: replaces the facility's model by the one itemInfo names (and its related
    // pieces); without: only highlights it.
    virtual void UpgradeItem(const ItemInfo& itemInfo, const ItemDetails& itemDetails, bool upgrade, bool doAnim);
    // Shows a region that unlocks: its collider and its models.
    virtual void ShowRegionColliderAndItem(const std::string& regionName);
    // The region roof's construction look.
    virtual void ChangeRegionBuildType(const std::string& regionName, RegionBuildType regionBuildType);
    // The current map's shift: a world position is the layout position less this.
    static engine::Vector3 GetMapShiftPos();
};
