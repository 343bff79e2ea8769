/*
 * Builds the shop's list from the tables and scrolls it to the section of the chosen tab. Layout
 * places gifts, diamond packs and card boxes from top to bottom and records where each section
 * ends in Y1, Y2 and Y3, with minY and maxY as the list's limits. GOClickButton reads those
 * figures, so Init has to lay the page out before it picks a tab. Awake ties the buttons, Start
 * picks tab 0 unless Init already chose, and BackOnClick restores the HUD and removes the page.
 */
#include "shop/Shop.h"

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/LocalizationManager.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "hud/ServiceUpManage.h"
#include "hud/TitleItem.h"
#include "hud/UiMainInterface.h"
#include "shop/Aditem.h"
#include "shop/BuyBoxItem.h"
#include "shop/DiamondBuyingItem.h"
#include "staff/CardView.h"
#include "startup/assets/AssetManager.h"

ENGINE_COMPONENT(Shop, FIELD(escButton), FIELD(tempButton), FIELD(selectIco), FIELD(selectTypeIco),
                 FIELD(selectNameTex), FIELD(scrollRect), FIELD(scrollViewRt), FIELD(content), FIELD(contentTf),
                 FIELD(rectTransRt));

namespace {

constexpr char kPage[] = "Shop";
constexpr char kFrameOff[] = "qw2_shop_frame_009_shangpinleibieyeqian02";
constexpr char kFrameOn[] = "qw2_shop_frame_009_shangpinleibieyeqian01";
// Both lists are indexed by tab, 0 to 2. The tab with index 3 has no entry, so every use checks
// the index first.
constexpr const char* kTypeOff[] = {"qw2_shop_icon_009_libao02", "qw2_shop_icon_009_zuanshi02",
                                    "qw2_shop_icon_009_kapai02"};
constexpr const char* kTypeOn[] = {"qw2_shop_icon_009_libao01", "qw2_shop_icon_009_zuanshi01",
                                   "qw2_shop_icon_009_kapai01"};

using Tables = Manager::ExcelDataHelper;

// Gives null for an index outside the list as well as for an empty reference, so callers need a
// single test.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

bool Chinese() { return LocalizationManager::Instance().LanguageName() == "Chinese"; }

// Sets the plain local position, and for a rectangle also the anchors and the anchored position.
// The anchors come first because anchoredPosition is measured from them; y is negative further
// down the list.
void Place(engine::SceneObject& o, float x, float y) {
    o.transform().SetLocalPosition({x, y, 0});
    // The list's origin is its top left corner, y growing upwards.
    if (auto* rect = o.GetComponent<engine::RectTransform>()) {
        rect->anchorMin = rect->anchorMax = {0, 1};
        rect->anchoredPosition = {x, y};
    }
}

}  // namespace

void Shop::Awake() {
    if (engine::RectTransform* clip = rectTransRt.Get()) {
        ServiceUpManage* hud = ServiceUpManage::instance.Get();
        engine::Canvas* canvas = hud ? hud->canvas.Get() : nullptr;
        engine::RectTransform* canvasRt = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
        engine::RectTransform* view = scrollViewRt.Get();
        if (canvasRt && view) {
            // The clip takes the canvas height less the view's vertical inset: a canvas 1920 high
            // and a sizeDelta.y of -300 give 1620. Axis 1 is the vertical one.
            const float height = canvasRt->RectSize().y - std::abs(view->sizeDelta.y);
            clip->SetSizeWithCurrentAnchors(1, height);
        }
    }
    engine::Ref<Shop> self(this);
    if (engine::Button* esc = escButton.Get()) {
        const std::string name = esc->gameObject().Name();
        esc->onClick.AddListener([self, name] {
            if (Shop* page = self.Get()) page->OnClickButton(name);
        });
    }
    // Each listener carries its position in tempButton, and that position is the tab number, so
    // the order on the template decides what a tab does.
    for (int i = 0; i < static_cast<int>(tempButton.size()); ++i)
        if (engine::Button* tab = tempButton[static_cast<size_t>(i)].Get())
            tab->onClick.AddListener([self, i] {
                if (Shop* page = self.Get()) page->GOClickButton(i);
            });
}

void Shop::Start() {
    // With m_go set, Init has already picked a tab; picking 0 here would throw the player back to
    // the top.
    if (!m_go) GOClickButton(0);
}

void Shop::Init(bool go, int index) {
    m_go = go;
    // Comes before the tab choice, which reads the section marks and minY.
    Layout();
    if (go) GOClickButton(index);
}

