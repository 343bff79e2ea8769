/*
 * Fills and serves one row of a list of areas. SetDataInit writes the given figures into the
 * template's widgets and looks up the area's times in the "SceneArea" table, while FormatOut and
 * TimeOfDay turn raw values into the shown text. Start wires the go-to button, whose click uses
 * the areaName stored by SetDataInit, so the row must be filled before it can lead anywhere.
 * Widget references are checked before use, so a template may leave some unset.
 */
#include "facilities/FacilityDataItem.h"

#include <cstdio>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/NumberFormat.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "facilities/FacilitiesManagement.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"

ENGINE_COMPONENT(FacilityDataItem, FIELD(ico), FIELD(nameText), FIELD(oxygenVal), FIELD(greenBackVal),
                 FIELD(progressBarIco), FIELD(progressBarText), FIELD(fullIcoRt), FIELD(timeValText),
                 FIELD(earningPositionRt), FIELD(LossRt), FIELD(gotoButton), FIELD(refreshRt), FIELD(contentRt));

namespace {

// A light red, readable on the dark rows.
constexpr engine::Color kLossColor{1, 0.35f, 0.35f, 1};

// A time cell names no time when it is empty or "0".
bool NoTimes(const std::string& cell) { return cell.empty() || cell == "0"; }

// One or two plain digits pass, so signs, spaces and a second '_' are refused and the later ToInt
// cannot overflow.
bool Digits(const std::string& s) {
    if (s.empty() || s.size() > 2) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string FacilityDataItem::FormatOut(double val) {
    return val < 10 ? NumberFormat::Custom(val, "0.#") : NumberFormat::Custom(val, "0,0.##");
}

void FacilityDataItem::SetFormatOut(engine::Text* tText, double val) {
    if (tText) tText->text = FormatOut(val);
}

// Splits at the first '_' and refuses whatever is not two short digit groups in clock range.
// "13_5" gives hour 13 and minute 5, shown as "PM:01:05"; "24_0" and "9_0_0" give an empty string.
std::string FacilityDataItem::TimeOfDay(const std::string& entry) {
    const size_t sep = entry.find('_');
    if (sep == std::string::npos) return {};
    const std::string h = entry.substr(0, sep), m = entry.substr(sep + 1);
    if (!Digits(h) || !Digits(m)) return {};
    const int hour = ExtensionString::ToInt(h), minute = ExtensionString::ToInt(m);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return {};
    // Hours 0 and 12 both leave remainder 0 and read as 12, so "0_30" becomes "AM:12:30".
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s:%02d:%02d", hour < 12 ? "AM" : "PM", hour12, minute);
    return buf;
}

// Expects a row fresh from the template: the loss colour, the loss mark, the times and the full
// icon are only switched on here, and nothing sets them back for a second filling.
void FacilityDataItem::SetDataInit(std::optional<engine::Sprite> curSprite, const std::string& _areaName,
                                   const std::string& areaIdName, int _oxygenVal, double _greenBackVal,
                                   int _EmployeesSpendVal, int buildIndex, double progressBarVal) {
    // Keeps the id, not the displayed name, because GetToOnClick hands it to the HUD to find the
    // area.
    areaName = areaIdName;
    if (engine::Image* i = ico.Get()) i->sprite = std::move(curSprite);
    if (engine::Text* t = nameText.Get()) t->text = buildIndex != 0 ? _areaName + std::to_string(buildIndex) : _areaName;
    if (engine::Text* t = oxygenVal.Get()) t->text = std::to_string(_oxygenVal);

    // An income of 100 with 130 of staff cost gives -30, which turns the figure red and shows the
    // loss mark; exactly 0 does neither.
    incomeVal = static_cast<float>(_greenBackVal - _EmployeesSpendVal);
    SetFormatOut(greenBackVal.Get(), incomeVal);
    if (incomeVal < 0) {
        if (engine::Text* t = greenBackVal.Get()) t->color = kLossColor;
        if (engine::RectTransform* loss = LossRt.Get()) loss->gameObject().SetActive(true);
    }

    auto& tables = Manager::ExcelDataHelper::Instance();
    const std::vector<const RowData*> rows =
        tables.GetRowList("SceneArea", {"area_id", areaIdName, "scene_id", GlobalDataManater::Instance().CurMapId()});
    const RowData* area = rows.empty() ? nullptr : rows.front();
    std::string times = tables.GetValue(area, "earnTime");
    // Pay times are read only when the area has no earning times; the two are never mixed in one
    // row.
    if (NoTimes(times)) times = tables.GetValue(area, "payTime");
    if (!NoTimes(times)) {
        const std::vector<std::string> entries = ExtensionString::ToStrArray2(times, '|');
        for (size_t k = 0; k < entries.size(); ++k) {
            // Entries beyond the row's time texts are not shown.
            if (k >= timeValText.size()) break;
            engine::Text* t = timeValText[k].Get();
            if (!t) continue;
            const std::string shown = TimeOfDay(entries[k]);
            if (shown.empty()) {
                // A bad entry is logged and leaves its own text untouched; later entries keep
                // their positions, since k counts it too.
                engine::Log::Warning("FacilityDataItem: " + areaIdName + " has a time \"" + entries[k] +
                                     "\" that reads as no time of day");
                continue;
            }
            t->text = shown;
            t->gameObject().SetActive(true);
        }
    }

    if (engine::Image* bar = progressBarIco.Get()) bar->SetFillAmount(static_cast<float>(progressBarVal));
    // Truncated, not rounded, so 0.996 shows 99% and the full icon waits until the progress
    // reaches 1.
    const int percent = static_cast<int>(progressBarVal * 100);
    if (engine::Text* t = progressBarText.Get()) t->text = std::to_string(percent) + "%";
    if (percent >= 100) {
        if (engine::RectTransform* full = fullIcoRt.Get()) full->gameObject().SetActive(true);
        if (engine::Image* bar = progressBarIco.Get()) bar->gameObject().SetActive(false);
    }
}

void FacilityDataItem::Start() {
    for (const auto& ref : refreshRt)
        if (engine::RectTransform* rt = ref.Get()) engine::Layout::RebuildNow(*rt);
    if (engine::Button* b = gotoButton.Get()) {
        engine::Ref<FacilityDataItem> self(this);
        gotoListener_ = b->onClick.AddListener([self] {
            if (FacilityDataItem* row = self.Get()) row->GetToOnClick();
        });
    }
}

void FacilityDataItem::GetToOnClick() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) {
        engine::Log::Warning("FacilityDataItem: no HUD to open " + areaName);
        return;
    }
    hud->CloseArea(0);
    if (FacilitiesManagement* window = hud->facilitiesManagement.Get()) engine::SceneObject::Destroy(&window->gameObject());
    hud->PositionAreaGoto(areaName, -1);
    UiMainInterface* view = hud->uiMainInterface ? hud->uiMainInterface.Get() : UiMainInterface::instance.Get();
    if (view) {
        view->SelectMapSetCanvas(false);
        view->IsThreeManagerBuy();
    }
}

void FacilityDataItem::OnDestroy() {
    if (engine::Button* b = gotoButton.Get(); b && gotoListener_ >= 0) b->onClick.RemoveListener(gotoListener_);
    // Back to -1, so that the listener is removed at most once.
    gotoListener_ = -1;
}
