// The development export of the layouts' facility lists to a spreadsheet.
#include <filesystem>
#include <stdexcept>

#include <xlsxwriter.h>

#include "core/DataAreaManager.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "world/DataManager.h"
#include "world/FileSystemManager.h"

namespace {

// ExportMapDetails and WriteExcel both get their path here, so the same name means the same file,
// and the later export replaces the earlier one.
std::string ExcelFile(const std::string& name) {
    return engine::Folders::ApplicationData() + "/Editor/ExcelData/ExcelFiles/" + name + ".xlsx";
}

// A new workbook at the path with its header rows on one sheet; nullptr when it cannot be made.
lxw_workbook* Open(const std::string& path, const std::string& sheetName, lxw_worksheet** sheet) {
    // Failures of the two folder calls are not looked at here; a path that cannot be written shows
    // up when the workbook is made or closed.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book) {
        engine::Log::Error("DataAreaManager: cannot write " + path);
        return nullptr;
    }
    *sheet = workbook_add_worksheet(book, sheetName.c_str());
    // Titles and keys are parallel, and their order is the column order WriteRow fills, 0 to 5; a
    // new column has to be added in all three places. Titles, keys and the start marker take rows
    // 0 to 2, which is why both exporters begin their data at row 3.
    const char* titles[] = {"ID", "说明", "对应区域", "默认开放", "物品id", "排序下标"};
    const char* keys[] = {"id", "des", "regionId", "isOpen", "itemId", "index"};
    for (lxw_col_t c = 0; c < 6; ++c) {
        worksheet_write_string(*sheet, 0, c, titles[c], nullptr);
        worksheet_write_string(*sheet, 1, c, keys[c], nullptr);
    }
    worksheet_write_string(*sheet, 2, 0, "start", nullptr);
    worksheet_write_string(*sheet, 2, 1, "数据开始标签", nullptr);
    return book;
}

// Closing is what writes the file, so a full disk or a locked file is reported here. It also frees
// the workbook and its sheets, even on an error, so neither pointer may be used afterwards.
bool Close(lxw_workbook* book, const std::string& path) {
    lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR) {
        engine::Log::Error("DataAreaManager: cannot write " + path + ": " + lxw_strerror(err));
        return false;
    }
    return true;
}

// Writes the unlocked regions first and the locked ones after them, and returns the next free row.
// The lambda changes row by reference, so the second pass goes on where the first ended; a region
// without items takes up no row.
int WriteMap(lxw_worksheet* sheet, const MapDetails& details, int row, int mapNumber) {
    auto write = [&](const std::vector<std::shared_ptr<RegionInfo>>& regions, bool skipOther) {
        for (const auto& region : regions) {
            // The region "other" is left out of the unlocked list but kept in the locked one.
            if (!region || (skipOther && region->RegionName == DataAreaManager::RegionId::other)) continue;
            const ItemDetailsList* items = details.MapItemDetails.get(region->RegionName);
            if (items && !items->empty()) row = DataAreaManager::WriteRow(sheet, *items, row, mapNumber);
        }
    };
    write(details.UnlockRegionInfo, true);
    write(details.LockRegionInfo, false);
    return row;
}

}  // namespace

void DataAreaManager::ExportExcel() {
    std::vector<std::shared_ptr<MapDetails>> list;
    for (const char* map : {"Map1", "Map2"}) {
        std::string path = FileSystemManager::GetPath(FileSystemManager::FileType::FILE_JSON, map);
        // An empty project root leaves the path as GetPath gave it.
        if (!FileSystemManager::ProjectRoot.empty()) path = FileSystemManager::ProjectRoot + "/" + path;
        try {
            list.push_back(DataManager::Instance().LoadMapItemData(path, true));
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("ExportExcel: ") + map + " left out: " + e.what());
        }
    }
    ExportMapDetails(list, "SceneAreaFacility");
}