// Returns the new tile, already in the list and placed, or null after logging the reason. Callers
// skip a null tile and go on, so one absent template does not stop the rest.
engine::SceneObject* Shop::Make(const char* templateName, float x, float y) {
    engine::RectTransform* parent = contentTf.Get();
    if (!parent) {
        engine::Log::Warning(std::string(kPage) + ": no list to hold " + templateName);
        return nullptr;
    }
    engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath(templateName));
    if (!made) {
        engine::Log::Warning(std::string(kPage) + ": no template " + templateName);
        return nullptr;
    }
    // Joined to the list before Place, because the coordinates are meant relative to the list.
    made->transform().SetParent(&parent->transform(), false);
    Place(*made, x, y);
    return made;
}

void Shop::Layout() {
    auto& tables = Tables::Instance();
    const bool chinese = Chinese();
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    auto title = [&](float y, const std::string& type, const std::string& name) {
        if (engine::SceneObject* t = Make("title", 554, y))
            if (auto* item = t->GetComponent<TitleItem>()) item->SetItemView(type, name);
    };

    // Gifts stand one below the other, 401 apart. The first has its title at -41 and its tile at
    // -231, the second -442 and -632. Y1 lies 72 above the last tile's position: -159 for one
    // gift, -560 for two.
    const auto gifts = tables.GetRowList("RechargeGoogle", "type", "2");
    float last = 0;
    for (size_t i = 0; i < gifts.size(); ++i) {
        const float step = 401.f * static_cast<float>(i);
        title(-41 - step, "0", tables.GetValue(gifts[i], chinese ? "des" : "name_English"));
        last = -231 - step;
        if (engine::SceneObject* tile = Make("Aditem", 538, last))
            if (auto* item = tile->GetComponent<Aditem>()) item->Init(tables.GetValue(gifts[i], "id"));
    }
    Y1 = gifts.empty() ? 381 : last + 72;

    const auto packs = tables.GetRowList("RechargeGoogle", "type", "0");
    // With no packs the second section takes no room, so the boxes start from Y1.
    Y2 = Y1;
    if (!packs.empty()) {
        title(Y1 - 280, "1", tables.GetValue(packs.front(), chinese ? "des" : "name_English"));
        for (size_t k = 0; k < packs.size(); ++k) {
            const int kk = static_cast<int>(k);
            // Three to a row: the column is kk % 3 and the row kk / 3. Pack 4 gets x = 200 + 350 =
            // 550 and y = Y1 - 530 - 403 = Y1 - 933.
            const float y = Y1 - 530 - 403.f * static_cast<float>(kk / 3);
            last = y;
            engine::SceneObject* tile = Make("diamondBuyingItem", 200 + 350.f * static_cast<float>(kk % 3), y);
            if (!tile) continue;
            if (hud) hud->ShopPropEffectInit(0, tile->transform(), rectTransRt.Get(), k != 0);
            auto* item = tile->GetComponent<DiamondBuyingItem>();
            if (!item) continue;
            const std::string num = tables.GetValue(packs[k], "num");
            long long amount = 0;
            // An amount that cannot be read is logged with the pack's id; the tile is still set
            // up.
            if (!ExtensionString::TryParseInteger(num, amount))
                engine::Log::Warning(std::string(kPage) + ": the amount of pack " + packs[k]->id + " is not a number: \"" +
                                     num + "\"");
            item->SetBuyDataInit(DiamondBuyingItem::DiamondPack, "0", static_cast<int>(amount), 0,
                                 hud ? static_cast<int>(hud->curDiamondSum) : 0, hud ? hud->CurSpAtlas : nullptr,
                                 hud ? hud->curUiGray : nullptr, kk);
        }
        // The end of the section is 211 above the last row's position. One row of packs gives Y1 -
        // 530 + 211 = Y1 - 319.
        Y2 = last + 211;
    }

    const TableData* boxes = tables.GetTable("CardBoxFront");
    // Without boxes minY, maxY and Y3 keep their 0, and a minY of 0 counts as a short list in
    // GOClickButton.
    if (boxes && !boxes->rowList.empty()) {
        title(Y2 - 470, "2", tables.GetValue(&boxes->rowList.front(), chinese ? "title_Chinese" : "title_English"));
        for (size_t k = 0; k < boxes->rowList.size(); ++k) {
            const int kk = static_cast<int>(k);
            const float y = Y2 - 720 - 403.f * static_cast<float>(kk / 3);
            last = y;
            if (engine::SceneObject* tile = Make("BuyBoxItem", 200 + 350.f * static_cast<float>(kk % 3), y))
                if (auto* item = tile->GetComponent<BuyBoxItem>()) item->Init(kk);
        }
        // A last row at -1760 gives minY = -1930, a list height of 1920 + 1930 = 3850, maxY = -860
        // and Y3 = -1549.
        minY = last - 170;
        if (engine::RectTransform* list = contentTf.Get()) list->sizeDelta.y = 1920 - minY;  // room for the last tab's mark at the top
        maxY = last + 900;
        Y3 = last + 211;
    }
}

