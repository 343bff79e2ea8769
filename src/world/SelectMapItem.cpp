/*
 * Drives one card of the map selection list. MapInit stores the map's ids and helpers and picks
 * the look by comparing the card's place with the current map's: later, current or earlier. Start
 * then fills in the cash and the remaining offline time and restyles activity maps, so it depends
 * on MapInit having run, and Update counts the time down. The buttons lead to OnClickLoadMap,
 * which opens a notice page and loads no map. Button listeners go through Bind, which records them
 * so that OnDestroy can remove them.
 */
#include "world/SelectMapItem.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "core/UiTextKeys.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "hud/CostConfirmationPage.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetManager.h"
#include "world/MapData.h"
#include "world/SelectMapProperty.h"

ENGINE_COMPONENT(SelectMapItem, FIELD(mapIco), FIELD(lockIco), FIELD(greenBackIco), FIELD(starLevel), FIELD(plaintIco),
                 FIELD(askTextParent), FIELD(sceleImage), FIELD(lockAndTimeTf), FIELD(selectButton),
                 FIELD(openUpButton), FIELD(dispatchBut), FIELD(starTf), FIELD(askSumText), FIELD(greenBackText),
                 FIELD(titleText), FIELD(describeText), FIELD(timeText));

namespace {

constexpr const char* kLockClosed = "qw2_qhdt_icon_012_shuo01";
constexpr const char* kLockOpen = "qw2_qhdt_icon_012_shuo02";
constexpr const char* kFrameCurrent = "qw2_common_frame_017_jiemianxuanzhong";
constexpr const char* kFrameGray = "qw2_common_frame_017_wupindikuang01";
constexpr const char* kFrameActivity = "goldreserve_switch_frame_huodongchangjingqiehuan";
constexpr const char* kCashBackActivity = "goldreserve_switch_frame_huodongqianbidikuang";
constexpr int kActivityMapFrom = 100;  // ids above it are the activity map's
constexpr float kStarRowCurrentY = -114.5f;
constexpr int kOfflineCardEffect = 10;

engine::Color Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }

// Like SetText and SetColor below, skips a reference that is unset or whose object is gone, so a
// card may lack some of its parts.
template <class T>
void Show(const engine::Ref<T>& ref, bool on) {
    if (T* c = ref.Get()) c->gameObject().SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.Get()) t->text = text;
}

void SetColor(const engine::Ref<engine::Text>& ref, engine::Color color) {
    if (engine::Text* t = ref.Get()) t->color = color;
}

std::shared_ptr<MapData> MapOf(int mapId) { return GlobalDataManater::Instance().GetMapData(std::to_string(mapId)); }

