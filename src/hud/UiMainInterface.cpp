/*
 * Runs the main screen: figures at the top, the prosperity bar with its stars, hints, and the
 * buttons. Awake and Start look up the parts and write the first values; Update then compares
 * money and buff time with the source each frame and writes a text only on a change. Guest, oxygen
 * and prosperity figures are pushed in through their own methods instead. Start and those that
 * read the map need the current map to be set by then.
 */
#include "hud/UiMainInterface.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/NumberFormat.h"
#include "core/UiTextKeys.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterfacePlayerSource.h"
#include "startup/net/SocketManager.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/MapData.h"
#include "world/SpecialEffectAdaptation.h"

ENGINE_COMPONENT(UiMainInterface, FIELD(buyButton), FIELD(functionSelect), FIELD(selectMapButton),
                 FIELD(selectMapButton1), FIELD(selectMapButton2), FIELD(selectMapButton3), FIELD(handlerButton),
                 FIELD(storeButton), FIELD(taskButton), FIELD(facilitiesButton), FIELD(settingButton),
                 FIELD(earningsButton), FIELD(starsButton), FIELD(adButton), FIELD(receptionBoxButton),
                 FIELD(specialServiceButton), FIELD(limitActiveIsClickBtn), FIELD(rapidChangeButton),
                 FIELD(cardButton), FIELD(statisticsButton), FIELD(specialShopButton), FIELD(greenBackSumText),
                 FIELD(diamondSumText), FIELD(goldText), FIELD(amText), FIELD(hourlyEarningsText),
                 FIELD(receptionValText), FIELD(oxygenText), FIELD(bufTimeText), FIELD(starRt), FIELD(progressImg),
                 FIELD(bufRtTf), FIELD(progressBarParent), FIELD(pictureFrameRect), FIELD(warehouseRt),
                 FIELD(functionParentTf), FIELD(leftLowerInterface), FIELD(rightLowerInterface),
                 FIELD(eventManagerTf), FIELD(superstratumCanvas), FIELD(newFunctionPromptRt), FIELD(taskHintImage),
                 FIELD(newTask), FIELD(hintIcoRt), FIELD(bunnyGirlStateRt), FIELD(rouletteTips), FIELD(redDotIco),
                 FIELD(taskRedDotIco), FIELD(starLevelRedIco), FIELD(cardRedIcoRt), FIELD(truckSchedule),
                 FIELD(limitGamble), FIELD(gambleIconImg), FIELD(notOpenCountdownTxt), FIELD(notSceneCountDownTxt),
                 FIELD(nextProcessTxt), FIELD(openProcessBgImg), FIELD(openProcessContent), FIELD(limitGambleYuRe),
                 FIELD(limitGambleNoScene), FIELD(limitGambleOpen), FIELD(limitGambleShow), FIELD(activiteRedPoint),
                 FIELD(activityEndTime), FIELD(limitActiveIsClickBtnSize), FIELD(vipButton));

