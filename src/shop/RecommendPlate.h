#pragma once
// A small plate recommending one of two managers: the one that makes advertisements
// unnecessary, or the general manager.
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class RecommendPlate : public engine::Component {
public:
    engine::Ref<engine::Button> closeIco, employButton;
    engine::Ref<engine::Text> titleText, tyteText, nameText, presentationText;
    engine::Ref<engine::Image> headIco;
    // Its children are the backgrounds of the variants.
    engine::Ref<engine::RectTransform> handlerFunctionBg;

    void SetDataInti(const std::optional<engine::Sprite>& curSprite, int index);
    void CreateCloseOnClick(std::function<void()> click);
};
