/*
 * Drives the page from one pair of indices: curSelItemIndex is the open tab, lastItemIndex the one
 * before it, and both index the parallel lists of tab images, labels, icons and item pages. Awake
 * wires the buttons and Innit fills the lists with tiles whose callbacks lead back here. A tap on
 * a tab goes through OnClickButton, which moves the indices, to EnterInit, which repaints both
 * tabs, and on to BgActivate, which picks the balance row. ExchangeHintAction records where the
 * exchange list stood, and Update compares against that to hide the gift description once the list
 * moves.
 */
#include "shop/ExchangeAndWithdrawalInterface.h"

#include <cmath>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/NumberFormat.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "shop/DiamondBuyingItem.h"
#include "shop/ExchangeItem.h"
#include "shop/WithdrawalItem.h"
#include "shop/WithdrawalRulesHint.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"

ENGINE_COMPONENT(ExchangeAndWithdrawalInterface, FIELD(tabButtons), FIELD(buttonImage), FIELD(curButtonText),
                 FIELD(icoRtTf), FIELD(itemPage), FIELD(contentTf), FIELD(escButton), FIELD(helpButton),
                 FIELD(withdrawalButton), FIELD(yesButton), FIELD(noButton), FIELD(exchangePage),
                 FIELD(giftsDescribeBg), FIELD(optionButtons), FIELD(noActivateItem), FIELD(activateItem),
                 FIELD(sceleIco), FIELD(bgImage), FIELD(goldRow), FIELD(diamondRow), FIELD(goldText),
                 FIELD(diamondText), FIELD(jiantouRt), FIELD(diamondScroll), FIELD(rectTransRt));

namespace {

constexpr char kPage[] = "ExchangeAndWithdrawalInterface";
// The position in this array is the tab index, so its order must match tabButtons, buttonImage,
// curButtonText, icoRtTf and itemPage, and each text must equal the name of its button's object.
constexpr const char* kTabNames[] = {"ExchangeItem", "WithdrawalItem", "DiamondBuyingItem"};
constexpr char kTabOff[] = "btn_ty_dcglgnxz_01";
constexpr char kTabOn[] = "btn_ty_dcglgnxz_02";
constexpr char kTabFirst[] = "qw2_common_btn_007_anniu08";
// How far the exchange list may move before the gift description it placed is hidden.
constexpr float kHintDrift = 2;
constexpr float kHintOffsetY = 1178;

using Tables = Manager::ExcelDataHelper;

// Gives null for an index outside the list as well as for an unset reference. Show and SetSprite
// accept null, so a scene that fills a list only partly needs no checks at the call sites.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

template <class T>
void Show(T* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

ServiceUpManage* Hud() { return ServiceUpManage::instance.Get(); }

void Sound() {
    if (ServiceUpManage* hud = Hud()) hud->AudioButtonPlay();
}

// Without a HUD or a sprite of that name the image keeps its present picture. The native size is
// applied last because it has to come from the sprite just assigned.
void SetSprite(engine::Image* image, const std::string& name, bool nativeSize) {
    if (!image) return;
    ServiceUpManage* hud = Hud();
    auto sprite = hud ? hud->GetCurSprite(name) : std::nullopt;
    if (!sprite) {
        engine::Log::Warning(std::string(kPage) + ": no sprite " + name);
        return;
    }
    image->sprite = sprite;
    if (nativeSize) image->SetNativeSize();
}

}  // namespace

void ExchangeAndWithdrawalInterface::Awake() {
    ServiceUpManage* hud = Hud();
    engine::Canvas* canvas = hud ? hud->canvas.Get() : nullptr;
    if (engine::RectTransform* clip = rectTransRt.Get()) {
        engine::RectTransform* canvasRt = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
        engine::ScrollRect* scroll = diamondScroll.Get();
        engine::RectTransform* view = scroll ? scroll->GetComponent<engine::RectTransform>() : nullptr;
        // The clip area gets the canvas height less the scroll view's vertical size offset: with a
        // canvas 1920 high and a sizeDelta.y of -600 it becomes 1320. The absolute value makes the
        // sign of the offset irrelevant.
        if (canvasRt && view) clip->SetSizeWithCurrentAnchors(1, canvasRt->RectSize().y - std::abs(view->sizeDelta.y));
    }
    engine::Ref<ExchangeAndWithdrawalInterface> self(this);
    // The object's name is copied when the listener is added, so renaming the object later does
    // not change what the tap does. The listeners hold a Ref and test it at each tap instead of
    // keeping a bare this, which could outlive the page.
    auto byName = [self](engine::Button* b) {
        if (!b) return;
        const std::string name = b->gameObject().Name();
        b->onClick.AddListener([self, name] {
            if (auto* page = self.Get()) page->OnClickButton(name);
        });
    };
    for (auto& tab : tabButtons) byName(tab.Get());
    byName(escButton.Get());
    byName(helpButton.Get());
    // Binds a handler that takes an int together with a fixed argument: 0 for no, 1 for yes, and
    // for an option button its position in optionButtons, which is also the index into
    // activateOffVal.
    auto bind = [self](engine::Button* b, void (ExchangeAndWithdrawalInterface::*action)(int), int arg) {
        if (!b) return;
        b->onClick.AddListener([self, action, arg] {
            if (auto* page = self.Get()) (page->*action)(arg);
        });
    };
    if (engine::Button* b = withdrawalButton.Get())
        b->onClick.AddListener([self] {
            if (auto* page = self.Get()) page->WithdrawalButtonOnCkick();
        });
    bind(noButton.Get(), &ExchangeAndWithdrawalInterface::YesOrNoExchange, 0);
    bind(yesButton.Get(), &ExchangeAndWithdrawalInterface::YesOrNoExchange, 1);
    for (int i = 0; i < static_cast<int>(optionButtons.size()); ++i)
        bind(optionButtons[static_cast<size_t>(i)].Get(), &ExchangeAndWithdrawalInterface::OptionButtonOnClick, i);
    // With the default indices Start repaints only tabs 1 and 2, so this picture stays on tab 0
    // until that tab is first opened.
    SetSprite(At(buttonImage, 0), kTabFirst, false);
    SetSprite(At(buttonImage, 1), kTabFirst, false);
    // The description is moved out of the page and under the canvas, so destroying the page no
    // longer takes it along; EscInterface has to destroy it separately.
    if (engine::RectTransform* hint = giftsDescribeBg.Get(); hint && canvas)
        hint->transform().SetParent(&canvas->transform(), true);
    SetSelectIndexActivate(2);
    if (hud)
        if (UiMainInterface* view = hud->uiMainInterface.Get()) view->SelectMapSetCanvas(true);
}

// Looks up the list before creating anything, so a bad list index leaves no stray object behind.
// Returns null after a log line when the list or the template is missing, and callers skip that
// tile.
engine::SceneObject* ExchangeAndWithdrawalInterface::Make(const char* templateName, int list) {
    engine::RectTransform* parent = At(contentTf, list);
    if (!parent) {
        engine::Log::Warning(std::string(kPage) + ": no list " + std::to_string(list) + " for " + templateName);
        return nullptr;
    }
    engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath(templateName));
    if (!made) {
        engine::Log::Warning(std::string(kPage) + ": no template " + templateName);
        return nullptr;
    }
    made->transform().SetParent(&parent->transform(), false);
    return made;
}

