#pragma once
// The warehouse window: the materials the player holds on the current map, products on one
// tab and all other materials on the other. A row opens the sell dialog; the dialog's go-to
// sends the player to the producing area of a product, or to the order board pointed at any
// other material.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class WarehouseGoodsItem;
class WarehouseSalesInterface;

class WarehouseInterface : public engine::Component {
public:
    // The selected tab: 0 products, 1 other materials.
    int curOnClickId = 0;
    // The page tween of each tab.
    std::vector<engine::Tween> curTween = std::vector<engine::Tween>(2);
    engine::Ref<WarehouseSalesInterface> warehouseSalesInterface;
    // The rows made at opening, in the map's order.
    std::vector<engine::Ref<WarehouseGoodsItem>> goodsItems;

    // ---- Set in the template ----
    engine::Ref<engine::Button> exitButton;
    engine::Ref<engine::Button> manufacturedBut, buildingBut;
    // Per tab: its page, the parent of its rows, its image, name and small icon.
    std::vector<engine::Ref<engine::RectTransform>> pageItem, contentRt;
    std::vector<engine::Ref<engine::Image>> pageItemIco;
    std::vector<engine::Ref<engine::Text>> nameTex;
    std::vector<engine::Ref<engine::RectTransform>> icoRt;

    void Start() override;
    void OnDestroy() override;

    // Binds the HUD's close action to the exit button.
    void CreateNextOnClick(std::function<void()> callback);
    // The answer of "7043".
    void SellFinishReturn();
    std::string GetLanguageMaterialsText(const std::string& titleName, const std::string& fields) const;

    // Selects tab i; nothing when it is selected already.
    void SelectOnClick(int i);
    // A row's tap: the sell dialog for it, made the first time.
    void GoodsItemOnClick(WarehouseGoodsItem& row);
    // The dialog's go-to for the material: the producing area of a product (type 1), the order
    // board for any other.
    void GoToObtain(const std::string& materialId, int type);

private:
    void CreateGoodsItems();
    engine::Routine GoToArea(std::string areaName);
    engine::Routine GoToOrders(std::string materialId);
    std::vector<std::pair<engine::Ref<engine::Button>, int>> tabListeners_;
    bool going_ = false;
};
