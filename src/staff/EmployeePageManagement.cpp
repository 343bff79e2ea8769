/*
 * Runs a day page and a night page as one staff panel. A click passes one shared cooldown, then
 * goes to the day page and after it to the night page; a confirmed change takes the same order.
 * The pages hold the counts, and the panel reads them to build its totals and copies some of these
 * to the selected staff row. The scale methods at the end show, hide, fold and unfold the panel.
 */
#include "staff/EmployeePageManagement.h"

#include <algorithm>
#include <sstream>

#include "core/UiTextKeys.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "facilities/FacilitiesManagement.h"
#include "hud/AreaEmployeeAttribute.h"
#include "hud/ServiceUpManage.h"
#include "staff/EmployeeInformationItem.h"
#include "staff/EmployeePage.h"

ENGINE_COMPONENT(EmployeePageManagement, FIELD(employeePage), FIELD(viewportImg), FIELD(layoutRoot),
                 FIELD(employeeDataRt), FIELD(singleSalaryGbData), FIELD(everydayData), FIELD(employButton),
                 FIELD(relieveButton), FIELD(areaNameText), FIELD(allSumText), FIELD(employeeName),
                 FIELD(receptionSumText), FIELD(dailyWageText), FIELD(singleSalaryText), FIELD(regionalIcon));

namespace {

std::string UiText(const char* key) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud ? hud->GetLanguageContent(key) : std::string();
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

}  // namespace

void EmployeePageManagement::Awake() {
    // The listeners and employeeSumUpdate hold a Ref and look the panel up on each call, so a call
    // that comes after the panel is gone does nothing.
    engine::Ref<EmployeePageManagement> self(this);
    if (engine::Button* b = employButton.Get())
        b->onClick.AddListener([self] {
            if (EmployeePageManagement* panel = self.Get()) panel->OnClickAddEmployee();
        });
    if (engine::Button* b = relieveButton.Get())
        b->onClick.AddListener([self] {
            if (EmployeePageManagement* panel = self.Get()) panel->OnClickRelieveEmployee();
        });
    employeeSumUpdate = [self] {
        if (EmployeePageManagement* panel = self.Get()) panel->EmployeeSumUpdate();
    };
}

void EmployeePageManagement::Start() {
    if (EmployeePage* night = NightPage()) night->gameObject().SetActive(false);
    for (const auto* part : {&singleSalaryGbData, &everydayData})
        if (engine::RectTransform* rect = part->Get()) engine::Layout::RebuildNow(*rect);
}

void EmployeePageManagement::Update() {
    if (keyDownCd < unlockCdTime) keyDownCd += engine::Time::DeltaTime();
}

// Null when the list is empty or the entry is unset, so callers test the result and count a
// missing page as 0 workers.
EmployeePage* EmployeePageManagement::DayPage() const {
    return employeePage.size() > 0 ? employeePage[0].Get() : nullptr;
}

EmployeePage* EmployeePageManagement::NightPage() const {
    return employeePage.size() > 1 ? employeePage[1].Get() : nullptr;
}

void EmployeePageManagement::SetEmployeeInformation(const std::string& sName, int _employPrice,
                                                    int _daySettlementPrice) {
    SetText(employeeName, sName);
    employPrice = _employPrice;
    daySettlementPrice = _daySettlementPrice;
    for (const auto& page : employeePage)
        if (EmployeePage* p = page.Get()) p->SetEmployPrice(employPrice);
    // This text lasts only while no staff row is selected: with one, AllEmployeeDayPrice below
    // writes the daily wage of one worker into the same place.
    SetText(singleSalaryText, std::to_string(employPrice) + UiText(UiTextKeys::everyone));
    AllEmployeeDayPrice();
}

// ---- Clicks ----

bool EmployeePageManagement::AcceptClick() {
    // Hire and dismiss share this wait. With frames of 0.06 s, a click one frame after an accepted
    // one is refused (0.06 < 0.1) and two frames after it is accepted (0.12). A refused click
    // leaves the counter alone, so it does not prolong the wait.
    if (keyDownCd < unlockCdTime) return false;
    keyDownCd = 0;
    return true;
}

void EmployeePageManagement::OnClickAddEmployee() {
    if (!AcceptClick()) {
        engine::Log::Info("解锁时间未到！！！！！！");
        return;
    }
    // The cooldown is asked once for both pages. Asking it again for the night page would refuse
    // that page, because the first call has just set the counter to 0.
    if (EmployeePage* day = DayPage()) day->OnClickAddEmployee();
    if (EmployeePage* night = NightPage()) night->OnClickAddEmployee();
}

void EmployeePageManagement::OnClickRelieveEmployee() {
    if (!AcceptClick()) return;
    if (EmployeePage* day = DayPage()) day->OnClickRelieveEmployee();
    if (EmployeePage* night = NightPage()) night->OnClickRelieveEmployee();
}

void EmployeePageManagement::AddOrRelieveEmployee() {
    if (EmployeePage* day = DayPage()) day->AddOrRelieveEmployee();
    if (EmployeePage* night = NightPage()) night->AddOrRelieveEmployee();
    // The area panel's pages have no panel to redraw the wage for them.
    AllEmployeeDayPrice();
}

// ---- Texts and totals ----

