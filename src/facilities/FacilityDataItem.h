#pragma once
// One row of the statistics tab: a built area instance with its income after staff cost, its
// power use, the upgrade progress of its facilities, its earning or paying times, and a button
// that leaves the window for that area's panel.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class FacilityDataItem : public engine::Component {
public:
    // Income minus staff cost.
    float incomeVal = 0;
    // The instance's region name, for the go-to button.
    std::string areaName;

    // ---- Template references ----
    engine::Ref<engine::Image> ico;
    engine::Ref<engine::Text> nameText, oxygenVal, greenBackVal;
    engine::Ref<engine::Image> progressBarIco;
    engine::Ref<engine::Text> progressBarText;
    engine::Ref<engine::RectTransform> fullIcoRt;
    std::vector<engine::Ref<engine::Text>> timeValText;
    engine::Ref<engine::RectTransform> earningPositionRt, LossRt;
    engine::Ref<engine::Button> gotoButton;
    std::vector<engine::Ref<engine::RectTransform>> refreshRt;
    engine::Ref<engine::RectTransform> contentRt;

    // Fills the row: icon, name (with the instance number when not 0), power, income less the
    // staff cost, the area's earning or paying times, and the upgrade progress (0 to 1).
    void SetDataInit(std::optional<engine::Sprite> curSprite, const std::string& _areaName, const std::string& areaIdName,
                     int _oxygenVal, double _greenBackVal, int _EmployeesSpendVal, int buildIndex, double progressBarVal);
    // Leaves the window and opens the row's area.
    void GetToOnClick();

    // A figure as the statistics tab writes it: below 10 at most one decimal, else grouped by
    // thousands with at most two decimals.
    static std::string FormatOut(double val);
    static void SetFormatOut(engine::Text* tText, double val);
    // A table time "h_m" as the row shows it ("AM:09:00"); empty when it does not read as one.
    static std::string TimeOfDay(const std::string& entry);

    void Start() override;
    void OnDestroy() override;

private:
    int gotoListener_ = -1;
};
