#pragma once
// One input row of the order-jump page: the input's picture, its stock against the need and,
// when short, a go-to button that switches the manufacture window to the input's recipe tab.
// Created from the template "orderJumpToPage".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <optional>

class ProductionInterface;

class OrderJumpToPage : public engine::Component {
public:
    // The input's material id.
    std::string productId;
    // The input's recipe level: 1 basic tab, 2 advanced tab.
    int level = 0;
    engine::Ref<ProductionInterface> productionInterface;
    engine::Ref<engine::Image> icoImg;
    engine::Ref<engine::Text> sumValTest;
    engine::Ref<engine::Button> coToButton;
    engine::Ref<engine::RectTransform> adequateIcoRt;

    void OnDestroy() override;

    // Both counts are texts read as integers (0 when not a number).
    void Init(std::optional<engine::Sprite> icoSprite, const std::string& _productId, const std::string& curSum,
              const std::string& needSum, int iLevel, engine::Ref<ProductionInterface> window);
    void SetActive(bool isActive);
    // The go-to button: level 1 to tab 0, level 2 to tab 1, then the page is hidden.
    void GoToOnClick();

private:
    int goToListener_ = -1;
};
