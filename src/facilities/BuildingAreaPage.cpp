#include "facilities/BuildingAreaPage.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(BuildingAreaPage, FIELD(areaNameText));

void BuildingAreaPage::EnterInit(const std::string& areaName, bool canBuild, engine::Ref<engine::SceneObject> marker) {
    curAreaName = areaName;
    isCanBuild = canBuild;
    markerTf = std::move(marker);
    if (engine::Text* t = areaNameText.Get()) t->text = areaName;
}
