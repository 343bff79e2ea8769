// The pages of one area (the area panel, the warehouse page, the construction page), going
// to an area from elsewhere, the area panel's actions, the end of a construction and the
// hints that point at areas.
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "core/SceneHelper.h"
#include "core/UiDataManager.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "facilities/BuildingAreaPage.h"
#include "facilities/GoodsAttribute.h"
#include "facilities/GoodsProperty.h"
#include "hud/HudPage.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "production/WarehouseInterface.h"
#include "staff/EmployeePage.h"
#include "staff/EmployeePageManagement.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/CameraController.h"
#include "world/DataManager.h"
#include "world/FileSystemManager.h"
#include "world/MapData.h"
#include "world/ModelManager.h"

namespace {

using Tutorial::TutorialManager;

void Fire(const char* msg) { MsgDispatcher::GetInstance().Fire(msg, {}); }

// Calls a member of the controller if it is still there.
std::function<void()> Bound(ServiceUpManage* hud, void (ServiceUpManage::*member)()) {
    // The reference is resolved when the callback runs, not when it is made, so a button that
    // outlives the controller turns into a no-op instead of calling through a dead pointer.
    engine::Ref<ServiceUpManage> self(hud);
    return [self, member] {
        if (ServiceUpManage* h = self.Get()) (h->*member)();
    };
}

// Matches on curIndex and not on child position, since the two can differ: a layout list of item,
// null, item gives two rows with indexes 0 and 2, so the second child answers to index 2. Null
// comes back for a missing panel, missing content or an index without a row, and callers have to
// check for it.
GoodsAttribute* PanelRow(GoodsProperty* panel, int index) {
    engine::RectTransform* content = panel ? panel->contentTf.Get() : nullptr;
    if (!content) return nullptr;
    for (int i = 0; i < content->transform().ChildCount(); ++i)
        if (auto* row = content->transform().GetChild(i)->gameObject().GetComponent<GoodsAttribute>();
            row && row->curIndex == index)
            return row;
    return nullptr;
}

}  // namespace

// ---- The area panel ----

