/*
 * Shows one shift's staff as a set of icons with hire and relieve buttons, and turns clicks into
 * staff requests. A fill sets the counts and draws the icons, then RetrieveMatching works out how
 * many staff the built tables allow: isRetrieval says that this limit applies, clickMaxSum holds
 * it and areaHaveStaff splits it by instance. A click picks the instance that takes the request
 * and notes the direction in isAdd, but leaves counts and icons alone until AddOrRelieveEmployee
 * runs. The day page alone sends requests and manages the button looks, while the night page
 * follows the same steps for its own counts.
 */
#include "staff/EmployeePage.h"

#include <algorithm>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/UiDataManager.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "hud/AreaEmployeeAttribute.h"
#include "hud/GoodsUpAttribute.h"
#include "hud/ServiceUpManage.h"
#include "staff/EmployeeInformationItem.h"
#include "staff/EmployeePageManagement.h"
#include "startup/net/SocketManager.h"
#include "startup/net/SocketMessage.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/DataManager.h"
#include "world/MapData.h"
#include "world/MapDetails.h"
#include "world/ModelManager.h"
#include "world/TipsType.h"

ENGINE_COMPONENT(EmployeePage, FIELD(isDayShift), FIELD(employButton), FIELD(relieveButton), FIELD(employImg),
                 FIELD(relieveImg), FIELD(employeeParent), FIELD(employPriceText), FIELD(pageRect));

namespace {

constexpr const char* kHireOn = "qw2_common_btn_007_anniu04";
constexpr const char* kGrey = "qw2_common_btn_007_anniu03";
constexpr const char* kRelieveOn = "qw2_common_btn_007_anniu01";

// raycastTarget doubles as the enabled state: it stops clicks on a grey button, and HireEnabled
// reads it back. If the atlas gives no sprite, one carrying just the name is set.
void SetLook(engine::Image* image, bool enabled, const char* sprite) {
    if (!image) return;
    image->raycastTarget = enabled;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    std::optional<engine::Sprite> s = hud && hud->CurSpAtlas ? hud->CurSpAtlas->GetSprite(sprite) : std::nullopt;
    if (s)
        image->sprite = std::move(s);
    else
        image->sprite = engine::Sprite{.name = sprite};
}

void ShowButton(const engine::Ref<engine::Button>& button, bool show) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(show);
}

bool Built(const AreaEmployeeAttribute& record) { return record.buildtimeRemaining <= 0; }

}  // namespace

void EmployeePage::Start() {
    if (!isDayShift) return;
    mapData = GlobalDataManater::Instance().GetCurMapData();
    isActivityScene = mapData && mapData->IsActivityScene;
}

void EmployeePage::Update() {
    if (!isDayShift) return;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) return;
    // A hire puts one person on each shift, so the money must cover two prices: at 100 each,
    // anything below 200 turns the button off. HireEnabled limits the switch and the log line to
    // frames where the button is still on.
    if (hud->curGreenBackSum < 2.0 * employPrice) {
        if (HireEnabled()) {
            SetHireImage(false);
            engine::Log::Info("当前美钞小于聘请价格！！！！！！！！！！！！！！！！！");
        }
    } else if (!HireEnabled() && (!isRetrieval || curHaveSum < clickMaxSum)) {
        // Enough money is not sufficient: with a table limit in force the button comes back only
        // while staff are below it.
        SetHireImage(true);
    }
}

bool EmployeePage::HireEnabled() const {
    const engine::Image* image = employImg.Get();
    return image && image->raycastTarget;
}

// ---- Filling ----

void EmployeePage::SetEmployeesSum(int haveSum, int maxSum, const std::string& sAreaName, bool _isDayShift) {
    curHaveSum = haveSum;
    curSum = maxSum;
    areaName = sAreaName;
    isDayShift = _isDayShift;
    isGoodsPage = true;
}

// Builds the icons on the first call only; later calls just show the page again, and count changes
// reach the icons through SetIconGray. The counts must be set beforehand with SetEmployeesSum,
// because EmployeeSumInit reads them.
void EmployeePage::SetNumberOfEmployees(std::optional<engine::Sprite> employeesType,
                                        std::shared_ptr<engine::Material> uiMaterial) {
    ItemAppear();
    if (isInit) return;
    uiGray = std::move(uiMaterial);
    if (uiGray) uiGray->shaderName = "UI/Gray";
    EmployeeSumInit(employeesType);
    isInit = true;
}

