// The HUD totals: the rolling cash and diamond counters, the doubled-income countdown, the
// star thresholds of the map and the build manager's ratio.
#include <algorithm>
#include <cmath>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/NumberFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "hud/UiMainInterfaceHudSource.h"
#include "world/DataManager.h"
#include "world/MapData.h"

namespace {

// The roll length shared by both counters: Rolled divides by it and ValueRollEffect ends a roll
// once this much time has passed, so it must stay above zero.
constexpr double kRollSeconds = 0.5;

// The counter's value after `elapsed` seconds of a roll, truncated towards zero.
double Rolled(const std::array<double, 2>& roll, double elapsed) {
    // The clamp holds the last frame at the target, however late it comes. A roll from 100 to 201
    // gives t = 0.5 after 0.25 seconds, so 150.5, which shows as 150.
    const double t = std::clamp(elapsed / kRollSeconds, 0.0, 1.0);
    return std::trunc(roll[0] + (roll[1] - roll[0]) * t);
}

}  // namespace

// Starts a roll and leaves the movement to ValueRollEffect. Type 1 is the diamond counter and
// every other value the cash counter. A call during a running roll replaces both ends and restarts
// its clock. The target only steers the animation, since the figure left standing afterwards is
// read from the player's data.
void ServiceUpManage::AddEarningsSumText(double originalVal, double targetVal, int iType) {
    if (iType == 1) {
        isDiamondRoll = true;
        diamondRollTime = 0;
        gDRollVal = {std::trunc(originalVal), std::trunc(targetVal)};
        diamondRollShown = gDRollVal[0];
        return;
    }
    isGreenBackRoll = true;
    greenBackRollTime = 0;
    // The start keeps its fraction here and is cut only for display, so a roll from 10.6 to 20
    // stands at 15.3 halfway and shows 15.
    gBRollVal = {originalVal, std::trunc(targetVal)};
    greenBackRollShown = std::trunc(originalVal);
}

// Advances both rolls by the frame time, so it has to run once per frame. The two are independent
// and may overlap. A missing view only skips the text output; the clocks and the stored sums still
// move on.
void ServiceUpManage::ValueRollEffect() {
    UiMainInterface* view = GetUiMainInterface();
    const double dt = engine::Time::DeltaTime();
    auto& player = GlobalDataManater::Instance();
    if (isDiamondRoll) {
        diamondRollTime += dt;
        diamondRollShown = Rolled(gDRollVal, diamondRollTime);
        // The roll ends on the player's actual balance and not on its target, so a balance that
        // changed during the half second is still shown correctly.
        if (diamondRollTime >= kRollSeconds) {
            isDiamondRoll = false;
            if (curDiamondSum != player.DiamondNum()) curDiamondSum = player.DiamondNum();
            diamondRollShown = curDiamondSum;
        }
        if (engine::Text* t = view ? view->diamondSumText.Get() : nullptr)
            t->text = NumberFormat::Custom(diamondRollShown, "0");
    }
    if (isGreenBackRoll) {
        greenBackRollTime += dt;
        greenBackRollShown = Rolled(gBRollVal, greenBackRollTime);
        if (greenBackRollTime >= kRollSeconds) {
            isGreenBackRoll = false;
            // Without a current map the last known sum stays in place and is what the counter
            // shows.
            if (auto map = player.GetCurMapData(); map && curGreenBackSum != map->CashNum) curGreenBackSum = map->CashNum;
            greenBackRollShown = curGreenBackSum;
        }
        if (view) view->SetFormatOut(view->greenBackSumText.Get(), greenBackRollShown, false);
    }
}

