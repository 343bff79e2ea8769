/*
 * Builds one achievement group from the tables and keeps it in step with two server feeds: the
 * counters and the list of claimed sub-achievements. The constructor fills the entries without
 * firing messages; the two Update overloads then change them in place and fire their messages
 * last, after the loop over the entries. HasAwardToClaim only reads the resulting state.
 * FinishedNum equals the number of entries with IsFinish set, so the two must change together.
 */
#include "tasks/AchieveGroupData.h"

#include <algorithm>
#include <any>
#include <string>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "core/ServerJson.h"
#include "tasks/tutorial/TutorialManager.h"

namespace {
const nlohmann::ordered_json* Counter(const nlohmann::ordered_json& dic, int targetType) {
    return ServerJson::Member(dic, std::to_string(targetType));
}

bool Contains(const std::vector<int>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), ExtensionString::ToInt(id)) != list.end();
}
}  // namespace

AchieveGroupData::AchieveGroupData(const nlohmann::ordered_json& achieveDataDic, int groupId,
                                   const std::vector<int>& finishedSubAchieve)
    : GroupId(groupId) {
    auto& excel = Manager::ExcelDataHelper::Instance();
    const std::string id = std::to_string(groupId);

    // A cell such as "1_50#2_10" gives two rewards, type 1 with value 50 and type 2 with value 10.
    // A piece that does not split into exactly two parts is dropped.
    for (const std::string& piece : ExtensionString::ToStrArray2(excel.GetValue("AchievementGroup", id, "reward"), '#')) {
        auto pair = ExtensionString::ToStrArray2(piece, '_');
        if (pair.size() != 2) continue;
        RewardData r;
        r.Type = static_cast<RewardType>(ExtensionString::ToInt(pair[0]));
        r.value = ExtensionString::ToInt(pair[1]);
        RewardDatas.push_back(r);
    }

    // An empty cell lists no sub-achievement (rather than one without a row).
    const std::string taskList = excel.GetValue("AchievementGroup", id, "task_list");
    if (taskList.empty()) return;
    for (const std::string& subId : ExtensionString::ToStrArray2(taskList, '#')) {
        AchieveData a;
        a.Id = subId;
        a.TargetType = ExtensionString::ToInt(excel.GetValue("Achievement", subId, "target_type"));
        a.TargetValue = ExtensionString::ToInt(excel.GetValue("Achievement", subId, "target_value"));
        a.RewardType = static_cast<RewardType>(ExtensionString::ToInt(excel.GetValue("Achievement", subId, "reward_type")));
        a.RewardValue = ExtensionString::ToInt(excel.GetValue("Achievement", subId, "reward_value"));
        if (const auto* c = Counter(achieveDataDic, a.TargetType)) a.CurValue = ServerJson::Int(*c);
        a.IsFinish = Contains(finishedSubAchieve, subId);
        if (a.IsFinish) ++FinishedNum;
        AchieveDatas.push_back(std::move(a));
    }
    TotalNum = static_cast<int>(AchieveDatas.size());
}

void AchieveGroupData::Update(const nlohmann::ordered_json& achieveDataDic) {
    // Announced after the whole update, so a receiver sees every new counter and may
    // replace this group without cutting the walk short.
    std::vector<std::string> reached;
    for (auto& a : AchieveDatas) {
        const auto* c = Counter(achieveDataDic, a.TargetType);
        if (!c) continue;
        // The old value is needed to see the crossing: with a target of 10, going from 8 to 12 is
        // announced, going from 12 to 15 is not. During the tutorial the counter is stored all the
        // same, so a target crossed then is not announced by a further rise.
        const int old = a.CurValue;
        a.CurValue = ServerJson::Int(*c);
        if (old < a.TargetValue && a.TargetValue <= a.CurValue && !Tutorial::TutorialManager::IsTutorial)
            reached.push_back(a.Id);
    }
    for (const auto& id : reached) MsgDispatcher::GetInstance().Fire(GameEvents::Msg_FinishSubAchieve, {std::any(id)});
}

void AchieveGroupData::Update(const std::vector<int>& finishedSubAchieve) {
    int claimed = 0;
    for (auto& a : AchieveDatas) {
        // Claimed entries are skipped, so receiving the same list again changes nothing and fires
        // nothing. No entry goes back to unclaimed here.
        if (a.IsFinish || !Contains(finishedSubAchieve, a.Id)) continue;
        a.IsFinish = true;
        ++FinishedNum;
        ++claimed;
    }
    for (int i = 0; i < claimed; ++i) MsgDispatcher::GetInstance().Fire(GameEvents::Msg_FinishSubAchieveReward);
}

bool AchieveGroupData::HasAwardToClaim(int* ready) const {
    if (ready) *ready = -1;
    if (IsFinished) return false;
    // Reaching the end of the loop means no entry is reached but unclaimed; the group's own award
    // then waits only if every entry is claimed. One entry still below its target makes the answer
    // false.
    bool allTaken = true;
    for (size_t i = 0; i < AchieveDatas.size(); ++i) {
        const AchieveData& a = AchieveDatas[i];
        if (!a.IsFinish && a.CurValue >= a.TargetValue) {
            if (ready) *ready = static_cast<int>(i);
            return true;
        }
        allTaken = allTaken && a.IsFinish;
    }
    return allTaken;
}
