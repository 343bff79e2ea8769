#pragma once
// A build row of the facilities window: one kind of area (a single area, or numbered areas
// "<kind>_1" … "<kind>_N"), how many of it exist against how many the map has, the cash
// price and the power of the next one, and a build button that opens the construction page
// for the first one missing.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "hud/PageData.h"

class AreaEmployeeAttribute;
class EmployeeInformationItem;
class FacilitiesManagement;
class ServiceUpManage;

class SingleFacilityItem : public engine::Component {
public:
    using BuildAction = std::function<void(const std::string&)>;
    // The object name of the row itself; a click from any other button is the build button's.
    static constexpr const char* kRowName = "singleFacilityItem";

    // The kind's name and the window's entry for it.
    std::string curName;
    PageData curPageData;
    int buildSum = 0;
    int needBuildMax = 0;
    // Cash price of the next instance after card effects.
    float askGreenBackSum = 0;
    // Power of the next instance itself, and of its built slots.
    int needOxygenVal = 0;
    int goodsAddOxygen = 0;
    // Every instance exists (done mark); the build button is enabled.
    bool isBuild = false;
    bool isBuildButton = false;
    // Under construction (the controller's construction messages read it).
    bool isBuilding = false;
    engine::Ref<ServiceUpManage> serviceUpManage;
    BuildAction callBalkAction;
    engine::Ref<EmployeeInformationItem> curEmployeeItem;
    engine::Ref<FacilitiesManagement> facilitiesManagement;
    engine::Ref<engine::Image> buildButtonImg;
    // Found on the object of the build button's outline.
    engine::Ref<engine::Text> buildText;

    // ---- Template references ----
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::SceneObject> doneMark;
    engine::Ref<engine::Button> buildButton;
    engine::Ref<engine::Button> rowButton;
    engine::Ref<engine::Text> titleText, priceText, powerText, countText, describeText;
    engine::Ref<engine::SceneObject> powerShortage;
    engine::Ref<engine::RectTransform> powerLine;
    engine::Ref<engine::SceneObject> nameAndCount;
    engine::Ref<engine::SceneObject> outlineBorder;
    engine::Ref<engine::SceneObject> greyBackground;
    engine::Ref<engine::Outline> buildButtonOutline;

    // Fills the row from the window's entry, with the controller, its build callback, the main
    // atlas and the kind's staff row.
    void SetDataInit(ServiceUpManage* uiManage, BuildAction balkAction, const PageData& pageDataScr,
                     std::shared_ptr<engine::SpriteAtlas> spriteAtlas, engine::Ref<EmployeeInformationItem> selfEmployeeItem);
    // The power, income and service time of one instance's built slots into its record.
    void AllConsumeOxygen(AreaEmployeeAttribute& record, const std::string& regionName) const;
    void SetNeedOxygenVal();
    void GoodsRender();
    void BuildStateGray(bool isGray);
    void SetOutlineBorderIcoActive(bool on);
    // A click of the row ("singleFacilityItem": the camera only) or of the build button.
    void OnClickUpdate(const std::string& buttonName);
    // The instance the row is about (the first missing one), after moving the camera to it.
    std::string GotoNamedPlace();

    int NeedBuildMax() const { return needBuildMax; }
    int BuildSum() const { return buildSum; }
    bool IsBuildButton() const { return isBuildButton; }
    bool IsOutlined() const { return outlined_; }
    const PageData& Data() const { return curPageData; }

    // The row switches to built, or to under construction.
    void AreaBuild() {}
    void AreaBuilding() {}

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The cached record of an area or kind name, or none.
    std::shared_ptr<AreaEmployeeAttribute> RecordOf(const std::string& name) const;
    // The instance that would be built next (without moving the camera).
    std::string TargetName() const;
    void BuildButtonUpdate();
    bool PowerSuffices() const;
    bool CashSuffices() const;
    void SetButtonTakesClicks(bool on);
    void ShowPowerShortage();

    std::shared_ptr<engine::SpriteAtlas> atlas_;
    bool outlined_ = false;
    int buildListener_ = -1;
    int rowListener_ = -1;
};
