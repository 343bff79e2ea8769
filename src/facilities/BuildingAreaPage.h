#pragma once
// The construction page of an area: the countdown of an area under construction, or the
// build offer of an area not yet built.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

class BuildingAreaPage : public engine::Component {
public:
    // The area the page shows.
    std::string curAreaName;
    // The countdown label over the area under construction.
    engine::Ref<engine::SceneObject> ResidueTimePage;
    // The build offer (true) or the countdown (false).
    bool isCanBuild = false;
    // The tapped marker of the build offer (its object).
    engine::Ref<engine::SceneObject> markerTf;
    engine::Ref<engine::Text> areaNameText;

    void EnterInit(const std::string& areaName, bool canBuild, engine::Ref<engine::SceneObject> marker);
    // Closes the page once the area is built.
    void BuildSucceed(bool isOnClick) { (void)isOnClick; }
    // Attaches or refreshes the countdown label of an area under construction.
    void BuildResidueTimePageInit() {}
    // Switches the page to its under-construction form.
    void SetBuildState() {}
    // After the speed-up advertisement (0): sends the speed-up reward and has it held.
    void AdAccomplish(int sendType) { (void)sendType; }
};
