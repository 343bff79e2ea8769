/*
 * Passes the taps on a tile's two buttons to callbacks supplied by the page. Awake adds the
 * listeners and CreateExchangeClick stores the callbacks, which are looked up at tap time, so
 * either may run first and a tap without a callback does nothing.
 */
#include "shop/ExchangeItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

ENGINE_COMPONENT(ExchangeItem, FIELD(titleText), FIELD(goldValText), FIELD(exchangeButton), FIELD(ownButton));

void ExchangeItem::CreateExchangeClick(std::function<void(ExchangeItem&)> action,
                                       std::function<void(engine::Vector2)> _hintAction) {
    onExchangeClick = std::move(action);
    hintAction = std::move(_hintAction);
}

void ExchangeItem::Awake() {
    engine::Ref<ExchangeItem> self(this);
    if (engine::Button* b = exchangeButton.Get())
        b->onClick.AddListener([self] {
            ExchangeItem* tile = self.Get();
            if (tile && tile->onExchangeClick) tile->onExchangeClick(*tile);
        });
    if (engine::Button* b = ownButton.Get())
        b->onClick.AddListener([self] {
            ExchangeItem* tile = self.Get();
            if (!tile || !tile->hintAction) return;
            auto* rect = tile->GetComponent<engine::RectTransform>();
            // Sends the tile's anchored position, or a zero vector when it has no RectTransform.
            tile->hintAction(rect ? rect->anchoredPosition : engine::Vector2{});
        });
}
