/*
 * Runs a pooled bar that stands over a character, fills over a set time and then plays an income
 * payout. EventProgressBarInit starts a use, Update advances it, and Filled acts by curSendType:
 * it may ask the server for the income, and it reports to the HUD. InitEffecta takes the amount
 * and leads through delayed steps to ShowAmount and SqueezeAmount; DirectlyEffectEnter goes there
 * without filling a bar. AllRecycle ends a use and resets fields that the next one relies on.
 * generation_ changes at both start and end, so a step left over from an earlier use does nothing.
 */
#include "facilities/EventProgressBar.h"

#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"
#include "core/NumberFormat.h"
#include "core/ObjectPoolManager.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "startup/net/SocketManager.h"
#include "world/MapData.h"

ENGINE_COMPONENT(EventProgressBar);

namespace {

// An area without a row in the SceneArea table counts as outside the chip room.
bool InChipRoom(const std::string& areaId) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const RowData* row = tables.GetRow("SceneArea", "id", areaId);
    return row && tables.GetValue(row, "area_id") == "chip_room";
}

// The HUD canvas's rectangle and scale, worked out once a frame for all bars: a screen point
// becomes a point of the canvas as RectTransform::ScreenPointToLocal gives it.
struct CanvasPlacement {
    // A handle, so that another canvas made where a destroyed one stood is not taken for it.
    engine::Ref<const engine::Canvas> canvas;
    long frame = -1;
    engine::Rect rect{};
    float scale = 1;
    engine::Vector2 pivot{0.5f, 0.5f};

    // Dividing by the scale turns pixels into canvas units; subtracting the pivot's place then
    // makes the pivot the origin. With scale 2, a rect at x 0 of width 960 and pivot 0.5, screen x
    // 1000 gives 500 - 480 = 20. The cached values are read again when the frame or the canvas
    // changes, so a canvas resized in the middle of a frame shows from the next one.
    engine::Vector2 ToLocal(const engine::Canvas& c, engine::Vector2 screen) {
        const long now = engine::Time::FrameCount();
        if (canvas.Get() != &c || now != frame) {
            const engine::SceneObject& o = c.gameObject();
            canvas = engine::Ref<const engine::Canvas>(&c);
            frame = now;
            rect = engine::RectTransform::CanvasRectOf(o);
            scale = engine::RectTransform::ScaleOf(o);
            const auto* rt = o.GetComponent<engine::RectTransform>();
            pivot = rt ? rt->pivot : engine::Vector2{0.5f, 0.5f};
        }
        return {screen.x / scale - (rect.x + pivot.x * rect.width), screen.y / scale - (rect.y + pivot.y * rect.height)};
    }
};

// One cache shared by every bar, so the canvas is measured by the first bar that asks in a frame
// and the others reuse the result.
CanvasPlacement& Placement() {
    static CanvasPlacement placement;
    return placement;
}

void SetShown(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.Get()) i->SetEnabled(shown);
}

}  // namespace

void EventProgressBar::Awake() {
    FindParts();
    // The pool makes a new bar by copying one it hands out, and a copy's handles still name
    // that bar's balloon and amount text: take this bar's own copies of them.
    hintBalloons.Reset();
    sumTf.Reset();
    textRect.Reset();
    greenBackEffect.Reset();
    // Matches by prefix, so a child whose name is the template's name plus some suffix still
    // counts as made from it. An empty template matches nothing.
    auto madeFrom = [](const engine::SceneObject& child, const Template& pre) {
        return pre && child.Name().rfind(pre->Name(), 0) == 0;
    };
    for (int i = 0; i < transform().ChildCount(); ++i) {
        engine::SceneObject& child = transform().GetChild(i)->gameObject();
        if (madeFrom(child, hintBalloonsPre))
            hintBalloons = &child;
        else if (madeFrom(child, earningsSumTfPre))
            sumTf = &child;
    }
    serviceUpManage = ServiceUpManage::instance;
    mapData = GlobalDataManater::Instance().GetCurMapData();
}

void EventProgressBar::FindParts() {
    curRectTf = GetComponent<engine::RectTransform>();
    progressBgImg = GetComponent<engine::Image>();
    if (engine::Transform* fill = transform().Find("progressBarImg"))
        progressBarImg = fill->gameObject().GetComponent<engine::Image>();
}

