#pragma once
// The staff panel: a day page and a night page of one kind of area, the hire and dismiss
// buttons, counts and wages. It sits in the area panel (the staff tab) or unfolds under a
// staff row of the facilities window. The server holds the counts; the panel asks it for a
// change and shows the change when the server confirms it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class EmployeeInformationItem;
class EmployeePage;
class FacilitiesManagement;

class EmployeePageManagement : public engine::Component {
public:
    static constexpr float unlockCdTime = 0.1f;

    // The day page, then the night page.
    std::vector<engine::Ref<EmployeePage>> employeePage;
    // The facilities window the panel lives in, if any.
    engine::Ref<FacilitiesManagement> facilitiesManageMent;
    // The selected staff row of the window, if any.
    engine::Ref<EmployeeInformationItem> employeeInformationItem;

    int employPrice = 0;
    int daySettlementPrice = 0;
    int curHaveSum = 0;
    int needSum = 0;
    // The area panel has filled the pages once.
    bool IsInit = false;
    std::string areaName;
    float keyDownCd = 1;
    std::function<void()> employeeSumUpdate;

    std::vector<engine::Ref<engine::Image>> viewportImg;
    engine::Ref<engine::RectTransform> layoutRoot;
    engine::Ref<engine::RectTransform> employeeDataRt;
    engine::Ref<engine::RectTransform> singleSalaryGbData;
    engine::Ref<engine::RectTransform> everydayData;
    engine::Ref<engine::Button> employButton;
    engine::Ref<engine::Button> relieveButton;
    engine::Ref<engine::Text> areaNameText;
    engine::Ref<engine::Text> allSumText;
    engine::Ref<engine::Text> employeeName;
    engine::Ref<engine::Text> receptionSumText;
    engine::Ref<engine::Text> dailyWageText;
    engine::Ref<engine::Text> singleSalaryText;
    engine::Ref<engine::Image> regionalIcon;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Staff name, hire price and daily wage of one worker (the area panel's kind).
    void SetEmployeeInformation(const std::string& sName, int _employPrice, int _daySettlementPrice);
    void OnClickAddEmployee();
    void OnClickRelieveEmployee();
    // The server confirmed the last request: both pages apply it, day page first.
    void AddOrRelieveEmployee();
    void AllEmployeeDayPrice();
    void SetEmployeeCustomerNum();
    void AllEmployeeSumRender(int haveSum, int needHaveSum);
    void AllEmployeeSumRender(int haveSum);
    void EmployeeSumUpdate();
    // The facilities window's staff and daily expense totals over every area record.
    void StaffAllSumRender();
    void SetRenderData(const std::string& sAreaName, const std::string& staffName);
    void SetViewportRaycasetTarget();

    // Shows it, scale 1 in 0.1 s; or scale 0 at once.
    void ItemAppear();
    void ZeroInit();
    // Folds it flat (y scale 0), or unfolds it (y scale to 1 in 0.3 s), then the callback.
    void RetractY();
    void RecoverY(std::function<void()> callback);
    // Both pages, day page first.
    void RetrieveMatching();

    int EmployPrice() const { return employPrice; }
    void SetEmployPrice(int v) { employPrice = v; }
    int DaySettlementPrice() const { return daySettlementPrice; }
    void SetDaySettlementPrice(int v) { daySettlementPrice = v; }
    int CurHaveSum() const { return curHaveSum; }
    int DayWage() const { return daySettlementPrice; }

    EmployeePage* DayPage() const;
    EmployeePage* NightPage() const;

private:
    // Accepts a click when the cooldown has run out, and restarts it.
    bool AcceptClick();
};
