#pragma once
// An income or pay toast of the main screen: it slides to its slot's height, stays, fades and
// goes. A toast not of a facility (a roulette result) is drawn in yellow.
#include <string>

#include "engine/core/Component.h"

class EverydayFinancialBalance : public engine::Component {
public:
    static constexpr float MoveSeconds = 0.3f, ShowSeconds = 2.5f, FadeSeconds = 0.5f;

    bool isLocalFacilities = true;
    bool isRevenue = false;
    double intradaySum = 0;
    int index = 0;

    // Slides to moveEndY in 0.3 s, shows 2.5 s, then fades and is destroyed 0.5 s later.
    void Init(bool _isRevenue, double _intradaySum, float moveEndY, const std::string& sName, int iIndex);
    // Half the toast's own height.
    float GetHeightRadius() const;
};
