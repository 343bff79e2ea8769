/*
 * Fills the daily task list, keeps an activity bar of points from claimed tasks, offers one reward
 * for a full bar and builds the list afresh when the server day ends. SetDataInit has to run
 * before there are rows, as it stores the window that holds the list; Start shows the reward and
 * begins the countdown. SortingList and GetAwardReturn feed points through AddPoints into
 * curPoint, from which the bar, the effect's mask and the text are drawn. Update runs the
 * countdown, whose end leads to NewDayResetInit.
 */
#include "tasks/EveryDataTaskPane.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/ui/Layout.h"
#include "hud/PageParts.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "tasks/TaskManagement.h"
#include "tasks/TaskMessageItem.h"

ENGINE_COMPONENT(EveryDataTaskPane, FIELD(validTimeRt), FIELD(getDataBgRt), FIELD(alreadyReceivedTextRt), FIELD(bgRt),
                 FIELD(timeText), FIELD(timeValText), FIELD(energyProgressText), FIELD(alreadyReceivedText),
                 FIELD(energyProgressIcoBut), FIELD(progressIco), FIELD(timeIco));

namespace {

using Tables = Manager::ExcelDataHelper;

constexpr int kDailyTab = TaskManagement::kDailyTab;
constexpr const char* kMask = "_Mask";

template <class T>
void SetActive(const engine::Ref<T>& r, bool active) {
    if (T* c = r.Get()) c->gameObject().SetActive(active);
}
void SetActive(const engine::Ref<engine::SceneObject>& r, bool active) {
    if (engine::SceneObject* o = r.Get()) o->SetActive(active);
}

engine::RectTransform* ListAt(const TaskManagement* window, int index) {
    if (!window || index >= static_cast<int>(window->contentRt.size())) return nullptr;
    return window->contentRt[static_cast<size_t>(index)].Get();
}

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// A row leaves its list at once, so the list counts only the rows that stay.
void DestroyRow(engine::Transform& row) {
    row.SetParent(nullptr, false);
    engine::SceneObject::Destroy(&row.gameObject());
}

}  // namespace

// ---- Life cycle ----

void EveryDataTaskPane::Awake() {
    if (engine::Button* b = energyProgressIcoBut.Get())
        rewardListener_ = b->onClick.AddListener([this] { GetDailyRewardOnClick(); });
    EffectInit();
}

void EveryDataTaskPane::Start() {
    if (engine::RectTransform* rt = validTimeRt.Get()) engine::Layout::RebuildNow(*rt);
    if (engine::RectTransform* rt = getDataBgRt.Get()) engine::Layout::RebuildNow(*rt);
    DailyRewardInit();
    TimeInit();
}

void EveryDataTaskPane::Update() { TimeUpdata(); }

void EveryDataTaskPane::OnDestroy() {
    if (engine::Button* b = energyProgressIcoBut.Get()) b->onClick.RemoveListener(rewardListener_);
}

void EveryDataTaskPane::EffectInit() {
    engine::RectTransform* parent = bgRt.Get();
    if (!parent) {
        engine::Log::Error("EveryDataTaskPane: no bgRt; the pool effect is left out");
        return;
    }
    engine::SceneObject* effect =
        Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("EFF_xuyuanchi"));
    if (!effect) {
        engine::Log::Error("EveryDataTaskPane: no template EFF_xuyuanchi");
        return;
    }
    effect->transform().SetParent(&parent->transform(), false);
    effect->transform().SetLocalPosition({16, -258, -600});
    effect->transform().SetSiblingIndex(1);
    noFinishEff = effect;
    engine::Transform* crystal = effect->transform().Find("shuijing/shiuijingdi");
    auto* renderer = crystal ? crystal->gameObject().GetComponent<engine::ParticleSystemRenderer>() : nullptr;
    curMaterial = renderer ? renderer->material() : nullptr;
    // An offset of 0.5 is what ShowPoints gives for an empty bar, so the two start in agreement.
    if (curMaterial)
        curMaterial->SetTextureOffset(kMask, {0, 0.5f});
    else
        engine::Log::Error("EveryDataTaskPane: EFF_xuyuanchi has no material at shuijing/shiuijingdi");
    effect->SetActive(false);
}

void EveryDataTaskPane::SetEffectState(bool active) { SetActive(noFinishEff, active); }

// ---- Rows ----

