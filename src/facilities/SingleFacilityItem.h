#pragma once
// A row of the facilities window. It comes with the facilities screens; until then no row
// is ever recorded and callers skip it.
#include "engine/core/Component.h"

class SingleFacilityItem : public engine::Component {
public:
    bool isBuilding = false;

    // The row switches to built, or to under construction.
    void AreaBuild() {}
    void AreaBuilding() {}
};
