/*
 * Keeps the data of one material, shows its icon and count, and passes taps on to the window.
 * SetData has to run before a tap can lead anywhere, because it stores the window that
 * LinkUpOnClick calls.
 */
#include "production/WarehouseGoodsItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "production/WarehouseInterface.h"

ENGINE_COMPONENT(WarehouseGoodsItem, FIELD(linkUpButton), FIELD(goodsIco), FIELD(sumTex));

void WarehouseGoodsItem::Start() {
    engine::Ref<WarehouseGoodsItem> self(this);
    if (engine::Button* b = linkUpButton.Get())
        listener_ = b->onClick.AddListener([self] {
            if (WarehouseGoodsItem* row = self.Get()) row->LinkUpOnClick();
        });
}

void WarehouseGoodsItem::OnDestroy() {
    // An id of -1 means no listener was added, so there is nothing to remove.
    if (engine::Button* b = linkUpButton.Get(); b && listener_ >= 0) b->onClick.RemoveListener(listener_);
    listener_ = -1;
}

void WarehouseGoodsItem::SetData(WarehouseInterface& window, const std::string& id, int type, int price, int sum,
                                 const std::string& describeName, const std::string& iconName) {
    warehouseInterface = &window;
    goodsId = id;
    curType = type;
    curPrice = price;
    curDescribeName = describeName;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (engine::Image* icon = goodsIco.Get()) {
        // Without a HUD or an icon name the sprite is left empty and logged, while the row still
        // shows its count.
        icon->sprite = hud && !iconName.empty() ? hud->GetCurSprite(iconName) : std::nullopt;
        if (!icon->sprite) engine::Log::Error("WarehouseGoodsItem: no icon sprite \"" + iconName + "\" for material " + id);
        icon->SetNativeSize();
    }
    SetSum(sum);
}

void WarehouseGoodsItem::SetSum(int sum) {
    curSum = sum;
    if (engine::Text* t = sumTex.Get()) t->text = "×" + std::to_string(sum);
    // The row is only deactivated, so references to it stay usable. A later positive count updates
    // the text but does not show the row again.
    if (sum <= 0) gameObject().SetActive(false);
}

void WarehouseGoodsItem::LinkUpOnClick() {
    WarehouseInterface* window = warehouseInterface.Get();
    if (!window) {
        engine::Log::Error("WarehouseGoodsItem: the row of " + goodsId + " has no window");
        return;
    }
    window->GoodsItemOnClick(*this);
}
