/*
 * Runs the task banner from slide-in to removal. Start begins the slide and fills in the texts
 * from curTask, which must therefore be set before Start; IsLeave marks the banner as settled, and
 * from then on Update counts the stay. SuccessfulReturn or ErrorMoveDes begins the slide-out, and
 * MoveEnd reports the end and destroys the object. The flag isOnClick means settled and isLeave
 * means on its way out.
 */
#include "tasks/TaskFinishHint.h"

#include <any>
#include <string>

#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "hud/PageParts.h"
#include "hud/ServiceUpManage.h"

ENGINE_COMPONENT(TaskFinishHint, FIELD(presentationText), FIELD(rewardTypeRt), FIELD(rectTf), FIELD(dataRt),
                 FIELD(getButton));

namespace {

// Undisturbed, the banner lives about 2.6 seconds: 0.3 in, 2.0 settled and 0.3 out. The x values
// are anchored positions, so it leaves 1364 units to the left of where it rested.
constexpr float kSlideSeconds = 0.3f;
constexpr float kShownX = -65;
constexpr float kGoneX = -1429;
constexpr float kStaySeconds = 2.0f;

// Shows a reward slot with its amount in the slot's second child.
void ShowSlot(const std::vector<engine::Ref<engine::RectTransform>>& slots, int index, const std::string& amount) {
    engine::RectTransform* slot = pageparts::At(slots, index);
    if (!slot) {
        engine::Log::Warning("TaskFinishHint: no reward slot " + std::to_string(index));
        return;
    }
    // Slots are only switched on here, so one without a reward keeps the state the template gave
    // it. The slot is shown even if its amount text turns out to be missing.
    slot->gameObject().SetActive(true);
    engine::Transform* child = slot->transform().ChildCount() > 1 ? slot->transform().GetChild(1) : nullptr;
    engine::Text* text = child ? child->gameObject().GetComponent<engine::Text>() : nullptr;
    if (!text) {
        engine::Log::Warning("TaskFinishHint: reward slot " + std::to_string(index) + " has no amount text");
        return;
    }
    text->text = amount;
}

}  // namespace

void TaskFinishHint::Start() {
    // The callbacks ask this reference again when they run, so they do nothing once the banner is
    // gone.
    engine::Ref<TaskFinishHint> self(this);
    if (engine::RectTransform* rt = rectTf.Get()) {
        engine::Tweens::AnchorPos(*rt, {kShownX, rt->anchoredPosition.y}, kSlideSeconds).OnComplete([self] {
            if (TaskFinishHint* h = self.Get()) h->IsLeave();
        });
    } else {
        // Without its rectangle the banner cannot slide; it settles where it is.
        engine::Log::Error("TaskFinishHint: no rectTf; the banner does not slide");
        // Without this call isOnClick would stay false, Update would never count and the banner
        // would never leave.
        IsLeave();
    }
    if (engine::Button* b = getButton.Get())
        getListener_ = b->onClick.AddListener([self] {
            if (TaskFinishHint* h = self.Get()) h->GetOnClick();
        });
    NumberOfRreward();
    // Comes after NumberOfRreward, whose texts and newly shown slots change the layout.
    if (engine::RectTransform* rt = dataRt.Get()) engine::Layout::RebuildNow(*rt);
}

void TaskFinishHint::Update() {
    // Time counts only between the end of the slide-in and the start of the slide-out.
    if (isLeave || !isOnClick) return;
    countTime += engine::Time::DeltaTime();
    if (countTime >= kStaySeconds) SuccessfulReturn();
}

void TaskFinishHint::OnDestroy() {
    if (engine::Button* b = getButton.Get(); b && getListener_ >= 0) b->onClick.RemoveListener(getListener_);
    getListener_ = -1;
}

void TaskFinishHint::NumberOfRreward() {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const RowData* reward = tables.GetRow("TaskReward", "id", curTask.RewardId);
    if (!reward) engine::Log::Warning("TaskFinishHint: no TaskReward row " + curTask.RewardId + " for task " + curTask.TaskID);
    const std::string zuan = tables.GetValue(reward, "zuan");
    const std::string money = tables.GetValue(reward, "money");
    const std::string material = tables.GetValue(reward, "material");
    // "0" is the table's none; an empty cell counts as given.
    if (zuan != "0") ShowSlot(rewardTypeRt, 1, zuan);
    if (money != "0") ShowSlot(rewardTypeRt, 0, money);
    // The material cell only decides whether the slot is shown; the amount comes from the count
    // column. A row with zuan 0, money 500 and material 0 shows slot 0 alone, with 500.
    if (material != "0") ShowSlot(rewardTypeRt, 2, tables.GetValue(reward, "count"));

    const ServiceUpManage* hud = ServiceUpManage::instance.Get();
    const std::string language = hud ? hud->UseLanguage() : std::string();
    const RowData* facade = tables.GetRow("SceneTaskFacade", "id", curTask.TaskID);
    if (!facade) engine::Log::Warning("TaskFinishHint: no SceneTaskFacade row for task " + curTask.TaskID);
    // The language picks the column by name: a language of "en" reads desc_en.
    if (engine::Text* t = presentationText.Get()) t->text = tables.GetValue(facade, "desc_" + language);
}

void TaskFinishHint::SuccessfulReturn() {
    // Shared with ErrorMoveDes: whichever comes first starts the slide-out, and the other then
    // does nothing.
    if (isLeave) return;
    isLeave = true;
    SlideOut();
}

void TaskFinishHint::IsLeave() { isOnClick = true; }

void TaskFinishHint::MoveEnd() {
    // TTaskManager answers this message by freeing the toast slot and raising the next waiting
    // task, so a banner that ended without it would hold up later toasts.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TaskRewardFinish);
    engine::SceneObject::Destroy(&gameObject());
}

void TaskFinishHint::GetOnClick() {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioButtonPlay();
    // The tap sounds at any time but counts only while the banner is settled. It does not touch
    // isLeave, so the stay timer keeps running.
    if (!isOnClick || isLeave) return;
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TaskRewardFinish, {std::any(curTask)});
}

void TaskFinishHint::ErrorMoveDes() {
    if (isLeave) return;
    isLeave = true;
    SlideOut();
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TaskRewardFinish, {std::any(curTask)});
}

void TaskFinishHint::SlideOut() {
    engine::Ref<TaskFinishHint> self(this);
    engine::RectTransform* rt = rectTf.Get();
    if (!rt) {
        // Ends at once when there is nothing to slide, so the end is still reported and the object
        // removed.
        MoveEnd();
        return;
    }
    // The slide-in may still run after a refused claim; the slide-out takes over.
    engine::Tweens::Kill(static_cast<const engine::Object&>(*rt));
    engine::Tweens::AnchorPos(*rt, {kGoneX, rt->anchoredPosition.y}, kSlideSeconds).OnComplete([self] {
        if (TaskFinishHint* h = self.Get()) h->MoveEnd();
    });
}
