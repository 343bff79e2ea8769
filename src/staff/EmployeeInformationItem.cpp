/*
 * Draws one staff row and feeds the staff panel that the rows share. SetDataInit stores the row's
 * data and ends in SetAreaEmployeeSumRender, which adds up the counts of the finished instances,
 * hands them to the panel's day and night pages and hides the row if no day staff is needed. A tap
 * repeats that sum, makes this row the panel's selected one, calls the callback and lets the pages
 * work out their limits. The pages hold the counts of whichever row was summed last, so the tapped
 * row has to sum again first.
 */
#include "staff/EmployeeInformationItem.h"

#include <algorithm>

#include "core/UiTextKeys.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "hud/AreaEmployeeAttribute.h"
#include "hud/ServiceUpManage.h"
#include "staff/EmployeePage.h"
#include "staff/EmployeePageManagement.h"

ENGINE_COMPONENT(EmployeeInformationItem, FIELD(icon), FIELD(button), FIELD(buttonImage), FIELD(sumText),
                 FIELD(titleText), FIELD(receptionSumText), FIELD(dailyWageText));

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

std::string SingleDay() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud ? hud->GetLanguageContent(UiTextKeys::singleDay) : std::string();
}

}  // namespace

// started_ keeps a second call from adding the listener twice. The listener holds a Ref instead of
// this, so a tap after the row is gone does nothing. The image's colour is saved here for
// SetColorReset.
void EmployeeInformationItem::Start() {
    if (started_) return;
    started_ = true;
    engine::Ref<EmployeeInformationItem> self(this);
    if (engine::Button* b = button.Get())
        b->onClick.AddListener([self] {
            if (EmployeeInformationItem* row = self.Get()) row->OnClickdate(row->curName, row->curIndex);
        });
    if (engine::Image* image = buttonImage.Get()) resetColor = image->color;
}

void EmployeeInformationItem::OnDestroy() { callBalkAction = nullptr; }

// Without a record the icon, title and staff names keep their former values, which on a first fill
// are empty, so the title is blank and no icon sprite is set. The sum at the end needs
// curNeedBuildSum, curName and curEmployeePage, so it runs after they are stored.
void EmployeeInformationItem::SetDataInit(int index, const PageData& pageDataScr,
                                          engine::Ref<EmployeePageManagement> employeePage, Click balkAction,
                                          std::shared_ptr<AreaEmployeeAttribute> attribute,
                                          const std::string& areaName,
                                          std::shared_ptr<engine::SpriteAtlas> spriteAtlas) {
    curIndex = index;
    callBalkAction = std::move(balkAction);
    curEmployeePage = std::move(employeePage);
    curSpriteAtlas = std::move(spriteAtlas);
    curBuildSum = pageDataScr.buildSum;
    curNeedBuildSum = pageDataScr.buildMaxSum;
    curName = areaName;
    if (attribute) {
        icoName = attribute->areaIcon;
        employeeName = attribute->staffName;
        staffIconName = attribute->staff_icon;
        titleName_ = attribute->areaNameText;
    } else {
        engine::Log::Info("EmployeeInformationItem: no built record of " + areaName);
    }
    SetText(titleText, titleName_);
    if (engine::Image* image = icon.Get(); image && curSpriteAtlas && !icoName.empty())
        image->sprite = curSpriteAtlas->GetSprite(icoName);
    if (EmployeePageManagement* panel = curEmployeePage.Get()) panel->areaName = curName;
    SetAreaEmployeeSumRender(curName);
}

void EmployeeInformationItem::SetItemActive(int buildSum) {
    curBuildSum = buildSum;
    SetAreaEmployeeSumRender(curName);
}

// Instance names depend on the count: with curNeedBuildSum 1 the plain name is looked up, with 3
// it is the name plus _1, _2 and _3. Absent records and those still being built are left out. The
// sums restart at zero, so repeated calls do not add up; with no finished instance they stay zero
// and the row hides.
void EmployeeInformationItem::SetAreaEmployeeSumRender(const std::string& areaName) {
    curHaveSum = curAskSum = 0;
    haveDayShiftSum = needDayShiftMaxSum = haveNightShiftSum = needNightShiftSum = 0;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    EmployeePageManagement* panel = curEmployeePage.Get();
    const int n = curNeedBuildSum;
    for (int i = 1; hud && i <= n; ++i) {
        const std::string name = n == 1 ? areaName : areaName + "_" + std::to_string(i);
        std::shared_ptr<AreaEmployeeAttribute> record = hud->CompareAreaEmployeeAttribute(name);
        if (!record || record->buildtimeRemaining > 0) continue;
        curHaveSum += record->haveDayShiftSum;
        haveDayShiftSum += record->haveDayShiftSum;
        curAskSum += record->needDayShiftMaxSum;
        needDayShiftMaxSum += record->needDayShiftMaxSum;
        haveNightShiftSum += record->haveNightShiftSum;
        needNightShiftSum += record->needNightShiftSum;
        // Customers, hire price and wage are taken, not summed, so the last finished instance
        // decides them; without one the former values stay.
        customerNum = record->customerNum;
        employPrice = record->employPrice;
        daySettlementPrice = record->DayWage();
        if (panel) {
            panel->SetEmployPrice(employPrice);
            for (const auto& page : panel->employeePage)
                if (EmployeePage* p = page.Get()) p->SetEmployPrice(employPrice);
        }
    }
    SetNumberOfEmployees();
    if (panel) panel->SetViewportRaycasetTarget();
    SetEmployeeItemActive();
}

