#pragma once
// One facility item of a region with its level.
#include <string>

class ItemData {
public:
    std::string Id;      // facility id: the row id in SceneAreaFacility
    std::string ItemId;  // the facility's item: column "itemId" of that row
    int Level = 0;

    ItemData() = default;
    // Looks the item id up from the facility row.
    ItemData(std::string id, int level);
};
