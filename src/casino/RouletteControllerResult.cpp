// The switch between the betting and the result view, the result sequence (ball, number,
// blinking winners, gains, win or loss panel, ranking) and the highlight of one field.
#include <algorithm>

#include "casino/RouletteController.h"
#include "casino/RouletteParts.h"
#include "casino/RouletteRules.h"
#include "core/ExtensionString.h"
#include "core/FormulaHelper.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace {
using P = RouletteParts;

// Starts a half-second slide and returns at once, so several parts move together while the caller
// goes on. Unscaled time keeps the slide independent of the game's time scale.
void Move(engine::SceneObject* o, engine::Vector2 to) {
    if (!o) return;
    if (auto* rt = o->GetComponent<engine::RectTransform>()) engine::Tweens::AnchorPos(*rt, to, 0.5f).SetUnscaledTime();
}

// The fade loops call this anew on each frame instead of keeping the pointer, because the object
// may vanish between two frames.
engine::CanvasGroup* GroupOf(const engine::Ref<engine::SceneObject>& o) { return P::Group(o.Get()); }
}  // namespace

// Runs one half of the round's cycle: towards betting it ends with the betting frame shown,
// towards the result it hands over to TurnAnim, which later calls back with true. After each wait
// self is tested before members are used again.
engine::Routine RouletteController::ChangeBetsFrame(bool toBetting) {
    engine::Ref<RouletteController> self(this);
    if (toBetting) {
        Move(turnTableBG.Get(), {-650, 1019});
        turnTableSpeed = 0.1f;
        Move(players.Get(), {-427, 564});
        Move(resultView.Get(), {82.5f, 757});
        Move(chipView.Get(), {0, -30});
        Move(buttonView.Get(), {0, 0});
        P::Show(buttonView.Get(), "ReBetsButton", true);
        // At 0.04 per frame a full fade takes about 25 frames. If the group is missing the loop
        // just ends and the switch still goes through.
        while (self && GroupOf(self->betsFrame2) && GroupOf(self->betsFrame2)->alpha > 0) {
            GroupOf(self->betsFrame2)->alpha -= 0.04f;
            co_yield engine::NextFrame{};
        }
        if (!self) co_return;
        if (betsFrame2) betsFrame2->SetActive(false);
        // The old frame is cleaned only once it is hidden, so the chips do not vanish in view.
        CleanBetsFrame(betsFrame2.Get());
        if (betsFrame1) betsFrame1->SetActive(true);
        ChangeViewData();
        // The stake text is reset here and not earlier, because TurnAnim reads the player's stake
        // back from it.
        P::SetText(betsText.Get(), "", "0");
        InitChip();
        while (self && GroupOf(self->betsFrame1) && GroupOf(self->betsFrame1)->alpha < 1) {
            GroupOf(self->betsFrame1)->alpha += 0.02f;
            // The countdown gains alpha at twice the rate of the frame, so it is fully visible
            // about halfway through.
            if (engine::CanvasGroup* c = GroupOf(self->countDown)) c->alpha += 0.04f;
            co_yield engine::NextFrame{};
        }
        co_return;
    }
    Move(turnTableBG.Get(), {0, 512});
    Move(players.Get(), {-427, 863});
    Move(resultView.Get(), {82.5f, 1150});
    Move(chipView.Get(), {0, -500});
    Move(buttonView.Get(), {140, 0});
    P::Show(buttonView.Get(), "ReBetsButton", false);
    P::SetAlpha(countDown.Get(), "", 0);
    if (betsFrame2) betsFrame2->SetActive(true);
    while (self && GroupOf(self->betsFrame2) && GroupOf(self->betsFrame2)->alpha < 1) {
        if (engine::CanvasGroup* b = GroupOf(self->betsFrame1)) b->alpha -= 0.04f;
        GroupOf(self->betsFrame2)->alpha += 0.02f;
        co_yield engine::NextFrame{};
    }
    if (!self) co_return;
    if (betsFrame1) betsFrame1->SetActive(false);
    CleanBetsFrame(betsFrame1.Get());
    StartRoutine(TurnAnim());
}

