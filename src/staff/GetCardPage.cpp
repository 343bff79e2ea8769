/*
 * Shows the cards a player has just received. DoGetCardAnim reads item ids and counts from JSON
 * and starts Reveal, which builds hidden tiles, flies one letter to each and then opens the
 * letters in turn. The mask over the page is one button with two uses: during the reveal it skips
 * to the end, afterwards it closes the page. Closing flies an effect to the card button, lights
 * that button's dot if a card can be raised, and destroys the page. The tiles and letters are
 * matched by index.
 */
#include "staff/GetCardPage.h"

#include <nlohmann/json.hpp>

#include "core/AudioMannager.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "shop/Shop.h"
#include "staff/CardScreenHelper.h"
#include "startup/assets/AssetManager.h"

ENGINE_COMPONENT(GetCardPage);

namespace {

constexpr char kScreen[] = "GetCardPage";
constexpr char kQuickenTips[] = "MainUI/QuickenTipsText";
constexpr char kCloseTips[] = "MainUI/CloseTipsText";

using Tables = Manager::ExcelDataHelper;
using engine::Transform;

void Show(Transform* node, bool on) {
    if (node) node->gameObject().SetActive(on);
}

void SetText(Transform* node, const std::string& text) {
    if (engine::Text* t = node ? node->gameObject().GetComponent<engine::Text>() : nullptr) t->text = text;
}

// Name colours by the card's colour class; other classes keep the template's colour.
bool NameColour(const std::string& colour, engine::Color& out) {
    // On false, out is left untouched, so the caller must test the result before using the colour.
    if (colour == "1") out = {234 / 255.f, 39 / 255.f, 90 / 255.f, 1};
    else if (colour == "2") out = {252 / 255.f, 114 / 255.f, 12 / 255.f, 1};
    else if (colour == "3" || colour == "4") out = {117 / 255.f, 124 / 255.f, 141 / 255.f, 1};
    else return false;
    return true;
}

void PlayOnce(const std::string& clipName) {
    auto clip = Brindle::Asset::AssetManager::Instance().LoadAsset<engine::AudioClip>(GameConfigs::GetAudioPath(clipName));
    // A missing clip costs only the sound; the reveal goes on.
    if (!clip) {
        engine::Log::Warning(std::string(kScreen) + ": no sound " + clipName);
        return;
    }
    if (AudioMannager* audio = AudioMannager::Instance()) audio->_PlaySound(std::move(clip), true);
}

engine::SkeletonAnimation* Armature(engine::SceneObject* letter) {
    if (!letter) return nullptr;
    if (auto* a = letter->GetComponent<engine::SkeletonAnimation>()) return a;
    return letter->GetComponentInChildren<engine::SkeletonAnimation>(true);
}

}  // namespace

// For nodes the page expects to have: a missing one is logged and comes back as null, which
// callers must still handle.
Transform* GetCardPage::Node(const std::string& path) const {
    Transform* t = transform().Find(path);
    if (!t) CardScreenHelper::LogMissing(kScreen, path);
    return t;
}

void GetCardPage::Awake() {
    Instance = engine::Ref<GetCardPage>(this);
    dispatchAtlas = Brindle::Asset::AssetManager::Instance().LoadAsset<engine::SpriteAtlas>(
        GameConfigs::GetSpriteAtlasPath("ui_dispatch"));
    if (!dispatchAtlas) engine::Log::Warning(std::string(kScreen) + ": the atlas ui_dispatch did not load");
    if (Transform* t = Node("MainUI/CardItem")) _cardItem = &t->gameObject();
    if (Transform* t = Node("MainUI/CardScrollView/Viewport/Content")) _cardContent = &t->gameObject();
    if (Transform* t = Node("MainUI/LetterArmature")) _letterArmature = &t->gameObject();
    if (Transform* t = Node("MainUI/LetterParent")) _letterParent = &t->gameObject();

    if (Transform* mask = Node("QuickenMask")) {
        auto& button = mask->gameObject().GetOrAddComponent<engine::Button>();
        // Clears earlier listeners so that one tap makes one call; a second call from the same tap
        // would skip the reveal and at once close the page.
        button.onClick.RemoveAllListeners();
        engine::Ref<GetCardPage> self(this);
        button.onClick.AddListener([self] {
            if (GetCardPage* page = self.Get()) page->QuickenOrCloseGetCardPage({});
        });
    }
    SetText(Node(kQuickenTips), CardScreenHelper::UiText("QuickenTipsText"));
    SetText(Node(kCloseTips), CardScreenHelper::UiText("CloseTipsText"));

    typingAnim = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("TypingAnim"));
    if (engine::SceneObject* typing = typingAnim.Get()) typing->transform().SetParent(&transform(), false);
    else engine::Log::Warning(std::string(kScreen) + ": no TypingAnim");
}

