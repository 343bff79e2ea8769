#include "devtools/ControlllManager.h"

#include "core/ExcelDataHelper.h"
#include "engine/core/Log.h"

void ControlllManager::LoadRegionInfo(const std::string& mapName) {
    engine::Log::Info(mapName);
    if (mapName.empty()) return;
    auto& tables = Manager::ExcelDataHelper::Instance();
    for (const RowData* row : tables.GetRowList("SceneArea", "scene_id", mapName))
        regionOptions.push_back(tables.GetValue(row, "area_id"));
}