// Adds tiles without clearing the lists first, so a second call would double them. The exchange
// and withdrawal tiles are a fixed number, while the pack tiles come from the Shop table, type "1"
// rows before type "2" rows whatever their order in the table.
void ExchangeAndWithdrawalInterface::Innit() {
    engine::Ref<ExchangeAndWithdrawalInterface> self(this);
    for (int i = 0; i < kExchangeTiles; ++i) {
        engine::SceneObject* made = Make("exchangeItem", 0);
        ExchangeItem* tile = made ? made->GetComponent<ExchangeItem>() : nullptr;
        if (!tile) continue;
        tile->CreateExchangeClick(
            [self](ExchangeItem& item) {
                if (auto* page = self.Get()) page->ExchangeOnClick(item);
            },
            [self](engine::Vector2 pos) {
                if (auto* page = self.Get()) page->ExchangeHintAction(pos);
            });
    }
    for (int i = 0; i < kWithdrawalTiles; ++i) {
        engine::SceneObject* made = Make("withdrawalItem", 1);
        WithdrawalItem* tile = made ? made->GetComponent<WithdrawalItem>() : nullptr;
        if (!tile) continue;
        // The tile reports this index when it is selected, and SelectWithdrawalItemsIndex uses it
        // as a child position in list 1. That list must therefore hold just these tiles, in the
        // order they are made here.
        tile->index = i;
        tile->selectAction = [self](int index) {
            if (auto* page = self.Get()) page->SelectWithdrawalItemsIndex(index);
        };
    }

    auto& tables = Tables::Instance();
    const TableData* shop = tables.GetTable("Shop");
    if (!shop) {
        engine::Log::Warning(std::string(kPage) + ": no table Shop; the diamond tab stays empty");
        return;
    }
    ServiceUpManage* hud = Hud();
    const int diamonds = hud ? static_cast<int>(hud->curDiamondSum) : 0;
    const std::string language = hud ? hud->UseLanguage() : std::string("English");
    // A cell that does not parse is logged with its row id, and the tile is still made. The result
    // is narrowed to int, so amounts must fit one.
    auto amountOf = [&](const RowData& row) {
        const std::string cell = tables.GetValue(&row, "num");
        long long n = 0;
        if (!ExtensionString::TryParseInteger(cell, n))
            engine::Log::Warning(std::string(kPage) + ": the amount of Shop row " + row.id + " is not a number: \"" + cell +
                                 "\"");
        return static_cast<int>(n);
    };
    // Creates the tile and attaches its effect, passing rectTransRt along with it. The flag is
    // false for the first tile of a kind and true for those after it.
    auto pack = [&](int kind, bool many) -> DiamondBuyingItem* {
        engine::SceneObject* made = Make("diamondBuyingItem", 2);
        if (!made) return nullptr;
        if (hud) hud->ShopPropEffectInit(kind, made->transform(), rectTransRt.Get(), many);
        return made->GetComponent<DiamondBuyingItem>();
    };
    int made = 0;
    for (const RowData& row : shop->rowList) {
        if (tables.GetValue(&row, "type") != "1") continue;
        // The counter rises inside the condition, before the tile is filled, so made - 1 is this
        // row's index: the first row passes false and gets index 0, the second passes true and
        // gets index 1. These tiles get no click callback here.
        if (DiamondBuyingItem* tile = pack(0, made++ != 0))
            tile->SetBuyDataInit(DiamondBuyingItem::DiamondPack, "0", amountOf(row), 0, diamonds,
                                 hud ? hud->CurSpAtlas : nullptr, hud ? hud->curUiGray : nullptr, made - 1);
    }
    int gold = 0;
    for (const RowData& row : shop->rowList) {
        if (tables.GetValue(&row, "type") != "2") continue;
        // Prices sit in one column per language, such as "price_English", which is also the column
        // read when there is no HUD.
        const std::string priceCell = tables.GetValue(&row, "price_" + language);
        float price = 0;
        if (!ExtensionString::TryParseFloat(priceCell, price))
            engine::Log::Warning(std::string(kPage) + ": the price of Shop row " + row.id + " is not a number: \"" +
                                 priceCell + "\"");
        DiamondBuyingItem* tile = pack(1, gold != 0);
        // Counted before the null check, so a tile that could not be made still uses up its index
        // and later rows keep theirs.
        ++gold;
        if (!tile) continue;
        tile->SetBuyDataInit(DiamondBuyingItem::GoldPack, row.id, amountOf(row), price, diamonds,
                             hud ? hud->CurSpAtlas : nullptr, hud ? hud->curUiGray : nullptr, gold - 1);
        tile->CreateOnClick([self](DiamondBuyingItem& item) {
            if (auto* page = self.Get()) page->DiamondBuyOnClick(item);
        });
    }
}

