/*
 * Builds the card page from the Card table: a scrolling list of tiles for color "4" and then color
 * "3", and one details panel that is refilled for whichever card is pressed. Start finds the
 * objects and the atlas, wires the buttons and calls InitMainUI; a press on a tile hands its
 * CardInfo to InitCardDetailsUI, which keeps it in nowCardInfo for the upgrade and activation
 * requests. Those requests only send. The overload taking the player's record shows a new level on
 * the panel, and closing the panel rebuilds the list so that the tiles catch up.
 */
#include "staff/CardPage.h"

#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "staff/CardNextStep.h"
#include "staff/CardScreenHelper.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"

ENGINE_COMPONENT(CardPage);

namespace {

constexpr char kScreen[] = "CardPage";
using H = CardScreenHelper;

engine::Color Rgba(int r, int g, int b, int a) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

// The look of one card color. The color field is matched against the Card table's cell and key
// names the UILanguage row of its title. The name color goes on the card's name on tile and panel
// alike, while panelName is used only for the color's title on the panel.
struct Rarity {
    const char* color;
    engine::Color name;
    const char* levelFrame;
    engine::Color outline;
    const char* fill;
    engine::Color panelName;
    const char* key;
};
const Rarity kRarities[] = {
    {"1", Rgba(234, 39, 90, 255), "qw2_kp_frame_019_kapaidengji04", Rgba(255, 0, 0, 56),
     "qw2_kp_progress_008_suipianshoujijindu02", Rgba(234, 39, 90, 255), "EpicCard"},
    {"2", Rgba(252, 114, 12, 255), "qw2_kp_frame_019_kapaidengji03", Rgba(237, 97, 12, 255),
     "qw2_kp_progress_008_suipianshoujijindu01", Rgba(235, 152, 34, 255), "LegendaryCard"},
    {"3", Rgba(117, 124, 141, 255), "qw2_kp_frame_019_kapaidengji02", Rgba(133, 32, 186, 255),
     "qw2_kp_progress_008_suipianshoujijindu01", Rgba(134, 27, 213, 255), "RareCards"},
    {"4", Rgba(117, 124, 141, 255), "qw2_kp_frame_019_kapaidengji01", Rgba(26, 166, 165, 255),
     "qw2_kp_progress_008_suipianshoujijindu01", Rgba(48, 111, 170, 255), "OrdinaryCard"},
};

const Rarity* RarityOf(const std::string& color) {
    for (const Rarity& r : kRarities)
        if (color == r.color) return &r;
    return nullptr;
}

// Finds the row by its name cell, then reads the column called after the current language.
std::string UiLanguage(const std::string& key) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    return tables.GetValue(tables.GetRow("UILanguage", "name", key), H::Language());
}

// f over c; a need of 0 asks for nothing, so the bar is full rather than undefined.
float Ratio(int f, const std::string& c) {
    // 5 fragments of a needed 20 give 0.25; 30 of 20 give 1.5, which the caller passes on as it
    // is.
    const float need = ExtensionString::ToFloat(c);
    return need == 0 ? 1.0f : static_cast<float>(f) / need;
}

engine::SceneObject* Clone(engine::SceneObject* source, engine::SceneObject* parent) {
    if (!source || !parent) return nullptr;
    return &engine::SceneObject::Instantiate(*source, &parent->transform());
}

}  // namespace

void CardPage::Awake() { Instance = this; }

