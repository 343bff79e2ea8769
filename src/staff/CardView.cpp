/*
 * Builds the scrolling collection of card tiles and keeps a map from card front id to tile, so
 * that a single tile can be redrawn later. Start binds the buttons, draws the title, moves the
 * player panel in depth, makes the tiles and then announces the first opening to the tutorial.
 * SetItem uses the map to refresh one tile, and the two click handlers destroy the page.
 */
#include "staff/CardView.h"

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "staff/CardItem.h"
#include "staff/CardScreenHelper.h"
#include "startup/assets/AssetManager.h"

ENGINE_COMPONENT(CardView, FIELD(BackBtn), FIELD(GetDebris), FIELD(title), FIELD(ItemParent), FIELD(rectTransRt),
                 FIELD(shopBuyingscrollView));

namespace {

// Used both as the default of a missing preference and as the value compared against, so a key
// that was never written counts as not yet done.
constexpr char kUnset[] = "ss";
constexpr char kSet[] = "CCool";

}  // namespace

void CardView::Start() {
    engine::Ref<CardView> self(this);
    if (engine::Button* b = BackBtn.Get())
        backListener_ = b->onClick.AddListener([self] {
            if (CardView* v = self.Get()) v->BackOnClick();
        });
    if (engine::Button* b = GetDebris.Get())
        debrisListener_ = b->onClick.AddListener([self] {
            if (CardView* v = self.Get()) v->GetDebrisOnClick();
        });
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (engine::Image* t = title.Get()) {
        if (CardScreenHelper::Language() == "Chinese") CardScreenHelper::SetKapaiSprite(t, "kp_text_01_duchangteyuerenyuan");
        else if (hud)
            if (auto sprite = hud->GetLanguageSprite("cardTitle")) t->sprite = sprite;
    }
    // The player panel stays at this depth while the page is open; BackOnClick puts it back to 0.
    SetPlayerPanelZ(-200);
    if (engine::Button* b = GetDebris.Get())
        if (engine::Transform* label = b->transform().Find("Text"))
            if (auto* text = label->gameObject().GetComponent<engine::Text>())
                text->text = CardScreenHelper::UiText("CardFragments");
    SetItemView();
    // The preference is written before the message goes out, so later openings find it set and do
    // not start the tutorial step again.
    if (engine::Prefs::GetString("OpenCardView", kUnset) == kUnset) {
        engine::Prefs::SetString("OpenCardView", kSet);
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialOpenCardPage);
    }
}

void CardView::OnDestroy() {
    if (engine::Button* b = BackBtn.Get(); b && backListener_ >= 0) b->onClick.RemoveListener(backListener_);
    if (engine::Button* b = GetDebris.Get(); b && debrisListener_ >= 0) b->onClick.RemoveListener(debrisListener_);
    backListener_ = debrisListener_ = -1;
}

// Adds tiles without removing earlier ones. Start calls it once; a second call would put another
// set under the same parent.
void CardView::SetItemView() {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const TableData* fronts = tables.GetTable("CardFront");
    engine::RectTransform* parent = ItemParent.Get();
    if (!fronts || !parent) {
        engine::Log::Error("CardView: no CardFront table or no tile parent; no tiles");
        return;
    }
    for (size_t k = 0; k < fronts->rowList.size(); ++k) {
        const RowData& row = fronts->rowList[k];
        // A row gets a tile only when its code_id equals its position counted from 1. The row at
        // index 4 needs code_id 5; with 7 it is logged and skipped.
        if (ExtensionString::ToInt(tables.GetValue(&row, "code_id")) != static_cast<int>(k + 1)) {
            engine::Log::Info("CardView: card front row " + row.id + " is not at its place; no tile");
            continue;
        }
        engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("CardItem"));
        if (!made) {
            engine::Log::Error("CardView: no template CardItem");
            // Without the template no further row could get a tile either, so the loop ends here.
            return;
        }
        made->transform().SetParent(&parent->transform(), false);
        CardItem* tile = made->GetComponent<CardItem>();
        if (!tile) {
            engine::Log::Error("CardView: the template CardItem has no CardItem");
            continue;
        }
        // The scroll area is handed over and the tile registered before its first drawing.
        tile->scrollrt = rectTransRt.Get();
        tiles_[row.id] = tile;
        tile->SetItemView(row.id, false);
    }
}

void CardView::SetItem(const std::string& s, bool islevel) {
    engine::Ref<CardItem>* tile = tiles_.get(s);
    if (!tile) return;
    // The map holds Refs, so a tile that has been destroyed in the meantime is skipped.
    if (CardItem* t = tile->Get()) t->SetItemView(s, islevel);
}

void CardView::BackOnClick() {
    SetPlayerPanelZ(0);
    engine::SceneObject::Destroy(&gameObject());
}

// Leads to the card shop. The first visit also fires the tutorial message, guarded by a preference
// in the same way as the first opening of the page.
void CardView::GetDebrisOnClick() {
    if (engine::Prefs::GetString("OpenCardShop", kUnset) == kUnset) {
        engine::Prefs::SetString("OpenCardShop", kSet);
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialOpenCardShop);
    }
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->CardToShop();
    engine::SceneObject::Destroy(&gameObject());
}

void CardView::SetPlayerPanelZ(float z) {
    engine::SceneObject* panel = engine::SceneObject::Find("UiMainInterface/PlayerInformation");
    if (!panel) return;
    // Position is read, changed in z and written back, so x and y keep their values.
    engine::Vector3 p = panel->transform().LocalPosition();
    p.z = z;
    panel->transform().SetLocalPosition(p);
}