void ServiceUpManage::GoodsPropertyInit(const std::string& regionName, engine::Vector3 movePosition, int associat_id) {
    (void)movePosition;
    // One area panel at a time: while one is open, a further call returns before any sound,
    // tutorial message or state change, even if it names another region.
    if (goodsProperty) return;
    engine::RectTransform* pages = FunctionInterfaceTf.Get();
    GoodsProperty* panel = hudpage::Make<GoodsProperty>("goodsproperty", "GoodsPropertyInit", pages ? &pages->transform() : nullptr);
    if (!panel) return;
    AudioPlay(true);
    if (TutorialManager::IsTutorial) Fire(GameEvents::Msg_TutorialOpenRegionUI);
    std::shared_ptr<AreaEmployeeAttribute> areaData = CompareAreaEmployeeAttribute(regionName);

    // The page state changes only after the panel has been created, so a failed creation leaves it
    // as it was. JettonRoomHint reads serviceType and stays quiet unless it is nullPage.
    serviceType = ServiceType::multielement;
    isDisappear = false;
    goodsProperty = panel;
    panel->SetServiceType(ServiceType::multielement, CurSpAtlas, curUiGray, areaData->areaAttributeUiType);

    engine::Transform* layout = panel->transform().ChildCount() > 0 ? panel->transform().GetChild(0) : nullptr;
    // The staff page hangs under the panel's first child. Its creation may fail without stopping
    // the panel, which is why ServiceOnClick and EmployeeOnClick check employeePageManagement
    // before using it.
    if (auto* staff = hudpage::Make<EmployeePageManagement>("employeePageManagement", "GoodsPropertyInit", layout)) {
        staff->gameObject().SetName("EmployeePageManagement");
        staff->SetEmployeeInformation(areaData->staffName, areaData->employPrice, areaData->DayWage());
        panel->employeePageManagement = staff;
    }

    panel->CreateEmployeeOnClick(Bound(this, &ServiceUpManage::EmployeeOnClick));
    panel->CreateServiceOnClick(Bound(this, &ServiceUpManage::ServiceOnClick));
    panel->CreateNextOnClick(Bound(this, &ServiceUpManage::NextAreaOnClick));
    endY = panel->transform().Position().y - 1;
    panel->CreateLevelUpOnClick(Bound(this, &ServiceUpManage::LevelUpOnClick));
    panel->EnterRenderDataInit(areaData, GetAreaNameIcoText(regionName, true));

    // The local shared pointer keeps the layout alive while items points into it. A region that is
    // not in the layout gives the panel an empty list, so the loop below adds no rows.
    std::shared_ptr<::MapDetails> layoutStore = DataManager::Instance().MapDetails;
    const ItemDetailsList* items = layoutStore ? layoutStore->MapItemDetails.get(regionName) : nullptr;
    panel->itemInfo = items ? *items : ItemDetailsList{};
    // Agrees with slot 0 being selected in the loop below, so the first click on another row finds
    // slot 0 as the previous one and resets its colour.
    lastClickIndex = 0;
    // Each opening sums the service-time change of the built slots anew.
    areaData->curAreaTime = 0;
    // Cleared before the loop so that the test at the end sees only a row made during this
    // opening, not one left from an earlier panel.
    goodsAttribute.Reset();
    engine::RectTransform* content = panel->contentTf.Get();
    engine::Ref<ServiceUpManage> self(this);
    for (size_t i = 0; i < panel->itemInfo.size(); ++i) {
        const auto& item = panel->itemInfo[i];
        // A null entry gets no row, but the slot number still advances, so the keys and numbers
        // built from it stay tied to the position in the layout list.
        if (!item) continue;
        const int slot = static_cast<int>(i);
        // The record is looked up by region and slot, with a number built from the area id: slot 4
        // of area 3 gives a key ending in "|4" and the number 304. Numbers stay distinct between
        // areas only while slots are below 100, as slot 100 of area 3 would give 400, the same as
        // slot 0 of area 4.
        std::shared_ptr<GoodsUpAttribute> record = CompareGoodsUpAttribute(
            regionName + "|" + std::to_string(slot), item->ModelType, item->ItemID, areaData->id * 100 + slot);
        auto* row = hudpage::Make<GoodsAttribute>("goodsattribute", "GoodsPropertyInit", content ? &content->transform() : nullptr);
        // Rows made before the failure stay, and the rest of the setup still runs with them.
        if (!row) break;
        row->curIndex = slot;
        row->SetDataInit(panel, CurSpAtlas, item->ModelLevel, slot, record);
        if (slot == 0) {
            panel->SelectGoodsRender(record->profitType, row);
            goodsAttribute = row;
        }
        row->callBalkAction = [self](int index) {
            if (ServiceUpManage* hud = self.Get()) hud->OnClickGoods(index);
        };
        // An associat_id of -1 means no facility is being pointed at. isTaskToArea is set on the
        // first match, so when several slots share the ItemID only the first of them starts the
        // hint routine.
        if (associat_id != -1 && associat_id == item->ItemID && !panel->isTaskToArea) {
            panel->isTaskToArea = true;
            engine::Button* button = row->button.Get();
            StartRoutine(GoodsAcitveTs(button ? button->gameObject().GetComponent<engine::RectTransform>() : nullptr));
        }
    }

    panel->SetProgressBarIcoState();
    if (!panel->itemInfo.empty() && panel->itemInfo.front())
        DataManager::Instance().GetModelUpgradeID(panel->itemInfo.front(), false, 1, false);
    panel->SetAddEffectAreaEarnings();

    panel->FirstTab();

    // An area without facility slots shows the panel with no rows: nothing to select, frame or
    // upgrade.
    GoodsAttribute* first = goodsAttribute.Get();
    if (!first) {
        engine::Log::Info("ServiceUpManage: the area " + regionName + " has no facility slots");
        return;
    }
    // The camera goes to the facility of slot 0, the same row that was selected above.
    // OnClickGoods makes the same call with false as the second argument.
    if (CameraController* cam = CameraController::Instance.Get()) cam->LookModel(first->goodsUpData->facilitiesId, true);
}

