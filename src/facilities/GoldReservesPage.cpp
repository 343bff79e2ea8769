/*
 * Shows the current map's vault gold and cash, and turns clicks into server requests. ReadData
 * takes the figures from the map and the tables when the page starts; Update then follows the
 * HUD's cash sum, applies the star rule once and switches between the vault and help views. A
 * click never changes the gold itself: it sends a request, and HaveReservesGoldValUpdate redraws
 * once the map's gold has changed. isConversion links the two, recording whether the last request
 * was an exchange or an extraction.
 */
#include "facilities/GoldReservesPage.h"

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/NumberFormat.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/ServiceUpManage.h"
#include "staff/ManagerType.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdEventId.h"
#include "startup/platform/AdManager.h"
#include "world/MapData.h"

ENGINE_COMPONENT(GoldReservesPage, FIELD(extractGoldText), FIELD(helpText), FIELD(extractButton), FIELD(exchangeButton),
                 FIELD(helpButton), FIELD(closeButton), FIELD(haveReserverGoldText), FIELD(greenBackText),
                 FIELD(goldText), FIELD(starHint), FIELD(vaultView), FIELD(helpView), FIELD(reserveGoldIco));

namespace {

using Tables = Manager::ExcelDataHelper;

// The advertisement report's placement of the vault.
constexpr const char* kVaultPlacement = "4";
// The exchange opens from this many stars on.
constexpr int kExchangeStars = 5;

ServiceUpManage* Hud() { return ServiceUpManage::instance.Get(); }

bool Shown(const engine::Ref<engine::SceneObject>& o) { return o.Get() && o.Get()->ActiveSelf(); }
void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (engine::SceneObject* s = o.Get()) s->SetActive(active);
}

void SetSprite(engine::Transform* root, const char* path, const char* sprite) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    engine::Image* image = t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
    ServiceUpManage* hud = Hud();
    if (!image || !hud || !hud->CurSpAtlas) return;
    image->sprite = hud->CurSpAtlas->GetSprite(sprite);
}

}  // namespace

// ReadData runs here because the first Update needs starVal and subscriptionRatio, and uiGray must
// be in place for it to grey the exchange button.
void GoldReservesPage::Start() {
    engine::Ref<GoldReservesPage> self(this);
    // The position in this list is also the index into listeners_, so OnDestroy must name the
    // buttons in the same order.
    const std::pair<engine::Ref<engine::Button>*, const char*> buttons[] = {
        {&extractButton, "extract"}, {&exchangeButton, "exchange"}, {&helpButton, "help"}, {&closeButton, "close"}};
    for (int i = 0; i < 4; ++i) {
        const std::string name = buttons[i].second;
        if (engine::Button* b = buttons[i].first->Get())
            listeners_[i] = b->onClick.AddListener([self, name] {
                if (GoldReservesPage* p = self.Get()) p->OnClickButton(name);
            });
    }
    ReadData();
    ServiceUpManage* hud = Hud();
    uiGray = hud ? hud->curUiGray : nullptr;
    if (uiGray) uiGray->shaderName = "UI/Gray";
    if (engine::Button* b = exchangeButton.Get(); b && b->transform().ChildCount() > 0)
        exchangeImg = b->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    engine::Transform* vault = vaultView.Get() ? &vaultView.Get()->transform() : nullptr;
    SetSprite(vault, "ExchangeData/greenBackBg/greenBackIco", "icon_ty_sjjm_xhqb");
    SetSprite(vault, "ExchangeData/goldBg/goldIco", "roulette_bets_icon_jt");
    SetSprite(helpView.Get() ? &helpView.Get()->transform() : nullptr, "hintIco2", "icon_zjm_hjcb_2");
    // With this manager the extract click goes straight to AdOrExtractCallBack, without an
    // advertisement, and the button's first child is hidden.
    if (GlobalDataManater::Instance().HaveManagerOf(static_cast<int>(ManagerType::adType))) {
        isFreeToReceive = true;
        if (engine::Button* b = extractButton.Get(); b && b->transform().ChildCount() > 0)
            b->transform().GetChild(0)->gameObject().SetActive(false);
    }
}

