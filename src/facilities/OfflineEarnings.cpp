/*
 * Runs the popup that shows what the current map earned while the player was away and lets them
 * keep it, double it or triple it. Start reads the map record, binds the three buttons and draws
 * the figures, the dismissed staff and the button states. Choosing a multiplier sets
 * curRewardRatio and isMultiplicity, and CloseOnClick later reads both to decide whether a claim
 * goes to the server or the popup simply closes. The claim carries only the ratio, never an
 * amount. SucceedGetTheBenefits and LeavePage take the popup down.
 */
#include "facilities/OfflineEarnings.h"

#include <cstdio>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/NumberFormat.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "staff/ManagerType.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdEventId.h"
#include "startup/platform/AdManager.h"
#include "world/MapData.h"

ENGINE_COMPONENT(OfflineEarnings, FIELD(offlineTimeText), FIELD(earningsText), FIELD(expenditureText),
                 FIELD(balanceText), FIELD(multipleText), FIELD(staffHintText), FIELD(staffLeftHintText),
                 FIELD(diamondText), FIELD(diamondGrayText), FIELD(doubleButton), FIELD(tripleButton),
                 FIELD(confirmButton), FIELD(doubleGrayButton), FIELD(tripleGrayButton), FIELD(resultBlock),
                 FIELD(bottomDataBlock), FIELD(staffIcons), FIELD(staffCounts), FIELD(adIcons), FIELD(title));

