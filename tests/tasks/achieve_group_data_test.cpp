/*
 * Checks how an achievement group is built from table rows, a JSON object of counters and a list
 * of claimed ids, and how later updates change it. The fixture installs the tables before each
 * test body, since a group reads its rows by id when constructed. Update has two overloads: one
 * takes counters and announces targets newly reached, the other takes claimed ids and announces
 * newly counted claims. A bus recorder captures those announcements.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "tasks/AchieveGroupData.h"
#include "tests/world/WorldFixture.h"

namespace {

using namespace worldtest;

class AchieveGroupDataTest : public PlayerStateTest {
protected:
    AchieveGroupDataTest() {
        // In the reward text, # separates entries and _ separates type from amount. Rows 901 and
        // 903 share target type 5, so a single counter drives both, with targets 10 and 20.
        Tables()
            .Row("AchievementGroup", "11", {{"scene_id", "1"}, {"reward", "1_100#3_50#bad#2_x"}, {"task_list", "901#902#903"}})
            .Row("AchievementGroup", "12", {{"scene_id", "1"}, {"reward", ""}, {"task_list", ""}})
            .Row("Achievement", "901", {{"target_type", "5"}, {"target_value", "10"}, {"reward_type", "1"}, {"reward_value", "7"}})
            .Row("Achievement", "902", {{"target_type", "6"}, {"target_value", "3"}, {"reward_type", "2"}, {"reward_value", "1"}})
            .Row("Achievement", "903", {{"target_type", "5"}, {"target_value", "20"}, {"reward_type", "3"}, {"reward_value", "x"}})
            .Install();
    }
};

TEST_F(AchieveGroupDataTest, BuiltFromTheTablesCountersAndClaims) {
    // Counters are keyed by target type and arrive as strings. Type 7 matches no row, and claimed
    // id 999 is outside the group, so neither affects the totals.
    AchieveGroupData g(Json::parse(R"({"5":"12","7":"1"})"), 11, {902, 999});
    EXPECT_EQ(g.GroupId, 11);
    ASSERT_EQ(g.RewardDatas.size(), 3u);  // "bad" does not split in two
    EXPECT_EQ(g.RewardDatas[0].Type, RewardType::Money);
    EXPECT_EQ(g.RewardDatas[0].value, 100);
    EXPECT_EQ(g.RewardDatas[1].Type, RewardType::Diamond);
    EXPECT_EQ(g.RewardDatas[2].Type, RewardType::Gold);
    // An amount that is not a number reads as 0, but its entry is kept.
    EXPECT_EQ(g.RewardDatas[2].value, 0);

    struct Expect {
        const char* id;
        int type, target, cur;
        RewardType reward;
        int rewardValue;
        bool claimed;
    } rows[] = {
        {"901", 5, 10, 12, RewardType::Money, 7, false},
        {"902", 6, 3, 0, RewardType::Gold, 1, true},
        {"903", 5, 20, 12, RewardType::Diamond, 0, false},
    };
    ASSERT_EQ(g.AchieveDatas.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].id);
        const AchieveData& a = g.AchieveDatas[i];
        EXPECT_EQ(a.Id, rows[i].id);
        EXPECT_EQ(a.TargetType, rows[i].type);
        EXPECT_EQ(a.TargetValue, rows[i].target);
        EXPECT_EQ(a.CurValue, rows[i].cur);
        EXPECT_EQ(a.RewardType, rows[i].reward);
        EXPECT_EQ(a.RewardValue, rows[i].rewardValue);
        // IsFinish follows the claim, not the counter: 901 stands at 12 of 10 unclaimed, while 902
        // is claimed at 0 of 3.
        EXPECT_EQ(a.IsFinish, rows[i].claimed);
    }
    EXPECT_EQ(g.TotalNum, 3);
    EXPECT_EQ(g.FinishedNum, 1);
    EXPECT_FALSE(g.IsFinished);

    AchieveGroupData none(Json(), 12, {});
    EXPECT_EQ(none.TotalNum, 0);
    EXPECT_TRUE(none.RewardDatas.empty());
}

TEST_F(AchieveGroupDataTest, ReachingATargetIsAnnouncedOnce) {
    struct Case {
        const char* name;
        int before, after;
        bool tutorial;
        bool announced;
    } cases[] = {
        {"crosses the target", 9, 10, false, true},
        {"jumps past it", 0, 50, false, true},
        {"stays below", 3, 9, false, false},
        {"already there", 10, 11, false, false},
        {"drops below", 12, 4, false, false},
        {"during the tutorial", 9, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tutorial::TutorialManager::IsTutorial = c.tutorial;
        AchieveGroupData g(Json{{"5", std::to_string(c.before)}}, 11, {});
        // Created after the group, so it records only what Update fires.
        BusRecorder bus{GameEvents::Msg_FinishSubAchieve};
        g.Update(Json{{"5", std::to_string(c.after)}, {"8", "3"}});
        EXPECT_EQ(g.AchieveDatas[0].CurValue, c.after);
        EXPECT_EQ(g.AchieveDatas[2].CurValue, c.after);  // same counter, target 20
        EXPECT_EQ(g.AchieveDatas[1].CurValue, 0);        // type 6 not sent
        std::vector<std::string> ids;
        for (const auto& e : bus.entries) ids.push_back(std::any_cast<std::string>(e.args.at(0)));
        std::vector<std::string> expected;
        if (c.announced) expected.push_back("901");
        // Checking only the new value is enough because every case starts below 20; going from 0
        // to 50 announces 901, then 903.
        if (c.announced && c.after >= 20) expected.push_back("903");
        EXPECT_EQ(ids, expected);
    }
    // The flag is static and would carry over into later tests.
    Tutorial::TutorialManager::IsTutorial = false;
}

TEST_F(AchieveGroupDataTest, ClaimsCountOncePerSubAchievement) {
    AchieveGroupData g(Json::object(), 11, {901});
    BusRecorder bus{GameEvents::Msg_FinishSubAchieveReward};
    // 901 was already claimed and 777 is not in the group, so only 903 raises the count, from 1 to
    // 2.
    g.Update(std::vector<int>{901, 903, 777});
    EXPECT_EQ(g.FinishedNum, 2);
    EXPECT_TRUE(g.AchieveDatas[2].IsFinish);
    EXPECT_EQ(bus.entries.size(), 1u);
    g.Update(std::vector<int>{901, 902, 903});
    EXPECT_EQ(g.FinishedNum, 3);
    EXPECT_EQ(bus.entries.size(), 2u);
    EXPECT_TRUE(bus.entries[1].args.empty());
}

}  // namespace
