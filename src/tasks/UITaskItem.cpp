/*
 * Builds a task row by cloning a condition line and a reward line from two templates, then updates
 * it in place. Init copies the active task out of the task manager and keeps references to the
 * cloned lines; Modify later finds condition lines through those references, so it has no effect
 * before Init. Finish touches only the button label.
 */
#include "tasks/UITaskItem.h"

#include <sstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tasks/MoneyType.h"
#include "tasks/TTaskManager.h"
#include "tasks/UITaskItemProcess.h"
#include "tasks/UITaskItemReward.h"

ENGINE_COMPONENT(UITaskItem, FIELD(taskName), FIELD(caption), FIELD(buttonText), FIELD(process), FIELD(reward));

namespace {

// A value outside the enum's names, such as the default 0 of a reward record, gives an empty
// label.
const char* MoneyName(int moneyType) {
    switch (static_cast<MoneyType>(moneyType)) {
        case MoneyType::Diamond:
            return "Diamond";
        case MoneyType::Cash:
            return "Cash";
        case MoneyType::Gold:
            return "Gold";
    }
    return "";
}

std::string AmountText(double amount) {
    std::ostringstream out;
    // The classic locale keeps the decimal point and adds no digit grouping. Precision 15 prints
    // 1500000 in full, where the default 6 would give 1.5e+06, and still shows 0.1 as 0.1.
    out.imbue(std::locale::classic());
    out.precision(15);
    out << amount;
    return out.str();
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

// A copy of a line template beside it, shown, lines × 20 units below the template.
template <class Line>
Line* CopyLine(const engine::Ref<Line>& lineTemplate, engine::Vector3 at, size_t lines) {
    Line* original = lineTemplate.Get();
    if (!original) return nullptr;
    engine::SceneObject& copy =
        engine::SceneObject::Instantiate(original->gameObject(), original->transform().Parent());
    copy.SetActive(true);
    // The first copy takes the template's own place. With a template at y -10, the third line
    // (lines = 2) sits at -10 - 40 = -50.
    copy.transform().SetLocalPosition({at.x, at.y - UITaskItem::lineHeight * static_cast<float>(lines), 0});
    return copy.GetComponent<Line>();
}

}  // namespace

void UITaskItem::Init(const TaskEventArgs& e) {
    if (UITaskItemProcess* p = process.Get()) processLocalPos = p->transform().LocalPosition();
    if (UITaskItemReward* r = reward.Get()) rewardLocalPos = r->transform().LocalPosition();
    const TTask* active = TTaskManager::Instance()->m_tasks.get(e.taskID);
    if (!active) {
        engine::Log::Error("UITaskItem: no active task " + e.taskID + "; the row stays empty");
        return;
    }
    // The row works on its own copy, so it does not depend on the manager's entry staying in
    // place.
    task = *active;
    SetText(taskName, task.TaskName);
    SetText(caption, task.Caption);
    for (const TaskCondition& condition : task.TaskConditions) {
        // The count of lines made so far is the next line's offset.
        UITaskItemProcess* line = CopyLine(process, processLocalPos, processText.size());
        // A missing template would fail for the remaining conditions too, so the loop ends.
        if (!line) break;
        SetText(line->id, condition.id);
        SetText(line->now, std::to_string(condition.nowAmount));
        SetText(line->target, std::to_string(condition.targetAmount));
        processText.emplace_back(line);
    }
    for (const TaskReward& r : task.TaskRewards) {
        UITaskItemReward* line = CopyLine(reward, rewardLocalPos, rewardText.size());
        if (!line) break;
        SetText(line->id, MoneyName(r.moneyType));
        SetText(line->amount, AmountText(r.amount));
        rewardText.emplace_back(line);
    }
}

void UITaskItem::Modify(const std::string& id, int amount) {
    for (const auto& ref : processText) {
        UITaskItemProcess* line = ref.Get();
        // The id label's text serves as the key, so changing what it shows would break this match.
        // The loop goes on after a match because several conditions may share an id; the stored
        // task keeps its old amount.
        if (!line || !line->id || line->id->text != id) continue;
        SetText(line->now, std::to_string(amount));
    }
}

void UITaskItem::Finish(bool isFinish) { SetText(buttonText, isFinish ? "完成了" : "未完成"); }
