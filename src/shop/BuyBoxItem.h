#pragma once
// A card box tile of the shop: its details button and the free box after its advertisement.
// The tile's face and the shop page come with the shop screens.
#include <any>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"

class BuyBoxItem : public engine::Component, public IMsgReceiver {
public:
    // The box index of the tile: 0 the free box, 1 paid with card props, 2 with diamonds.
    int index = 0;

    // The details button: the box popup of that box under the page area.
    void ShowBoxParticular(int index);
    // The free box after its advertisement (placement 8, box of index 0).
    void OnAdDoneCallback(const std::vector<std::any>& args);
    // Never consumes the message.
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    void OnEnable() override;
    void OnDisable() override;
};
