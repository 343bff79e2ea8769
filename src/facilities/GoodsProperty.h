#pragma once
// The area panel: one tile per facility slot of the area, the area's figures, a service tab
// with the upgrade box (the selected slot's level, figures, the next level's increase, its
// price and the level-up button), a staff tab (the staff item, found at
// "PageLayout/EmployeePageManagement") and, for producing areas, the manufacture window in
// the child "ProductionInterface". The HUD controller opens it and binds its buttons.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "hud/GoodsUpAttribute.h"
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

    // The manufacture window open over the panel, if any.
    engine::Ref<ProductionInterface> CurProductionInterface;
    // The staff item of the panel.
    engine::Ref<EmployeePageManagement> employeePageManagement;
    std::string areaName;
    // The selected slot (0 when the panel opens) and its record.
    int curSelectId = 0;
    std::shared_ptr<GoodsUpAttribute> curSelectGoods;
    // The area's facility slots, in layout order.
    ItemDetailsList itemInfo;
    // The container of the slot tiles.
    engine::Ref<engine::RectTransform> contentTf;
    // The panel has been sent to a task's target slot.
    bool isTaskToArea = false;

    // ---- Editor references ----
    engine::Ref<engine::Button> levelUpButton;
    engine::Ref<engine::Image> levelUpImage;
    engine::Ref<engine::Text> levelUpText;
    engine::Ref<engine::Outline> levelUpOutline;
    engine::Ref<engine::Button> employeeButton;
    // Shown for an area that manufactures goods.
    engine::Ref<engine::Button> productionButton;
    engine::Ref<engine::Image> productionTabImage;
    engine::Ref<engine::Button> serviceButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> sunshadeButton;
    // The parts that fold away on the staff tab.
    engine::Ref<engine::RectTransform> upperTf;
    engine::Ref<engine::RectTransform> lowerTf;
    // The node that holds the manufacture window ("ProductionInterface").
    engine::Ref<engine::SceneObject> productionPart;
    engine::Ref<engine::Text> areaNameText;
    engine::Ref<engine::Text> staffSumText;
    engine::Ref<engine::Image> areaIcon;
    // The upgrade box: icon, level line, item name and description, effect line, power line
    // (and its parent, hidden on the power layout), the cost row with its icon and text.
    engine::Ref<engine::Image> goodsIcon;
    engine::Ref<engine::Text> selectLevelText;
    engine::Ref<engine::Text> goodsNameText;
    engine::Ref<engine::Text> goodsDescribeText;
    engine::Ref<engine::Text> earningsText;
    engine::Ref<engine::Text> oxygenText;
    engine::Ref<engine::SceneObject> oxygenParent;
    engine::Ref<engine::RectTransform> costRow;
    engine::Ref<engine::Image> costIcon;
    engine::Ref<engine::Text> costText;
    // Shown in place of the level-up button at the top level, and when power is short.
    engine::Ref<engine::SceneObject> upFinishMarker;
    engine::Ref<engine::SceneObject> oxygenLackMarker;
    // The production hint button, shown for producing slots.
    engine::Ref<engine::SceneObject> promptProductionButton;
    // The upgrade progress ring (a filled image) and its percentage.
    engine::Ref<engine::Image> progressRing;
    engine::Ref<engine::Text> progressText;
    // The summary: area income and area power, and the layout they sit in.
    engine::Ref<engine::Text> greenBackValText;
    engine::Ref<engine::Text> allOxygenValText;
    engine::Ref<engine::RectTransform> summaryLayout;
    // Layout containers by number; the level-up flourishes go under 0 and 3.
    std::vector<engine::Ref<engine::RectTransform>> uiRenderData;
    // The tab looks: the chosen tab's image is lit.
    engine::Ref<engine::Image> serviceTabImage;
    engine::Ref<engine::Image> employeeTabImage;
    // The summary's car count, the business hours (its part and text), the backgrounds the
    // level-up flourish starts from (income; power on the power layout) and the function icon.
    engine::Ref<engine::Text> carValText;
    engine::Ref<engine::SceneObject> businessHoursPart;
    engine::Ref<engine::Text> businessHoursText;
    engine::Ref<engine::RectTransform> greenBackBg;
    engine::Ref<engine::RectTransform> oxygenBg;
    engine::Ref<engine::Image> functionIcon;
    // One text list per summary layout 1 to 5 (entries: income, cars, service time, power,
    // staff, cleaning).
    std::vector<engine::Ref<engine::Text>> data1, data2, data3, data4, data5;

    // ---- The power area's special part ----
    engine::Ref<engine::SceneObject> specialPart;
    std::vector<engine::Ref<engine::Button>> specialDataButton;
    engine::Ref<engine::RectTransform> MasterDataRt;
    engine::Ref<engine::RectTransform> electricRoomPanel;
    engine::Ref<engine::RectTransform> specialContentRt;
    int specialDataIndex = 0;

    // ---- The product browse page: the selected facility's card and its recipes' ----
    engine::Ref<engine::SceneObject> productBrowsePage;
    engine::Ref<engine::RectTransform> productBrowseContent;
    engine::Ref<engine::Button> exitProductButton;
    engine::Ref<engine::Button> exitProductMask;
    // The facility whose cards the page holds (0: none yet).
    int curFacilitiesId = 0;
    std::string keyName;

    // ---- Staffing and the area's kind ----
    int dayShiftSum = 0, nightDhiftSum = 0;
    int dayShiftMaxSum = 0, nightDhiftMaxSum = 0;
    int allEmployeeSum = 0;
    bool isOpenHire = false;
    int curParkingSpace = -1, parkingSpaceMax = -1;
    bool isChangeDataActive = false;
    // Minutes of the day of today's opening and closing.
    int startTime = 0, endTime = 0;
    bool isFingersOpen = false;
    bool isGameMachineArea = false;
    engine::Vector2 changePos{};
    engine::Vector2 changeSize{};

    // ---- Upgrade box state ----
    int curAllLevelVal = 0, curAllMaxLevelVal = 0;
    float curEarnings = 0, curAddVal = 0;
    int curOxygenVal = 0, addUpOxygenVal = 0;
    float nextUpCostVal = 0;
    bool isLevelUp = true;
    bool isDiamondUp = false;
    float curAreaEarnings = 0;
    float addEffectAreaVal = 0;
    float earningsStartVal = 0, earningsTimer = 0;
    bool isEarningsAdd = false;
    engine::Vector2 effectPos{};
    engine::Vector2 oxygenEffectOffset{35, 0};

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Page kind, atlas, grey material and panel layout kind.
    void SetServiceType(ServiceType type, std::shared_ptr<engine::SpriteAtlas> atlas,
                        std::shared_ptr<engine::Material> grayMaterial, int uiType);
    void CreateEmployeeOnClick(Action action) { Bind(employeeButton, std::move(action)); }
    void CreateServiceOnClick(Action action) { Bind(serviceButton, std::move(action)); }
    void CreateLevelUpOnClick(Action action) { Bind(levelUpButton, std::move(action)); }
    // The next button and the sunshade button.
    void CreateNextOnClick(Action action);
    // Area name, staff count, area power and icon.
    void EnterRenderDataInit(std::shared_ptr<AreaEmployeeAttribute> areaData, const std::string& iconName);
    std::shared_ptr<AreaEmployeeAttribute> CurAreaData() const { return areaData_; }
    // Upper and lower parts to scale 1 in 0.1 s, or to 0 at once.
    void ItemAppear();
    void ZeroInit();
    // Tab looks; both tabs show the business hours of an area that has them, and the staff
    // tab of an area without hours sits its staff panel higher.
    void ServiceOnClickUpdate();
    void EmployeeOnClickUpdate();
    void SetProductionStateHide();
    // For an area that manufactures goods: shows the child "ProductionInterface" and opens it
    // for the area. With precedence the window comes first: the panel's parts and the staff
    // panel collapse and the recipe unlocks are re-evaluated.
    void OpenProductionItem(bool precedence);
    // The production tab: the manufacture window shows, the panel's parts and the staff panel fold.
    void ProductionOnClick();
    std::string StaffIconName() const;
    int GetAreaId() const;

    // ---- Slot and upgrade box operations ----
    // First draw of the selected slot when the panel opens.
    void SelectGoodsRender(int profitType, GoodsAttribute* tile);
    // Adds to the ring's sums and redraws it; an upgrade that fills it swaps the ring sprite.
    void SetProgressBarValue(int levelVal, int maxLevelVal, bool isUpgrade);
    void SetProgressBarIcoState();
    // Power used by the area's slots; reset first when asked.
    void SetgoodsConsumeOxygen(int val, bool isReset);
    void SetCurAreaDataGoodsConsumeOxygenZero();
    void SetConsumeOxygen();
    void SetAreaEarnings(int profitType, float addVal, bool isCardEffect);
    void SetAddEffectAreaEarnings();
    void SetGreenBackDataRender(float curVal, float nextVal, bool isSameItem, bool isDiamond);
    void SetOxygenDataRender(int curVal, int nextVal, bool isSameItem);
    void NextUpData(float price, GoodsAttribute* tile);
    void CurrentAndNextEarningsUIText(bool isMax);
    void LevelUpButtonAction(bool enable);
    void UpFinishIsActive(bool isMax);
    // True at most once per 0.1 s of gathered frame time, shared by the tiles and the button.
    bool IsKeyDownUpButton();
    void SetSelectGoodsNameAndDescribe(const std::string& name, const std::string& describe);
    void SetPromptProductionIcoActive(int productPower);
    // The production hint button: the page layout gives way to the product browse page, with
    // the cards of the selected facility (made anew only when the facility changed).
    void ProductionBrowseOnClick();
    // Back from the product browse page to the page layout.
    void ExitProductItemInformationOnClick();
    // The level-up flourishes at effectPos (and beside the power line when power rises).
    void AddLevelEffectInit();
    float NextUpCostVal() const { return nextUpCostVal; }
    int AddUpOxygenVal() const { return addUpOxygenVal; }
    bool IsLevelUp() const { return isLevelUp; }
    float CurAddVal() const { return curAddVal; }
    float CurAreaEarnings() const { return curAreaEarnings; }
    void SetCurAreaEarnings(float v) { curAreaEarnings = v; }

    // Both staff pages recount the staff their tables allow.
    void RetrieveTableSum();
    // Built game machines of the area (function type 4 above level 0).
    int GetGameMachineSum() const;
    // Takes the day page's hired count (the rest area after a hire) and redraws the summary.
    void SetDayShiftSum();
    // Shows the layout's container and copies the summary texts into its list.
    void AreaAttributeUiTypeRender();
    bool IsChangeDataActive() const { return isChangeDataActive; }
    // The summary's service time and cleaning figures as written.
    std::string ServiceTimeText() const;
    std::string CleaningText() const;
    // Opening hours of today against the game clock (once, when the panel starts).
    void ChangeSize();
    // Function icon from slot 0's profit type.
    void SetFunctionEffectIco(int profitType);
    // The chip room's one-time staff hint; true when the staff tab opens first.
    bool FirstChipRoomRecruitHint();
    // The tab the panel opens on (once): staff when they are short or the chip room's hint
    // applies, unless opened for a slot; else production (the service tab for other areas).
    void FirstTab();

    // ---- The power area's tabs ----
    void CreateSpecialDataOnClick();
    void SpecialDataOnClick(int index);
    void SetChange(int index);
    void KeyDownTypeButton(int index);
    void FacilitiesInit(int category);

    ServiceType PageType() const { return pageType_; }
    int UiType() const { return uiType_; }
    int SelectedProfitType() const { return selectedProfitType_; }
    const std::shared_ptr<engine::SpriteAtlas>& Atlas() const { return atlas_; }
    const std::shared_ptr<engine::Material>& GrayMaterial() const { return grayMaterial_; }

private:
    static void Bind(const engine::Ref<engine::Button>& button, Action action);
    // Service (true), staff (false) or production (none) in the active look.
    void TabLook(std::optional<bool> service);
    void AddEarningsUpdate(float dt);
    void SetSprite(const engine::Ref<engine::Image>& image, const std::string& name, bool nativeSize);
    void CurrencyLook(bool diamond);
    void ParkingRender();
    void StaffRender();
    void HireMarker();
    void SpecialTabLook(int index, bool active);
    const std::vector<engine::Ref<engine::Text>>* DataList(int layout) const;
    void RebuildCostRow();

    ServiceType pageType_ = ServiceType::nullPage;
    std::shared_ptr<engine::SpriteAtlas> atlas_;
    std::shared_ptr<engine::Material> grayMaterial_;
    int uiType_ = 0;
    int selectedProfitType_ = 0;
    std::shared_ptr<AreaEmployeeAttribute> areaData_;
    // Frame time gathered since the last accepted click, up to 0.1 s.
    float keyDownTime_ = 0;
    bool upFinishShown_ = false;
    bool upFinishKnown_ = false;
    bool hoursRead_ = false;
    bool firstTabChosen_ = false;
};
