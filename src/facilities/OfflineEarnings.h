#pragma once
// The offline-earnings popup. It comes with the facilities screens; until then its template
// is not shipped, no popup is ever open and callers skip it.
#include "engine/core/Component.h"

class OfflineEarnings : public engine::Component {
public:
    // The cash the popup pays out.
    double AddGreenBackVal = 0;
    bool IsAdplayEnd = false;

    // Closes the popup, with a cash fly-in when asked.
    void SucceedGetTheBenefits(bool isEffect) { (void)isEffect; }
    // Applies the advertisement's multiplier and reports it.
    void AdSucceed() {}
};
