#pragma once
// One row of the warehouse: a material the player holds on the map, with its icon and count.
// Tapping it opens the sell dialog for that material.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class WarehouseInterface;

class WarehouseGoodsItem : public engine::Component {
public:
    std::string goodsId;
    // The material's text key (its "MaterialFacade" "string").
    std::string curDescribeName;
    int curPrice = 0;
    // The material's "Material" type; 1 is a product.
    int curType = 0;
    int curSum = 0;
    engine::Ref<WarehouseInterface> warehouseInterface;

    // ---- Set in the template ----
    engine::Ref<engine::Button> linkUpButton;
    engine::Ref<engine::Image> goodsIco;
    engine::Ref<engine::Text> sumTex;

    void Start() override;
    void OnDestroy() override;

    // Fills the row; the icon is none when the sprite is missing.
    void SetData(WarehouseInterface& window, const std::string& id, int type, int price, int sum,
                 const std::string& describeName, const std::string& iconName);
    // The owned count after a sale: the count text and the count; hidden at 0 or less.
    void SetSum(int sum);
    void LinkUpOnClick();

private:
    int listener_ = -1;
};
