// The facilities window: every area of the map with its build state and its staff; the
// staff item unfolds under the staff row clicked.
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "facilities/FacilitiesManagement.h"
#include "facilities/SingleFacilityItem.h"
#include "hud/HudPage.h"
#include "hud/ServiceUpManage.h"
#include "staff/EmployeeInformationItem.h"
#include "staff/EmployeePage.h"
#include "staff/EmployeePageManagement.h"
#include "world/DataManager.h"

namespace {

// Orders the locked regions highest ShowLevel first, in place, by the exchange pass the
// window has always used: every pair (i, j) swapped when j's level is below i's. Equal levels
// end in the order this pass leaves them, which is the order players know.
void ExchangeSortByShowLevel(std::vector<std::shared_ptr<RegionInfo>>& regions) {
    // A null entry takes part in no swap and keeps its slot, so callers still have to test each
    // element. Levels 1, 3, 2 become 3, 1, 2 when i is 1 and 3, 2, 1 when i is 2.
    const size_t n = regions.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (regions[i] && regions[j] && regions[j]->ShowLevel < regions[i]->ShowLevel) std::swap(regions[i], regions[j]);
}

}  // namespace

// Builds the window in a fixed order: window, area entries counted from the map's regions, staff
// item, then the rows. The rows need the finished counts and a reference to the staff item, so
// neither can move behind them.
void ServiceUpManage::FacilitiesManagementInit(bool isDefaultStatistics, const std::string& taskToArea) {
    if (facilitiesManagement) return;
    engine::RectTransform* pages = FunctionInterfaceTf.Get();
    auto* window = hudpage::Make<FacilitiesManagement>("facilitiesManagement", "FacilitiesManagementInit",
                                                        pages ? &pages->transform() : nullptr);
    // Leaving here keeps serviceType, the saved camera values and the task area as they were, so a
    // failed open changes no HUD state.
    if (!window) return;
    serviceType = ServiceType::facilitiesManagement;
    if (engine::Camera* cam = engine::Camera::Main()) {
        cameraOriginalPos = cam->transform().Position();
        sizeOrigina = cam->orthographicSize;
    }
    facilitiesManagement = window;
    window->SetDataInit(this, CurSpAtlas);
    // The callback holds a Ref instead of this and resolves it on the click, so a click after the
    // HUD is gone does nothing.
    engine::Ref<ServiceUpManage> self(this);
    window->CreateEscOnClick([self] {
        if (ServiceUpManage* hud = self.Get()) hud->NextAreaOnClick();
    });
    // The default view drops any task area. Otherwise the name is kept for the outline that
    // BuildItemInit or CreateItemSequenceInit puts on one row.
    if (isDefaultStatistics) {
        window->IsDefaultStatistics = true;
        taskToAreaName.clear();
    } else {
        taskToAreaName = taskToArea;
    }
    // Has to be false before the rows are made: both outline searches stop as soon as it is true.
    isFindArea = false;
    endY = window->transform().Position().y + 1;

    // CompareAreaName adds to existing entries, so counts left from an earlier opening would be
    // added to again without this clear.
    areaName.clear();
    mapDetails = DataManager::Instance().MapDetails;
    // With no map record an empty one stands in, so both loops run zero times and the window opens
    // without area rows.
    if (!mapDetails) mapDetails = std::make_shared<::MapDetails>();
    // A reference into the shared record, so the sort below reorders the record's own list and not
    // a copy.
    auto& locked = mapDetails->LockRegionInfo;
    const auto& unlocked = mapDetails->UnlockRegionInfo;
    engine::Log::Info("当前未开放的数量：" + std::to_string(locked.size()));
    engine::Log::Info("当前开放的数量：" + std::to_string(unlocked.size()) + "   " + std::to_string(locked.size()));
    ExchangeSortByShowLevel(locked);

    std::string lastName;
    for (const auto& region : unlocked) {
        if (!region) continue;
        // lastName outlives both loops: it ends as the group of the last region handled, and the
        // staff item takes its first employee name from that group.
        lastName = AreaGroupName(region->RegionName);
        CompareAreaName(lastName, false, false);
        CompareAreaEmployeeAttribute(region->RegionName);
    }
    for (size_t i = 0; i < locked.size(); ++i) {
        if (!locked[i]) continue;
        const std::string& region = locked[i]->RegionName;
        // Fetched before the area is counted, because the record's isBuilding decides whether a
        // locked region counts as built.
        std::shared_ptr<AreaEmployeeAttribute> record = CompareAreaEmployeeAttribute(region);
        lastName = AreaGroupName(region);
        CompareAreaName(lastName, true, record->isBuilding);
        engine::Log::Info("当前未开放的区域名字为：" + std::to_string(i) + "   " + region + "   " + lastName);
    }

    // An item that still exists is kept as it is, with its parent and the last click index. Only a
    // new one starts at -1, meaning that no row has been clicked.
    if (!employeePageManagementItem) {
        lastClickIndex = -1;
        if (auto* item = hudpage::Make<EmployeePageManagement>("employeePageManagementItem", "FacilitiesManagementInit",
                                                               nullptr)) {
            item->gameObject().SetName("EmployeePageManagementItem");
            employeePageManagementItem = item;
            item->facilitiesManageMent = window;
            std::optional<engine::Sprite> icon = CurSpAtlas ? CurSpAtlas->GetSprite("icon_ygnl_ypqnyg-01") : std::nullopt;
            for (const auto& page : item->employeePage)
                if (EmployeePage* p = page.Get()) p->SetNumberOfEmployees(icon, curUiGray);
            if (std::shared_ptr<AreaEmployeeAttribute> last = GetMatchingAreaEmployeeAttribute(lastName, false))
                if (engine::Text* name = item->employeeName.Get()) name->text = last->staffName;
            engine::RectTransform* staffPage = window->informationPage.size() > 2 ? window->informationPage[2].Get() : nullptr;
            if (staffPage) item->transform().SetParent(&staffPage->transform(), false);
            // Hidden until EmployeeInformationClick moves it under a row and shows it.
            item->gameObject().SetActive(false);
            item->transform().SetLocalScale({1, 1, 1});
            engine::Log::Info("生成页面了！！！！！");
        }
    }

    engine::Log::Info("当前区域数量：" + std::to_string(areaName.size()));
    // One counter runs through both passes by reference. If the first pass makes rows 0 to 4, the
    // second starts at 5, so an index stays equal to the staff row's place in the list.
    int index = 0;
    CreateItemSequenceInit(index, false);
    CreateItemSequenceInit(index, true);
    if (EmployeePageManagement* item = employeePageManagementItem.Get()) item->StaffAllSumRender();
}

