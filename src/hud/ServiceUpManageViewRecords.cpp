// The view records of areas and facility slots that the area, staff, construction and
// statistics pages and the facilities window read, built once per area or slot from the tables
// and kept for the scene; the look-ups by area name and the shield list.
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/SceneHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "hud/ServiceUpManage.h"
#include "world/CameraController.h"
#include "world/DataManager.h"
#include "world/MapData.h"
#include "world/ModelManager.h"
#include "world/RegionData.h"
#include "world/WorkType.h"

namespace {

// A missing row reads as 0, which lets the record builders below chain look-ups without testing
// each row. Text and Number follow the same rule with an empty string and 0.
int Cell(const RowData* row, const std::string& column) {
    return row ? ExtensionString::ToInt(Manager::ExcelDataHelper::Instance().GetValue(row, column)) : 0;
}

std::string Text(const RowData* row, const std::string& column) {
    return row ? Manager::ExcelDataHelper::Instance().GetValue(row, column) : std::string();
}

double Number(const RowData* row, const std::string& column) {
    return row ? ExtensionString::ToDouble(Manager::ExcelDataHelper::Instance().GetValue(row, column)) : 0;
}

// The "desc_" column of a text row; the descriptions of other languages than Chinese pass
// through the alignment hook.
std::string Description(const RowData* row, const std::string& language) {
    // A missing row gives an empty text, which still passes through the hook for languages other
    // than Chinese.
    std::string text = Text(row, "desc_" + language);
    return language == "Chinese" ? text : ServiceUpManage::SetAlignedT(text);
}

// The construction state and the staff counts, which change during the scene.
void RefreshRecordState(AreaEmployeeAttribute& record) {
    // Writes only what it finds and leaves the other fields alone, so a new record needs its
    // defaults set before the first call.
    auto& player = GlobalDataManater::Instance();
    // A region known to the player is what sets isBuilding. Nothing here sets it back to false.
    if (std::shared_ptr<RegionData> region = player.GetRegion(record.areaName)) {
        record.buildtimeRemaining = region->SurplusBuildTime;
        record.isBuilding = true;
    }
    // Day and night staff are counted separately for the area; without a current map the earlier
    // counts remain.
    if (std::shared_ptr<::MapData> map = player.GetCurMapData()) {
        record.haveDayShiftSum = map->CurEmployNum(record.areaName, WorkType::daytime);
        record.haveNightShiftSum = map->CurEmployNum(record.areaName, WorkType::night);
    }
}

}  // namespace

