#pragma once
// The statistics tab of the facilities window: the income of the three income groups, the
// map's daily payroll and earnings, the staff total, the guests received, and one row per
// built area instance in four category lists (rooms, service, entertainment, manufacture).
// Every figure is an estimate from the player state and the tables; the page sends nothing.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class FacilitiesManagement;
class FacilityDataItem;
class MapData;
class ServiceUpManage;
class SingleFacilityItem;

class StatisticalDataPage : public engine::Component {
public:
    static constexpr int kCategories = 4;

    engine::Ref<FacilitiesManagement> facilitiesManagement;
    // The open category: 0 rooms, 1 service, 2 entertainment, 3 manufacture.
    int curIndex = 0;
    // A category switch is settling.
    bool isExtend = false;
    // Income of income groups 1, 2 and 3; their shares and angles.
    std::vector<float> graphicEarnings = std::vector<float>(3, 0.0f);
    std::array<float, 3> ratioVal{}, ratioAngle{};
    float curDegrees = 360;
    float payrollCosts = 0, dailyEarnings = 0;
    // The settlement countdown: seconds left (minutes until the page starts) and the time
    // since the text was last written.
    float minute = 10;
    float timeCount = 1;
    // The upgrade progress last computed, and the instance being added.
    float goodsUpAllVal = 0;
    std::string outAreaName;
    engine::Color selectCol{1, 1, 1, 1};
    engine::Color noSelectCol{74 / 255.f, 92 / 255.f, 205 / 255.f, 1};
    std::array<std::string, kCategories> buttonIcoName{"qw2_tj_icon_004_kefang", "qw2_tj_icon_004_fuwu",
                                                       "qw2_tj_icon_004_huwai", "qw2_tj_icon_004_zhizao"};

    // ---- Template references ----
    engine::Ref<engine::Button> roomPageButton, servicePageButton, entertainmentPageButton, manufactureButton;
    std::vector<engine::Ref<engine::Image>> buttonIco, buttonBg;
    std::vector<engine::Ref<engine::Text>> buttonText;
    // Per category: the row list and its frame.
    std::vector<engine::Ref<engine::RectTransform>> contentRt, lowerPanel;
    engine::Ref<engine::RectTransform> selectRt;
    engine::Ref<engine::Button> closeButton;
    std::vector<engine::Ref<engine::Button>> promoteButton;
    // Parts to relayout; cell 1 is the daily earnings frame.
    std::vector<engine::Ref<engine::RectTransform>> refreshRt;
    engine::Ref<engine::Image> jianTouImageRt;
    std::vector<engine::Ref<engine::Text>> facilitiesBenefitsText;
    std::vector<engine::Ref<engine::Image>> graphicMethodImg, graphicOutlineImg;
    std::vector<engine::Ref<engine::Text>> graphicEarningsText;
    engine::Ref<engine::Text> timeText, payrollCostsText, dailyEarningsText, allStaffText, receptionValText;
    engine::Ref<engine::RectTransform> receptionBgRt;
    engine::Ref<engine::Text> titleTex;

    // Opens a category; ignored while a switch settles or for the open one.
    void OnClickDown(int index);
    // Leaves the window for the lowest-earning area of a category (0: the parking area).
    void PromoteOnClick(int type);
    void ClosePage();
    // The pie chart, the settlement countdown and a list layout; the page itself runs none.
    void CalculateRatio();
    void SettlementRefresh();
    void SetAnchorsPos();

    // The rows of a category, in list order.
    std::vector<FacilityDataItem*> Rows(int category) const;

    void Start() override;

private:
    void DailyBalanceOfPayments();
    void FacilitiesInit();
    void SetFacilityData(const SingleFacilityItem& buildRow, const std::string& instanceName, int buildIndex);
    void MarkTopEarner(int category);
    void LeaveWindow();
    engine::Routine SettleSwitch();

    engine::Ref<ServiceUpManage> serviceUpManage;
    std::shared_ptr<MapData> curMapData;
};
