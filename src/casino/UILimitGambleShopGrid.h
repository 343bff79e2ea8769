#pragma once
// A gift cell of the activity page: the gift's picture, three description lines and its buy
// button, or the bought marker once the player owns it (or owns the VIP offer, which includes
// every gift).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class RowData;

class UILimitGambleShopGrid : public engine::Component {
public:
    engine::Ref<engine::Image> itemBg;
    engine::Ref<engine::Text> Introduce1, Introduce2, Introduce3;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Image> IsBuyImg;
    int gridID = 0;
    // The gift's "RechargeGoogle" row and its id.
    const RowData* itemData = nullptr;
    std::string itemID;
    // The "RechargeGoogle" id of the VIP offer; -1 until looked up.
    int BIGGIFTID = -1;

    // The cost is not shown on the cell.
    void InitGridData(int gridid, const RowData* shopitemData, const std::string& cost, const std::string& bgimg);
    void SetBgSpriteName(const std::string& spriteName);
    void InitItemIntroduce();
    void RefreshGridData() { RefreshBuyBtnStage(); }
    void RefreshBuyBtnStage();
};
