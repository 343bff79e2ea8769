#pragma once
// One running dispatch of two cards, as the server sent it.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class DispatchData {
public:
    std::vector<int> CardList;
    std::string SceneID;
    std::string PlaceID;
    std::string RewardID;
    std::string FinishTime;  // server seconds, as sent

    DispatchData() = default;
    // From one dispatch object ("c" card ids, "s" scene, "p" place, "r" reward, "t" finish
    // time; all required, "c" a list). Throws ServerRecordError when one is missing.
    explicit DispatchData(const nlohmann::ordered_json& data);
};
