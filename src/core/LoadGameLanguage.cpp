#include "core/LoadGameLanguage.h"

#include "core/LocalizationManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "hud/ServiceUpManage.h"

ENGINE_COMPONENT(LoadGameLanguage, FIELD(curType), FIELD(useText), FIELD(useImage), FIELD(loadLanguageName),
                 FIELD(isLineFeed), FIELD(isNoProcessing), FIELD(loadStr));

namespace {

// Outside a map scene there is no HUD controller; such labels (the loading and connection
// screens) read the same row and column straight from the table, so the player still sees
// the text.
std::string Content(const std::string& key) {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) return hud->GetLanguageContent(key);
    return LocalizationManager::Instance().GetExcelValue("UILanguage", "name", key);
}

std::string WithLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

void LoadGameLanguage::Awake() {
    if (isNoProcessing) return;
    if (loadLanguageName.empty()) loadLanguageName = name();
    if (curType == LoadLanguage::Text) {
        if (!loadStr.empty()) return;
        loadStr = Content(loadLanguageName);
        Show(isLineFeed ? WithLineBreaks(loadStr) : loadStr);
        return;
    }
    // Without a HUD controller there are no atlases to take a sprite from: the image keeps
    // its designed sprite.
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud || hud->UseLanguage() == LocalizationManager::LANGUAGE_CHINESE) return;
    engine::Image* image = useImage.Get();
    if (!image) {
        engine::Log::Warning("LoadGameLanguage on '" + name() + "' has no image to fill");
        return;
    }
    image->sprite = hud->GetLanguageSprite(loadLanguageName);
    image->SetNativeSize();
}

void LoadGameLanguage::Replace(const std::string& addString) { Show(engine::ReplaceAll(loadStr, "|", addString)); }

void LoadGameLanguage::RegainGetting() {
    if (!loadStr.empty()) return;
    loadStr = Content(loadLanguageName);
    Show(loadStr);
}

void LoadGameLanguage::SetChangeLanguage(const std::string& key) { Show(Content(key)); }

void LoadGameLanguage::Show(const std::string& text) {
    if (engine::Text* label = useText.Get()) {
        label->text = text;
        return;
    }
    engine::Log::Warning("LoadGameLanguage on '" + name() + "' has no label to fill");
}
