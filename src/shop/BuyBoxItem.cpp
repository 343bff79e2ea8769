/*
 * Runs one card box tile, with m_index deciding its behaviour throughout. Init copies the box's
 * two table rows, draws the tile and binds the buttons; Update then keeps the buy button of a paid
 * tile in step with the player's balance. A tap on a paid tile sends the open request directly.
 * The free tile starts an advertisement and sends its requests when the completion message
 * arrives, or at once if the player has the manager that replaces it.
 */
#include "shop/BuyBoxItem.h"

#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "hud/ServiceUpManage.h"
#include "staff/BoxParticulars.h"
#include "staff/CardScreenHelper.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdManager.h"

ENGINE_COMPONENT(BuyBoxItem, FIELD(Icon), FIELD(Name), FIELD(GoldText), FIELD(BuyBtn), FIELD(ParticularButton));

namespace {

constexpr char kTile[] = "BuyBoxItem";
constexpr char kPropIcon[] = "qw2_shop_icon_009_paiqiandaoju";
constexpr char kDiamondIcon[] = "qw2_zjm_icon_001_zuanshi";

using Tables = Manager::ExcelDataHelper;

template <class T>
T* ButtonChild(engine::Button* button, const char* name) {
    // Each step may fail, so a missing button, child or component gives null and the callers skip
    // that part.
    engine::Transform* t = button ? button->transform().Find(name) : nullptr;
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

// The request must not be empty, as its first entry is used in the warning. Without a connection
// the request is dropped, not kept for later.
void Send(const std::vector<std::string>& request) {
    if (SocketManager* socket = SocketManager::instance.Get()) socket->SendMsg(request);
    else engine::Log::Warning(std::string(kTile) + ": no connection for " + request[0]);
}

}  // namespace

// The tile hears the message only while it is enabled, and OnDisable has to undo exactly this
// subscription.
void BuyBoxItem::OnEnable() { MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_AdDoneCallback, this); }

void BuyBoxItem::OnDisable() { MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_AdDoneCallback, this); }

void BuyBoxItem::Init(int index) {
    auto& tables = Tables::Instance();
    m_index = index;
    // Cleared first so that a tile filled again doesn't keep the price of its earlier box.
    needNum = 0;
    // Table ids start at 1 and positions at 0, so position 2 reads row "3" of both tables.
    const std::string id = std::to_string(index + 1);
    const RowData* front = tables.GetRow("CardBoxFront", id);
    if (front) box_data = *front;
    else {
        // The copy is emptied as well, which makes OpenParticularsView refuse the tap instead of
        // opening the box of an earlier fill.
        box_data.reset();
        CardScreenHelper::LogMissing(kTile, "CardBoxFront row " + id);
    }
    const RowData* price = tables.GetRow("CardBox", id);
    if (price) Carbox_data = *price;
    else {
        Carbox_data.reset();
        // The free box has no use for a price row, so only the paid positions report a missing
        // one.
        if (index == 1 || index == 2) CardScreenHelper::LogMissing(kTile, "CardBox row " + id);
    }
    if (price && (index == 1 || index == 2)) {
        // The column follows the currency: "gold" holds the card prop price and "zuan" the diamond
        // price.
        const std::string cell = tables.GetValue(price, index == 1 ? "gold" : "zuan");
        long long value = 0;
        if (ExtensionString::TryParseInteger(cell, value))
            needNum = static_cast<int>(value);
        else
            engine::Log::Warning(std::string(kTile) + ": the price of box " + id + " is not a whole number: \"" + cell +
                                 "\"");
    }

    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (front) {
        if (engine::Text* t = Name.Get()) t->text = tables.GetValue(front, "name_" + CardScreenHelper::Language());
        // With a card_num of 5 and a pro_num of 2 this reads "X5-2".
        if (engine::Text* t = GoldText.Get())
            t->text = "X" + tables.GetValue(front, "card_num") + "-" + tables.GetValue(front, "pro_num");
        if (engine::Image* icon = Icon.Get()) {
            const std::string name = tables.GetValue(front, "cardBox_icon");
            if (auto sprite = hud ? hud->GetCurSprite(name) : std::nullopt) {
                icon->sprite = sprite;
                icon->SetNativeSize();
            } else {
                engine::Log::Warning(std::string(kTile) + ": no sprite " + name);
            }
        }
    }

    engine::Ref<BuyBoxItem> self(this);
    if (engine::Button* buy = BuyBtn.Get()) {
        // Init can run more than once on a tile. Without removing the earlier listener, one tap
        // would call OpenParticularsView twice and could send two open requests. An id of -1 means
        // nothing is bound yet.
        if (buyListener_ >= 0) buy->onClick.RemoveListener(buyListener_);
        buyListener_ = buy->onClick.AddListener([self] {
            if (BuyBoxItem* tile = self.Get()) tile->OpenParticularsView();
        });
    }
    if (engine::Button* details = ParticularButton.Get()) {
        if (particularListener_ >= 0) details->onClick.RemoveListener(particularListener_);
        // The index is captured by value, so the popup shows the box of the Init call that bound
        // this listener.
        particularListener_ = details->onClick.AddListener([self, index] {
            if (BuyBoxItem* tile = self.Get()) tile->ShowBoxParticular(index);
        });
    }

    engine::Button* buy = BuyBtn.Get();
    engine::Image* image = ButtonChild<engine::Image>(buy, "Image");
    engine::Text* label = ButtonChild<engine::Text>(buy, "Text");
    if (index == 1 || index == 2) {
        if (image) {
            image->gameObject().SetActive(true);
            const char* sprite = index == 1 ? kPropIcon : kDiamondIcon;
            if (auto s = hud ? hud->GetCurSprite(sprite) : std::nullopt) image->sprite = s;
            else engine::Log::Warning(std::string(kTile) + ": no sprite " + sprite);
        }
        if (label) label->text = std::to_string(needNum);
    } else if (index == 0) {
        // With the manager the box opens without an advertisement, so the icon is hidden and the
        // label uses the "receive" text; otherwise it says "AD". This is decided here only, and
        // Update doesn't refresh it.
        const bool manager = GlobalDataManater::Instance().HaveManagerOf(BoxParticulars::AdManagerId);
        if (image) image->gameObject().SetActive(!manager);
        if (label)
            label->text = manager ? LocalizationManager::Instance().GetExcelValue("UILanguage", "name", "receive") : "AD";
    }
    // The label may have changed its width, so the layout is rebuilt after the texts are set.
    if (buy)
        if (auto* rect = buy->GetComponent<engine::RectTransform>()) engine::Layout::RebuildNow(*rect);
}