// Whole digits of n with a comma every three.
std::string Grouped(uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5, giving "1,234,567". The test on i prevents a leading
        // comma for 123.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

void SelectMapItem::MapInit(int index, int curMapIndex, std::optional<engine::Sprite> mapIcoSprite,
                            std::shared_ptr<engine::Material> uiGray, SelectMapProperty* mapPropertyScr,
                            ServiceUpManage* _serviceUpManage, int _mapId, int starCondition) {
    mapId = _mapId;
    mapIndex = index;
    curUiGray = std::move(uiGray);
    // Has to be set before the first Sprite call below, which finds the atlas through it.
    serviceUpManage = _serviceUpManage;
    if (engine::Image* ico = mapIco.Get()) ico->sprite = mapIcoSprite;
    const SelectMapData entry = _serviceUpManage ? _serviceUpManage->GetSelectMapData(mapIndex) : SelectMapData{};
    SetText(titleText, entry.titleName);
    SetText(describeText, entry.describe);
    if (engine::Image* lock = lockIco.Get()) lock->sprite = Sprite(kLockClosed);
    // SetFrame draws on this image, so it must be found before the branches below choose a frame
    // or grey the card.
    mapItemIco = gameObject().GetComponent<engine::Image>();
    if (transform().ChildCount() > 0) mapBg = transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    if (engine::Transform* back = transform().Find("greenBackImage"))
        greenBackImage = back->gameObject().GetComponent<engine::Image>();

    // The map's own condition, plus 5 for every map before the second.
    const int need = starCondition + mapIndex * SelectMapProperty::MapStarSum - SelectMapProperty::MapStarSum;
    // With a starCondition of 3, the card at index 2 needs 3 + 10 - 5 = 8 stars and the one at
    // index 1 needs 3. At index 0 the sum can be negative, and then no stars are needed.
    curMapAskStarSum = need;
    const int have = mapPropertyScr ? mapPropertyScr->CurStarSum() : 0;
    const bool open = MapOf(mapId)->IsUnLock;
    auto showLockGroup = [this](bool on) {
        if (engine::RectTransform* group = lockAndTimeTf.Get()) {
            group->gameObject().SetActive(on);
            // The parent is switched along with the group, because a child of an inactive object
            // isn't shown. Hiding the group therefore hides whatever else sits under that parent.
            if (engine::Transform* parent = group->gameObject().transform().Parent()) parent->gameObject().SetActive(on);
        }
    };
    auto openPadlock = [this] {
        if (engine::Image* lock = lockIco.Get()) {
            lock->sprite = Sprite(kLockOpen);
            lock->SetNativeSize();
        }
    };
    auto buttonOf = [](const engine::Ref<engine::RectTransform>& rt) -> engine::Button* {
        return rt ? rt.Get()->gameObject().GetComponent<engine::Button>() : nullptr;
    };

    // A map after the current one starts out in the locked look. If it turns out to be reachable,
    // the lines after the inner if reverse the star row, the star demand and the lock group.
    if (curMapIndex < mapIndex) {
        Show(starLevel, false);
        Show(askTextParent, true);
        SetText(askSumText, std::to_string(need));
        Show(sceleImage, false);
        Show(selectButton, false);
        Show(openUpButton, true);
        showLockGroup(false);
        // Stays locked only if the stars fall short, the map isn't unlocked yet and it is no
        // activity map. With 4 stars of 8, map 2 stops here, while map 101 goes on.
        if (have < need && !open && mapId <= kActivityMapFrom) {
            if (engine::RectTransform* button = openUpButton.Get()) {
                if (auto* image = button->gameObject().GetComponent<engine::Image>(); image && curUiGray) {
                    // The grey material is copied first, so that changing the shader doesn't
                    // affect other users of the one passed in.
                    auto gray = std::make_shared<engine::Material>(*curUiGray);
                    gray->shaderName = "UI/Gray";
                    image->material = gray;
                }
                if (engine::Button* b = buttonOf(openUpButton)) b->interactable = false;
                button->gameObject().SetActive(false);
            }
            SetUiToGray();
            // Leaves before StarSumRender, as the star row is hidden on a locked card.
            return;
        }
        startBusiness = buttonOf(openUpButton);
        Bind(startBusiness.Get(), [this] { OnClickLoadMap(mapId); });
        Show(starLevel, true);
        Show(askTextParent, false);
        showLockGroup(true);
        // The padlock opens only for a map already unlocked. One that merely has enough stars
        // keeps the closed lock beside its open-up button.
        if (open) openPadlock();
    } else if (curMapIndex == mapIndex) {
        Show(starLevel, true);
        Show(askTextParent, false);
        Show(sceleImage, true);
        showLockGroup(false);
        if (engine::RectTransform* row = starLevel.Get()) row->anchoredPosition.y = kStarRowCurrentY;
        SetFrame(kFrameCurrent);
        SetColor(titleText, Rgb(255, 255, 255));
        SetColor(describeText, Rgb(255, 222, 91));
        // Dispatching is offered only on the current map's card, and only when the player's map
        // count is above one.
        Show(dispatchBut, GlobalDataManater::Instance().CurMapNum() > 1);
    } else {
        Show(starLevel, true);
        Show(askTextParent, false);
        // A map before the current one is available if it is unlocked or the stars suffice;
        // otherwise it gets the grey look with the star demand.
        if (open || have >= need) {
            Show(sceleImage, false);
            Show(openUpButton, false);
            Show(selectButton, true);
            openPadlock();
            leaveForButton = buttonOf(selectButton);
            Bind(leaveForButton.Get(), [this] { OnClickLoadMap(mapId); });
        } else {
            Show(starLevel, false);
            Show(askTextParent, true);
            SetText(askSumText, std::to_string(need));
            Show(sceleImage, false);
            SetUiToGray();
            Show(selectButton, false);
            showLockGroup(false);
        }
    }
    StarSumRender(mapPropertyScr);
}

// Only switches stars on and never off, so it relies on them being off beforehand. Stars beyond
// the slots in starTf are ignored.
void SelectMapItem::StarSumRender(SelectMapProperty*) {
    const int stars = MapOf(mapId)->StarNum;
    for (int i = 0; i < stars && i < static_cast<int>(starTf.size()); ++i) Show(starTf[i], true);
}

// Needs the frame image and serviceUpManage that MapInit sets first. Without a router the entry is
// empty and the picture name is just "02".
void SelectMapItem::SetUiToGray() {
    SetFrame(kFrameGray);
    if (engine::Image* ico = mapIco.Get()) {
        const SelectMapData entry = serviceUpManage ? serviceUpManage.Get()->GetSelectMapData(mapIndex) : SelectMapData{};
        ico->sprite = Sprite(entry.ico + "02");
    }
    SetColor(titleText, Rgb(135, 154, 253));
    SetColor(describeText, Rgb(135, 154, 253));
}

void SelectMapItem::Start() {
    SetFormatOut(greenBackText.Get(), MapOf(mapId)->CashNum);
    ReadDataOfflineTime();
    // Runs after MapInit and overrides the frame, text colours and star row chosen there, so an
    // activity map looks the same whether or not it is the current one.
    if (mapId > kActivityMapFrom) {
        SetFrame(kFrameActivity);
        if (engine::Image* back = greenBackImage.Get()) {
            back->sprite = Sprite(kCashBackActivity);
            back->SetNativeSize();
        }
        Show(starLevel, false);
        SetColor(titleText, Rgb(255, 255, 255));
        SetColor(describeText, Rgb(235, 223, 254));
    }
    Bind(dispatchBut.Get(), [this] { CreateUiInterfaceOnClick("DispatchInterface"); });
}

// The offline limit comes from the Cost table, is adjusted through GetCardValue for this map, and
// the offline seconds already used are taken off. A limit of 7200 with 1800 used leaves 5400,
// shown as "01:30:00".
void SelectMapItem::ReadDataOfflineTime() {
    auto& player = GlobalDataManater::Instance();
    const float limit = ExtensionString::ToFloat(Manager::ExcelDataHelper::Instance().GetValue("Cost", "201", "numValue"));
    const float adjusted = player.GetCardValue("", limit, std::to_string(mapId), {kOfflineCardEffect});
    const auto map = MapOf(mapId);
    // A limit out of range of a whole number of seconds is held at the range's ends.
    const double limitSeconds = std::isnan(adjusted) ? 0.0
                                : std::clamp(std::trunc(static_cast<double>(adjusted)), double{INT32_MIN},
                                             double{INT32_MAX});
    const int64_t left = static_cast<int64_t>(limitSeconds) - map->OfflineSeconds;
    // The difference is formed in 64 bits and clamped again, since subtracting can leave the int
    // range even when the limit fits it.
    remainingOfflineTime = static_cast<int>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
    // With nothing left, the time text stays as it was and no countdown starts.
    if (remainingOfflineTime <= 0) return;
    // A map not yet unlocked shows its time but doesn't count down.
    if (map->IsUnLock) isTimeCount = true;
    dataTime = remainingOfflineTime;
    SetText(timeText, FormatSpan(dataTime));
}

void SelectMapItem::Update() {
    if (!isTimeCount) return;
    timeRefresh += engine::Time::DeltaTime();
    // At most one second is taken off per frame, so after a frame of three seconds the display
    // loses one.
    if (timeRefresh < 1) return;
    timeRefresh = 0;  // frame time beyond the second is dropped
    --remainingOfflineTime;
    dataTime = remainingOfflineTime;
    SetText(timeText, FormatSpan(dataTime));
    if (remainingOfflineTime <= 0) isTimeCount = false;
}

// Hours are not wrapped into days: 3725 gives "01:02:05" and 90000 gives "25:00:00". Negative
// spans read as zero.
std::string SelectMapItem::FormatSpan(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02" PRId64 ":%02d:%02d", seconds / 3600, static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return buf;
}

// Amounts below 10 get one decimal, larger ones two and digit grouping, with trailing zeros
// removed: 1234.5 becomes "1,234.5". The scaled amount must be finite and fit 64 bits, as it is
// cast to an integer.
std::string SelectMapItem::FormatCash(double val) {
    const bool negative = val < 0;
    const double magnitude = std::fabs(val);
    const int decimals = magnitude < 10 ? 1 : 2;
    const double scale = decimals == 1 ? 10 : 100;
    // Half away from zero, on the value as the player sees it.
    const auto units = static_cast<uint64_t>(std::round(magnitude * scale));
    // Whole and fraction are both taken from the rounded units, so a carry reaches the whole part:
    // 9.96 rounds to 100 tenths and gives "10".
    const uint64_t whole = units / static_cast<uint64_t>(scale);
    uint64_t frac = units % static_cast<uint64_t>(scale);
    std::string out = magnitude < 10 ? std::to_string(whole) : Grouped(whole);
    if (frac > 0) {
        std::string digits = std::to_string(frac);
        // Restores the zero that the integer lost: 12.05 is 1205 units with a fraction of 5, which
        // has to read "05".
        if (decimals == 2 && frac < 10) digits = "0" + digits;
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        out += "." + digits;
    }
    // The sign depends on the rounded amount, so -0.04 gives "0" and not "-0".
    return (negative && units > 0 ? "-" : "") + out;
}

void SelectMapItem::SetFormatOut(engine::Text* tText, double val) {
    if (tText) tText->text = FormatCash(val);
}

void SelectMapItem::CreateUiInterfaceOnClick(const std::string& buttonName) {
    if (createAction) createAction(buttonName);
}

// Shows the notice titled by tipsTex with the noOpenScene text. The map id passed in is not used.
void SelectMapItem::OnClickLoadMap(int) {
    ServiceUpManage* router = serviceUpManage.Get();
    if (router) router->AudioButtonPlay();
    // The page from an earlier click is shown again as long as it still exists; only the first
    // click builds one.
    if (CostConfirmationPage* page = costConfirmationPage.Get(); gb && page) {
        page->SetAction(true, 1);
        return;
    }
    engine::SceneObject* notice =
        Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("costConfirmationPage"));
    CostConfirmationPage* page = notice ? notice->GetComponent<CostConfirmationPage>() : nullptr;
    if (!page) {
        engine::Log::Error("SelectMapItem: the notice template costConfirmationPage is missing");
        if (notice) engine::SceneObject::Destroy(notice);
        return;
    }
    engine::RectTransform* pages = router ? router->FunctionInterfaceTf.Get() : nullptr;
    engine::Transform& pagesTf = pages ? pages->gameObject().transform() : transform();
    // The notice goes under the first child of the router's interface root, or of this card when
    // there is no router, falling back to the parent itself if it has no children.
    engine::Transform* under = pagesTf.ChildCount() > 0 ? pagesTf.GetChild(0) : &pagesTf;
    notice->transform().SetParent(under, false);
    gb = notice;
    costConfirmationPage = page;
    // The page can outlive this card, so its handler holds a checked reference instead of a bare
    // this.
    engine::Ref<SelectMapItem> self = this;
    page->confirmOnClick = [self] {
        if (SelectMapItem* item = self.Get()) item->ConfirmOnClick();
    };
    page->SetAction(true, 1);
    const std::string title = router ? router->GetLanguageContent(UiTextKeys::tipsTex) : std::string();
    const std::string body = router ? router->GetLanguageContent(UiTextKeys::noOpenScene) : std::string();
    page->SetTitleText(title, false);
    page->SetDiamondSumText("", body, "", "");
    page->SetSingleButtonHint();
}

