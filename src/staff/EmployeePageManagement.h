#pragma once
// The staff item: the staff of one area with a day page and a night page. It sits in the area
// panel (the staff tab) or unfolds under a staff row of the facilities window.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class EmployeePage;
class FacilitiesManagement;

class EmployeePageManagement : public engine::Component {
public:
    // The day page, then the night page.
    std::vector<engine::Ref<EmployeePage>> employeePage;
    engine::Ref<engine::Text> employeeName;
    engine::Ref<engine::Text> employPriceText;
    engine::Ref<engine::Text> dayPriceText;
    // The facilities window the item lives in, if any.
    engine::Ref<FacilitiesManagement> facilitiesManageMent;
    // Filled before (its pages have their icon).
    bool IsInit = false;

    // Staff name, price per hire and day wage.
    void SetEmployeeInformation(const std::string& staffName, int employPrice, int dayWage);
    // The map-wide staff count and daily wages come with the staff screens.
    void StaffAllSumRender() {}
    // Shows it, scale 1 in 0.1 s; or scale 0 at once.
    void ItemAppear();
    void ZeroInit();
    // Folds it flat (y scale 0), or unfolds it (y scale to 1 in 0.3 s), then the callback.
    void RetractY();
    void RecoverY(std::function<void()> callback);
    // The daily wage text.
    void AllEmployeeDayPrice();
    // Refreshes both shift pages after a hire or a dismissal.
    void AddOrRelieveEmployee();
    // Both pages, day page first.
    void RetrieveMatching();
    int DayWage() const { return dayWage_; }

private:
    int dayWage_ = 0;
};
