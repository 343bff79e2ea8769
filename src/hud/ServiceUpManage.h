#pragma once
// The HUD controller, page router and main-screen controller of a map scene. Only the text
// and sprite look-ups the pages' labels use are here so far.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

class ServiceUpManage : public engine::Component {
public:
    // The controller of the running map scene; empty while no map scene runs.
    static engine::Ref<ServiceUpManage> instance;

    // The id of the limited-time activity in force; -1 for none.
    int curActivity = -1;

    // Takes the language in force.
    void Awake() override;

    // The language taken from LocalizationManager when the controller was created.
    const std::string& UseLanguage() const { return useLanguage_; }
    // The cell in the column named UseLanguage of the first "UILanguage" row whose "name" is
    // uiName; empty when the row or the column is missing.
    std::string GetLanguageContent(const std::string& uiName) const;
    // The sprite named in the column "ico_" + UseLanguage of that row, from the HUD's atlases;
    // none (with an error line) when no atlas holds it.
    std::optional<engine::Sprite> GetLanguageSprite(const std::string& uiName) const;

    // True while the shop page or the card page exists; those pages are not built yet.
    bool IsOpenShopOrCardPage() const { return false; }

    // Redraw the activity rank page's list or the player's own row when that page is open;
    // the page is not built yet, so there is nothing to redraw.
    void RefreshActivityRankData() {}
    void RefreshActivityMyRankData() {}

private:
    std::string useLanguage_;
};
