/*
 * Fills the VIP offer page from the config tables and decides whether the player already owns the
 * offer. Start collects the gift ids of the current map's activity, finds the offer's pack, writes
 * the texts and then calls ReadOwnership. That step compares both with the bought list and calls
 * SetNotBuy on a match. It has to come last, since it reads buyId and the two parallel gift lists.
 */
#include "shop/VipPurchaseInterface.h"

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"

ENGINE_COMPONENT(VipPurchaseInterface, FIELD(closeButton), FIELD(buyButton), FIELD(notBuyRt), FIELD(describeText),
                 FIELD(gainText), FIELD(fastProfit));

namespace {

constexpr char kPage[] = "VipPurchaseInterface";
// The gift group of the VIP offer itself.
constexpr char kVipGroup[] = "4";

}  // namespace

void VipPurchaseInterface::Start() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (hud)
        if (UiMainInterface* view = hud->uiMainInterface.Get()) view->SelectMapSetCanvas(true);

    auto& tables = Manager::ExcelDataHelper::Instance();
    activityGiftId.clear();
    const std::string mapId = GlobalDataManater::Instance().CurMapId();
    // The map's scene row names a shop group, and that group's rows give the gifts. Without a
    // scene row the list stays empty, and only the offer's own pack can mark it as owned.
    if (const RowData* scene = tables.GetRow("ActivityCasinoScene", mapId)) {
        const std::string group = tables.GetValue(scene, "act_shop");
        for (const RowData* row : tables.GetRowList("ActivityCasinoShop", "group", group)) {
            const std::string cell = tables.GetValue(row, "buy_id");
            long long id = 0;
            // Only ids that parse are stored, so cells "12", "x" and "15" give the list 12, 15 and
            // one warning.
            if (ExtensionString::TryParseInteger(cell, id))
                activityGiftId.push_back(static_cast<int>(id));
            else
                engine::Log::Warning(std::string(kPage) + ": the gift " + row->id + " has no pack id: \"" + cell + "\"");
        }
    }
    // One flag per gift at the same index, so this must wait until the id list is complete.
    isVipRoomGift.assign(activityGiftId.size(), false);
    const RowData* vip = tables.GetRow("ActivityCasinoShop", "group", kVipGroup);
    buyId = vip ? tables.GetValue(vip, "buy_id") : std::string();
    if (!vip) engine::Log::Warning(std::string(kPage) + ": no gift of group 4; the offer has no pack");

    const std::string language = hud ? hud->UseLanguage() : std::string("English");
    const RowData* pack = buyId.empty() ? nullptr : tables.GetRow("RechargeGoogle", "id", buyId);
    // The columns count from 1 while n counts from 0: in English the first line reads
    // "des_English_1". Without a pack the lines are blanked, so no template text remains.
    for (size_t n = 0; n < describeText.size(); ++n)
        if (engine::Text* t = describeText[n].Get())
            t->text = pack ? tables.GetValue(pack, "des_" + language + "_" + std::to_string(n + 1)) : std::string();
    if (engine::Text* t = gainText.Get()) t->text = "+100%" + (hud ? hud->GetLanguageContent("gainText") : "");
    if (engine::Text* t = fastProfit.Get()) t->text = "+" + (hud ? hud->GetLanguageContent("fastProfit") : "");

    engine::Ref<VipPurchaseInterface> self(this);
    if (engine::Button* close = closeButton.Get())
        close->onClick.AddListener([self] {
            if (VipPurchaseInterface* page = self.Get()) page->OnCloseClick();
        });
    ReadOwnership();
}

// With no bought list the page stays as it is, with the offer for sale. The offer's own pack
// settles the matter at once; otherwise the gift flags are gathered and judged after the loop.
void VipPurchaseInterface::ReadOwnership() {
    const auto& bought = GlobalDataManater::Instance().ShopBuyList;
    if (!bought) return;
    long long offer = 0;
    // Without this flag an empty or unreadable buyId would leave offer at 0 and match a bought id
    // of 0.
    const bool hasOffer = ExtensionString::TryParseInteger(buyId, offer);
    for (int id : *bought) {
        if (hasOffer && id == offer) {
            SetNotBuy();
            return;
        }
        // Each bought id ticks one unticked gift at most. With gifts 7 and 7, a single purchase of
        // 7 sets only the first flag; a second entry of 7 in the bought list is needed to set the
        // other.
        for (size_t i = 0; i < activityGiftId.size(); ++i)
            if (!isVipRoomGift[i] && activityGiftId[i] == id) {
                isVipRoomGift[i] = true;
                break;
            }
    }
    // The size check guards the two reads; gifts after the second have no effect.
    if (!isCurBuy && isVipRoomGift.size() >= 2 && isVipRoomGift[0] && isVipRoomGift[1]) SetNotBuy();
}

// Works in one direction only: no method here puts the buy button back.
void VipPurchaseInterface::SetNotBuy() {
    if (engine::RectTransform* owned = notBuyRt.Get()) owned->gameObject().SetActive(true);
    if (engine::Button* buy = buyButton.Get()) buy->gameObject().SetActive(false);
    isCurBuy = true;
}

void VipPurchaseInterface::OnCloseClick() {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) {
        hud->AudioPlay(false);
        if (UiMainInterface* view = hud->uiMainInterface.Get()) view->SelectMapSetCanvas(false);
    }
    engine::SceneObject::Destroy(&gameObject());
}
