/*
 * Shows one gift pack and whether it can still be bought. InitGridData stores the pack's row and
 * id first, draws the picture and texts from them, and ends with the button state. Later refreshes
 * repeat only RefreshBuyBtnStage, which compares the stored ids with the bought list in
 * GlobalDataManater.
 */
#include "casino/UILimitGambleShopGrid.h"

#include <algorithm>

#include "casino/ActivitySprites.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"

ENGINE_COMPONENT(UILimitGambleShopGrid, FIELD(itemBg), FIELD(Introduce1), FIELD(Introduce2), FIELD(Introduce3),
                 FIELD(buyBtn), FIELD(IsBuyImg));

void UILimitGambleShopGrid::InitGridData(int gridid, const RowData* shopitemData, const std::string&,
                                         const std::string& bgimg) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    if (BIGGIFTID == -1)
        BIGGIFTID = ExtensionString::ToInt(tables.GetValue(tables.GetRow("ActivityCasinoShop", "group", "4"), "buy_id"));
    gridID = gridid;
    itemData = shopitemData;
    itemID = tables.GetValue(itemData, "id");
    // When the row has no "id" cell its key is used instead, so the bought check has an id to
    // compare.
    if (itemID.empty() && itemData) itemID = itemData->id;
    SetBgSpriteName(bgimg);
    InitItemIntroduce();
    RefreshBuyBtnStage();
}

void UILimitGambleShopGrid::SetBgSpriteName(const std::string& spriteName) { ActivitySprites::Set(itemBg.Get(), spriteName); }

void UILimitGambleShopGrid::InitItemIntroduce() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud || !itemData) return;
    auto& tables = Manager::ExcelDataHelper::Instance();
    // The column names carry the language: with "en" the three lines come from des_en_1 to
    // des_en_3.
    const std::string prefix = "des_" + hud->UseLanguage() + "_";
    const engine::Ref<engine::Text>* lines[] = {&Introduce1, &Introduce2, &Introduce3};
    for (int i = 0; i < 3; ++i)
        if (engine::Text* t = lines[i]->Get()) t->text = tables.GetValue(itemData, prefix + std::to_string(i + 1));
}

void UILimitGambleShopGrid::RefreshBuyBtnStage() {
    bool bought = false;
    // An unset list counts as nothing bought. A cell with id 12 is marked when the list holds 12
    // or BIGGIFTID; marker and button are then switched to opposite states.
    if (const auto& list = GlobalDataManater::Instance().ShopBuyList) {
        const int id = ExtensionString::ToInt(itemID);
        bought = std::find(list->begin(), list->end(), BIGGIFTID) != list->end() ||
                 std::find(list->begin(), list->end(), id) != list->end();
    }
    if (engine::Image* mark = IsBuyImg.Get()) mark->gameObject().SetActive(bought);
    if (engine::Button* b = buyBtn.Get()) b->gameObject().SetActive(!bought);
}