void ServiceUpManage::WarehouseInterfaceInit() {
    engine::RectTransform* pages = FunctionInterfaceTf.Get();
    auto* page = hudpage::Make<WarehouseInterface>("WarehouseInterface", "WarehouseInterfaceInit", pages ? &pages->transform() : nullptr);
    // Without a page nothing else changes: no sound, and serviceType, warehouseInterface and endY
    // keep their values.
    if (!page) return;
    AudioPlay(true);
    serviceType = ServiceType::multielement;
    warehouseInterface = page;
    page->CreateNextOnClick(Bound(this, &ServiceUpManage::NextAreaOnClick));
    // Same rule as for the area panel: endY lies one unit below the page's position, so a page at
    // y = 10 gives 9. Both pages share this one field, and the page opened last decides it.
    endY = page->transform().Position().y - 1;
}

void ServiceUpManage::CreateBuildingOrBuildPage(const std::string& area, bool isCanBuild, engine::Ref<engine::SceneObject> tf) {
    engine::RectTransform* pages = FunctionInterfaceTf.Get();
    auto* page = hudpage::Make<BuildingAreaPage>("BuildingAreaPage", "CreateBuildingOrBuildPage", pages ? &pages->transform() : nullptr);
    if (!page) return;
    buildingAreaPage = page;
    // The reference is moved into the page, so tf must not be read after this call.
    page->EnterInit(area, isCanBuild, std::move(tf));
    serviceType = ServiceType::only;
}

// ---- Going to an area ----

void ServiceUpManage::PositionAreaGoto(const std::string& area, int associat_id) {
    // A built area opens its panel. For one that is not built, the camera moves there, the region
    // is highlighted and the facilities page opens instead, and associat_id plays no part.
    if (GetIsBuild(area)) {
        ModelManager* models = ModelManager::Instance.Get();
        // The centre falls back to a default vector without a model manager. That does not affect
        // the panel, because GoodsPropertyInit ignores its position argument.
        GoodsPropertyInit(area, models ? models->GetRegionCentreByName(area) : engine::Vector3{}, associat_id);
    } else {
        if (CameraController* cam = CameraController::Instance.Get()) cam->LookRegion(area, true, {}, {}, 20);
        Brindle::Utils::SceneHelper::Instance().SetRegionHighLight(area, true);
        FacilitiesManagementInit(false, area);
    }
    // The manager button's refresh belongs to the main screen's menus.
}

void ServiceUpManage::ToDesignatedArea(const std::string& area) {
    engine::Log::Info("区间名：" + area);
    // The cached layout has to be refreshed before GetItemInfo, which reads MapDataItems and not
    // the data manager. If there is no layout store, the items cached earlier are used.
    mapDetails = DataManager::Instance().MapDetails;
    if (mapDetails) MapDataItems = mapDetails->MapItemDetails;
    const ItemDetailsList* items = GetItemInfo(area);
    // For an unknown region or one without items, neither the camera nor the highlight changes.
    if (!items || items->empty()) return;
    if (CameraController* cam = CameraController::Instance.Get()) cam->LookRegion(area, true, {}, {}, 20);
    Brindle::Utils::SceneHelper::Instance().SetRegionHighLight(area, true);
}

// The result points into MapDataItems and is null for an unknown name. It should not be kept
// across a call to ToDesignatedArea, which assigns that map anew.
const ItemDetailsList* ServiceUpManage::GetItemInfo(const std::string& name) const { return MapDataItems.get(name); }

// ---- The area panel's actions ----

void ServiceUpManage::OnClickGoods(int index) {
    GoodsProperty* panel = goodsProperty.Get();
    if (!panel) return;
    AudioButtonPlay();
    // This index is what LevelUpOnClick later upgrades, so it is stored before the row is looked
    // up and holds even if no row carries it.
    panel->curSelectId = index;
    GoodsAttribute* row = PanelRow(panel, index);
    if (row)
        if (CameraController* cam = CameraController::Instance.Get()) cam->LookModel(row->goodsUpData->facilitiesId, false);
    // Only a change of row resets a colour. After opening, a click on 2 resets row 0 and stores 2,
    // and a second click on 2 resets nothing. A negative stored index means there is no previous
    // row.
    if (index != lastClickIndex) {
        if (lastClickIndex >= 0)
            if (GoodsAttribute* previous = PanelRow(panel, lastClickIndex)) previous->SetColorReset();
        lastClickIndex = index;
    }
    if (TutorialManager::IsTutorial) Fire(GameEvents::Msg_TutorialSelectItem);
    std::shared_ptr<::MapData> map = GlobalDataManater::Instance().GetCurMapData();
    // Moves the task hint from 0 to 1 on the first click outside an activity map. Other values are
    // left alone, so later clicks do not restart it.
    if (map && !map->IsActivityScene && taskHintState == 0) taskHintState = 1;
}

