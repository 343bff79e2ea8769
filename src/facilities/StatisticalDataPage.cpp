/*
 * Fills the statistics page once in Start and afterwards only switches between its four category
 * lists. Start reads the current map's state, writes the totals, turns the window's build rows
 * into one row per finished instance and last marks the best earners, which needs those rows in
 * place. The category index ties contentRt, lowerPanel and the tab pictures together, so cell 2
 * must mean the same category in each of them. Closing or jumping away goes through the main
 * controller and releases the canvas state that Start took.
 */
#include "facilities/StatisticalDataPage.h"

#include <algorithm>

#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"
#include "core/NumberFormat.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "facilities/FacilitiesManagement.h"
#include "facilities/FacilityDataItem.h"
#include "facilities/SingleFacilityItem.h"
#include "hud/AreaEmployeeAttribute.h"
#include "hud/GoodsUpAttribute.h"
#include "hud/PageParts.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "world/MapData.h"
#include "world/MapDetails.h"
#include "world/RegionData.h"

ENGINE_COMPONENT(StatisticalDataPage, FIELD(facilitiesManagement), FIELD(roomPageButton), FIELD(servicePageButton),
                 FIELD(entertainmentPageButton), FIELD(manufactureButton), FIELD(buttonIco), FIELD(buttonBg),
                 FIELD(buttonText), FIELD(contentRt), FIELD(lowerPanel), FIELD(selectRt), FIELD(closeButton),
                 FIELD(promoteButton), FIELD(refreshRt), FIELD(jianTouImageRt), FIELD(facilitiesBenefitsText),
                 FIELD(graphicMethodImg), FIELD(graphicOutlineImg), FIELD(graphicEarningsText), FIELD(timeText),
                 FIELD(payrollCostsText), FIELD(dailyEarningsText), FIELD(allStaffText), FIELD(receptionValText),
                 FIELD(receptionBgRt), FIELD(titleTex));

namespace {

using pageparts::At;
using pageparts::SetHeightScale;

constexpr float kListTweenSeconds = 0.3f;
constexpr float kSwitchSettleSeconds = 0.1f;
constexpr float kSettlementSeconds = 60;

void Show(engine::RectTransform* rt, bool on) {
    if (rt) rt->gameObject().SetActive(on);
}

// Prefers the reference stored by Start and falls back to the global instance, so a call before
// Start still finds the controller. The result can be null, and callers have to test it.
ServiceUpManage* Hud(const engine::Ref<ServiceUpManage>& kept) {
    return kept ? kept.Get() : ServiceUpManage::instance.Get();
}

UiMainInterface* MainScreen(ServiceUpManage* hud) {
    if (hud && hud->uiMainInterface) return hud->uiMainInterface.Get();
    return UiMainInterface::instance.Get();
}

}  // namespace

