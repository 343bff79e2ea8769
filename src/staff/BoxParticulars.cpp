/*
 * Shows one card box and handles getting it: index 0 is free through an advertisement or a
 * manager, 1 costs card props and 2 costs diamonds. SetViewInfo loads the table row, the price and
 * the texts, and PurchaseBox later works from that stored state. Update compares balance and price
 * on each frame and greys the button once. A sent request closes the page at once; on the
 * advertisement path it stays open until OnMsgHandler hears that its own placement is done.
 */
#include "staff/BoxParticulars.h"

#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "hud/ServiceUpManage.h"
#include "staff/CardScreenHelper.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdManager.h"

ENGINE_COMPONENT(BoxParticulars, FIELD(outline), FIELD(BackBtn), FIELD(Btn), FIELD(BuyBtn), FIELD(BoxIcon),
                 FIELD(cardIco), FIELD(nameTex), FIELD(CardTypeName_1), FIELD(CardTypeName_2), FIELD(CardTypeNum_1),
                 FIELD(CardTypeNum_2), FIELD(MoneyNum), FIELD(card_1Rt), FIELD(card_2Rt));

namespace {

constexpr char kScreen[] = "BoxParticulars";
constexpr char kPropIcon[] = "qw2_shop_icon_009_paiqiandaoju";
constexpr char kDiamondIcon[] = "qw2_zjm_icon_001_zuanshi";
constexpr engine::Color kGreyText{83 / 255.f, 103 / 255.f, 137 / 255.f, 1};

using Tables = Manager::ExcelDataHelper;

ServiceUpManage* Hud() { return ServiceUpManage::instance.Get(); }

// A sprite of the HUD's main atlas on the image; a missing one is logged and changes nothing.
void SetHudSprite(engine::Image* image, const std::string& name, bool nativeSize) {
    if (!image) return;
    ServiceUpManage* hud = Hud();
    auto sprite = hud ? hud->GetCurSprite(name) : std::nullopt;
    if (!sprite) {
        engine::Log::Warning(std::string(kScreen) + ": no sprite " + name);
        return;
    }
    image->sprite = sprite;
    if (nativeSize) image->SetNativeSize();
}

// Returns null if the button, the named child or the component is missing, so callers need just
// one check.
template <class T>
T* Child(engine::Button* button, const char* name) {
    engine::Transform* t = button ? button->transform().Find(name) : nullptr;
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

bool WholeNumber(const std::string& text, long long& value) { return ExtensionString::TryParseInteger(text, value); }

}  // namespace

// An outline set in the template takes precedence; the buy button's own is the fallback.
void BoxParticulars::Awake() {
    if (!outline)
        if (engine::Button* buy = BuyBtn.Get()) outline = buy->GetComponent<engine::Outline>();
}

// The subscription follows the enabled state, so a hidden page does not react to a finished
// advertisement.
void BoxParticulars::OnEnable() { MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_AdDoneCallback, this); }

void BoxParticulars::OnDisable() { MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_AdDoneCallback, this); }