// EnterInit runs here with the default indices, closing tab 1 and opening tab 2, so the page
// starts on the diamond tab without a tap.
void ExchangeAndWithdrawalInterface::Start() {
    ServiceUpManage* hud = Hud();
    if (engine::Text* t = goldText.Get()) t->text = NumberFormat::Custom(hud ? hud->curGlodSum : 0, "0,0.##");
    EnterInit();
    if (engine::RectTransform* arrow = jiantouRt.Get()) {
        engine::Vector3 to = arrow->transform().LocalPosition();
        to.y -= 6;
        // Moves the arrow 6 units down in 0.3 seconds and back again, without end. Since the loop
        // never finishes by itself, OnDestroy kills it.
        arrowTween_ = engine::Tweens::LocalMove(arrow->transform(), to, 0.3f);
        arrowTween_.SetLoops(-1, engine::LoopType::Yoyo).SetTarget(engine::Ref<engine::Object>(&arrow->gameObject()));
    }
}

void ExchangeAndWithdrawalInterface::OnDestroy() { arrowTween_.Kill(); }

void ExchangeAndWithdrawalInterface::OnClickButton(const std::string& sName) {
    Sound();
    for (int i = 0; i < 3; ++i)
        if (sName == kTabNames[i]) {
            // The old index has to be saved before it is overwritten. Going from tab 2 to tab 0
            // leaves lastItemIndex at 2 and curSelItemIndex at 0; tapping the open tab makes both
            // equal.
            lastItemIndex = curSelItemIndex;
            curSelItemIndex = i;
            if (i != 0) GiftsDescribeHidden();
        }
    if (sName == "EscItem") {
        EscInterface();
        // Returns at once because the page has just been destroyed and must not be repainted. The
        // help button does fall through to EnterInit, which merely repaints the current tab.
        return;
    }
    if (sName == "HelpIco") HelpItemInit();
    EnterInit();
}