// Fills only the handles that are empty and leaves live ones alone. Whoever needs a stale canvas
// replaced has to reset it before calling this.
void EventProgressBar::RefreshReferences() {
    if (!serviceUpManage) serviceUpManage = ServiceUpManage::instance;
    if (!canvas)
        if (ServiceUpManage* hud = serviceUpManage.Get()) canvas = hud->canvas;
    if (!mapData) mapData = GlobalDataManater::Instance().GetCurMapData();
    if (!curRectTf) FindParts();
}

void EventProgressBar::CountProgressBarPosition() {
    engine::SceneObject* person = curPersonTf.Get();
    engine::RectTransform* rect = curRectTf.Get();
    engine::Camera* cam = engine::Camera::Main();
    if (!canvas)
        if (ServiceUpManage* hud = serviceUpManage.Get()) canvas = hud->canvas;
    engine::Canvas* hudCanvas = canvas.Get();
    if (!person || !rect || !cam || !hudCanvas) return;
    // offsetUp is added in world space, before the projection, so it is a height above the
    // character and not a distance in pixels.
    const engine::Vector3 screen = cam->WorldToScreenPoint(person->transform().Position() + engine::Vector3{0, offsetUp, 0});
    // The canvas covers the screen; its local space is centred on its pivot, in canvas units.
    initPos = Placement().ToLocal(*hudCanvas, {screen.x, screen.y});
    rect->anchoredPosition = initPos;
}

void EventProgressBar::EventProgressBarInit(engine::Ref<engine::SceneObject> curTf, float timeLength, Template effTfPre,
                                            Template earningsSumPre, Template hintPre, RegionEarnType sendType,
                                            const std::string& eareId, int condition,
                                            engine::Ref<engine::SceneObject> tableTf_, const std::string& facilityId,
                                            CustomType guestType, int inOrOutState) {
    // A HUD this bar knew from an earlier map is gone; take the current one.
    if (!serviceUpManage) canvas.Reset();
    RefreshReferences();
    // Outdates the delayed steps and tween callbacks of the bar's former use; each of them
    // compares the number it captured with this one before acting.
    ++generation_;
    inUse_ = true;
    curPersonTf = curTf;
    progressTime = timeLength;
    progressCount = 0;
    effPre = std::move(effTfPre);
    earningsSumTfPre = std::move(earningsSumPre);
    hintBalloonsPre = std::move(hintPre);
    curSendType = sendType;
    areaId = eareId;
    curCondition = condition;
    tableTf = tableTf_;
    curFacilityId = facilityId;
    curGuestType = guestType;
    isComeIn = inOrOutState != 0;
    // For a character on the way out the passed condition is dropped. With -1, Filled takes the
    // request branch and EarningsSumTfPreInit shows the amount alone, with no balloon and no chip
    // steps.
    if (!isComeIn) curCondition = -1;
    if (engine::Image* fill = progressBarImg.Get()) fill->SetFillAmount(0);
    transform().SetAsFirstSibling();
    CountProgressBarPosition();
}

void EventProgressBar::EventProgressBarInit(engine::Ref<engine::SceneObject> curTf, float timeLength, Template effTfPre,
                                            Template earningsSumPre, Template hintPre, RegionEarnType sendType,
                                            const std::string& eareId, int _returnsTableSum,
                                            std::vector<int> _tableId) {
    // Condition -1 and inOrOutState 1 make this an arriving use without balloons. The table fields
    // are set after the call, and nothing reads them before the bar is full.
    EventProgressBarInit(curTf, timeLength, std::move(effTfPre), std::move(earningsSumPre), std::move(hintPre),
                         sendType, eareId, -1, {}, "", CustomType::none, 1);
    returnsTableSum = _returnsTableSum;
    tableId = std::move(_tableId);
}