bool DataAreaManager::ExportMapDetails(const std::vector<std::shared_ptr<MapDetails>>& mapDetailsList,
                                       const std::string& excelName) {
    const std::string path = ExcelFile(excelName);
    lxw_worksheet* sheet = nullptr;
    lxw_workbook* book = Open(path, "csv", &sheet);
    if (!book) return false;
    int row = 3;
    for (size_t m = 0; m < mapDetailsList.size(); ++m) {
        if (!mapDetailsList[m]) continue;
        // The map number follows from the position in the list, and a null entry still uses up its
        // position. For "SceneAreaFacility" index 0 is map 1 and index 1 is map 2; under another
        // name they are 101 and 102.
        const int mapNumber = static_cast<int>(m) + (excelName == "SceneAreaFacility" ? 1 : 101);
        row = WriteMap(sheet, *mapDetailsList[m], row, mapNumber);
    }
    if (!Close(book, path)) return false;
    engine::Log::Error("Write excel done!!!");
    return true;
}

// The map name becomes the sheet's name, "2" when none is given, and has no effect on the file's
// name. Null details still leave a file with its header rows.
bool DataAreaManager::WriteExcel(const std::shared_ptr<MapDetails>& mapDetails, const std::string* mapName) {
    const std::string name = mapName ? *mapName : "2";
    engine::Log::Info(name);
    const std::string path = ExcelFile("SceneAreaFacility");
    lxw_worksheet* sheet = nullptr;
    lxw_workbook* book = Open(path, name, &sheet);
    if (!book) return false;
    if (mapDetails) WriteMap(sheet, *mapDetails, 3, 0);
    if (!Close(book, path)) return false;
    engine::Log::Info("Write excel done!!!");
    return true;
}

// i counts the items written, not the places in the list, so a null item leaves no gap: from row
// 3, an item, a null and another item fill rows 3 and 4, and 5 is returned.
int DataAreaManager::WriteRow(lxw_worksheet* sheet, const ItemDetailsList& itemDetails, int excelIndex, int mapID) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    int i = 0;
    for (const auto& item : itemDetails) {
        if (!item) continue;
        const lxw_row_t r = static_cast<lxw_row_t>(excelIndex + i);
        const RowData* area = tables.GetRow(File_Name, std::vector<std::string>{Property::scene_id, std::to_string(mapID),
                                                                                 Property::area_id, item->RegionName});
        // An area without a row in the table for this map gets the number 0, and its items are
        // still written.
        const int areaId = area ? ExtensionString::ToInt(tables.GetValue(area, Property::id)) : 0;
        int itemId = item->ItemID;
        // An item at level 0 takes its item id from the level 1 row of its model list, or 0 when
        // there is no such row; at other levels its own id stands.
        if (item->ModelLevel == 0) {
            const RowData* first = tables.GetRow(
                "SceneAreaItemLvModel", std::vector<std::string>{"list_id", std::to_string(item->ModelKeyID), "lv", "1"});
            itemId = first ? ExtensionString::ToInt(tables.GetValue(first, "item_id")) : 0;
        }
        const std::string des =
            item->RegionName + " : " + tables.GetValue("Model", std::to_string(item->ModelType), "name");
        // The row id joins area and position: area 12 with i = 2 gives 1202. Ids of neighbouring
        // areas stay apart for up to 100 items per call, since i = 100 would reach 1300, the first
        // id of area 13. The cast makes the product a double, so a large area number cannot
        // overflow an int.
        worksheet_write_number(sheet, r, 0, static_cast<double>(areaId) * 100 + i, nullptr);
        worksheet_write_string(sheet, r, 1, des.c_str(), nullptr);
        worksheet_write_number(sheet, r, 2, areaId, nullptr);
        // Open by default is 1 for level 0 and below, and 0 from level 1 up.
        worksheet_write_number(sheet, r, 3, item->ModelLevel <= 0 ? 1 : 0, nullptr);
        worksheet_write_number(sheet, r, 4, itemId, nullptr);
        worksheet_write_number(sheet, r, 5, i, nullptr);
        ++i;
    }
    return excelIndex + i;
}
