#pragma once
// An achievement group of a map: its sub-achievements with the server's counters, and its
// own rewards. Counters are keyed by target type written in decimal.
#include <vector>

#include <nlohmann/json.hpp>

#include "tasks/AchieveData.h"
#include "tasks/RewardData.h"

class AchieveGroupData {
public:
    int GroupId = 0;
    std::vector<AchieveData> AchieveDatas;  // in the order of the group's task_list
    std::vector<RewardData> RewardDatas;    // in the order of its reward cell
    int TotalNum = 0;
    int FinishedNum = 0;
    // Every group of the map is finished and this, the last one, stays on show.
    bool IsFinished = false;

    // Builds group groupId of table AchievementGroup. achieveDataDic: counters (an object,
    // or null for none); finishedSubAchieve: ids of the claimed sub-achievements.
    AchieveGroupData(const nlohmann::ordered_json& achieveDataDic, int groupId,
                     const std::vector<int>& finishedSubAchieve);

    // New counters. Fires "Msg_FinishSubAchieve" [id] for each sub-achievement whose counter
    // reaches its target from below, outside the tutorial.
    void Update(const nlohmann::ordered_json& achieveDataDic);
    // The claimed list. Fires "Msg_FinishSubAchieveReward" once per newly claimed entry.
    void Update(const std::vector<int>& finishedSubAchieve);
    // Whether an award waits to be claimed (what the red dots show): a sub-achievement reached
    // and not claimed (the first one's index in `ready`, else -1), or every one claimed and the
    // group's own award left. Never for the last group on show once all are finished.
    bool HasAwardToClaim(int* ready) const;
};
