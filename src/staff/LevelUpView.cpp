/*
 * Draws a raised card from the table rows and the player's held record, then returns to the detail
 * popup. SetItemView collects what both faces share into one Face, shows one of the two layouts
 * and hands its cards to FillCard, which picks frames, icons and colours by star step. BackOnClick
 * uses the id stored in extra to redraw the popup beneath before this view is destroyed.
 */
#include "staff/LevelUpView.h"

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "staff/CardParticulars.h"
#include "staff/CardScreenHelper.h"

ENGINE_COMPONENT(LevelUpView, FIELD(SinglecardObj), FIELD(DoublecardObj), FIELD(BackBtn));

namespace {

constexpr char kScreen[] = "LevelUpView";
using H = CardScreenHelper;

// Wraps the text in a rich text colour tag; hex carries its own leading "#".
std::string Colour(const char* hex, const std::string& text) {
    return std::string("<color=") + hex + ">" + text + "</color>";
}

}  // namespace

// Table texts and sprite stems gathered once, so the left and right cards of a star-up differ only
// by the star passed to FillCard.
struct LevelUpView::Face {
    std::string name, picture, level;
    std::string icon[3], des[3], value[3];
};

// The listener holds a Ref and looks the view up on each click, so a click after the view has gone
// does nothing.
void LevelUpView::Start() {
    engine::Ref<LevelUpView> self(this);
    if (engine::Button* b = BackBtn.Get())
        backListener_ = b->onClick.AddListener([self] {
            if (LevelUpView* v = self.Get()) v->BackOnClick();
        });
}

// A listener id of -1 means none was added, which is the case when BackBtn is unset.
void LevelUpView::OnDestroy() {
    if (engine::Button* b = BackBtn.Get(); b && backListener_ >= 0) b->onClick.RemoveListener(backListener_);
    backListener_ = -1;
    CardLv.reset();
}

void LevelUpView::SetItemView(const std::string& goodsId, bool up) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    // Stored before any lookup, so the back button can still redraw the popup for this id when the
    // row is missing and the view stays unfilled.
    extra = goodsId;
    const RowData* front = tables.GetRow("CardFront", goodsId);
    if (!front) {
        H::LogMissing(kScreen, "CardFront row " + goodsId);
        return;
    }
    Face face;
    face.name = tables.GetValue(front, "name_English");
    face.picture = tables.GetValue(front, "package_big_card_picture");
    const std::string cardId = tables.GetValue(front, "card_id");
    const RowData* card = tables.GetRow("Card", cardId);
    // A missing Card row is only logged: name and picture come from the CardFront row, and the
    // effect group is then left empty.
    if (!card) H::LogMissing(kScreen, "Card row " + cardId);
    // The effect rows hang off the card's effect group ("level" names its level group).
    const std::string group = card ? tables.GetValue(card, "effect") : std::string();

    CardLv = H::LastHeld(cardId);
    // A card the player does not hold is drawn at level 1 and star step 1.
    face.level = CardLv ? CardLv->level : "1";
    const int star = CardLv ? ExtensionString::ToInt(CardLv->order) : 1;

    const auto groups = H::StarValueGroups(group);
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        // The three effects share the card's level but each reads its own value group.
        face.value[k] = H::ValueAt(groups[k], face.level);
        face.icon[k] = tables.GetValue(front, "attributes_icon_0" + n);
        face.des[k] = tables.GetValue(front, "des_attributes_English_0" + n);
    }

    // Both layouts are hidden first, so a repeated call with the other value of up can't leave two
    // showing.
    if (engine::SceneObject* o = SinglecardObj.Get()) o->SetActive(false);
    if (engine::SceneObject* o = DoublecardObj.Get()) o->SetActive(false);
    engine::SceneObject* shown = up ? SinglecardObj.Get() : DoublecardObj.Get();
    if (!shown) {
        H::LogMissing(kScreen, up ? "SinglecardObj" : "DoublecardObj");
        return;
    }
    shown->SetActive(true);

    if (up) {
        engine::SceneObject* one = H::Object(shown, "CardItem", kScreen);
        FillCard(one, star, face, false);
        // At star step 1 the second effect is still locked, and this extra icon is hidden with it.
        if (star == 1) H::SetActive(one, "numericalHint/item_2/icon1", false, kScreen);
        H::SetText(shown, "LevelUp/hint/lastLv", "LV." + face.level, kScreen);
        // The held record's level is the lower of the two shown: a level of "7" gives "LV.7" and
        // "LV.8".
        H::SetText(shown, "LevelUp/hint/level", "LV." + std::to_string(ExtensionString::ToInt(face.level) + 1), kScreen);
    } else {
        FillCard(H::Object(shown, "CardItemL", kScreen), star, face, false);
        // The right card is one step ahead: star 1 gives cards 1 and 2, star 2 gives 2 and 3. At
        // star 3 the right card would be step 4, which has no effect rows, so only its head is
        // drawn.
        FillCard(H::Object(shown, "CardItemR", kScreen), star + 1, face, star == 3);
    }
}

