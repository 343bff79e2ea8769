#pragma once
// One row of the collected products popup: a product's icon and its count.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class FinishedProductItem : public engine::Component {
public:
    engine::Ref<engine::Image> finishedProductIco;
    engine::Ref<engine::Text> finishedSumTex;
    int itemId = 0;

    // Keeps the product id and writes the count as a plain integer.
    void SetFinishedProductItemData(int itemId, int sum);
};
