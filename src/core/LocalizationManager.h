#pragma once
// The language in force and the reading of text columns named after it. The game always
// speaks English, whatever the device's language.
#include <map>
#include <string>

#include "core/Singleton.h"

class LocalizationManager : public Brindle::Utils::Singleton<LocalizationManager> {
public:
    static constexpr char LANGUAGE_ENGLISH[] = "English";
    static constexpr char LANGUAGE_CHINESE[] = "Chinese";
    static constexpr char LANGUAGE_JAPANESE[] = "JP";
    static constexpr char LANGUAGE_FRENCH[] = "FR";
    static constexpr char LANGUAGE_GERMAN[] = "GE";
    static constexpr char LANGUAGE_ITALY[] = "IT";
    static constexpr char LANGUAGE_KOREA[] = "KR";
    static constexpr char LANGUAGE_RUSSIA[] = "RU";
    static constexpr char LANGUAGE_SPANISH[] = "SP";
    static constexpr char LANGUAGE_VIETNAMESE[] = "Vietnamese";
    static constexpr char KEY_CODE[] = "KEY";
    static constexpr char FILE_PATH[] = "LTLocalization/localization";

    // A system language as the platform names it ("English", "Chinese", "French", ...).
    // Only SetLanguage changes it and nothing reads it.
    std::string language = "Chinese";
    std::map<std::string, std::string> textData;

    // The text column used everywhere: always "English".
    const std::string& LanguageName() const;
    // The cell in the column of the language in force of the first row of `file` whose
    // column `key` equals `value`; empty (with the table store's log lines) when missing.
    std::string GetExcelValue(const std::string& file, const std::string& key, const std::string& value) const;
    // As above, reading the column `targetKey` followed by the language ("desc_English").
    std::string GetExcelValue(const std::string& file, const std::string& key, const std::string& value,
                              const std::string& targetKey) const;
    // The short code of a platform language name: "Chinese" for any Chinese, "FR", "GE",
    // "IT", "JP", "KR", "RU", "SP", and "English" for every other.
    std::string GetLanguageAB(const std::string& systemLanguage) const;
    // The built-in text "Localization/<file>_<code of the device language>", else
    // "Localization/<file>"; empty when neither exists.
    std::string ReadText(const std::string& file) const;
    void SetLanguage(const std::string& systemLanguage) { language = systemLanguage; }
};