void GoldReservesPage::OnDestroy() {
    engine::Ref<engine::Button>* buttons[] = {&extractButton, &exchangeButton, &helpButton, &closeButton};
    for (int i = 0; i < 4; ++i) {
        if (engine::Button* b = buttons[i]->Get(); b && listeners_[i] >= 0) b->onClick.RemoveListener(listeners_[i]);
        listeners_[i] = -1;
    }
}

void GoldReservesPage::ReadData() {
    hintExtractGold = Tables::Instance().GetValue("Cost", "501", "numValue");
    if (hintExtractGold.empty()) engine::Log::Warning("GoldReservesPage: no \"Cost\" 501 \"numValue\"; the hint shows none");
    if (LoadGameLanguage* t = extractGoldText.Get()) t->Replace(hintExtractGold);
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    if (!map) engine::Log::Error("GoldReservesPage: no current map; the vault shows nothing");
    const std::string mapId = map ? map->MapId : std::string();
    const std::string ratio = Tables::Instance().GetValue("Scene", mapId, "gold_percent");
    // Cash needed for one gold; a rate of 0 or less shuts the exchange in Update and makes
    // ShowCash show 0 gold.
    subscriptionRatio = ExtensionString::ToInt(ratio);
    if (subscriptionRatio <= 0)
        engine::Log::Warning("GoldReservesPage: map " + mapId + " has no positive \"gold_percent\"; nothing converts");
    // These are copies of the map's figures. Later changes are noticed by comparing against them,
    // so they must change together with the texts.
    haveReserverGoldVal = map ? map->ChestGoldNum : 0;
    curGreenBackVal = map ? static_cast<float>(map->CashNum) : 0;
    starVal = map ? map->StarNum : 0;
    if (engine::Text* t = haveReserverGoldText.Get()) t->text = std::to_string(haveReserverGoldVal);
    ShowCash();
}

// The gold on offer is the cash divided by the rate with the remainder dropped: 2550 cash at a
// rate of 1000 shows 2. Callers set curGreenBackVal first, so that both texts come from the same
// sum.
void GoldReservesPage::ShowCash() {
    // Without a positive rate there is nothing to buy: 0 shown, never a division.
    goldVal = subscriptionRatio > 0 ? static_cast<int>(curGreenBackVal / subscriptionRatio) : 0;
    if (engine::Text* t = greenBackText.Get())
        t->text = NumberFormat::Custom(curGreenBackVal, curGreenBackVal <= 0 ? "0.0" : "0,0.0");
    if (engine::Text* t = goldText.Get()) t->text = std::to_string(goldVal);
}

// Works in one direction: nothing on the page makes the button usable again. The flags that block
// the click in OnClickButton are set by the callers, not here.
void GoldReservesPage::SetExchangeGray() {
    engine::Button* b = exchangeButton.Get();
    if (!b) return;
    if (auto* image = b->gameObject().GetComponent<engine::Image>()) {
        image->material = uiGray;
        image->raycastTarget = false;
    }
    b->interactable = false;
}

void GoldReservesPage::Update() {
    // Runs on the first frame only, so stars earned while the page is open do not unlock the
    // exchange.
    if (!starRuleApplied_) {
        starRuleApplied_ = true;
        // A rate of 0 converts nothing either.
        if (starVal < kExchangeStars || subscriptionRatio <= 0) {
            SetExchangeGray();
            isUiGray = true;
        } else {
            SetActive(starHint, false);
            isUiGray = false;
        }
    }
    // The help click only sets isHelpItem; the views swap here. Opening waits for a mouse release
    // and closing for a new press, so the release that opens the help cannot also close it.
    if (isHelpItem) {
        if (engine::Input::GetMouseButtonUp(0) && Shown(vaultView) && !Shown(helpView)) {
            SetActive(vaultView, false);
            SetActive(helpView, true);
            if (LoadGameLanguage* t = helpText.Get()) t->Replace(hintExtractGold);
        } else if (engine::Input::GetMouseButtonDown(0) && Shown(helpView)) {
            SetActive(helpView, false);
            SetActive(vaultView, true);
            isHelpItem = false;
        }
    }
    // The sum is cast to float before comparing, just as it is stored, so an unchanged sum
    // compares equal and causes no redraw on each frame.
    if (ServiceUpManage* hud = Hud(); hud && static_cast<float>(hud->curGreenBackSum) != curGreenBackVal) {
        curGreenBackVal = static_cast<float>(hud->curGreenBackSum);
        ShowCash();
    }
}

