#pragma once
// The construction page of an area. Build mode offers an area that is not built yet: what it
// costs in cash, power and materials, how long it takes, and a build button. Building mode
// shows an area under construction: its countdown with a progress bar and two ways to shorten
// it, an advertisement and diamonds. The server starts, times and ends every construction; the
// page only asks and shows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class AreaEmployeeAttribute;
class MapData;
class MaterialInformationDetails;
class RegionData;
class ServiceUpManage;
class SuperpositionEarnings;

class BuildingAreaPage : public engine::Component {
public:
    // ---- Set in the template ----
    engine::Ref<engine::Button> maskBut, buildBut, adBut, diamondBut;
    engine::Ref<engine::Image> areaIco, facilityIco, functionIco;
    engine::Ref<engine::Text> nameText, describeText, functionText, demandOxyText, buildTimeText, countdownText,
        diamondPriceText, buildCostText, adTimeText, freeAdCountText;
    // The two texts of the build button, greyed with it.
    std::vector<engine::Ref<engine::Text>> buildButTexts;
    // The advertisement icon of the ad button, hidden when no advertisement is needed.
    engine::Ref<engine::Image> adIco;
    engine::Ref<engine::RectTransform> adRowLayout, demandLayout, buildingLayout, functionRowLayout, buildRowLayout;
    // The progress bar; its parent's width is the full width.
    engine::Ref<engine::RectTransform> progressIco;
    // Parallel: one material slot per index.
    std::vector<engine::Ref<engine::Image>> materialIcos;
    std::vector<engine::Ref<engine::Text>> materialTexts;
    std::vector<engine::Ref<engine::Button>> materialButs;

    // ---- State ----
    std::string curAreaName;
    bool isBuild = true;
    bool isOnClickBuild = true;
    bool isFreeAd = false;
    bool isBuildResidue = false;
    bool isMaterialsEnough = true;
    bool isOpenMaterialInformation = false;
    float curPrice = 0;
    float adExcludingTime = 0;
    int timeRemainingVal = 0;
    int curTimeVal = -1;
    int demandOxyVal = 0;
    int diamondAbatmentTimeVal = 0;
    int buildAllTimeVal = 0;
    float addEffectLaterTime = 0;
    std::shared_ptr<AreaEmployeeAttribute> buteData;
    std::shared_ptr<RegionData> regionData;
    // The remaining time, whole seconds.
    int64_t dataTime = 0;
    // The tapped roof, or nothing when another page opened this one.
    engine::Ref<engine::SceneObject> buildTr;
    // The countdown label of the area, and its component once bound.
    engine::Ref<engine::SceneObject> ResidueTimePage;
    engine::Ref<SuperpositionEarnings> superposition;
    std::shared_ptr<MapData> mapData;
    engine::Ref<MaterialInformationDetails> informationDetails;
    float maxSizeX = 0;
    engine::Vector2 curSize{};
    engine::Color greyColor{83 / 255.f, 103 / 255.f, 137 / 255.f, 1};
    std::vector<std::string> materialsId;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Fills the page for the area: build mode when isCanBuild, else building mode.
    void EnterInit(const std::string& areaName, bool isCanBuild, engine::Ref<engine::SceneObject> tf);
    // The server started the construction: the page turns to its countdown.
    void SetBuildState();
    // The page's area finished building.
    void BuildSucceed(bool isOnClick) { EscOnClick(isOnClick); }
    // After a watched advertisement (0): asks for the speed-up and has it held for a resend.
    void AdAccomplish(int sendType);
    // Attaches the area's countdown label, once per page.
    void BuildResidueTimePageInit();
    // Closes the material details when open, else the page: keeping the countdown label
    // (isOnClick) or destroying it.
    void EscOnClick(bool isOnClick);
    void MaterialOnClick(const std::string& materialId);
    // The three buttons.
    void BuildOnClick();
    void AdOnClick();
    void DiamondOnClick();

private:
    ServiceUpManage* Hud() const;
    void ReadMaterials();
    void ShowBuildingInfo();
    void RefreshBuildButton();
    void RefreshCountdown();
    void SetDiamondButton(bool enabled);
    void Send(std::vector<std::string> request) const;
    std::string AreaRowId() const;

    bool diamondEnabled_ = true;
    std::vector<int> listeners_;
};
