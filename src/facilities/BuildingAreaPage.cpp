/*
 * Shows one area of the map either as an offer to build, with cost, oxygen and materials, or as a
 * build in progress, with a countdown and two ways to shorten it. Awake binds the buttons,
 * EnterInit fills the page for an area, and Update keeps the buttons and the countdown current.
 * isBuild selects the mode: true for the offer, false for progress, with SetBuildState moving from
 * one to the other. Clicks send requests to the server and do not change the player's balances
 * here.
 */
#include "facilities/BuildingAreaPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/NumberFormat.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Outline.h"
#include "facilities/SuperpositionEarnings.h"
#include "hud/AreaEmployeeAttribute.h"
#include "hud/HudPage.h"
#include "hud/PageParts.h"
#include "hud/ServiceUpManage.h"
#include "production/MaterialInformationDetails.h"
#include "staff/ManagerType.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdEventId.h"
#include "startup/platform/AdManager.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/MapData.h"
#include "world/RegionData.h"

ENGINE_COMPONENT(BuildingAreaPage, FIELD(maskBut), FIELD(buildBut), FIELD(adBut), FIELD(diamondBut), FIELD(areaIco),
                 FIELD(facilityIco), FIELD(functionIco), FIELD(nameText), FIELD(describeText), FIELD(functionText),
                 FIELD(demandOxyText), FIELD(buildTimeText), FIELD(countdownText), FIELD(diamondPriceText),
                 FIELD(buildCostText), FIELD(adTimeText), FIELD(freeAdCountText), FIELD(buildButTexts), FIELD(adIco),
                 FIELD(adRowLayout), FIELD(demandLayout), FIELD(buildingLayout), FIELD(functionRowLayout),
                 FIELD(buildRowLayout), FIELD(progressIco), FIELD(materialIcos), FIELD(materialTexts),
                 FIELD(materialButs));

namespace {

using pageparts::At;

Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }

// Parts the template leaves unset are skipped, so a page with fewer parts still works.
void SetText(const engine::Ref<engine::Text>& ref, const std::string& value) {
    if (engine::Text* t = ref.Get()) t->text = value;
}

void SetShown(const engine::Ref<engine::RectTransform>& ref, bool shown) {
    if (engine::RectTransform* r = ref.Get()) r->gameObject().SetActive(shown);
}

// Whole seconds of a remaining time, at least 0.
int WholeSeconds(double seconds) {
    // Written as a negation so that NaN gives 0 as well as zero and negative times.
    if (!(seconds > 0)) return 0;
    // Limits the value before the cast, as a double beyond the int range has no defined
    // conversion. The fraction is dropped: 59.9 gives 59.
    return static_cast<int>(std::min(seconds, 2147483647.0));
}

std::string Clock(int seconds) {
    char out[40];
    // Hours are not wrapped into days: 3725 gives "01:02:05" and 360000 gives "100:00:00".
    std::snprintf(out, sizeof out, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return out;
}

// A disabled button takes the HUD's grey material and no taps.
void SetButtonGrey(engine::Button& button, bool grey, const ServiceUpManage* hud) {
    button.interactable = !grey;
    // Enabling the button clears the material; without a HUD there is no grey material, and just
    // the taps are blocked.
    if (auto* icon = button.GetComponent<engine::Image>()) icon->material = grey && hud ? hud->curUiGray : nullptr;
}

}  // namespace

ServiceUpManage* BuildingAreaPage::Hud() const { return ServiceUpManage::instance.Get(); }