void ServiceUpManage::ServiceOnClick() {
    GoodsProperty* panel = goodsProperty.Get();
    if (!panel) return;
    AudioButtonPlay();
    engine::Log::Info("点击了服务！！！！！");
    // Counterpart of EmployeeOnClick: here the panel's items appear and the staff page gets
    // ZeroInit, while there the panel gets ZeroInit and the staff page's items appear. A change to
    // one tab switch usually needs its mirror in the other.
    panel->ItemAppear();
    panel->ServiceOnClickUpdate();
    if (EmployeePageManagement* staff = panel->employeePageManagement.Get()) staff->ZeroInit();
    panel->SetProductionStateHide();
}

void ServiceUpManage::EmployeeOnClick() {
    GoodsProperty* panel = goodsProperty.Get();
    if (!panel) return;
    AudioButtonPlay();
    engine::Log::Info("点击了员工人数！！！！！");
    panel->ZeroInit();
    panel->SetProductionStateHide();
    panel->EmployeeOnClickUpdate();
    if (EmployeePageManagement* staff = panel->employeePageManagement.Get()) {
        // IsInit separates the first showing from later ones. The first time, the icon is handed
        // to each employee page before RetrieveMatching runs; afterwards the icons are already set
        // and only the matching is repeated. AllEmployeeDayPrice follows in both cases.
        if (staff->IsInit) {
            staff->RetrieveMatching();
            staff->ItemAppear();
        } else {
            staff->ItemAppear();
            // Without an atlas the icon is empty, and the employee pages are still given their
            // numbers through the same call.
            std::optional<engine::Sprite> icon = CurSpAtlas ? CurSpAtlas->GetSprite(panel->StaffIconName()) : std::nullopt;
            for (const auto& page : staff->employeePage)
                if (EmployeePage* p = page.Get()) p->SetNumberOfEmployees(icon, curUiGray);
            staff->RetrieveMatching();
            staff->IsInit = true;
        }
        staff->AllEmployeeDayPrice();
    }
    if (TutorialManager::IsTutorial) Fire(GameEvents::Msg_TutorialClickStaffeBtn);
}

void ServiceUpManage::LevelUpOnClick() {
    GoodsProperty* panel = goodsProperty.Get();
    if (!panel) return;
    // The panel's timer is asked first, so a press in the tutorial restarts it too.
    const bool counted = panel->IsKeyDownUpButton() || TutorialManager::IsTutorial;
    // Outside the tutorial, a press the panel does not count ends here, before any sound, effect
    // or request.
    if (!counted) {
        engine::Log::Info("点击事件未到！！！！！！！！！！");
        return;
    }
    AudioButtonPlay();
    panel->AddLevelEffectInit();
    GoodsAttribute* row = PanelRow(panel, panel->curSelectId);
    // Stored before the null test, so a selection without a row also clears goodsAttribute instead
    // of leaving the previous row in it.
    goodsAttribute = row;
    if (!row) {
        engine::Log::Info("ServiceUpManage: the area panel has no facility slot " + std::to_string(panel->curSelectId) +
                          " to upgrade");
        return;
    }
    const std::string areaId = std::to_string(panel->GetAreaId());
    const std::string facilityId = std::to_string(row->goodsUpData->facilitiesId);
    std::shared_ptr<::MapData> map = GlobalDataManater::Instance().GetCurMapData();
    // An activity map needs two more fields than a normal one. With area 3, facility 304 and
    // activity 5, a row at level 0 sends 7062, 1, 5, 3, 304, and at level 1 or above the second
    // field is 2. Elsewhere, or with no current map, the request is 7022, 3, 304. No level is
    // changed in this method; it only sends the request.
    std::vector<std::string> request;
    if (map && map->IsActivityScene)
        request = {"7062", row->CurLevel() <= 0 ? "1" : "2", std::to_string(map->ActivityID), areaId, facilityId};
    else
        request = {"7022", areaId, facilityId};
    if (SocketManager* socket = SocketManager::instance.Get())
        socket->SendMsg(std::move(request));
    else
        engine::Log::Warning("ServiceUpManage: no server connection for the level-up of facility " + facilityId);
}