// Returns the one shared record of an area, building it on first use. Later calls refresh only the
// construction state and the staff counts, and every holder of the pointer sees that change. The
// table values and texts stay as first read, including the language in use at that time. The
// result is never null: an area without rows gets a record of zeros and empty texts, which is kept
// as well.
std::shared_ptr<AreaEmployeeAttribute> ServiceUpManage::CompareAreaEmployeeAttribute(const std::string& name) {
    if (auto* cached = areaEmployeeAttribute.get(name)) {
        RefreshRecordState(**cached);
        return *cached;
    }
    auto& tables = Manager::ExcelDataHelper::Instance();
    auto record = std::make_shared<AreaEmployeeAttribute>();
    record->areaName = name;
    // The row has to match both the area and the current map, as the scene id is part of the key.
    const RowData* area =
        tables.GetRow("SceneArea", std::vector<std::string>{"area_id", name, "scene_id", GlobalDataManater::Instance().CurMapId()});
    record->areaIcon = Text(area, "icon");
    record->staff_icon = Text(area, "staff_icon");
    record->staff_type = Text(area, "staff_type");
    record->staffCheck = Cell(area, "staff_check");
    record->listLevel = Cell(area, "show_level");
    record->handleTime = Cell(area, "handle_time");
    record->roomCleaningTime = ExtensionString::ToDouble(tables.GetValue("Config", "7", "deploy"));
    engine::Log::Info("提升效率数值 当前处理时长为：" + std::to_string(record->handleTime));
    record->statisticsShowType = Cell(area, "showType");
    record->openTime = Text(area, "openTime");
    record->areaBuildIco = Text(area, "icon_building");
    record->areaFunctionIco = Text(area, "icon_function");
    record->functionDescribe = Text(area, UseLanguage() == "Chinese" ? "des_function_Chinese" : "des_function_English");
    record->id = Cell(area, "id");
    record->areaType = Cell(area, "area_type");
    record->areaAttributeUiType = Cell(area, "area_show");

    // The area's id is the key into SceneAreaNumber. Without an area row the id is 0, which is no
    // real key, so the look-up is skipped and the figures below read as 0.
    const RowData* number = area ? tables.GetRow("SceneAreaNumber", std::to_string(record->id)) : nullptr;
    record->customerNum = Cell(number, "customer_num");
    // Kept as text because it is also the key into SceneAreaStaffSpecies further down; an empty
    // text there means no look-up and prices of 0.
    const std::string staffId = Text(number, "staff_id");
    record->staffId = ExtensionString::ToInt(staffId);
    record->staffExpenseCd = Cell(number, "staff_expense_cd");
    record->buildTotalTime = Number(number, "build_time");
    record->productType = Cell(number, "product_type");
    record->needDayShiftMaxSum = Cell(number, "staff_max");
    // Both shifts share the one limit in staff_max: a value of 4 allows for 4 by day and 4 by
    // night.
    record->needNightShiftSum = record->needDayShiftMaxSum;
    record->buildPrice = Cell(number, "price");
    record->consumeOxygen = Cell(number, "consume");

    const RowData* species = staffId.empty() ? nullptr : tables.GetRow("SceneAreaStaffSpecies", staffId);
    record->employPrice = Cell(species, "employ_price");
    record->settlementPrice = Cell(species, "settlement_price");

    const RowData* text = tables.GetRow("Launguage", "name", name);
    record->areaNameText = Text(text, UseLanguage());
    record->areaDescribe = Description(text, UseLanguage());
    // The staff type doubles as a name in the text table, and its "desc_" column supplies the
    // staff name. Without a type the name stays empty.
    if (!record->staff_type.empty())
        record->staffName = Text(tables.GetRow("Launguage", "name", record->staff_type), "desc_" + UseLanguage());

    // These defaults must come before the refresh, which overwrites them only if the player has
    // the region. An area without one therefore keeps false and 1.
    record->isBuilding = false;
    record->buildtimeRemaining = 1;
    RefreshRecordState(*record);
    // Read only while the record is built; the cached path above does not consult the hiring list
    // again.
    if (const auto* hiring = loadMapAreaHiringStatus.get(name)) record->isOpenHire = hiring->isOpenHire;
    areaEmployeeAttribute[name] = record;
    return record;
}

// A direct name goes through CompareAreaEmployeeAttribute and always yields a record. Otherwise
// the name is a fragment, searched for among the records already built: "parking" finds
// "parking_area" only if that area was requested before. The first match in container order wins,
// it is returned without a refresh, and no match gives null.
std::shared_ptr<AreaEmployeeAttribute> ServiceUpManage::GetMatchingAreaEmployeeAttribute(const std::string& name,
                                                                                         bool isNameDirectly) {
    if (isNameDirectly) return CompareAreaEmployeeAttribute(name);
    for (const auto& [key, record] : areaEmployeeAttribute)
        if (record && record->areaName.find(name) != std::string::npos) return record;
    return nullptr;
}

// With a direct name this may build and cache the record as a side effect. With a fragment that
// matches nothing the result is empty.
std::string ServiceUpManage::GetAreaIcoText(const std::string& name, bool isNameDirectly) {
    std::shared_ptr<AreaEmployeeAttribute> record = GetMatchingAreaEmployeeAttribute(name, isNameDirectly);
    return record ? record->areaIcon : std::string();
}

std::string ServiceUpManage::GetAreaText(const std::string& name, bool isNameDirectly) {
    std::shared_ptr<AreaEmployeeAttribute> record = GetMatchingAreaEmployeeAttribute(name, isNameDirectly);
    return record ? record->areaNameText : std::string();
}

std::string ServiceUpManage::GetAreaNameIcoText(const std::string& name, bool isNameDirectly) {
    std::shared_ptr<AreaEmployeeAttribute> record = GetMatchingAreaEmployeeAttribute(name, isNameDirectly);
    return record ? record->areaNameIco : std::string();
}

