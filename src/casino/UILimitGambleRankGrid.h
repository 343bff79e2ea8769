#pragma once
// One row of the activity rank list: crown and frame by rank, head, name, result and reward.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UILimitGambleRankGrid : public engine::Component {
public:
    engine::Ref<engine::Image> rankBg, CrownImg, PlayerHeadImg, CoinImg, DiamonImg;
    engine::Ref<engine::Text> RankTxt, PlayerNameTxt, CoinTxt, DiamonTxt;
    int GridID = 0;

    void RefreshRankListData(int rankTxt, const std::string& playerHeadID, const std::string& playerNameTxt,
                             const std::string& coinTxt, const std::string& awardNum, int gridId);
};
