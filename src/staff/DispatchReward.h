#pragma once
// One reward option of a dispatch place, read from its table row when the details panel opens.
#include <string>
#include <vector>

class DispatchReward {
public:
    int DispatchRewardID = 0;
    float Time = 0;                         // seconds
    std::vector<std::string> MaterialList;  // "id_count"
    int DiamondCount = 0;
    int GoldCount = 0;
    std::vector<std::string> ItemList;      // "id_count"
};
