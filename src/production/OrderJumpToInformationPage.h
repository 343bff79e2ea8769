#pragma once
// The order-jump page inside the manufacture window: the product an order asked for and one
// row per input of its recipe with the stock of each.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class ProductionInterface;

class OrderJumpToInformationPage : public engine::Component {
public:
    std::string productId;
    engine::Ref<ProductionInterface> productionInterface;
    engine::Ref<engine::Image> ico;
    engine::Ref<engine::Text> productNameTex;
    engine::Ref<engine::RectTransform> materialItemsRt;
    // The two layout groups rebuilt when the page starts.
    engine::Ref<engine::RectTransform> layoutRt0, layoutRt1;

    void Start() override;

    // Fills the page for the product; rows are only ever added.
    void Init(const std::string& _productId);
    void SetActive(bool isActive);
};