// Draws one card at the given star step. A null card is skipped, so one missing side doesn't stop
// the other from being filled.
void LevelUpView::FillCard(engine::SceneObject* card, int star, const Face& face, bool headOnly) const {
    if (!card) return;
    // A three-star card has no next step: its right card shows the top frame and keeps its rows.
    const std::string frame = headOnly ? "kp_frame_01_dakapaidikuang04" : "kp_frame_01_dakapaidikuang0" + std::to_string(star);
    H::SetKapaiSprite(H::At<engine::Image>(card, "icoTypeBg", kScreen), frame);
    H::SetKapaiSprite(H::At<engine::Image>(card, "Icon", kScreen), face.picture);
    H::SetText(card, "headline/name", face.name, kScreen);
    H::SetText(card, "headline/numBG/num", face.level, kScreen);
    // Past this point star is part of sprite names and chooses the rows, so values outside 1 to 3
    // stop here with the head already drawn.
    if (headOnly || star < 1 || star > 3) return;

    const std::string active = "kp_frame_02_yijihuoshuxingdikuang0" + std::to_string(star);
    struct Row {
        std::string back, hint, icon, num;
    };
    Row rows[3];
    // The first effect is active at every step; its icon is the stem's active one, like the
    // others' (the bare stem names no sprite of the card atlas).
    rows[0] = {active, Colour("#5EFF44", face.des[0]), face.icon[0] + "1", face.value[0]};
    // Each star step activates one more effect. Active rows use the "yijihuo" back and icon suffix
    // 1; locked rows use the "weijihuo" back, a suffix that depends on the step (2 at star 1, 3 at
    // star 2), and a coloured value as well as a coloured hint.
    if (star == 1) {
        rows[1] = {"kp_frame_02_weijihuoshuxingdikuang01", Colour("#14237f", face.des[1]), face.icon[1] + "2",
                   Colour("#14237f", face.value[1])};
        rows[2] = {"kp_frame_02_weijihuoshuxingdikuang01", Colour("#14237f", face.des[2]), face.icon[2] + "2",
                   Colour("#14237f", face.value[2])};
    } else if (star == 2) {
        rows[1] = {active, Colour("#FD6A2A", face.des[1]), face.icon[1] + "1", face.value[1]};
        rows[2] = {"kp_frame_02_weijihuoshuxingdikuang02", Colour("#3f1286", face.des[2]), face.icon[2] + "3",
                   Colour("#3f1286", face.value[2])};
    } else {
        rows[1] = {active, Colour("#FD6A2A", face.des[1]), face.icon[1] + "1", face.value[1]};
        rows[2] = {active, Colour("#14237f", face.des[2]), face.icon[2] + "1", face.value[2]};
    }
    // Rows count from 0 but the scene nodes from 1, so rows[0] fills item_1.
    for (int k = 0; k < 3; ++k) {
        const std::string item = "numericalHint/item_" + std::to_string(k + 1) + "/";
        H::SetKapaiSprite(H::At<engine::Image>(card, item + "back", kScreen), rows[k].back);
        H::SetText(card, item + "hint", rows[k].hint, kScreen);
        H::SetKapaiSprite(H::At<engine::Image>(card, item + "icon", kScreen), rows[k].icon);
        H::SetText(card, item + "num", rows[k].num, kScreen);
    }
}

// The popup is found by its scene name and may be absent; the view closes either way.
void LevelUpView::BackOnClick() {
    if (engine::SceneObject* popup = engine::SceneObject::Find("CardParticulars(Clone)"))
        if (CardParticulars* p = popup->GetComponent<CardParticulars>()) p->SetItemView(extra);
    engine::SceneObject::Destroy(&gameObject());
}
