#pragma once
// A card box tile of the shop. It comes with the shop screens; until then no tile exists and
// nothing calls it.
#include <any>
#include <vector>

#include "engine/core/Component.h"

class BuyBoxItem : public engine::Component {
public:
    // The details button: the box popup of that box.
    void ShowBoxParticular(int index) { (void)index; }
    // The free box after its advertisement (placement 8, box of index 0).
    void OnAdDoneCallback(const std::vector<std::any>& args) { (void)args; }
};
