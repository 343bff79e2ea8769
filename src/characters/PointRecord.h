#pragma once
// The component on each way point: its region, type, the model it serves and whether a
// character or vehicle holds it.
#include <string>

#include "engine/core/Component.h"

class PointRecord : public engine::Component {
public:
    bool useing = false;
    std::string regionName;
    int modelType = 0;
    int pointType = 0;
    // The relation key of the placed model the point serves; empty when none.
    std::string relationID;
    int pathId = 0;
};