void EmployeePageManagement::AllEmployeeDayPrice() {
    const EmployeePage* day = DayPage();
    SetText(dailyWageText, std::to_string((day ? day->curHaveSum : 0) * daySettlementPrice));
    if (employeeInformationItem)
        SetText(singleSalaryText, std::to_string(daySettlementPrice) + UiText(UiTextKeys::everyone));
}

// Multiplies by the larger shift, not by the sum of both: 4 customers with 2 workers by day and 3
// by night give 12. Without a selected row both texts keep their old value.
void EmployeePageManagement::SetEmployeeCustomerNum() {
    EmployeeInformationItem* row = employeeInformationItem.Get();
    if (!row) return;
    const EmployeePage* day = DayPage();
    const EmployeePage* night = NightPage();
    const int dayHave = day ? day->curHaveSum : 0;
    const int nightHave = night ? night->curHaveSum : 0;
    const std::string text = std::to_string(row->CustomerNum() * std::max(dayHave, nightHave));
    SetText(row->receptionSumText, text);
    SetText(receptionSumText, text);
}

void EmployeePageManagement::AllEmployeeSumRender(int haveSum, int needHaveSum) {
    needSum = needHaveSum;
    AllEmployeeSumRender(haveSum);
}

void EmployeePageManagement::AllEmployeeSumRender(int haveSum) {
    SetText(allSumText, std::to_string(haveSum) + "/" + std::to_string(needSum));
}

// Adds the shifts up afresh from the pages, so calling it twice changes nothing. With 3 by day and
// 2 by night and a row that asks for 8, the row shows 5/8; the panel's own text uses needSum
// instead. The row's count is stored before its customer figure is refreshed.
void EmployeePageManagement::EmployeeSumUpdate() {
    const EmployeePage* day = DayPage();
    const EmployeePage* night = NightPage();
    curHaveSum = (day ? day->curHaveSum : 0) + (night ? night->curHaveSum : 0);
    AllEmployeeSumRender(curHaveSum);
    EmployeeInformationItem* row = employeeInformationItem.Get();
    if (!row) return;
    row->curHaveSum = curHaveSum;
    SetText(row->sumText, std::to_string(curHaveSum) + "/" + std::to_string(row->curAskSum));
    SetText(row->dailyWageText,
            std::to_string(curHaveSum * row->daySettlementPrice) + UiText(UiTextKeys::singleDay));
    row->SetEmployeeCustomerNum();
}

// Goes through the HUD's records, not the pages, so areas that are not open count too: a record
// with 2 by day and 3 by night adds 5 to the staff. Without a window or a HUD the old totals stay.
void EmployeePageManagement::StaffAllSumRender() {
    FacilitiesManagement* window = facilitiesManageMent.Get();
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!window || !hud) return;
    int staff = 0;
    float expense = 0;
    for (const auto& [name, record] : hud->areaEmployeeAttribute) {
        if (!record) continue;
        const int both = record->haveDayShiftSum + record->haveNightShiftSum;
        staff += both;
        expense += static_cast<float>(record->employPrice * both);
    }
    window->SetStaffVal(staff);
    window->SetAllExpense(expense);
    SetText(window->staffValText, std::to_string(staff));
    // A stream writes 500 as 500, where std::to_string on a float would give 500.000000.
    std::ostringstream out;
    out << expense;
    SetText(window->allExpenseText, out.str() + UiText(UiTextKeys::singleDay));
}

void EmployeePageManagement::SetRenderData(const std::string& sAreaName, const std::string& staffName) {
    SetText(areaNameText, sAreaName);
    SetText(employeeName, staffName);
    if (engine::RectTransform* rect = employeeDataRt.Get()) engine::Layout::RebuildNow(*rect);
}

void EmployeePageManagement::SetViewportRaycasetTarget() {
    for (size_t i = 0; i < viewportImg.size() && i < employeePage.size(); ++i) {
        engine::Image* viewport = viewportImg[i].Get();
        const EmployeePage* page = employeePage[i].Get();
        // With curSum at 10 the viewport ignores touches; from 11 on it takes them.
        if (viewport && page) viewport->raycastTarget = page->curSum > 10;
    }
}

// ---- Showing ----

void EmployeePageManagement::ItemAppear() {
    gameObject().SetActive(true);
    engine::Tweens::Scale(transform(), 1.0f, 0.1f);
}

void EmployeePageManagement::ZeroInit() {
    // A scale tween still running would overwrite the value set below.
    engine::Tweens::Kill(transform());
    transform().SetLocalScale({0, 0, 0});
}

void EmployeePageManagement::RetractY() {
    engine::Tweens::Kill(transform());
    engine::Vector3 s = transform().LocalScale();
    transform().SetLocalScale({s.x, 0, s.z});
}

void EmployeePageManagement::RecoverY(std::function<void()> callback) {
    // The target keeps the current x and z, so only y moves: (1, 0, 1) goes to (1, 1, 1). After
    // ZeroInit x and z are 0 and stay 0, so unfolding alone does not bring the panel back;
    // ItemAppear does.
    engine::Vector3 s = transform().LocalScale();
    engine::Tweens::Scale(transform(), engine::Vector3{s.x, 1, s.z}, 0.3f).OnComplete(std::move(callback));
}

void EmployeePageManagement::RetrieveMatching() {
    for (const auto& page : employeePage)
        if (EmployeePage* p = page.Get()) p->RetrieveMatching();
}
