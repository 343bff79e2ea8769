#pragma once
// The store of map layouts: preloads the layout texts and the map models' blueprints, parses
// the current map's layout into MapDetails and has the scene builder build it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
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

    // Largest "icon_sort" first; equal keys keep their order, since the index is the
    // facility's identity towards the server.
    ItemDetailsList& SortMapItem(ItemDetailsList& mapItem) const;

    // [zone, floor]: zone 2 beyond x 100, floor 2 above y 4.
    static std::vector<int> GetPointZoneAndFloor(const engine::Vector3& position);
    // The integer parts of x, y and z (cut towards zero) written one after the other.
    static std::string RelationKey(const engine::Vector3& position);

    // "x,y,z" (and for a rotation "x,y,z,w") read as decimal numbers; false unless exactly that
    // many numbers parse.
    static bool ParseNumbers(const std::string& text, float* out, size_t count);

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