// Caches one record per slot key. Once the key is known, the stored record is returned whatever
// item id is passed, so a new level does not reach it through this call. GetNextGoodsUpData can
// refill such a record in place.
std::shared_ptr<GoodsUpAttribute> ServiceUpManage::CompareGoodsUpAttribute(const std::string& key, int goodsId, int itemId,
                                                                           int facilitiesId) {
    (void)goodsId;  // the placed model's type; the item id names the level
    if (auto* cached = goodsUpAttribute.get(key)) return *cached;
    std::shared_ptr<GoodsUpAttribute> record = GetNextGoodsUpData(nullptr, itemId, facilitiesId);
    auto& tables = Manager::ExcelDataHelper::Instance();
    // The maximum level belongs to the item's list entry and not to the single level, so it is
    // read here by keyId. A keyId of 0 means no entry was found and gives a maximum of 0.
    const RowData* item = tables.GetRow("SceneAreaItem", "list_id", std::to_string(record->keyId));
    record->maxLevel = record->keyId ? Cell(item, "lv_max") : 0;
    engine::Log::Info("当前物品游戏名字为：" + record->goodsName + "   当前ITEMID：" + std::to_string(itemId) +
                      "    每秒生产力：" + std::to_string(record->productPower) + "   等级：" +
                      std::to_string(record->level) + "   设施ID：" + std::to_string(facilitiesId));
    goodsUpAttribute[key] = record;
    return record;
}

// Only looks the key up and never builds a record, so callers must expect null for a slot that
// CompareGoodsUpAttribute has not handled yet.
std::shared_ptr<GoodsUpAttribute> ServiceUpManage::GetCompareGoodsUpAttribute(const std::string& key) const {
    const auto* cached = goodsUpAttribute.get(key);
    return cached ? *cached : nullptr;
}

// Fills a record with the figures of one item id. A record passed in is overwritten and returned,
// so every holder sees the new figures; null creates a fresh one. Nothing is cached here, and
// maxLevel is left as it was, which lets a caller read the figures of another level without
// touching the stored slot.
std::shared_ptr<GoodsUpAttribute> ServiceUpManage::GetNextGoodsUpData(std::shared_ptr<GoodsUpAttribute> record, int itemId,
                                                                      int facilitiesId) const {
    if (!record) record = std::make_shared<GoodsUpAttribute>();
    auto& tables = Manager::ExcelDataHelper::Instance();
    const std::string item = std::to_string(itemId);
    record->itemId = itemId;
    record->facilitiesId = facilitiesId;
    // This row links the level to the rest: list_id leads to the values shared by all levels in
    // SceneAreaItem, and model_id to the icon and name in Model. Cost and output are found by the
    // item id itself.
    const RowData* levelModel = tables.GetRow("SceneAreaItemLvModel", "item_id", item);
    const std::string listId = Text(levelModel, "list_id");
    record->keyId = ExtensionString::ToInt(listId);
    record->modelId = Cell(levelModel, "model_id");
    record->level = Cell(levelModel, "lv");
    record->type = Cell(levelModel, "table_dec");
    const RowData* kind = listId.empty() ? nullptr : tables.GetRow("SceneAreaItem", "list_id", listId);
    record->goodsType = Cell(kind, "price_type");
    record->profitType = Cell(kind, "profit_type");
    const RowData* cost = tables.GetRow("SceneAreaItemLvCost", "item_id", item);
    record->upPrice = Number(cost, "price");
    const RowData* figures = tables.GetRow("SceneAreaItemLvNum", "item_id", item);
    record->productPower = Cell(figures, "product_power");
    record->consume = Cell(figures, "consume_total");
    record->profit = Number(figures, "profit");
    record->addProsperousVal = Cell(figures, "add_prosperity");
    // Item 0 stands for "no level above" and has no rows by design.
    if (itemId != 0 && (!levelModel || !cost || !figures))
        engine::Log::Warning("ServiceUpManage: no level figures for item " + item + " in " +
                             (!levelModel ? "SceneAreaItemLvModel" : !cost ? "SceneAreaItemLvCost" : "SceneAreaItemLvNum") +
                             "; they read as 0");
    // Without a level row the model id is 0 and must not be looked up. The model's name is in turn
    // the key for the translated name and description, so a gap here leaves the icon and all texts
    // without a table value.
    const RowData* model = levelModel ? tables.GetRow("Model", std::to_string(record->modelId)) : nullptr;
    record->goodsIconName = Text(model, "icon");
    record->goodsPracticalName = Text(model, "name");
    const RowData* text =
        record->goodsPracticalName.empty() ? nullptr : tables.GetRow("Launguage", "name", record->goodsPracticalName);
    record->goodsName = Text(text, UseLanguage());
    record->goodsDescribe = Description(text, UseLanguage());
    return record;
}