namespace {

constexpr char kWhite[] = "<color=#ffffff>";
constexpr char kOrange[] = "<color=#ff8827>";

// Accepts null, so a part that the template lacks is simply passed over.
void Show(engine::Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}

// The first child of an object, as a component of its own.
template <class T>
T* FirstChild(engine::Component* c) {
    if (!c || c->transform().ChildCount() == 0) return nullptr;
    return c->transform().GetChild(0)->gameObject().GetComponent<T>();
}

std::string Shortest(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

std::string Integer(double v) { return NumberFormat::Custom(v, "0"); }

std::shared_ptr<MapData> CurMap() { return GlobalDataManater::Instance().GetCurMapData(); }

}  // namespace

UiMainInterfaceSource& UiMainInterface::Source() {
    // Made on first use; a source set before that is kept.
    if (!source) source = std::make_shared<UiMainInterfacePlayerSource>();
    return *source;
}

void UiMainInterface::Awake() {
    instance = this;
    serviceUpManage = ServiceUpManage::instance;
    // Hidden until a buff is known to run: Start shows it for one already running, SetBufLastTime
    // for a new one.
    Show(bufRtTf.Get(), false);

    // Logs what is missing and passes the null on, so the rest of the setup still runs.
    auto require = [](auto* found, const char* what) {
        if (!found) engine::Log::Error(std::string("UiMainInterface: no ") + what);
        return found;
    };
    if (engine::Button* b = adButton.Get()) adButtonIco = require(b->GetComponent<engine::Image>(), "image on the ad button");
    if (engine::Button* b = specialServiceButton.Get())
        specialServiceRt = require(b->GetComponent<engine::RectTransform>(), "rectangle on the special-service button");
    curUiMainInterfaceRt = require(GetComponent<engine::RectTransform>(), "rectangle of its own");
    engine::Transform* info = transform().Find("PlayerInformation");
    playerInformation = require(info ? info->gameObject().GetComponent<engine::RectTransform>() : nullptr,
                                "child PlayerInformation");
    engine::Button* reception = receptionBoxButton.Get();
    // Index 3 exists only from four children on, hence the test for more than 3.
    engine::Transform* hint = reception && reception->transform().ChildCount() > 3 ? reception->transform().GetChild(3) : nullptr;
    peopleLackHintIco = require(hint ? hint->gameObject().GetComponent<engine::Image>() : nullptr,
                                "guest-shortage hint (the fourth child of the reception box)");

    // The hint pulses for as long as it exists: the fade goes to alpha 0.7 in 0.4 s and back,
    // without an end. The lambdas hold a reference because the icon can be gone while the tween
    // still runs.
    if (engine::Image* icon = peopleLackHintIco.Get()) {
        engine::Ref<engine::Image> ref = icon;
        engine::Tweens::Fade([ref] { return ref ? ref->color.a : 0.0f; },
                             [ref](float a) {
                                 if (engine::Image* i = ref.Get()) i->SetAlpha(a);
                             },
                             0.7f, 0.4f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetTarget(engine::Ref<engine::Object>(&icon->gameObject()));
    }
    GetInitialGoldVal();
}

void UiMainInterface::Start() {
    BindButtons();
    auto map = CurMap();
    auto& tables = Manager::ExcelDataHelper::Instance();

    if (engine::Button* shop = specialShopButton.Get())
        if (auto* image = shop->GetComponent<engine::Image>()) {
            // Without a map row the button keeps the template's picture.
            const std::string icon = tables.GetValue("Scene", map->MapId, "market_icon");
            if (icon.empty())
                engine::Log::Warning("UiMainInterface: map " + map->MapId + " names no market_icon in \"Scene\"");
            else
                image->sprite = Source().GetCurSprite(icon);
        }

    if (engine::RectTransform* menu = functionParentTf.Get()) fY = menu->anchoredPosition.y;

    curGreenBackSum = Source().CurGreenBackSum();
    SetFormatOut(greenBackSumText.Get(), curGreenBackSum, false);
    curDiamondSum = Source().CurDiamondSum();
    if (engine::Text* t = diamondSumText.Get()) t->text = Integer(curDiamondSum);
    // Gold keeps the template's text until it differs from 0.

    if (engine::Button* fs = functionSelect.Get()) functionSelectImg = fs->GetComponent<engine::Image>();
    // The bar's middle less or plus half its width gives its two ends, between which the flourish
    // is placed later. A bar 200 wide at x 100 runs from 0 to 200. This holds only while the
    // anchored position is the bar's middle.
    if (engine::Image* bar = progressImg.Get()) progressRect = bar->GetComponent<engine::RectTransform>();
    if (engine::RectTransform* bar = progressRect.Get()) {
        const float half = bar->RectSize().x / 2;
        startPos = {bar->anchoredPosition.x - half, bar->anchoredPosition.y};
        endPos = {bar->anchoredPosition.x + half, bar->anchoredPosition.y};
    }
    if (engine::RectTransform* dot = redDotIco.Get()) redDotPos = dot->anchoredPosition;
    SetRedDotActive(false, 0);

    if (engine::Button* task = taskButton.Get()) curTaskAnimator = task->GetComponent<engine::Animator>();
    if (auto* promptIcon = FirstChild<engine::Image>(newFunctionPromptRt.Get()))
        if (engine::Image* hint = taskHintImage.Get()) promptIcon->sprite = hint->sprite;
    if (engine::Canvas* top = superstratumCanvas.Get()) curRaycaster = top->GetComponent<engine::GraphicRaycaster>();

    if (!Tutorial::TutorialManager::IsTutorial) DemoEndOpenFunctionParent();
    // Brings back the panel that Awake hid when a buff is already running as the screen opens.
    if (Source().IsTimeRun()) Show(bufRtTf.Get(), true);
    // The daily figure is income less pay, so it can be negative: 500 less 620 gives -120, shown
    // in the loss colour.
    SetDayEarnings(map->TotalIncome - map->EmployeePay);
    Show(starLevelRedIco.Get(), false);
    UnlockMapHint();

    // Runs before the first Update, so the strings kept are the labels' wording from before any
    // countdown is refreshed.
    InitLabel();
    ActivitySceneEntrance();
    InitActivityStage();
    IsShowActivityRedPoint();
    RefreshTaskProcess();
    SetProcessBgSize();
    SetIsClickBtnSize();
}

void UiMainInterface::Update() {
    UiMainInterfaceSource& src = Source();
    // The comparison is exact on purpose of the display: any change, however small, rewrites the
    // text, and an equal value costs nothing.
    if (const double cash = src.CurGreenBackSum(); cash != curGreenBackSum) {
        curGreenBackSum = cash;
        SetFormatOut(greenBackSumText.Get(), cash, false);
    }
    if (const double diamonds = src.CurDiamondSum(); diamonds != curDiamondSum) {
        curDiamondSum = diamonds;
        if (engine::Text* t = diamondSumText.Get()) t->text = Integer(diamonds);
    }
    if (const double gold = src.CurGlodSum(); gold != curGlodSum) {
        curGlodSum = gold;
        if (engine::Text* t = goldText.Get()) t->text = Integer(gold);
    }
    // While no buff runs, the text and the remembered seconds are left alone.
    if (src.IsTimeRun() && src.BuffSecondTime() != buffSecondTime) {
        buffSecondTime = src.BuffSecondTime();
        dataTime = buffSecondTime;
        if (engine::Text* t = bufTimeText.Get()) t->text = FormatBuffTime(dataTime);
    }
    // While isLackHintKeyDown is set, ReceptionSumUpdate cannot show the hint anew. Once the
    // counted game time reaches LackHint_CD both flags are cleared, and the next update of the
    // guest figures may show it again.
    if (isLackHintKeyDown) {
        lackHintActiveTime += engine::Time::DeltaTime();
        if (lackHintActiveTime >= LackHint_CD) {
            isLackHintActive = false;
            isLackHintKeyDown = false;
        }
    }
    BunnyGirlStateUpdate();
    IsShowActivityEntrance();
    RefreshLimitActivityEntrance();
    RefreshCountDown();
}

void UiMainInterface::OnDestroy() {
    createAction = nullptr;
    // A listener id means something only to the button that gave it, so the two are kept as pairs.
    // A button destroyed earlier is skipped.
    for (auto& [button, id] : listeners_)
        if (engine::Button* b = button.Get()) b->onClick.RemoveListener(id);
    listeners_.clear();
}

void UiMainInterface::BindButtons() {
    engine::Ref<UiMainInterface> self = this;
    // The loop goes over pointers to the fields; a field that the template leaves empty gets no
    // listener.
    for (const auto* field : {&buyButton, &functionSelect, &selectMapButton, &selectMapButton1, &selectMapButton2,
                              &selectMapButton3, &handlerButton, &storeButton, &taskButton, &facilitiesButton,
                              &settingButton, &earningsButton, &starsButton, &adButton, &receptionBoxButton,
                              &specialServiceButton, &limitActiveIsClickBtn, &rapidChangeButton, &cardButton,
                              &statisticsButton, &specialShopButton, &vipButton}) {
        engine::Button* button = field->Get();
        if (!button) continue;
        // The object's name is what tells the buttons apart in CreateUiInterfaceOnClick, so
        // renaming one in the template changes what it opens. The name is copied here, and a later
        // rename has no effect.
        const std::string name = button->gameObject().Name();
        const int id = button->onClick.AddListener([self, name] {
            if (UiMainInterface* view = self.Get()) view->CreateUiInterfaceOnClick(name);
        });
        listeners_.emplace_back(*field, id);
    }
    // The trucks button has no field of its own; the board opens from its name like the others.
    engine::Transform* trucks = transform().Find("RightLowerInterface/TrucksButton");
    engine::Button* button = trucks ? trucks->gameObject().GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Warning("UiMainInterface: no trucks button on the main screen");
        // The other buttons are bound by now, so this return costs only the trucks button.
        return;
    }
    const int id = button->onClick.AddListener([self] {
        if (UiMainInterface* view = self.Get()) view->CreateUiInterfaceOnClick("TrucksButton");
    });
    listeners_.emplace_back(engine::Ref<engine::Button>(button), id);
}

std::string UiMainInterface::FormatMoney(double val, bool isReturnsEveryDay) {
    // NaN compares false everywhere and takes the first row, as every negative does.
    if (!(val >= 10)) return NumberFormat::Custom(val, "0.#");
    // Balances from 10 up, and daily figures from 10 to below 1000, keep up to two decimals; daily
    // figures from 1000 up have none. So 1234.56 is formatted as 1,234.56 for a balance and as
    // 1,235 for a day's earnings.
    if (!isReturnsEveryDay || val < 1000) return NumberFormat::Custom(val, "0,0.##");
    return NumberFormat::Custom(val, "0,0");
}

void UiMainInterface::SetFormatOut(engine::Text* tText, double val, bool isReturnsEveryDay) {
    if (tText) tText->text = FormatMoney(val, isReturnsEveryDay);
}

void UiMainInterface::SetDayEarnings(double val) {
    engine::Text* text = hourlyEarningsText.Get();
    if (!text) return;
    // The formatted number is first written to the text and then read back to be wrapped in the
    // colour tag, so this call has to come before the next statement. Zero takes the colour of a
    // gain.
    SetFormatOut(text, val, true);
    text->text = std::string(val >= 0 ? "<color=#5EFF44>" : "<color=#FE5252>") + text->text +
                 Source().GetLanguageContent(UiTextKeys::everyDayText) + "</color>";
}

void UiMainInterface::SetAMTime(const std::string& sTime) {
    // "H:mm" or "HH:mm", hour 0 to 23; anything else leaves the clock as it is.
    int hour = -1, minute = -1;
    const size_t colon = sTime.find(':');
    // Accepts one or two characters, all of which must belong to the number. "-5" passes here,
    // which is why the range test below also looks for values under 0. A second colon fails, since
    // it cannot be part of the minutes.
    auto number = [](std::string_view s, int& out) {
        if (s.empty() || s.size() > 2) return false;
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    };
    if (colon == std::string::npos || !number(std::string_view(sTime).substr(0, colon), hour) ||
        !number(std::string_view(sTime).substr(colon + 1), minute) || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59) {
        engine::Log::Error("UiMainInterface: the clock time '" + sTime + "' is not a time of day");
        return;
    }
    // Hours 0 and 12 both read as 12 on a twelve-hour clock: "0:05" gives 12:05 AM, "12:05" gives
    // 12:05 PM and "15:30" gives 03:30 PM.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d  %s", hour12, minute, hour < 12 ? "AM" : "PM");
    if (engine::Text* t = amText.Get()) t->text = buf;
}

std::string UiMainInterface::FormatBuffTime(int64_t seconds) {
    // A pause taken off the countdown can leave it below 0 for a frame.
    if (seconds < 0) seconds = 0;
    // Under an hour the text is minutes and seconds; from an hour up it is hours and minutes, and
    // the seconds are dropped. So 3599 reads 59:59, 3600 reads 01:00 and 3725 reads 01:02.
    const int64_t hours = seconds / 3600;
    const int minutes = static_cast<int>(seconds / 60 % 60), secs = static_cast<int>(seconds % 60);
    char buf[48];
    if (hours <= 0)
        std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
    else
        std::snprintf(buf, sizeof buf, "%02" PRId64 ":%02d", hours, minutes);
    return buf;
}

void UiMainInterface::SetBufLastTime(int secondsVal) {
    // The value is remembered as given, and Update compares the source with it; only the shown
    // time is held at 0 or above.
    buffSecondTime = secondsVal;
    engine::Log::Info("总秒数为：" + std::to_string(secondsVal));
    Show(bufRtTf.Get(), true);
    const int64_t seconds = secondsVal < 0 ? 0 : secondsVal;
    dataTime = seconds;
    char buf[48];
    // Hours and minutes here even below an hour: 90 seconds read 00:01. Update switches to
    // FormatBuffTime as soon as the source's seconds differ from the remembered ones.
    std::snprintf(buf, sizeof buf, "%02" PRId64 ":%02d", seconds / 3600, static_cast<int>(seconds / 60 % 60));
    if (engine::Text* t = bufTimeText.Get()) t->text = buf;
}

void UiMainInterface::SetCurReceptionVal(int curVal) {
    curReceptionVal = curVal;
    ReceptionSumUpdate();
}

void UiMainInterface::SetCurRoomPeopleSum(int curVal) {
    curRoomPeopleSum = curVal;
    ReceptionSumUpdate();
}

// The capacity is copied from the map, so this has to be called again whenever the map's value
// changes.
void UiMainInterface::SetCurReceptionMaxVal() {
    receptionMaxVal = CurMap()->CurrentCapacity;
    ReceptionSumUpdate();
}

void UiMainInterface::ReceptionSumUpdate() {
    // The shown total adds the two counts, which arrive separately; each setter comes through here
    // so that text and hint always follow both.
    const int total = curReceptionVal + curRoomPeopleSum;
    const int cap = receptionMaxVal;
    // White stands for a total above 60 percent of the capacity, rounded down, and orange for the
    // rest. With a capacity of 24 the limit is 14: 14 guests read orange and 15 read white.
    if (engine::Text* t = receptionValText.Get())
        t->text = std::string(total > std::floor(cap * 0.6) ? kWhite : kOrange) + std::to_string(total) + "</color>/" +
                  std::to_string(cap);
    // During the tutorial the figures still change, but the shortage hint is left alone.
    if (Tutorial::TutorialManager::IsTutorial) return;
    const double half = std::floor(cap * 0.5);
    // The hint appears at half the capacity or below and goes above it: with a capacity of 25 the
    // limit is 12, so 12 guests show it and 13 hide it. isLackHintActive keeps it from being
    // switched on again at each change, and isLackHintKeyDown holds it back during the wait
    // counted in Update.
    if (!isLackHintActive && !isLackHintKeyDown && total <= half) {
        Show(peopleLackHintIco.Get(), true);
        isLackHintActive = true;
    } else if (isLackHintActive && total > half) {
        Show(peopleLackHintIco.Get(), false);
        isLackHintActive = false;
        lackHintActiveTime = 0;
    }
}

void UiMainInterface::SetOxygenTextUpdate(int curVal, int maxVal) {
    // The colours run the other way from the guest count: orange begins at 90 percent of the
    // maximum, rounded down. With a maximum of 55 the limit is 49, so 48 is white and 49 is
    // orange.
    if (engine::Text* t = oxygenText.Get())
        t->text = std::string(curVal < std::floor(maxVal * 0.9) ? kWhite : kOrange) + std::to_string(curVal) +
                  "</color>/" + std::to_string(maxVal);
}

void UiMainInterface::UrbanProsperityUpdate(bool isEffectInit) {
    auto map = CurMap();
    // The star count is handled ahead of the prosperity check below, because that check returns
    // early and a new count must be reported even when prosperity stays the same.
    if (curLightStarSum != map->StarNum) {
        auto& player = GlobalDataManater::Instance();
        if (SocketManager* socket = SocketManager::instance.Get())
            socket->SendMsg({"7048", std::to_string(player.addId), map->MapId});
        else
            engine::Log::Warning("UiMainInterface: no connection, the lit star count is not reported");
        // Noted with or without a connection, so the same count is neither sent nor warned about
        // twice.
        curLightStarSum = map->StarNum;
    }
    UiMainInterfaceSource& src = Source();
    const double p = src.UrbanProsperity();
    // An unchanged prosperity leaves stars, bar and effects as they are; a repeated call does not
    // replay anything.
    if (urbanProsperity == p) return;
    urbanProsperity = p;

    const std::vector<double> up = src.ProsperityUp();
    // The last threshold reached wins, which relies on the list being in ascending order: with
    // 100, 300 and 600, a prosperity of 350 gives index 1. The index is not lowered here when
    // prosperity falls, so lit stars stay lit. UnlockMapHintUpdate runs once for each threshold
    // reached.
    for (size_t i = 0; i < up.size(); ++i)
        if (p >= up[i]) {
            starIndex = static_cast<int>(i);
            UnlockMapHintUpdate();
        }
    if (starIndex >= 0) {
        // Goes through all stars up to the index, since prosperity can pass several thresholds in
        // one step.
        for (int i = 0; i <= starIndex; ++i) {
            engine::RectTransform* star = i < static_cast<int>(starRt.size()) ? starRt[static_cast<size_t>(i)].Get() : nullptr;
            if (!star) {
                engine::Log::Error("UiMainInterface: no star " + std::to_string(i) + " for the prosperity thresholds");
                break;
            }
            // A star that is already on is skipped, so its effect and sound come only when it is
            // newly lit.
            if (star->gameObject().ActiveSelf()) continue;
            star->gameObject().SetActive(true);
            // With isEffectInit false the stars light up silently, and the bar moves without its
            // flourish.
            if (isEffectInit) {
                StartRoutine(AddStarEffectEnter(i));
                src.AudioPlay("getStar");
            }
        }
    }

    engine::Image* bar = progressImg.Get();
    if (up.empty()) {
        engine::Log::Error("UiMainInterface: the map has no prosperity thresholds");
    } else if (bar) {
        // A threshold of 0 or a step of none fills the bar rather than dividing by it.
        auto ratio = [](double part, double whole) { return whole > 0 ? part / whole : 1.0; };
        // The fill is the share of the current step. With thresholds 100, 300 and 600, a
        // prosperity of 50 fills 50/100, or half, and 350 fills 50/300, about a sixth. Past the
        // last threshold it is the share of the maximum instead: 700 of 1000 fills 0.7.
        double fill;
        if (starIndex < 0)
            fill = ratio(p, up[0]);
        else if (starIndex < static_cast<int>(up.size()) - 1)
            fill = ratio(p - up[static_cast<size_t>(starIndex)],
                         up[static_cast<size_t>(starIndex) + 1] - up[static_cast<size_t>(starIndex)]);
        else
            fill = ratio(p, src.UrbanProsperityMax());
        bar->SetFillAmount(static_cast<float>(fill));
        if (isEffectInit)
            if (engine::RectTransform* rect = progressRect.Get()) {
                // The flourish goes where the bar's fill ends, so it uses the fill amount read
                // back from the bar. On a bar from x 0 to 200 a fill of 0.25 puts it at 50.
                const float t = bar->fillAmount;
                src.UiFlourishEffectAnimInit(*rect, startPos.x + (endPos.x - startPos.x) * t,
                                             startPos.y + (endPos.y - startPos.y) * t);
            }
    }
    engine::Log::Info("当前的繁荣度为：" + Shortest(p) + "    总数为：" + Shortest(src.UrbanProsperityMax()));
}

engine::Routine UiMainInterface::AddStarEffectEnter(int id) {
    // An id outside the list gives an empty reference, and the routine ends before doing anything.
    engine::Ref<engine::RectTransform> star =
        id >= 0 && id < static_cast<int>(starRt.size()) ? starRt[static_cast<size_t>(id)] : engine::Ref<engine::RectTransform>();
    if (!star) co_return;
    engine::Ref<engine::Image> image = star->GetComponent<engine::Image>();
    // The star's own picture is off for half a second while the effect plays in its place.
    if (engine::Image* i = image.Get()) i->SetEnabled(false);
    Source().AddStarSumEffect(*star.Get());
    // The star or this view may be destroyed during the wait. What follows uses only the local
    // image reference, which is tested again.
    co_yield engine::WaitSeconds{0.5};
    if (engine::Image* i = image.Get()) i->SetEnabled(true);
}

void UiMainInterface::GetInitialGoldVal() {
    initialGoldVal = ExtensionString::ToInt(Manager::ExcelDataHelper::Instance().GetValue("Cost", "102", "numValue"));
}

void UiMainInterface::CountStarLength() {
    auto& tables = Manager::ExcelDataHelper::Instance();
    // The map's row in "Scene" names a star group; the length is the number of "SceneStar" rows in
    // that group.
    const std::string group = tables.GetValue("Scene", CurMap()->MapId, "star_id");
    starLength = static_cast<int>(tables.GetRowList("SceneStar", std::vector<std::string>{"star_id", group}).size());
}

void UiMainInterface::InitLabel() {
    if (engine::Text* t = notOpenCountdownTxt.Get()) notOpenCountdownTxtStr = t->text;
    if (engine::Text* t = notSceneCountDownTxt.Get()) notSceneCountdownTxtStr = t->text;
}

void UiMainInterface::ActivitySceneEntrance() {
    // An ordinary map keeps the template's buttons; the changes below are for activity maps only.
    if (!CurMap()->IsActivityScene) return;
    Show(starsButton.Get(), false);
    if (auto* icon = FirstChild<engine::Image>(taskButton.Get())) {
        icon->sprite = Source().GetCurSprite("main_icon_01_paihangbang");
        // Comes after the sprite is set, because the size is taken from it.
        icon->SetNativeSize();
    }
    Show(rapidChangeButton.Get(), false);
    engine::Button* vip = vipButton.Get();
    Show(vip, true);
    // The reference taken in Awake is empty if the controller did not exist yet, so the current
    // instance is the fallback.
    ServiceUpManage* hud = serviceUpManage ? serviceUpManage.Get() : ServiceUpManage::instance.Get();
    if (!vip || !hud) return;
    if (engine::Transform* effect = hud->VipButtonEffectInit()) {
        effect->SetParent(&vip->transform(), false);
        // An effect that already carries the component keeps it and gets no second one.
        effect->gameObject().GetOrAddComponent<SpecialEffectAdaptation>();
    }
}
