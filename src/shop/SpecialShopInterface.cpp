/*
 * Runs the market of the current map: it shows the offers in pages, counts down to the free
 * refresh, and sends purchases and refreshes to the server. The offers come from the player's
 * market record; BuildOffers makes the tiles, LayOutPages counts the pages, and MovePage slides
 * between them. A tap either sends a request at once or opens the shared dialog, with
 * curRefreshState telling ConfirmOnClick what was asked. Requests change nothing on the page
 * themselves: RefreshReturn and BuyReturn redraw it from the record, which must be updated before
 * they are called.
 */
#include "shop/SpecialShopInterface.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "hud/CostConfirmationPage.h"
#include "hud/HudPage.h"
#include "hud/ServiceUpManage.h"
#include "production/MaterialInformationDetails.h"
#include "shop/AlpsMallData.h"
#include "shop/SpecialShopItem.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "world/CameraController.h"

ENGINE_COMPONENT(SpecialShopInterface, FIELD(shadeBtn), FIELD(closeBtn), FIELD(leftBtn), FIELD(rightBtn), FIELD(refreshBtn),
                 FIELD(refreshPriceText), FIELD(countDownText), FIELD(refreshPriceBox), FIELD(contentRt), FIELD(scrollRect),
                 FIELD(pageMarkerBar), FIELD(pageMarkers), FIELD(markerSlots), FIELD(marketPanel),
                 FIELD(materialInformationDetails), FIELD(detailsShadeBtn), FIELD(widthSize));

namespace {

constexpr float kPageSeconds = 0.3f;
// The countdown text is redrawn about twice a second instead of on every frame, so the seconds
// shown lag by half a second or so at worst.
constexpr float kTickSeconds = 0.5f;
constexpr const char* kCashIcon = "qw2_zjm_icon_001_meichao";
constexpr const char* kDiamondIcon = "qw2_zjm_icon_001_zuanshi";

// A part the template does not have is skipped, so callers need no test of their own.
void ShowPart(const engine::Ref<engine::SceneObject>& part, bool show) {
    if (engine::SceneObject* o = part.Get()) o->SetActive(show);
}

// An index outside the list is ignored, which lets the page count be larger than the number of
// markers.
void ShowPartAt(const std::vector<engine::Ref<engine::SceneObject>>& parts, int index, bool show) {
    if (index >= 0 && index < static_cast<int>(parts.size())) ShowPart(parts[static_cast<size_t>(index)], show);
}

// Asks three atlases in this order and takes the first match, so a name present in two of them
// comes from the earlier one. A failed search is logged; an absent HUD is not.
std::optional<engine::Sprite> HudSprite(const std::string& name) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) return std::nullopt;
    for (const auto& atlas : {hud->CurSpAtlas, hud->activityAtlas, hud->KapaiSpAtlas}) {
        if (!atlas) continue;
        if (auto sprite = atlas->GetSprite(name)) return sprite;
    }
    engine::Log::Warning("SpecialShopInterface: no sprite " + name);
    return std::nullopt;
}

std::string Language(const std::string& key) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud ? hud->GetLanguageContent(key) : std::string();
}

// Without a HUD the balance is 0, so anything with a price above 0 counts as too dear. Cash
// follows the same rule.
double Diamonds() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud ? hud->curDiamondSum : 0;
}

double Cash() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud ? hud->curGreenBackSum : 0;
}

}  // namespace

// Finds the record whose sceneId is the current map, or null if there is no market data or no such
// map in it. The pointer leads into the player's own list, so fetch it anew in each method instead
// of keeping it: an update of the list could leave it dangling.
AlpsMallData* SpecialShopInterface::CurMallData() {
    auto& player = GlobalDataManater::Instance();
    if (!player.curAlpsMallData) return nullptr;
    const int map = ExtensionString::ToInt(player.CurMapId());
    for (AlpsMallData& m : *player.curAlpsMallData)
        if (m.sceneId == map) return &m;
    return nullptr;
}

std::string SpecialShopInterface::CountDownText(float seconds) {
    // Cuts off the fraction and treats negative time as 0: 3725.9 gives "01:02:05". Hours are not
    // wrapped into days, so 100 hours give "100:00:00".
    const long total = seconds > 0 ? static_cast<long>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", total / 3600, total % 3600 / 60, total % 60);
    return text;
}

// ---- Life ----

