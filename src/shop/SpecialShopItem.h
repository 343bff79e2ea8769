#pragma once
// One offer of the material market: the goods, their count, the price in cash or diamonds and
// the sold-out mark. A tap hands the tile to the market.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class SpecialShopItem : public engine::Component {
public:
    engine::Ref<engine::Button> trayBtn;
    engine::Ref<engine::Image> goodsIco;
    engine::Ref<engine::Image> costIco;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::SceneObject> priceRow;
    engine::Ref<engine::SceneObject> sellOutMark;
    // Shown together with the sold-out mark.
    engine::Ref<engine::SceneObject> rt;

    std::string curItemId;
    // The position in the offer list, as text.
    std::string index;
    // 0 cash, 1 diamonds.
    int type = -1;
    bool isSellOut = false;
    int costSum = 0;
    std::function<void(SpecialShopItem&)> itemOnClick;

    void Start() override;
    void OnDestroy() override;

    void DataInit(const std::string& itemId, const std::optional<engine::Sprite>& sprite, const std::string& sum,
                  const std::optional<engine::Sprite>& costSpr, const std::string& costSumText, const std::string& _index,
                  int _type);
    void SetSellOutState(bool sellOut);
    void ItemOnClick(SpecialShopItem& item);

private:
    int trayListener_ = -1;
};