// Rebuilds the icons on each call, because the shared page moves between kinds of area with
// different numbers of places.
void EmployeePage::SetNumberOfEmployees(engine::Ref<EmployeePageManagement> pageManagement,
                                        const std::string& sAreaName, int iSum, int ihaveSum, bool _isDayShift,
                                        std::optional<engine::Sprite> employeesType) {
    curPageManagement = std::move(pageManagement);
    areaName = sAreaName;
    curSum = iSum;
    curHaveSum = ihaveSum;
    isDayShift = _isDayShift;
    if (engine::RectTransform* parent = employeeParent.Get()) {
        // The children are collected first, since detaching them inside the counting loop would
        // shift the indexes and skip some. SetIconGray later finds icons by child index.
        std::vector<engine::SceneObject*> old;
        for (int i = 0; i < parent->transform().ChildCount(); ++i)
            old.push_back(&parent->transform().GetChild(i)->gameObject());
        // Out of the parent at once, so the new icons are its only children from here on.
        for (engine::SceneObject* o : old) {
            o->transform().SetParent(nullptr, false);
            engine::SceneObject::Destroy(o);
        }
    }
    EmployeeSumInit(employeesType);
}

void EmployeePage::EmployeeSumInit(const std::optional<engine::Sprite>& sprite) {
    if (isDayShift) {
        // Of four places, 0 or 1 filled shows hire alone, 2 or 3 shows both and 4 shows relieve
        // alone. The test for fewer than two comes first, so a page with a single filled place
        // still shows the hire button, which IsRecruitmentGray may turn grey.
        if (curHaveSum < 2) {
            ShowButton(relieveButton, false);
            ShowButton(employButton, true);
        } else if (curHaveSum < curSum) {
            ShowButton(relieveButton, true);
            ShowButton(employButton, true);
        } else {
            ShowButton(employButton, false);
            ShowButton(relieveButton, true);
        }
    }
    engine::RectTransform* parent = employeeParent.Get();
    for (int i = 0; i < curSum; ++i) {
        engine::SceneObject& icon = engine::SceneObject::Create("Employees" + std::to_string(i));
        icon.SetLayer(gameObject().Layer());
        icon.AddComponent<engine::RectTransform>();
        auto& image = icon.AddComponent<engine::Image>();
        image.sprite = sprite;
        image.raycastTarget = false;
        // Filled places come first: with 2 of 5 staffed, icons 0 and 1 keep their colour and 2 to
        // 4 are grey.
        if (i >= curHaveSum) image.material = uiGray;
        if (parent) icon.transform().SetParent(&parent->transform(), false);
    }
}

void EmployeePage::SetEmployPrice(int price) {
    employPrice = price;
    if (engine::Text* t = employPriceText.Get()) t->text = std::to_string(price);
}

void EmployeePage::SetIconGray(int index, bool gray) {
    engine::RectTransform* parent = employeeParent.Get();
    if (!parent || index < 0 || index >= parent->transform().ChildCount()) return;
    if (auto* image = parent->transform().GetChild(index)->gameObject().GetComponent<engine::Image>())
        image->material = gray ? uiGray : nullptr;
}

// ---- Records and instances ----

int EmployeePage::InstanceCount() const {
    // Reads the count from the panel's selected row and never goes below one, so a page without a
    // selected row acts as a single area.
    const EmployeePageManagement* panel = curPageManagement.Get();
    const EmployeeInformationItem* row = panel ? panel->employeeInformationItem.Get() : nullptr;
    return row ? std::max(1, row->CurNeedBuildSum()) : 1;
}

// Must match the names the rows look up: i counts from 1, so 2 of 3 gives the area name plus _2,
// while a single instance has no suffix.
std::string EmployeePage::InstanceName(int i, int n) const {
    return n <= 1 ? areaName : areaName + "_" + std::to_string(i);
}

std::shared_ptr<AreaEmployeeAttribute> EmployeePage::Record(const std::string& name) const {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud || name.empty()) return nullptr;
    return hud->CompareAreaEmployeeAttribute(name);
}

std::shared_ptr<AreaEmployeeAttribute> EmployeePage::BuiltRecord(const std::string& name) const {
    std::shared_ptr<AreaEmployeeAttribute> record = Record(name);
    return record && Built(*record) ? record : nullptr;
}