void SpecialShopInterface::Start() {
    auto& tables = Manager::ExcelDataHelper::Instance();
    // Slot 0 is the first paid refresh's price, slot 1 what each earlier one adds, slot 2 the
    // limit of paid refreshes. They are read before BuildOffers, which already writes the price.
    for (int i = 0; i < 3; ++i) formDataVal[i] = ExtensionString::ToInt(tables.GetValue("Cost", formDataId[i], "numValue"));
    BuildOffers();
    // The resting place of the list; Update takes any departure from it as a drag.
    if (engine::RectTransform* c = contentRt.Get()) curMovef = c->anchoredPosition.x;

    engine::Ref<SpecialShopInterface> self(this);
    // Adds the listener and stores its id and button in the same step, so equal positions in
    // listeners_ and bound_ belong together. OnDestroy relies on that, and a null button adds to
    // neither.
    auto bind = [&](const engine::Ref<engine::Button>& button, std::function<void(SpecialShopInterface&)> act) {
        engine::Button* b = button.Get();
        if (!b) return;
        listeners_.push_back(b->onClick.AddListener([self, act] {
            if (SpecialShopInterface* p = self.Get()) act(*p);
        }));
        bound_.push_back(button);
    };
    bind(shadeBtn, [](SpecialShopInterface& p) { p.CloseOnClick(); });
    bind(closeBtn, [](SpecialShopInterface& p) { p.CloseOnClick(); });
    bind(leftBtn, [](SpecialShopInterface& p) { p.MovePage(-1); });
    bind(rightBtn, [](SpecialShopInterface& p) { p.MovePage(1); });
    bind(refreshBtn, [](SpecialShopInterface& p) { p.RefreshOnClick(); });
    bind(detailsShadeBtn, [](SpecialShopInterface& p) { p.DetailsShadeOnClick(); });
    if (engine::Button* b = detailsShadeBtn.Get()) b->gameObject().SetActive(false);

    // Follows BuildOffers, because the number of pages comes from the length of id.
    LayOutPages();

    if (CostConfirmationPage* dialog = hudpage::Make<CostConfirmationPage>("CostConfirmationPage", "SpecialShopInterface", &transform())) {
        costConfirmationPage = dialog;
        dialog->SetAction(false, 0);
        // One handler for every question; curRefreshState decides what the answer does.
        dialog->confirmOnClick = [self] {
            if (SpecialShopInterface* p = self.Get()) p->ConfirmOnClick();
        };
    } else {
        engine::Log::Error("SpecialShopInterface: no confirmation dialog; paid refreshes and diamond offers cannot be confirmed");
    }
    // Comes last, as it needs the costs and the offers in place.
    EvaluatePaidRefresh();
}

void SpecialShopInterface::OnDestroy() {
    for (size_t i = 0; i < bound_.size() && i < listeners_.size(); ++i)
        if (engine::Button* b = bound_[i].Get()) b->onClick.RemoveListener(listeners_[i]);
    bound_.clear();
    listeners_.clear();
    // The slide works on the list's rectangle and is stopped here so that it does not outlive the
    // page.
    if (engine::RectTransform* c = contentRt.Get()) engine::Tweens::Kill(static_cast<const engine::Object&>(*c));
}

void SpecialShopInterface::Update() {
    timeCount += engine::Time::DeltaTime();
    if (timeCount >= kTickSeconds) {
        DrawCountDown();
        timeCount = 0;
    }
    engine::RectTransform* c = contentRt.Get();
    // isRectMove is false while a slide runs, so the slide's own motion is not taken for another
    // drag. With fewer than two pages there is nothing to turn.
    if (!isRectMove || maxPageSum < 2 || !c) return;
    const float x = c->anchoredPosition.x;
    if (x == curMovef) return;
    // Scrolling by hand is off until the slide ends; otherwise the drag and the slide would both
    // move the list.
    if (engine::ScrollRect* s = scrollRect.Get()) s->horizontal = false;
    // A drag of any length flips one page, or springs back at either end.
    MovePage(x < curMovef ? 1 : -1);
    isRectMove = false;
}

void SpecialShopInterface::DrawCountDown() {
    AlpsMallData* record = CurMallData();
    if (!record) return;
    // A time that has run out is held at 0 and the price disappears, because RefreshOnClick then
    // asks for the free refresh.
    if (record->refreshTime <= 0) {
        record->refreshTime = 0;
        ShowPart(refreshPriceBox, false);
    }
    if (engine::Text* t = countDownText.Get()) t->text = CountDownText(record->refreshTime);
}

