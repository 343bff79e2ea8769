#pragma once
// The facilities window: the map-wide page with four tabs (build rows, advertising, staff
// rows, statistics), and a header with the map's name and name icon, the power in use over
// the power available, the staff count and the staff expense.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

class ServiceUpManage;

class FacilitiesManagement : public engine::Component {
public:
    // Tab indices.
    static constexpr int kBuildTab = 0, kAdvertisingTab = 1, kEmployeeTab = 2, kStatisticsTab = 3;
    // The click cooldown, in seconds.
    static constexpr float unlockCdTime = 0.1f;

    // The open tab.
    int curIndex = 0;
    // Open on the statistics tab; written by the controller before the first frame.
    bool IsDefaultStatistics = false;
    // The staff rows when the window started (for scrolling).
    int childSum = 0;
    // The power figures last shown.
    int curOxygenVal = 0;
    int oxygenMaxSum = 0;
    float keyDownCd = 0;
    // A tab-width animation runs; tab clicks are ignored meanwhile.
    bool isExtend = false;
    engine::Ref<engine::RectTransform> oldRectTf, curRectTf;
    // The first build row's build button, for the first-open hint.
    engine::Ref<engine::RectTransform> buttonRcTf;

    // ---- Template references ----
    // The tab bar; its child i is the button of tab i.
    engine::Ref<engine::RectTransform> titlePanel;
    engine::Ref<engine::RectTransform> titlePanelRt, titleInformationRt, bg, statisticalBgRt;
    engine::Ref<engine::Button> buildButton, advertisingButton, employeeButton, statisticalDataButton;
    engine::Ref<engine::Button> closeButton, sunshadeButton;
    // Per tab: its page, its row parent (0 build rows, 2 staff rows), its icon, its label, an
    // optional part shown with it, and its background image.
    std::vector<engine::Ref<engine::RectTransform>> informationPage;
    std::vector<engine::Ref<engine::RectTransform>> childParentTf;
    std::vector<engine::Ref<engine::SceneObject>> indexIco;
    std::vector<engine::Ref<engine::Text>> indexText;
    std::vector<engine::Ref<engine::Image>> titleRect;
    std::vector<engine::Ref<engine::Image>> titleIma;
    engine::Ref<engine::Text> oxygenValText, staffValText, allExpenseText, areaNameText;
    engine::Ref<engine::Image> areaNameIco, OxygenDataBg;
    engine::Ref<engine::ScrollRect> employeeManagerScroll;

    // The controller and the main atlas; the map name and name icon of the current map.
    void SetDataInit(ServiceUpManage* serviceUpManage, std::shared_ptr<engine::SpriteAtlas> spriteAtlas);
    // Adds the close action to the close button and to the shade.
    void CreateEscOnClick(std::function<void()> click);
    // Switches to the tab whose button has that object name; any other name re-applies the
    // looks of the open tab.
    void OnClickDown(const std::string& buttonName);
    // Scrolls the staff rows so that row `index` shows: free bounds, vertical position
    // 1 - index / childSum (0 without rows).
    void SetverticalNormalizedPosition(int index);
    // Elastic bounds again.
    void SetElastic();
    void SetOne(int index) { (void)index; }
    // True, restarting the cooldown, once 0.1 s passed since the last time it was true.
    bool IsKeyDownUpButton();

    int StaffVal() const { return staffVal_; }
    void SetStaffVal(int value) { staffVal_ = value; }
    float AllExpense() const { return allExpense_; }
    void SetAllExpense(float value) { allExpense_ = value; }

    // The first-open hint over the first build row (nothing in the window starts it).
    void FirstOpenBuildPage();
    engine::Routine OpenFirst();
    void FirstAcitve();
    void FirstHideFinger() {}
    void SaveFirstData();
    // Animates the old and the new tab button's widths over 0.1 s (nothing in the window
    // starts it).
    engine::Routine ExtendUpdate();

    // The row parent of a tab, or nullptr.
    engine::Transform* RowParent(size_t index) const;
    // The button of tab i (child i of the tab bar), or nullptr.
    engine::RectTransform* TabButton(int index) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LeaveTab(int index);
    void EnterTab(int index);
    void SetTabBackground(int index, const char* sprite);

    engine::Ref<ServiceUpManage> curServiceUpManage;
    std::shared_ptr<engine::SpriteAtlas> curSpriteAtlas;
    int staffVal_ = 0;
    float allExpense_ = 0;
};