void EventProgressBar::DirectlyEffectEnter(engine::Ref<engine::SceneObject> curTf, double val, Template effTfPre,
                                           Template earningsSumPre) {
    // Has to run before RefreshReferences: that call fills serviceUpManage again, after which a
    // canvas kept from a HUD that is gone could no longer be told apart.
    if (!serviceUpManage) canvas.Reset();
    RefreshReferences();
    ++generation_;
    inUse_ = true;
    // Makes Update only move the bar, with neither filling nor run-out, so the end comes from the
    // amount's animation: 0.3 s delay, 0.4 s rise, 0.3 s pause and 0.1 s squeeze, about 1.1 s in
    // all. No condition is set here; the -1 left by AllRecycle is what leads straight to the
    // amount.
    isDirectlyEffect = true;
    SetShown(progressBarImg, false);
    SetShown(progressBgImg, false);
    curPersonTf = curTf;
    effPre = std::move(effTfPre);
    earningsSumTfPre = std::move(earningsSumPre);
    CountProgressBarPosition();
    transform().SetAsFirstSibling();
    InitEffecta(val);
}

void EventProgressBar::Update() {
    if (!inUse_) return;
    if (!curPersonTf) {
        // The character is gone: the bar has nothing to stand over.
        AllRecycle();
        return;
    }
    // Done before the phases are told apart, so the balloon and the amount, which are children of
    // the bar, keep following the character after the bar itself is hidden.
    CountProgressBarPosition();
    if (isDirectlyEffect) return;
    const float dt = engine::Time::DeltaTime();
    // Set once the bar was full: from here outTime counts the wait, and passing kAnswerWait
    // recycles the bar even if nothing else ends it.
    if (isParticlePlay) {
        if (isOutTime) return;
        outTime += dt;
        if (outTime > kAnswerWait) {
            index_ = -1;
            isOutTime = true;
            // Copied because AllRecycle clears areaId before the message is written.
            const std::string area = areaId;
            AllRecycle();
            engine::Log::Info("超时区域ID：" + area);
        }
        return;
    }
    // With a progressTime of 2 and 0.5 s counted, the fill is 0.25. The frame that reaches the
    // full time still returns here, so Filled runs on the next Update; a time of 0 fills at once.
    if (progressCount < progressTime) {
        progressCount += dt;
        if (engine::Image* fill = progressBarImg.Get())
            fill->SetFillAmount(progressTime > 0 ? progressCount / progressTime : 1.0f);
        return;
    }
    Filled();
}

void EventProgressBar::Filled() {
    // Stops Update from calling Filled a second time and starts the wait for the answer.
    isParticlePlay = true;
    SetShown(progressBarImg, false);
    SetShown(progressBgImg, false);
    switch (curSendType) {
        case RegionEarnType::None:
            AllRecycle();
            return;
        case RegionEarnType::Immediate:
            if (isComeIn) isJettonRoom = InChipRoom(areaId);
            // Condition 0 earns nothing, so no request goes out: the balloon shows and the bar
            // recycles after 0.55 s. It is still reported to the HUD below, as the recycling is
            // delayed and the fields are intact until then.
            if (curCondition != 0)
                SendIncomeRequest();
            else
                EarningsSumTfPreInit();
            break;
        case RegionEarnType::Accumulate:
            engine::Log::Info("发送累加收益：   区域ID:" + areaId + "   设施ID：" + curFacilityId);
            break;
        case RegionEarnType::SecuritySettleDone:
            engine::Log::Info("发送筹码间结算：   区域ID:" + areaId + "   设施数量：" + std::to_string(returnsTableSum));
            break;
        default:
            break;
    }
    ServiceUpManage* hud = serviceUpManage.Get();
    if (!hud || !hud->buildAction) {
        engine::Log::Warning("EventProgressBar: no HUD to report the full bar of area " + areaId + " to");
        return;
    }
    const char* name = curSendType == RegionEarnType::Accumulate ? "EventAccumulate" : "EventProgressBar";
    // The argument holds a Ref<EventProgressBar>, and std::any gives it back only to a cast to
    // exactly that type.
    hud->buildAction(name, std::any(engine::Ref<EventProgressBar>(this)));
}

void EventProgressBar::SendIncomeRequest() {
    ServiceUpManage* hud = serviceUpManage.Get();
    if (!hud) {
        engine::Log::Warning("EventProgressBar: no HUD to number the income request of area " + areaId);
        return;
    }
    // The bar keeps the number it sends, and the HUD's counter moves on. After 99, (99 + 1) % 100
    // gives 0, which is turned into 1, so the counter does not come round to 0. The number is used
    // up even when there is no connection.
    index_ = hud->ProgressIndex;
    hud->ProgressIndex = (hud->ProgressIndex + 1) % 100;
    if (hud->ProgressIndex == 0) hud->ProgressIndex = 1;
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        // The bar still waits, and runs out.
        engine::Log::Warning("EventProgressBar: no server connection for the income of area " + areaId);
        return;
    }
    if (mapData && mapData->IsActivityScene)
        socket->SendMsg({"7065", std::to_string(mapData->ActivityID), areaId, std::to_string(index_)});
    else
        socket->SendMsg({"7025", areaId, std::to_string(index_)});
}