// Plays the result in fixed real-time steps: 12, 4, 1.5, 5 and 1 seconds, plus 2.5 for the panel
// if the player had a stake, so about 26 seconds with one and 23.5 without. The tutorial uses
// number 12 and stops before the last second.
engine::Routine RouletteController::TurnAnim() {
    engine::Ref<RouletteController> self(this);
    const int n = IsInTutorial ? 12 : rouletteInfo.LastWinNum;
    engine::SceneObject* ball = P::Find(turnBall.Get(), "Ball");
    engine::Animator* ballAnim = ball ? ball->GetComponent<engine::Animator>() : nullptr;
    if (ball) ball->SetActive(false);
    // The animator is off while the ball is put at its start and turnBall is turned to the angle
    // for n, so it cannot overwrite the position; switching it on again starts the run from there.
    if (ballAnim) ballAnim->SetEnabled(false);
    if (ball) ball->transform().SetLocalPosition({-214, -107, 0});
    if (turnBall) turnBall->transform().SetLocalEulerAngles({0, 0, RouletteRules::GetEndRotation(n)});
    if (ball) ball->SetActive(true);
    PlaySound("roulette");
    if (ballAnim) ballAnim->SetEnabled(true);
    co_yield engine::WaitRealSeconds{12};
    if (!self) co_return;

    P::Show(turnTableBG.Get(), "TurnTableFG/Conter/Centrum", false);
    if (numText) numText->SetActive(true);
    P::SetText(numText.Get(), "", IsInTutorial ? "12" : RouletteRules::NumberText(n));
    for (const ::Bets& b : finishBetsInfo) {
        engine::SceneObject* f = b.ID > 0 && b.ID < static_cast<int>(betsFrame2SceneNodes.size()) ? betsFrame2SceneNodes[b.ID].Get() : nullptr;
        engine::CanvasGroup* select = P::Group(f, "Select");
        if (!select) continue;
        P::Show(f, "Select", true);
        // Starting from 0 lets the first fade of SelectAnim be seen. The blinks run side by side
        // and take about 3.6 seconds, which fits the 4-second wait below.
        select->alpha = 0;
        StartRoutine(SelectAnim(select, true, 3));
    }
    co_yield engine::WaitRealSeconds{4};
    if (!self) co_return;

    for (const ::Bets& b : finishBetsInfo) {
        if (b.Amount <= 0) continue;
        engine::SceneObject* f = b.ID > 0 && b.ID < static_cast<int>(betsFrame2SceneNodes.size()) ? betsFrame2SceneNodes[b.ID].Get() : nullptr;
        P::Show(f, "AddAmount", true);
        P::SetText(f, "AddAmount/Amount", "+" + FormulaHelper::ToUnitString(b.Amount));
    }
    // Draws the ranking while the page is still to be opened, and yields the player's gain, 0 if
    // not listed.
    int gain = InitRankInfo(RankInfoType::Previous);
    if (IsInTutorial)
        gain = 280;
    else
        Send({"7034", ""});
    co_yield engine::WaitRealSeconds{1.5};
    if (!self) co_return;

    const int64_t own = ExtensionString::ToLong(P::GetText(betsText.Get()));
    if (own >= 1) {
        if (settlementUI) settlementUI->SetActive(true);
        // An equal gain counts as a win. With a stake of 100, a gain of 60 shows the loss panel
        // with -40, and a gain of 250 shows the win panel with the full 250.
        const bool lost = gain < own;
        P::Show(settlementUI.Get(), lost ? "LoseBG" : "WinBG", true);
        P::SetText(settlementUI.Get(), "ChangeAmount", std::to_string(lost ? gain - own : gain));
        PlaySound("clock_dida_sound");
        WriteGold();
        co_yield engine::WaitRealSeconds{2.5};
        if (!self) co_return;
        P::Show(settlementUI.Get(), "LoseBG", false);
        P::Show(settlementUI.Get(), "WinBG", false);
        if (settlementUI) settlementUI->SetActive(false);
    }

    // Decided once before the wait, so the element that was opened is also the one closed, even if
    // the list changes meanwhile.
    const bool noRanking = rankInfoList.empty();
    if (noRanking) {
        if (tips) tips->SetActive(true);
    } else {
        OpenOrClosePage(rankUI.Get(), true);
    }
    co_yield engine::WaitRealSeconds{5};
    if (!self) co_return;
    if (noRanking) {
        if (tips) tips->SetActive(false);
    } else {
        OpenOrClosePage(rankUI.Get(), false);
    }
    // The tutorial ends with a message and does not return to the betting view from here.
    if (IsInTutorial) {
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialRouletteFinish);
        co_return;
    }
    co_yield engine::WaitRealSeconds{1};
    if (!self) co_return;

    P::Show(turnTableBG.Get(), "TurnTableFG/Conter/Centrum", true);
    if (numText) numText->SetActive(false);
    isBetting = true;
    ChangeViewData();
    StartRoutine(ChangeBetsFrame(true));
}

// Fades a highlight. Without isLoop it fades to 0 once; with it, each run goes to 1, 0, 1 and
// restarts itself with count - 1, so a count of 3 gives four runs and leaves the field lit.
engine::Routine RouletteController::SelectAnim(engine::Ref<engine::CanvasGroup> select, bool isLoop, int count) {
    engine::Ref<RouletteController> self(this);
    // One step of 0.05 towards the target; false once there (or the group is gone).
    auto step = [select](float to) {
        engine::CanvasGroup* g = select.Get();
        if (!g || g->alpha == to) return false;
        // Clamping with min and max lands exactly on the target, which the equality test above
        // depends on; plain steps of 0.05 could miss it through rounding and never finish.
        g->alpha = g->alpha < to ? std::min(to, g->alpha + 0.05f) : std::max(to, g->alpha - 0.05f);
        return true;
    };
    const std::vector<float> targets = isLoop ? std::vector<float>{1, 0, 1} : std::vector<float>{0};
    for (float to : targets)
        while (step(to)) co_yield engine::WaitRealSeconds{0.02};
    if (isLoop && count > 0 && self && select) self->StartRoutine(SelectAnim(select, true, count - 1));
}
