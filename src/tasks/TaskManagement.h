#pragma once
// The task window behind the main screen's task button: three tabs, each with a tab button, a
// red dot, a pane (shown by its y scale) and a content list: 0 main tasks, 1 daily tasks,
// 2 achievements. The main and daily panes are filled by the window; the achievement page
// fills itself.
#include <array>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tasks/TTask.h"

class AccomplishTaskPage;
class EveryDataTaskPane;
class MainTaskPane;
class ServiceUpManage;
class TaskMessageItem;

class TaskManagement : public engine::Component {
public:
    static constexpr int kMainTab = 0, kDailyTab = 1, kAchievementTab = 2;

    // Set on the template.
    engine::Ref<engine::Button> bgButton, escButton;
    engine::Ref<engine::Text> titleTex;
    std::vector<engine::Ref<engine::Button>> labelPageBut;
    std::vector<engine::Ref<engine::RectTransform>> redIcoRt;
    std::vector<engine::Ref<engine::RectTransform>> labelPaneRt;
    std::vector<engine::Ref<engine::RectTransform>> contentRt;
    engine::Ref<engine::RectTransform> contonRt;
    engine::Ref<MainTaskPane> mainTaskPane;
    engine::Ref<EveryDataTaskPane> everyDataTaskPane;
    engine::Ref<AccomplishTaskPage> accomplishTask;
    engine::Ref<engine::RectTransform> buttonRcTf;

    // The main or daily row whose claim was sent last (set by the row).
    engine::Ref<TaskMessageItem> curTaskMessageItem;
    TTask tTask;
    int indexId = 0;
    bool isAllFinish = false;
    bool isFingersOpen = false;
    engine::Ref<ServiceUpManage> serviceUpManage;
    engine::Tween iTween;
    int curIndex = 0;
    std::array<engine::Ref<engine::Image>, 3> buttonImg{};
    std::array<engine::Ref<engine::Text>, 3> buttonTex{};
    std::array<engine::Ref<engine::RectTransform>, 3> icoRt{};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Fills the main and daily panes; called by the HUD right after it created the window.
    void SetDataInit();
    void GetTaskName();
    void OnClickClosed();
    // Selects a tab (0 main, 1 daily, 2 achievements); the selected one again does nothing.
    void LabelPageOnClick(int index);
    void MoveEnd();
    // The gain effect of the main or daily claim sent last.
    void EffectEnter();
    void FirstAppearance();

    // The achievement page of the third tab, shown or hidden with its tab (its effect follows
    // the tab; the page itself fills itself when it starts).
    AccomplishTaskPage* AchievementPane() const { return accomplishTask.Get(); }
    // Opens the achievement tab, as a tap on its tab button does.
    void ShowAchievementPane() { LabelPageOnClick(kAchievementTab); }

private:
    void SetTabLook(int index, bool selected);

    std::vector<int> tabListeners_;
    int bgListener_ = -1, escListener_ = -1;
};
