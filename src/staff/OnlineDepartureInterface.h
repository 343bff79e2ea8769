#pragma once
// The notice of staff dismissed automatically while the player was away. It comes with the
// staff screens; until then its template is not shipped and the opener makes none.
#include <string>

#include "core/InsertionOrderedMap.h"
#include "engine/core/Component.h"

class OnlineDepartureInterface : public engine::Component {
public:
    // Dismissed staff per area.
    void SeparatedEmployeeUpdate(const InsertionOrderedMap<std::string, int>& dicData) { (void)dicData; }
};