// The order matters: InitMainUI at the end clones the templates and reads the atlas found above
// it, so both must be in place before the first tile is built.
void CardPage::Start() {
    Instance = this;
    dispatchAtlas = Brindle::Asset::AssetManager::Instance().LoadAsset<engine::SpriteAtlas>(
        GameConfigs::GetSpriteAtlasPath("ui_dispatch"));
    if (!dispatchAtlas) engine::Log::Error("CardPage: the atlas ui_dispatch did not load");
    engine::SceneObject* self = &gameObject();
    _cardItem = H::Object(self, "MainUI/CardItem", kScreen);
    _cardContent = H::Object(self, "MainUI/CardScrollView/Viewport/Content", kScreen);
    _color4BG = H::Object(self, "MainUI/CardScrollView/Viewport/Color4BG", kScreen);
    _color3BG = H::Object(self, "MainUI/CardScrollView/Viewport/Color3BG", kScreen);
    _color2BG = H::Object(self, "MainUI/CardScrollView/Viewport/Color2BG", kScreen);
    _color1BG = H::Object(self, "MainUI/CardScrollView/Viewport/Color1BG", kScreen);
    _cardDetailsUI = H::Object(self, "CardDetailsUI", kScreen);

    auto bind = [&](const char* path, void (CardPage::*handler)(const std::vector<std::string>&)) {
        // The handler holds a Ref and looks it up at the press, so a press that arrives after the
        // page is destroyed does nothing.
        engine::Ref<CardPage> page(this);
        if (engine::SceneObject* o = H::Object(self, path, kScreen))
            AddClickEvent(&o->transform(), [page, handler](const std::vector<std::string>& args) {
                if (CardPage* p = page.Get()) (p->*handler)(args);
            }, {});
    };
    bind("MainUI/TitleBG/CloseButton", &CardPage::CloseCardPage);
    bind("MainUI/GetCardButton", &CardPage::GetCardButton);
    bind("CardDetailsUI/BG/CloseButton", &CardPage::CloseCardDetailsUI);
    bind("CardDetailsUI/Mask", &CardPage::CloseCardDetailsUI);

    const std::pair<const char*, const char*> texts[] = {
        {"MainUI/TitleBG/TitleText", "HotelSpecialStaff"},
        {"MainUI/GetCardButton/GetCardText", "ObtainCard"},
        {"MainUI/CardScrollView/Viewport/Color4BG/ColorText", "OrdinaryCard"},
        {"MainUI/CardScrollView/Viewport/Color3BG/ColorText", "RareCards"},
        {"MainUI/CardScrollView/Viewport/Color2BG/ColorText", "LegendaryCard"},
        {"MainUI/CardScrollView/Viewport/Color1BG/ColorText", "EpicCard"},
        {"CardDetailsUI/BG/TitleText", "EpicCard"}};
    for (const auto& [path, key] : texts) H::SetText(self, path, UiLanguage(key), kScreen);

    InitMainUI();
    // Opening the page counts as having seen the news, so the main interface's red mark for cards
    // goes off.
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get())
        if (UiMainInterface* view = hud->uiMainInterface.Get()) view->CardRedIcoActive(false);
}

// Runs each frame because the glow depends on where the tile has been scrolled to, not only on its
// fragments.
void CardPage::Update() {
    engine::SceneObject* content = _cardContent.Get();
    if (!content) return;
    const bool panelShown = _cardDetailsUI && _cardDetailsUI->ActiveSelf();
    for (int i = 0; i < content->transform().ChildCount(); ++i) {
        engine::SceneObject& tile = content->transform().GetChild(i)->gameObject();
        // The content also holds the cloned color headers; only clones of the CardItem template
        // carry this name, so renaming the template would stop the glow.
        if (tile.Name() != "CardItem(Clone)") continue;
        engine::Transform* glow = tile.transform().Find("CardItemCountSlider/EFF_jindutiao");
        engine::Transform* bar = tile.transform().Find("CardItemCountSlider");
        engine::Slider* slider = bar ? bar->gameObject().GetComponent<engine::Slider>() : nullptr;
        if (!glow || !slider) continue;
        const float y = tile.transform().Position().y;
        // The glow needs a full bar, a tile height strictly between 1.6 and 6.2, and a hidden
        // details panel. The height is the world position, so the band holds however far the
        // content is scrolled.
        glow->gameObject().SetActive(slider->value >= 1 && y > 1.6f && y < 6.2f && !panelShown);
    }
}

