/*
 * Fills the sell dialog from a warehouse row, lets the buttons move the chosen count and sends the
 * sale. SetData and SetStock both set the count and its upper limit and then call ChangeSellSum,
 * which alone clamps the count and redraws count and price. SellOnClick sends whatever count is
 * current and leaves the stock figures untouched; they change when SetStock or SetData is called.
 * Start registers the button listeners and OnDestroy takes them off again.
 */
#include "production/WarehouseSalesInterface.h"

#include <algorithm>

#include "core/GlobalDataManater.h"
#include "core/NumberFormat.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "hud/ServiceUpManage.h"
#include "production/WarehouseGoodsItem.h"
#include "production/WarehouseInterface.h"
#include "startup/net/SocketManager.h"

ENGINE_COMPONENT(WarehouseSalesInterface, FIELD(titleTex), FIELD(materialDescription), FIELD(goodsSumTex),
                 FIELD(priceTex), FIELD(goodsIco), FIELD(sellPriceRt), FIELD(materialRt), FIELD(maskButton),
                 FIELD(sellButton), FIELD(goToButton), FIELD(minusButton), FIELD(plusButton), FIELD(toObtainButton));

namespace {

void SetText(const engine::Ref<engine::Text>& ref, const std::string& value) {
    if (engine::Text* t = ref.Get()) t->text = value;
}

}  // namespace

void WarehouseSalesInterface::Start() {
    engine::Ref<WarehouseSalesInterface> self(this);
    // The callbacks hold a Ref, not a raw pointer, and look the dialog up on each tap, so a tap
    // that arrives when the Ref no longer resolves does nothing. A button the template leaves
    // unset is skipped.
    auto bind = [&](const engine::Ref<engine::Button>& ref, void (WarehouseSalesInterface::*action)()) {
        engine::Button* b = ref.Get();
        if (!b) return;
        listeners_.emplace_back(ref, b->onClick.AddListener([self, action] {
            if (WarehouseSalesInterface* dialog = self.Get()) (dialog->*action)();
        }));
    };
    bind(maskButton, &WarehouseSalesInterface::MaskOnClick);
    bind(sellButton, &WarehouseSalesInterface::SellOnClick);
    bind(goToButton, &WarehouseSalesInterface::GoToOnClick);
    bind(toObtainButton, &WarehouseSalesInterface::GoToOnClick);
    if (engine::Button* b = minusButton.Get())
        listeners_.emplace_back(minusButton, b->onClick.AddListener([self] {
            if (WarehouseSalesInterface* dialog = self.Get()) dialog->ChangeSellSum(-1);
        }));
    if (engine::Button* b = plusButton.Get())
        listeners_.emplace_back(plusButton, b->onClick.AddListener([self] {
            if (WarehouseSalesInterface* dialog = self.Get()) dialog->ChangeSellSum(1);
        }));
}

void WarehouseSalesInterface::OnDestroy() {
    // Each listener id belongs to the button stored beside it. That button may already be gone,
    // hence the lookup before removal.
    for (auto& [ref, id] : listeners_)
        if (engine::Button* b = ref.Get()) b->onClick.RemoveListener(id);
    listeners_.clear();
}

void WarehouseSalesInterface::SetData(WarehouseGoodsItem& row) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    saleGoodsItem = &row;
    materialsId = row.goodsId;
    const bool product = row.curType == 1;
    // Exactly one of the first two bodies is active: index 0 for type 1, index 1 for every other
    // type. Bodies beyond these are switched off.
    for (size_t i = 0; i < materialRt.size(); ++i)
        if (engine::RectTransform* body = materialRt[i].Get()) body->gameObject().SetActive(i == (product ? 0u : 1u));
    curSellSum = maxSum = row.curSum;
    if (engine::Image* icon = goodsIco.Get()) {
        const engine::Image* rowIcon = row.goodsIco.Get();
        icon->sprite = rowIcon ? rowIcon->sprite : std::nullopt;
    }
    // The price must be copied before the ChangeSellSum call at the end, which multiplies by it.
    curPrice = row.curPrice;
    SetText(titleTex, hud ? hud->GetLanguageContent(product ? "productTex" : "materialsTex") : std::string());
    const engine::Text* rowCount = row.sumTex.Get();
    SetText(goodsSumTex, rowCount ? rowCount->text : std::string());
    const WarehouseInterface* window = row.warehouseInterface.Get();
    SetText(materialDescription, window ? window->GetLanguageMaterialsText(row.curDescribeName, "desc_") : std::string());
    // A step of 0 keeps the count just set but still clamps it and redraws both texts.
    ChangeSellSum(0);
}

void WarehouseSalesInterface::ChangeSellSum(int d) {
    // The upper bound is raised to at least 0 because std::clamp needs its low bound not to exceed
    // the high one. With 5 owned and 5 chosen, a step of 1 gives 6 and falls back to 5; at 0, a
    // step of -1 stays at 0.
    curSellSum = std::clamp(curSellSum + d, 0, std::max(maxSum, 0));
    SetText(goodsSumTex, "×" + std::to_string(curSellSum));
    // Widened before multiplying, since the product can exceed an int: 100000 pieces at 50000 make
    // 5000000000.
    const long long total = static_cast<long long>(curSellSum) * curPrice;
    // Totals up to 9 are written as they are and bypass the "0,0" pattern: 3 at a price of 3
    // prints 9 directly, while 4 at 3 makes 12 and is formatted.
    SetText(priceTex, total > 9 ? NumberFormat::Custom(static_cast<double>(total), "0,0") : std::to_string(total));
    if (engine::RectTransform* layout = sellPriceRt.Get()) engine::Layout::RebuildNow(*layout);
}

void WarehouseSalesInterface::SetStock(int sum) {
    curSellSum = maxSum = sum;
    ChangeSellSum(0);
}

void WarehouseSalesInterface::SellOnClick() {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioButtonPlay();
    // The click sound has already played, so a tap at a count of 0 is heard but sends nothing.
    if (curSellSum <= 0) return;
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Error("WarehouseSalesInterface: no connection to sell " + materialsId);
        return;
    }
    GlobalDataManater& player = GlobalDataManater::Instance();
    // The request carries the current addId, which advances only afterwards: at 41 it sends "41"
    // and leaves 42 for the next request. The early returns above leave the number unchanged.
    socket->SendMsg({"7043", std::to_string(player.addId), player.CurMapId(), materialsId, std::to_string(curSellSum)});
    player.addId += 1;
}

void WarehouseSalesInterface::MaskOnClick() { gameObject().SetActive(false); }

void WarehouseSalesInterface::GoToOnClick() {
    WarehouseGoodsItem* row = saleGoodsItem.Get();
    // The window is reached through the row, so a row that no longer resolves ends here too. Past
    // this check the row is known to be non-null.
    WarehouseInterface* window = row ? row->warehouseInterface.Get() : nullptr;
    if (!window) {
        engine::Log::Error("WarehouseSalesInterface: no window to go from for " + materialsId);
        return;
    }
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioButtonPlay();
    window->GoToObtain(materialsId, row->curType);
}
