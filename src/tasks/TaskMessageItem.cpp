/*
 * Fills and drives one task row in three modes that share the slot, progress and icon code but
 * enter through different fillers. A filler stores its mode in curTaskType, reads its tables and
 * sets the controls; the stored mode later decides which request a claim sends and whether a jump
 * follows. Awake has to run before a filler, since it resolves the hud, the button parts and the
 * full bar length that filling uses. A claim only sends its request and notes the row with the
 * window or page; turning the row to received is a separate call.
 */
#include "tasks/TaskMessageItem.h"

#include <algorithm>
#include <cstdio>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "hud/ServiceUpManage.h"
#include "startup/net/SocketManager.h"
#include "tasks/AccomplishTaskPage.h"
#include "tasks/EveryDataTaskPane.h"
#include "tasks/MainTaskPane.h"
#include "tasks/TaskManagement.h"

// These are the references set on the template; values filled at run time, such as taskId or
// isCanGet, are not listed.
ENGINE_COMPONENT(TaskMessageItem, FIELD(leaveForButton), FIELD(getButton), FIELD(describeText), FIELD(getToTex),
                 FIELD(progressSum), FIELD(progressBar), FIELD(alreadyReceivedIco), FIELD(performIcoRt),
                 FIELD(dataRt), FIELD(taskIco), FIELD(rewardTypeRt));

namespace {

using Tables = Manager::ExcelDataHelper;

constexpr const char* kGreySprite = "qw2_common_btn_007_anniu03";
constexpr const char* kNormalSprite = "qw2_common_btn_007_anniu05";
// Channels run from 0 to 1, so 83 becomes about 0.325. The f suffix matters: integer division
// would turn the three colour channels into 0.
constexpr engine::Color kGreyLabel{83 / 255.f, 103 / 255.f, 137 / 255.f, 1};

template <class T>
void SetActive(const engine::Ref<T>& r, bool active) {
    if (T* c = r.Get()) c->gameObject().SetActive(active);
}
// SceneObject references need their own overload because the template goes through a component's
// gameObject(). In both, an empty reference is skipped, so a template may lack a control.
void SetActive(const engine::Ref<engine::SceneObject>& r, bool active) {
    if (engine::SceneObject* o = r.Get()) o->SetActive(active);
}

void Send(std::vector<std::string> request) {
    // The request is moved from only in the connected branch, so the other one can still read its
    // front element. That read needs a non-empty request.
    if (SocketManager* socket = SocketManager::instance.Get())
        socket->SendMsg(std::move(request));
    else
        engine::Log::Error("TaskMessageItem: no connection; " + request.front() + " not sent");
}

// Sends a claim that carries the request counter, which moves on right after sending.
void SendCounted(const std::string& id, const std::string& taskId) {
    // Held by reference so that the increment reaches the shared player data and not a local copy.
    auto& player = GlobalDataManater::Instance();
    Send({id, std::to_string(player.addId), taskId});
    player.addId += 1;
}

std::string Language() {
    // The result is appended to "desc_" or "dec_" to form a column name, so without a hud the
    // English column is read.
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud ? hud->UseLanguage() : std::string("English");
}

// The first two of the digits below one group, trailing zeros dropped ("34", "3", "03", "").
std::string Decimals(int rest, int divisor) {
    // The divisor is a hundredth of the group, so the quotient is 0 to 99 and fits the buffer. The
    // zero padding keeps the place value: 12030 leaves 30 / 10 = 3, printed "03", which gives
    // 12.03k where a bare "3" would read 12.3k.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", rest / divisor);
    std::string d = buf;
    while (!d.empty() && d.back() == '0') d.pop_back();
    return d;
}

}  // namespace

// ---- Life cycle ----

void TaskMessageItem::Awake() {
    serviceUpManage = ServiceUpManage::instance;
    // The listener captures this, so its id is kept for OnDestroy to remove it.
    if (engine::Button* b = getButton.Get()) {
        getButIco = b->GetComponent<engine::Image>();
        getListener_ = b->onClick.AddListener([this] { GetOnClick(); });
    }
    if (engine::Text* t = getToTex.Get()) getButOutline = t->GetComponent<engine::Outline>();
    if (engine::Button* b = leaveForButton.Get()) leaveForListener_ = b->onClick.AddListener([this] { LeaveForClick(); });
    // The bar's parent is the track, and its width stands for 100 percent. The size is read once
    // here; without it curProgressLength stays 0 and SetProgress gives the bar no width.
    engine::Transform* barParent = progressBar ? progressBar->transform().Parent() : nullptr;
    if (auto* rt = barParent ? barParent->gameObject().GetComponent<engine::RectTransform>() : nullptr) {
        curProgressVec = rt->RectSize();
        curProgressLength = curProgressVec.x;
    }
}

