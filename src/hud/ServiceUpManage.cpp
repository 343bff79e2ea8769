#include "hud/ServiceUpManage.h"

#include "core/ExcelDataHelper.h"
#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "hud/UiMainInterface.h"

engine::Ref<ServiceUpManage> ServiceUpManage::instance;

void ServiceUpManage::Awake() {
    useLanguage_ = LocalizationManager::Instance().LanguageName();
    engine::Log::Info("当前的语言为：" + useLanguage_);
}

std::string ServiceUpManage::GetLanguageContent(const std::string& uiName) const {
    auto& tables = Manager::ExcelDataHelper::Instance();
    return tables.GetValue(tables.GetRow("UILanguage", "name", uiName), useLanguage_);
}

std::optional<engine::Sprite> ServiceUpManage::GetLanguageSprite(const std::string& uiName) const {
    auto& tables = Manager::ExcelDataHelper::Instance();
    // The sprite's name is read (so a bad row or column is logged as for texts), but the
    // main, activity and card atlases come with the HUD's pages, and until those exist no
    // atlas holds it.
    tables.GetValue(tables.GetRow("UILanguage", "name", uiName), "ico_" + useLanguage_);
    engine::Log::Error("Error! current Sprite Not Exist in Atlas");
    return std::nullopt;
}

SelectMapData ServiceUpManage::GetSelectMapData(int position) const {
    if (position < 0 || position >= static_cast<int>(selectMapDataList.size())) return SelectMapData{};
    return selectMapDataList[position];
}

UiMainInterface* ServiceUpManage::GetUiMainInterface() const { return UiMainInterface::instance.Get(); }
