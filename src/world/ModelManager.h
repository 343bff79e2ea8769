#pragma once
// The map scene's builder of regions, facility models and way points. So far only the
// operations that the map and region state call exist, and no scene creates the component:
// its instance stays empty and the callers skip the calls.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "world/TipsType.h"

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
};
