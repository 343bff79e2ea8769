#pragma once
// The warehouse's sell dialog: the player picks a count of one material and sells it to the
// server, or goes to where the material comes from. Created once per warehouse window under
// it, hidden and shown again; it always sells the row that opened it last.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class WarehouseGoodsItem;

class WarehouseSalesInterface : public engine::Component {
public:
    std::string materialsId;
    int curSellSum = 0;
    // The owned count.
    int maxSum = 0;
    int curPrice = 0;
    engine::Ref<WarehouseGoodsItem> saleGoodsItem;

    // ---- Set in the template ----
    engine::Ref<engine::Text> titleTex, materialDescription, goodsSumTex, priceTex;
    engine::Ref<engine::Image> goodsIco;
    engine::Ref<engine::RectTransform> sellPriceRt;
    // 0 the body of products, 1 that of other materials.
    std::vector<engine::Ref<engine::RectTransform>> materialRt;
    engine::Ref<engine::Button> maskButton, sellButton, goToButton, minusButton, plusButton, toObtainButton;

    WarehouseGoodsItem* SaleGoodsItem() const { return saleGoodsItem.Get(); }
    void SaleGoodsItem(WarehouseGoodsItem* row) { saleGoodsItem = row; }

    void Start() override;
    void OnDestroy() override;

    // Fills the dialog for the row and shows it at the whole stock.
    void SetData(WarehouseGoodsItem& row);
    // Moves the count by d, kept within 0 and the owned count, and redraws count and price.
    void ChangeSellSum(int d);
    // The sale answer: the dialog offers the whole remaining stock.
    void SetStock(int sum);
    // Sends the sale; nothing at a count of 0.
    void SellOnClick();
    void MaskOnClick();
    void GoToOnClick();

private:
    std::vector<std::pair<engine::Ref<engine::Button>, int>> listeners_;
};
