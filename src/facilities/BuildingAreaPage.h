#pragma once
// The construction page of an area. It comes with the facilities screens; until then no page
// of this kind is ever open and callers skip it.
#include <string>

#include "engine/core/Component.h"

class BuildingAreaPage : public engine::Component {
public:
    // The area the page shows.
    std::string curAreaName;

    // Closes the page once the area is built.
    void BuildSucceed(bool isOnClick) { (void)isOnClick; }
    // Switches the page to its under-construction form.
    void SetBuildState() {}
    // After the speed-up advertisement (0): sends the speed-up reward and has it held.
    void AdAccomplish(int sendType) { (void)sendType; }
};