// ---- Offers and pages ----

int SpecialShopInterface::RefreshPrice() const {
    // The price grows with the paid refreshes already made: a base of 10, a step of 5 and a count
    // of 3 give 25. Without a record it is the base price.
    const AlpsMallData* record = CurMallData();
    return formDataVal[0] + (record ? record->diamondRefreshCount : 0) * formDataVal[1];
}

// Makes one tile per offer in the record's order and collects the materials in id. It adds to the
// row without emptying it, so RefreshReturn clears the old tiles first. An empty id afterwards
// means no market, and other methods test for that.
void SpecialShopInterface::BuildOffers() {
    id.clear();
    AlpsMallData* record = CurMallData();
    const std::string map = GlobalDataManater::Instance().CurMapId();
    if (!record || record->haveId.empty()) {
        // Nothing to show (an offline start has no market): the page stays empty and offers no
        // refresh.
        engine::Log::Warning("SpecialShopInterface: " + std::string(record ? "no offers" : "no market record") + " for map " + map +
                           "; the market is empty");
        if (engine::Button* b = refreshBtn.Get()) b->interactable = false;
        ShowPart(refreshPriceBox, false);
        return;
    }
    if (engine::Button* b = refreshBtn.Get()) b->interactable = true;
    if (engine::Text* t = refreshPriceText.Get()) t->text = std::to_string(RefreshPrice());
    auto& tables = Manager::ExcelDataHelper::Instance();
    engine::Transform* row = contentRt ? &contentRt.Get()->transform() : &transform();
    engine::Ref<SpecialShopInterface> self(this);
    // A copy: the record may change under a push while the tiles are made.
    const std::vector<int> offers = record->haveId;
    const std::vector<int> bought = record->haveBoughtId;
    // The position i matters beyond drawing: it becomes the tile's index, goes out with a
    // purchase, and is what haveBoughtId lists.
    for (size_t i = 0; i < offers.size(); ++i) {
        const std::string offer = std::to_string(offers[i]);
        const RowData* store = tables.GetRow("SceneStore", offer);
        if (!store) engine::Log::Warning("SpecialShopInterface: no SceneStore row " + offer);
        const std::string material = tables.GetValue(store, "material");
        id.push_back(material);
        engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("SpecialShopItem"));
        SpecialShopItem* tile = made ? made->GetComponent<SpecialShopItem>() : nullptr;
        if (!tile) {
            // An object without the tile script is of no use here and is removed, so that it does
            // not stay behind without a parent.
            if (made) engine::SceneObject::Destroy(made);
            engine::Log::Error("SpecialShopInterface: no template SpecialShopItem; the offers stop at " + std::to_string(i));
            return;
        }
        made->transform().SetParent(row, false);
        tile->itemOnClick = [self](SpecialShopItem& item) {
            if (SpecialShopInterface* p = self.Get()) p->ItemOnClick(item);
        };
        if (std::find(bought.begin(), bought.end(), static_cast<int>(i)) != bought.end()) tile->SetSellOutState(true);
        const std::string gold = tables.GetValue(store, "gold");
        // The "gold" column decides the currency. "500" makes a cash offer of type 0 at 500; "0"
        // makes a diamond offer of type 1 with the price from "zuan".
        const bool cash = gold != "0";
        const std::string price = cash ? gold : tables.GetValue(store, "zuan");
        tile->DataInit(material, HudSprite(tables.GetValue("MaterialFacade", material, "icon_normal")), tables.GetValue(store, "count"),
                       HudSprite(cash ? kCashIcon : kDiamondIcon), price, std::to_string(i), cash ? 0 : 1);
    }
}

// Hides all markers before showing as many as there are pages, since a refresh can bring fewer
// pages than before.
void SpecialShopInterface::LayOutPages() {
    curIndex = 0;
    ShowPart(pageMarkerBar, false);
    for (const auto& m : pageMarkers) ShowPart(m, false);
    for (const auto& s : markerSlots) ShowPart(s, false);
    // Division rounded up: 7 offers at 3 a page give (7 + 2) / 3 = 3 pages, and 6 give 2. No
    // offers give 0.
    maxPageSum = (static_cast<int>(id.size()) + pageSum - 1) / pageSum;
    if (maxPageSum < 2) {
        if (engine::ScrollRect* s = scrollRect.Get()) s->horizontal = false;
    } else {
        ShowPart(pageMarkerBar, true);
        for (int i = 0; i < maxPageSum; ++i) ShowPartAt(markerSlots, i, true);
    }
    // A move of 0 brings the list to page 0 and sets the marker and the arrows through the usual
    // path.
    MovePage(0);
}

