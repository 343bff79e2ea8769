#pragma once
// The card detail popup of the collection page: the card at full size with its quality,
// description, level, fragment progress and the three star-step effects, and one button that
// raises the level or promotes the card to its next star step.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "staff/CardData.h"

class CardParticulars : public engine::Component {
public:
    engine::Ref<engine::SceneObject> card_dataObject;
    engine::Ref<engine::SceneObject> down_dataObject;
    engine::Ref<engine::SceneObject> title;
    engine::Ref<engine::Button> BackBtn, PromotionButton;

    std::string cardid;
    // The card front id the popup was filled with.
    std::string extra;
    std::optional<::CardData> CardLv;
    // true: the button raises the level; false: the star-up.
    bool Upgrade = true;

    void Start() override;
    void OnDestroy() override;

    void SetItemView(const std::string& goodsId);
    void PromotionOnClick();
    void BackOnClick();

private:
    int backListener_ = -1, promotionListener_ = -1;
};