void TaskMessageItem::Start() {
    if (engine::RectTransform* rt = dataRt.Get()) engine::Layout::RebuildNow(*rt);
    if (engine::RectTransform* rt = performIcoRt.Get()) engine::Layout::RebuildNow(*rt);
}

void TaskMessageItem::OnDestroy() {
    // A button that outlives this component would otherwise call into a destroyed row.
    if (engine::Button* b = getButton.Get()) b->onClick.RemoveListener(getListener_);
    if (engine::Button* b = leaveForButton.Get()) b->onClick.RemoveListener(leaveForListener_);
}

// ---- Filling ----

void TaskMessageItem::ShowSlot(int slot, const std::string& text) {
    // Only the upper bound is tested, so slot must not be negative; the callers here pass 0 to 2.
    engine::RectTransform* rt = slot < static_cast<int>(rewardTypeRt.size()) ? rewardTypeRt[slot].Get() : nullptr;
    if (!rt) {
        engine::Log::Error("TaskMessageItem: no reward slot " + std::to_string(slot));
        return;
    }
    rt->gameObject().SetActive(true);
    engine::Transform* label = rt->transform().ChildCount() > 1 ? rt->transform().GetChild(1) : nullptr;
    if (engine::Text* t = label ? label->gameObject().GetComponent<engine::Text>() : nullptr)
        t->text = text;
    else
        engine::Log::Error("TaskMessageItem: reward slot " + std::to_string(slot) + " has no amount text");
}

void TaskMessageItem::FillRewardSlots(const std::string& rewardId) {
    auto& tables = Tables::Instance();
    const RowData* row = tables.GetRow("TaskReward", rewardId);
    if (!row) engine::Log::Error("TaskMessageItem: no \"TaskReward\" row " + rewardId);
    // A cell other than "0" is a reward, an empty one too.
    auto slot = [&](int index, const std::string& shown) {
        ShowSlot(index, shown);
        // The flag and the number outlive the label: EffectEnter and the award getters read them
        // after the row is filled.
        isAwardValType[index] = true;
        awardVal[index] = ExtensionString::ToInt(shown);
    };
    // Slot numbers do not follow the order of these lines: "zuan" goes to slot 1 and "money" to
    // slot 0. For a material the cell only decides whether the slot shows; the text comes from
    // "count".
    if (const std::string zuan = tables.GetValue(row, "zuan"); zuan != "0") slot(1, zuan);
    if (const std::string money = tables.GetValue(row, "money"); money != "0") slot(0, money);
    if (tables.GetValue(row, "material") != "0") slot(2, tables.GetValue(row, "count"));
}

void TaskMessageItem::SetProgress(int progress, int target) {
    // The text keeps the raw numbers while the bar is clamped, so 7 of 5 reads "7/5" beside a full
    // bar.
    if (progressSum) progressSum->text = std::to_string(progress) + "/" + std::to_string(target);
    // A target of 0 or less is reached at once.
    const float ratio = target > 0 ? std::clamp(static_cast<float>(progress) / static_cast<float>(target), 0.f, 1.f) : 1.f;
    // The width is a share of the track: 3 of 4 on a track 200 wide gives 0.75 and a bar of 150.
    if (engine::RectTransform* bar = progressBar.Get()) bar->sizeDelta = {curProgressLength * ratio, curProgressVec.y};
}

// Joins icoName and the suffix into a sprite name, so icoName must be set first. The fillers use
// "01" and SetAlreadyReceived uses "02".
void TaskMessageItem::SetIcon(const std::string& suffix) {
    engine::Image* image = taskIco.Get();
    ServiceUpManage* hud = serviceUpManage.Get();
    if (!image || !hud) return;
    image->sprite = hud->GetCurSprite(icoName + suffix);
    if (!image->sprite) engine::Log::Warning("TaskMessageItem: no sprite " + icoName + suffix);
    // The size is taken again after each sprite change, since the two icon states may differ in
    // size.
    image->SetNativeSize();
}

void TaskMessageItem::SetRewardTypeSum(const TTask& task, TaskManagement* management, int taskType) {
    taskManagement = management;
    // A copy of the task is kept because GetOnClick hands it to the main-task pane with the claim.
    curTask = task;
    taskId = task.TaskID;
    curTaskType = taskType;
    FillRewardSlots(task.RewardId);
    const int p = task.TaskProgress(), t = task.TaskTargetAmount();
    SetProgress(p, t);
    if (taskType == 0) {
        auto& tables = Tables::Instance();
        const RowData* facade = tables.GetRow("SceneTaskFacade", taskId);
        if (!facade) engine::Log::Error("TaskMessageItem: no \"SceneTaskFacade\" row " + taskId);
        // The area and associatId are not shown on the row; LeaveForClick needs them as the jump's
        // destination.
        areaName = tables.GetValue(facade, "area_id");
        icoName = tables.GetValue(facade, "task_icon");
        associatId = ExtensionString::ToInt(tables.GetValue(facade, "associat_id"));
        if (describeText) describeText->text = tables.GetValue(facade, "desc_" + Language());
        // Below the target neither button is touched, so both stay as they were on entry. At the
        // target the claim button replaces the jump button.
        if (p >= t) {
            SetActive(leaveForButton, false);
            SetActive(getButton, true);
            isCanGet = true;
        }
    }
    SetIcon("01");
}