void StatisticalDataPage::Start() {
    serviceUpManage = ServiceUpManage::instance;
    ServiceUpManage* hud = Hud(serviceUpManage);
    UiMainInterface* view = MainScreen(hud);
    // Paired with the SelectMapSetCanvas(false) in ClosePage and PromoteOnClick; a new way out of
    // the page needs the same call.
    if (view) view->SelectMapSetCanvas(true);

    curMapData = GlobalDataManater::Instance().GetCurMapData();
    if (!curMapData) engine::Log::Warning("StatisticalDataPage: no state of the current map; every figure reads 0");
    // The vector is a public field and may have been shortened; the loop below writes cells 0 to 2
    // without a check.
    if (graphicEarnings.size() < 3) graphicEarnings.resize(3, 0.0f);
    for (int n = 1; n <= 3; ++n) {
        graphicEarnings[static_cast<size_t>(n - 1)] =
            curMapData ? static_cast<float>(curMapData->GetIncomeByType("showCount", n)) : 0.0f;
        FacilityDataItem::SetFormatOut(At(facilitiesBenefitsText, n - 1), graphicEarnings[static_cast<size_t>(n - 1)]);
    }

    engine::Ref<StatisticalDataPage> self(this);
    // The order here is the category numbering: the loop passes the position on to OnClickDown,
    // which uses it as an index into the lists and tab pictures.
    const engine::Ref<engine::Button> categories[kCategories] = {roomPageButton, servicePageButton,
                                                                 entertainmentPageButton, manufactureButton};
    for (int i = 0; i < kCategories; ++i)
        if (engine::Button* b = categories[i].Get()) b->onClick.AddListener([self, i] {
            if (StatisticalDataPage* page = self.Get()) page->OnClickDown(i);
        });
    // The jump buttons name the category they look in; the last one is the parking area.
    constexpr int kPromoteTypes[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i)
        if (engine::Button* b = At(promoteButton, i)) b->onClick.AddListener([self, type = kPromoteTypes[i]] {
            if (StatisticalDataPage* page = self.Get()) page->PromoteOnClick(type);
        });
    if (engine::Button* b = closeButton.Get()) b->onClick.AddListener([self] {
        if (StatisticalDataPage* page = self.Get()) page->ClosePage();
    });

    // Picks a list other than the open one to collapse: 1 when the page opens on category 0,
    // otherwise 0.
    const int hidden = curIndex != 0 ? 0 : 1;
    if (engine::RectTransform* list = At(contentRt, hidden)) SetHeightScale(list->transform(), 0);
    Show(At(lowerPanel, hidden), false);

    DailyBalanceOfPayments();
    // Turns minutes into seconds, 10 into 600, the unit SettlementRefresh counts down in. A second
    // pass through here would multiply the value again.
    minute *= 60;
    // Done after DailyBalanceOfPayments has written its texts, so the layout is computed from the
    // new contents.
    for (const auto& ref : refreshRt)
        if (engine::RectTransform* rt = ref.Get()) engine::Layout::RebuildNow(*rt);

    FacilitiesInit();

    if (engine::Text* t = titleTex.Get()) {
        FacilitiesManagement* window = facilitiesManagement.Get();
        engine::Text* name = window ? window->areaNameText.Get() : nullptr;
        t->text = name ? name->text : std::string();
    }
    // Without a text on the main screen the template's own text stays, unlike the title above,
    // which is emptied.
    if (engine::Text* t = receptionValText.Get()) {
        engine::Text* reception = view ? view->receptionValText.Get() : nullptr;
        if (reception) t->text = reception->text;
    }
    if (engine::RectTransform* rt = receptionBgRt.Get()) engine::Layout::RebuildNow(*rt);

    // The manufacture list never marks a top earner.
    for (int c = 0; c < 3; ++c) MarkTopEarner(c);
}

// Without a map the three figures read 0. Income of 500 against pay of 800 gives -300, which also
// swaps the frame and arrow pictures.
void StatisticalDataPage::DailyBalanceOfPayments() {
    if (engine::Text* t = allStaffText.Get()) t->text = std::to_string(curMapData ? curMapData->TotalEmployNum() : 0);
    payrollCosts = curMapData ? static_cast<float>(curMapData->EmployeePay) : 0.0f;
    dailyEarnings = curMapData ? static_cast<float>(curMapData->TotalIncome - curMapData->EmployeePay) : 0.0f;
    FacilityDataItem::SetFormatOut(payrollCostsText.Get(), payrollCosts);
    FacilityDataItem::SetFormatOut(dailyEarningsText.Get(), dailyEarnings);
    // A balance of exactly 0 counts as no loss and keeps the template's pictures.
    if (dailyEarnings >= 0) return;
    ServiceUpManage* hud = Hud(serviceUpManage);
    if (engine::RectTransform* frame = At(refreshRt, 1))
        if (auto* image = frame->gameObject().GetComponent<engine::Image>())
            image->sprite = hud ? hud->GetCurSprite("statistics_frame_mrsydk02") : std::nullopt;
    if (engine::Image* arrow = jianTouImageRt.Get())
        arrow->sprite = hud ? hud->GetCurSprite("statistics_icon_mrsyjt02") : std::nullopt;
}

