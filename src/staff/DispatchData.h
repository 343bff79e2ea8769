#pragma once
// One running dispatch of two cards. The player state holds a list of them; the record's
// reading from the server's dispatch object comes with the dispatch feature.
#include <string>
#include <vector>

class DispatchData {
public:
    std::vector<int> CardList;
    std::string SceneID;
    std::string PlaceID;
    std::string RewardID;
    std::string FinishTime;
};
