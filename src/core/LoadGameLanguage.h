#pragma once
// Fills a label with its text, or an image with its sprite, from the table "UILanguage"
// when the page that carries it is created.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LoadGameLanguage : public engine::Component {
public:
    enum class LoadLanguage : int { Text = 0, Ico = 1 };

    // Set in the page templates.
    LoadLanguage curType = LoadLanguage::Text;
    engine::Ref<engine::Text> useText;
    engine::Ref<engine::Image> useImage;
    // A "name" of "UILanguage"; empty means the object's name.
    std::string loadLanguageName;
    // Turn each backslash-n pair of the text into a line break.
    bool isLineFeed = false;
    bool isNoProcessing = false;
    // The text loaded so far.
    std::string loadStr;

    void Awake() override;

    // Shows the loaded text with every '|' replaced by addString.
    void Replace(const std::string& addString);
    // Loads and shows the text when it is still empty.
    void RegainGetting();
    // Shows the text of another key; the loaded text stays.
    void SetChangeLanguage(const std::string& name);
    const std::string& LoadStr() const { return loadStr; }

private:
    void Show(const std::string& text);
};
