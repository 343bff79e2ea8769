#pragma once
// The map selection panel: the star total over the player's maps, the parent of the tiles
// and the close button.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class SelectMapProperty : public engine::Component {
public:
    static constexpr int MapStarSum = 5;  // stars per map

    int mapSum = 5;
    int curMapIndex = 0;
    engine::Ref<engine::RectTransform> initParent;
    engine::Ref<engine::Button> closeButtle;
    engine::Ref<engine::Text> starRatioText;
    int curStarSum = 0;
    int curMaxStarSum = 5;

    int CurStarSum() const { return curStarSum; }
    void SetCurStarSum(int value) { curStarSum = value; }
    int PassStarSum() const { return MapStarSum; }
    int GetRenderStarIndex() const { return curStarSum / MapStarSum; }
    int GetRenderStarSurplus() const { return curStarSum % MapStarSum; }

    // Binds the close button and counts the stars when the panel is created, before the
    // router sets mapSum to the number of entries.
    void Awake() override;
    void OnDestroy() override;

    void LoadMapInit();
    void OnClickClose();

private:
    int closeListener_ = -1;
};
