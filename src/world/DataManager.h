#pragma once
// The store of map layouts: preloads the layout texts and the map models' blueprints, parses
// the current map's layout into MapDetails and has the scene builder build it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/assets/Asset.h"
#include "characters/NPCPointType.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "world/MapDetails.h"
#include "world/MapInfo.h"

class DataManager : public Brindle::Utils::Singleton<DataManager> {
public:
    DataManager();

    std::shared_ptr<::MapDetails> MapDetails = std::make_shared<::MapDetails>();
    MapInfo mapInfo;
    // The ten preloads by key: "itemblueprints0", "tips", "yanwu", "tandong" and the texts
    // "Map1" … "Map5", "Map101".
    std::map<std::string, std::shared_ptr<engine::Asset>> ConfigurationBlueprints;
    int NowLoadCount = 0;
    int AllLoadCount = 10;

    void InitConfiguration();
    void LoadModelBlueprint();

    // Parses the layout under the key (a preloaded "Map<id>"; a development tool may pass a
    // file path) and, for a map name outside the export, builds it in the scene. The result
    // is also kept in MapDetails. With no name there is no file dialog here: the build ends
    // with no new layout.
    std::shared_ptr<::MapDetails> LoadMapItemData(const std::string& mapName, bool isExportExcel);

    // Development tool: writes the layout of the models under itemParentTransform (the placement
    // editor passes "AllItem/EquipParent") and of the grid editor's regions as the file
    // "Map" + mapName. False, writing nothing, when a region's level is not a number or a
    // piece's parent is not found.
    bool SaveMapItemData(engine::Transform& itemParentTransform, const std::string& mapName);

    // Largest "icon_sort" first; equal keys keep their order, since the index is the
    // facility's identity towards the server.
    ItemDetailsList& SortMapItem(ItemDetailsList& mapItem) const;

    // Level changes: the item id of the facility's level ModelLevel + addLevel, or "" when its
    // list has none. With upgrade the scene swaps the model and the record at the facility's
    // index is replaced (the caller's record is left as it was); without, the scene only
    // highlights the level.
    std::string GetModelUpgradeID(const std::shared_ptr<ItemDetails>& itemDetails, bool upgrade, int addLevel,
                                  bool doAnim);
    void ModelUpgrade(const std::shared_ptr<ItemDetails>& itemDetails, const std::string& itemID, bool upgrade,
                      bool doAnim, int addLevel);
    // The related pieces of a parent model (function type 4) and, with addMovePoint, their seats.
    void GetRelationItem(const ItemInfo& itemInfo, bool addMovePoint, bool isLock, bool doAnim);
    // One interaction point of a created model, added to its region's way points.
    void CreatPoint(const ItemInfo& itemInfo, NPCPointType pointType, int count, const engine::Vector3& shiftPos,
                    const engine::Vector3& shiftRot);
    // True when the region moved from locked to unlocked in this call.
    bool UnlockRegion(const std::string& regionName);
    // Raises the region's facilities to the levels the server holds.
    void CheckRegionDateByServer(const std::string& regionName);
    std::string GetModelName(const std::string& key) const;

    // [zone, floor]: zone 2 beyond x 100, floor 2 above y 4.
    static std::vector<int> GetPointZoneAndFloor(const engine::Vector3& position);
    // The integer parts of x, y and z (cut towards zero) written one after the other.
    static std::string RelationKey(const engine::Vector3& position);

    // "x,y,z" (and for a rotation "x,y,z,w") read as decimal numbers; false unless exactly that
    // many numbers parse.
    static bool ParseNumbers(const std::string& text, float* out, size_t count);

    // Appends the way point unless one of the region lies within 0.1 of it; false when dropped
    // or the region has no way-point list.
    bool AddMovePoint(const std::shared_ptr<ItemDetails>& point);

private:
    int IconSort(const ItemDetails& item) const;
    // Identifies this store's pending loads, so a completion for a store made before a reset
    // is dropped.
    int generation_;
};

// Orders facilities as the sort does; nothing in the game uses it.
class CompareItemDetailsByModelType {
public:
    int Compare(const ItemDetails& x, const ItemDetails& y) const;
};
