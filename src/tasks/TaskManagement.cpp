/*
 * Drives the three tabs of the task window and passes closing and gain effects on to the HUD.
 * Awake finds the HUD and the parts of each tab button, and the later methods depend on those
 * references. A tab change goes through LabelPageOnClick, which folds the old pane, moves curIndex
 * and unfolds the new pane with a tween; MoveEnd then switches on the effects of the new tab.
 * curIndex is the shared state that the title, the tab looks and the effects follow.
 */
#include "tasks/TaskManagement.h"

#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "hud/PageParts.h"
#include "hud/ServiceUpManage.h"
#include "tasks/AccomplishTaskPage.h"
#include "tasks/EveryDataTaskPane.h"
#include "tasks/MainTaskPane.h"
#include "tasks/TaskMessageItem.h"
#include "tasks/tutorial/TutorialManager.h"

ENGINE_COMPONENT(TaskManagement, FIELD(bgButton), FIELD(escButton), FIELD(titleTex), FIELD(labelPageBut),
                 FIELD(redIcoRt), FIELD(labelPaneRt), FIELD(contentRt), FIELD(contonRt), FIELD(mainTaskPane),
                 FIELD(everyDataTaskPane), FIELD(accomplishTask), FIELD(buttonRcTf));

namespace {

constexpr const char* kTabSprite = "qw2_common_btn_007_anniu08";
constexpr const char* kSelectedTabSprite = "qw2_common_btn_007_anniu09";
// The float divisor matters: 104 / 255.f is about 0.41, while whole-number division would give 0.
constexpr engine::Color kTabLabel{104 / 255.f, 141 / 255.f, 206 / 255.f, 1};
constexpr int kTabFontSize = 36;
constexpr float kTabSeconds = 0.2f;

template <class T>
T* ChildComponent(engine::Transform& parent, int index) {
    // Only the upper bound is checked, so the index must not be negative.
    engine::Transform* child = index < parent.ChildCount() ? parent.GetChild(index) : nullptr;
    return child ? child->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

// ---- Life cycle ----

void TaskManagement::Awake() {
    serviceUpManage = ServiceUpManage::instance;
    if (engine::Button* b = bgButton.Get()) bgListener_ = b->onClick.AddListener([this] { OnClickClosed(); });
    if (engine::Button* b = escButton.Get()) escListener_ = b->onClick.AddListener([this] { OnClickClosed(); });
    // Only reported: the window goes on with what it has, and the later loops and lookups have to
    // cope with short lists.
    if (labelPageBut.size() != 3 || labelPaneRt.size() != 3 || contentRt.size() != 3 || redIcoRt.size() != 3)
        engine::Log::Error("TaskManagement: the template does not give three tabs with their panes, lists and dots");
    for (int i = 0; i < static_cast<int>(labelPageBut.size()); ++i) {
        engine::Button* tab = labelPageBut[static_cast<size_t>(i)].Get();
        // A missing tab stores -1 to keep tabListeners_ in step with labelPageBut, because
        // OnDestroy pairs the two by index.
        tabListeners_.push_back(tab ? tab->onClick.AddListener([this, i] { LabelPageOnClick(i); }) : -1);
        // A tab beyond the third keeps its click listener, but the look arrays hold just three
        // entries. Tapping it ends in the "no tab" error of LabelPageOnClick.
        if (!tab || i >= 3) continue;
        buttonImg[static_cast<size_t>(i)] = tab->GetComponent<engine::Image>();
        buttonTex[static_cast<size_t>(i)] = ChildComponent<engine::Text>(tab->transform(), 0);
        icoRt[static_cast<size_t>(i)] = ChildComponent<engine::RectTransform>(tab->transform(), 2);
    }
}

void TaskManagement::Start() {
    if (engine::RectTransform* hint = contonRt.Get()) {
        engine::Layout::RebuildNow(*hint);
        hint->gameObject().SetActive(false);
    }
    // Sets the title of the starting tab, since LabelPageOnClick returns early for the tab already
    // selected. It needs the HUD reference taken in Awake.
    GetTaskName();
}

void TaskManagement::OnDestroy() {
    // The listeners capture this directly, so they must be removed before the window goes, or a
    // later click would call into a destroyed object.
    if (engine::Button* b = bgButton.Get()) b->onClick.RemoveListener(bgListener_);
    if (engine::Button* b = escButton.Get()) b->onClick.RemoveListener(escListener_);
    for (size_t i = 0; i < tabListeners_.size() && i < labelPageBut.size(); ++i)
        if (engine::Button* tab = labelPageBut[i].Get()) tab->onClick.RemoveListener(tabListeners_[i]);
    if (isFingersOpen)
        if (Tutorial::TutorialManager* tutorial = Tutorial::TutorialManager::Instance.Get()) tutorial->HideFinger();
}

// ---- Filling and tabs ----

void TaskManagement::SetDataInit() {
    // The panes are filled independently: if one is missing, that is logged and the other is still
    // filled.
    if (MainTaskPane* pane = mainTaskPane.Get())
        pane->SetDataInit(this);
    else
        engine::Log::Error("TaskManagement: no main-task pane");
    if (EveryDataTaskPane* pane = everyDataTaskPane.Get())
        pane->SetDataInit(this);
    else
        engine::Log::Error("TaskManagement: no daily pane");
}

void TaskManagement::GetTaskName() {
    static const char* const kTitles[] = {"mainTask", "dailyTask", "achievementTask"};
    ServiceUpManage* hud = serviceUpManage.Get();
    engine::Text* title = titleTex.Get();
    // The range check guards the title array, which has entries for 0 to 2 only.
    if (!hud || !title || curIndex < 0 || curIndex > 2) return;
    title->text = hud->GetLanguageContent(kTitles[curIndex]);
}

void TaskManagement::OnClickClosed() {
    if (ServiceUpManage* hud = serviceUpManage.Get()) hud->EscTaskManagement("taskManagement");
}

// The index must be 0 to 2; it is not checked here, and LabelPageOnClick tests it before calling.
// Label and icon are opposites: a selected tab shows its label and hides its icon.
void TaskManagement::SetTabLook(int index, bool selected) {
    const size_t i = static_cast<size_t>(index);
    if (engine::Image* image = buttonImg[i].Get()) {
        if (ServiceUpManage* hud = serviceUpManage.Get()) image->sprite = hud->GetCurSprite(selected ? kSelectedTabSprite : kTabSprite);
        // Follows the sprite change because the native size is that of the sprite now set.
        image->SetNativeSize();
    }
    if (engine::Text* label = buttonTex[i].Get()) {
        label->color = selected ? engine::Color::White() : kTabLabel;
        label->fontSize = kTabFontSize;
        label->gameObject().SetActive(selected);
    }
    if (engine::RectTransform* icon = icoRt[i].Get()) icon->gameObject().SetActive(!selected);
}

void TaskManagement::LabelPageOnClick(int index) {
    if (index == curIndex) return;
    if (index < 0 || index > 2) {
        engine::Log::Error("TaskManagement: no tab " + std::to_string(index));
        return;
    }
    // The effects of the tab being left go off first, while curIndex still names that tab.
    if (curIndex == kAchievementTab)
        if (AccomplishTaskPage* page = accomplishTask.Get()) page->SetEffectState(false);
    if (curIndex == kDailyTab)
        if (EveryDataTaskPane* pane = everyDataTaskPane.Get()) pane->SetEffectState(false);
    // Needed for quick taps: going from tab 1 to tab 2 within 0.2 seconds, the old tween would go
    // on raising pane 1 after it was folded, and its MoveEnd would switch on effects for tab 2 too
    // early.
    if (iTween.IsActive()) iTween.Kill();
    SetTabLook(curIndex, false);
    // A pane is hidden by a y scale of 0 and its object stays active, so its components must be
    // told separately to stop their effects.
    if (engine::RectTransform* pane = pageparts::At(labelPaneRt, curIndex)) pane->transform().SetLocalScale({1, 0, 1});
    curIndex = index;
    SetTabLook(curIndex, true);
    if (engine::RectTransform* pane = pageparts::At(labelPaneRt, curIndex)) {
        engine::Transform* t = &pane->transform();
        // Starts from the pane's present height, normally 0 after an earlier fold, and grows it to
        // 1.
        iTween = engine::Tweens::To([t] { return t->LocalScale().y; }, [t](float y) { pageparts::SetHeightScale(*t, y); }, 1.f,
                                    kTabSeconds)
                     .SetTarget(engine::Ref<engine::Object>(&pane->gameObject()))
                     .OnComplete([this] { MoveEnd(); });
    }
    GetTaskName();
}

// Runs when the pane has reached full height, so effects do not show over a half-open pane. The
// main tab has none to switch.
void TaskManagement::MoveEnd() {
    if (curIndex == kDailyTab)
        if (EveryDataTaskPane* pane = everyDataTaskPane.Get()) pane->SetEffectState(true);
    if (curIndex == kAchievementTab)
        if (AccomplishTaskPage* page = accomplishTask.Get()) page->SetEffectState(true);
}

void TaskManagement::EffectEnter() {
    TaskMessageItem* row = curTaskMessageItem.Get();
    ServiceUpManage* hud = serviceUpManage.Get();
    if (!row || !hud) return;
    // The two kinds are tested separately because one row may pay both. If the row or the HUD is
    // gone by now, nothing is played.
    if (row->GetAwardValType(0)) {
        hud->DiamondOrGreenBackEffectInit(0);
        hud->CurAddGreenBackVal = row->GetAwardVal(0);
    }
    if (row->GetAwardValType(1)) {
        hud->DiamondOrGreenBackEffectInit(1);
        hud->CurAddDiamondVal = row->GetAwardVal(1);
    }
}

void TaskManagement::FirstAppearance() {
    // The overlay shows a finger only when asked to show one, and this asks with the show flag
    // off: nothing appears, but the window hides the finger when it goes.
    isFingersOpen = true;
}
