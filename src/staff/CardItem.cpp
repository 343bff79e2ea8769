/*
 * Fills a card tile from the tables and the player's held card, and sends the request its button
 * offers. SetItemView goes from the front row to the card, sets the looks by star step, compares
 * the fragments held with the need, and leaves the result in state: 1 for a level raise, 2 for a
 * star raise, 0 for nothing. ShowLevel sends the request for that state and keeps it in prestate,
 * from which a later SetItemView with isLevel picks the effect to play. Effects end through
 * routines that run after a wait.
 */
#include "staff/CardItem.h"

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/assets/DocumentAsset.h"
#include "hud/EffectClip.h"
#include "hud/ServiceUpManage.h"
#include "staff/CardNextStep.h"
#include "staff/CardParticulars.h"
#include "staff/CardScreenHelper.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "core/GameConfigs.h"

ENGINE_COMPONENT(CardItem, FIELD(TypeBg), FIELD(Icon), FIELD(headline), FIELD(numericalHint), FIELD(needNum),
                 FIELD(needNum1), FIELD(LvButton), FIELD(buyButton), FIELD(scrollrt));

namespace {

constexpr char kScreen[] = "CardItem";
constexpr char kTimeIcon[] = "kp_icon_03_shijian";
constexpr char kGrey[] = "<color=#5A595D>";

using H = CardScreenHelper;

std::string Colour(const std::string& tag, const std::string& text) { return tag + text + "</color>"; }

// Copies the marks in their insertion order so that they can be compared later. An unset map and
// an empty one both give an empty list.
std::vector<std::pair<std::string, int>> Snapshot(const std::optional<InsertionOrderedMap<std::string, int>>& m) {
    std::vector<std::pair<std::string, int>> out;
    if (m)
        for (const auto& [k, v] : *m) out.emplace_back(k, v);
    return out;
}

// f over the need; a need of 0 asks for nothing, so the bar is full rather than undefined.
float Ratio(int f, float need) { return need == 0 ? 1.0f : static_cast<float>(f) / need; }

void SetSlider(engine::SceneObject* root, const std::string& path, float value) {
    if (auto* s = H::At<engine::Slider>(root, path, kScreen)) s->SetValue(value);
}

}  // namespace

void CardItem::Start() {
    engine::Ref<CardItem> self(this);
    if (engine::Button* b = LvButton.Get())
        lvListener_ = b->onClick.AddListener([self] {
            if (CardItem* t = self.Get()) t->ShowLevel();
        });
    if (engine::Button* b = buyButton.Get())
        buyListener_ = b->onClick.AddListener([self] {
            if (CardItem* t = self.Get()) t->ShowParticular();
        });
}

void CardItem::OnDestroy() {
    // A button may already be gone, or may never have got a listener; both are tested before
    // anything is removed.
    if (engine::Button* b = LvButton.Get(); b && lvListener_ >= 0) b->onClick.RemoveListener(lvListener_);
    if (engine::Button* b = buyButton.Get(); b && buyListener_ >= 0) b->onClick.RemoveListener(buyListener_);
    lvListener_ = buyListener_ = -1;
}

