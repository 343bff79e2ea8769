#pragma once
// The area panel. It comes with the facilities screens; until then no page of this kind is
// ever open and callers skip it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class EmployeePageManagement;
class ProductionInterface;

class GoodsProperty : public engine::Component {
public:
    // The production window open over the panel, if any.
    engine::Ref<ProductionInterface> CurProductionInterface;
    // The staff item of the panel.
    engine::Ref<EmployeePageManagement> employeePageManagement;
    std::string areaName;
    int curSelectId = 0;

    void RetrieveTableSum() {}
    void GetGameMachineSum() {}
    void SetDayShiftSum() {}
    void AreaAttributeUiTypeRender() {}
};