void BoxParticulars::SetViewInfo(int index) {
    auto& tables = Tables::Instance();
    m_index = index;
    // The index counts from 0 and the table ids from 1: index 1 reads row "2".
    const std::string id = std::to_string(index + 1);
    const RowData* front = tables.GetRow("CardBoxFront", id);
    if (!front) {
        CardScreenHelper::LogMissing(kScreen, "CardBoxFront row " + id);
        return;
    }
    // A copy is kept because PurchaseBox needs the row's id after this call has ended.
    box_data = *front;
    const std::string probability = tables.GetValue(front, "box_probability");
    engine::Log::Info("box_probability：" + probability);

    const std::string quality = tables.GetValue(front, "pro_kain_id");
    const char* qualitySprite = quality == "3"   ? "qw2_kpbx_icon_018_zika"
                                : quality == "2" ? "qw2_kpbx_icon_018_jinka"
                                : quality == "1" ? "qw2_kpbx_icon_018_chengka"
                                                 : nullptr;
    // Any other quality value leaves the template's picture in place.
    if (qualitySprite) SetHudSprite(cardIco.Get(), qualitySprite, false);

    // Only boxes 1 and 2 have a price, each in its own column. It is kept as text because the
    // label shows it as written; Update and PurchaseBox parse it on each use and do nothing with a
    // price that is not a whole number.
    if (index == 1 || index == 2) {
        const RowData* price = tables.GetRow("CardBox", id);
        if (!price) CardScreenHelper::LogMissing(kScreen, "CardBox row " + id);
        m_gold_num = tables.GetValue(price, index == 1 ? "gold" : "zuan");
        long long unused = 0;
        if (price && !WholeNumber(m_gold_num, unused))
            engine::Log::Warning(std::string(kScreen) + ": the price of box " + id + " is not a whole number: \"" +
                                 m_gold_num + "\"");
    }

    if (engine::Text* t = CardTypeName_1.Get()) t->text = CardScreenHelper::UiText("quantityTex");
    if (engine::Text* t = CardTypeName_2.Get()) t->text = CardScreenHelper::UiText("probabilityTex");
    if (engine::Text* t = CardTypeNum_1.Get()) t->text = "x" + tables.GetValue(front, "card_num");
    if (engine::Text* t = CardTypeNum_2.Get()) t->text = probability;

    SetHudSprite(BoxIcon.Get(), tables.GetValue(front, "cardBox_icon"), true);

    if (engine::Button* buy = BuyBtn.Get()) {
        // SetViewInfo may run again for another box. Without this removal the old listener would
        // stay, and one press would call PurchaseBox twice.
        if (buyListener_ >= 0) buy->onClick.RemoveListener(buyListener_);
        engine::Ref<BoxParticulars> self(this);
        buyListener_ = buy->onClick.AddListener([self] {
            if (BoxParticulars* p = self.Get()) p->PurchaseBox();
        });
    }

    if (engine::Text* t = nameTex.Get()) t->text = tables.GetValue(front, "name_" + CardScreenHelper::Language());
    engine::Image* icon = Child<engine::Image>(BuyBtn.Get(), "icon");
    // The free box has no currency icon. Its label tells which way PurchaseBox will go: the
    // "receive" text with a manager, "AD" without one.
    if (index == 0) {
        if (icon) icon->gameObject().SetActive(false);
        const bool manager = GlobalDataManater::Instance().HaveManagerOf(AdManagerId);
        if (engine::Text* t = MoneyNum.Get()) t->text = manager ? CardScreenHelper::UiText("receive") : "AD";
    } else if (index == 1 || index == 2) {
        SetHudSprite(icon, index == 1 ? kPropIcon : kDiamondIcon, true);
        if (engine::Text* t = MoneyNum.Get()) t->text = "x" + m_gold_num;
    }
    if (icon) icon->SetNativeSize();
}

void BoxParticulars::Start() {
    engine::Ref<BoxParticulars> self(this);
    if (engine::Button* b = BackBtn.Get())
        b->onClick.AddListener([self] {
            if (BoxParticulars* p = self.Get()) p->BackOnClick();
        });
    if (engine::Button* b = Btn.Get()) b->onClick.AddListener([] {});
    for (engine::RectTransform* rect : {card_1Rt.Get(), card_2Rt.Get()})
        if (rect) engine::Layout::RebuildNow(*rect);
    if (engine::Button* b = BuyBtn.Get())
        if (auto* rect = b->GetComponent<engine::RectTransform>()) engine::Layout::RebuildNow(*rect);
}

void BoxParticulars::Update() {
    // The free box has no price to compare.
    if (m_index != 1 && m_index != 2) return;
    long long price = 0;
    if (!WholeNumber(m_gold_num, price)) return;
    const GlobalDataManater& player = GlobalDataManater::Instance();
    // The balance must be in the box's own currency. At a price of 30, a balance of 29 greys the
    // button and 30 leaves it usable.
    const long long balance = m_index == 1 ? player.GetCardPropNum() : player.DiamondNum();
    engine::Outline* effect = outline.Get();
    // An outline that is already off counts as greyed, as does the flag, so Grey runs once at
    // most.
    if (balance >= price || (effect && !effect->enabled()) || greyed_) return;
    Grey();
}

