#pragma once
// One shift page (day or night) of the staff panel: the staff icons, the hire and dismiss
// buttons and the counts. Only the day page sends requests; the night page mirrors it, one
// request standing for one worker on each shift. Counts change on the server's confirmation.
#include <memory>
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
#include "staff/EmployeeType.h"

namespace engine {
class Material;
}

class AreaEmployeeAttribute;
class EmployeePageManagement;
class MapData;

class EmployeePage : public engine::Component {
public:
    // The panel; set only in the facilities window.
    engine::Ref<EmployeePageManagement> curPageManagement;
    std::string areaName;
    // The instance named by the last request or count change.
    std::string _areaName;
    int curSum = 0;
    int curHaveSum = 0;
    int employPrice = 0;
    int clickMaxSum = 0;
    bool isRetrieval = false;
    // Staffed tables per instance.
    std::vector<int> areaHaveStaff;
    bool isDayShift = true;
    bool isGoodsPage = false;
    // Direction of this page's last accepted click: true = hire.
    bool isAdd = false;
    bool isInit = false;
    bool isActivityScene = false;
    std::shared_ptr<MapData> mapData;
    EmployeeType curEmployeeType = EmployeeType::none;

    engine::Ref<engine::Button> employButton;
    engine::Ref<engine::Button> relieveButton;
    engine::Ref<engine::Image> employImg;
    engine::Ref<engine::Image> relieveImg;
    engine::Ref<engine::RectTransform> employeeParent;
    engine::Ref<engine::Text> employPriceText;
    engine::Ref<engine::RectTransform> pageRect;
    std::shared_ptr<engine::Material> uiGray;

    void Start() override;
    void Update() override;

    // Area panel: counts, kind and shift.
    void SetEmployeesSum(int haveSum, int maxSum, const std::string& sAreaName, bool _isDayShift);
    // Shows the page; the first time also keeps the grey material and builds the icons.
    void SetNumberOfEmployees(std::optional<engine::Sprite> employeesType, std::shared_ptr<engine::Material> uiMaterial);
    // Facilities window: panel, kind, counts and shift; the icons are built anew.
    void SetNumberOfEmployees(engine::Ref<EmployeePageManagement> pageManagement, const std::string& sAreaName, int iSum,
                              int ihaveSum, bool _isDayShift, std::optional<engine::Sprite> employeesType);
    void SetEmployPrice(int price);

    void RetrieveMatching();
    void RetrieveTableSum(const std::string& sAreaName);
    void RetrieveBuildInterfaceTableSum(const std::string& sAreaName);
    int RetrieveGameMachineSum(const std::string& sAreaName);

    void OnClickAddEmployee();
    void OnClickRelieveEmployee();
    void AddOrRelieveEmployee();
    void IsRecruitmentGray();
    void IsRelieveGray(bool isGray);
    void ItemAppear();
    void ZeroInit();

    int CurAskSum() const { return curSum; }
    void SetCurAskSum(int v) { curSum = v; }
    int CurHaveSum() const { return curHaveSum; }
    void SetCurHaveSum(int v) { curHaveSum = v; }
    int ClickMaxSum() const { return clickMaxSum; }
    bool IsRetrieval() const { return isRetrieval; }
    EmployeeType CurEmployeeType() const { return curEmployeeType; }
    bool IsInit() const { return isInit; }
    void SetIsInit(bool v) { isInit = v; }
    bool HasIcon() const { return isInit; }
    // The hire image takes touches.
    bool HireEnabled() const;

private:
    void EmployeeSumInit(const std::optional<engine::Sprite>& sprite);
    void OnClickSendMsg(const std::string& type);
    void AddEmployee();
    void RelieveEmployee();
    void AreaEmployeeSumUpdate(int delta, int newCount);
    void SetHireImage(bool enabled);
    void SetIconGray(int index, bool gray);
    void ParseType(const AreaEmployeeAttribute& record);
    void BunnyGirlCheck(const AreaEmployeeAttribute& record) const;
    void HireTips(AreaEmployeeAttribute& record, bool show) const;

    // The instances of the kind (those of the selected row in the window; one otherwise).
    int InstanceCount() const;
    std::string InstanceName(int i, int n) const;
    std::shared_ptr<AreaEmployeeAttribute> Record(const std::string& name) const;
    std::shared_ptr<AreaEmployeeAttribute> BuiltRecord(const std::string& name) const;
    int ShiftCount(const AreaEmployeeAttribute& record) const;
    // Staffed tables of a region's layout (built items whose level row marks a table).
    static int StaffedTables(const std::string& region);
};