// Looks the card up by its item id, not by its row id. Without a matching row all fields stay as
// constructed, and MakeTile takes an empty CardID as the sign of that.
CardInfo GetCardPage::GetCardInfo(const std::string& itemID) {
    auto& tables = Tables::Instance();
    CardInfo info;
    const RowData* card = tables.GetRow("Card", "itemid", itemID);
    if (!card) return info;
    info.CardID = card->id;
    info.CardLevel = "0";
    info.LevelID = tables.GetValue(card, "level");
    info.ItemID = tables.GetValue(card, "itemid");
    info.EffectID = tables.GetValue(card, "effect");
    info.Color = tables.GetValue(card, "color");
    return info;
}

void GetCardPage::DoGetCardAnim(const std::string& cardMsg) {
    engine::Log::Error("--- " + cardMsg);
    if (cardMsg.empty()) return;
    // Earlier tiles go before the message is parsed, so one that cannot be read leaves no old
    // cards on show.
    if (Transform* content = _cardContent ? &_cardContent->transform() : nullptr)
        for (int i = 0; i < content->ChildCount(); ++i) engine::SceneObject::Destroy(&content->GetChild(i)->gameObject());
    tiles_.clear();
    // The ordered type keeps the keys as they stand in the text, which sets the order of tiles and
    // letters. With exceptions turned off, malformed text gives a discarded value, tested next,
    // instead of a throw.
    const auto doc = nlohmann::ordered_json::parse(cardMsg, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warning(std::string(kScreen) + ": the cards received are not a JSON object");
        return;
    }
    Entries entries;
    for (const auto& [key, value] : doc.items()) {
        // One bad count drops only its own card: {"a": 2, "b": "x"} gives a single tile for a. A
        // count written 2.0 is dropped as well, since JSON reads it as a floating-point number.
        if (!value.is_number_integer()) {
            engine::Log::Warning(std::string(kScreen) + ": the count of card item " + key + " is not a whole number");
            continue;
        }
        entries.emplace_back(key, value.get<int>());
    }
    reveal_ = StartRoutine(Reveal(std::move(entries)));
}

void GetCardPage::MakeTile(const std::string& itemId, int count) {
    engine::SceneObject* item = _cardItem.Get();
    Transform* content = _cardContent ? &_cardContent->transform() : nullptr;
    if (!item || !content) return;
    engine::SceneObject& tile = engine::SceneObject::Instantiate(*item, content);
    tile.SetActive(true);
    // The tile is listed before its data is looked up, so an item without a card row still gets a
    // tile, a letter and its count.
    tiles_.emplace_back(&tile);

    auto& tables = Tables::Instance();
    const CardInfo info = GetCardInfo(itemId);
    if (info.CardID.empty()) CardScreenHelper::LogMissing(kScreen, "Card row of item " + itemId);
    const RowData* front = info.CardID.empty() ? nullptr : tables.GetRow("CardFront", info.CardID);
    if (!info.CardID.empty() && !front) CardScreenHelper::LogMissing(kScreen, "CardFront row " + info.CardID);
    if (Transform* name = tile.transform().Find("CardName")) {
        if (auto* text = name->gameObject().GetComponent<engine::Text>()) {
            engine::Color colour;
            if (NameColour(info.Color, colour)) text->color = colour;
            text->text = tables.GetValue(front, "name_" + CardScreenHelper::Language());
        }
    }
    if (auto* image = tile.GetComponent<engine::Image>()) {
        const std::string picture = tables.GetValue(front, "package_card_picture_01");
        image->sprite = dispatchAtlas && !picture.empty() ? dispatchAtlas->GetSprite(picture) : std::nullopt;
        if (!image->sprite && !picture.empty()) engine::Log::Warning(std::string(kScreen) + ": no sprite " + picture);
    }
    SetText(tile.transform().Find("CardCountBG/CardCount"), std::to_string(count));
    // Scale 0 hides the tile yet keeps its position, which the letter needs as its target. Reveal
    // or a skip brings it to full size.
    tile.transform().SetLocalScale({0, 0, 0});
}