void BuyBoxItem::Update() { UpdateBtnState(); }

void BuyBoxItem::UpdateBtnState() {
    // The free box has no balance to compare, so its button is left alone.
    if (m_index != 1 && m_index != 2) return;
    engine::Button* buy = BuyBtn.Get();
    if (!buy) return;
    const GlobalDataManater& player = GlobalDataManater::Instance();
    const long long balance = m_index == 2 ? player.DiamondNum() : player.GetCardPropNum();
    // A balance equal to the price is enough: at a price of 10, 10 leaves the button on and 9
    // turns it off.
    const bool short_ = balance < needNum;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    // A null material takes the grey off again once the balance suffices. Without a HUD there is
    // no grey to apply, but interactable below is still set.
    std::shared_ptr<engine::Material> grey = short_ && hud ? hud->curUiGray : nullptr;
    if (engine::Image* face = buy->GetComponent<engine::Image>()) face->material = grey;
    if (engine::Image* image = ButtonChild<engine::Image>(buy, "Image")) image->material = grey;
    buy->interactable = !short_;
}

// Tries the "id" cell, then the row's own key, and last the position plus 1, taking the first that
// parses as a whole number.
std::string BuyBoxItem::BoxId() const {
    const std::string* cell = box_data ? box_data->GetValue("id") : nullptr;
    long long id = 0;
    if (cell && ExtensionString::TryParseInteger(*cell, id)) return std::to_string(id);
    if (box_data && ExtensionString::TryParseInteger(box_data->id, id)) return std::to_string(id);
    return std::to_string(m_index + 1);
}

// Reached both after a finished advertisement and straight from a tap when the player has the
// manager. The report goes out ahead of the open request, whose second field is "1" here and "0"
// for the paid boxes.
void BuyBoxItem::SendFreeBox() {
    Send({BoxParticulars::AdReportRequest, "0", std::to_string(BoxParticulars::AdPlacement)});
    Send({BoxParticulars::OpenRequest, "1", BoxId()});
}

void BuyBoxItem::OpenParticularsView() {
    if (!box_data) {
        engine::Log::Warning(std::string(kTile) + ": no box to open at position " + std::to_string(m_index));
        return;
    }
    GlobalDataManater& player = GlobalDataManater::Instance();
    if (m_index == 1) {
        // The balance is compared again at the tap, because the button state dates from the last
        // Update. Nothing is deducted here.
        if (player.GetCardPropNum() >= needNum) Send({BoxParticulars::OpenRequest, "0", BoxId()});
    } else if (m_index == 2) {
        if (player.DiamondNum() >= needNum) Send({BoxParticulars::OpenRequest, "0", BoxId()});
    } else if (m_index == 0) {
        if (player.HaveManagerOf(BoxParticulars::AdManagerId)) {
            SendFreeBox();
            return;
        }
        AdManager* ads = AdManager::instance.Get();
        if (!ads) {
            engine::Log::Warning(std::string(kTile) + ": no advertisement service for the free box");
            return;
        }
        // This only starts the advertisement; the box is requested later, from OnAdDoneCallback.
        ads->AdButtonClick(AdEventId::normalchest_click);
    }
}

void BuyBoxItem::ShowBoxParticular(int boxIndex) {
    engine::SceneObject* pages = engine::SceneObject::Find("FunctionInterface");
    if (!pages) {
        engine::Log::Warning("BuyBoxItem: no page area for the box popup");
        return;
    }
    engine::SceneObject* made =
        Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("BoxParticulars"));
    if (!made) {
        engine::Log::Warning("BuyBoxItem: no template BoxParticulars");
        return;
    }
    made->transform().SetParent(&pages->transform(), false);
    BoxParticulars* popup = made->GetComponent<BoxParticulars>();
    if (!popup) {
        engine::Log::Warning("BuyBoxItem: the template BoxParticulars has no popup component");
        // The object already hangs under the page area, so it is destroyed to avoid leaving an
        // empty page there.
        engine::SceneObject::Destroy(made);
        return;
    }
    popup->SetViewInfo(boxIndex);
}

void BuyBoxItem::OnAdDoneCallback(const std::vector<std::any>& args) {
    // Every enabled box tile gets this message, and the position check lets only the free one act
    // on it.
    if (args.empty() || m_index != 0) return;
    // The pointer form of any_cast gives null for another type instead of throwing. It matches an
    // int exactly, so a placement sent as a long long would be ignored.
    const int* placement = std::any_cast<int>(&args[0]);
    if (!placement || *placement != BoxParticulars::AdPlacement) return;
    SendFreeBox();
}

bool BuyBoxItem::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName == GameEvents::Msg_AdDoneCallback) OnAdDoneCallback(args);
    return false;
}
