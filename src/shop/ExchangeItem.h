#pragma once
// An exchange tile of the exchange page: its exchange button asks for the confirmation, a tap
// on the tile itself shows the gift description beside it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ExchangeItem : public engine::Component {
public:
    engine::Ref<engine::Text> titleText, goldValText;
    engine::Ref<engine::Button> exchangeButton, ownButton;
    std::function<void(ExchangeItem&)> onExchangeClick;
    std::function<void(engine::Vector2)> hintAction;

    void CreateExchangeClick(std::function<void(ExchangeItem&)> action, std::function<void(engine::Vector2)> _hintAction);

    void Awake() override;
};
