#pragma once
// A label of accumulated income over a facility. It comes with the facilities screens; until
// then the HUD's list of these labels stays empty.
#include <string>

#include "engine/core/Component.h"

class SuperpositionEarnings : public engine::Component {
public:
    // The facility (as text of its id) and the area the label belongs to.
    std::string curFacilityId;
    std::string areaId;

    void SetActive(bool active) { (void)active; }
    // Shows the accumulated amount.
    void SetSumText(double amount) { (void)amount; }
};
