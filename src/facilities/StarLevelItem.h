#pragma once
// One star level of the star reward page: its stars, its reward, the prompt when it unlocks
// the next map, and its claim button (grey until the map has the stars) or claimed mark.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class StarLevelItem : public engine::Component {
public:
    // Set on the template.
    std::vector<engine::Ref<engine::SceneObject>> starGb;
    // 0 cash, 1 gold, 2 diamonds.
    std::vector<engine::Ref<engine::SceneObject>> awardRt;
    engine::Ref<engine::SceneObject> unlockPromptRt, offStocksIcoRT;
    engine::Ref<engine::Text> awardValText, unlockValText;
    engine::Ref<engine::Button> getButton;

    bool isOffStocks = false;
    int starLevel = 0;
    int curMapId = 0;
    int curAwardType = 0;

    int StarLevel() const { return starLevel; }
    int CurAwardType() const { return curAwardType; }

    void Start() override;
    void OnDestroy() override;

    void SetStarRender(int _starLevel, int awardVal, int unlockLevel, int awardType, int mapId);
    // Shows or hides the claimed mark; the claim button goes while it shows.
    void SetOffStocksIcoActive(bool isActive);
    // Asks the server for the level's reward.
    void OnGetClick();

private:
    int listener_ = -1;
};
