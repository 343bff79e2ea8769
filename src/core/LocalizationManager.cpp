/*
 * Reads localized text along two separate paths. Table lookups find a row and then take the cell
 * in a column named after LanguageName, which is fixed. Built-in text assets are chosen by the
 * device's language instead, through GetLanguageAB, with the unsuffixed asset as fallback.
 */
#include "core/LocalizationManager.h"

#include "core/ExcelDataHelper.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

const std::string& LocalizationManager::LanguageName() const {
    // Static because a reference to it is returned.
    static const std::string name = LANGUAGE_ENGLISH;
    return name;
}

std::string LocalizationManager::GetExcelValue(const std::string& file, const std::string& key,
                                               const std::string& value) const {
    auto& tables = Manager::ExcelDataHelper::Instance();
    return tables.GetValue(tables.GetRow(file, key, value), LanguageName());
}

std::string LocalizationManager::GetExcelValue(const std::string& file, const std::string& key,
                                               const std::string& value, const std::string& targetKey) const {
    auto& tables = Manager::ExcelDataHelper::Instance();
    // Joined without a separator, so targetKey brings its own underscore: "desc_" reads the column
    // "desc_English".
    return tables.GetValue(tables.GetRow(file, key, value), targetKey + LanguageName());
}

std::string LocalizationManager::GetLanguageAB(const std::string& systemLanguage) const {
    static const std::map<std::string, std::string> codes = {
        {"Chinese", LANGUAGE_CHINESE}, {"ChineseSimplified", LANGUAGE_CHINESE}, {"ChineseTraditional", LANGUAGE_CHINESE},
        {"French", LANGUAGE_FRENCH},   {"German", LANGUAGE_GERMAN},             {"Italian", LANGUAGE_ITALY},
        {"Japanese", LANGUAGE_JAPANESE}, {"Korean", LANGUAGE_KOREA},            {"Russian", LANGUAGE_RUSSIA},
        {"Spanish", LANGUAGE_SPANISH},
    };
    auto it = codes.find(systemLanguage);
    // "English" has no entry of its own and gets its code here, together with the unmapped names.
    return it == codes.end() ? LANGUAGE_ENGLISH : it->second;
}

std::string LocalizationManager::ReadText(const std::string& file) const {
    const std::string plain = "Localization/" + file;
    // For file "tips" a French device tries "Localization/tips_FR" and then "Localization/tips".
    auto text = engine::BuiltinResources::Load<engine::TextAsset>(
        plain + "_" + GetLanguageAB(engine::Platform::SystemLanguage()));
    if (!text) text = engine::BuiltinResources::Load<engine::TextAsset>(plain);
    if (!text) {
        engine::Log::Warning("the built-in text " + plain + " does not exist");
        return "";
    }
    return text->Text();
}