// Takes -1, 0 or 1. isMove is false during a slide, so taps on the arrows are dropped until it
// ends.
void SpecialShopInterface::MovePage(int move) {
    if (!isMove) return;
    ShowPartAt(pageMarkers, curIndex, false);
    // An empty market has one (empty) page: the index never goes below 0.
    const int last = std::max(0, maxPageSum - 1);
    // Beyond either end the index stays put, yet the slide still runs, and that is what brings a
    // dragged list back.
    curIndex = std::clamp(curIndex + move, 0, last);
    engine::Ref<SpecialShopInterface> self(this);
    if (engine::RectTransform* c = contentRt.Get()) {
        const auto* group = c->gameObject().GetComponent<engine::HorizontalLayoutGroup>();
        const float spacing = group ? group->spacing : 0;
        // Pages lie to the left of the start: with 3 tiles a page, a width of 200 and a spacing of
        // 10, page 2 is at -(3 * 2 * 210) = -1260.
        const float x = -(pageSum * curIndex * (widthSize + spacing));
        engine::Tweens::AnchorPos(*c, {x, c->anchoredPosition.y}, kPageSeconds).OnComplete([self] {
            SpecialShopInterface* p = self.Get();
            if (!p) return;
            // Both locks open together at the end of the slide, and curMovef takes the position
            // actually reached, because Update compares it exactly.
            p->isMove = p->isRectMove = true;
            if (engine::ScrollRect* s = p->scrollRect.Get()) s->horizontal = p->maxPageSum > 1;
            if (engine::RectTransform* content = p->contentRt.Get()) p->curMovef = content->anchoredPosition.x;
        });
        // Set just where a slide was started: without a list no completion would ever open the
        // lock again.
        isMove = false;
    }
    ShowPartAt(pageMarkers, curIndex, true);
    if (move == 1) {
        if (curIndex == last) {
            SetArrow(rightBtn, false);
            if (ArrowDisabled(leftBtn)) SetArrow(leftBtn, true);
        }
    } else if (curIndex == 0) {
        SetArrow(leftBtn, false);
        if (ArrowDisabled(rightBtn)) SetArrow(rightBtn, true);
    }
}

// A disabled arrow turns grey and stops catching taps. Enabling it sets the material to null,
// which drops the grey one. Without a HUD it is disabled but not greyed.
void SpecialShopInterface::SetArrow(const engine::Ref<engine::Button>& arrow, bool enabled) {
    engine::Button* b = arrow.Get();
    if (!b) return;
    b->interactable = enabled;
    if (engine::Image* image = b->gameObject().GetComponent<engine::Image>()) {
        ServiceUpManage* hud = ServiceUpManage::instance.Get();
        image->material = enabled || !hud ? nullptr : hud->curUiGray;
        image->raycastTarget = enabled;
    }
}

bool SpecialShopInterface::ArrowDisabled(const engine::Ref<engine::Button>& arrow) const {
    const engine::Button* b = arrow.Get();
    // An arrow that does not exist counts as not disabled.
    return b && !b->interactable;
}

// ---- Taps ----

void SpecialShopInterface::ItemOnClick(SpecialShopItem& item) {
    // Remembered before the offer is judged: ConfirmOnClick buys this tile, and GetCurItemLocalPos
    // reads its icon.
    curItemScr = &item;
    CostConfirmationPage* dialog = costConfirmationPage.Get();
    // Diamonds are asked about first, while cash is spent at once. An offer that is sold out or
    // too dear passes both tests and ends at the material's details.
    if (item.type == 1 && Diamonds() >= item.costSum && !item.isSellOut) {
        if (!dialog) return;
        dialog->SetTitleText(Language("purchaseTitleTex"), false);
        dialog->SetDiamondSumText(std::to_string(item.costSum), Language("sureToSpend"), Language("onPurchase"), "");
        dialog->SetDoubleChoicePattern();
        dialog->SetAction(true, 1);
        // Makes the dialog's confirmation mean a purchase.
        curRefreshState = 1;
        return;
    }
    if (item.type == 0 && Cash() >= item.costSum && !item.isSellOut) {
        SendBuy(item);
        return;
    }
    // Not to be bought now: what the material is, instead of a silent refusal.
    MaterialInformationDetails* details = materialInformationDetails.Get();
    if (!details) {
        engine::Log::Warning("SpecialShopInterface: no material details for " + item.curItemId);
        return;
    }
    // The panel gives way to the details, and the shade button is turned on to lead back;
    // DetailsShadeOnClick undoes all of this.
    ShowPart(marketPanel, false);
    details->SetData(item.curItemId);
    if (engine::Button* b = detailsShadeBtn.Get()) b->gameObject().SetActive(true);
}