void ExchangeAndWithdrawalInterface::EnterInit() {
    // The old tab is closed before the new one is opened. When both indices are equal the second
    // half undoes the first, so the tab stays open; in the reverse order its page would end up
    // hidden. An index of -1 means there is no tab to close.
    if (lastItemIndex != -1) {
        SetSprite(At(buttonImage, lastItemIndex), kTabOff, true);
        Show(At(curButtonText, lastItemIndex), false);
        Show(At(icoRtTf, lastItemIndex), true);
        Show(At(itemPage, lastItemIndex), false);
    }
    SetSprite(At(buttonImage, curSelItemIndex), kTabOn, true);
    Show(At(curButtonText, curSelItemIndex), true);
    Show(At(icoRtTf, curSelItemIndex), false);
    Show(At(itemPage, curSelItemIndex), true);
    BgActivate(curSelItemIndex);
}

// Exchange and withdrawal share the gold row and background 0, while the diamond tab has its own.
// Only the balance being shown is read from the HUD, at the moment its tab is entered.
void ExchangeAndWithdrawalInterface::BgActivate(int iSelectIndex) {
    const bool diamondsTab = iSelectIndex == 2;
    Show(At(bgImage, 1), diamondsTab);
    Show(diamondRow.Get(), diamondsTab);
    Show(At(bgImage, 0), !diamondsTab);
    Show(goldRow.Get(), !diamondsTab);
    ServiceUpManage* hud = Hud();
    if (diamondsTab) {
        if (engine::Text* t = diamondText.Get()) t->text = NumberFormat::Custom(hud ? hud->curDiamondSum : 0, "0,0");
    } else if (engine::Text* t = goldText.Get()) {
        t->text = NumberFormat::Custom(hud ? hud->curGlodSum : 0, "0,0");
    }
}

void ExchangeAndWithdrawalInterface::OptionButtonOnClick(int iIndex) {
    Sound();
    SetSelectIndexActivate(iIndex);
}

// The range check follows activateOffVal, which holds the marker's x for each option: option 0
// puts it at -400, option 2 at 154. An index outside it changes nothing, so the highlight and the
// marker stay in step.
void ExchangeAndWithdrawalInterface::SetSelectIndexActivate(int iSelectIndex) {
    if (iSelectIndex < 0 || iSelectIndex >= static_cast<int>(activateOffVal.size())) {
        engine::Log::Warning(std::string(kPage) + ": no option " + std::to_string(iSelectIndex));
        return;
    }
    for (int k = 0; k < static_cast<int>(noActivateItem.size()); ++k) Show(At(noActivateItem, k), k != iSelectIndex);
    for (int k = 0; k < static_cast<int>(activateItem.size()); ++k) Show(At(activateItem, k), k == iSelectIndex);
    if (engine::RectTransform* marker = sceleIco.Get())
        marker->anchoredPosition.x = activateOffVal[static_cast<size_t>(iSelectIndex)];
}

void ExchangeAndWithdrawalInterface::ExchangeOnClick(ExchangeItem& item) {
    (void)item;
    Sound();
    OpenOrCloseExchangePage(true);
    GiftsDescribeHidden();
}

void ExchangeAndWithdrawalInterface::YesOrNoExchange(int index) {
    (void)index;  // the exchange itself is not offered: both answers only close the panel
    Sound();
    OpenOrCloseExchangePage(false);
}

void ExchangeAndWithdrawalInterface::OpenOrCloseExchangePage(bool isOpen) { Show(exchangePage.Get(), isOpen); }

void ExchangeAndWithdrawalInterface::ExchangeHintAction(engine::Vector2 pos) {
    Sound();
    engine::RectTransform* panel = giftsDescribeBg.Get();
    if (!panel) return;
    panel->gameObject().SetActive(true);
    isHintRender = true;
    ServiceUpManage* hud = Hud();
    engine::Canvas* canvas = hud ? hud->canvas.Get() : nullptr;
    // The list's scroll offset and a fixed lift are added after the conversion. Without a canvas,
    // a tile at y -300 in a list scrolled to 40 puts the panel at -300 + 40 + 1178 = 918. startPos
    // keeps the 40 for Update.
    initPos = canvas ? engine::RectTransform::ScreenPointToLocal(canvas->gameObject(), pos) : pos;
    engine::RectTransform* list = At(contentTf, 0);
    startPos = list ? list->anchoredPosition : engine::Vector2{};
    initPos.y += startPos.y + kHintOffsetY;
    panel->anchoredPosition = initPos;
}

