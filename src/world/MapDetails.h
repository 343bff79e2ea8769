#pragma once
// The run-time form of a map layout: regions locked and open, and per region its facility
// models (sorted; a facility's index is its identity towards the server) and its way points.
// Records are shared: the region and facility operations, the way-point registry and the
// pages hold the same ones.
#include <memory>
#include <string>
#include <vector>

#include "core/InsertionOrderedMap.h"
#include "engine/core/Math.h"

class RegionInfo {
public:
    std::string RegionName;
    int RegionLevel = 0;
    bool Look = false;  // locked
    float UnlockPrice = 0;
    bool BeFullOf = false;  // set by the character simulation
    int ShowLevel = 0;
};

class ItemDetails {
public:
    int ModelType = 0;   // facility: model id; way point: the way-point type
    int ItemID = 0;      // facility item id; 0 for way points
    int ModelKeyID = 0;  // upgrade list id
    int ModelLevel = 0;  // 0: not built
    int FullCount = 0;
    // Facility: one position in layout coordinates; way point: world positions.
    std::vector<engine::Vector3> StartPosition;
    engine::Quaternion StartRotation;
    engine::Vector3 StartScale{1, 1, 1};
    std::string RegionName;
    bool isDirty = false;
    int FunctionType = 0;  // column "type" of the model's row: 4 carries pieces, 5 is a piece
    std::string RelationID;
    std::vector<int> ZoneAndFloor;  // way points: [zone, floor]
};

using ItemDetailsList = std::vector<std::shared_ptr<ItemDetails>>;

class MapDetails {
public:
    std::vector<std::shared_ptr<RegionInfo>> LockRegionInfo;
    std::vector<std::shared_ptr<RegionInfo>> UnlockRegionInfo;
    InsertionOrderedMap<std::string, ItemDetailsList> MapItemDetails;
    InsertionOrderedMap<std::string, ItemDetailsList> MovePointDetails;
    InsertionOrderedMap<std::string, ItemDetailsList> NpcPointDetails;
};
