/*
 * Fills the card popup from the static tables and the player's held record, and sends the request
 * for the card's next step. SetItemView does the drawing in one pass: the front row gives texts
 * and pictures, the held record gives level and star, and the step data decides what the button
 * offers. It leaves its result in fields that the click handlers read later: Upgrade picks the
 * request sent by PromotionOnClick, and extra tells BackOnClick which tile to redraw. Start
 * attaches the handlers and OnDestroy takes them off again.
 */
#include "staff/CardParticulars.h"

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "staff/CardNextStep.h"
#include "staff/CardScreenHelper.h"
#include "staff/CardView.h"
#include "startup/net/SocketManager.h"

ENGINE_COMPONENT(CardParticulars, FIELD(card_dataObject), FIELD(down_dataObject), FIELD(title), FIELD(BackBtn),
                 FIELD(PromotionButton));

namespace {

constexpr char kScreen[] = "CardParticulars";
constexpr char kGrey[] = "<color=#5A595D>";
using H = CardScreenHelper;

std::string Colour(const std::string& tag, const std::string& text) { return tag + text + "</color>"; }

// Turns '#' into spaces and also ends the result with one, so "A#B" becomes "A B " and the next
// area name can be appended directly. Text without '#' comes back unchanged, with no space added.
std::string Spaced(const std::string& text) {
    if (text.find('#') == std::string::npos) return text;
    std::string out;
    for (size_t start = 0;;) {
        const size_t hash = text.find('#', start);
        out += text.substr(start, hash == std::string::npos ? std::string::npos : hash - start) + " ";
        if (hash == std::string::npos) return out;
        start = hash + 1;
    }
}

}  // namespace

void CardParticulars::Start() {
    // The listeners hold a Ref and test it on each click, so a click that arrives after the popup
    // is gone does nothing.
    engine::Ref<CardParticulars> self(this);
    if (engine::Button* b = BackBtn.Get())
        backListener_ = b->onClick.AddListener([self] {
            if (CardParticulars* p = self.Get()) p->BackOnClick();
        });
    if (engine::Button* b = PromotionButton.Get())
        promotionListener_ = b->onClick.AddListener([self] {
            if (CardParticulars* p = self.Get()) p->PromotionOnClick();
        });
}

void CardParticulars::OnDestroy() {
    // An index of -1 means that no listener was added. Both indexes go back to -1 afterwards, so a
    // repeated call removes nothing twice.
    if (engine::Button* b = BackBtn.Get(); b && backListener_ >= 0) b->onClick.RemoveListener(backListener_);
    if (engine::Button* b = PromotionButton.Get(); b && promotionListener_ >= 0)
        b->onClick.RemoveListener(promotionListener_);
    backListener_ = promotionListener_ = -1;
}