// The effect is placed under the character, not under the bar, which is why AllRecycle has to
// destroy it separately.
void EventProgressBar::InitEffecta(double val) {
    curVal = val;
    if (engine::SceneObject* person = curPersonTf.Get(); person && effPre) greenBackEffect = effPre->Instantiate(&person->transform());
    Later(0.3, &EventProgressBar::EarningsSumTfPreInit);
}

void EventProgressBar::EarningsSumTfPreInit() {
    // Starting below zero adds 10 s to the wait, so the run-out does not cut the animations short.
    // Clearing index_ drops the number of the request.
    outTime = -10;
    index_ = -1;
    // In the chip room the chip steps take 0.3 + 1.3 + 0.7 = 2.3 s, while the amount is done after
    // about 0.8 s. ChipDrop sets isJettonRoom at 0.3 s, in time to keep SqueezeAmount from
    // recycling the bar before the hint.
    if (curCondition == 1) Later(0.3, &EventProgressBar::ChipDrop);
    if (curCondition == 0 || curCondition >= 2) {
        ShowHintBalloon("icon_tips_zwbz");
        if (curCondition == 0) {
            Later(0.55, &EventProgressBar::AllRecycle);
            return;
        }
    }
    ShowAmount();
}

void EventProgressBar::ChipDrop() {
    if (InChipRoom(areaId)) {
        isJettonRoom = true;
        ServiceUpManage* hud = serviceUpManage.Get();
        if (engine::SceneObject* person = curPersonTf.Get(); person && hud) hud->EffChoumaluoruInit(person->transform());
    }
    Later(1.3, &EventProgressBar::ChipHint);
}

void EventProgressBar::ChipHint() {
    ShowHintBalloon("icon_tips_zwzg");
    // A gambler's companion wins no chips of its own.
    if (curGuestType != CustomType::companionGambler)
        if (ServiceUpManage* hud = serviceUpManage.Get()) hud->AudioPlay(std::string("getChips"));
    Later(0.7, &EventProgressBar::AllRecycle);
}

// The balloon is made once and then kept as a child, hidden between uses. Without a balloon or a
// template the call does nothing, and the steps that follow go on as usual.
void EventProgressBar::ShowHintBalloon(const char* content) {
    engine::SceneObject* balloon = hintBalloons.Get();
    if (!balloon && hintBalloonsPre) {
        balloon = hintBalloonsPre->Instantiate(&transform());
        hintBalloons = balloon;
    }
    if (!balloon) return;
    balloon->SetActive(true);
    ServiceUpManage* hud = serviceUpManage.Get();
    const engine::SpriteAtlas* atlas = hud ? hud->CurSpAtlas.get() : nullptr;
    // A picture the atlas lacks leaves the template's own.
    if (engine::Image* frame = balloon->GetComponent<engine::Image>(); frame && atlas)
        if (auto sprite = atlas->GetSprite("icon_frame_tips_dk")) frame->sprite = sprite;
    if (balloon->transform().ChildCount() > 0)
        if (engine::Image* picture = balloon->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
            picture && atlas)
            if (auto sprite = atlas->GetSprite(content)) {
                picture->sprite = sprite;
                picture->SetNativeSize();
            }
    engine::Tweens::PunchScale(balloon->transform(), {0.2f, 0.2f, 0}, 0.5f, 20, 1);
}