// Can be called again on the same tile, so it sets visibility both ways. It returns early when a
// needed row is absent, leaving the parts it has not reached as they were. isLevel says that the
// refresh follows a level or star raise.
void CardItem::SetItemView(const std::string& id, bool isLevel) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const RowData* front = tables.GetRow("CardFront", id);
    if (!front) {
        H::LogMissing(kScreen, "CardFront row " + id);
        return;
    }
    const bool chinese = H::Language() == "Chinese";
    const std::string lang = chinese ? "Chinese" : "English";
    const std::string name = tables.GetValue(front, "name_" + lang);
    // The id passed in names the front row; from here on the card is addressed by the card_id
    // found in it.
    m_cardid = tables.GetValue(front, "card_id");
    std::string effectName[3], effectPrefix[3], slotIcon[3];
    for (int k = 0; k < 3; ++k) {
        const std::string text = tables.GetValue(front, "des_attributes_" + lang + "_0" + std::to_string(k + 1));
        // The first part is the effect's name, shown as the hint; the second is the prefix put
        // before its value.
        effectName[k] = H::Part(text, 0);
        effectPrefix[k] = H::Part(text, 1);
        slotIcon[k] = tables.GetValue(front, "attributes_icon_0" + std::to_string(k + 1));
    }
    CardLv = H::LastHeld(m_cardid);
    const RowData* card = tables.GetRow("Card", m_cardid);
    if (!card) {
        H::LogMissing(kScreen, "Card row " + m_cardid);
        state = 0;
        return;
    }
    const std::string itemid = tables.GetValue(card, "itemid");
    auto& player = GlobalDataManater::Instance();
    // The marks are keyed by fragment item, not by card.
    const bool mark = player.CrutCardData && player.CrutCardData->contains(itemid);
    const auto groups = H::StarValueGroups(tables.GetValue(card, "effect"));
    const bool held = CardLv.has_value();
    // A card not held is presented with the figures of level 1 and star 1, so its need is the one
    // at level 1.
    const std::string L = held ? CardLv->level : "1";
    const std::string star = held ? CardLv->order : "1";
    const std::string needText = H::LevelNeed(tables.GetValue(card, "level"), L);
    const CardNextStep step = CardNextStep::Of(m_cardid, CardScreen::CollectionTile);
    const int f = step.fragmentsHeld;

    // Where the effects apply, by star step.
    auto area = [&](int k) {
        // For step 2 the column is effect_area_02 in Chinese and effect_area_English_02 otherwise.
        return tables.GetValue(front, (chinese ? "effect_area_0" : "effect_area_English_0") + std::to_string(k));
    };
    std::string areaText;
    // Areas add up with the star step: a card at star 2 shows the text of steps 1 and 2. A card
    // not held shows step 1 only.
    if (!held || star == "1") areaText = area(1);
    else if (star == "2") areaText = area(1) + area(2);
    else if (star == "3") areaText = area(1) + area(2) + area(3);
    if (areaText.find('#') != std::string::npos) {
        std::string spaced;
        // Puts a blank after each piece between '#' signs, the last one included: "A#B" gives "A "
        // in the first turn and "B " in the second, so "A B ".
        for (size_t start = 0;;) {
            const size_t hash = areaText.find('#', start);
            spaced += areaText.substr(start, hash == std::string::npos ? std::string::npos : hash - start) + " ";
            if (hash == std::string::npos) break;
            start = hash + 1;
        }
        areaText = spaced;
    }

    // Area icons.
    const std::string a = tables.GetValue(front, "area_icon_01"), b = tables.GetValue(front, "area_icon_02"),
                      c = tables.GetValue(front, "area_icon_03");
    // The first step may name two icons joined by '#'. Without the sign the whole text is the one
    // icon and the second stays empty.
    const bool aSplit = a.find('#') != std::string::npos;
    const std::string a0 = aSplit ? H::Part(a, 0) : a, a1 = aSplit ? H::Part(a, 1) : "";
    // There are three slots. The second step's icon goes between the two of the first: with "x#y"
    // and "z", star 1 shows x, y and star 2 shows x, z, y. At star 3 those three already fill the
    // slots, so the third step's icon appears only when the first step has a single icon or the
    // second step has none.
    std::string icons[3];
    if (!held || star == "1") icons[0] = a0, icons[1] = a1;
    else if (star == "2" && !b.empty()) icons[0] = a0, icons[1] = b, icons[2] = a1;
    else if (star == "2") icons[0] = a0, icons[1] = a1;
    else if (star == "3" && aSplit && !b.empty()) icons[0] = a0, icons[1] = b, icons[2] = a1;
    else if (star == "3" && aSplit) icons[0] = a0, icons[1] = a1, icons[2] = c;
    else if (star == "3" && !b.empty()) icons[0] = a0, icons[1] = b, icons[2] = c;
    else if (star == "3") icons[0] = a0, icons[1] = c;
    engine::SceneObject* head = headline.Get();
    for (int k = 0; k < 3; ++k) {
        const std::string slot = "littleIcon/Image" + std::to_string(k + 1);
        // Hides the whole slot when it has no icon, which also clears one left from an earlier
        // fill.
        H::SetActive(head, slot, !icons[k].empty(), kScreen);
        if (!icons[k].empty()) H::SetKapaiSprite(H::At<engine::Image>(head, slot + "/littleIcon", kScreen), icons[k]);
    }

    // Looks by star step.
    engine::SceneObject* rows = numericalHint.Get();
    std::string rowFrame[3], hintColour[3], fragmentIcon;
    // The digit appended to a slot's icon name picks its variant: 1 for a step reached, 2 or 3 for
    // one not reached at star 1 or star 2, and 5 for a card not held.
    int suffix[3];
    if (held) {
        H::SetKapaiSprite(Icon.Get(), tables.GetValue(front, "package_big_card_picture"));
        H::SetKapaiSprite(TypeBg.Get(), "kp_frame_01_dakapaidikuang0" + star);
        H::SetText(head, "earningsHint", Colour("<color=#5EFF44>", H::UiText("CardItemPermanent")), kScreen);
        // The frame of a reached row ends in the card's star digit, so all reached rows change
        // their look together when the star rises.
        const std::string reached = "kp_frame_02_yijihuoshuxingdikuang0" + star;
        if (star == "1") {
            rowFrame[0] = reached, rowFrame[1] = rowFrame[2] = "kp_frame_02_weijihuoshuxingdikuang01";
            suffix[0] = 1, suffix[1] = suffix[2] = 2;
            hintColour[0] = "<color=#0CBA10>", hintColour[1] = hintColour[2] = "<color=#14237f>";
            fragmentIcon = "kp_icon_07_suipian01";
        } else if (star == "2") {
            rowFrame[0] = rowFrame[1] = reached, rowFrame[2] = "kp_frame_02_weijihuoshuxingdikuang02";
            suffix[0] = suffix[1] = 1, suffix[2] = 3;
            hintColour[0] = "<color=#0CBA10>", hintColour[1] = "<color=#FD6A2A>", hintColour[2] = "<color=#3f1286>";
            fragmentIcon = "kp_icon_07_suipian02";
        } else {
            // Taken for star 3 and for any held step other than 1 or 2.
            rowFrame[0] = rowFrame[1] = rowFrame[2] = reached;
            suffix[0] = suffix[1] = suffix[2] = 1;
            hintColour[0] = "<color=#0CBA10>", hintColour[1] = "<color=#FD6A2A>", hintColour[2] = "<color=#14237F>";
            fragmentIcon = "kp_icon_07_suipian03";
        }
    } else {
        H::SetKapaiSprite(TypeBg.Get(), "kp_frame_01_dakapaidikuang04");
        H::SetKapaiSprite(Icon.Get(), tables.GetValue(front, "package_big_card_Gray_picture"));
        for (int k = 0; k < 3; ++k)
            rowFrame[k] = "kp_frame_02_yijihuoshuxingdikuang04", suffix[k] = 5, hintColour[k] = kGrey;
        H::SetText(head, "earningsHint", Colour("<color=#ffffff>", H::UiText("CardItemPermanent")), kScreen);
        fragmentIcon = "kp_icon_07_suipian04";
    }
    for (int k = 0; k < 3; ++k) {
        // The template counts its rows from 1, the arrays here from 0.
        const std::string item = "item_" + std::to_string(k + 1);
        H::SetKapaiSprite(H::At<engine::Image>(rows, item + "/back", kScreen), rowFrame[k]);
        H::SetKapaiSprite(H::At<engine::Image>(rows, item + "/icon", kScreen), slotIcon[k] + std::to_string(suffix[k]));
        H::SetText(rows, item + "/hint", Colour(hintColour[k], effectName[k]), kScreen);
    }
    for (const auto& indicator : {needNum, needNum1})
        H::SetKapaiSprite(H::At<engine::Image>(indicator.Get(), "Image", kScreen), fragmentIcon);

    // The level and promotion effect, and the mark of fragments just gained.
    if (isLevel && Icon) {
        // Effect 4 follows a star raise, effect 3 anything else. The choice rests on prestate, the
        // state at the time of the click, because state describes what the button offers next.
        if (engine::SceneObject* fx = PlayEffect(prestate == 2 ? 4 : 3, &Icon->transform())) {
            fx->transform().SetLocalPosition({0, -62, 0});
            StartRoutine(DestroyAfter(fx, 0.5));
        }
    }
    if (mark) {
        engine::SceneObject* fx = TypeBg ? PlayEffect(5, &TypeBg->transform()) : nullptr;
        // Cleared also without the effect, or the mark would outlive every tile.
        StartRoutine(ClearMarkAfter(fx, Snapshot(player.CrutCardData)));
    }

    H::SetText(head, "name", name, kScreen);
    H::SetText(head, "earningsName", areaText, kScreen);
    H::SetText(head, "numBG/num", held ? "LV." + CardLv->level : "", kScreen);
    H::SetActive(head, "numBG/Image", !held, kScreen);

    if (needText.empty()) {
        // Without the need of its level the tile cannot say what the card needs: it offers nothing.
        H::LogMissing(kScreen, "CardLevel row of card " + m_cardid + " at level " + L);
        // Without this a refilled tile could keep the state of its previous card, and ShowLevel
        // would send a request for it.
        state = 0;
        return;
    }
    const float need = ExtensionString::ToFloat(needText);
    const std::string fNeed = std::to_string(f) + "/" + needText;
    for (const auto& indicator : {needNum, needNum1}) {
        H::SetText(indicator.Get(), "num", fNeed, kScreen);
        SetSlider(indicator.Get(), "Slider", Ratio(f, need));
    }

    // The star step's cap and the star-up need.
    const RowData* cap = tables.GetRow("CardStar", {"group", tables.GetValue(card, "star"), "star", star});
    if (!cap) H::LogMissing(kScreen, "CardStar row of card " + m_cardid + " at star " + star);
    const std::string lvmaxText = tables.GetValue(cap, "lvmax");
    const std::string starNeedText = held ? tables.GetValue(cap, "count") : "";
    const int lvmax = ExtensionString::ToInt(lvmaxText);

    // Values: the unopened steps show their level-1 value.
    const int s = held ? ExtensionString::ToInt(star) : 0;
    const std::string value1 = H::ValueAt(groups[0], L);
    // The second effect opens at star 2 and the third at star 3. A card at star 2 and level 5
    // reads its first two values at level 5 and the third at level 1.
    const std::string value2 = H::ValueAt(groups[1], s >= 2 ? L : "1");
    const std::string value3 = H::ValueAt(groups[2], s >= 3 ? L : "1");
    if (groups[2].empty() || value3.empty())
        H::LogMissing(kScreen, "star-3 effect value of card " + m_cardid);
    // The third value is stored in hundredths of a percent and cut to a whole one: 1250 / 100
    // gives 12, shown as "12%".
    std::string text[3] = {effectPrefix[0] + value1, effectPrefix[1] + value2,
                           effectPrefix[2] + std::to_string(ExtensionString::ToInt(value3) / 100) + "%"};
    // A slot whose icon name contains the time icon's name gets the unit, so 5 reads "5 s". This
    // comes before the colouring, which puts the unit inside the colour tags.
    for (int k = 0; k < 3; ++k)
        if (slotIcon[k].find(kTimeIcon) != std::string::npos) text[k] += " s";

    // Both indicators are switched on first, since an earlier fill may have hidden either; the
    // branches below then hide what does not apply.
    H::SetActive(needNum.Get(), "", true, kScreen);
    H::SetActive(needNum1.Get(), "", true, kScreen);
    engine::Text* label = LvButton ? LvButton->GetComponentInChildren<engine::Text>(true) : nullptr;
    // A need of -1, the top level, is below any count from 0 up, so a card at the top takes the
    // other branch. Here, with too few fragments, the button offers nothing and needNum stays as
    // the indicator.
    if (static_cast<float>(f) < need) {
        state = 0;
        if (needNum1) needNum1->SetActive(false);
    } else {
        if (held) {
            // What the button offers is the shared rule; it offers nothing at the top level.
            state = step.request == CardNextStep::LevelRequest ? 1 : step.request == CardNextStep::StarRequest ? 2 : 0;
            // Below the cap the text already set, fragments against the level's need, stays. From
            // the cap on it is replaced by fragments against the star's need: with 12 held and a
            // star need of 20 it becomes "12/20". The label changes only when state agrees, so it
            // does not announce a request that would not be sent.
            if (ExtensionString::ToInt(CardLv->level) < lvmax) {
                if (label && state == 1) label->text = H::UiText("Upgrade");
            } else {
                const std::string starNeed = std::to_string(f) + "/" + starNeedText;
                for (const auto& indicator : {needNum, needNum1}) H::SetText(indicator.Get(), "num", starNeed, kScreen);
                if (label && state == 2) label->text = H::UiText("Promotion");
                if (ExtensionString::ToFloat(starNeedText) == -1) {
                    if (needNum1) needNum1->SetActive(false);
                } else if (needNum) {
                    needNum->SetActive(false);
                }
            }
        }
        if (lvmax == -1) {
            if (needNum1) needNum1->SetActive(false);
        } else if (needNum) {
            needNum->SetActive(false);
        }
    }

    // Steps not yet reached are coloured to match their row's hint, reached ones keep the text's
    // own colour, and a card not held is grey throughout.
    std::string shown[3];
    if (!held) {
        for (int k = 0; k < 3; ++k) shown[k] = Colour(kGrey, text[k]);
    } else if (star == "1") {
        shown[0] = text[0], shown[1] = Colour("<color=#14237f>", text[1]), shown[2] = Colour("<color=#14237f>", text[2]);
    } else if (star == "2") {
        shown[0] = text[0], shown[1] = text[1], shown[2] = Colour("<color=#3f1286>", text[2]);
    } else if (star == "3") {
        shown[0] = text[0], shown[1] = text[1], shown[2] = text[2];
    } else {
        // Any other star step leaves the number texts as they were.
        return;
    }
    for (int k = 0; k < 3; ++k) H::SetText(rows, "item_" + std::to_string(k + 1) + "/num", shown[k], kScreen);
}

