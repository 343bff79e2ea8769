#pragma once
// The component on each way point: its region, type, the model it serves and whether a
// character or vehicle holds it. Holding is the flag alone: whoever takes the point sets
// useing, and clears it to give the point back.
#include <string>

#include "engine/core/Component.h"

class PointRecord : public engine::Component {
public:
    bool useing = false;
    std::string regionName;
    int modelType = 0;  // the layout record's type, equal to pointType
    int pointType = 0;  // an NPCPointType value
    // The relation key of the placed model the point serves; empty when none.
    std::string relationID;
    // The point's place among every point of the map scene, in creation order.
    int pathId = 0;
};