void SpecialShopInterface::DetailsShadeOnClick() {
    ShowPart(marketPanel, true);
    if (MaterialInformationDetails* details = materialInformationDetails.Get()) details->ShadeHidle();
    if (engine::Button* b = detailsShadeBtn.Get()) b->gameObject().SetActive(false);
}

// With the countdown over, the free refresh is sent without a question. Otherwise the dialog opens
// in one of three forms: limit reached (3), paid refresh (0) or too few diamonds (2).
void SpecialShopInterface::RefreshOnClick() {
    AlpsMallData* record = CurMallData();
    if (!record || id.empty()) return;
    if (record->refreshTime <= 0) {
        SendRefresh("1");
        return;
    }
    CostConfirmationPage* dialog = costConfirmationPage.Get();
    if (!dialog) return;
    const int price = RefreshPrice();
    // The limit holds within one day: with a limit of 5, the fifth paid refresh of today brings up
    // this hint at the next tap. isSameDay is the value from the last EvaluatePaidRefresh, not
    // worked out at the tap.
    if (isSameDay && record->diamondRefreshCount >= formDataVal[2]) {
        dialog->SetTitleText(Language("tipsTex"), false);
        dialog->SetDiamondSumText("", Language("refreshIsFull"), "", "");
        dialog->SetSingleButtonHint();
        curRefreshState = 3;
    } else if (Diamonds() >= price) {
        dialog->SetTitleText(Language("refreshMarketTex"), false);
        dialog->SetDiamondSumText(std::to_string(price), Language("sureToSpend"), Language("refreshMarket"), "");
        curRefreshState = 0;
    } else {
        dialog->SetTitleText(Language("tipsTex"), true);
        dialog->SetDiamondSumText("", Language("buyingDiamond"), "", "");
        dialog->SetConfirmTex(Language("gotoTex"));
        curRefreshState = 2;
    }
    // Shown after the texts and the state are set, so a confirmation cannot meet an earlier
    // question's state.
    dialog->SetAction(true, 1);
}

// Carries out what the dialog last asked. Sending does not close the dialog here; that happens in
// RefreshReturn or BuyReturn when the answer is handled.
void SpecialShopInterface::ConfirmOnClick() {
    switch (curRefreshState) {
        case 0:
            SendRefresh("2");
            break;
        case 1:
            // The tile may have been replaced by a refresh since the tap, so it is looked up
            // again.
            if (SpecialShopItem* item = curItemScr.Get()) SendBuy(*item);
            break;
        case 2: {
            ServiceUpManage* hud = ServiceUpManage::instance.Get();
            // Leaving for the diamond shop: canvas and camera are put back before the shop opens,
            // and the page is destroyed last.
            if (hud) hud->CanvasRecover();
            if (CameraController* camera = CameraController::Instance.Get()) camera->ResetPos();
            if (hud) hud->ShopToBx();
            engine::SceneObject::Destroy(&gameObject());
            break;
        }
        case 3:
            if (CostConfirmationPage* dialog = costConfirmationPage.Get()) dialog->SetAction(false, 0);
            break;
        default:
            break;
    }
}

void SpecialShopInterface::CloseOnClick() { engine::SceneObject::Destroy(&gameObject()); }

// ---- Requests and answers ----

void SpecialShopInterface::SendRefresh(const std::string& mode) {
    // Mode "1" is the free refresh and "2" the paid one. addId moves on even when nothing could be
    // sent, so no number is used for two requests.
    auto& player = GlobalDataManater::Instance();
    if (SocketManager* socket = SocketManager::instance.Get())
        socket->SendMsg({"703d", std::to_string(player.addId), mode, player.CurMapId()});
    else
        engine::Log::Error("SpecialShopInterface: no connection; 703d is not sent");
    player.addId += 1;
}