void ExchangeAndWithdrawalInterface::GiftsDescribeHidden() {
    Show(giftsDescribeBg.Get(), false);
    isHintRender = false;
}

void ExchangeAndWithdrawalInterface::SelectWithdrawalItemsIndex(int iIndex) {
    Sound();
    engine::RectTransform* list = At(contentTf, 1);
    // The former tile's mark is cleared while lastSelectIndex still points to it. Tapping the same
    // tile again skips this, so its mark is left alone.
    if (lastSelectIndex >= 0 && lastSelectIndex != iIndex && list && lastSelectIndex < list->transform().ChildCount())
        if (auto* last = list->transform().GetChild(lastSelectIndex)->gameObject().GetComponent<WithdrawalItem>())
            Show(last->selectIco.Get(), false);
    // Reset first, so an index without a child leaves no selection rather than the previous one.
    withdrawalItem = nullptr;
    if (list && iIndex >= 0 && iIndex < list->transform().ChildCount())
        withdrawalItem = list->transform().GetChild(iIndex)->gameObject().GetComponent<WithdrawalItem>();
    lastSelectIndex = iIndex;
}

void ExchangeAndWithdrawalInterface::WithdrawalButtonOnCkick() {
    // Withdrawal is not offered: the button only sounds.
    Sound();
}

void ExchangeAndWithdrawalInterface::HelpItemInit() {
    // A hint that already exists is kept, so repeated taps do not stack copies. A new one goes
    // under the page's parent, beside the page rather than inside it.
    if (rulesHintScr) return;
    engine::SceneObject* made =
        Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("withdrawalRulesHint"));
    if (!made) {
        engine::Log::Warning(std::string(kPage) + ": no template withdrawalRulesHint");
        return;
    }
    made->transform().SetParent(transform().Parent(), false);
    rulesHintScr = made->GetComponent<WithdrawalRulesHint>();
    if (!rulesHintScr) engine::Log::Warning(std::string(kPage) + ": the rules hint has no WithdrawalRulesHint");
    GiftsDescribeHidden();
}

void ExchangeAndWithdrawalInterface::EscInterface() {
    if (ServiceUpManage* hud = Hud()) {
        hud->AudioPlay(false);
        if (UiMainInterface* view = hud->uiMainInterface.Get()) {
            view->SetManagerActive(false);
            view->SelectMapSetCanvas(false);
        }
    }
    if (engine::RectTransform* hint = giftsDescribeBg.Get()) engine::SceneObject::Destroy(&hint->gameObject());
    engine::SceneObject::Destroy(&gameObject());
}

void ExchangeAndWithdrawalInterface::DiamondBuyOnClick(DiamondBuyingItem& item) {
    Sound();
    // Only gold packs are bought here. Innit stored the Shop row id as their buyId, and that id is
    // what the request carries.
    if (item.BuyType() != DiamondBuyingItem::GoldPack) return;
    if (SocketManager* socket = SocketManager::instance.Get())
        socket->SendMsg({BuyGoldRequest, item.buyId});
    else
        engine::Log::Warning(std::string(kPage) + ": no connection for " + BuyGoldRequest);
    if (ServiceUpManage* hud = Hud()) hud->GoldEffectInit(false);
}

void ExchangeAndWithdrawalInterface::Update() {
    if (isHintRender) {
        engine::RectTransform* list = At(contentTf, 0);
        // With startPos.y at 40, a list at 42 keeps the description and one at 42.5 hides it.
        if (list && std::abs(list->anchoredPosition.y - startPos.y) > kHintDrift) GiftsDescribeHidden();
    }
    if (engine::ScrollRect* scroll = diamondScroll.Get()) {
        const bool atEnd = scroll->VerticalNormalizedPosition() <= 0;
        // isJiangTouTs is the arrow's last shown state, so the object is switched only when that
        // changes. At position 0 a shown arrow is hidden and the next frame does nothing;
        // scrolling back to 0.4 shows it again.
        if (isJiangTouTs == atEnd) {
            isJiangTouTs = !atEnd;
            Show(jiantouRt.Get(), isJiangTouTs);
        }
    }
}