void CardPage::InitMainUI() {
    engine::SceneObject* content = _cardContent.Get();
    // The list is always rebuilt from nothing; clearing first keeps a second call from stacking
    // new tiles on the old ones.
    ClearContent(content);
    const TableData* cards = Manager::ExcelDataHelper::Instance().GetTable("Card");
    if (!content || !cards) {
        engine::Log::Error("CardPage: no list content or no Card table; the list stays empty");
        return;
    }
    if (engine::SceneObject* header = Clone(_color4BG.Get(), content)) {
        header->transform().SetLocalPosition({540, -55, 0});
        header->SetActive(true);
    }
    // The result is the y of the block's last row, from which the next block is placed. Four cards
    // fill two rows, at -300 and -720, so the next header stands at -970 and its tiles start at
    // -1220. With no card of the color the start value comes back unchanged.
    const int y4 = GetCardInfoByColor(*cards, -300, "4");
    if (engine::SceneObject* header = Clone(_color3BG.Get(), content)) {
        header->transform().SetLocalPosition({540, static_cast<float>(y4 - 250), 0});
        header->SetActive(true);
    }
    GetCardInfoByColor(*cards, y4 - 500, "3");
}

CardInfo CardPage::GetCardInfo(const RowData& rowData) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    CardInfo info;
    info.CardID = rowData.id;
    info.LevelID = tables.GetValue(&rowData, "level");
    info.ItemID = tables.GetValue(&rowData, "itemid");
    info.EffectID = tables.GetValue(&rowData, "effect");
    info.Color = tables.GetValue(&rowData, "color");
    return info;
}

// Adds one tile for each row of the given color, in table order and three to a row, and returns
// the y of the last row used. If the tile template or the content is missing it stops at once and
// returns the y reached so far.
int CardPage::GetCardInfoByColor(const TableData& tableData, int startY, const std::string& color) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    engine::SceneObject* content = _cardContent.Get();
    int y = startY;
    int n = 0;
    for (const RowData& row : tableData.rowList) {
        if (tables.GetValue(&row, "color") != color) continue;
        engine::SceneObject* tile = Clone(_cardItem.Get(), content);
        if (!tile) {
            engine::Log::Error("CardPage: no tile template");
            return y;
        }
        // n counts the tiles made, not the table rows, so cards of other colors leave no gaps. The
        // fifth tile has n = 4: row 1, column 1, which is x 540 and y 420 below the start.
        y = startY - (n / 3) * 420;
        tile->transform().SetLocalPosition({static_cast<float>(200 + (n % 3) * 340), static_cast<float>(y), 0});
        ++n;
        CardInfo info = GetCardInfo(row);
        Style(tile, color, false);
        const RowData* front = tables.GetRow("CardFront", info.CardID);
        H::SetText(tile, "CardName", tables.GetValue(front, "name_" + H::Language()), kScreen);
        // Starts with picture 02 and changes to picture 01 once the card is held or at least one
        // fragment of it is counted.
        std::string picture = tables.GetValue(front, "package_card_picture_02");
        if (std::optional<::CardData> held = CardNextStep::HeldCard(info.CardID)) {
            // The level must be set before LevelNeed reads it below and before info is copied into
            // the press handler.
            info.CardLevel = held->level;
            picture = tables.GetValue(front, "package_card_picture_01");
            H::SetText(tile, "CardLevelBG/CardLevelText", info.CardLevel, kScreen);
        }
        const int f = CardNextStep::FragmentsHeld(info.CardID);
        if (f > 0) picture = tables.GetValue(front, "package_card_picture_01");
        SetDispatchSprite(tile, "", picture);
        const std::string c = H::LevelNeed(info.LevelID, info.CardLevel);
        if (c.empty()) H::LogMissing(kScreen, "CardLevel row of card " + info.CardID + " at level " + info.CardLevel);
        H::SetText(tile, "CardItemCount", "(" + std::to_string(f) + "/" + c + ")", kScreen);
        if (auto* s = H::At<engine::Slider>(tile, "CardItemCountSlider", kScreen)) s->SetValue(Ratio(f, c));
        engine::SceneObject* icon = H::Object(tile, "RegionIconScrollView/Viewport/RegionIcon", kScreen);
        engine::SceneObject* icons = H::Object(tile, "RegionIconScrollView/Viewport/Content", kScreen);
        for (const char* cell : {"area_icon_01", "area_icon_02", "area_icon_03"}) {
            const std::string sprite = tables.GetValue(front, cell);
            if (sprite.empty()) continue;
            if (engine::SceneObject* made = Clone(icon, icons)) {
                SetDispatchSprite(made, "", sprite);
                made->SetActive(true);
            }
        }
        // The handler keeps its own copy of info, so the panel opens with the level the tile had
        // when the list was built; the rebuild on closing the panel renews it.
        engine::Ref<CardPage> page(this);
        AddClickEvent(&tile->transform(), [page, info](const std::vector<std::string>&) {
            if (CardPage* p = page.Get()) p->InitCardDetailsUI(info);
        }, {});
        tile->SetActive(true);
    }
    return y;
}