int EmployeePage::ShiftCount(const AreaEmployeeAttribute& record) const {
    return isDayShift ? record.haveDayShiftSum : record.haveNightShiftSum;
}

// Counts the region's placed items that have a level above zero and a table row with table_dec 1.
// A region absent from the layout gives 0, which as a limit allows no staff.
int EmployeePage::StaffedTables(const std::string& region) {
    std::shared_ptr<::MapDetails> layout = DataManager::Instance().MapDetails;
    const ItemDetailsList* items = layout ? layout->MapItemDetails.get(region) : nullptr;
    if (!items) return 0;
    auto& tables = Manager::ExcelDataHelper::Instance();
    int sum = 0;
    for (const auto& item : *items) {
        if (!item || item->ModelLevel <= 0) continue;
        const RowData* row = tables.GetRow("SceneAreaItemLvModel", "id", std::to_string(item->ItemID));
        if (row && ExtensionString::ToInt(tables.GetValue(row, "table_dec")) == 1) ++sum;
    }
    return sum;
}

void EmployeePage::ParseType(const AreaEmployeeAttribute& record) {
    if (std::optional<EmployeeType> type = ParseEmployeeType(record.staff_type)) {
        curEmployeeType = *type;
        return;
    }
    engine::Log::Info("EmployeePage: staff_type \"" + record.staff_type + "\" of " + record.areaName +
                      " names no staff kind; keeping " + EmployeeTypeName(curEmployeeType));
}

// ---- Staff allowed by tables ----

void EmployeePage::RetrieveMatching() {
    if (isGoodsPage) {
        RetrieveTableSum(areaName);
        IsRecruitmentGray();
        return;
    }
    EmployeePageManagement* panel = curPageManagement.Get();
    if (!panel || !panel->employeeInformationItem) return;
    const int n = InstanceCount();
    if (n <= 1) {
        _areaName = areaName;
        RetrieveBuildInterfaceTableSum(areaName);
        IsRelieveGray(false);
        IsRecruitmentGray();
        return;
    }
    clickMaxSum = 0;
    // Cell i - 1 belongs to instance i. Instances with 2 and 3 staffed tables give cells 2 and 3
    // and a limit of 5; unfinished ones and those whose staffCheck is not 1 keep 0.
    areaHaveStaff.assign(n, 0);
    std::vector<int> shift(n, 0);
    // A kind without staffed tables must not keep the limit of the row drawn before it.
    isRetrieval = false;
    for (int i = 1; i <= n; ++i) {
        std::shared_ptr<AreaEmployeeAttribute> record = BuiltRecord(InstanceName(i, n));
        if (!record || record->staffCheck != 1) continue;
        const int tables = StaffedTables(record->areaName);
        clickMaxSum += tables;
        areaHaveStaff[i - 1] += tables;
        shift[i - 1] = ShiftCount(*record);
        isRetrieval = true;
    }
    if (isRetrieval && curHaveSum > 1) {
        bool someNotOne = false;
        // Under table limits an instance gives up staff only while it has more than one on the
        // shift. With tables 2 and 3 and one person at each, nobody can be relieved, so the button
        // turns grey; instances without tables are not considered.
        for (int i = 0; i < n; ++i)
            if (areaHaveStaff[i] > 0 && shift[i] != 1) someNotOne = true;
        if (!someNotOne) IsRelieveGray(true);
    }
    IsRecruitmentGray();
}

void EmployeePage::RetrieveBuildInterfaceTableSum(const std::string& sAreaName) {
    std::shared_ptr<AreaEmployeeAttribute> record = BuiltRecord(sAreaName);
    if (!record || record->staffCheck != 1) {
        isRetrieval = false;
        return;
    }
    const EmployeePageManagement* panel = curPageManagement.Get();
    const EmployeeInformationItem* row = panel ? panel->employeeInformationItem.Get() : nullptr;
    areaHaveStaff.assign(std::max(1, row ? row->CurBuildSum() : 1), 0);
    isRetrieval = true;
    clickMaxSum = StaffedTables(sAreaName);
    areaHaveStaff[0] = clickMaxSum;
}

