#pragma once
// The area panel: one row per facility slot of the area, the area's figures, a service tab
// (the selected slot and its level-up button) and a staff tab (the staff item, found at
// "PageLayout/EmployeePageManagement"). The HUD controller opens it and binds its buttons.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "hud/ServiceType.h"
#include "world/MapDetails.h"

namespace engine {
class Material;
}

class AreaEmployeeAttribute;
class EmployeePageManagement;
class GoodsAttribute;
class ProductionInterface;

class GoodsProperty : public engine::Component {
public:
    using Action = std::function<void()>;

    // The production window open over the panel, if any.
    engine::Ref<ProductionInterface> CurProductionInterface;
    // The staff item of the panel.
    engine::Ref<EmployeePageManagement> employeePageManagement;
    std::string areaName;
    int curSelectId = 0;
    // The area's facility slots, in layout order.
    ItemDetailsList itemInfo;
    // The container of the slot rows.
    engine::Ref<engine::RectTransform> contentTf;
    // The panel has been sent to a task's target row.
    bool isTaskToArea = false;
    engine::Ref<engine::Button> levelUpButton;
    engine::Ref<engine::Button> employeeButton;
    engine::Ref<engine::Button> serviceButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> sunshadeButton;
    // The parts that fold away on the staff tab.
    engine::Ref<engine::RectTransform> upperTf;
    engine::Ref<engine::RectTransform> lowerTf;
    engine::Ref<engine::SceneObject> productionPart;
    engine::Ref<engine::Text> areaNameText;
    engine::Ref<engine::Text> staffSumText;
    engine::Ref<engine::Image> areaIcon;
    engine::Ref<engine::Text> selectLevelText;
    // The tab looks: the chosen tab's image is lit.
    engine::Ref<engine::Image> serviceTabImage;
    engine::Ref<engine::Image> employeeTabImage;

    void Start() override;

    // Page kind, atlas, grey material and panel layout kind.
    void SetServiceType(ServiceType type, std::shared_ptr<engine::SpriteAtlas> atlas,
                        std::shared_ptr<engine::Material> grayMaterial, int uiType);
    void CreateEmployeeOnClick(Action action) { Bind(employeeButton, std::move(action)); }
    void CreateServiceOnClick(Action action) { Bind(serviceButton, std::move(action)); }
    void CreateLevelUpOnClick(Action action) { Bind(levelUpButton, std::move(action)); }
    // The next button and the sunshade button.
    void CreateNextOnClick(Action action);
    // Area name, staff count and icon.
    void EnterRenderDataInit(std::shared_ptr<AreaEmployeeAttribute> areaData, const std::string& iconName);
    // Shows the selected slot: its level after "LV.".
    void SelectGoodsRender(int profitType, GoodsAttribute* row);
    void SetProgressBarIcoState() {}
    void SetAddEffectAreaEarnings() {}
    // Upper and lower parts to scale 1 in 0.1 s, or to 0 at once.
    void ItemAppear();
    void ZeroInit();
    void ServiceOnClickUpdate() { TabLook(true); }
    void EmployeeOnClickUpdate() { TabLook(false); }
    void SetProductionStateHide();
    std::string StaffIconName() const;
    // The level-up flourish effects come with the HUD's effects.
    void AddLevelEffectInit() {}
    int GetAreaId() const;
    // True at most once per 0.1 s: true, restarting its 0.1 s, when 0.1 s or more have passed
    // since it was last true.
    bool IsKeyDownUpButton();

    void RetrieveTableSum() {}
    void GetGameMachineSum() {}
    void SetDayShiftSum() {}
    void AreaAttributeUiTypeRender() {}

    ServiceType PageType() const { return pageType_; }
    int UiType() const { return uiType_; }
    int SelectedProfitType() const { return selectedProfitType_; }
    const std::shared_ptr<engine::SpriteAtlas>& Atlas() const { return atlas_; }
    const std::shared_ptr<engine::Material>& GrayMaterial() const { return grayMaterial_; }

private:
    static void Bind(const engine::Ref<engine::Button>& button, Action action);
    void TabLook(bool service);

    ServiceType pageType_ = ServiceType::nullPage;
    std::shared_ptr<engine::SpriteAtlas> atlas_;
    std::shared_ptr<engine::Material> grayMaterial_;
    int uiType_ = 0;
    int selectedProfitType_ = 0;
    std::shared_ptr<AreaEmployeeAttribute> areaData_;
    double lastKeyDown_ = -1;
};
