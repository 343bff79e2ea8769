/*
 * Checks how the player state takes in server messages about achievements, activities and mail
 * after a login. The fixture installs the tables, loads the Snapshot login and clears the log, so
 * a test sees just the messages it causes. Tests then call the update methods directly and check
 * the stored data, the bus events and the log. A recurring rule is that a good message replaces
 * the old data and is announced, while a broken one leaves the data as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Prefs.h"
#include "shop/MailState.h"
#include "tests/core/SnapshotFixture.h"
#include "world/MapData.h"

namespace {

using namespace worldtest;
using coretest::Snapshot;

// A group of two sub-achievements on map "1" and one after it.
Tables AchievementTables() {
    Tables t = coretest::SnapshotTables();
    // The order matters: group 11 with 901 and 902 comes first on map "1", then group 12 with 903.
    // 901 and 903 share counter type 5 with targets 10 and 20, so one counter can finish the first
    // and not the second.
    t.Row("AchievementGroup", "11", {{"scene_id", "1"}, {"reward", "1_100"}, {"task_list", "901#902"}})
        .Row("AchievementGroup", "12", {{"scene_id", "1"}, {"reward", "3_50"}, {"task_list", "903"}})
        .Row("Achievement", "901", {{"target_type", "5"}, {"target_value", "10"}, {"reward_type", "1"}, {"reward_value", "7"}})
        .Row("Achievement", "902", {{"target_type", "6"}, {"target_value", "3"}, {"reward_type", "2"}, {"reward_value", "1"}})
        .Row("Achievement", "903", {{"target_type", "5"}, {"target_value", "20"}, {"reward_type", "3"}, {"reward_value", "2"}});
    return t;
}

class AchieveActivityMailTest : public PlayerStateTest {
protected:
    AchieveActivityMailTest() {
        AchievementTables().Install();
        Player().InitValue(Snapshot().Fields());
        world.Log().Clear();
    }
    std::vector<std::string> MailIds() {
        std::vector<std::string> ids;
        // Keeps the list's order, which the mail tests compare. MailList must exist, as it is
        // dereferenced without a check.
        for (const auto& m : *Player().MailList) ids.push_back(m.Id);
        return ids;
    }
};

// ---- Achievements ----

TEST_F(AchieveActivityMailTest, FinishedGroupsMoveTheMapOn) {
    auto map = Player().GetMapData("1");
    EXPECT_EQ(map->CurAchieveGroup()->GroupId, 11);
    BusRecorder bus({GameEvents::Msg_FinishAchieveGroup});
    Player().UpdateFinishAchieveGroups({"a054", "7054", "[11]"});
    EXPECT_EQ(*Player().FinishAchieveGroups, std::vector<int>{11});
    // The map pointer was taken before the update, so the current group follows the finished list
    // without the map being fetched again.
    EXPECT_EQ(map->CurAchieveGroup()->GroupId, 12);
    EXPECT_EQ(bus.Count(GameEvents::Msg_FinishAchieveGroup), 1u);
    EXPECT_FALSE(engine::Prefs::HasKey("LikeAchieveDone"));

    // The third finished group asks for a rating, once per installation.
    Player().UpdateFinishAchieveGroups({"a054", "7054", "[11,12,13]"});
    // Group 13 has no row in AchievementTables but still counts towards the three.
    EXPECT_EQ(engine::Prefs::GetInt("LikeAchieveDone"), 1);
    // With 11 and 12 finished, the map has no group left to move on to and stays on a finished one
    // instead of giving none.
    EXPECT_TRUE(map->CurAchieveGroup()->IsFinished);

    // The list is replaced, not merged: an empty one takes back the finished groups, and the map
    // returns to group 11.
    Player().UpdateFinishAchieveGroups({"a054", "7054", "[]"});
    EXPECT_TRUE(Player().FinishAchieveGroups->empty());
    EXPECT_EQ(map->CurAchieveGroup()->GroupId, 11);
}

TEST_F(AchieveActivityMailTest, RefusedAchievementLists) {
    // The four cases are a missing list, an element that is not a number, a list without brackets
    // and an empty element. A list is taken whole or not at all: "[11,x]" must not leave 11
    // behind.
    for (const std::vector<std::string>& fields : std::vector<std::vector<std::string>>{
             {"a054", "7054"}, {"a054", "7054", "[11,x]"}, {"a054", "7054", "11,12"}, {"a054", "7054", "[11,,12]"}}) {
        SCOPED_TRACE(fields.size() > 2 ? fields[2] : "two fields");
        world.Log().Clear();
        Player().UpdateFinishAchieveGroups(fields);
        Player().UpdateFinishSubAchieve(fields);
        EXPECT_TRUE(world.Log().Contains("UpdateFinishAchieveGroups data"));
        EXPECT_TRUE(world.Log().Contains("UpdateFinishSubAchieve data"));
        EXPECT_TRUE(Player().FinishAchieveGroups->empty());
        // 901 comes from the login, so this shows the old list was kept and not emptied.
        EXPECT_EQ(*Player().FinishSubAchieves, std::vector<int>{901});
    }
}

TEST_F(AchieveActivityMailTest, ClaimedSubAchievementsAndCounters) {
    auto group = Player().GetMapData("1")->CurAchieveGroup();
    EXPECT_EQ(group->FinishedNum, 1);  // 901 from the login
    BusRecorder bus({GameEvents::Msg_FinishSubAchieveReward, GameEvents::Msg_FinishSubAchieve, GameEvents::Msg_UpdateAchieveData});
    // The message carries the full list, so 901 is sent again along with the new 902.
    Player().UpdateFinishSubAchieve({"a055", "7055", "[901,902]"});
    EXPECT_EQ(*Player().FinishSubAchieves, (std::vector<int>{901, 902}));
    EXPECT_EQ(group->FinishedNum, 2);
    EXPECT_EQ(bus.Count(GameEvents::Msg_FinishSubAchieveReward), 1u);

    // Counter 5 reaches 901's target of 10.
    Player().UpdateAchieveData({"a056", "0", "1", R"({"v":{"5":"12","6":"1"}})"});
    EXPECT_EQ(Player().GetMapData("1")->AchieveDataDic, Json::parse(R"({"5":"12","6":"1"})"));
    // Counter 5 rises from 3 at login to 12, past 901's target of 10 but short of 903's 20.
    // Counter 6 is at 1 and 902 needs 3, so exactly one event is due.
    EXPECT_EQ(bus.Count(GameEvents::Msg_FinishSubAchieve), 1u);
    EXPECT_EQ(bus.Count(GameEvents::Msg_UpdateAchieveData), 1u);

    // One message is cut off inside its JSON, the other lacks the fourth field. Each gets its own
    // log line, and neither may publish an event or touch the counters.
    Player().UpdateAchieveData({"a056", "0", "1", "{\"v\":"});
    Player().UpdateAchieveData({"a056", "0", "1"});
    EXPECT_EQ(bus.Count(GameEvents::Msg_UpdateAchieveData), 1u);
    EXPECT_TRUE(world.Log().Contains("UpdateAchieveData data error: not JSON"));
    EXPECT_TRUE(world.Log().Contains("UpdateAchieveData data len error!!!"));
    EXPECT_EQ(Player().GetMapData("1")->AchieveDataDic["5"], "12");
}

// ---- Activity ----

TEST_F(AchieveActivityMailTest, ActivityChestsAndRanks) {
    BusRecorder bus({GameEvents::Msg_GetTaskAward});
    // The 9 is there to be replaced; if the lists were merged it would still be found after the
    // reset.
    Player().ActivityFinishedChests = {9};
    Player().ResetActivityFinishedChests(R"(["1",2])");
    EXPECT_EQ(Player().ActivityFinishedChests, (std::vector<int>{1, 2}));
    EXPECT_EQ(bus.Count(GameEvents::Msg_GetTaskAward), 1u);
    // Broken JSON and valid JSON that is not an array are treated alike: the chests stay and no
    // event goes out.
    Player().ResetActivityFinishedChests("[1");
    Player().ResetActivityFinishedChests(R"({"1":2})");
    EXPECT_EQ(Player().ActivityFinishedChests, (std::vector<int>{1, 2}));
    EXPECT_EQ(bus.Count(GameEvents::Msg_GetTaskAward), 1u);

    Player().GetActivityMyRankData(R"({"r":"3","n":"Resorter"})");
    EXPECT_EQ(Player().ActivityMyRankData["r"], "3");
    Player().GetActivityMyRankData("");  // nothing new
    EXPECT_EQ(Player().ActivityMyRankData["r"], "3");
    Player().GetActivityMyRankData("{\"r\"");  // not JSON: kept
    EXPECT_EQ(Player().ActivityMyRankData["r"], "3");
    Player().GetActivityMyRankData("[]");  // not a row: none
    EXPECT_TRUE(Player().ActivityMyRankData.is_null());

    Player().GetActivityRankData(R"({"data":[{"r":"1"},5,{"r":"2"}]})");
    // The element 5 is not a row, but it keeps its place as an empty object, so the row after it
    // stays at index 2.
    ASSERT_EQ(Player().ActivityRankData.size(), 3u);
    EXPECT_EQ(Player().ActivityRankData[0]["r"], "1");
    EXPECT_EQ(Player().ActivityRankData[1], Json::object());
    Player().GetActivityRankData(R"({"data":{}})");
    Player().GetActivityRankData("{");
    // Neither a "data" that is not an array nor broken JSON clears the three rows.
    EXPECT_EQ(Player().ActivityRankData.size(), 3u);
}

// ---- Mail ----

Json Mail(const std::string& id, int state, const std::string& reward) {
    // The state goes in as text, as in the login's mail. The tests use 1 for new, 2 for read and 3
    // for claimed.
    return Json{{"i", id}, {"r", reward}, {"t", "Title"}, {"c", "Text"}, {"s", std::to_string(state)}, {"n", "100"}};
}

// Mail with an unclaimed reward leads, then new mail, each with the latest first; the rest follows
// in the order it came. Rewards "0", "", "x" and "-1" count as none: N2 with "x" therefore ranks
// as new mail behind R1, and O with "-1" comes last. D has reward "5" but is claimed, so it stays
// behind A.
TEST_F(AchieveActivityMailTest, MailWithUnclaimedRewardsComesFirstThenNewMail) {
    struct Case {
        const char* name;
        Json mails;
        std::vector<std::string> order;
    } cases[] = {
        {"read, new, new with reward, claimed reward",
         Json::array({Mail("A", 2, "0"), Mail("B", 1, ""), Mail("C", 1, "4"), Mail("D", 3, "5")}), {"C", "B", "A", "D"}},
        {"latest of each kind first",
         Json::array({Mail("N1", 1, "0"), Mail("R1", 2, "7"), Mail("N2", 1, "x"), Mail("R2", 1, "3"), Mail("O", 2, "-1")}),
         {"R2", "R1", "N2", "N1", "O"}},
        {"an element that is not an object is an empty mail", Json::array({Mail("A", 2, "0"), 5}), {"A", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player().InitMailData(c.mails);
        EXPECT_EQ(MailIds(), c.order);
    }
    Player().InitMailData(Json());  // absent: the old mail stays
    EXPECT_EQ(MailIds(), (std::vector<std::string>{"A", ""}));
}

TEST_F(AchieveActivityMailTest, MailUpdatesReplaceByIdOrAdd) {
    BusRecorder bus({GameEvents::Msg_UpdateMail});
    EXPECT_EQ(MailIds(), (std::vector<std::string>{"m2", "m1"}));
    Player().UpdateMailData(Mail("m2", 3, "4"));  // claimed: goes behind
    // m1 is read and has no reward, so once m2 is claimed both belong to the last kind. m2 was
    // replaced where it stood, and the order does not change.
    EXPECT_EQ(MailIds(), (std::vector<std::string>{"m2", "m1"}));
    EXPECT_EQ((*Player().MailList)[0].State, static_cast<int>(MailState::Accepted));
    // An update may also come as JSON text. m3 is new, so it goes ahead of the two old mails.
    Player().UpdateMailData(Mail("m3", 1, "0").dump());
    EXPECT_EQ(MailIds(), (std::vector<std::string>{"m3", "m2", "m1"}));
    EXPECT_EQ(bus.Count(GameEvents::Msg_UpdateMail), 2u);

    Json incomplete = Mail("m1", 1, "9");
    incomplete.erase("n");
    // The record has a known id but lacks "n", and is refused as a whole: m1 keeps reward "0" and
    // does not take over the "9". An array is refused as well, even with one good record in it.
    Player().UpdateMailData(incomplete);
    Player().UpdateMailData(Json::array({Mail("m4", 1, "0")}));
    Player().UpdateMailData(std::string("{\"i\":"));
    EXPECT_EQ(MailIds(), (std::vector<std::string>{"m3", "m2", "m1"}));
    EXPECT_EQ((*Player().MailList)[2].RewardId, "0");
    EXPECT_EQ(bus.Count(GameEvents::Msg_UpdateMail), 2u);
    EXPECT_TRUE(world.Log().Contains("UpdateMailData data error: mail record: missing \"n\""));
    EXPECT_TRUE(world.Log().Contains("UpdateMailData data error: not JSON"));
}

TEST_F(AchieveActivityMailTest, MailBeforeTheLoginIsCreatedOnFirstUse) {
    // Drops the state that the fixture logged in, so the next Player() call works on one that has
    // had no InitValue.
    GlobalDataManater::DestroyInstance();
    Player().UpdateMailData(Mail("m9", 1, "0"));
    EXPECT_EQ(MailIds(), std::vector<std::string>{"m9"});
    GlobalDataManater::DestroyInstance();
    // Even absent mail data has to leave an empty list behind, since readers such as MailIds()
    // dereference it.
    Player().InitMailData(Json());
    ASSERT_TRUE(Player().MailList);
    EXPECT_TRUE(Player().MailList->empty());
}

}  // namespace
