#pragma once
// The VIP offer page: the offer's description and gain lines, and whether the player owns it,
// from the server's list of bought packs: the offer's own pack, or the first two gifts of the
// current map's activity.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class VipPurchaseInterface : public engine::Component {
public:
    // The pack id of the offer; empty when the gift table has no VIP row.
    std::string buyId;
    std::vector<int> activityGiftId;
    std::vector<bool> isVipRoomGift;
    bool isCurBuy = false;

    engine::Ref<engine::Button> closeButton, buyButton;
    engine::Ref<engine::RectTransform> notBuyRt;
    std::vector<engine::Ref<engine::Text>> describeText;
    engine::Ref<engine::Text> gainText, fastProfit;

    // Shows the offer as owned.
    void SetNotBuy();
    void OnCloseClick();

    void Start() override;

private:
    void ReadOwnership();
};
