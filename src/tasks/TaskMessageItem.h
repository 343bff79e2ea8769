#pragma once
// The one row widget of the task window: a main task (mode 0), a daily task (mode 1) or a
// sub-achievement (mode 2). It shows an icon, a description, up to three reward slots (cash,
// diamonds, material), a progress text and bar, and one of: the jump button, the claim button
// or the received mark. Its claim button sends its mode's claim request.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tasks/AchieveData.h"
#include "tasks/TTask.h"

class AccomplishTaskPage;
class RowData;
class ServiceUpManage;
class TaskManagement;

class TaskMessageItem : public engine::Component {
public:
    // Set on the template.
    engine::Ref<engine::Button> leaveForButton, getButton;
    engine::Ref<engine::Text> describeText, getToTex, progressSum;
    engine::Ref<engine::RectTransform> progressBar;
    engine::Ref<engine::SceneObject> alreadyReceivedIco;
    engine::Ref<engine::RectTransform> performIcoRt, dataRt;
    engine::Ref<engine::Image> taskIco;
    // Slot 0 cash, 1 diamonds, 2 material; child 1 of each holds the amount text.
    std::vector<engine::Ref<engine::RectTransform>> rewardTypeRt;

    int curIndex = 0;
    int everyDataPoint = 0;
    int associatId = 0;
    std::string taskId = "0";
    std::string areaName;
    std::string icoName;
    engine::Ref<TaskManagement> taskManagement;
    engine::Ref<AccomplishTaskPage> curPage;
    engine::Ref<ServiceUpManage> serviceUpManage;
    AchieveData curAchieveData;
    engine::Ref<engine::Image> getButIco;
    engine::Ref<engine::Outline> getButOutline;
    float curProgressLength = 0;
    engine::Vector2 curProgressVec{};
    int curTaskType = 0;
    TTask curTask;
    std::array<bool, 3> isAwardValType{};
    std::array<int, 3> awardVal{};
    bool isCanGet = false;
    bool isAlreadyGet = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Main mode (type 0), called by the main-task pane.
    void SetRewardTypeSum(const TTask& task, TaskManagement* management, int taskType);
    // Daily mode (type 1), called by the daily pane with today's count of the row's counter.
    void SetEveryDataInit(const RowData* rowData, int TaskProgress, TaskManagement* management, int taskType);
    // Achievement mode (type 2), called by the achievement page; a second call refills the row.
    void Init(const AchieveData& achieveData, AccomplishTaskPage* accomplishTaskPage, int taskType);

    void SetGetToButtonState(bool isGrey);
    void SetAlreadyReceived();
    // Achievement mode: the controls for the record's state.
    void IsFinishUpdate();
    // The short number form: 12345 -> "12.34k", 1234567 -> "1.23m".
    static std::string TransitionString(int val);

    void GetOnClick();
    void LeaveForClick();

    // Achievement mode: the gain effect of the claimed reward, and the claim's completion.
    void EffectEnter();
    void ReceiveToEarnings();
    int RewardValue() const { return curAchieveData.RewardValue; }
    bool GetRewardType(int index) const { return GetAwardValType(index); }
    bool GetAwardValType(int index) const;
    int GetAwardVal(int index) const;
    const AchieveData& CurAchieveData() const { return curAchieveData; }
    const std::string& GetId() const { return taskId; }

private:
    void ShowSlot(int slot, const std::string& text);
    void FillRewardSlots(const std::string& rewardId);
    void SetProgress(int progress, int target);
    void SetIcon(const std::string& suffix);

    int leaveForListener_ = -1, getListener_ = -1;
};