void CardParticulars::SetItemView(const std::string& goodsId) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    // Stored before any lookup, so BackOnClick has the id even when the front row is missing and
    // the drawing stops here.
    extra = goodsId;
    const RowData* front = tables.GetRow("CardFront", goodsId);
    if (!front) {
        H::LogMissing(kScreen, "CardFront row " + goodsId);
        return;
    }
    const bool chinese = H::Language() == "Chinese";
    const std::string lang = chinese ? "Chinese" : "English";
    const std::string name = tables.GetValue(front, "name_" + lang);
    const std::string description = tables.GetValue(front, "dec_" + lang);
    cardid = tables.GetValue(front, "card_id");
    // Each attribute text holds the effect's name before the first '#' and the prefix of its value
    // after it; the arrays are indexed by star step minus one.
    std::string effectName[3], effectPrefix[3], slotIcon[3], area[3];
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        const std::string text = tables.GetValue(front, "des_attributes_" + lang + "_0" + n);
        effectName[k] = H::Part(text, 0);
        effectPrefix[k] = H::Part(text, 1);
        slotIcon[k] = tables.GetValue(front, "attributes_icon_0" + n);
        area[k] = tables.GetValue(front, (chinese ? "effect_area_0" : "effect_area_English_0") + n);
    }
    area[0] = Spaced(area[0]);

    // The newest held record decides everything below. Without one, level "1" and star "1" stand
    // in, so the tables still yield the figures of a card at its start.
    CardLv = H::LastHeld(cardid);
    const RowData* card = tables.GetRow("Card", cardid);
    if (!card) {
        H::LogMissing(kScreen, "Card row " + cardid);
        return;
    }
    const bool held = CardLv.has_value();
    const std::string L = held ? CardLv->level : "1";
    const std::string star = held ? CardLv->order : "1";
    const CardNextStep step = CardNextStep::Of(cardid, CardScreen::CollectionPopup);
    const int f = step.fragmentsHeld;
    const std::string needText = H::LevelNeed(tables.GetValue(card, "level"), L);
    const auto groups = H::StarValueGroups(tables.GetValue(card, "effect"));
    if (!tables.GetRow("CardStar", {"group", tables.GetValue(card, "star"), "star", star}))
        H::LogMissing(kScreen, "CardStar row of card " + cardid + " at star " + star);
    const int lvmax = step.levelCap;

    // A step that is not yet reached previews its level 1 value. A held card at level 7 and star 2
    // reads steps one and two at level 7 but step three at level 1; a card not held has s = 0 and
    // reads all three at level 1.
    const int s = held ? ExtensionString::ToInt(star) : 0;
    const std::string value1 = H::ValueAt(groups[0], L);
    const std::string value2 = H::ValueAt(groups[1], s >= 2 ? L : "1");
    const std::string value3 = H::ValueAt(groups[2], s >= 3 ? L : "1");
    if (groups[2].empty() || value3.empty()) H::LogMissing(kScreen, "star-3 effect value of card " + cardid);
    // The third value is stored in hundredths of a percent and divided as an integer, so 1550
    // shows as "15%" and the remainder is dropped.
    std::string text[3] = {effectPrefix[0] + value1, effectPrefix[1] + value2,
                           effectPrefix[2] + std::to_string(ExtensionString::ToInt(value3) / 100) + "%"};
    // The unit is chosen by the name of the slot's icon, not by the effect row, so a renamed icon
    // in the table would lose its " s".
    for (int k = 0; k < 3; ++k)
        if (slotIcon[k].find("kp_icon_03_shijian") != std::string::npos) text[k] += " s";

    // At level 4 with a cap of 5 the button raises the level; at level 5 it asks for the star-up.
    // For a card not held the flag keeps its former value, which starts as true.
    if (held) Upgrade = ExtensionString::ToInt(CardLv->level) < lvmax;

    // Effect rows: active or locked by star step.
    engine::SceneObject* rows = down_dataObject.Get();
    // The areas add up: row two lists the first and second area, row three lists all three.
    const std::string areas[3] = {area[0], area[0] + area[1], area[0] + area[1] + area[2]};
    // How one effect row is drawn. With set false the row is skipped, and its pictures and texts
    // stay as they were.
    struct Look {
        bool active = false;
        std::string activateTag, activateKey, hintTag;
        bool set = true;
    };
    Look looks[3];
    const Look locked1{false, kGrey, "cardInactivated", kGrey};
    const Look locked2{false, kGrey, "cardunEMlocked", kGrey};
    const Look locked3{false, kGrey, "cardunLMlocked", kGrey};
    const Look unchanged{false, "", "", "", false};
    if (!held) {
        looks[0] = locked1, looks[1] = locked2, looks[2] = locked3;
    } else {
        // The first row is active for any held card. Rows two and three follow the star, and a
        // star other than "1", "2" or "3" leaves them untouched.
        looks[0] = {true, "<color=#49C7FC>", "cardActivated", "<color=#5EFF44>"};
        const Look active2{true, "<color=#ffffff>", "cardunEMlocked", "<color=#FD6A2A>"};
        const Look active3{true, "<color=#ffffff>", "cardunLMlocked", "<color=#5EFF44>"};
        if (star == "1") looks[1] = locked2, looks[2] = locked3;
        else if (star == "2") looks[1] = active2, looks[2] = locked3;
        else if (star == "3") looks[1] = active2, looks[2] = active3;
        else looks[1] = looks[2] = unchanged;
    }
    for (int k = 0; k < 3; ++k) {
        const Look& look = looks[k];
        if (!look.set) continue;
        const std::string item = "item_" + std::to_string(k + 1);
        const std::string plain = look.active ? "<color=#FFFFFF>" : kGrey;
        const std::string numTag = look.active ? "<color=#ffffff>" : kGrey;
        H::SetKapaiSprite(H::At<engine::Image>(rows, item + "/Image", kScreen),
                          look.active ? "kp_icon_04_jihuozhuangshi01" : "kp_icon_04_jihuozhuangshi02");
        H::SetKapaiSprite(H::At<engine::Image>(rows, item + "/back", kScreen),
                          look.active ? "kp_frame_02_yijihuoshuxingdikuang05" : "kp_frame_02_weijihuoshuxingdikuang05");
        // The table holds the icon name without its ending; "1" selects the active picture and "5"
        // the locked one.
        H::SetKapaiSprite(H::At<engine::Image>(rows, item + "/icon", kScreen), slotIcon[k] + (look.active ? "1" : "5"));
        H::SetText(rows, item + "/activate", Colour(look.activateTag, H::UiText(look.activateKey)), kScreen);
        H::SetText(rows, item + "/area", Colour(plain, areas[k]), kScreen);
        H::SetText(rows, item + "/hint", Colour(look.hintTag, effectName[k]), kScreen);
        H::SetText(rows, item + "/num", Colour(numTag, text[k]), kScreen);
    }

    // The upper card area.
    engine::SceneObject* upper = card_dataObject.Get();
    // The star is part of the frame's name, so star "2" takes the frame ending in "02". A card not
    // held uses the frame of star one.
    H::SetKapaiSprite(H::At<engine::Image>(upper, "bg", kScreen),
                      held ? "kp_frame_01_xiaokapaidikuang0" + star : "kp_frame_01_xiaokapaidikuang01");
    H::SetKapaiSprite(H::At<engine::Image>(upper, "icoTypeBg", kScreen),
                      tables.GetValue(front, held ? "package_small_card_picture" : "package_small_card_Gray_picture"));
    H::SetText(upper, "name", name, kScreen);
    H::SetText(upper, "hint", description, kScreen);
    H::SetText(upper, "lv", "LV." + (held ? CardLv->level : std::string("1")), kScreen);
    std::string quality;
    if (!held) quality = Colour(kGrey, H::UiText("cardExcellent"));
    else if (star == "1") quality = Colour("<color=#6D92F9>", H::UiText("cardExcellent"));
    else if (star == "2") quality = Colour("<color=#9149fc>", H::UiText("cardElite"));
    else if (star == "3") quality = Colour("<color=#feb502>", H::UiText("cardLegend"));
    H::SetText(upper, "quality", quality, kScreen);

    // The action's look.
    engine::Text* label = PromotionButton ? PromotionButton->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (label) label->text = H::UiText(Upgrade ? "Upgrade" : "Promotion");
    // The Chinese title comes from the card atlas and the other languages from the HUD. The size
    // is reset after either, because the pictures may differ in size.
    if (engine::Image* t = title ? title->GetComponent<engine::Image>() : nullptr) {
        ServiceUpManage* hud = ServiceUpManage::instance.Get();
        if (chinese) H::SetKapaiSprite(t, "kp_text_02_renyuanxiangqing");
        else if (hud)
            if (auto sprite = hud->GetLanguageSprite(Upgrade ? "cardUpgrade" : "cardPromotion")) t->sprite = sprite;
        t->SetNativeSize();
    }
    engine::Image* buttonImage = PromotionButton ? PromotionButton->GetComponent<engine::Image>() : nullptr;
    // This sets the look of an enabled button. The need check below may still replace it with the
    // grey one, so it has to run first.
    H::SetKapaiSprite(buttonImage, Upgrade ? "kpxt_dt01_common_btn_lanse" : "hongse");
    H::SetKapaiSprite(H::At<engine::Image>(upper, "Slider/Fill Area/Fill", kScreen),
                      Upgrade ? "kp_progress_01_shengji" : "kp_progress_01_jinsheng");
    H::SetKapaiSprite(H::At<engine::Image>(upper, "Slider/Background", kScreen), "kp_progress_01_jindutiaodikuang");

    // Without a need there is no ratio to compute. The button is locked and the method ends here,
    // leaving the slider and the count text as they were.
    if (needText.empty()) {
        H::LogMissing(kScreen, "CardLevel row of card " + cardid + " at level " + L);
        if (PromotionButton) PromotionButton->interactable = false;
        H::SetKapaiSprite(buttonImage, "kpxt_dt01_common_btn_huise");
        return;
    }
    const float need = ExtensionString::ToFloat(needText);
    // A need of 0 asks for nothing: the bar is full rather than undefined.
    const float ratio = need == 0 ? 1.0f : static_cast<float>(f) / need;
    // With 3 fragments and a need of 5 the ratio is 0.6, so the button is locked and grey. With 7
    // it is 1.4, the button is enabled and the text reads "7/5".
    if (PromotionButton) PromotionButton->interactable = ratio >= 1;
    if (ratio < 1) H::SetKapaiSprite(buttonImage, "kpxt_dt01_common_btn_huise");
    if (auto* slider = H::At<engine::Slider>(upper, "Slider", kScreen)) slider->SetValue(ratio);
    H::SetText(upper, "num", std::to_string(f) + "/" + needText, kScreen);
}

void CardParticulars::PromotionOnClick() {
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) return;
    // Nothing changes locally: the card's level and star stay as drawn until the popup is filled
    // again. Without a socket the click is dropped silently.
    socket->SendMsg({Upgrade ? CardNextStep::LevelRequest : CardNextStep::StarRequest, cardid});
}

void CardParticulars::BackOnClick() {
    // The collection page is found by the name of its instance. Its tile is redrawn before the
    // popup goes, since the card may have changed while the popup was open.
    if (engine::SceneObject* page = engine::SceneObject::Find("CardView(Clone)"))
        if (CardView* view = page->GetComponent<CardView>()) view->SetItem(extra, false);
    engine::SceneObject::Destroy(&gameObject());
}