// Counts buffSecondTime down by one each time a full second has built up, and does nothing while
// isTimeRun is false. Starting from 2, the first tick leaves 1 and the second reaches 0, which
// stops the countdown and hides the badge.
void ServiceUpManage::EarningsBuffUpdate() {
    if (!isTimeRun) return;
    secondCount += engine::Time::DeltaTime();
    if (secondCount < 1) return;
    // The excess over the second is dropped, as the badge counts whole seconds.
    secondCount = 0;
    buffSecondTime -= 1;
    if (buffSecondTime > 0) return;
    // Cleared before the view is looked up, so the countdown ends even when there is no badge to
    // hide.
    isTimeRun = false;
    if (UiMainInterface* view = GetUiMainInterface())
        if (engine::RectTransform* badge = view->bufRtTf.Get()) badge->gameObject().SetActive(false);
}

// Goes from the map to its star group in SceneNumber and from there to the group's rows in
// SceneStar. The last row becomes the maximum, so the rows must be listed in ascending order:
// needs of 0, 50 and 120 give the thresholds 50 and 120 and a maximum of 120.
void ServiceUpManage::LoadMapProsperityData() {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const std::string& mapId = GlobalDataManater::Instance().CurMapId();
    const int group = ExtensionString::ToInt(tables.GetValue("SceneNumber", mapId, "star_id"));
    const auto rows = tables.GetRowList("SceneStar", std::vector<std::string>{"star_id", std::to_string(group)});
    prosperityUp.clear();
    // The group's first row is the map's start, at no prosperity.
    for (size_t i = 1; i < rows.size(); ++i)
        prosperityUp.push_back(ExtensionString::ToInt(tables.GetValue(rows[i], "need_prosperity")));
    if (prosperityUp.empty()) {
        // Without a further star there is no last threshold; the bar then reads as full.
        engine::Log::Warning("ServiceUpManage: map " + mapId + " has no star thresholds (star group " +
                             std::to_string(group) + ")");
        urbanProsperityMax = 0;
        return;
    }
    urbanProsperityMax = prosperityUp.back();
}

// The table holds a percentage, so a value of 20 becomes a ratio of 0.2. Without manager 1
// buildRatio keeps the value it had. ManagerInit is scheduled in both cases.
void ServiceUpManage::BufIsExist() {
    if (GlobalDataManater::Instance().HaveManagerOf(1)) {
        auto& tables = Manager::ExcelDataHelper::Instance();
        buildRatio = ExtensionString::ToDouble(tables.GetValue("GeneralManager", "1", "value")) / 100.0;
    }
    // The delayed call goes through this reference instead of a bare pointer, because the HUD may
    // be gone when the 1.4 seconds are over; the call then does nothing.
    engine::Ref<ServiceUpManage> self(this);
    Invoke([self] {
        if (ServiceUpManage* hud = self.Get()) hud->ManagerInit();
    }, 1.4);
}

void ServiceUpManage::SetUiActive(bool isActive, bool isBuildInterface) {
    if (UiMainInterface* view = GetUiMainInterface()) view->ConcealBottomUi(isActive, isBuildInterface);
}

std::shared_ptr<UiMainInterfaceSource> ServiceUpManage::MakeViewSource() {
    return std::make_shared<UiMainInterfaceHudSource>(engine::Ref<ServiceUpManage>(this));
}

// Adds to whatever oxygenMaxSum already holds, so its starting value has to be set beforehand.
// Without a layout or a "power_area" list the sum is unchanged.
void ServiceUpManage::OxygenRoomOxygenMax() {
    std::shared_ptr<::MapDetails> layout = DataManager::Instance().MapDetails;
    const ItemDetailsList* items = layout ? layout->MapItemDetails.get("power_area") : nullptr;
    if (!items) return;
    auto& tables = Manager::ExcelDataHelper::Instance();
    for (const auto& item : *items) {
        // Empty entries and items of level 0 or below contribute nothing.
        if (!item || item->ModelLevel <= 0) continue;
        const std::string model = std::to_string(item->ModelType);
        // Only models of profit type 2 count: two such items with profits of 30 and 45 raise the
        // sum by 75, and an item of another type beside them changes nothing.
        if (ExtensionString::ToInt(tables.GetValue("Model", model, "profit_type")) == 2)
            oxygenMaxSum += ExtensionString::ToInt(tables.GetValue("Model", model, "profit"));
    }
}
