#pragma once
// The staff item of the area panel, or the stand-alone staff page. It comes with the staff
// screens; until then none is ever open and callers skip it.
#include "engine/core/Component.h"

class EmployeePageManagement : public engine::Component {
public:
    // Refreshes both shift pages after a hire or a dismissal.
    void AddOrRelieveEmployee() {}
};
