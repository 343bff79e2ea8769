#pragma once
// The achievement tab of the task window: the map's current group with its sub-achievements as
// task rows, the group's progress and reward, the group claim, the tab's red dot and the slide
// from a finished group to the next one.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tasks/RewardData.h"

class AchieveGroupData;
class TaskManagement;
class TaskMessageItem;

class AccomplishTaskPage : public engine::Component {
public:
    // Set on the template.
    engine::Ref<engine::Button> getButton;
    engine::Ref<engine::Text> groupProgress;
    // The group reward's slots (cash, diamonds, material): child 0 the icon, child 1 the amount.
    std::vector<engine::Ref<engine::RectTransform>> awardRt;
    engine::Ref<engine::RectTransform> dataRt, rewardItemsTf, contentTf, bgRt;
    engine::Ref<engine::ScrollRect> curScrollRect;
    engine::Ref<engine::Image> progressBarState;

    std::string groupContentId;
    std::shared_ptr<AchieveGroupData> achieveGroupData;
    // The row whose claim is waiting for the server (read by the HUD).
    engine::Ref<TaskMessageItem> GetItem;
    engine::Ref<engine::VerticalLayoutGroup> verticalGroup;
    engine::Ref<TaskManagement> taskManagement;
    bool isOnClickLeave = false;
    // A change to the next group is sliding.
    bool isRefresh = false;
    bool starRedActive = false;
    int curSubitemSum = 0;
    float offVal = 900;
    engine::Ref<engine::SceneObject> noFinishEff;
    std::shared_ptr<engine::Material> curMaterial;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Fills the page from the current map's group; with refresh, the rows slide in from the
    // right of the positions the old rows had.
    void ItemInit(const std::vector<engine::Vector2>& vec, bool refresh);
    void OverallProgressUpdate();
    void SetEffectState(bool isActive);
    void SetGetItem(TaskMessageItem* item);
    void GroupOnClick();
    // The group reward's gain effects, once the server has booked it.
    void EffectEnter();
    // The rows again from the model's counters.
    void CurGroupTaskRefresh();
    // The old group's rows slide out and the new group's in; ignored while one is sliding.
    void GroupTaskRefresh();
    bool IsCanGetAchievementAward();
    void IsStarRedIcoActive();
    void SetStarRedNoActive();
    void RefreshSorting(bool isRefresh, const std::vector<engine::Vector2>& vec);
    void GroupTaskFinis(bool isFinishe);
    void EffectInit();

    void DataInit(const std::string& id) { groupContentId = id; }
    std::vector<RewardData> AchieveGroupDataRewardDatas() const;
    static std::string TransitionString(int val);
    void MoveEnter();
    void EscOnClick();

    // The rows of the current group, in list order.
    const std::vector<engine::Ref<TaskMessageItem>>& Rows() const { return rows_; }

private:
    engine::Routine ItemRefresh();
    void ShowGroupRewards();
    void SetMaskOffset(float y);

    std::vector<engine::Ref<TaskMessageItem>> rows_;
    int getListener_ = -1;
};