void BuildingAreaPage::Awake() {
    if (Tutorial::TutorialManager::IsTutorial) MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialOpenUI);
    // Listeners hold this reference and resolve it at each click instead of keeping a bare pointer
    // to the page.
    engine::Ref<BuildingAreaPage> self(this);
    // Ties a button to a member function. A missing button is logged and skipped, so the others
    // still get bound.
    auto bind = [&](const engine::Ref<engine::Button>& ref, const char* name, void (BuildingAreaPage::*action)()) {
        engine::Button* button = ref.Get();
        if (!button) {
            engine::Log::Warning(std::string("BuildingAreaPage: the template has no ") + name + " button");
            return;
        }
        // The returned listener is kept in listeners_, which OnDestroy clears.
        listeners_.push_back(button->onClick.AddListener([self, action] {
            if (BuildingAreaPage* page = self.Get()) (page->*action)();
        }));
    };
    // Bound separately because EscOnClick takes an argument: a tap on the mask counts as a click
    // by the player.
    if (engine::Button* mask = maskBut.Get())
        listeners_.push_back(mask->onClick.AddListener([self] {
            if (BuildingAreaPage* page = self.Get()) page->EscOnClick(true);
        }));
    bind(buildBut, "build", &BuildingAreaPage::BuildOnClick);
    bind(adBut, "advertisement", &BuildingAreaPage::AdOnClick);
    bind(diamondBut, "diamond", &BuildingAreaPage::DiamondOnClick);
    mapData = GlobalDataManater::Instance().GetCurMapData();
    if (engine::RectTransform* bar = progressIco.Get()) {
        engine::Transform* parent = bar->transform().Parent();
        auto* frame = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        // The full width of the progress bar is that of its frame; without a frame, the bar's
        // width in the template is used. RefreshCountdown scales from this value, so it is read
        // before the bar is first resized.
        maxSizeX = frame ? frame->sizeDelta.x : bar->sizeDelta.x;
        curSize = bar->sizeDelta;
    }
    informationDetails = hudpage::Make<MaterialInformationDetails>("ItemDetails", "BuildingAreaPage", &transform());
}

void BuildingAreaPage::OnDestroy() {
    // The buttons may go before the page in the same frame; their listeners go with them.
    listeners_.clear();
}

// Gives "0" while no area has been loaded.
std::string BuildingAreaPage::AreaRowId() const { return std::to_string(buteData ? buteData->id : 0); }

void BuildingAreaPage::EnterInit(const std::string& areaName, bool isCanBuild, engine::Ref<engine::SceneObject> tf) {
    curAreaName = areaName;
    isBuild = isCanBuild;
    // Needs curAreaName, set just above, and decides isMaterialsEnough for the build button.
    ReadMaterials();
    // A call without an object keeps the one given earlier.
    if (tf) buildTr = tf;
    ServiceUpManage* hud = Hud();
    if (!hud) {
        engine::Log::Error("BuildingAreaPage: no HUD to show " + areaName);
        return;
    }
    buteData = hud->CompareAreaEmployeeAttribute(areaName);
    // An id of 0 marks an area without a row; the page is still filled with what the attribute
    // holds.
    if (buteData->id == 0) engine::Log::Warning("BuildingAreaPage: map " + GlobalDataManater::Instance().CurMapId() +
                                                " has no SceneArea row for " + areaName);
    auto& player = GlobalDataManater::Instance();

    const float buildTime = player.GetCardValue("", static_cast<float>(buteData->buildTotalTime), {7});
    // Keeps the time after card effects as a float, while buildAllTimeVal holds whole seconds for
    // the progress bar.
    addEffectLaterTime = buildTime;
    buildAllTimeVal = static_cast<int>(std::min(buildTime, 2147483647.0f));
    if (isBuild) {
        demandOxyVal = player.CalRegionConsumeByName(areaName);
        if (engine::Text* demand = demandOxyText.Get()) {
            // Turns the figure red when the area needs more oxygen than is left.
            if (demandOxyVal > hud->GetResidueOxygenValue()) demand->color = engine::Color{196 / 255.f, 44 / 255.f, 22 / 255.f, 1};
            demand->text = std::to_string(demandOxyVal) + "   ";
        }
        // Above 60 seconds the time is shown in minutes, so 90 becomes 1.5; exactly 60 is still
        // shown in seconds.
        SetText(buildTimeText, buildTime > 60 ? NumberFormat::Custom(buildTime / 60, "#,0.##") + hud->GetLanguageContent("minTex")
                                              : NumberFormat::Custom(buildTime, "#,0.##") + hud->GetLanguageContent("second"));
    } else {
        // The build already runs, so the demand and build rows give way to the progress row.
        SetShown(demandLayout, false);
        SetShown(buildRowLayout, false);
        SetShown(buildingLayout, true);
    }

    // Kept in a field because RefreshBuildButton compares it with the player's cash each frame.
    curPrice = player.GetCardValue(AreaRowId(), static_cast<float>(buteData->buildPrice), {9});
    SetText(buildCostText, NumberFormat::Custom(curPrice, "0,0.##"));

    auto icon = [hud](const engine::Ref<engine::Image>& ref, const std::string& sprite) {
        engine::Image* image = ref.Get();
        if (!image) return;
        // An empty name clears the sprite instead of asking the HUD for it.
        image->sprite = sprite.empty() ? std::nullopt : hud->GetCurSprite(sprite);
        image->SetNativeSize();
    };
    icon(areaIco, buteData->areaIcon);
    icon(facilityIco, buteData->areaBuildIco);
    icon(functionIco, buteData->areaFunctionIco);
    // The function row depends on its icon: without one the row is hidden and its text is not
    // filled in.
    if (buteData->areaFunctionIco.empty()) {
        SetShown(functionRowLayout, false);
    } else {
        SetText(functionText, buteData->functionDescribe);
    }
    SetText(nameText, buteData->areaNameText);
    SetText(describeText, buteData->areaDescribe);
    // Comes after buildAllTimeVal is set, since the first countdown refresh divides by it.
    if (!isBuild) ShowBuildingInfo();
}