void EveryDataTaskPane::SetDataInit(TaskManagement* window) {
    // Stored before the rows are made, since TaskInit and SortingList reach the list through it.
    taskManagement = window;
    auto& tables = Tables::Instance();
    if (const TableData* daily = tables.GetTable("DailyTask"))
        for (const RowData& row : daily->rowList) TaskInit(&row);
    else
        engine::Log::Error("EveryDataTaskPane: no \"DailyTask\" table");
    // Needed before SortingList, which adds up the points of claimed rows and checks whether the
    // bar is full.
    const std::string maximum = tables.GetValue("Cost", livenessMaximumValueId, "numValue");
    livenessMaximumValue = ExtensionString::ToInt(maximum);
    if (livenessMaximumValue <= 0)
        engine::Log::Error("EveryDataTaskPane: \"Cost\" " + std::string(livenessMaximumValueId) + " gives no points maximum (" +
                           maximum + "); the activity bar stays empty");
    ShowPoints();
    SortingList();
    DailyRewardReturn(GlobalDataManater::Instance().ReceiveDayActivityReward);
}

void EveryDataTaskPane::TaskInit(const RowData* row) {
    engine::RectTransform* list = ListAt(taskManagement.Get(), kDailyTab);
    if (!row || !list) {
        engine::Log::Error("EveryDataTaskPane: no daily list for a row");
        return;
    }
    engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("taskMessageItem"));
    TaskMessageItem* item = made ? made->GetComponent<TaskMessageItem>() : nullptr;
    if (!item) {
        engine::Log::Error("EveryDataTaskPane: no template taskMessageItem with its row");
        if (made) engine::SceneObject::Destroy(made);
        return;
    }
    made->SetName("taskMessageItem" + std::to_string(indexId));
    made->transform().SetParent(&list->transform(), false);
    item->curIndex = indexId;
    const auto& counts = GlobalDataManater::Instance().DayTaskDic;
    const std::string counter = Tables::Instance().GetValue(row, "target_param");
    const auto found = counts.find(counter);
    // A counter missing from DayTaskDic reads as 0, so a task not yet begun still gets its row.
    const int progress = found != counts.end() ? found->second : 0;
    item->SetEveryDataInit(row, progress, taskManagement.Get(), 1);
    // Moves on only when a row was really made. NewDayResetInit does not set it back, so the row
    // names go on counting after the list is rebuilt.
    indexId += 1;
}

// Null covers a missing list, an index past the end and a child that is no task row, so the loops
// over rows skip what they cannot use. The index must not be negative.
TaskMessageItem* EveryDataTaskPane::RowAt(int index) const {
    engine::RectTransform* list = ListAt(taskManagement.Get(), kDailyTab);
    engine::Transform* row = list && index < list->transform().ChildCount() ? list->transform().GetChild(index) : nullptr;
    return row ? row->gameObject().GetComponent<TaskMessageItem>() : nullptr;
}

int EveryDataTaskPane::RowCount() const {
    engine::RectTransform* list = ListAt(taskManagement.Get(), kDailyTab);
    return list ? list->transform().ChildCount() : 0;
}

bool EveryDataTaskPane::AnyClaimable() const {
    for (int i = 0; i < RowCount(); ++i)
        if (TaskMessageItem* row = RowAt(i); row && row->isCanGet && !row->isAlreadyGet) return true;
    return false;
}

// Moves claimed rows to the end and claimable ones to the front in one walk. A claimed row leaves
// its place to the next one, so i stays and the bound shrinks: with A, B, C and A claimed the
// order becomes B, C, A, and only B and C are still visited. Each claimed row also adds its
// points, so the walk belongs to freshly made rows with curPoint at 0; a second walk would count
// them twice.
void EveryDataTaskPane::SortingList() {
    const auto& claimed = GlobalDataManater::Instance().FinishedDayTaskList;
    TaskManagement* window = taskManagement.Get();
    int moved = 0;
    for (int i = 0; i < RowCount() - moved;) {
        TaskMessageItem* row = RowAt(i);
        if (!row) {
            ++i;
            continue;
        }
        const bool done = std::find(claimed.begin(), claimed.end(), row->taskId) != claimed.end();
        if (done) {
            row->transform().SetAsLastSibling();
            row->SetAlreadyReceived();
            AddPoints(row->everyDataPoint);
            if (Fill() >= 1) SetActive(alreadyReceivedTextRt, true);
            ++moved;
        } else {
            // Taking row i to the front shifts the rows before it by one, so i + 1 is still the
            // next unvisited row. Several claimable rows end up in reverse order.
            if (row->isCanGet) row->transform().SetAsFirstSibling();
            ++i;
        }
        // isRedIco mirrors the dot, so it is switched on once, by the first claimable row.
        if (!isRedIco && row->isCanGet && !row->isAlreadyGet) {
            if (engine::RectTransform* dot = window ? pageparts::At(window->redIcoRt, kDailyTab) : nullptr)
                dot->gameObject().SetActive(true);
            isRedIco = true;
        }
    }
}

