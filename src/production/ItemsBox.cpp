/*
 * Ties a slot's lock overlay and add button to isOpen. Start reads isOpen once: an open slot hides
 * its overlay and gets no click listener, and a slot bought later goes through SuccessfulPurchase.
 */
#include "production/ItemsBox.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(ItemsBox, FIELD(isOpen), FIELD(itemId), FIELD(sum), FIELD(iIndex), FIELD(produceDatasId),
                 FIELD(priceText), FIELD(noOpenAreaRt), FIELD(addIcoButton), FIELD(timeCount), FIELD(itemIco),
                 FIELD(addIco));

void ItemsBox::Awake() {
    if (!itemIco) itemIco = GetComponent<engine::Image>();
}

void ItemsBox::Start() {
    if (isOpen) {
        if (engine::SceneObject* overlay = noOpenAreaRt.Get()) overlay->SetActive(false);
        return;
    }
    // The callback and iIndex are read at the click, so both may be set after Start.
    if (engine::Button* add = addIcoButton.Get())
        addListener_ = add->onClick.AddListener([this] {
            if (productionCasingOnClick) productionCasingOnClick(iIndex);
        });
}

void ItemsBox::OnDestroy() {
    // An addListener_ of -1 means nothing was registered.
    if (engine::Button* add = addIcoButton.Get(); add && addListener_ >= 0) add->onClick.RemoveListener(addListener_);
    addListener_ = -1;
}

void ItemsBox::InitializeInit() {
    if (engine::Image* ico = itemIco.Get()) ico->SetEnabled(false);
    itemId = 0;
    timeCount = 0;
    produceDatasId = 0;
}

void ItemsBox::SuccessfulPurchase() {
    isOpen = true;
    if (engine::SceneObject* overlay = noOpenAreaRt.Get()) overlay->SetActive(false);
}
