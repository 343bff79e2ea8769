#pragma once
// The card shown after it has been raised, over the card detail popup: one large card with its
// old and new level after a level raise, or the card at its present and its next star step
// after a star-up. It sends nothing; its back button redraws the detail popup.
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "staff/CardData.h"

class LevelUpView : public engine::Component {
public:
    engine::Ref<engine::SceneObject> SinglecardObj;
    engine::Ref<engine::SceneObject> DoublecardObj;
    engine::Ref<engine::Button> BackBtn;

    // The card front id shown.
    std::string extra;
    // The player's record of the card shown, while the view is open.
    std::optional<::CardData> CardLv;
    std::map<std::string, int> CardData;

    void Start() override;
    void OnDestroy() override;

    void Init() {}
    // up: the level-raise face; otherwise the star-up face.
    void SetItemView(const std::string& goodsId, bool up);
    void BackOnClick();

private:
    struct Face;
    void FillCard(engine::SceneObject* card, int star, const Face& face, bool headOnly) const;

    int backListener_ = -1;
};