// Works in two passes: first all letters fly out, kLetterGap apart, then they open one by one.
// Objects can be destroyed during a wait, so they are looked up through their Refs again after it.
engine::Routine GetCardPage::Reveal(Entries entries) {
    for (const auto& [item, count] : entries) MakeTile(item, count);
    co_yield engine::WaitSeconds{kFirstWait};

    letters_.clear();
    for (const auto& tileRef : tiles_) {
        engine::SceneObject* letterTemplate = _letterArmature.Get();
        Transform* parent = _letterParent ? &_letterParent->transform() : nullptr;
        engine::SceneObject* tile = tileRef.Get();
        // Stopping early leaves fewer letters than tiles, but letter i still belongs to tile i.
        // The second pass is bounded by both lists for this reason.
        if (!letterTemplate || !parent || !tile) break;
        engine::SceneObject& letter = engine::SceneObject::Instantiate(*letterTemplate, parent);
        letter.SetActive(true);
        letters_.emplace_back(&letter);
        // Holds the letter's animation still during the flight; the second pass sets it going at
        // double speed.
        if (auto* armature = Armature(&letter)) armature->timeScale = 0;
        letter.transform().SetLocalPosition({0, 0, 0});
        engine::Tweens::Move(letter.transform(), tile->transform().Position(), kLetterFlight);
        PlayOnce("card_letter_fly");
        co_yield engine::WaitSeconds{kLetterGap};
    }

    for (size_t i = 0; i < letters_.size() && i < tiles_.size(); ++i) {
        engine::SceneObject* letter = letters_[i].Get();
        if (letter) {
            if (auto* armature = Armature(letter)) armature->timeScale = 2;
            Show(letter->transform().Find("EFF_xinfengdakai"), true);
        }
        co_yield engine::WaitSeconds{kOpening};

        PlayOnce("card_out");
        engine::SceneObject* tile = tiles_[i].Get();
        Transform* effect = tile ? tile->transform().Find("EFF_xinfengbeihou") : nullptr;
        // The tile is still at scale 0 here and would shrink the effect to nothing, so the effect
        // moves under the letters' parent. A skip then destroys it together with the letters.
        if (effect && _letterParent) {
            effect->SetParent(&_letterParent->transform(), true);
            effect->SetLocalScale({0.7f, 0.7f, 0.7f});
            effect->gameObject().SetActive(true);
        }
        co_yield engine::WaitSeconds{kEffectGap};

        if ((tile = tiles_[i].Get())) {
            // The tile appears at 1.25 and settles to 1, which gives a small bounce.
            tile->transform().SetLocalScale({1.25f, 1.25f, 1.25f});
            engine::Tweens::Scale(tile->transform(), 1.0f, kTileSettle);
        }
        if ((letter = letters_[i].Get())) letter->SetActive(false);
    }
    EndReveal();
}

// Reached from the end of Reveal and from a skip. Clearing isInAnim is what makes the next tap
// close the page.
void GetCardPage::EndReveal() {
    isInAnim = false;
    Show(transform().Find(kQuickenTips), false);
    Show(transform().Find(kCloseTips), true);
}