// ---- End of a construction ----

void ServiceUpManage::TimeEndSuccessfulBuild(const std::string& area) {
    if (TutorialManager::IsTutorial) Fire(GameEvents::Msg_TutorialClickBuildBtn);
    engine::Log::Info("修建完成了 修建时间到 解锁的区域为：" + area);
    BuildOnClick(area);
    // The hire tip needs an employee record. Without one this block is skipped, but the region is
    // still unlocked at the end.
    if (std::shared_ptr<AreaEmployeeAttribute> record = GetMatchingAreaEmployeeAttribute(area, true)) {
        // One empty shift is enough: 5 people by day and 0 by night count as unstaffed.
        const bool unstaffed = record->haveDayShiftSum <= 0 || record->haveNightShiftSum <= 0;
        // Keeps the tip over the area and the isOpenHire flag in step, so both branches below set
        // them together. The flag is set even when there is no model manager to draw the tip.
        auto showHire = [&] {
            if (ModelManager* models = ModelManager::Instance.Get()) models->CreatTips(area, TipsType::Hire, true);
            record->isOpenHire = 1;
        };
        // With staffCheck set, an unstaffed area shows the tip and a staffed one keeps its flag.
        // With staffCheck at 0, the tip depends on the area needing day staff at all, and a
        // staffed area has its flag put back to 0. If no day staff is needed, nothing changes.
        if (record->staffCheck != 0) {
            if (unstaffed) showHire();
        } else if (record->needDayShiftMaxSum > 0) {
            if (unstaffed)
                showHire();
            else
                record->isOpenHire = 0;
        }
        engine::Log::Info("修建完成了 修建时间到 拥有员工人数：" + std::to_string(record->haveDayShiftSum));
    }
    DataManager::Instance().UnlockRegion(area);
}

void ServiceUpManage::BuildOnClick(const std::string& sName) {
    AudioButtonPlay();
    engine::Log::Info("修建名为：" + sName);
    EffCaidaiInit();
}

void ServiceUpManage::EffCaidaiInit() {
    // The pool is asked by name: the prefab's own if one is assigned, otherwise the fixed
    // fallback. An object pooled under a different name is not found, and the effect is then
    // skipped with a log line.
    const std::string name = effCaidaiPre ? effCaidaiPre->Name() : std::string("EFF_caidai");
    engine::SceneObject* eff = ObjectPoolManager::Instance().GetObject(name);
    if (!eff) {
        engine::Log::Info("ServiceUpManage: no pooled " + name + " for the confetti");
        return;
    }
    // Without a canvas the effect keeps the parent it came with. CaiDaiEffRecycle receives it
    // either way.
    if (engine::Canvas* main = canvas.Get()) eff->transform().SetParent(&main->transform(), false);
    CaiDaiEffRecycle(eff);
}

// ---- Look-ups ----

std::string ServiceUpManage::GetMaterialSum(const std::string& materialId) const {
    std::shared_ptr<::MapData> map = GlobalDataManater::Instance().GetCurMapData();
    const std::string* entry = map ? map->MaterialDic.get(materialId) : nullptr;
    if (!entry) return "0";
    engine::Log::Info("当前物品有：" + *entry + "   产品ID：" + materialId);
    // The amount is the text between the first and second bar: "12|340|5" gives "340", and so does
    // "12|340", where it runs to the end. An entry without a bar is logged and gives "0", as does
    // an unknown material, but "12||5" gives an empty string, so callers that convert the result
    // must allow for that.
    const size_t bar = entry->find('|');
    if (bar == std::string::npos) {
        engine::Log::Error("ServiceUpManage: the material entry of " + materialId + " has no amount held: " + *entry);
        return "0";
    }
    const size_t end = entry->find('|', bar + 1);
    return entry->substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
}