// A request needs at least its first string, because the warning reads it. Without a connection
// the request is dropped here, not kept.
void GoldReservesPage::Send(std::vector<std::string> request) {
    if (SocketManager* socket = SocketManager::instance.Get())
        socket->SendMsg(std::move(request));
    else
        engine::Log::Warning("GoldReservesPage: no server connection to send " + request.front());
}

void GoldReservesPage::OnClickButton(const std::string& name) {
    ServiceUpManage* hud = Hud();
    if (hud) hud->AudioButtonPlay();
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    const bool activity = map && map->IsActivityScene;
    const std::string activityId = map ? std::to_string(map->ActivityID) : "0";
    if (name == "extract") {
        if (isFreeToReceive)
            AdOrExtractCallBack();
        else if (AdManager* ads = AdManager::instance.Get())
            ads->AdButtonClick(AdEventId::Reward_gold);
        else
            engine::Log::Warning("GoldReservesPage: no advertisement bridge for the extraction");
    } else if (name == "exchange") {
        // isUiGray holds the star and rate rule, exchangeLocked_ the lack of cash after an
        // exchange; either one stops the request.
        if (isUiGray || exchangeLocked_) return;
        // An activity map uses "7066" for both actions, with "2" for the exchange and "1" for the
        // extraction, plus the activity's id.
        Send(activity ? std::vector<std::string>{"7066", "2", activityId} : std::vector<std::string>{"7027", ""});
        // Read when the next gold change arrives, which is then treated as the result of this
        // exchange.
        isConversion = true;
    } else if (name == "help") {
        if (hud) hud->AudioPlay(true);
        isHelpItem = true;
    } else if (name == "close") {
        if (hud) hud->AudioPlay(false);
        engine::SceneObject::Destroy(&gameObject());
    }
}

void GoldReservesPage::AdOrExtractCallBack() {
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    const bool activity = map && map->IsActivityScene;
    const std::string type = activity ? "7066" : "7026";
    const std::string parameter = activity ? "1" : "";
    // activity is true only when map is set, so the first branch may read the map.
    Send(activity ? std::vector<std::string>{type, parameter, std::to_string(map->ActivityID)}
                  : std::vector<std::string>{type, parameter});
    if (ServiceUpManage* hud = Hud()) hud->SetResendSendSaveData(type, parameter, "");
    isConversion = false;
    Send({"7052", "0", kVaultPlacement});
}

// Does nothing while the gold is unchanged, so it can be called after any map update. An
// extraction ends at the gold effect; an exchange also refreshes the cash and checks whether
// another is possible.
void GoldReservesPage::HaveReservesGoldValUpdate() {
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    if (!map || map->ChestGoldNum == haveReserverGoldVal) return;
    haveReserverGoldVal = map->ChestGoldNum;
    if (engine::Text* t = haveReserverGoldText.Get()) t->text = std::to_string(haveReserverGoldVal);
    ServiceUpManage* hud = Hud();
    if (!isConversion) {
        if (hud) hud->GoldEffectInit(false);
        return;
    }
    if (hud) {
        curGreenBackVal = static_cast<float>(hud->curGreenBackSum);
        ShowCash();
    }
    // Less cash than the rate buys no gold: 800 at a rate of 1000 locks the exchange, 1000 does
    // not.
    if (curGreenBackVal < subscriptionRatio) {
        // Stays grey until the page is opened again.
        SetExchangeGray();
        exchangeLocked_ = true;
    }
    if (hud) {
        engine::RectTransform* icon = reserveGoldIco.Get();
        hud->HaveReservesGoldEffectInit(icon ? icon->transform().Position() : engine::Vector3{});
    }
}