void BuildingAreaPage::ReadMaterials() {
    auto& tables = Tables();
    // Two steps: the area and the current map find the SceneArea row, whose id then finds the row
    // with the material lists.
    const RowData* area = tables.GetRow(
        "SceneArea", std::vector<std::string>{"area_id", curAreaName, "scene_id", GlobalDataManater::Instance().CurMapId()});
    const RowData* number = area ? tables.GetRow("SceneAreaNumber", area->id) : nullptr;
    if (!number) engine::Log::Warning("BuildingAreaPage: no SceneAreaNumber row for " + curAreaName);
    const std::string list = tables.GetValue(number, "need_material_list");
    if (list.empty()) engine::Log::Info("BuildingAreaPage: " + curAreaName + " has no material list");
    materialsId = ExtensionString::ToStrArray2(list, '#');
    // Runs parallel to the material list: the count at position i belongs to the material at
    // position i.
    const std::vector<std::string> counts = ExtensionString::ToStrArray2(tables.GetValue(number, "need_count_list"), '#');
    if (materialsId.size() > materialTexts.size())
        engine::Log::Error("BuildingAreaPage: " + curAreaName + " needs " + std::to_string(materialsId.size()) +
                           " materials; the page shows " + std::to_string(materialTexts.size()));
    ServiceUpManage* hud = Hud();
    engine::Ref<BuildingAreaPage> self(this);
    // Assumed true until a material falls short, so an area with no materials passes.
    isMaterialsEnough = true;
    const size_t slots = std::max({materialIcos.size(), materialTexts.size(), materialButs.size()});
    // Covers both the slots and the materials. With 3 slots and 2 materials, the third pass hides
    // the spare slot; with 4 materials, the fourth has no slot to show but still counts towards
    // isMaterialsEnough.
    for (size_t i = 0; i < std::max(slots, materialsId.size()); ++i) {
        const bool used = i < materialsId.size();
        for (engine::Component* part : {static_cast<engine::Component*>(At(materialIcos, i)),
                                        static_cast<engine::Component*>(At(materialTexts, i)),
                                        static_cast<engine::Component*>(At(materialButs, i))})
            if (part) part->gameObject().SetActive(used);
        if (!used) continue;
        const std::string& id = materialsId[i];
        const std::string needText = i < counts.size() ? counts[i] : std::string();
        // Without a HUD the player is taken to hold none of the material.
        const std::string heldText = hud ? hud->GetMaterialSum(id) : "0";
        const bool enough = ExtensionString::ToInt(heldText) >= ExtensionString::ToInt(needText);
        if (!enough) isMaterialsEnough = false;
        if (engine::Image* ico = At(materialIcos, i)) {
            const std::string sprite = id.empty() ? std::string() : tables.GetValue("MaterialFacade", id, "icon_normal");
            ico->sprite = sprite.empty() || !hud ? std::nullopt : hud->GetCurSprite(sprite);
        }
        if (engine::Text* text = At(materialTexts, i))
            text->text = std::string(enough ? "<color=#1de463>" : "<color=#F74F6F>") + heldText + "</color>/" + needText;
        if (engine::Button* button = At(materialButs, i))
            listeners_.push_back(button->onClick.AddListener([self, id] {
                if (BuildingAreaPage* page = self.Get()) page->MaterialOnClick(id);
            }));
    }
}

