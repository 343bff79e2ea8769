#pragma once
// A pack tile of the shop and of the exchange page: a diamond pack, or a gold pack paid with
// diamonds, whose button greys while the HUD's diamonds fall short of its price.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

class DiamondBuyingItem : public engine::Component {
public:
    static constexpr int DiamondPack = 0;
    static constexpr int GoldPack = 1;

    int buyType = DiamondPack;
    std::string buyId = "0";
    float curBuyVal = 0;
    std::shared_ptr<engine::Material> curUiGray;
    std::function<void(DiamondBuyingItem&)> buyOnClick;

    engine::Ref<engine::Image> minIco, maxIco;
    engine::Ref<engine::Text> minIcoValText, buyValText, purchaseText;
    engine::Ref<engine::Button> buyButton;
    std::vector<engine::Ref<engine::RectTransform>> buyTypeTf;

    int BuyType() const { return buyType; }
    void SetBuyDataInit(int _type, const std::string& _buyId, int minVal, float buyVal, int curDiamondVal,
                        const std::shared_ptr<engine::SpriteAtlas>& curAtlas,
                        const std::shared_ptr<engine::Material>& _curUiGray, int index);
    void CreateOnClick(std::function<void(DiamondBuyingItem&)> callback) { buyOnClick = std::move(callback); }
    // Whether the buy button is greyed for want of diamonds.
    bool Disabled() const { return disabled_; }

    void Awake() override;
    void Update() override;

private:
    engine::Image* BuyImage() const;
    engine::Image* BuyImageChild() const;
    void SetDisabled(bool disabled);

    bool disabled_ = false;
};
