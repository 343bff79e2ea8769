/*
 * Fills one row of the rank list in a single call, which UILimitGambleRank makes for each record
 * right after creating the row. Ranks 1 to 3 get a crown, their own frame and white rank text; the
 * rest get the other frame, light blue text and no crown.
 */
#include "casino/UILimitGambleRankGrid.h"

#include "casino/ActivitySprites.h"
#include "core/ExcelDataHelper.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

ENGINE_COMPONENT(UILimitGambleRankGrid, FIELD(rankBg), FIELD(CrownImg), FIELD(PlayerHeadImg), FIELD(CoinImg),
                 FIELD(DiamonImg), FIELD(RankTxt), FIELD(PlayerNameTxt), FIELD(CoinTxt), FIELD(DiamonTxt));

void UILimitGambleRankGrid::RefreshRankListData(int rankTxt, const std::string& playerHeadID,
                                                const std::string& playerNameTxt, const std::string& coinTxt,
                                                const std::string& awardNum, int gridId) {
    static const char* const kCrowns[] = {"hddc_icon_01_huangguan01", "hddc_icon_01_huangguan02",
                                          "hddc_icon_01_huangguan03"};
    const bool top = rankTxt >= 1 && rankTxt <= 3;
    // The crown index is rank - 1, so rank 2 takes the second sprite. The test on top keeps other
    // ranks, 0 and below included, from reading outside the three entries.
    if (engine::Image* crown = CrownImg.Get()) {
        crown->gameObject().SetActive(top);
        if (top) ActivitySprites::Set(crown, kCrowns[rankTxt - 1]);
    }
    ActivitySprites::Set(rankBg.Get(), top ? "hddc_frame_02_paihangbang01" : "hddc_frame_02_paiming02");
    if (engine::Text* t = RankTxt.Get())
        t->text = std::string("<color=") + (top ? "#FFFFFF" : "#5FE1FF") + ">" + std::to_string(rankTxt) + "</color>";
    if (engine::Text* t = PlayerNameTxt.Get()) t->text = playerNameTxt;
    if (engine::Text* t = CoinTxt.Get()) t->text = coinTxt;
    if (engine::Text* t = DiamonTxt.Get()) t->text = awardNum;
    GridID = gridId;
    ActivitySprites::Set(PlayerHeadImg.Get(), Manager::ExcelDataHelper::Instance().GetValue("Head", playerHeadID, "rank_icon"));
}