void BuildingAreaPage::ShowBuildingInfo() {
    const std::string seconds = Tables().GetValue("Cost", "301", "numValue");
    if (seconds.empty()) engine::Log::Warning("BuildingAreaPage: no Cost 301 for the advertisement's time");
    adExcludingTime = ExtensionString::ToFloat(seconds);
    // Shown as minutes taken off: 90 seconds reads "-1.5min".
    SetText(adTimeText, "-" + NumberFormat::Custom(adExcludingTime / 60, "#,0.##") + "min");
    regionData = GlobalDataManater::Instance().GetRegion(curAreaName);
    if (!regionData) engine::Log::Warning("BuildingAreaPage: the player has no region " + curAreaName + "; no countdown");
    // A countdown is never negative, so -1 cannot match it and the next refresh redraws the text,
    // bar and price.
    curTimeVal = -1;
    RefreshCountdown();
}

void BuildingAreaPage::SetBuildState() {
    // Must come before ShowBuildingInfo, because RefreshCountdown returns at once while isBuild is
    // true.
    isBuild = false;
    SetShown(demandLayout, false);
    SetShown(buildRowLayout, false);
    SetShown(buildingLayout, true);
    ShowBuildingInfo();
    // Outside the tutorial the page stays open and shows the progress; in the tutorial it closes
    // itself here.
    if (!Tutorial::TutorialManager::IsTutorial) return;
    // Sets up the countdown label on the map before the page goes, so the build stays visible
    // there.
    BuildResidueTimePageInit();
    engine::SceneObject::Destroy(&gameObject());
    if (ServiceUpManage* hud = Hud()) hud->CanvasRecover();
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialCloseUI);
}

void BuildingAreaPage::Update() {
    RefreshBuildButton();
    RefreshCountdown();
    // Checked until the manager is found; after that isFreeAd stays true, the icon stays hidden
    // and the lookup is skipped.
    if (!isFreeAd && GlobalDataManater::Instance().HaveManagerOf(static_cast<int>(ManagerType::adType))) {
        isFreeAd = true;
        if (engine::Image* ico = adIco.Get()) ico->gameObject().SetActive(false);
    }
}

void BuildingAreaPage::RefreshBuildButton() {
    ServiceUpManage* hud = Hud();
    engine::Button* button = buildBut.Get();
    if (!hud || !button) return;
    // Cash, oxygen and materials must all suffice. With a maximum of 100 oxygen and 70 in use, an
    // area that needs 30 can be built and one that needs 31 cannot.
    const bool possible = curPrice <= hud->curGreenBackSum && demandOxyVal <= hud->oxygenMaxSum - hud->curOxygenVal &&
                          isMaterialsEnough;
    // Colours and materials are touched when the answer changes, not each frame.
    if (possible == isOnClickBuild) return;
    isOnClickBuild = possible;
    SetButtonGrey(*button, !possible, hud);
    for (const auto& ref : buildButTexts) {
        engine::Text* text = ref.Get();
        if (!text) continue;
        text->color = possible ? engine::Color::White() : greyColor;
        if (auto* outline = text->GetComponent<engine::Outline>()) outline->SetEnabled(possible);
    }
}