void EveryDataTaskPane::GetAwardReturn() {
    for (int i = 0; i < RowCount(); ++i) {
        TaskMessageItem* row = RowAt(i);
        // curSendId has to hold the task whose award was just granted; with no such row no points
        // are added.
        if (!row || row->taskId != curSendId) continue;
        row->transform().SetAsLastSibling();
        row->SetAlreadyReceived();
        AddPoints(row->everyDataPoint);
        break;
    }
    // The dot goes out only when no other row waits to be claimed.
    if (isRedIco && !AnyClaimable()) {
        TaskManagement* window = taskManagement.Get();
        if (engine::RectTransform* dot = window ? pageparts::At(window->redIcoRt, kDailyTab) : nullptr)
            dot->gameObject().SetActive(false);
        isRedIco = false;
    }
}

// ---- The activity bar and its reward ----

float EveryDataTaskPane::Fill() const {
    // Points past the maximum keep the bar full.
    if (livenessMaximumValue <= 0) return 0;
    // The casts avoid integer division: 80 of 100 gives 0.8, not 0.
    return std::min(1.f, static_cast<float>(curPoint) / static_cast<float>(livenessMaximumValue));
}

void EveryDataTaskPane::AddPoints(int points) {
    curPoint += points;
    ShowPoints();
}

void EveryDataTaskPane::ShowPoints() {
    const float fill = Fill();
    if (engine::Image* bar = progressIco.Get()) bar->SetFillAmount(fill);
    // The mask runs from 0.5 for an empty bar to -0.5 for a full one; a fill of 0.8 gives -0.3.
    if (curMaterial) curMaterial->SetTextureOffset(kMask, {0, 0.5f - fill});
    // The text shows the points uncut, so 120 of 100 can be read beside a full bar.
    if (engine::Text* t = energyProgressText.Get())
        t->text = "( <color=#d7173c>" + std::to_string(curPoint) + "</color>/" + std::to_string(livenessMaximumValue) + " )";
}

void EveryDataTaskPane::DailyRewardInit() {
    auto& tables = Tables::Instance();
    auto& player = GlobalDataManater::Instance();
    const TableData* points = tables.GetTable("DailyTaskPoint");
    if (!points || points->rowList.empty()) {
        engine::Log::Error("EveryDataTaskPane: no \"DailyTaskPoint\" rows; no activity reward shown");
        return;
    }
    const RowData* offer = nullptr;
    bool timed = false;
    // With managers 1, 2 and 3 all owned the last row is the offer, shown as an amount even if it
    // names a buff. Otherwise it is the first row whose manager is not owned.
    if (player.HaveManagerOf(1) && player.HaveManagerOf(2) && player.HaveManagerOf(3)) {
        offer = &points->rowList.back();
    } else {
        for (const RowData& row : points->rowList)
            if (!player.HaveManagerOf(ExtensionString::ToInt(tables.GetValue(&row, "manager")))) {
                offer = &row;
                break;
            }
        if (!offer) return;
        timed = ExtensionString::ToInt(tables.GetValue(offer, "reward_buff")) > 0;
    }
    std::string amount;
    if (timed) {
        // Whole minutes: 1800 seconds show as 30, and 90 seconds as 1.
        const int seconds = ExtensionString::ToInt(tables.GetValue("LimitEffect", tables.GetValue(offer, "reward_buff"), "last_secs"));
        ServiceUpManage* hud = ServiceUpManage::instance.Get();
        amount = std::to_string(seconds / 60) + (hud ? hud->GetLanguageContent("minTex") : std::string());
    } else {
        amount = tables.GetValue("TaskReward", tables.GetValue(offer, "reward_id"), "zuan");
    }
    if (engine::Text* t = timeValText.Get()) t->text = amount;
    if (engine::Image* icon = timeIco.Get()) {
        const std::string sprite = tables.GetValue(offer, "reward_icon");
        if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) icon->sprite = hud->GetCurSprite(sprite);
        if (!icon->sprite) engine::Log::Warning("EveryDataTaskPane: no sprite " + sprite);
        icon->SetNativeSize();
    }
}