// Refills the whole panel for one card and shows it last. The panel, its rows and its button are
// shared by all cards, so whatever the previous card left has to be removed or overwritten here.
void CardPage::InitCardDetailsUI(const CardInfo& cardInfo) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    nowCardInfo = cardInfo;
    engine::SceneObject* panel = _cardDetailsUI.Get();
    if (!panel) return;
    engine::SceneObject* rows = H::Object(panel, "BG/AttributesScrollView/Viewport/Content", kScreen);
    ClearContent(rows);
    engine::SceneObject* upgrade = H::Object(panel, "BG/UpgradeButton", kScreen);
    engine::Button* button = upgrade ? upgrade->GetComponent<engine::Button>() : nullptr;
    // Without this, each refill would add another listener and one press would send several
    // requests, some chosen for an earlier card's state.
    if (button) button->onClick.RemoveAllListeners();

    Style(panel, cardInfo.Color, true);
    const RowData* front = tables.GetRow("CardFront", cardInfo.CardID);
    const std::string lang = H::Language();
    H::SetText(panel, "BG/CardItem/CardName", tables.GetValue(front, "name_" + lang), kScreen);
    H::SetText(panel, "BG/CardItem/CardLevelBG/CardLevelText", cardInfo.CardLevel, kScreen);
    const int f = CardNextStep::FragmentsHeld(cardInfo.CardID);
    const bool held = CardNextStep::HeldCard(cardInfo.CardID).has_value();
    SetDispatchSprite(panel, "BG/CardItem",
                      tables.GetValue(front, held || f > 0 ? "package_card_picture_01" : "package_card_picture_02"));
    const std::string c = H::LevelNeed(cardInfo.LevelID, cardInfo.CardLevel);
    if (c.empty()) H::LogMissing(kScreen, "CardLevel row of card " + cardInfo.CardID + " at level " + cardInfo.CardLevel);
    H::SetText(panel, "BG/CardItem/CardItemCount", "(" + std::to_string(f) + "/" + c + ")", kScreen);
    if (auto* s = H::At<engine::Slider>(panel, "BG/CardItem/CardItemCountSlider", kScreen)) s->SetValue(Ratio(f, c));
    H::SetActive(panel, "BG/CardItem/CardItemCountSlider/EFF_jindutiao",
                 !c.empty() && static_cast<float>(f) > ExtensionString::ToFloat(c), kScreen);

    // Effect rows, one per slot with an icon.
    engine::SceneObject* itemTemplate = H::Object(panel, "BG/AttributesScrollView/Viewport/AttributesItem", kScreen);
    const auto effects = tables.GetRowList("CardEffect", "group", cardInfo.EffectID);
    // Slot number and effect row go together: slot 3 reads effects[2] even when slot 2 has no icon
    // and is skipped.
    for (int k = 1; k <= 4; ++k) {
        const std::string slot = "0" + std::to_string(k);
        const std::string icon = tables.GetValue(front, "attributes_icon_" + slot);
        if (icon.empty()) continue;
        if (static_cast<int>(effects.size()) < k) {
            H::LogMissing(kScreen, "effect " + std::to_string(k) + " of card " + cardInfo.CardID);
            continue;
        }
        engine::SceneObject* item = Clone(itemTemplate, rows);
        if (!item) continue;
        SetDispatchSprite(item, "AttributesIcon", icon);
        const std::string des = tables.GetValue(front, "des_attributes_" + lang + "_" + slot);
        H::SetText(item, "AttributesDes", H::Part(des, 0), kScreen);
        // Line breaks are dropped from the second part of the description so that it runs straight
        // into the number that follows it.
        std::string prefix;
        for (char ch : H::Part(des, 1))
            if (ch != '\n' && ch != '\r') prefix += ch;
        const RowData* effect = effects[k - 1];
        const std::string group = tables.GetValue(effect, "value_list");
        const RowData* nowRow = tables.GetRow("CardValue", {"group", group, "level", cardInfo.CardLevel});
        const std::string now = tables.GetValue(nowRow, "number");
        // Level "4" looks up level 5 of the same value group. An empty result means there is no
        // further value, and the next text then repeats the current one.
        const std::string next =
            H::ValueAt(group, std::to_string(ExtensionString::ToInt(cardInfo.CardLevel) + 1));
        // The type cell of the current value row decides which table explains the effect: "1"
        // reads SceneEffect, and anything else, an absent row included, reads DispatchEffect. A
        // first param part of "2" makes the number a percentage, so 15 is shown as 15%.
        const std::string source = tables.GetValue(nowRow, "type") == "1" ? "SceneEffect" : "DispatchEffect";
        const std::string param = H::Part(tables.GetValue(source, tables.GetValue(effect, "effect_list"), "param"), 0);
        const std::string unit = param == "2" ? "%" : "";
        const std::string nowText = prefix + now + unit;
        H::SetText(item, "AttributesNowText", nowText, kScreen);
        H::SetText(item, "AttributesNextText", next.empty() ? nowText : prefix + next + unit, kScreen);
        item->SetActive(true);
    }

    // The button: activation at level 0, the level raise above it, nothing at the top.
    const bool top = c == "-1";
    // The empty check is needed because CardNextStep reads a missing level row as a need of 0,
    // which any count of fragments meets; CanAfford alone would then enable the button. CanAfford
    // also reads the player's state afresh, while c comes from the level in cardInfo.
    const bool usable = CardNextStep::Of(cardInfo.CardID, CardScreen::SpecialStaffPage).CanAfford() && !c.empty();
    engine::Text* label = H::At<engine::Text>(panel, "BG/UpgradeButton/UpgradeText", kScreen);
    engine::Outline* outline = label ? label->gameObject().GetComponent<engine::Outline>() : nullptr;
    if (label) label->color = usable ? Rgba(255, 255, 255, 255) : Rgba(87, 99, 134, 255);
    if (outline) outline->SetEnabled(usable);
    if (button) button->interactable = usable;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (upgrade && hud)
        if (auto* image = upgrade->GetComponent<engine::Image>())
            if (auto sprite = hud->GetCurSprite(usable ? "qw2_common_btn_007_anniu02" : "qw2_common_btn_007_anniu03"))
                image->sprite = sprite;
    const bool activation = cardInfo.CardLevel == "0";
    if (label) label->text = UiLanguage(top ? "CardMaxLevel" : activation ? "AtivationCard" : "UpgradeCard");
    // At the top level the button keeps its label but gets no listener. The choice between
    // activation and raise is captured now, so it has to be made again by a refill when the level
    // changes.
    if (button && !top) {
        engine::Ref<CardPage> page(this);
        button->onClick.AddListener([page, activation] {
            if (CardPage* p = page.Get()) activation ? p->ActivationCard() : p->UpgradeCard();
        });
    }
    panel->SetActive(true);
}

