/*
 * Fills one card tile from its card front row and opens the card's detail popup on a tap. Init
 * stores the row, the card id and the player's held card, and ShowProgress and the popup work from
 * these later. The fragment counts are read from the shared player data at each refresh, so
 * LevelUpReturn can bring the tile up to date without another Init.
 */
#include "staff/SpecialCard.h"

#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "hud/ServiceUpManage.h"
#include "staff/CardDetails.h"
#include "staff/CardNextStep.h"
#include "staff/CardScreenHelper.h"
#include "startup/assets/AssetManager.h"

ENGINE_COMPONENT(SpecialCard, FIELD(nameTex), FIELD(levelTex), FIELD(collectProgressTex), FIELD(roleIco),
                 FIELD(roleIcoButton));

void SpecialCard::Start() {
    engine::Ref<SpecialCard> self(this);
    if (engine::Button* b = roleIcoButton.Get())
        listener_ = b->onClick.AddListener([self] {
            if (SpecialCard* c = self.Get()) c->CardDetailsOnClick();
        });
}

void SpecialCard::OnDestroy() {
    // The button may already be gone, and -1 means that no listener was added.
    if (engine::Button* b = roleIcoButton.Get(); b && listener_ >= 0) b->onClick.RemoveListener(listener_);
    listener_ = -1;
}

void SpecialCard::Init(const RowData& rowData, bool isRayCastTarget) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    curRowData = rowData;
    if (engine::Text* t = nameTex.Get()) t->text = tables.GetValue(&rowData, "name_" + CardScreenHelper::Language());
    if (engine::Image* i = roleIco.Get()) i->raycastTarget = isRayCastTarget;
    cardId = tables.GetValue(&rowData, "card_id");
    // Empty when the player does not hold the card; the level text then keeps what it had, and
    // ShowProgress counts from level "0".
    cardData = CardNextStep::HeldCard(cardId);
    if (cardData)
        if (engine::Text* t = levelTex.Get()) t->text = cardData->level;
    const std::string item = tables.GetValue("Card", cardId, "itemid");
    const auto& fragments = GlobalDataManater::Instance().CardData;
    if (fragments && fragments->contains(item)) {
        ShowProgress();
        return;
    }
    // The fragment map is missing or has no entry for this item: the tile shows "0/0" and the icon
    // turns gray.
    if (engine::Text* t = collectProgressTex.Get()) t->text = "0/0";
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (engine::Image* i = roleIco.Get(); i && hud) i->material = hud->curUiGray;
}

void SpecialCard::ShowProgress() {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const std::string item = tables.GetValue("Card", cardId, "itemid");
    const auto& fragments = GlobalDataManater::Instance().CardData;
    const int* count = fragments ? fragments->get(item) : nullptr;
    if (!count) return;
    const std::string level = cardData ? cardData->level : "0";
    // The row is found by the group, which is the card's own "level" column in "Card", and by the
    // level reached. With 7 fragments and a "count" of 20 the text reads "7/20".
    const RowData* need =
        tables.GetRow("CardLevel", {"group", tables.GetValue("Card", cardId, "level"), "level", level});
    if (!need) CardScreenHelper::LogMissing("SpecialCard", "CardLevel row of card " + cardId + " at level " + level);
    if (engine::Text* t = collectProgressTex.Get())
        t->text = std::to_string(*count) + "/" + tables.GetValue(need, "count");
}

void SpecialCard::LevelUpReturn(const ::CardData& data) {
    // Data of another card leaves the level alone, but the progress is still refreshed. The new
    // level is stored first because ShowProgress picks the needed count by it.
    if (data.id == cardId) {
        cardData = data;
        if (engine::Text* t = levelTex.Get()) t->text = data.level;
    }
    ShowProgress();
}

void SpecialCard::CardDetailsOnClick() {
    // A popup made earlier is shown again as it is, without a second Init.
    if (engine::SceneObject* shown = cardDetailsGb.Get()) {
        shown->SetActive(true);
        return;
    }
    engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("cardDetails"));
    if (!made) {
        engine::Log::Error("SpecialCard: no template cardDetails");
        return;
    }
    cardDetailsGb = made;
    CardDetails* details = made->GetComponent<CardDetails>();
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    // The popup is registered and placed under the hud's pages before Init fills it.
    if (hud) {
        hud->CurCardDetails = details;
        if (engine::RectTransform* pages = hud->FunctionInterfaceTf.Get()) made->transform().SetParent(&pages->transform(), false);
    }
    if (!details) {
        engine::Log::Error("SpecialCard: the template cardDetails has no CardDetails");
        return;
    }
    if (curRowData) details->Init(*curRowData, this);
}
