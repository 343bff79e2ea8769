/*
 * Reads area settings from the table row that matches both the current map and the area, so one id
 * can give different values after a map change.
 */
#include "core/DataAreaManager.h"

#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"

std::string DataAreaManager::GetValue(const std::string& prop, const std::string& id) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    // The list alternates column name and wanted value.
    const RowData* row = tables.GetRow(
        File_Name, std::vector<std::string>{Property::scene_id, GlobalDataManater::Instance().CurMapId(),
                                            Property::area_id, id});
    return tables.GetValue(row, prop);
}

std::string DataAreaManager::GetWaitPerNumValue(const std::string& id) { return GetValue(Property::wait_per_num, id); }
