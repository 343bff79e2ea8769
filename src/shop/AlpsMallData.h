#pragma once
// The special material market of one map, as the server sent it.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ServerJson.h"

class AlpsMallData {
public:
    float refreshTime = 0;          // seconds until the next free refresh; 0 when due
    std::vector<int> haveBoughtId;  // positions into haveId of the offers already bought
    std::vector<int> haveId;        // the offers in display order (SceneStore ids)
    std::string lastDiamondRefreshTime = "0";  // server seconds of the last paid refresh
    int diamondRefreshCount = 0;
    int sceneId = 0;

    AlpsMallData() {}

    // Fills the record from one market object ("c", "g", "t", "rt", "d", "s"; all
    // required). Throws ServerRecordError and leaves the record as it was when one is
    // missing or a list is not a list.
    void Init(const nlohmann::ordered_json& data);
};