// Takes the instances from the rows of the window's build tab, so those rows must exist and be
// filled before this page starts; otherwise the lists stay empty.
void StatisticalDataPage::FacilitiesInit() {
    FacilitiesManagement* window = facilitiesManagement.Get();
    engine::Transform* buildRows = window ? window->RowParent(FacilitiesManagement::kBuildTab) : nullptr;
    if (!buildRows) {
        engine::Log::Warning("StatisticalDataPage: no build rows to list the areas from");
        return;
    }
    for (int i = 0; i < buildRows->ChildCount(); ++i) {
        const auto* row = buildRows->GetChild(i)->gameObject().GetComponent<SingleFacilityItem>();
        if (!row || row->BuildSum() <= 0) continue;
        // A kind with a single area uses its bare name and index 0. A kind with a maximum of 3 is
        // tried as _1, _2 and _3 even if only two are built, because SetFacilityData drops the
        // instances that have no finished record; the built numbers therefore need not be
        // consecutive.
        if (row->NeedBuildMax() == 1) {
            SetFacilityData(*row, row->curName, 0);
        } else {
            for (int b = 1; b <= row->NeedBuildMax(); ++b) SetFacilityData(*row, row->curName + "_" + std::to_string(b), b);
        }
    }
}

void StatisticalDataPage::SetFacilityData(const SingleFacilityItem& buildRow, const std::string& instanceName,
                                          int buildIndex) {
    ServiceUpManage* hud = Hud(serviceUpManage);
    if (!hud) return;
    outAreaName = instanceName;
    std::shared_ptr<AreaEmployeeAttribute> record = hud->CompareAreaEmployeeAttribute(outAreaName);
    // Time left on the record means the instance is still under construction, so it gets no row
    // yet.
    if (!record || record->buildtimeRemaining > 0) return;
    // The show type counts from 1: type 4 is category 3. Type 0 becomes -1 and keeps the area out
    // of the statistics without a warning.
    const int category = record->statisticsShowType - 1;
    if (category < 0 || category >= kCategories) return;
    engine::RectTransform* list = At(contentRt, category);
    if (!list) {
        engine::Log::Warning("StatisticalDataPage: no list for category " + std::to_string(category));
        return;
    }

    // Stays 0 when the map has no region of that name; the row is still added.
    double income = 0;
    if (curMapData)
        for (const auto& region : curMapData->RegionDatas)
            if (region && region->RegionName == record->areaName) {
                income = region->TotalIncome();
                break;
            }

    // A negative value means the ratio has not been worked out yet. The result is kept in the
    // record, so later rows and pages read it instead of walking the items again. When no facility
    // counts, nothing is stored and the next call tries again.
    if (record->goodsUpAllProgress < 0) {
        // An instance none of whose facilities counts shows no progress, whatever the rows
        // before it showed.
        goodsUpAllVal = 0;
        const ItemDetailsList* items = hud->GetItemInfo(outAreaName);
        int sum = 0, total = 0;
        bool counted = false;
        for (size_t i = 0; items && i < items->size(); ++i) {
            const auto& item = (*items)[i];
            if (!item) continue;
            // The last argument gives each slot its own number: record id 12 and slot 3 give 1203.
            // The numbers stay distinct only while an area has at most 100 slots.
            std::shared_ptr<GoodsUpAttribute> slot =
                hud->CompareGoodsUpAttribute(outAreaName + "|" + std::to_string(i), item->ModelType, item->ItemID,
                                             record->id * 100 + static_cast<int>(i));
            if (!slot) continue;
            slot->level = item->ModelLevel;
            // Skipped slots must stay out of both sums, or their highest level would pull the
            // ratio down. Levels 2 of 5 and 3 of 5 give 5 / 10 = 0.5.
            if (slot->level < 0 || slot->goodsType == 2) continue;
            sum += slot->level;
            total += slot->maxLevel;
            counted = true;
        }
        // Facilities whose highest levels add up to 0 would divide by zero; that case leaves the
        // progress at 0 and is logged.
        if (counted && total > 0) {
            goodsUpAllVal = static_cast<float>(sum) / static_cast<float>(total);
            record->goodsUpAllProgress = goodsUpAllVal;
        } else if (counted) {
            engine::Log::Warning("StatisticalDataPage: the facilities of " + outAreaName + " have no highest level");
        }
    } else {
        goodsUpAllVal = static_cast<float>(record->goodsUpAllProgress);
    }

    // Both shifts are paid the same rate: a wage of 50 with 2 on the day shift and 1 on the night
    // shift costs 150.
    const int staffCost = record->DayWage() * (record->haveDayShiftSum + record->haveNightShiftSum);
    FacilityDataItem* row = hud->FacilityDataItemInit(&list->transform());
    if (!row) return;
    engine::Image* icon = buildRow.icon.Get();
    row->SetDataInit(icon ? icon->sprite : std::nullopt, record->areaNameText, record->areaName,
                     record->consumeOxygen + record->goodsConsumeOxygen, income, staffCost, buildIndex, goodsUpAllVal);
}

