#pragma once
// One entry of the map selection list, from a row of the table "Scene".
#include <string>

class SelectMapData {
public:
    std::string ico;  // the grey picture is this name followed by "02"
    std::string mapName;
    std::string titleName = "赌场名";
    std::string describe = "赌场描述";
    int mapId = 0;
    int index = 0;
    int starCondition = 0;
};
