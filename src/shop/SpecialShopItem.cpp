/*
 * Runs one offer tile: DataInit fills its fields and labels, SetSellOutState switches its parts,
 * and a tap travels from the tray button through ItemOnClick to the itemOnClick callback, which
 * receives the tile itself. Start hooks up the button and OnDestroy undoes that. Parts left unset
 * in the template are skipped.
 */
#include "shop/SpecialShopItem.h"

#include "core/ExtensionString.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(SpecialShopItem, FIELD(trayBtn), FIELD(goodsIco), FIELD(costIco), FIELD(countText), FIELD(priceText),
                 FIELD(priceRow), FIELD(sellOutMark), FIELD(rt));

namespace {

void ShowPart(const engine::Ref<engine::SceneObject>& part, bool show) {
    if (engine::SceneObject* o = part.Get()) o->SetActive(show);
}

constexpr float kPopSeconds = 0.5f;

}  // namespace

void SpecialShopItem::Start() {
    engine::Ref<SpecialShopItem> self(this);
    if (engine::Button* b = trayBtn.Get()) {
        // The listener holds a Ref, not a bare pointer, so a tap arriving after the tile is gone
        // does nothing.
        trayListener_ = b->onClick.AddListener([self] {
            if (SpecialShopItem* i = self.Get()) i->ItemOnClick(*i);
        });
        engine::Tweens::Scale(b->transform(), 1.0f, kPopSeconds);
    }
    if (engine::Image* i = goodsIco.Get()) engine::Tweens::Scale(i->transform(), 1.0f, kPopSeconds);
}

void SpecialShopItem::OnDestroy() {
    // An id of -1 means no listener was added, so there is nothing to remove.
    if (engine::Button* b = trayBtn.Get(); b && trayListener_ >= 0) b->onClick.RemoveListener(trayListener_);
    trayListener_ = -1;
    itemOnClick = nullptr;
}

void SpecialShopItem::DataInit(const std::string& itemId, const std::optional<engine::Sprite>& sprite, const std::string& sum,
                               const std::optional<engine::Sprite>& costSpr, const std::string& costSumText,
                               const std::string& _index, int _type) {
    curItemId = itemId;
    index = _index;
    type = _type;
    // The label is printed from this parsed number, so the price shown always equals costSum; the
    // count text is shown as given, "20" becoming "×20".
    costSum = ExtensionString::ToInt(costSumText);
    if (engine::Image* i = goodsIco.Get()) i->sprite = sprite;
    if (engine::Image* i = costIco.Get()) i->sprite = costSpr;
    if (engine::Text* t = countText.Get()) t->text = "×" + sum;
    if (engine::Text* t = priceText.Get()) t->text = std::to_string(costSum);
}

void SpecialShopItem::SetSellOutState(bool sellOut) {
    if (!sellOut) {
        ShowPart(sellOutMark, false);
        return;
    }
    ShowPart(sellOutMark, true);
    ShowPart(rt, true);
    ShowPart(priceRow, false);
    isSellOut = true;
}

// Without a callback the tap is ignored.
void SpecialShopItem::ItemOnClick(SpecialShopItem& item) {
    if (itemOnClick) itemOnClick(item);
}