// Most of this is appearance; clearing raycastTarget on the button's image is what stops it from
// taking presses.
void BoxParticulars::Grey() {
    greyed_ = true;
    ServiceUpManage* hud = Hud();
    std::shared_ptr<engine::Material> grey = hud ? hud->curUiGray : nullptr;
    // The material belongs to the HUD and is shared, so the shader change applies wherever else it
    // is used.
    if (grey) grey->shaderName = "UI/Gray";
    engine::Button* buy = BuyBtn.Get();
    if (engine::Image* image = buy ? buy->GetComponent<engine::Image>() : nullptr) {
        image->material = grey;
        image->raycastTarget = false;
    }
    if (m_index == 1)
        if (engine::Text* t = Child<engine::Text>(buy, "buy")) t->color = kGreyText;
    if (engine::Image* icon = Child<engine::Image>(buy, "icon")) icon->material = grey;
    if (engine::Text* t = Child<engine::Text>(buy, "purchaseText")) t->color = kGreyText;
    if (engine::Outline* effect = outline.Get()) effect->SetEnabled(false);
}

// Leads to one of three ends: an advertisement is started and the page stays, a request is sent
// and the page goes, or a check fails and nothing changes. Only the second sets sent_.
void BoxParticulars::PurchaseBox() {
    if (sent_) return;
    if (!box_data) {
        engine::Log::Warning(std::string(kScreen) + ": no box to open");
        return;
    }
    const std::string* idCell = box_data->GetValue("id");
    long long boxId = 0;
    // The "id" cell is preferred; if it is missing or not a whole number, the row's own key is
    // used.
    if (!idCell || !WholeNumber(*idCell, boxId)) boxId = ExtensionString::ToInt(box_data->id);
    const std::string box = std::to_string(boxId);
    GlobalDataManater& player = GlobalDataManater::Instance();

    if (m_index == 0) {
        if (!player.HaveManagerOf(AdManagerId)) {
            AdManager* ads = AdManager::instance.Get();
            if (!ads) {
                engine::Log::Warning(std::string(kScreen) + ": no advertisement service for the free box");
                return;
            }
            ads->AdButtonClick(AdEventId::normalchest_click);
            // Returns without setting sent_, so the button still works if the advertisement is not
            // completed.
            return;
        }
        // With a manager no advertisement runs: the report for this placement goes out first and
        // the open request follows. The free open carries "1" where the paid one below carries
        // "0".
        Send({AdReportRequest, "0", std::to_string(AdPlacement)});
        Send({OpenRequest, "1", box});
    } else {
        long long price = 0;
        if (!WholeNumber(m_gold_num, price)) {
            engine::Log::Warning(std::string(kScreen) + ": box " + box + " has no price; nothing is bought");
            return;
        }
        if (m_index == 1) {
            // The balance is checked again at the press, since it may have changed after the last
            // Update. An exact match is enough to buy.
            if (player.GetCardPropNum() < price) return;
        } else if (m_index == 2) {
            ServiceUpManage* hud = Hud();
            if (!hud || hud->curDiamondSum < static_cast<double>(price)) return;
        } else {
            // An index outside 0 to 2 buys nothing.
            return;
        }
        Send({OpenRequest, "0", box});
    }
    // Set before the destroy request, so another press cannot send a second request while the
    // object still exists.
    sent_ = true;
    engine::SceneObject::Destroy(&gameObject());
}

// The request must not be empty: its first element, the message id, is named in the warning.
// Without a connection the request is dropped.
void BoxParticulars::Send(const std::vector<std::string>& request) {
    if (SocketManager* socket = SocketManager::instance.Get()) socket->SendMsg(request);
    else engine::Log::Warning(std::string(kScreen) + ": no connection for " + request[0]);
}

void BoxParticulars::BackOnClick() { engine::SceneObject::Destroy(&gameObject()); }

bool BoxParticulars::OnMsgHandler(const std::string& name, const std::vector<std::any>& args) {
    if (name != GameEvents::Msg_AdDoneCallback || args.empty()) return false;
    // The argument must be an int; for another type the pointer is null and the message is
    // ignored.
    const int* placement = std::any_cast<int>(&args[0]);
    // Advertisements of other placements send the same message, so the number is compared before
    // the page closes.
    if (placement && *placement == AdPlacement) engine::SceneObject::Destroy(&gameObject());
    return false;
}