// Tells whether the area has an entry at all, not whether hiring is open in it.
bool ServiceUpManage::IsMapAreaHiringStatus(const std::string& name) const {
    return loadMapAreaHiringStatus.get(name) != nullptr;
}

// Rebuilds the list for the current map, so it has to run again after a map change and before
// IsAreaShieldItem is asked.
void ServiceUpManage::ListAreaShieldItemName() {
    shieldItemName.clear();
    const TableData* areas = Manager::ExcelDataHelper::Instance().GetTable("SceneArea");
    if (!areas) return;
    const std::string& mapId = GlobalDataManater::Instance().CurMapId();
    for (const RowData& row : areas->rowList) {
        const std::string* show = row.GetValue("showInUI");
        const std::string* scene = row.GetValue("scene_id");
        const std::string* name = row.GetValue("area_id");
        // The comparison is on the cell's text, so only an exact "0" shields an area. A row
        // lacking one of the three columns is passed over.
        if (show && *show == "0" && scene && *scene == mapId && name) shieldItemName.push_back(*name);
    }
}

// Leads the player to the area of a type that earns least. An area already built opens through
// GoodsPropertyInit; otherwise the camera turns to it, it is highlighted and the facilities window
// opens. Type 0 always means the parking area. For other types only areas with a record already
// built take part, so the choice depends on which records exist.
void ServiceUpManage::GetAreaTypeMinimumIncomeArea(int areaType) {
    std::string lowest;
    if (areaType == 0) {
        lowest = "parking_area";
    } else {
        // The first match is kept as the starting point, and only strictly lower earnings replace
        // it. With 40, 25 and 25 the second area is chosen and the third does not displace it.
        const AreaEmployeeAttribute* kept = nullptr;
        for (const auto& [key, record] : areaEmployeeAttribute) {
            if (!record || record->statisticsShowType != areaType) continue;
            if (!kept) {
                kept = record.get();
                engine::Log::Info("当前最低收入的区域名：" + kept->areaName);
            } else if (record->curEarnings < kept->curEarnings) {
                kept = record.get();
                engine::Log::Info("111当前最低收入的区域名：" + kept->areaName);
            }
        }
        // With no record of this type the view and the windows stay as they are.
        if (!kept) return;
        lowest = kept->areaName;
    }
    if (GetIsBuild(lowest)) {
        ModelManager* models = ModelManager::Instance.Get();
        // Without a model manager the zero vector stands in for the region's centre.
        GoodsPropertyInit(lowest, models ? models->GetRegionCentreByName(lowest) : engine::Vector3{}, -1);
        return;
    }
    facilitiesManagement = nullptr;
    // The camera move is optional; the highlight and the window follow even when there is no
    // camera.
    if (CameraController* cam = CameraController::Instance.Get()) cam->LookRegion(lowest, true, {}, {}, 20);
    Brindle::Utils::SceneHelper::Instance().SetRegionHighLight(lowest, true);
    FacilitiesManagementInit(false, lowest);
}

// Also replaces the mapDetails member with the current layout, so the answer reflects the latest
// unlocked regions. The name must match in full, and without a layout nothing counts as built.
bool ServiceUpManage::GetIsBuild(const std::string& name) {
    mapDetails = DataManager::Instance().MapDetails;
    if (!mapDetails) return false;
    for (const auto& region : mapDetails->UnlockRegionInfo)
        if (region && region->RegionName == name) return true;
    return false;
}

// Relies on the list filled by ListAreaShieldItemName. The name "other" has no entry of its own
// and counts as shielded as soon as the map shields at least one area.
bool ServiceUpManage::IsAreaShieldItem(const std::string& name) const {
    for (const auto& shielded : shieldItemName)
        if (shielded == name) return true;
    return !shieldItemName.empty() && name == "other";
}

bool ServiceUpManage::IsNumber(const std::string& str) { return engine::ContainsNumeral(str); }

std::string ServiceUpManage::AreaGroupName(const std::string& regionName) {
    const size_t bar = regionName.rfind('_');
    // Only a name with both an underscore and a numeral is shortened, and the cut is at the last
    // underscore: "ward_area_2" becomes "ward_area", while "ward_area" stays whole.
    if (bar == std::string::npos || !IsNumber(regionName)) return regionName;
    return regionName.substr(0, bar);
}
