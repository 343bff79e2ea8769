// The view records of areas and facility slots that the area pages and the facilities
// window read, built once per area or slot from the tables and kept for the scene.
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "hud/ServiceUpManage.h"
#include "world/DataManager.h"
#include "world/MapData.h"
#include "world/RegionData.h"
#include "world/WorkType.h"

namespace {

int Cell(const RowData* row, const std::string& column) {
    return row ? ExtensionString::ToInt(Manager::ExcelDataHelper::Instance().GetValue(row, column)) : 0;
}

std::string Text(const RowData* row, const std::string& column) {
    return row ? Manager::ExcelDataHelper::Instance().GetValue(row, column) : std::string();
}

// The construction state and the staff counts, which change during the scene.
void RefreshRecordState(AreaEmployeeAttribute& record) {
    auto& player = GlobalDataManater::Instance();
    if (std::shared_ptr<RegionData> region = player.GetRegion(record.areaName)) {
        record.buildtimeRemaining = region->SurplusBuildTime;
        record.isBuilding = true;
    }
    if (std::shared_ptr<::MapData> map = player.GetCurMapData()) {
        record.haveDayShiftSum = map->CurEmployNum(record.areaName, WorkType::daytime);
        record.haveNightShiftSum = map->CurEmployNum(record.areaName, WorkType::night);
    }
}

}  // namespace

std::shared_ptr<AreaEmployeeAttribute> ServiceUpManage::CompareAreaEmployeeAttribute(const std::string& name) {
    if (auto* cached = areaEmployeeAttribute.get(name)) {
        RefreshRecordState(**cached);
        return *cached;
    }
    auto& tables = Manager::ExcelDataHelper::Instance();
    auto record = std::make_shared<AreaEmployeeAttribute>();
    record->areaName = name;
    const RowData* area =
        tables.GetRow("SceneArea", std::vector<std::string>{"area_id", name, "scene_id", GlobalDataManater::Instance().CurMapId()});
    record->staff_icon = Text(area, "staff_icon");
    record->staff_type = Text(area, "staff_type");
    record->staffCheck = Cell(area, "staff_check");
    record->id = Cell(area, "id");
    record->areaAttributeUiType = Cell(area, "area_show");
    const RowData* number = area ? tables.GetRow("SceneAreaNumber", std::to_string(record->id)) : nullptr;
    record->staffExpenseCd = Cell(number, "staff_expense_cd");
    record->needDayShiftMaxSum = Cell(number, "staff_max");
    record->needNightShiftSum = record->needDayShiftMaxSum;
    const std::string staffId = Text(number, "staff_id");
    const RowData* species = staffId.empty() ? nullptr : tables.GetRow("SceneAreaStaffSpecies", staffId);
    record->employPrice = Cell(species, "employ_price");
    record->settlementPrice = Cell(species, "settlement_price");
    if (!record->staff_type.empty())
        record->staffName = Text(tables.GetRow("Launguage", "name", record->staff_type), "desc_" + UseLanguage());
    record->isBuilding = false;
    record->buildtimeRemaining = 1;
    RefreshRecordState(*record);
    areaEmployeeAttribute[name] = record;
    return record;
}

std::shared_ptr<AreaEmployeeAttribute> ServiceUpManage::GetMatchingAreaEmployeeAttribute(const std::string& name,
                                                                                         bool isNameDirectly) {
    if (isNameDirectly) return CompareAreaEmployeeAttribute(name);
    for (const auto& [key, record] : areaEmployeeAttribute)
        if (record && record->areaName.find(name) != std::string::npos) return record;
    return nullptr;
}

std::string ServiceUpManage::GetAreaNameIcoText(const std::string& name, bool isNameDirectly) {
    std::shared_ptr<AreaEmployeeAttribute> record = GetMatchingAreaEmployeeAttribute(name, isNameDirectly);
    return record ? record->areaNameIco : std::string();
}

std::shared_ptr<GoodsUpAttribute> ServiceUpManage::CompareGoodsUpAttribute(const std::string& key, int goodsId, int itemId,
                                                                           int facilitiesId) {
    (void)goodsId;
    if (auto* cached = goodsUpAttribute.get(key)) return *cached;
    auto& tables = Manager::ExcelDataHelper::Instance();
    auto record = std::make_shared<GoodsUpAttribute>();
    record->itemId = itemId;
    record->facilitiesId = facilitiesId;
    const RowData* levelModel = tables.GetRow("SceneAreaItemLvModel", "item_id", std::to_string(itemId));
    record->level = Cell(levelModel, "lv");
    const std::string listId = Text(levelModel, "list_id");
    const RowData* item = listId.empty() ? nullptr : tables.GetRow("SceneAreaItem", "list_id", listId);
    record->profitType = Cell(item, "profit_type");
    goodsUpAttribute[key] = record;
    return record;
}

bool ServiceUpManage::GetIsBuild(const std::string& name) {
    mapDetails = DataManager::Instance().MapDetails;
    if (!mapDetails) return false;
    for (const auto& region : mapDetails->UnlockRegionInfo)
        if (region && region->RegionName == name) return true;
    return false;
}

bool ServiceUpManage::IsAreaShieldItem(const std::string& name) const {
    for (const auto& shielded : shieldItemName)
        if (shielded == name) return true;
    return !shieldItemName.empty() && name == "other";
}

bool ServiceUpManage::IsNumber(const std::string& str) {
    for (unsigned char c : str)
        if (c >= '0' && c <= '9') return true;
    return false;
}

std::string ServiceUpManage::AreaGroupName(const std::string& regionName) {
    const size_t bar = regionName.rfind('_');
    if (bar == std::string::npos || !IsNumber(regionName)) return regionName;
    return regionName.substr(0, bar);
}