void BuildingAreaPage::RefreshCountdown() {
    const RegionData* region = regionData.get();
    // There is nothing to count down in the offer mode or without the player's region data.
    if (isBuild || !region) return;
    timeRemainingVal = WholeSeconds(region->SurplusBuildTime);
    // The method runs each frame, but the texts and the bar change once per whole second.
    if (timeRemainingVal != curTimeVal) {
        curTimeVal = timeRemainingVal;
        dataTime = timeRemainingVal;
        if (engine::Text* free = freeAdCountText.Get(); free && free->gameObject().ActiveInHierarchy())
            free->text = std::to_string(GlobalDataManater::Instance().RemainFreeAdCount);
        SetText(countdownText, "(" + Clock(timeRemainingVal) + ")");
        if (engine::RectTransform* bar = progressIco.Get()) {
            // No build time means nothing left to wait for; a remaining time above the total
            // (the card effects changed) shows an empty bar.
            const float done = buildAllTimeVal > 0
                                   ? std::clamp(static_cast<float>(buildAllTimeVal - timeRemainingVal) / buildAllTimeVal, 0.f, 1.f)
                                   : 1.f;
            // The bar grows with the time already spent: of 120 seconds with 30 left, 90 / 120
            // gives 0.75 of the full width.
            curSize = engine::Vector2{maxSizeX * done, bar->sizeDelta.y};
            bar->sizeDelta = curSize;
        }
        // One diamond per started minute.
        diamondAbatmentTimeVal = timeRemainingVal / 60 + (timeRemainingVal % 60 > 0 ? 1 : 0);
        // 61 seconds cost 2, 60 cost 1 and 0 cost nothing.
        SetText(diamondPriceText, std::to_string(diamondAbatmentTimeVal));
    }
    // Outside the block above because the diamond balance can change while the displayed second
    // stays the same.
    if (ServiceUpManage* hud = Hud()) SetDiamondButton(hud->curDiamondSum >= diamondAbatmentTimeVal);
}

void BuildingAreaPage::SetDiamondButton(bool enabled) {
    engine::Button* button = diamondBut.Get();
    // Returns when the state is unchanged, which makes the call from each frame cheap.
    if (!button || enabled == diamondEnabled_) return;
    diamondEnabled_ = enabled;
    SetButtonGrey(*button, !enabled, Hud());
}

// The request must hold at least its code, since the error message reads the first element.
void BuildingAreaPage::Send(std::vector<std::string> request) const {
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Error("BuildingAreaPage: no connection for request " + request[0]);
        return;
    }
    socket->SendMsg(std::move(request));
}

void BuildingAreaPage::BuildOnClick() {
    const std::string id = AreaRowId();
    // An activity map has its own request code and puts the activity's id before the area's.
    if (mapData && mapData->IsActivityScene)
        Send({"7061", std::to_string(mapData->ActivityID), id});
    else
        Send({"7021", id});
    ServiceUpManage* hud = Hud();
    // Runs right after the request is sent, without waiting for a reply. The page itself stays in
    // offer mode until SetBuildState is called.
    if (hud && hud->buildAction) hud->buildAction("BuildNewArea", std::any());
}

void BuildingAreaPage::AdOnClick() {
    // With the free advertisement the speed-up is requested at once and no advertisement is shown.
    if (isFreeAd) {
        AdAccomplish(0);
        return;
    }
    AdManager* ads = AdManager::instance.Get();
    if (!ads) {
        engine::Log::Error("BuildingAreaPage: no advertisement service for the speed-up of " + curAreaName);
        return;
    }
    ads->AdButtonClick(AdEventId::Quick_build);
}