namespace {

using Tables = Manager::ExcelDataHelper;

constexpr const char* kOfflinePlacement = "5";

ServiceUpManage* Hud() { return ServiceUpManage::instance.Get(); }

// The fallback to the static instance applies only when there is no HUD; a HUD without a main view
// still yields null, so callers check the result.
UiMainInterface* MainView() {
    ServiceUpManage* hud = Hud();
    return hud ? hud->GetUiMainInterface() : UiMainInterface::instance.Get();
}

void SetActive(engine::SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}
// Switches the whole scene object that carries the component, so hiding a button hides its
// children too. Unset references are skipped.
template <class T>
void SetActive(const engine::Ref<T>& r, bool active) {
    if (T* c = r.Get()) SetActive(&c->gameObject(), active);
}
void SetActive(const engine::Ref<engine::SceneObject>& r, bool active) { SetActive(r.Get(), active); }

void ButtonSound() {
    if (ServiceUpManage* hud = Hud()) hud->AudioButtonPlay();
}

// Pads to at least two digits and never cuts: 5 gives "05", 120 gives "120".
std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

// Without a map the balance counts as 0, which makes ShowButtonStates grey out both multipliers.
double OfflineEarnings::Balance() const { return mapData ? mapData->OfflineCashNum : 0; }

// ---- Life cycle ----

void OfflineEarnings::Creation() {
    mapData = GlobalDataManater::Instance().GetCurMapData();
    if (!mapData) engine::Log::Error("OfflineEarnings: no current map; the popup shows nothing");
    const std::string mapId = mapData ? mapData->MapId : std::string();
    const std::string price = Tables::Instance().GetValue("SceneNumber", mapId, "offline_zuan_num");
    if (price.empty()) engine::Log::Warning("OfflineEarnings: no \"offline_zuan_num\" for map " + mapId);
    diamondSumVal = ExtensionString::ToInt(price);
    ServiceUpManage* hud = Hud();
    const std::string priceText = std::to_string(diamondSumVal) + (hud ? hud->GetLanguageContent("moreDiamondTex") : "");
    if (engine::Text* t = diamondText.Get()) t->text = priceText;
    if (engine::Text* t = diamondGrayText.Get()) t->text = priceText;
    // With this manager doubling needs no advertisement: EarningsOnClick(2) shows the result at
    // once, and the advertisement icons go.
    if (GlobalDataManater::Instance().HaveManagerOf(static_cast<int>(ManagerType::adType))) {
        isFreeRreceive = true;
        for (const auto& icon : adIcons) SetActive(icon, false);
    }
    // LeavePage undoes this with false, so every exit has to go through it.
    if (UiMainInterface* view = MainView()) view->SelectMapSetCanvas(true);
}

void OfflineEarnings::Start() {
    // The template's references are set after the component is made, so creation waits for here.
    Creation();
    // The listeners hold a reference instead of a bare this, so a click that arrives after the
    // popup is gone finds null and does nothing.
    engine::Ref<OfflineEarnings> self(this);
    auto bind = [&](const engine::Ref<engine::Button>& button, int& listener, auto action) {
        if (engine::Button* b = button.Get())
            listener = b->onClick.AddListener([self, action] {
                if (OfflineEarnings* p = self.Get()) action(*p);
            });
    };
    bind(doubleButton, doubleListener_, [](OfflineEarnings& p) { p.EarningsOnClick(2); });
    bind(tripleButton, tripleListener_, [](OfflineEarnings& p) { p.EarningsOnClick(3); });
    bind(confirmButton, confirmListener_, [](OfflineEarnings& p) { p.CloseOnClick(); });
    if (GlobalDataManater::Instance().HaveManagerOf(static_cast<int>(ManagerType::offlineType)))
        SetActive(bottomDataBlock, false);
    if (ServiceUpManage* hud = Hud(); hud && hud->curUiGray) hud->curUiGray->shaderName = "UI/Gray";
    // The label's own text is kept as the prefix of the time line. It must be read before
    // ShowFigures, which overwrites that text.
    if (engine::Text* t = offlineTimeText.Get()) offlineTimeTextVal = t->text;
    ShowFigures();
    ShowDismissedStaff();
    ShowButtonStates();
    // The title swings 6 units to the left and back for as long as the popup lives, 0.3 s each
    // way.
    if (engine::RectTransform* rt = title.Get()) {
        engine::Vector3 to = rt->transform().LocalPosition();
        to.x -= 6;
        engine::Tweens::LocalMove(rt->transform(), to, 0.3f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetTarget(engine::Ref<engine::Object>(&rt->gameObject()));
    }
}

// A listener number below 0 means nothing was bound. Resetting it to -1 keeps a second pass from
// removing a listener twice.
void OfflineEarnings::OnDestroy() {
    auto unbind = [](const engine::Ref<engine::Button>& button, int& listener) {
        if (engine::Button* b = button.Get(); b && listener >= 0) b->onClick.RemoveListener(listener);
        listener = -1;
    };
    unbind(doubleButton, doubleListener_);
    unbind(tripleButton, tripleListener_);
    unbind(confirmButton, confirmListener_);
}

// ---- What the popup shows ----

void OfflineEarnings::ShowFigures() {
    // OfflineCashNum is what remains after the expenses, so the gross earnings are the sum of
    // both: a balance of 800 with 200 paid shows 1000 earned.
    if (!mapData) return;
    offlineTime = TwoDigits(mapData->OfflineTimeHour) + ":" + TwoDigits(mapData->OfflineTimeMinute) + ":" +
                  TwoDigits(mapData->OfflineTimeSecond);
    if (engine::Text* t = offlineTimeText.Get()) t->text = offlineTimeTextVal + "<color=#2CFCE6>" + offlineTime + "</color>";
    if (engine::Text* t = balanceText.Get()) t->text = " " + NumberFormat::Custom(mapData->OfflineCashNum, "0,0.0");
    if (engine::Text* t = expenditureText.Get()) t->text = NumberFormat::Custom(mapData->OfflinePay, "#,0.0");
    if (engine::Text* t = earningsText.Get())
        t->text = NumberFormat::Custom(mapData->OfflinePay + mapData->OfflineCashNum, "0,0.0");
}

// Fills one icon and count pair per area that lost staff and swaps the general staff hint for the
// one about staff who left. The slot position is the member index, which is not reset here, so
// another call would carry on after the last filled slot.
void OfflineEarnings::ShowDismissedStaff() {
    if (!mapData || mapData->OfflineUnemployDatas.empty()) return;
    SetActive(staffHintText, false);
    SetActive(staffLeftHintText, true);
    ServiceUpManage* hud = Hud();
    for (const auto& [areaId, count] : mapData->OfflineUnemployDatas) {
        // The shorter of the two lists sets the limit; areas beyond it are left out.
        if (index >= static_cast<int>(staffIcons.size()) || index >= static_cast<int>(staffCounts.size())) {
            engine::Log::Warning("OfflineEarnings: no staff slot left for area " + areaId);
            break;
        }
        const RowData* row = Tables::Instance().GetRow("SceneArea", areaId);
        if (!row) engine::Log::Warning("OfflineEarnings: no \"SceneArea\" row " + areaId + " for its dismissed staff");
        const std::string icon = row ? Tables::Instance().GetValue(row, "staff_icon") : std::string();
        if (engine::Image* image = staffIcons[index].Get())
            image->sprite = hud && hud->CurSpAtlas && !icon.empty() ? hud->CurSpAtlas->GetSprite(icon) : std::nullopt;
        if (engine::Text* text = staffCounts[index].Get()) {
            text->text = "×" + std::to_string(count);
            text->gameObject().SetActive(true);
        }
        ++index;
    }
}

// With nothing to multiply both buttons give way to their grey twins and the diamonds are not
// looked at. Otherwise only the triple depends on them: at a price of 20, 19 diamonds grey it out
// and 20 leave it active. A missing HUD counts as 0 diamonds.
void OfflineEarnings::ShowButtonStates() {
    if (Balance() <= 0) {
        SetActive(doubleButton, false);
        SetActive(tripleButton, false);
        SetActive(doubleGrayButton, true);
        SetActive(tripleGrayButton, true);
        engine::Log::Info("按钮变灰色！！！！！！！！！！！！！！！！");
        return;
    }
    ServiceUpManage* hud = Hud();
    if ((hud ? hud->curDiamondSum : 0) < diamondSumVal) {
        SetActive(tripleButton, false);
        SetActive(tripleGrayButton, true);
    }
}

// Takes the amount on top of the balance, not the total, and appends it to the balance line.
// curRewardRatio must already be set, since the multiplier text reads it. All four multiplier
// buttons disappear, so no second choice can follow.
void OfflineEarnings::ShowResult(double extra) {
    SetActive(doubleButton, false);
    SetActive(tripleButton, false);
    SetActive(doubleGrayButton, false);
    SetActive(tripleGrayButton, false);
    SetActive(resultBlock, true);
    if (engine::Text* t = multipleText.Get()) t->text = "×" + std::to_string(curRewardRatio);
    AddGreenBackVal = extra;
    if (engine::Text* t = balanceText.Get())
        t->text += "<color=#00ff48><size=50>+" + NumberFormat::Custom(extra, "0,0.0") + "</size></color>";
}

// ---- Choosing and claiming ----

void OfflineEarnings::EarningsOnClick(int sum) {
    ButtonSound();
    const double balance = Balance();
    if (sum == 3) {
        // The ratio first, so that the result reads ×3.
        curRewardRatio = 3;
        // Tripling adds twice the balance: 500 gains 1000 and makes 1500.
        ShowResult(2 * balance);
    } else if (sum == 2) {
        curRewardRatio = 2;
        if (balance > 0) {
            if (isFreeRreceive) {
                ShowResult(balance);
            } else if (AdManager* ads = AdManager::instance.Get()) {
                // Nothing is drawn yet; the result waits for AdSucceed.
                ads->AdButtonClick(AdEventId::Reward_offline);
            } else {
                engine::Log::Warning("OfflineEarnings: no advertisement bridge for the ×2");
            }
        }
    } else {
        engine::Log::Warning("OfflineEarnings: no multiplier " + std::to_string(sum));
        return;
    }
    // From here CloseOnClick skips its plain exit, and SucceedGetTheBenefits plays the effect
    // whatever isEffect says.
    isMultiplicity = true;
}

// Relies on the ratio stored by the click. The claim itself is left to CloseOnClick.
void OfflineEarnings::AdSucceed() {
    ShowResult(curRewardRatio == 3 ? 2 * Balance() : Balance());
    SendReport("0");
}

// An activity map uses its own message with the activity number in front of the ratio. Without a
// connection nothing is sent or queued.
void OfflineEarnings::SendClaim() {
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Warning("OfflineEarnings: no server connection for the claim");
        return;
    }
    const std::string ratio = std::to_string(curRewardRatio);
    if (mapData && mapData->IsActivityScene)
        socket->SendMsg({"706c", std::to_string(mapData->ActivityID), ratio});
    else
        socket->SendMsg({"7029", ratio});
}

// The first field is "1" for the triple and "0" for the double.
void OfflineEarnings::SendReport(const char* bought) {
    if (SocketManager* socket = SocketManager::instance.Get()) socket->SendMsg({"7052", bought, kOfflinePlacement});
    else engine::Log::Warning("OfflineEarnings: no server connection for the advertisement report");
}

// The order of the tests matters. An unmultiplied balance closes at once without a claim message;
// the triple comes before the free double because its report differs. The branches that send a
// claim leave the popup open.
void OfflineEarnings::CloseOnClick() {
    ButtonSound();
    if (!isMultiplicity && Balance() != 0) {
        SucceedGetTheBenefits(false);
    } else if (curRewardRatio == 3) {
        SendClaim();
        SendReport("1");
    } else if (isFreeRreceive) {
        SendClaim();
        // The free double never passes through AdSucceed, so its report is sent here.
        if (curRewardRatio == 2) SendReport("0");
    } else if (IsAdplayEnd) {
        SendClaim();
    } else {
        LeavePage();
    }
}

// isEffect counts only when no multiplier was chosen.
void OfflineEarnings::SucceedGetTheBenefits(bool isEffect) {
    ServiceUpManage* hud = Hud();
    if (isMultiplicity) {
        engine::Log::Info("关闭领取奖励了！！！！！！！！！！！！！");
        if (hud) hud->DiamondOrGreenBackEffectInit(0);
    } else if (isEffect && hud) {
        hud->DiamondOrGreenBackEffectInit(0);
    }
    LeavePage();
}

// Gives the screen back to the main view and clears the HUD's page kind before the popup's object
// is destroyed, which comes last because it ends this component.
void OfflineEarnings::LeavePage() {
    if (UiMainInterface* view = MainView()) {
        view->SelectMapSetCanvas(false);
        view->BottomUiActive(true);
    }
    if (ServiceUpManage* hud = Hud()) hud->serviceType = ServiceType::nullPage;
    engine::SceneObject::Destroy(&gameObject());
}