void ServiceUpManage::AreaEmployeeInit() {
    std::shared_ptr<::MapDetails> layoutStore = DataManager::Instance().MapDetails;
    if (!layoutStore) return;
    // The returned records are dropped; the look-up is made for its own effect on each unlocked
    // region. Null entries in the list are passed over.
    for (const auto& region : layoutStore->UnlockRegionInfo)
        if (region) CompareAreaEmployeeAttribute(region->RegionName);
}

// ---- Hints ----

engine::Routine ServiceUpManage::GoodsAcitveTs(engine::Ref<engine::RectTransform> rectTf) {
    (void)rectTf;
    // The panel may be closed during the wait, so it is checked again afterwards and the hint flag
    // is raised only if a panel is still there.
    co_yield engine::WaitSeconds{0.4};
    if (goodsProperty) isTaskHint = true;
}

void ServiceUpManage::JettonRoomHint() {
    // Each test up to the flag change returns without touching anything, so a hint held back now,
    // for example because the camera is following something, can still appear on a later call.
    PlayerSaveData& flags = UiDataManager::GetInstance().playerSaveData;
    if (TutorialManager::IsTutorial || !flags.isFirstChipRoomHint || TutorialManager::FingerShowing() || !isKeyDown)
        return;
    if (GlobalDataManater::Instance().CurMapId() != "1" || Parameters::EXCHANGE_WAIT_SUM < 2) return;
    if (serviceType != ServiceType::nullPage) return;
    CameraController* cam = CameraController::Instance.Get();
    if (cam && cam->IsFollowing()) return;
    std::shared_ptr<::MapData> map = GlobalDataManater::Instance().GetCurMapData();
    // More than one daytime employee makes the hint pointless; with 0 or 1 it goes ahead. Without
    // a current map the number cannot be read, so the hint waits.
    if (!map || map->CurEmployNum("chip_room", WorkType::daytime) > 1) return;
    // Cleared and saved before the camera moves, so the hint is not repeated after a restart.
    flags.isFirstChipRoomHint = false;
    UiDataManager::GetInstance().SaveDataToPlayerPrefs();
    if (cam) cam->LookRegion("chip_room", false, {}, {}, 20);
    if (ModelManager* models = ModelManager::Instance.Get()) models->CreatTips("chip_room", TipsType::Hire, true);
    Invoke(Bound(this, &ServiceUpManage::DelayHint), 0.4);
}

void ServiceUpManage::DelayHint() {
    if (TutorialManager* tutorial = TutorialManager::Instance.Get()) tutorial->HideFinger();
    // The index is set only if an object with exactly this name, including the "(Clone)" ending,
    // is in the scene. Renaming the model would silently stop this step.
    if (engine::SceneObject::Find("DCX_G_duihuantai01(Clone)")) chipRoomHintIndex = 1;
}

void ServiceUpManage::FirstTaskHint() {
    if (!isKeyDown || TutorialManager::IsTutorial || TutorialManager::FingerShowing()) return;
    PlayerSaveData& flags = UiDataManager::GetInstance().playerSaveData;
    if (!flags.isFirstTaskHint) return;
    UiMainInterface* view = uiMainInterface.Get();
    engine::RectTransform* dot = view ? view->taskRedDotIco.Get() : nullptr;
    // The first-time flag is used up only once the red dot is actually visible. Since dot can be
    // non-null only through view, this test also covers the uses of view below.
    if (!dot || !dot->gameObject().ActiveSelf()) return;
    flags.isFirstTaskHint = false;
    UiDataManager::GetInstance().SaveDataToPlayerPrefs();
    view->curFingersOpenState = 0;
    view->TaskHintBox(true, 0);
}