// Sends what the last SetItemView decided. In state 0 no request leaves, yet prestate is still
// updated and the sound still plays.
void CardItem::ShowLevel() {
    if (state == 2) {
        if (SocketManager* socket = SocketManager::instance.Get()) socket->SendMsg({CardNextStep::StarRequest, m_cardid});
    } else if (state == 1) {
        if (SocketManager* socket = SocketManager::instance.Get()) socket->SendMsg({CardNextStep::LevelRequest, m_cardid});
    }
    // Kept because SetItemView works out state afresh when the tile is refilled.
    prestate = state;
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioPlay("uiCard_upgrate");
}

// Creates a new popup at each click and fills it with this tile's card. If the parent object is
// not found, the popup stays where it was created.
void CardItem::ShowParticular() {
    engine::SceneObject* parent = engine::SceneObject::Find("FunctionInterface");
    engine::SceneObject* made =
        Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("CardParticulars"));
    if (!made) {
        engine::Log::Error("CardItem: no template CardParticulars");
        return;
    }
    if (parent) made->transform().SetParent(&parent->transform(), false);
    if (CardParticulars* popup = made->GetComponent<CardParticulars>()) popup->SetItemView(m_cardid);
    else engine::Log::Error("CardItem: the template CardParticulars has no CardParticulars");
}