// Moves the single staff item from the previously clicked row to this one. It is taken out, the
// old row's colour is reset, and the item is put back directly below the new row.
void ServiceUpManage::EmployeeInformationClick(const std::string& sName, int clickIndex) {
    (void)sName;
    AudioButtonPlay();
    // A second click on the same row changes nothing; it does not fold the item away.
    if (clickIndex == lastClickIndex) return;
    FacilitiesManagement* window = facilitiesManagement.Get();
    EmployeePageManagement* item = employeePageManagementItem.Get();
    engine::Transform* rows = window ? window->RowParent(2) : nullptr;
    // Tested before lastClickIndex changes, so the same row can be clicked again once the item and
    // the rows exist.
    if (!item || !rows) {
        engine::Log::Info("ServiceUpManage: EmployeeInformationClick has no page EmployeePageManagementItem");
        return;
    }
    // Out of the rows first, so that a row's place among them is its index again.
    item->transform().SetParent(nullptr, false);
    item->RetractY();
    // Child position equals row index only while the staff item is outside the list. An index out
    // of range or a child without the component gives null.
    auto rowAt = [rows](int i) -> EmployeeInformationItem* {
        if (i < 0 || i >= rows->ChildCount()) return nullptr;
        return rows->GetChild(i)->gameObject().GetComponent<EmployeeInformationItem>();
    };
    if (lastClickIndex >= 0) {
        engine::Log::Info("上一次的点击ID：" + std::to_string(lastClickIndex));
        if (EmployeeInformationItem* previous = rowAt(lastClickIndex)) previous->SetColorReset();
    }
    lastClickIndex = clickIndex;
    engine::Log::Info("当前点击的ID:" + std::to_string(clickIndex));
    window->SetverticalNormalizedPosition(clickIndex);
    EmployeeInformationItem* row = rowAt(clickIndex);
    item->transform().SetParent(rows, false);
    item->gameObject().SetActive(true);
    engine::Ref<ServiceUpManage> self(this);
    // RecoverY reports back through RecoverYEnd, which hands the window its SetElastic call if the
    // window is still open by then.
    item->RecoverY([self] {
        if (ServiceUpManage* hud = self.Get()) hud->RecoverYEnd();
    });
    if (!row) {
        engine::Log::Error("ServiceUpManage: the facilities window has no staff row " + std::to_string(clickIndex));
        return;
    }
    // With row 2 clicked the item becomes child 3 and the old row 3 becomes child 4. This shift is
    // why the next click first detaches the item.
    item->transform().SetSiblingIndex(row->transform().SiblingIndex() + 1);
    row->SetEmployeePageDataRender();
}

