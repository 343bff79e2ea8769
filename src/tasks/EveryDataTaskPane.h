#pragma once
// The daily-task pane of the task window: every "DailyTask" row with today's count, claimable
// rows first; claimed rows fill the activity bar, whose full state lets the player claim the
// day's activity reward once. It counts down to the next server day and rebuilds at the change.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class RowData;
class TaskManagement;
class TaskMessageItem;

class EveryDataTaskPane : public engine::Component {
public:
    static constexpr const char* livenessMaximumValueId = "1002";

    // Set on the template.
    engine::Ref<engine::RectTransform> validTimeRt, getDataBgRt, alreadyReceivedTextRt, bgRt;
    engine::Ref<engine::Text> timeText, timeValText, energyProgressText;
    engine::Ref<engine::SceneObject> alreadyReceivedText;
    engine::Ref<engine::Button> energyProgressIcoBut;
    engine::Ref<engine::Image> progressIco, timeIco;

    std::string curSendId;
    int curPoint = 0;
    engine::Ref<TaskManagement> taskManagement;
    engine::Ref<engine::SceneObject> noFinishEff;
    std::shared_ptr<engine::Material> curMaterial;
    int indexId = 0;
    bool isResidueUpdate = false;
    bool isRedIco = false;
    int timeRemaining = 0;
    float timeCount = 0;
    int livenessMaximumValue = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetDataInit(TaskManagement* window);
    // The server answered the claim of the row curSendId.
    void GetAwardReturn();
    // Shows the activity reward as received (button off) or not.
    void DailyRewardReturn(bool isGet);
    void GetDailyRewardOnClick();
    // The diamond fly-in of the activity reward.
    void EffectEnter();
    void SetEffectState(bool active);

    void DailyRewardInit();
    void TimeInit();
    void TimeUpdata();
    void TaskInit(const RowData* row);
    void SortingList();
    void NewDayResetInit();
    void EffectInit();

private:
    // The bar's fill: today's points over the maximum, at most 1.
    float Fill() const;
    void AddPoints(int points);
    void ShowPoints();
    TaskMessageItem* RowAt(int index) const;
    int RowCount() const;
    bool AnyClaimable() const;

    int rewardListener_ = -1;
};