// Takes only the level from the record; the card's id, groups and color stay those of nowCardInfo,
// so the panel must have been opened for a card before this is called.
void CardPage::InitCardDetailsUI(const ::CardData& cardData) {
    nowCardInfo.CardLevel = cardData.level;
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioPlay("card_changes_sound");
    engine::SceneObject* panel = _cardDetailsUI.Get();
    for (const char* path : {"BG/CardItem/CardLevelBG/CardLevelEff", "BG/CardItem/CardEff"}) {
        // Switching the effect off and then on makes it start over even if it is still active from
        // the last level raise.
        H::SetActive(panel, path, false, kScreen);
        H::SetActive(panel, path, true, kScreen);
    }
    InitCardDetailsUI(nowCardInfo);
}

// Sends the card's id with the level request and changes nothing on screen; with no card chosen
// yet, or no socket, it does nothing.
void CardPage::UpgradeCard() {
    if (nowCardInfo.CardID.empty()) return;
    if (SocketManager* socket = SocketManager::instance.Get())
        socket->SendMsg({CardNextStep::LevelRequest, nowCardInfo.CardID});
}

// Works as UpgradeCard does, but with the star request, which activates a card at level "0".
void CardPage::ActivationCard() {
    if (nowCardInfo.CardID.empty()) return;
    if (SocketManager* socket = SocketManager::instance.Get())
        socket->SendMsg({CardNextStep::StarRequest, nowCardInfo.CardID});
}