void TaskMessageItem::SetEveryDataInit(const RowData* rowData, int TaskProgress, TaskManagement* management, int taskType) {
    auto& tables = Tables::Instance();
    taskManagement = management;
    curTaskType = taskType;
    if (!rowData) engine::Log::Error("TaskMessageItem: a daily row without its \"DailyTask\" row");
    // A missing row gives an empty id here, so the null pointer is not dereferenced.
    taskId = rowData ? rowData->id : std::string();
    everyDataPoint = ExtensionString::ToInt(tables.GetValue(rowData, "point"));
    FillRewardSlots(tables.GetValue(rowData, "reward_id"));
    const int target = ExtensionString::ToInt(tables.GetValue(rowData, "target_num"));
    SetProgress(TaskProgress, target);
    const RowData* facade = tables.GetRow("DailyTaskFacade", taskId);
    if (!facade) engine::Log::Error("TaskMessageItem: no \"DailyTaskFacade\" row " + taskId);
    icoName = tables.GetValue(facade, "task_icon");
    if (describeText) describeText->text = tables.GetValue(facade, "desc_" + Language());
    SetActive(leaveForButton, false);
    // Daily rows have no jump, so an unfinished one shows the claim button greyed: 3 of 5 is grey,
    // 5 of 5 can be claimed.
    if (TaskProgress < target) {
        SetGetToButtonState(true);
    } else {
        SetActive(getButton, true);
        isCanGet = true;
    }
    SetIcon("01");
}

void TaskMessageItem::Init(const AchieveData& achieveData, AccomplishTaskPage* accomplishTaskPage, int taskType) {
    auto& tables = Tables::Instance();
    curTaskType = taskType;
    curPage = accomplishTaskPage;
    curAchieveData = achieveData;
    taskId = achieveData.Id;
    const RowData* row = tables.GetRow("Achievement", taskId);
    if (!row) engine::Log::Error("TaskMessageItem: no \"Achievement\" row " + taskId);
    if (describeText) describeText->text = tables.GetValue(row, "dec_" + Language());
    icoName = tables.GetValue(row, "icon");
    SetIcon("01");
    const std::string type = tables.GetValue(row, "reward_type");
    // Reward types count from 1 and slots from 0, so type "2" fills slot 1. An unlisted type gives
    // -1 and no slot is shown.
    const int slot = type == "1" ? 0 : type == "2" ? 1 : type == "3" ? 2 : -1;
    if (slot >= 0) {
        ShowSlot(slot, tables.GetValue(row, "reward_value"));
        isAwardValType[slot] = true;
    }
    const int target = achieveData.TargetValue;
    // Progress past the target is cut for display: 7 of 5 reads "( 5/5 )". IsFinishUpdate compares
    // the uncut value from the record.
    const int v = std::min(achieveData.CurValue, target);
    // The target alone picks the number form for both sides, so 500 of 20000 reads "500/20k", the
    // 500 staying plain because TransitionString shortens from 10000 up.
    auto shown = [&](int n) { return target >= 10000 ? TransitionString(n) : std::to_string(n); };
    if (progressSum) progressSum->text = "( " + shown(v) + "/" + shown(target) + " )";
    const float ratio = target > 0 ? std::clamp(static_cast<float>(v) / static_cast<float>(target), 0.f, 1.f) : 1.f;
    if (engine::RectTransform* bar = progressBar.Get()) bar->sizeDelta = {curProgressLength * ratio, curProgressVec.y};
    // Start runs once, so a later refill needs its own rebuild after the texts change.
    if (engine::RectTransform* rt = performIcoRt.Get()) engine::Layout::RebuildNow(*rt);
    IsFinishUpdate();
}

std::string TaskMessageItem::TransitionString(int val) {
    // Values from 1000 to 9999 stay plain although the group is 1000, so 9999 reads "9999" and
    // 10000 reads "10k".
    if (val < 10000) return std::to_string(val);
    // One group up from a million: 1,234,567 reads 1.23m.
    const bool millions = val >= 1000000;
    const int group = millions ? 1000000 : 1000;
    // For 1234567 the remainder 234567 is divided by 10000, giving 23. Digits are cut, not
    // rounded, so 999999 reads "999.99k" and does not reach the next unit.
    const std::string d = Decimals(val % group, group / 100);
    return std::to_string(val / group) + (d.empty() ? "" : "." + d) + (millions ? "m" : "k");
}