// The goods version of the limit counts slots of type 1 with a level above zero instead of tables.
// Without a finished record whose staffCheck is 1 the former limit stays; with one but no layout
// the limit is 0 and hiring stops.
void EmployeePage::RetrieveTableSum(const std::string& sAreaName) {
    std::shared_ptr<AreaEmployeeAttribute> record = BuiltRecord(sAreaName);
    if (!record || record->staffCheck != 1) return;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    isRetrieval = true;
    clickMaxSum = 0;
    std::shared_ptr<::MapDetails> layout = DataManager::Instance().MapDetails;
    const ItemDetailsList* items = layout ? layout->MapItemDetails.get(sAreaName) : nullptr;
    if (!items || !hud) return;
    for (size_t i = 0; i < items->size(); ++i) {
        const auto& item = (*items)[i];
        if (!item) continue;
        std::shared_ptr<GoodsUpAttribute> slot =
            hud->CompareGoodsUpAttribute(sAreaName + "|" + std::to_string(i), item->ModelType, item->ItemID,
                                         record->id * 100 + static_cast<int>(i));
        if (slot && slot->type == 1 && slot->level > 0) ++clickMaxSum;
    }
}

int EmployeePage::RetrieveGameMachineSum(const std::string& sAreaName) {
    if (!isDayShift) return 0;
    std::shared_ptr<AreaEmployeeAttribute> record = BuiltRecord(sAreaName);
    if (!record) return 0;
    isRetrieval = true;
    clickMaxSum = 0;
    std::shared_ptr<::MapDetails> layout = DataManager::Instance().MapDetails;
    const ItemDetailsList* items = layout ? layout->MapItemDetails.get(sAreaName) : nullptr;
    int machines = 0;
    if (items)
        for (const auto& item : *items)
            if (item && item->FunctionType == 4 && item->ModelLevel > 0) ++machines;
    return machines;
}

// ---- Button looks ----

void EmployeePage::SetHireImage(bool enabled) { SetLook(employImg.Get(), enabled, enabled ? kHireOn : kGrey); }

void EmployeePage::IsRelieveGray(bool isGray) {
    if (!isDayShift) return;
    SetLook(relieveImg.Get(), !isGray, isGray ? kGrey : kRelieveOn);
}

// Expects the count and the limit to be up to date. Money is not looked at here; if it is short,
// Update turns the button off again in a later frame.
void EmployeePage::IsRecruitmentGray() {
    if (!isDayShift) return;
    if (!isRetrieval) {
        SetHireImage(true);
    } else if (curHaveSum < clickMaxSum) {
        SetHireImage(true);
    } else if (curHaveSum >= curSum) {
        // With every place filled the hire button is normally hidden, but EmployeeSumInit leaves
        // it visible on a page with a single place, so that case has to be greyed.
        if (curSum == 1) SetHireImage(false);
    } else {
        SetHireImage(false);
    }
}

void EmployeePage::ItemAppear() {
    gameObject().SetActive(true);
    engine::Tweens::Kill(transform());
    engine::Tweens::Scale(transform(), 1.0f, 0.1f).SetUnscaledTime();
}

void EmployeePage::ZeroInit() {
    engine::Tweens::Kill(transform());
    engine::Ref<EmployeePage> self(this);
    // The page is switched off from the completion callback, after the scale has been set to zero;
    // the Ref covers a page destroyed before then.
    engine::Tweens::Scale(transform(), 0.0f, 0.0f).OnComplete([self] {
        if (EmployeePage* page = self.Get()) page->gameObject().SetActive(false);
    });
}

// ---- Clicks and the request ----

void EmployeePage::OnClickAddEmployee() {
    if ((isRetrieval && curHaveSum >= clickMaxSum) || curHaveSum >= curSum) return;
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioButtonPlay();
    OnClickSendMsg("0");
    // AddOrRelieveEmployee gets no direction passed in, so it goes by this flag.
    isAdd = true;
}

void EmployeePage::OnClickRelieveEmployee() {
    if (curHaveSum <= 0) return;
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioButtonPlay();
    OnClickSendMsg("1");
    isAdd = false;
}

