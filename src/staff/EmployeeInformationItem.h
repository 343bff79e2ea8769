#pragma once
// A staff row of the facilities window: one kind of area's staff summed over its built
// instances. A tap unfolds the shared staff panel under it, filled with this kind.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "hud/PageData.h"

class AreaEmployeeAttribute;
class EmployeePageManagement;

class EmployeeInformationItem : public engine::Component {
public:
    using Click = std::function<void(const std::string&, int)>;

    std::string curName = "reception";
    int curIndex = 0;
    Click callBalkAction;
    int curBuildSum = 0;
    int curNeedBuildSum = 0;
    int haveDayShiftSum = 0;
    int needDayShiftMaxSum = 0;
    int haveNightShiftSum = 0;
    int needNightShiftSum = 0;
    int curHaveSum = 0;
    int curAskSum = 0;
    int customerNum = 0;
    int employPrice = 0;
    int daySettlementPrice = 0;
    std::string icoName;
    std::string employeeName;
    std::string staffIconName;
    std::shared_ptr<engine::SpriteAtlas> curSpriteAtlas;
    engine::Ref<EmployeePageManagement> curEmployeePage;
    engine::Color resetColor{1, 1, 1, 1};

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> buttonImage;
    engine::Ref<engine::Text> sumText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> receptionSumText;
    engine::Ref<engine::Text> dailyWageText;

    void Start() override;
    void OnDestroy() override;
    // Pointer presses on a row change nothing visible.
    void OnPointerDown() {}
    void OnPointerUp() {}

    // The row's index, the window's entry of its kind, the shared panel, the tap callback, the
    // kind's first record, the kind's name and the main atlas.
    void SetDataInit(int index, const PageData& pageDataScr, engine::Ref<EmployeePageManagement> employeePage,
                     Click balkAction, std::shared_ptr<AreaEmployeeAttribute> attribute, const std::string& areaName,
                     std::shared_ptr<engine::SpriteAtlas> spriteAtlas);
    void SetItemActive(int buildSum);
    void OnClickdate(const std::string& sName, int clickIndex);
    void SetColorReset();
    void SetEmployeePageDataRender();
    void SetEmployeeSumRender(int iHaveSum);
    void SetEmployeeCustomerNum();
    void SetNumberOfEmployees();
    void SetAreaEmployeeSumRender(const std::string& areaName);
    void SetEmployeeItemActive();
    const std::string& StaffIconName() const { return staffIconName; }

    int CurNeedBuildSum() const { return curNeedBuildSum; }
    int CurBuildSum() const { return curBuildSum; }
    int CustomerNum() const { return customerNum; }
    EmployeePageManagement* CurEmployeePage() const { return curEmployeePage.Get(); }
    bool IsSelected() const { return selected_; }

private:
    std::string titleName_;
    bool selected_ = false;
    bool started_ = false;
};
