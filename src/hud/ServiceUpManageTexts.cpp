// The UI texts and language sprites every page takes from the HUD, and the map selection
// entries of the "Scene" table.
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/ServiceUpManage.h"

std::string ServiceUpManage::GetLanguageContent(const std::string& uiName) const {
    auto& tables = Manager::ExcelDataHelper::Instance();
    return tables.GetValue(tables.GetRow("UILanguage", "name", uiName), useLanguage_);
}

std::string ServiceUpManage::GetLanguageMaterialsText(const std::string& titleName, const std::string& fields) const {
    auto& tables = Manager::ExcelDataHelper::Instance();
    return tables.GetValue(tables.GetRow("Launguage", "name", titleName), fields + useLanguage_);
}

std::optional<engine::Sprite> ServiceUpManage::GetLanguageSprite(const std::string& uiName) const {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const std::string spriteName = tables.GetValue(tables.GetRow("UILanguage", "name", uiName), "ico_" + useLanguage_);
    // The main interface atlas first, then the activity and the card atlases.
    for (const auto* atlas : {&CurSpAtlas, &activityAtlas, &KapaiSpAtlas})
        if (*atlas && !spriteName.empty())
            if (std::optional<engine::Sprite> sprite = (*atlas)->GetSprite(spriteName)) return sprite;
    engine::Log::Error("Error! current Sprite Not Exist in Atlas");
    return std::nullopt;
}

void ServiceUpManage::LoadSelectMapData() {
    auto& tables = Manager::ExcelDataHelper::Instance();
    selectMapDataList.clear();
    const TableData* scenes = tables.GetTable("Scene");
    if (!scenes) return;
    for (const RowData& row : scenes->rowList) {
        SelectMapData entry;
        entry.ico = tables.GetValue(&row, "map_icon");
        entry.mapName = tables.GetValue(&row, "name");
        entry.index = ExtensionString::ToInt(tables.GetValue(&row, "scene_order"));
        entry.mapId = ExtensionString::ToInt(row.id);
        entry.starCondition = ExtensionString::ToInt(tables.GetValue("SceneNumber", row.id, "pre_scene_star"));
        const RowData* text = tables.GetRow("Launguage", "name", entry.mapName);
        entry.titleName = tables.GetValue(text, useLanguage_);
        const std::string describe = tables.GetValue(text, "desc_" + useLanguage_);
        entry.describe = useLanguage_ == "Chinese" ? describe : SetAlignedT(describe);
        selectMapDataList.push_back(std::move(entry));
    }
    // An exchange over every pair of positions: it orders by ascending scene order, and the
    // map selection screen shows maps of one order in the order these exchanges leave them.
    const size_t n = selectMapDataList.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (selectMapDataList[i].index < selectMapDataList[j].index)
                std::swap(selectMapDataList[i], selectMapDataList[j]);
}

SelectMapData ServiceUpManage::GetSelectMapData(int position) const {
    if (position < 0 || position >= static_cast<int>(selectMapDataList.size())) return SelectMapData{};
    return selectMapDataList[position];
}