// Confirming closes the notice the same way cancelling does; nothing is bought or loaded.
void SelectMapItem::ConfirmOnClick() {
    if (CostConfirmationPage* page = costConfirmationPage.Get()) page->CancelOnClick();
}

void SelectMapItem::OnDestroy() {
    // A button may already be gone by now, so each reference is checked before its listener is
    // removed.
    for (auto& [button, id] : listeners_)
        if (engine::Button* b = button.Get()) b->onClick.RemoveListener(id);
    listeners_.clear();
    createAction = nullptr;
}

// Adds a listener without replacing earlier ones on the same button. The handlers passed in
// capture this directly, which is why the wrapper checks self before calling them.
void SelectMapItem::Bind(engine::Button* button, std::function<void()> handler) {
    if (!button) return;
    engine::Ref<SelectMapItem> self = this;
    const int id = button->onClick.AddListener([self, handler = std::move(handler)] {
        if (self) handler();
    });
    listeners_.emplace_back(button, id);
}

// A missing router, atlas or sprite logs a warning and gives no sprite. Callers such as SetFrame
// assign that result as it is, which clears the image's former picture.
std::optional<engine::Sprite> SelectMapItem::Sprite(const std::string& name) const {
    ServiceUpManage* router = serviceUpManage.Get();
    if (router && router->CurSpAtlas)
        if (auto sprite = router->CurSpAtlas->GetSprite(name)) return sprite;
    engine::Log::Warning("SelectMapItem: no sprite " + name + " in the main interface atlas");
    return std::nullopt;
}

void SelectMapItem::SetFrame(const std::string& spriteName) {
    if (engine::Image* frame = mapItemIco.Get()) frame->sprite = Sprite(spriteName);
}