void CardPage::CloseCardPage(const std::vector<std::string>&) { engine::SceneObject::Destroy(&gameObject()); }

void CardPage::GetCardButton(const std::vector<std::string>&) {
    // The tutorial message and the switch to the shop come before the page destroys itself.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialOpenCardShop);
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->CardToShop();
    engine::SceneObject::Destroy(&gameObject());
}

void CardPage::CloseCardDetailsUI(const std::vector<std::string>&) {
    engine::SceneObject* panel = _cardDetailsUI.Get();
    // The effects are switched off along with the panel, so that the next card opened does not
    // show them without a level raise.
    H::SetActive(panel, "BG/CardItem/CardLevelBG/CardLevelEff", false, kScreen);
    H::SetActive(panel, "BG/CardItem/CardEff", false, kScreen);
    if (panel) panel->SetActive(false);
    // Brings the tiles up to date with levels and fragments that changed while the panel was open.
    InitMainUI();
}

// Makes an object pressable, adding a Button if it has none. Earlier listeners are removed, so an
// object has one action at a time and a repeated call replaces it; an empty callback just clears
// the button. The callback and its data are moved into the listener and live as long as it does.
void CardPage::AddClickEvent(engine::Transform* tran, std::function<void(const std::vector<std::string>&)> callback,
                             std::vector<std::string> callbackData) {
    if (!tran) return;
    engine::SceneObject& o = tran->gameObject();
    engine::Button* button = o.GetComponent<engine::Button>();
    if (!button) button = &o.AddComponent<engine::Button>();
    button->onClick.RemoveAllListeners();
    if (!callback) return;
    button->onClick.AddListener([callback = std::move(callback), data = std::move(callbackData)] { callback(data); });
}

void CardPage::ClearContent(engine::SceneObject* content) {
    if (!content) return;
    // Gone at once, so that a rebuild in the same frame does not count the old children.
    for (int i = content->transform().ChildCount() - 1; i >= 0; --i)
        engine::SceneObject::DestroyImmediate(&content->transform().GetChild(i)->gameObject());
}

// Applies the color's look to a tile or to the panel. Both share the same child names, but on the
// panel they sit under BG/CardItem, hence the prefix; the color's title exists only on the panel.
void CardPage::Style(engine::SceneObject* root, const std::string& color, bool panel) {
    const Rarity* r = RarityOf(color);
    if (!r) return;  // the template's look stays
    const std::string base = panel ? "BG/CardItem/" : "";
    if (auto* t = H::At<engine::Text>(root, base + "CardName", kScreen)) t->color = r->name;
    SetDispatchSprite(root, base + "CardLevelBG", r->levelFrame);
    if (auto* o = H::At<engine::Outline>(root, base + "CardLevelBG/CardLevelText", kScreen)) o->effectColor = r->outline;
    SetDispatchSprite(root, base + "CardItemCountSlider/FillArea/Fill", r->fill);
    if (!panel) return;
    if (auto* t = H::At<engine::Text>(root, "BG/CardColorName", kScreen)) {
        t->color = r->panelName;
        t->text = UiLanguage(r->key);
    }
}

void CardPage::SetDispatchSprite(engine::SceneObject* root, const std::string& path, const std::string& name) {
    auto* image = H::At<engine::Image>(root, path, kScreen);
    // An empty name leaves the current picture without logging, since table cells may be blank; a
    // name the atlas does not hold is logged, and the picture also stays.
    if (!image || name.empty()) return;
    std::optional<engine::Sprite> sprite = dispatchAtlas ? dispatchAtlas->GetSprite(name) : std::nullopt;
    if (!sprite) {
        engine::Log::Error("CardPage: the atlas ui_dispatch has no sprite " + name);
        return;
    }
    image->sprite = std::move(sprite);
}