void GetCardPage::QuickenOrCloseGetCardPage(const std::vector<std::any>&) {
    if (isInAnim) {
        // The routine has to stop first, or it would go on resizing tiles and playing sounds after
        // the skip.
        StopRoutine(reveal_);
        // Takes the letters and the effects moved under this parent away in one step. The tiles
        // live elsewhere and are set to full size below, whether or not their letter had opened.
        if (engine::SceneObject* letters = _letterParent.Get()) engine::SceneObject::Destroy(letters);
        letters_.clear();
        for (const auto& tile : tiles_)
            if (engine::SceneObject* t = tile.Get()) t->transform().SetLocalScale({1, 1, 1});
        EndReveal();
        return;
    }
    // Closing takes about 1.6 s (0.5 + 1 + 0.1), and a second call in that time must not start it
    // again.
    if (closing_) return;
    closing_ = true;
    StartRoutine(Close());
}

engine::Routine GetCardPage::Close() {
    if (engine::SceneObject* shopPage = engine::SceneObject::Find("shop(Clone)"))
        if (Shop* shop = shopPage->GetComponent<Shop>()) shop->BackOnClick();
    if (engine::SceneObject* typing = typingAnim.Get()) engine::SceneObject::Destroy(typing);
    // Hides the parts one by one and keeps the page object itself, which runs this routine and
    // holds the effect, until the last line.
    for (const char* path : {"Mask", "MainUI", "QuickenMask"}) Show(transform().Find(path), false);
    engine::Ref<engine::SceneObject> cardButton(engine::SceneObject::Find("ContributingStaffButton"));
    if (!cardButton) engine::Log::Warning(std::string(kScreen) + ": no card button to fly to");
    Transform* effectNode = Node("EFF_kapai_baokai");
    engine::Ref<engine::SceneObject> effect(effectNode ? &effectNode->gameObject() : nullptr);
    Show(effectNode, true);
    co_yield engine::WaitSeconds{0.5f};

    // The flight lasts 1 s, the same as the wait after it, so the dot lights as the effect
    // arrives. If the button is missing, the effect stays in place and the rest runs as usual.
    if (effect && cardButton) engine::Tweens::Move(effect->transform(), cardButton->transform().Position(), 1);
    co_yield engine::WaitSeconds{1.0f};

    LightCardDot();
    co_yield engine::WaitSeconds{0.1f};
    engine::SceneObject::Destroy(&gameObject());
}

// Searches the card table for the first card whose held pieces cover the need of its present
// level, and stops there, since one is enough for the dot. A card without a record counts as level
// 0, and an item not held as 0 pieces.
void GetCardPage::LightCardDot() {
    auto& tables = Tables::Instance();
    const TableData* cards = tables.GetTable("Card");
    if (!cards) {
        CardScreenHelper::LogMissing(kScreen, "table Card");
        return;
    }
    const auto& fragments = GlobalDataManater::Instance().CardData;
    for (const RowData& row : cards->rowList) {
        const std::string item = tables.GetValue(&row, "itemid");
        const int* held = fragments ? fragments->get(item) : nullptr;
        const int have = held ? *held : 0;
        const auto record = CardScreenHelper::LastHeld(row.id);
        const std::string level = record ? record->level : "0";
        const std::string count = CardScreenHelper::LevelNeed(tables.GetValue(&row, "level"), level);
        // A missing row reads as a need of 0.
        if (count.empty()) CardScreenHelper::LogMissing(kScreen, "CardLevel row of card " + row.id + " at level " + level);
        // With a need of 10, holding 9 moves on to the next card and holding 10 lights the dot. A
        // need of -1 rules the card out; without that test any held number would pass as enough.
        if (count == "-1" || have < ExtensionString::ToInt(count)) continue;
        ServiceUpManage* hud = ServiceUpManage::instance.Get();
        if (UiMainInterface* view = hud ? hud->uiMainInterface.Get() : nullptr) view->CardRedIcoActive(true);
        return;
    }
}
