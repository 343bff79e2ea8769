#pragma once
// One tile of the card collection page: the card's picture, name, level, where its effects
// apply, its three star-step effects with their values and its fragment progress. Its level
// button sends the level raise or the star-up; its detail button opens the card's popup.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/InsertionOrderedMap.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "staff/CardData.h"

class CardItem : public engine::Component {
public:
    engine::Ref<engine::Image> TypeBg;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::SceneObject> headline;
    engine::Ref<engine::SceneObject> numericalHint;
    engine::Ref<engine::SceneObject> needNum, needNum1;
    engine::Ref<engine::Button> LvButton;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::RectTransform> scrollrt;

    std::string m_cardid;
    std::optional<::CardData> CardLv;
    // 0 nothing, 1 level raise, 2 star-up.
    int state = 0;
    // The state at the last press; chooses the effect of the next fill with the level flag.
    int prestate = 0;

    void Start() override;
    void OnDestroy() override;

    // Fills the tile for the card front row id; isLevel plays the level-up or promotion effect.
    void SetItemView(const std::string& id, bool isLevel);
    void ShowLevel();
    void ShowParticular();
    void BackOnClick();

private:
    engine::Routine DestroyAfter(engine::Ref<engine::SceneObject> effect, double seconds);
    engine::Routine ClearMarkAfter(engine::Ref<engine::SceneObject> effect,
                                   std::vector<std::pair<std::string, int>> shown);
    engine::SceneObject* PlayEffect(int index, engine::Transform* parent);

    int lvListener_ = -1, buyListener_ = -1;
};