LoadMapAreaHiringStatus& ServiceUpManage::MapAreaHiringStatus(const std::string& areaName, int isOpenHireVal) {
    // The passed value counts only when the record is created. If the first call for an area
    // passes 1 and a later one passes 0, the later one gets the existing record, still holding 1.
    if (LoadMapAreaHiringStatus* record = loadMapAreaHiringStatus.get(areaName)) return *record;
    LoadMapAreaHiringStatus& record = loadMapAreaHiringStatus[areaName];
    record.isOpenHire = isOpenHireVal;
    return record;
}

// ---- Development readers of layout files ----

namespace {

using Json = nlohmann::ordered_json;

// The file's JSON, its text logged as read; none (logged) when the file cannot be read.
std::optional<Json> ReadLayoutJson(const std::string& Path, const std::string& logPrefix) {
    std::string text;
    if (!FileSystemManager::ReadText(Path, text)) {
        engine::Log::Error("ServiceUpManage: cannot read " + Path);
        return std::nullopt;
    }
    engine::Log::Info(logPrefix + text);
    // Parsing runs with exceptions off, so malformed text gives a discarded value and not an empty
    // optional. Such a value is not an object, so the is_object tests in MapDataToObject and
    // MapAllData catch syntax errors as well as a wrong top level.
    return Json::parse(text, nullptr, false);
}

// A whole number that fits an int.
bool IntOf(const Json& v, int& out) {
    // Unsigned values are tested first because the library also reports them as integers, and one
    // above the int64 range would wrap if read as signed. 3000000000 is refused here as too large,
    // and 2.0 is refused below as a floating number. On refusal out is untouched, which Take
    // relies on to keep defaults.
    if (v.is_number_unsigned()) {
        const uint64_t n = v.get<uint64_t>();
        if (n > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(n);
        return true;
    }
    if (!v.is_number_integer()) return false;
    const int64_t n = v.get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(n);
    return true;
}

// Members missing or of another kind keep the default.
template <class T>
void Take(const Json& o, const char* key, T& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->template get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) out = it->template get<std::string>();
    } else if constexpr (std::is_same_v<T, int>) {
        IntOf(*it, out);
    } else {
        // Using Take with any further member type stops the build here, so a new type needs its
        // own branch.
        static_assert(std::is_same_v<T, float>);
        if (!it->is_number()) return;
        const double v = it->template get<double>();
        // The range is checked in double before narrowing: 1e39 is finite as a double but beyond
        // the largest float, so the default stays.
        if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) out = static_cast<float>(v);
    }
}

void TakeVector(const Json& o, const char* key, engine::Vector3& out) {
    auto it = o.find(key);
    // A missing or wrongly typed vector leaves out as it was, and each component is taken by
    // itself: an object with only x changes x and keeps y and z.
    if (it == o.end() || !it->is_object()) return;
    Take(*it, "x", out.x);
    Take(*it, "y", out.y);
    Take(*it, "z", out.z);
}

void TakeQuaternion(const Json& o, const char* key, engine::Quaternion& out) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_object()) return;
    Take(*it, "x", out.x);
    Take(*it, "y", out.y);
    Take(*it, "z", out.z);
    Take(*it, "w", out.w);
}

std::vector<std::shared_ptr<RegionInfo>> Regions(const Json& o, const char* key) {
    std::vector<std::shared_ptr<RegionInfo>> out;
    auto it = o.find(key);
    if (it == o.end() || !it->is_array()) return out;
    for (const Json& r : *it) {
        // Entries that are not objects are dropped without a log line, while an empty object still
        // yields a region with default values.
        if (!r.is_object()) continue;
        auto region = std::make_shared<RegionInfo>();
        Take(r, "RegionName", region->RegionName);
        Take(r, "RegionLevel", region->RegionLevel);
        Take(r, "Look", region->Look);
        Take(r, "UnlockPrice", region->UnlockPrice);
        Take(r, "BeFullOf", region->BeFullOf);
        Take(r, "ShowLevel", region->ShowLevel);
        out.push_back(std::move(region));
    }
    return out;
}