// Children without a FacilityDataItem are skipped, so a position in the result can differ from the
// child index. The pointers are borrowed from the scene and hold only while the rows exist.
std::vector<FacilityDataItem*> StatisticalDataPage::Rows(int category) const {
    std::vector<FacilityDataItem*> out;
    engine::RectTransform* list = At(contentRt, category);
    for (int i = 0; list && i < list->transform().ChildCount(); ++i)
        if (auto* row = list->transform().GetChild(i)->gameObject().GetComponent<FacilityDataItem>()) out.push_back(row);
    return out;
}

// The strict comparison lets the first of equal earners win: incomes 300, 500, 500 mark the second
// row. A list whose incomes are all 0 gets no mark. Marks are only switched on here, so the method
// relies on running once per filled list.
void StatisticalDataPage::MarkTopEarner(int category) {
    FacilityDataItem* top = nullptr;
    for (FacilityDataItem* row : Rows(category))
        if (row->incomeVal > 0 && (!top || row->incomeVal > top->incomeVal)) top = row;
    if (top)
        if (engine::RectTransform* mark = top->earningPositionRt.Get()) mark->gameObject().SetActive(true);
}

void StatisticalDataPage::OnClickDown(int index) {
    // The range test also protects the unchecked reads of buttonIcoName below.
    if (isExtend || index == curIndex || index < 0 || index >= kCategories) return;
    ServiceUpManage* hud = Hud(serviceUpManage);
    if (hud) hud->AudioButtonPlay();
    auto sprite = [hud](const std::string& name) { return hud ? hud->GetCurSprite(name) : std::nullopt; };

    if (engine::RectTransform* list = At(contentRt, curIndex)) {
        // The opening tween runs 0.3 s but the next switch is accepted after 0.1 s, so this list
        // may still be growing. Without the kill the tween would overwrite the 0 set next and
        // reopen it.
        engine::Tweens::Kill(list->transform());
        SetHeightScale(list->transform(), 0);
    }
    Show(At(lowerPanel, curIndex), false);
    if (engine::Image* i = At(buttonIco, curIndex)) i->sprite = sprite(buttonIcoName[static_cast<size_t>(curIndex)] + "01");
    if (engine::Image* i = At(buttonBg, curIndex)) i->sprite = sprite("statistics_btn_yeqian02");
    if (engine::Text* t = At(buttonText, curIndex)) t->color = noSelectCol;

    curIndex = index;
    Show(At(lowerPanel, curIndex), true);
    if (engine::RectTransform* list = At(contentRt, curIndex)) {
        // Only the y scale grows to 1; x and z keep their present values.
        const engine::Vector3 s = list->transform().LocalScale();
        engine::Tweens::Scale(list->transform(), engine::Vector3{s.x, 1, s.z}, kListTweenSeconds);
    }
    engine::Image* icon = At(buttonIco, curIndex);
    if (icon) icon->sprite = sprite(buttonIcoName[static_cast<size_t>(curIndex)] + "02");
    if (engine::Image* i = At(buttonBg, curIndex)) i->sprite = sprite("statistics_btn_yeqian01");
    if (engine::Text* t = At(buttonText, curIndex)) t->color = selectCol;
    // The marker copies the position of the tab that holds the icon. An anchored position is
    // relative to parent and anchors, so this lines up only while the marker and the tabs share
    // both.
    if (engine::RectTransform* marker = selectRt.Get(); marker && icon)
        if (engine::Transform* parent = icon->transform().Parent())
            if (auto* tab = parent->gameObject().GetComponent<engine::RectTransform>())
                marker->anchoredPosition = tab->anchoredPosition;
    isExtend = true;
    StartRoutine(SettleSwitch());
}

engine::Routine StatisticalDataPage::SettleSwitch() {
    co_yield engine::WaitSeconds{kSwitchSettleSeconds};
    isExtend = false;
}

void StatisticalDataPage::LeaveWindow() {
    ServiceUpManage* hud = Hud(serviceUpManage);
    if (!hud) return;
    // The area is closed while the window still exists, and only then is the window destroyed.
    hud->CloseArea(0);
    if (FacilitiesManagement* window = facilitiesManagement.Get()) engine::SceneObject::Destroy(&window->gameObject());
}

