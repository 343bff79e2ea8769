#pragma once
// Settings of an activity scene; kept for its shape, nothing creates or reads it.
#include <string>

class ActivitySceneData {
public:
    std::string id;
    std::string starId = "1";
    int offlineZuanNum = 30;  // diamonds for the triple offline reward
    int goldPercent = 0;
    int busTime = 0;
    std::string busNum;
    std::string busAreaId;
    std::string chipActionArea;
    float clearLimit = 0;
};
