#pragma once
// The HUD controller, page router and main-screen controller of a map scene. Only the text
// and sprite look-ups the pages' labels use are here so far.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "world/SelectMapData.h"

class UiMainInterface;

class ServiceUpManage : public engine::Component {
public:
    // The controller of the running map scene; empty while no map scene runs.
    static engine::Ref<ServiceUpManage> instance;

    // The main interface atlas, loaded with the main screen.
    std::shared_ptr<engine::SpriteAtlas> CurSpAtlas;
    // The parent under which pages are created; its first child holds the dialogs.
    engine::Ref<engine::RectTransform> FunctionInterfaceTf;
    // The map selection entries, sorted by their order, filled when the main screen starts.
    std::vector<SelectMapData> selectMapDataList;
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

    // The entry at that position of the sorted list; an empty entry out of range.
    SelectMapData GetSelectMapData(int position) const;
    UiMainInterface* GetUiMainInterface() const;
    // The common button click and the menu open and close sounds; they come with the HUD's
    // sound set.
    void AudioButtonPlay() {}
    void AudioPlay(bool isOpen) { (void)isOpen; }
    // The map page's button router; the dispatch page it opens is not built yet.
    void SelectMapAction(const std::string& buttonName) { (void)buttonName; }

    // Shows the game clock ("06:05") on the main screen; the main screen is not built yet.
    void SetGameTime(const std::string& sTime) { (void)sTime; }

    // Redraw the activity rank page's list or the player's own row when that page is open;
    // the page is not built yet, so there is nothing to redraw.
    void RefreshActivityRankData() {}
    void RefreshActivityMyRankData() {}

private:
    std::string useLanguage_;
};