void StatisticalDataPage::PromoteOnClick(int type) {
    ServiceUpManage* hud = Hud(serviceUpManage);
    if (!hud) return;
    // The steps after this use the local hud and not the page's fields, since the destroyed window
    // is the one this page belongs to.
    LeaveWindow();
    hud->GetAreaTypeMinimumIncomeArea(type);
    if (UiMainInterface* view = MainScreen(hud)) {
        view->SelectMapSetCanvas(false);
        view->IsThreeManagerBuy();
    }
}

void StatisticalDataPage::ClosePage() {
    ServiceUpManage* hud = Hud(serviceUpManage);
    if (hud) hud->NextAreaOnClick();
    // Runs even without a controller, because MainScreen then falls back to the screen's own
    // instance.
    if (UiMainInterface* view = MainScreen(hud)) view->SelectMapSetCanvas(false);
}

void StatisticalDataPage::CalculateRatio() {
    float sum = 0;
    for (int j = 0; j < 3; ++j) {
        const float income = graphicEarnings.size() > static_cast<size_t>(j) ? graphicEarnings[static_cast<size_t>(j)] : 0;
        if (engine::Text* t = At(graphicEarningsText, j)) {
            const bool hasDecimals = NumberFormat::General(income).find('.') != std::string::npos;
            t->text = hasDecimals ? NumberFormat::Custom(income, "0,0.0") : FacilityDataItem::FormatOut(income);
        }
        sum += income;
    }
    // Stops before dividing when there is no income; written this way round it also catches a sum
    // that is not a number.
    if (!(sum > 0)) return;
    float before = 0;
    // Each slice starts where the one before it ended. Incomes 50, 30 and 20 give shares 0.5, 0.3
    // and 0.2 and angles 180, 108 and 72, so the second slice is turned by -180 and the third by
    // -288.
    for (int j = 0; j < 3; ++j) {
        const size_t k = static_cast<size_t>(j);
        ratioVal[k] = graphicEarnings[k] / sum;
        ratioAngle[k] = ratioVal[k] * curDegrees;
        if (engine::Image* slice = At(graphicMethodImg, j)) {
            slice->SetFillAmount(ratioVal[k]);
            if (j >= 1) slice->transform().SetLocalEulerAngles({0, 0, -before});
        }
        before += ratioAngle[k];
    }
    // The outlines are cumulative: with those numbers the first fills to 0.5 and the second,
    // covering two slices, to 0.8. At 90 degrees or less an outline keeps its present fill.
    if (ratioAngle[0] > 90)
        if (engine::Image* o = At(graphicOutlineImg, 0)) o->SetFillAmount(ratioAngle[0] / curDegrees);
    if (ratioAngle[0] + ratioAngle[1] > 90)
        if (engine::Image* o = At(graphicOutlineImg, 1)) o->SetFillAmount((ratioAngle[0] + ratioAngle[1]) / curDegrees);
}

// Subtracts one frame's time per call, so it has to be called once a frame to keep pace.
void StatisticalDataPage::SettlementRefresh() {
    const float dt = engine::Time::DeltaTime();
    minute -= dt;
    timeCount += dt;
    // Limits the text to about one write a second; timeCount starts at 1, so the first call writes
    // at once. With 125 seconds left the parts are 2 and 05.
    if (timeCount >= 1) {
        const int left = static_cast<int>(minute);
        if (engine::Text* t = timeText.Get())
            t->text = std::to_string(left / 60) + "分" + NumberFormat::Custom(left % 60, "00") + "秒";
        timeCount = 0;
    }
    if (minute <= 0) minute = 10 * kSettlementSeconds;
}

void StatisticalDataPage::SetAnchorsPos() {
    for (const auto& ref : lowerPanel) {
        engine::RectTransform* rt = ref.Get();
        if (!rt) continue;
        // Putting both anchors on one point makes sizeDelta the size itself rather than a
        // difference from the parent's size.
        rt->anchorMin = {0, 1};
        rt->anchorMax = {0, 1};
        rt->anchoredPosition = {87.94501f, -253.8f};
        rt->sizeDelta = {0, 336};
    }
}