void CardItem::BackOnClick() { engine::SceneObject::Destroy(&gameObject()); }

// Returns null when the HUD, the template or the instance is not there, so callers must test the
// result. Nothing here ends the effect: whoever starts it also has to arrange its removal.
engine::SceneObject* CardItem::PlayEffect(int index, engine::Transform* parent) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    const ServiceUpManage::Template pre = hud ? hud->GetCardPre(index) : nullptr;
    if (!pre) {
        engine::Log::Info("CardItem: no card effect " + std::to_string(index));
        return nullptr;
    }
    engine::SceneObject* fx = pre->Instantiate(parent);
    if (!fx) return nullptr;
    engine::SceneObject* canvas = engine::SceneObject::Find("Canvas");
    // A template may bring its own EffectClip; one is added only when it has none. Either way it
    // receives this tile's scroll area and the canvas, which may be null.
    EffectClip* clip = fx->GetComponent<EffectClip>();
    if (!clip) clip = &fx->AddComponent<EffectClip>();
    clip->SetInit(scrollrt.Get(), canvas ? &canvas->transform() : nullptr);
    return fx;
}

// The effect is passed as a Ref by value, so the routine has its own copy across the wait and can
// tell whether the effect went away in the meantime, for instance with the tile.
engine::Routine CardItem::DestroyAfter(engine::Ref<engine::SceneObject> effect, double seconds) {
    co_yield engine::WaitRealSeconds{seconds};
    if (engine::SceneObject* fx = effect.Get()) engine::SceneObject::Destroy(fx);
}

engine::Routine CardItem::ClearMarkAfter(engine::Ref<engine::SceneObject> effect,
                                         std::vector<std::pair<std::string, int>> shown) {
    co_yield engine::WaitRealSeconds{3.0};
    if (engine::SceneObject* fx = effect.Get()) engine::SceneObject::Destroy(fx);
    // A newer gain arrived meanwhile: its mark stays for the tiles that show it.
    auto& marks = GlobalDataManater::Instance().CrutCardData;
    // If the marks held item 7 with 2 when the tile was filled and now hold it with 3, the lists
    // differ and the marks stay. When they are equal, reset drops the whole map, not just this
    // card's entry, so several tiles may wait on the same marks and the first to finish clears
    // them.
    if (marks && Snapshot(marks) == shown) marks.reset();
}