// ---- Controls ----

void TaskMessageItem::IsFinishUpdate() {
    // Finished is tested first because a finished record has also reached its target and would
    // otherwise show the claim button again.
    if (curAchieveData.IsFinish) {
        SetActive(leaveForButton, false);
        SetActive(getButton, false);
        SetActive(alreadyReceivedIco, true);
        return;
    }
    SetActive(leaveForButton, false);
    if (curAchieveData.CurValue < curAchieveData.TargetValue) {
        SetGetToButtonState(true);
    } else {
        SetGetToButtonState(false);
        isCanGet = true;
    }
}

// Shows the button in either state and switches sprite, raycast, outline and label colour
// together. Grey turns the image's raycastTarget off, so the button stays visible without being a
// pointer target.
void TaskMessageItem::SetGetToButtonState(bool isGrey) {
    SetActive(getButton, true);
    if (engine::Image* image = getButIco.Get()) {
        if (ServiceUpManage* hud = serviceUpManage.Get()) image->sprite = hud->GetCurSprite(isGrey ? kGreySprite : kNormalSprite);
        image->raycastTarget = !isGrey;
    }
    if (engine::Outline* outline = getButOutline.Get()) outline->SetEnabled(!isGrey);
    if (engine::Text* label = getToTex.Get()) label->color = isGrey ? kGreyLabel : engine::Color::White();
}

// Settles the row after a claim and leaves isCanGet as it is; isAlreadyGet is what marks the row
// as received.
void TaskMessageItem::SetAlreadyReceived() {
    SetActive(leaveForButton, false);
    SetActive(getButton, false);
    SetActive(alreadyReceivedIco, true);
    SetIcon("02");
    isAlreadyGet = true;
}

void TaskMessageItem::GetOnClick() {
    TaskManagement* window = taskManagement.Get();
    // The pane or page learns which claim is pending, so the reply can be matched to this row.
    // Mode 2 sends no counter and registers with the page; modes 1 and 0 send it and register with
    // the window.
    switch (curTaskType) {
        case 2:
            if (ServiceUpManage* hud = serviceUpManage.Get()) hud->AudioPlay("arrowshotAudio");
            Send({"7055", taskId});
            if (AccomplishTaskPage* page = curPage.Get()) page->GetItem = this;
            break;
        case 1:
            SendCounted("7030", taskId);
            if (EveryDataTaskPane* pane = window ? window->everyDataTaskPane.Get() : nullptr) pane->curSendId = taskId;
            if (window) window->curTaskMessageItem = this;
            break;
        case 0:
            SendCounted("7026", taskId);
            if (MainTaskPane* pane = window ? window->mainTaskPane.Get() : nullptr) pane->SetCurTask(curTask);
            if (window) window->curTaskMessageItem = this;
            break;
        default:
            engine::Log::Error("TaskMessageItem: a claim of unknown mode " + std::to_string(curTaskType));
    }
}

void TaskMessageItem::LeaveForClick() {
    ServiceUpManage* hud = serviceUpManage.Get();
    if (!hud) return;
    // Copies: closing the window destroys this row at the end of the frame.
    const std::string area = areaName;
    const int facility = associatId;
    const int mode = curTaskType;
    hud->EscTaskManagement("taskManagement");
    // Only main tasks carry a destination; in the other modes the click just closes the window.
    if (mode == 0) hud->PositionAreaGoto(area, facility);
}

// ---- Achievement claims ----

void TaskMessageItem::EffectEnter() {
    ServiceUpManage* hud = serviceUpManage.Get();
    if (!hud) return;
    // Slots 0 and 1 have a gain effect, and the slot number is also the effect's argument. Slot 2,
    // material, has none.
    if (isAwardValType[0]) hud->DiamondOrGreenBackEffectInit(0);
    if (isAwardValType[1]) hud->DiamondOrGreenBackEffectInit(1);
}

// Swaps the button for the received mark before the page recounts its overall progress. Unlike
// SetAlreadyReceived it keeps the "01" icon and clears isCanGet.
void TaskMessageItem::ReceiveToEarnings() {
    SetActive(getButton, false);
    SetActive(alreadyReceivedIco, true);
    if (AccomplishTaskPage* page = curPage.Get()) page->OverallProgressUpdate();
    isCanGet = false;
}

// An index outside 0 to 2 gives false here and 0 from GetAwardVal, so callers may probe without a
// bounds check.
bool TaskMessageItem::GetAwardValType(int index) const { return index >= 0 && index < 3 && isAwardValType[index]; }
int TaskMessageItem::GetAwardVal(int index) const { return index >= 0 && index < 3 ? awardVal[index] : 0; }
