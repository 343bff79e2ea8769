/*
 * Shows one withdrawal amount and reports its selection to the page by index. Set index and
 * selectAction before Start, because tile 0 selects itself there.
 */
#include "shop/WithdrawalItem.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(WithdrawalItem, FIELD(valueText), FIELD(goldValText), FIELD(selectIco), FIELD(ownButton));

void WithdrawalItem::SetValueText(const std::string& val) {
    if (engine::Text* t = valueText.Get()) t->text = "$" + val;
}

void WithdrawalItem::SetGoldValText(const std::string& val) {
    if (engine::Text* t = goldValText.Get()) t->text = val;
}

// Turns on this tile's mark only; the marks of other tiles are left to whoever receives the index.
void WithdrawalItem::Select() {
    if (engine::RectTransform* mark = selectIco.Get()) mark->gameObject().SetActive(true);
    if (selectAction) selectAction(index);
}

void WithdrawalItem::Awake() {
    engine::Ref<WithdrawalItem> self(this);
    if (engine::Button* b = ownButton.Get())
        b->onClick.AddListener([self] {
            if (WithdrawalItem* tile = self.Get()) tile->Select();
        });
}

void WithdrawalItem::Start() {
    // The other tiles hide their mark, whatever the template shows.
    if (index == 0)
        Select();
    else if (engine::RectTransform* mark = selectIco.Get())
        mark->gameObject().SetActive(false);
}
