#pragma once
// One slot of the manufacture window: a production line (free, bought or to buy) or a place
// in the tray of finished goods. The template "ItemsBox" carries it on its root, whose image
// is the product picture; the child "noOpenAreaRt" is the lock overlay of a line to buy, with
// the price text and the add button ("addIco"). The window lays the slots out and fills them.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ItemsBox : public engine::Component {
public:
    // The slot can hold a product: a free or bought line, or any tray slot.
    bool isOpen = false;
    // The product shown (a material id); 0 or less: empty.
    int itemId = 0;
    // Units a tray slot stands for; not shown.
    int sum = 0;
    // Position of a line slot in the row, from 0.
    int iIndex = 0;
    // Index of the slot's entry in the region's line list; -1 for a waiting entry.
    int produceDatasId = 0;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::SceneObject> noOpenAreaRt;
    engine::Ref<engine::Button> addIcoButton;
    double timeCount = 0;
    // What the add button calls, with iIndex.
    std::function<void(int)> productionCasingOnClick;
    // The slot's own image (the product).
    engine::Ref<engine::Image> itemIco;
    engine::Ref<engine::Image> addIco;
    // The product picture has been made tappable (the first time a product landed in a tray
    // slot); never cleared.
    bool isOpenBgRayCast = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Empties the slot: no picture, no product, no time.
    void InitializeInit();
    // A bought line: open, without its lock overlay.
    void SuccessfulPurchase();
    // The slot holds a product.
    bool HasProduct() const { return itemId > 0; }

private:
    int addListener_ = -1;
};
