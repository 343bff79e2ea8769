/*
 * Runs the popup for one card and asks the server to raise its level. Init stores the card's row
 * and passes it to the large face; Start then reads the quality from that row, so Init has to come
 * first for the quality to count. LevelUpReturn passes the raised card on to the large face and to
 * the tile behind the popup.
 */
#include "staff/CardDetails.h"

#include "core/ExtensionString.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "staff/CardNextStep.h"
#include "staff/SpecialCard.h"
#include "startup/net/SocketManager.h"

ENGINE_COMPONENT(CardDetails, FIELD(curSpecialCard), FIELD(attributeRt), FIELD(AutomaticIndentationRt),
                 FIELD(levelUpButton), FIELD(curLevel));

namespace {

engine::RectTransform* ChildRect(engine::Transform* parent, int index) {
    if (!parent || parent->ChildCount() <= index) return nullptr;
    return parent->GetChild(index)->gameObject().GetComponent<engine::RectTransform>();
}

}  // namespace

void CardDetails::Start() {
    // The rows come from the template, which sets them after the component is made.
    effectRt.clear();
    addEffectRt.clear();
    for (const auto& row : attributeRt) {
        // An entry is added even when a row or child is absent, so index k means the same row in
        // all three lists.
        engine::RectTransform* effect = row ? ChildRect(&row->transform(), 1) : nullptr;
        effectRt.emplace_back(effect);
        addEffectRt.emplace_back(effect ? ChildRect(&effect->transform(), 2) : nullptr);
    }
    const std::string quality =
        curRowData ? Manager::ExcelDataHelper::Instance().GetValue(&*curRowData, "card_quality") : "";
    const int q = ExtensionString::ToInt(quality);
    // Quality 1 keeps one row, 2 keeps two and anything else four. With four rows and quality 2,
    // rows 2 and 3 are hidden.
    const int shown = q == 1 ? 1 : q == 2 ? 2 : 4;
    for (int k = shown; k < static_cast<int>(attributeRt.size()); ++k)
        if (engine::RectTransform* row = attributeRt[k].Get()) row->gameObject().SetActive(false);
    for (const auto& rt : effectRt)
        if (engine::RectTransform* r = rt.Get()) engine::Layout::RebuildNow(*r);
    if (engine::RectTransform* r = AutomaticIndentationRt.Get()) engine::Layout::RebuildNow(*r);

    // The listeners keep a Ref and test it at each click instead of relying on a bare pointer to
    // the popup.
    engine::Ref<CardDetails> self(this);
    escButton = gameObject().GetComponent<engine::Button>();
    if (engine::Button* b = escButton.Get())
        escListener_ = b->onClick.AddListener([self] {
            if (CardDetails* d = self.Get()) d->EscOnClick();
        });
    if (engine::Button* b = levelUpButton.Get())
        levelListener_ = b->onClick.AddListener([self] {
            if (CardDetails* d = self.Get()) d->LevelUpOnClick();
        });
}

void CardDetails::OnDestroy() {
    if (engine::Button* b = escButton.Get(); b && escListener_ >= 0) b->onClick.RemoveListener(escListener_);
    if (engine::Button* b = levelUpButton.Get(); b && levelListener_ >= 0) b->onClick.RemoveListener(levelListener_);
    // -1 marks a listener as not registered, so a second call would remove nothing.
    escListener_ = levelListener_ = -1;
}

void CardDetails::Init(const RowData& rowData, SpecialCard* cardScr) {
    curRowData = rowData;
    smallCard = cardScr;
    if (SpecialCard* large = curSpecialCard.Get()) large->Init(rowData, false);
    else engine::Log::Error("CardDetails: no large card face");
}

void CardDetails::LevelUpOnClick() {
    SpecialCard* large = curSpecialCard.Get();
    SocketManager* socket = SocketManager::instance.Get();
    if (!large || !socket) return;
    // This popup offers the level raise only, whatever the card's figures.
    socket->SendMsg({CardNextStep::Of(large->cardId, CardScreen::SpecialStaffPopup).request, large->cardId});
}

void CardDetails::EscOnClick() { gameObject().SetActive(false); }

void CardDetails::LevelUpReturn(const ::CardData& data) {
    // The two faces are updated independently: either may be gone without stopping the other.
    if (SpecialCard* large = curSpecialCard.Get()) large->LevelUpReturn(data);
    if (SpecialCard* tile = smallCard.Get()) tile->LevelUpReturn(data);
}

void CardDetails::SetAttributeOpen(int iIndex) {
    if (iIndex < 0 || iIndex >= static_cast<int>(attributeRt.size())) return;
    if (engine::RectTransform* row = attributeRt[iIndex].Get()) row->gameObject().SetActive(true);
}