void EmployeeInformationItem::SetNumberOfEmployees() {
    EmployeePageManagement* panel = curEmployeePage.Get();
    if (panel) {
        std::optional<engine::Sprite> sprite =
            curSpriteAtlas && !staffIconName.empty() ? curSpriteAtlas->GetSprite(staffIconName) : std::nullopt;
        if (EmployeePage* day = panel->DayPage())
            day->SetNumberOfEmployees(curEmployeePage, curName, needDayShiftMaxSum, haveDayShiftSum, true, sprite);
        if (EmployeePage* night = panel->NightPage())
            night->SetNumberOfEmployees(curEmployeePage, curName, needNightShiftSum, haveNightShiftSum, false, sprite);
    }
    SetEmployeeSumRender(curHaveSum);
    SetEmployeeCustomerNum();
    if (panel) panel->AllEmployeeSumRender(curHaveSum, curAskSum);
    // curHaveSum counts day staff only: three of them at a wage of 50 give 150 before the suffix.
    SetText(dailyWageText, std::to_string(curHaveSum * daySettlementPrice) + SingleDay());
}

void EmployeeInformationItem::SetEmployeeSumRender(int iHaveSum) {
    SetText(sumText, std::to_string(iHaveSum) + "/" + std::to_string(curAskSum));
}

// The selected row leaves this number to the panel. Otherwise the row shows customers times the
// larger shift: 4 customers with 2 day and 3 night staff give 12.
void EmployeeInformationItem::SetEmployeeCustomerNum() {
    EmployeePageManagement* panel = curEmployeePage.Get();
    if (panel && panel->employeeInformationItem.Get() == this) {
        panel->SetEmployeeCustomerNum();
        return;
    }
    SetText(receptionSumText, std::to_string(customerNum * std::max(haveDayShiftSum, haveNightShiftSum)));
}

void EmployeeInformationItem::SetEmployeeItemActive() { gameObject().SetActive(needDayShiftMaxSum > 0); }

void EmployeeInformationItem::OnClickdate(const std::string& sName, int clickIndex) {
    selected_ = true;
    if (engine::Image* image = buttonImage.Get()) image->color = engine::Color{1, 1, 1, 1};
    // Flattens the row to zero height; SetColorReset brings it back to full scale.
    transform().SetLocalScale({1, 0, 1});
    SetAreaEmployeeSumRender(curName);
    EmployeePageManagement* panel = curEmployeePage.Get();
    if (panel) {
        // The panel must know its selected row before the pages run RetrieveMatching below, since
        // a page outside goods mode returns early without one and reads the instance count from
        // it.
        panel->employeeInformationItem = engine::Ref<EmployeeInformationItem>(this);
        panel->SetEmployeeCustomerNum();
        panel->SetEmployPrice(employPrice);
        panel->SetDaySettlementPrice(daySettlementPrice);
        if (engine::Image* kind = panel->regionalIcon.Get())
            if (const engine::Image* own = icon.Get()) kind->sprite = own->sprite;
        panel->AllEmployeeDayPrice();
    }
    // A copy: the router moves the panel and may redraw the rows.
    Click click = callBalkAction;
    if (click) click(sName, clickIndex);
    if (panel)
        for (const auto& page : panel->employeePage)
            if (EmployeePage* p = page.Get()) p->RetrieveMatching();
}

void EmployeeInformationItem::SetColorReset() {
    selected_ = false;
    if (engine::Image* image = buttonImage.Get()) image->color = resetColor;
    transform().SetLocalScale({1, 1, 1});
}

void EmployeeInformationItem::SetEmployeePageDataRender() {
    if (EmployeePageManagement* panel = curEmployeePage.Get()) {
        panel->SetRenderData(titleName_, employeeName);
        engine::Layout::RebuildNow(panel->gameObject());
    }
}