void EventProgressBar::ShowAmount() {
    if (ServiceUpManage* hud = serviceUpManage.Get()) hud->AudioPlay(std::string("cashRegister1"));
    engine::SceneObject* amount = sumTf.Get();
    if (amount) {
        amount->transform().SetLocalScale({1, 1, 1});
        amount->SetActive(true);
    } else if (earningsSumTfPre) {
        amount = earningsSumTfPre->Instantiate(&transform());
        sumTf = amount;
    }
    engine::RectTransform* rect = amount ? amount->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        engine::Log::Warning("EventProgressBar: no amount text to show the income of area " + areaId);
        // With no tween to finish, SqueezeAmount would not be reached, so the bar is recycled
        // here; in the chip room the other steps or the run-out do it.
        if (!isJettonRoom) AllRecycle();
        return;
    }
    textRect = rect;
    // Starts from nothing, so that a reused text grows in the same way as a new one while it rises
    // by 100 units.
    amount->transform().SetLocalScale({0, 0, 0});
    amount->transform().SetParent(&transform(), false);
    if (engine::Text* label = amount->GetComponent<engine::Text>()) label->text = NumberFormat::General(static_cast<float>(curVal));
    rect->anchoredPosition = {0, 0};
    engine::Tweens::Scale(amount->transform(), 1.0f, 0.4f);
    engine::Ref<EventProgressBar> self(this);
    const unsigned gen = generation_;
    engine::Tweens::AnchorPos(*rect, {0, 100}, 0.4f).OnComplete([self, gen] {
        EventProgressBar* bar = self.Get();
        if (!bar || bar->generation_ != gen) return;
        bar->Later(0.3, &EventProgressBar::SqueezeAmount);
    });
}

void EventProgressBar::SqueezeAmount() {
    engine::SceneObject* amount = sumTf.Get();
    if (!amount) return;
    engine::Ref<EventProgressBar> self(this);
    const unsigned gen = generation_;
    engine::Tweens::Scale(amount->transform(), engine::Vector3{0, 1, 1}, 0.1f).OnComplete([self, gen] {
        EventProgressBar* bar = self.Get();
        if (!bar || bar->generation_ != gen) return;
        // In the chip room the wait's run-out recycles the bar.
        if (!bar->isJettonRoom) bar->AllRecycle();
    });
}

// The handle covers a bar destroyed during the delay, and the number covers one that was recycled
// and may already serve another character.
void EventProgressBar::Later(double seconds, void (EventProgressBar::*step)()) {
    engine::Ref<EventProgressBar> self(this);
    const unsigned gen = generation_;
    Invoke([self, gen, step] {
        EventProgressBar* bar = self.Get();
        if (bar && bar->generation_ == gen) (bar->*step)();
    }, seconds);
}

void EventProgressBar::AllRecycle() {
    // Several paths can end the same use, such as the run-out and a delayed step. The first one
    // wins, so the bar is not handed to the pool twice.
    if (!inUse_) return;
    inUse_ = false;
    ++generation_;
    CancelInvoke();
    // Called before the fields are cleared, so the bar still has its areaId and index_ while the
    // HUD drops it from its list.
    if (ServiceUpManage* hud = serviceUpManage.Get()) hud->DelListEventProgressBar(this);
    SetShown(progressBarImg, true);
    SetShown(progressBgImg, true);
    if (engine::Image* fill = progressBarImg.Get()) fill->SetFillAmount(0);
    outTime = 0;
    progressTime = 2;
    progressCount = 0;
    initPos = {};
    isParticlePlay = false;
    isDirectlyEffect = false;
    isOutTime = false;
    isJettonRoom = false;
    curSendType = RegionEarnType::Immediate;
    curCondition = -1;
    returnsTableSum = 0;
    tableId.clear();
    tableTf.Reset();
    index_ = -1;
    areaId.clear();
    curFacilityId.clear();
    curGuestType = CustomType::none;
    curVal = 0;
    // A punch stopped half way would leave the balloon its odd scale for the next guest: it
    // ends where it started. The amount's own rise must not go on moving it on its next use.
    if (engine::SceneObject* balloon = hintBalloons.Get()) {
        engine::Tweens::Kill(balloon->transform(), true);
        balloon->SetActive(false);
    }
    if (engine::SceneObject* amount = sumTf.Get()) {
        engine::Tweens::Kill(amount->transform());
        // The rise runs on the rect and the scaling on the transform, so each needs its own kill.
        if (engine::RectTransform* rect = textRect.Get()) engine::Tweens::Kill(static_cast<const engine::Object&>(*rect));
        amount->SetActive(false);
    }
    if (engine::SceneObject* effect = greenBackEffect.Get()) engine::SceneObject::Destroy(effect);
    greenBackEffect.Reset();
    // Comes last: by now the bar is back in its starting state and can be handed out again.
    ObjectPoolManager::Instance().Recycle(&gameObject());
}