void EmployeePage::OnClickSendMsg(const std::string& type) {
    const bool hire = type == "0";
    const int n = isGoodsPage ? 1 : InstanceCount();
    std::string chosen;
    if (isGoodsPage || n <= 1) {
        chosen = areaName;
    } else if (!isRetrieval) {
        std::string lastStaffed;
        for (int i = 1; i <= n && chosen.empty(); ++i) {
            std::shared_ptr<AreaEmployeeAttribute> record = BuiltRecord(InstanceName(i, n));
            if (!record) continue;
            if (record->haveDayShiftSum < record->needDayShiftMaxSum) chosen = record->areaName;
            if (ShiftCount(*record) > 0) lastStaffed = record->areaName;
        }
        // Every instance full: a dismissal goes to the last one with staff on this shift.
        if (chosen.empty() && !hire) chosen = lastStaffed;
    } else {
        // Under table limits a hire goes to the first instance below its own table count and a
        // dismissal to the first with more than one on this shift. With tables 2 and 3 and staff 2
        // and 1, a hire picks the second and a dismissal the first.
        for (int i = 1; i <= n && chosen.empty(); ++i) {
            std::shared_ptr<AreaEmployeeAttribute> record = BuiltRecord(InstanceName(i, n));
            if (!record) continue;
            // The cells date from the last RetrieveMatching, so an instance beyond them counts as
            // having no tables instead of being read out of bounds.
            const int cell = i - 1 < static_cast<int>(areaHaveStaff.size()) ? areaHaveStaff[i - 1] : 0;
            if (hire ? ShiftCount(*record) < cell : ShiftCount(*record) > 1) chosen = record->areaName;
        }
    }
    if (chosen.empty()) {
        engine::Log::Info("EmployeePage: no instance of " + areaName + " takes this request");
        return;
    }
    // Stored before the day check, because the night page also uses the chosen name when the
    // change is applied; stopping there keeps one click taken by both pages from sending two
    // requests.
    _areaName = chosen;
    if (!isDayShift) return;
    std::shared_ptr<AreaEmployeeAttribute> record = Record(chosen);
    SocketManager* socket = SocketManager::instance.Get();
    if (!record || !socket) {
        engine::Log::Error("EmployeePage: cannot send the staff request for " + chosen);
        return;
    }
    if (isActivityScene)
        socket->SendMsg({SocketMessage::Net_activityEmployee, type,
                         std::to_string(mapData ? mapData->ActivityID : 0), std::to_string(record->id)});
    else
        socket->SendMsg({SocketMessage::Net_employ, type, std::to_string(record->id)});
}

// ---- Applying a confirmed change ----

void EmployeePage::AddOrRelieveEmployee() {
    if (isAdd)
        AddEmployee();
    else
        RelieveEmployee();
}

void EmployeePage::AddEmployee() {
    // The old count is the index of the first grey icon: going from 2 to 3 colours icon 2. The
    // count must therefore rise after this call.
    SetIconGray(curHaveSum, false);
    curHaveSum += 1;
    if (curHaveSum >= curSum) ShowButton(employButton, false);
    ShowButton(relieveButton, true);
    AreaEmployeeSumUpdate(+1, curHaveSum);
    EmployeePageManagement* panel = curPageManagement.Get();
    if (panel) {
        panel->StaffAllSumRender();
        if (panel->employeeSumUpdate) panel->employeeSumUpdate();
    }
    PlayerSaveData& flags = UiDataManager::GetInstance().playerSaveData;
    if (curHaveSum > 1 && flags.isFirstChipRoomHint && _areaName == "chip_room") {
        flags.isFirstChipRoomHint = false;
        UiDataManager::GetInstance().SaveDataToPlayerPrefs();
    }
    if (panel) {
        panel->AllEmployeeDayPrice();
        panel->SetEmployeeCustomerNum();
    }
    IsRecruitmentGray();
    // One hire is one step of the tutorial, though both shift pages take it.
    if (Tutorial::TutorialManager::IsTutorial && isDayShift)
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialClickEmployBtn);
}

void EmployeePage::RelieveEmployee() {
    if (curHaveSum <= 0) return;
    // Passes the lowered count while curHaveSum still holds the old one; after the decrement
    // curHaveSum is the index of the last coloured icon, so 3 becoming 2 greys icon 2.
    AreaEmployeeSumUpdate(-1, curHaveSum - 1);
    curHaveSum -= 1;
    SetIconGray(curHaveSum, true);
    if (curHaveSum <= 1) ShowButton(relieveButton, false);
    ShowButton(employButton, true);
    if (EmployeePageManagement* panel = curPageManagement.Get()) {
        panel->StaffAllSumRender();
        if (panel->employeeSumUpdate) panel->employeeSumUpdate();
        panel->AllEmployeeDayPrice();
        panel->SetEmployeeCustomerNum();
    }
    IsRecruitmentGray();
}