void ServiceUpManage::RecoverYEnd() {
    if (FacilitiesManagement* window = facilitiesManagement.Get()) window->SetElastic();
}

FacilitiesManagement* ServiceUpManage::GetFacilitiesManagement() const { return facilitiesManagement.Get(); }

// ---- The window's entries and rows ----

void ServiceUpManage::CompareAreaName(const std::string& name, bool isLock, bool isBuilding) {
    // One entry gathers all regions that share a group name; the first region of a group creates
    // it.
    PageData* entry = areaName.get(name);
    if (entry) {
        engine::Log::Info(name + "当前区域的数量为：");
    } else {
        engine::Log::Info(name + "不存在！");
        entry = &areaName[name];
        entry->areaName = name;
    }
    // A group with one open region, one locked region under construction and one plain locked
    // region ends with buildMaxSum 3 and buildSum 2.
    entry->buildMaxSum += 1;
    if (!isLock || isBuilding) entry->buildSum += 1;
}

void ServiceUpManage::CreateItemSequenceInit(int& index, bool isBuild) {
    // A copy: the rows' set-up may ask for records, never for entries, but stay safe.
    const auto entries = areaName;
    for (const auto& [name, entry] : entries) {
        if (IsAreaShieldItem(name)) continue;
        // Splits the entries between the passes with no overlap: 1 of 1 built waits for the
        // isBuild pass, while 0 of 1 or 2 of 4 belongs to the first. buildSum cannot exceed
        // buildMaxSum, so no entry falls between them.
        const bool single = entry.buildMaxSum == 1 && entry.buildSum == 1;
        if (isBuild ? !single : !(entry.buildMaxSum != 1 || entry.buildSum == 0)) continue;
        BuildItemInit(index, entry);
        index += 1;
    }
    // The looser outline search runs after the first pass only, and only if BuildItemInit found no
    // exact match there.
    if (isBuild || isFindArea) return;
    FacilitiesManagement* window = facilitiesManagement.Get();
    engine::Transform* rows = window ? window->RowParent(0) : nullptr;
    if (!rows) return;
    for (int i = 0; i < rows->ChildCount(); ++i) {
        auto* row = rows->GetChild(i)->gameObject().GetComponent<SingleFacilityItem>();
        if (!row) continue;
        row->facilitiesManagement = window;
        // Matches when the task's area name contains the row's name, as "rest_area_2" contains
        // "rest_area". The empty test matters because an empty string is found in every string.
        if (!isFindArea && !row->curName.empty() && taskToAreaName.find(row->curName) != std::string::npos) {
            row->SetOutlineBorderIcoActive(true);
            isFindArea = true;
        }
    }
    // Set even when nothing matched, which keeps the second pass from outlining a row.
    isFindArea = true;
}

// Makes a facility row and a staff row for one entry. The staff row is set up first because the
// facility row is given a pointer to it, which is null if its creation failed.
void ServiceUpManage::BuildItemInit(int index, const PageData& pageData) {
    FacilitiesManagement* window = facilitiesManagement.Get();
    if (!window) return;
    auto* row = hudpage::Make<SingleFacilityItem>("singleFacilityItem", "BuildItemInit", window->RowParent(0));
    auto* staffRow = hudpage::Make<EmployeeInformationItem>("employeeinformationitem", "BuildItemInit", window->RowParent(2));
    engine::Ref<ServiceUpManage> self(this);
    if (staffRow) {
        staffRow->gameObject().SetName("employeeinformationitem");
        staffRow->SetDataInit(
            index, pageData, employeePageManagementItem,
            [self](const std::string& name, int clickIndex) {
                if (ServiceUpManage* hud = self.Get()) hud->EmployeeInformationClick(name, clickIndex);
            },
            GetMatchingAreaEmployeeAttribute(pageData.areaName, false), pageData.areaName, CurSpAtlas);
    }
    if (!row) return;
    row->gameObject().SetName("singleFacilityItem");
    row->facilitiesManagement = window;
    row->SetDataInit(
        this,
        [self](const std::string& name) {
            if (ServiceUpManage* hud = self.Get()) hud->BuildOnClick(name);
        },
        pageData, CurSpAtlas, staffRow);
    // Needs the full name to be equal, and the first hit ends the search for this opening.
    if (!taskToAreaName.empty() && !isFindArea && taskToAreaName == pageData.areaName) {
        row->SetOutlineBorderIcoActive(true);
        isFindArea = true;
    }
}