void EveryDataTaskPane::GetDailyRewardOnClick() {
    // DailyRewardReturn leaves the button pressable until the reward is claimed, whatever the
    // points, so a bar that is not full is turned away here.
    if (Fill() < 1) return;
    auto& player = GlobalDataManater::Instance();
    if (SocketManager* socket = SocketManager::instance.Get())
        socket->SendMsg({"7031", std::to_string(player.addId)});
    else
        engine::Log::Error("EveryDataTaskPane: no connection; 7031 not sent");
    player.addId += 1;
}

void EveryDataTaskPane::DailyRewardReturn(bool isGet) {
    SetActive(alreadyReceivedText, isGet);
    engine::Button* button = energyProgressIcoBut.Get();
    if (!button) return;
    button->interactable = !isGet;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    // The grey material marks a claimed reward; passing false, as NewDayResetInit does, takes it
    // off again.
    if (engine::Image* image = button->GetComponent<engine::Image>())
        image->material = isGet && hud ? hud->curUiGray : nullptr;
}

void EveryDataTaskPane::EffectEnter() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) return;
    // A timed effect's text ("30 min") reads as no diamonds.
    hud->CurAddDiamondVal = ExtensionString::ToInt(timeValText ? timeValText->text : std::string());
    hud->DiamondOrGreenBackEffectInit(1);
}

// ---- The server day ----

void EveryDataTaskPane::TimeInit() {
    // The server day ends at midnight UTC on the server clock.
    const auto now = GlobalDataManater::Instance().GetCurrServerTime();
    // What is left after flooring to the day is the time since midnight: at 23:59:50 that is 86390
    // seconds, leaving 10.
    const auto sinceMidnight = std::chrono::duration_cast<std::chrono::seconds>(now - std::chrono::floor<std::chrono::days>(now));
    timeRemaining = 86400 - static_cast<int>(sinceMidnight.count());
    timeCount = 0;
    isResidueUpdate = true;
}

void EveryDataTaskPane::TimeUpdata() {
    if (!isResidueUpdate) return;
    timeCount += engine::Time::DeltaTime();
    if (timeCount < 1) return;
    timeCount = 0;
    timeRemaining -= 1;
    engine::Text* t = timeText.Get();
    // At 0 the clock still shows 00:00:00 for one more tick; the step to -1 ends the day. Clearing
    // isResidueUpdate stops the countdown, so the reset runs once.
    if (timeRemaining < 0) {
        if (t) t->text = "00:00:00";
        isResidueUpdate = false;
        NewDayResetInit();
        return;
    }
    // For example, 3661 seconds left read as 01:01:01.
    if (t)
        t->text = TwoDigits(timeRemaining / 3600) + ":" + TwoDigits(timeRemaining % 3600 / 60) + ":" +
                  TwoDigits(timeRemaining % 60);
}

void EveryDataTaskPane::NewDayResetInit() {
    // Works because DestroyRow takes the row out of the list at once; if rows stayed until the
    // frame's end, ChildCount would never fall and the loop would not finish.
    if (engine::RectTransform* list = ListAt(taskManagement.Get(), kDailyTab))
        while (list->transform().ChildCount() > 0) DestroyRow(*list->transform().GetChild(0));
    auto& player = GlobalDataManater::Instance();
    // Cleared before the rows are made again: TaskInit reads its progress from DayTaskDic and
    // SortingList the claimed ids from FinishedDayTaskList.
    player.FinishedDayTaskList.clear();
    player.DayTaskDic.clear();
    player.ReceiveDayActivityReward = false;
    curPoint = 0;
    ShowPoints();
    // The full-bar mark belongs to the day that ended.
    SetActive(alreadyReceivedTextRt, false);
    TaskManagement* window = taskManagement.Get();
    if (engine::RectTransform* dot = window ? pageparts::At(window->redIcoRt, kDailyTab) : nullptr)
        dot->gameObject().SetActive(false);
    // Has to go down with the dot, or SortingList would not light it for the new day.
    isRedIco = false;
    DailyRewardReturn(false);
    if (const TableData* daily = Tables::Instance().GetTable("DailyTask"))
        for (const RowData& row : daily->rowList) TaskInit(&row);
    // With the claimed list empty this adds no points; it brings claimable rows forward and sets
    // the dot.
    SortingList();
}