void EmployeePage::BunnyGirlCheck(const AreaEmployeeAttribute& record) const {
    // Sends 0 while the day shift has free places and 1 once it is full.
    if (!isDayShift || record.areaName != "service_table") return;
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_BunnyGirlState,
                                      {std::any(record.haveDayShiftSum < record.needDayShiftMaxSum ? 0 : 1)});
}

void EmployeePage::HireTips(AreaEmployeeAttribute& record, bool show) const {
    // Returns when the record already holds the wanted state, so the tip call is made once per
    // change.
    if ((record.isOpenHire == 1) == show) return;
    record.isOpenHire = show ? 1 : 0;
    if (ModelManager* models = ModelManager::Instance.Get()) models->CreatTips(record.areaName, TipsType::Hire, show);
}

void EmployeePage::AreaEmployeeSumUpdate(int delta, int newCount) {
    // newCount is the page's total, so it is written to a record only where one record stands for
    // the whole page: in goods mode, and for a single instance under table limits.
    auto takeCount = [&](AreaEmployeeAttribute& record) {
        (isDayShift ? record.haveDayShiftSum : record.haveNightShiftSum) = newCount;
    };
    if (isGoodsPage) {
        std::shared_ptr<AreaEmployeeAttribute> record = Record(areaName);
        if (!record) return;
        takeCount(*record);
        _areaName = areaName;
        BunnyGirlCheck(*record);
        IsRelieveGray(record->haveDayShiftSum < 2);
        return;
    }
    const int n = InstanceCount();
    if (!isRetrieval) {
        std::shared_ptr<AreaEmployeeAttribute> record;
        if (n <= 1) {
            record = Record(areaName);
            if (record) BunnyGirlCheck(*record);
        } else {
            for (int i = 1; i <= n && !record; ++i) {
                std::shared_ptr<AreaEmployeeAttribute> r = BuiltRecord(InstanceName(i, n));
                if (r && r->haveDayShiftSum < r->needDayShiftMaxSum) record = r;
            }
        }
        if (!record) return;
        ParseType(*record);
        std::shared_ptr<AreaEmployeeAttribute> marked = _areaName.empty() ? record : Record(_areaName);
        if (!marked) return;
        HireTips(*marked, record->haveDayShiftSum < 1);
        return;
    }
    if (n <= 1) {
        std::shared_ptr<AreaEmployeeAttribute> record = Record(areaName);
        if (!record) return;
        takeCount(*record);
        const int cell = areaHaveStaff.empty() ? 0 : areaHaveStaff[0];
        // Both shifts have to match the tables: with 2 tables, 2 day and 1 night staff still show
        // the tip, and 2 and 2 remove it.
        const bool full = record->haveDayShiftSum == cell && record->haveNightShiftSum == record->haveDayShiftSum;
        HireTips(*record, !full);
        IsRelieveGray(record->haveDayShiftSum < 2);
        return;
    }
    // After a hire the relieve button stays grey until some finished instance has two on the day
    // shift, since each keeps one.
    bool everyBelowTwo = true;
    for (int i = 1; i <= n; ++i) {
        std::shared_ptr<AreaEmployeeAttribute> record = BuiltRecord(InstanceName(i, n));
        if (!record) continue;
        ParseType(*record);
        const int cell = i - 1 < static_cast<int>(areaHaveStaff.size()) ? areaHaveStaff[i - 1] : 0;
        // Each table needs one person per shift, so 3 tables are complete at 6 staff over both
        // shifts.
        const int both = record->haveDayShiftSum + record->haveNightShiftSum;
        if (delta > 0) {
            IsRelieveGray(false);
            if (both >= 2 * cell) HireTips(*record, false);
            if (record->haveDayShiftSum >= 2) everyBelowTwo = false;
        } else if (both < 2 * cell) {
            HireTips(*record, true);
            if (ShiftCount(*record) == 1) IsRelieveGray(true);
            return;
        }
    }
    if (delta > 0 && everyBelowTwo) IsRelieveGray(true);
}
