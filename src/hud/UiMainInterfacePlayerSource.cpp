/*
 * Reads the main screen's figures directly from the player state and the game tables, with no
 * cached or rolling values. Cash and prosperity belong to the current map, so one must be set
 * before they are asked for; diamonds and gold do not depend on it. Texts and sprites come from
 * the HUD controller, with the language table as fallback for texts.
 */
#include "hud/UiMainInterfacePlayerSource.h"

#include <cmath>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "hud/ServiceUpManage.h"
#include "world/MapData.h"

double UiMainInterfacePlayerSource::CurGreenBackSum() const {
    return GlobalDataManater::Instance().GetCurMapData()->CashNum;
}

double UiMainInterfacePlayerSource::CurDiamondSum() const { return GlobalDataManater::Instance().DiamondNum(); }

double UiMainInterfacePlayerSource::CurGlodSum() const { return GlobalDataManater::Instance().GoldNum(); }

double UiMainInterfacePlayerSource::UrbanProsperity() const {
    // Drops the fraction, as ProsperityUp does for its thresholds, so both sides are whole
    // numbers.
    return std::trunc(GlobalDataManater::Instance().GetCurMapData()->ProsperityNum);
}

std::vector<double> UiMainInterfacePlayerSource::ProsperityUp() const {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const std::string& mapId = GlobalDataManater::Instance().CurMapId();
    const std::string group = std::to_string(ExtensionString::ToInt(tables.GetValue("SceneNumber", mapId, "star_id")));
    const auto rows = tables.GetRowList("SceneStar", std::vector<std::string>{"star_id", group});
    std::vector<double> up;
    // The group's first row is the map's start, at no prosperity.
    for (size_t i = 1; i < rows.size(); ++i)
        up.push_back(std::trunc(ExtensionString::ToDouble(tables.GetValue(rows[i], "need_prosperity"))));
    return up;
}

// Takes the last threshold as the maximum, which relies on the rows being in rising order; with no
// thresholds it is 0.
double UiMainInterfacePlayerSource::UrbanProsperityMax() const {
    const auto up = ProsperityUp();
    return up.empty() ? 0 : up.back();
}

std::string UiMainInterfacePlayerSource::GetLanguageContent(const std::string& uiName) const {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) return hud->GetLanguageContent(uiName);
    return LocalizationManager::Instance().GetExcelValue("UILanguage", "name", uiName);
}

std::optional<engine::Sprite> UiMainInterfacePlayerSource::GetCurSprite(const std::string& uiName) const {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (hud && hud->CurSpAtlas)
        if (auto sprite = hud->CurSpAtlas->GetSprite(uiName)) return sprite;
    // Reached without a controller, without its atlas, or when the atlas lacks the name.
    engine::Log::Error("UiMainInterface: the main atlas holds no sprite '" + uiName + "'");
    return std::nullopt;
}