std::shared_ptr<ItemDetails> Details(const Json& j) {
    auto item = std::make_shared<ItemDetails>();
    Take(j, "ModelType", item->ModelType);
    Take(j, "ItemID", item->ItemID);
    Take(j, "ModelKeyID", item->ModelKeyID);
    Take(j, "ModelLevel", item->ModelLevel);
    Take(j, "FullCount", item->FullCount);
    if (auto it = j.find("StartPosition"); it != j.end() && it->is_array())
        for (const Json& p : *it) {
            engine::Vector3 v{};
            // Only entries that are not objects are dropped. An object lacking a component still
            // adds a position, with the default for that component.
            if (!p.is_object()) continue;
            Take(p, "x", v.x);
            Take(p, "y", v.y);
            Take(p, "z", v.z);
            item->StartPosition.push_back(v);
        }
    TakeQuaternion(j, "StartRotation", item->StartRotation);
    TakeVector(j, "StartScale", item->StartScale);
    Take(j, "RegionName", item->RegionName);
    Take(j, "isDirty", item->isDirty);
    Take(j, "FunctionType", item->FunctionType);
    Take(j, "RelationID", item->RelationID);
    if (auto it = j.find("ZoneAndFloor"); it != j.end() && it->is_array())
        for (const Json& z : *it)
            if (int n = 0; IntOf(z, n)) item->ZoneAndFloor.push_back(n);
    return item;
}

InsertionOrderedMap<std::string, ItemDetailsList> DetailsByRegion(const Json& o, const char* key) {
    InsertionOrderedMap<std::string, ItemDetailsList> out;
    auto it = o.find(key);
    if (it == o.end() || !it->is_object()) return out;
    for (const auto& [region, list] : it->items()) {
        // The region is added before its list is checked, so one with a malformed list exists with
        // no items. Look-ups then find an empty list and not null, and ToDesignatedArea tests for
        // both.
        ItemDetailsList& items = out[region];
        if (!list.is_array()) continue;
        for (const Json& j : list)
            if (j.is_object()) items.push_back(Details(j));
    }
    return out;
}

}  // namespace

InsertionOrderedMap<std::string, std::vector<ItemInfo>> ServiceUpManage::MapDataToObject(const std::string& Path) const {
    InsertionOrderedMap<std::string, std::vector<ItemInfo>> out;
    const std::optional<Json> json = ReadLayoutJson(Path, "");
    if (!json) return out;
    if (!json->is_object()) {
        engine::Log::Error("ServiceUpManage: " + Path + " holds no items by region");
        return out;
    }
    // Problems are collected over the whole file and logged at the end, so one bad region or item
    // does not stop the others from being read.
    std::vector<std::string> problems;
    for (const auto& [region, list] : json->items()) {
        std::vector<ItemInfo>& items = out[region];
        if (!list.is_array()) {
            problems.push_back("region '" + region + "': not a list");
            continue;
        }
        for (const Json& j : list) {
            ItemInfo item;
            // An item that FromJson refuses is left out of the list, so the position of later
            // items in the result can differ from the file.
            if (ItemInfo::FromJson(j, item, &problems)) items.push_back(std::move(item));
        }
    }
    for (const auto& p : problems) engine::Log::Error("ServiceUpManage: " + Path + ": " + p);
    return out;
}

std::shared_ptr<::MapDetails> ServiceUpManage::MapAllData(const std::string& Path) const {
    // The result is never null: an unreadable or malformed file gives an empty layout, and only
    // the log tells it from a file that is really empty. A missing section likewise leaves just
    // its own list or map empty.
    auto out = std::make_shared<::MapDetails>();
    const std::optional<Json> json = ReadLayoutJson(Path, "地图区域数据为：");
    if (!json) return out;
    if (!json->is_object()) {
        engine::Log::Error("ServiceUpManage: " + Path + " holds no parsed layout");
        return out;
    }
    out->LockRegionInfo = Regions(*json, "LockRegionInfo");
    out->UnlockRegionInfo = Regions(*json, "UnlockRegionInfo");
    out->MapItemDetails = DetailsByRegion(*json, "MapItemDetails");
    out->MovePointDetails = DetailsByRegion(*json, "MovePointDetails");
    out->NpcPointDetails = DetailsByRegion(*json, "NpcPointDetails");
    return out;
}