void Shop::SetSprite(engine::Image* image, const std::string& name, bool nativeSize) {
    if (!image) return;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    auto sprite = hud ? hud->GetCurSprite(name) : std::nullopt;
    // The image keeps its earlier sprite when the name is not found, or when there is no HUD to
    // ask.
    if (!sprite) {
        engine::Log::Warning(std::string(kPage) + ": no sprite " + name);
        return;
    }
    image->sprite = sprite;
    if (nativeSize) image->SetNativeSize();
}

// Writes y to both the local and the anchored position. The scrolling code reads the local one, so
// the two must not drift apart.
void Shop::SetContentY(float y) {
    engine::RectTransform* rt = content.Get();
    if (!rt) return;
    engine::Vector3 p = rt->transform().LocalPosition();
    p.y = y;
    rt->transform().SetLocalPosition(p);
    rt->anchoredPosition.y = y;
}

// Unmarks the old tab, marks the new one, then scrolls. The old tab is unmarked while curIndex
// still names it; choosing the current tab again therefore ends with it marked.
void Shop::GOClickButton(int index) {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioButtonPlay();
    // Refused before anything is changed, so the current tab stays marked.
    if (index < 0 || index > 3) {
        engine::Log::Warning(std::string(kPage) + ": no tab " + std::to_string(index));
        return;
    }
    SetSprite(At(selectIco, curIndex), kFrameOff, true);
    if (engine::Text* name = At(selectNameTex, curIndex)) name->gameObject().SetActive(false);
    if (curIndex >= 0 && curIndex <= 2) SetSprite(At(selectTypeIco, curIndex), kTypeOff[curIndex], true);
    curIndex = index;
    SetSprite(At(selectIco, curIndex), kFrameOn, false);
    if (engine::Text* name = At(selectNameTex, curIndex)) name->gameObject().SetActive(true);

    engine::RectTransform* rt = content.Get();
    if (!rt) return;
    // Stops a scroll still running from an earlier tab, which would otherwise pull the list
    // towards its own goal. It finds the move by the object given to SetTarget below.
    engine::Tweens::Kill(rt->gameObject());
    // A short list goes to the top at once. With minY = -1000 this holds; with -1930 the list
    // scrolls.
    if (minY >= kShortListY) {
        rt->transform().SetLocalPosition({0, 0, 0});
        rt->anchoredPosition = {0, 0};
        return;
    }
    float to = 0;
    if (index <= 2) SetSprite(At(selectTypeIco, index), kTypeOn[index], false);
    // Moves the section's mark to 200 from the top: Y1 = -159 gives 359. Tab 0 keeps the goal 0.
    if (index == 1) to = 200 - Y1;
    else if (index == 2) to = 200 - Y2;
    else if (index == 3) to = 200 - Y3;
    engine::Ref<Shop> self(this);
    engine::Ref<engine::RectTransform> target(rt);
    engine::Tweens::To(
        [target] {
            engine::RectTransform* r = target.Get();
            return r ? r->transform().LocalPosition().y : 0.f;
        },
        [self](float y) {
            if (Shop* page = self.Get()) page->SetContentY(y);
        },
        to, kTabSeconds)
        .SetTarget(engine::Ref<engine::Object>(&rt->gameObject()));
}

void Shop::OnClickButton(const std::string& sName) {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioButtonPlay();
    // The sound plays for every name, but just "EscItem" closes the page.
    if (sName == "EscItem") BackOnClick();
}

// Keeps the list between its ends. At y <= 0, or with a short list, it goes back to the top; at or
// beyond -maxY it is held there, so with maxY = -860 a y of 900 becomes 860. Between the ends
// nothing is touched.
void Shop::OnSpeedChanged(engine::Vector2 newSpeed) {
    (void)newSpeed;
    engine::RectTransform* rt = content.Get();
    if (!rt) return;
    const float y = rt->transform().LocalPosition().y;
    if (y <= 0 || minY >= kShortListY) {
        rt->transform().SetLocalPosition({0, 0, 0});
        rt->anchoredPosition = {0, 0};
    } else if (y >= -maxY) {
        rt->transform().SetLocalPosition({0, -maxY, 0});
        rt->anchoredPosition = {0, -maxY};
    }
}

// Puts the HUD back first and destroys the page last. Every HUD part is tested on its own, so the
// page closes even without them.
void Shop::BackOnClick() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (hud) {
        hud->AudioPlay(false);
        if (UiMainInterface* view = hud->uiMainInterface.Get()) {
            view->SetManagerActive(false);
            view->SelectMapSetCanvas(false);
            view->SetLowerUiState(true);
        }
    }
    // Just for a page opened with go: items "1" to "9" of the card view, if one is found under
    // that exact object name, are set to false.
    if (m_go)
        if (engine::SceneObject* cards = engine::SceneObject::Find("CardView(Clone)"))
            if (auto* view = cards->GetComponent<CardView>())
                for (int id = 1; id <= 9; ++id) view->SetItem(std::to_string(id), false);
    engine::SceneObject::Destroy(&gameObject());
}