void BuildingAreaPage::AdAccomplish(int sendType) {
    // 0 stands for a completed advertisement here; other values request nothing.
    if (sendType != 0) return;
    const std::string id = AreaRowId();
    const bool activity = mapData && mapData->IsActivityScene;
    const std::string request = activity ? "7068" : "7051";
    // The "1" marks a speed-up by advertisement; DiamondOnClick sends the same codes with "0".
    if (activity)
        Send({request, std::to_string(mapData->ActivityID), "1", id});
    else
        Send({request, "1", id});
    // The HUD gets the code, the flag and the area id, but not the activity id.
    if (ServiceUpManage* hud = Hud()) hud->SetResendSendSaveData(request, "1", id);
}

void BuildingAreaPage::DiamondOnClick() {
    // The balance is not tested here: RefreshCountdown keeps the button disabled while the player
    // has fewer diamonds than the price.
    const std::string id = AreaRowId();
    if (mapData && mapData->IsActivityScene)
        Send({"7068", std::to_string(mapData->ActivityID), "0", id});
    else
        Send({"7051", "0", id});
}

void BuildingAreaPage::BuildResidueTimePageInit() {
    if (isBuildResidue) return;
    // Set before the checks below, so the method does its work once per page even when it returns
    // early.
    isBuildResidue = true;
    ServiceUpManage* hud = Hud();
    if (!ResidueTimePage) {
        const std::shared_ptr<RegionData> region = GlobalDataManater::Instance().GetRegion(curAreaName);
        // A new label needs a running build, the map object and the HUD; a finished build gets
        // none.
        if (!region || !(region->SurplusBuildTime > 0) || !buildTr || !hud) return;
        // The label is placed at the scene object named after the area, with "|Building" added.
        engine::SceneObject* roof = engine::SceneObject::Find(curAreaName + "|Building");
        if (!roof) {
            engine::Log::Warning("BuildingAreaPage: no " + curAreaName + "|Building for the countdown label");
            return;
        }
        if (engine::Transform* made = hud->BuildResidueTimeUpdate(&roof->transform(), curAreaName)) {
            ResidueTimePage = &made->gameObject();
            superposition = made->gameObject().GetComponent<SuperpositionEarnings>();
        }
        return;
    }
    // The page already has a label, so its component is picked up and refreshed instead of a
    // second label being made.
    if (!superposition)
        if (auto* label = ResidueTimePage->GetComponent<SuperpositionEarnings>()) {
            superposition = label;
            label->RemainingTimeRefresh();
        }
}

void BuildingAreaPage::EscOnClick(bool isOnClick) {
    MaterialInformationDetails* details = informationDetails.Get();
    // Closing goes one layer at a time: with the material details open, this call hides them and
    // the page stays.
    if (details && details->itemDetailsRt && details->itemDetailsRt->gameObject().ActiveSelf()) {
        details->ShadeHidle();
        isOpenMaterialInformation = false;
        return;
    }
    // A click by the player leaves a countdown label on the map; any other closing removes the
    // label along with the page.
    if (isOnClick) {
        BuildResidueTimePageInit();
    } else if (engine::SceneObject* label = ResidueTimePage.Get()) {
        engine::SceneObject::Destroy(label);
    }
    engine::SceneObject::Destroy(&gameObject());
    if (ServiceUpManage* hud = Hud()) {
        // Tells the HUD that no page is open any more.
        hud->serviceType = ServiceType::nullPage;
        hud->AudioPlay(false);
    }
}

void BuildingAreaPage::MaterialOnClick(const std::string& materialId) {
    MaterialInformationDetails* details = informationDetails.Get();
    if (!details) {
        engine::Log::Warning("BuildingAreaPage: no material details to show " + materialId);
        return;
    }
    // Fills the details panel made in Awake; the next EscOnClick closes that panel first if it is
    // showing.
    details->SetData(materialId);
    isOpenMaterialInformation = true;
}