void SpecialShopInterface::SendBuy(const SpecialShopItem& item) {
    // Sends the currency type, the map and the offer's position. The tile is not marked as sold
    // here; BuyReturn does that from the record.
    auto& player = GlobalDataManater::Instance();
    if (SocketManager* socket = SocketManager::instance.Get())
        socket->SendMsg({"703e", std::to_string(player.addId), std::to_string(item.type), player.CurMapId(), item.index});
    else
        engine::Log::Error("SpecialShopInterface: no connection; 703e is not sent");
    player.addId += 1;
}

// Works out isSameDay and whether the price box is shown. It leaves the box alone without a record
// or offers, where BuildOffers has already hidden it.
void SpecialShopInterface::EvaluatePaidRefresh() {
    const AlpsMallData* record = CurMallData();
    if (!record || id.empty()) return;
    using namespace std::chrono;
    const auto last = GlobalDataManater::GetSpecServerTime(ExtensionString::ToInt(record->lastDiamondRefreshTime));
    const auto now = GlobalDataManater::Instance().GetCurrServerTime();
    // Both times are cut down to whole days: 23:59 and 00:01 two minutes later are different days,
    // 00:01 and 23:59 of one date the same.
    isSameDay = floor<days>(last) == floor<days>(now);
    const bool belowLimit = record->diamondRefreshCount < formDataVal[2];
    // Shown if the price can be paid and the limit leaves room or a new day has begun; hidden once
    // today's limit is reached. With too few diamonds and room under the limit, the box stays as
    // it was.
    if (Diamonds() >= RefreshPrice() && (belowLimit || !isSameDay))
        ShowPart(refreshPriceBox, true);
    else if (isSameDay && !belowLimit)
        ShowPart(refreshPriceBox, false);
}

// Rebuilds the page after a refresh: stop the slide, empty the row, make the new tiles, count the
// pages. Building before emptying would put new tiles behind old ones and shift every position.
void SpecialShopInterface::RefreshReturn() {
    curIndex = 0;
    // Above the half-second limit, so the next Update draws the new countdown at once.
    timeCount = 1;
    if (engine::RectTransform* c = contentRt.Get()) {
        // A page move still running would carry the new offers to the old page: the new list
        // always starts on its first page.
        engine::Tweens::Kill(static_cast<const engine::Object&>(*c));
        // Opened by hand, because LayOutPages ends in MovePage, which would return at once on a
        // closed lock and leave the list on the old page.
        isMove = isRectMove = true;
        engine::Transform& row = c->transform();
        // Out of the row at once, so that the new tiles take the positions the answers name.
        while (row.ChildCount() > 0) {
            // Index 0 every time: taking a tile out of the row moves the next one to the front.
            engine::SceneObject& tile = row.GetChild(0)->gameObject();
            tile.transform().SetParent(nullptr, false);
            engine::SceneObject::Destroy(&tile);
        }
    }
    BuildOffers();
    LayOutPages();
    if (CostConfirmationPage* dialog = costConfirmationPage.Get()) dialog->SetAction(false, 0);
    EvaluatePaidRefresh();
}

// Marks every position in haveBoughtId, not just the newest, so repeating the call does no harm. A
// position matches a child of the row because the tiles were added in the order of the offers.
void SpecialShopInterface::BuyReturn() {
    const AlpsMallData* record = CurMallData();
    engine::RectTransform* c = contentRt.Get();
    if (record && c) {
        engine::Transform& row = c->transform();
        for (int position : record->haveBoughtId) {
            engine::Transform* t = position >= 0 && position < row.ChildCount() ? row.GetChild(position) : nullptr;
            if (SpecialShopItem* tile = t ? t->gameObject().GetComponent<SpecialShopItem>() : nullptr)
                tile->SetSellOutState(true);
            else
                engine::Log::Warning("SpecialShopInterface: no offer at position " + std::to_string(position));
        }
    }
    // Closes the question even when there is no record or list to mark.
    if (CostConfirmationPage* dialog = costConfirmationPage.Get()) dialog->SetAction(false, 0);
}

// Gives the Position() of the tapped tile's icon, not its LocalPosition(), whatever the name
// suggests. Before any tap, or with the tile or icon gone, the result is a default vector.
engine::Vector3 SpecialShopInterface::GetCurItemLocalPos() const {
    const SpecialShopItem* item = curItemScr.Get();
    const engine::Image* icon = item ? item->goodsIco.Get() : nullptr;
    return icon ? icon->transform().Position() : engine::Vector3{};
}
