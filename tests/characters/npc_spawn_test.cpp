// The population manager's guests: the half-second tick, the resident roll over the rows'
// thresholds, the resident and the shared tourist timers, the tutorial pause, groups of one to
// three, and the guest rooms filled when the map has loaded.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "characters/AIActionTable.h"
#include "characters/Commonmethod.h"
#include "engine/core/Random.h"
#include "support/BusRecorder.h"
#include "tests/characters/SpawnFixture.h"

namespace {

using spawntest::SpawnTest;

// ---- The resident roll ----

struct RollCase {
    const char* what;
    // The rate cell of each resident row in table order. At most three fit, since the test gives
    // each row its own group size.
    std::vector<std::string> rates;
    std::function<size_t(int roll)> row;  // the row a roll takes
};
// Found by googletest through the argument's type, so that a failing case prints its description
// instead of its raw bytes.
void PrintTo(const RollCase& c, std::ostream* os) { *os << c.what; }

class ResidentRoll : public SpawnTest, public ::testing::WithParamInterface<RollCase> {};

// Rows of one, two and three people tell which row a group came from.
TEST_P(ResidentRoll, TheFirstRowWhoseRateReachesTheRollSpawnsElseTheFirstRow) {
    const RollCase& c = GetParam();
    // Row 0 makes one person, row 1 two and row 2 three, so the size of a new group minus one is
    // the index of the row it came from.
    const char* roles[] = {"101", "101&102", "101&102&103"};
    for (size_t i = 0; i < c.rates.size(); ++i)
        Factory({.group = "1", .type = "resident", .roles = roles[i], .rate = c.rates[i]});
    // Residents spawn only if the map also has a general row. This one supplies it and makes
    // nobody itself.
    IdleGeneralRow();
    Start();
    std::set<size_t> seen;
    for (int tick = 0; tick < 120; ++tick) {
        // Sixteen frames make one tick. Stopping after fifteen leaves the tick to the single frame
        // below, so the random source can be read immediately before it.
        world.Step(15);
        // The roll is the tick's first draw: read it from a copy of the source.
        const auto saved = engine::Random::Generator();
        const int roll = engine::Random::Range(0, 100);
        // Puts the generator back, so the tick draws the same number that was just read. Without
        // this the tick would take the next number and the prediction would be wrong.
        engine::Random::Generator() = saved;
        const size_t before = Leaders().size();
        world.Step(1);
        const auto leaders = Leaders();
        // Each tick must add exactly one group. That also makes the last leader the new one, whose
        // size is read below.
        ASSERT_EQ(leaders.size(), before + 1) << "tick " << tick;
        const size_t row = static_cast<size_t>(leaders.back()->npcData.PeopleNum - 1);
        EXPECT_EQ(row, c.row(roll)) << "roll " << roll;
        seen.insert(row);
    }
    // Every row that a fifth of the rolls or more take has come up.
    std::map<size_t, int> rolls;
    // Counts how many of the rolls 0 to 99 lead to each row. Rates 30, 70 and 100 give 31, 40 and
    // 29, all of which must have come up in 120 ticks; a cell read as 0 gets a single roll and is
    // not required.
    for (int roll = 0; roll < 100; ++roll) ++rolls[c.row(roll)];
    for (const auto& [row, n] : rolls) {
        if (n >= 20) {
            EXPECT_TRUE(seen.count(row)) << "row " << row;
        }
    }
}

// The rate itself still belongs to its row: with 30 and 70 a roll of 30 takes the first row and 31
// the second. A roll of 71 exceeds both and falls back to the first row.
INSTANTIATE_TEST_SUITE_P(
    Rates, ResidentRoll,
    ::testing::Values(RollCase{"30, 70, 100", {"30", "70", "100"},
                               [](int r) -> size_t { return r <= 30 ? 0 : r <= 70 ? 1 : 2; }},
                      RollCase{"30, 70: rolls above 70 take the first row", {"30", "70"},
                               [](int r) -> size_t { return r <= 30 ? 0 : r <= 70 ? 1 : 0; }},
                      RollCase{"a cell that is no number reads 0", {"x", "100"},
                               [](int r) -> size_t { return r == 0 ? 0 : 1; }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- Timers ----

struct TimerCase {
    const char* what;
    std::vector<SpawnTest::FactoryRow> rows;
    // Leaders are counted, not people, so a group of two adds one.
    int groups;  // groups made in 20 ticks
};
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.what; }

class SpawnTimers : public SpawnTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(SpawnTimers, GroupsIn20Ticks) {
    for (const auto& r : GetParam().rows) Factory(r);
    Start();
    // Twenty ticks are ten seconds of play at half a second each.
    Ticks(20);
    EXPECT_EQ(static_cast<int>(Leaders().size()), GetParam().groups);
}

// Their conditions never hold. The two rows stand in for the kind a case is not about, because the
// spawning needs both a resident and a general row before it does anything.
const SpawnTest::FactoryRow kIdle{.type = "tourist", .condition = "never"};
const SpawnTest::FactoryRow kNoResident{.group = "1", .type = "resident", .condition = "never", .rate = "100"};

// An interval of 2 is four ticks, so a resident row fires 5 times in 20; a tourist's 2.5 is five
// ticks and gives 4. Resident intervals are read as whole numbers and "2.5" becomes 0, hence 20.
// Two tourist rows each add half a second to the one timer, which then fires at ticks 3, 5, 8, 10,
// 13, 15, 18 and 20.
INSTANTIATE_TEST_SUITE_P(
    Intervals, SpawnTimers,
    ::testing::Values(
        TimerCase{"a resident interval of 2.5 reads 0 and fires on every tick",
                  {{.group = "1", .type = "resident", .interval = "2.5", .rate = "100"}, kIdle},
                  20},
        TimerCase{"a resident interval of 2 fires every fourth tick",
                  {{.group = "1", .type = "resident", .interval = "2", .rate = "100"}, kIdle},
                  5},
        TimerCase{"a tourist interval of 2.5 fires every fifth tick",
                  {kNoResident, {.type = "tourist", .roles = "105", .interval = "2.5"}},
                  4},
        TimerCase{"two tourist rows advance one timer by 1 s a tick, at the first row's interval",
                  {kNoResident,
                   {.type = "tourist", .roles = "105", .interval = "2.5"},
                   {.type = "tourist", .roles = "105&106", .interval = "100"}},
                  8},
        TimerCase{"a tourist row whose '&' alternatives never hold spawns nobody",
                  {kNoResident, {.type = "tourist", .roles = "105", .condition = "never&never"}},
                  0},
        TimerCase{"resident rows without a general row spawn nobody",
                  {{.group = "1", .type = "resident", .rate = "100"}},
                  0},
        TimerCase{"general rows without a resident row spawn nobody",
                  {{.type = "tourist", .roles = "105"}},
                  0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SpawnTest, TwoTouristRowsBothSpawnFromTheSharedTimer) {
    Factory(kNoResident);
    Factory({.type = "tourist", .roles = "105", .interval = "2.5"});
    Factory({.type = "tourist", .roles = "105&106", .interval = "100"});
    Start();
    std::vector<int> sizes;
    for (int tick = 1; tick <= 10; ++tick) {
        const size_t before = Leaders().size();
        Ticks(1);
        // Packs group size and tick into one number: 103 is one person at tick 3, 205 two people
        // at tick 5.
        if (Leaders().size() > before) sizes.push_back(Leaders().back()->npcData.PeopleNum * 100 + tick);
    }
    // The first row at ticks 3 and 8, the second at 5 and 10.
    EXPECT_EQ(sizes, (std::vector<int>{103, 205, 108, 210}));
    for (NewNPCBase* npc : Live()) EXPECT_EQ(npc->npcProperty.NewNpcType, NewNPCType::tourist);
}

TEST_F(SpawnTest, AResidentConditionTurningFalseResetsItsTimerATouristOneLeavesItsTimer) {
    Factory({.group = "1", .type = "resident", .condition = "switch", .interval = "10", .rate = "100"});
    Factory({.type = "tourist", .condition = "switch", .interval = "10"});
    NPCManager& m = Start();
    Ticks(3);
    // Three ticks of half a second. The interval of 10 lies far beyond the ticks run here, so the
    // timers change by counting or by the condition and not by a spawn.
    EXPECT_FLOAT_EQ(m.curResidentRefreshTime, 1.5f);
    EXPECT_FLOAT_EQ(m.curTouristRefreshTime, 1.5f);
    Switch(false);
    Ticks(2);
    EXPECT_FLOAT_EQ(m.curResidentRefreshTime, 0);
    EXPECT_FLOAT_EQ(m.curTouristRefreshTime, 1.5f);
    Switch(true);
    Ticks(1);
    // The resident timer starts over and has one tick, while the tourist one goes on from the 1.5
    // it kept to 2.0.
    EXPECT_FLOAT_EQ(m.curResidentRefreshTime, 0.5f);
    EXPECT_FLOAT_EQ(m.curTouristRefreshTime, 2.0f);
    EXPECT_TRUE(Live().empty());
}

TEST_F(SpawnTest, TheTickGathersFrameTimeAndDropsTheExcess) {
    Factory({.group = "1", .type = "resident", .rate = "100"});
    IdleGeneralRow();
    NPCManager& m = Start();
    world.Step(15);
    EXPECT_TRUE(Leaders().empty());
    world.Step(1);
    EXPECT_EQ(Leaders().size(), 1u);
    EXPECT_FLOAT_EQ(m.updateCountDownTime, 0);
    // A long frame gives one tick, not two.
    world.Engine().Step(1.2f);
    EXPECT_EQ(Leaders().size(), 2u);
    EXPECT_FLOAT_EQ(m.updateCountDownTime, 0);
}

TEST_F(SpawnTest, WhileTheTutorialRunsNobodySpawnsAndNoRoomIsFilledClearingItStartsOnlyTheTick) {
    Factory({.group = "1", .type = "resident", .rate = "100"});
    IdleGeneralRow();
    // A full set of pre-fill rows, so the rooms stay empty because of the tutorial and not for
    // lack of rows.
    for (int i = 0; i < 6; ++i) Factory({.group = "2", .type = "resident"});
    Tutorial::TutorialManager::IsTutorial = true;
    NPCManager& m = Start();
    Ticks(4);
    EXPECT_TRUE(Live().empty());
    // Frame time is not gathered during the tutorial, so its end does not set off a tick at once.
    EXPECT_FLOAT_EQ(m.updateCountDownTime, 0);
    Tutorial::TutorialManager::IsTutorial = false;
    Ticks(2);
    EXPECT_EQ(Leaders().size(), 2u);
    for (NewNPCBase* npc : Live()) EXPECT_EQ(npc->npcData.LiveRoomName, "");
    // All three rooms are still ready. Rooms are filled when the map loads, and a load that fell
    // in the tutorial is not made up for later.
    EXPECT_EQ(GlobalDataManater::Instance().GetCurMapData()->GetReadyRoomNum(), 3);
}

TEST_F(SpawnTest, AnUnknownKindIsLoggedOnceNotOnEveryTick) {
    Factory(kNoResident);
    Factory({.type = "truck"});
    Factory({.type = "taxi"});  // the vehicle spawner's: nothing here
    Start();
    Ticks(10);
    // The unknown row is met again on each of the ten ticks, and logging it each time would flood
    // the log.
    EXPECT_EQ(world.Log().Count("cur NPCType Not Found! NPCType is: truck"), 1);
    EXPECT_FALSE(world.Log().Contains("NPCType is: taxi"));
    EXPECT_TRUE(Live().empty());
}

TEST_F(SpawnTest, OnlyTheCurrentMapsRowsAreLoadedSortedByGroupInTableOrder) {
    Factory({.group = "1", .type = "resident", .rate = "50"});
    Factory({.group = "2", .type = "resident"});
    Factory({.type = "tourist"});
    Factory({.group = "1", .type = "resident", .rate = "100"});
    Factory({.group = "1", .type = "resident"}, "2");
    Factory({.group = "", .type = "manager", .region = "manager_area"});
    NPCManager& m = Start();
    auto ids = [](const std::vector<const RowData*>& rows) {
        std::vector<std::string> out;
        for (const RowData* r : rows) out.push_back(r->id);
        return out;
    };
    // Group "1" goes to the timed residents, group "2" to the room pre-fill, and tourists and
    // managers to the general list. Row 5 belongs to map "2" and appears in none of them.
    EXPECT_EQ(ids(m.curRefreshResidentList), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(ids(m.curFirstRefreshResidentList), (std::vector<std::string>{"2"}));
    EXPECT_EQ(ids(m.curSceneFactoryList), (std::vector<std::string>{"3", "6"}));
    EXPECT_EQ(m.factoryList.size(), 2u);
    // A second load lists each row once.
    Fire(GameEvents::Msg_LoadingMapFinish, {std::string("1")});
    EXPECT_EQ(ids(m.curRefreshResidentList), (std::vector<std::string>{"1", "4"}));
}

TEST_F(SpawnTest, WithoutAPopulationTableTheLoadIsLoggedAndNothingSpawns) {
    NPCManager& m = Start();
    // A missing table is reported at load, and the ticks that follow must cope with the empty
    // lists.
    EXPECT_TRUE(world.Log().Contains("Error! factoryList is null"));
    Ticks(4);
    EXPECT_TRUE(Live().empty());
    EXPECT_TRUE(m.curSceneFactoryList.empty());
}

// ---- Groups ----

TEST_F(SpawnTest, AGroupOfThreeHasAManAWomanBesideAndAChildOfTheFirstSexBehind) {
    NPCManager& m = Start();
    const RowData* stand = AIActionTable::GetActionRow("5001");
    engine::SceneObject* born = PointManager::GetMovePointTran("born_area", spawntest::kBorn);
    m.NewFormTheCompany(NewNPCType::resident, born, stand, NPCManager::GetRefreshNPCType("101&102&103#104"), true,
                        true, "");
    // Characters come in the order they were made, with the leader first. The member checks below
    // index into this order.
    const auto live = Live();
    ASSERT_EQ(live.size(), 3u);
    NewNPCBase* leader = live[0];
    EXPECT_TRUE(leader->npcGameState.IsLeader);
    EXPECT_EQ(leader->npcProperty.CurNpcAge, "1");
    EXPECT_EQ(leader->npcProperty.CurNpcSex, "1");
    EXPECT_EQ(leader->npcGameState.CurCompanyType, CompanyType::startCompany);
    EXPECT_FALSE(leader->npcData.LeaderTran);
    ASSERT_EQ(leader->GetMemberList().size(), 2u);
    // Expected age and sex of the two members: an adult woman, then a child. The child is expected
    // with the sex of the first code, "1" here, although the text also offers 104.
    const std::pair<const char*, const char*> looks[] = {{"1", "0"}, {"0", "1"}};
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        NewNPCBase* member = live[static_cast<size_t>(i)];
        // The leader is not in its own list, so member i stands at index i - 1.
        EXPECT_EQ(leader->GetMemberList()[static_cast<size_t>(i - 1)].Get(), member);
        EXPECT_FALSE(member->npcGameState.IsLeader);
        EXPECT_EQ(member->npcProperty.CurNpcAge, looks[i - 1].first);
        EXPECT_EQ(member->npcProperty.CurNpcSex, looks[i - 1].second);
        EXPECT_EQ(member->npcGameState.CurCompanyType, CompanyType::startCompany);
        EXPECT_EQ(member->npcData.LeaderTran.Get(), leader);
        EXPECT_TRUE(member->npcGameState.ResourceInCar);
        EXPECT_EQ(member->npcData.PeopleNum, 3);
        // The place is worked out from the leader's transform and the member's number. Both roots
        // hang under the same parent, so local positions can be compared; height is left out.
        const engine::Vector3 want = Commonmethod::GetInstance().GetMemberPos(&leader->transform(), i);
        const engine::Vector3 got = member->transform().LocalPosition();
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
    // Guards the comparison above, which would also pass if the computed place were the leader's
    // own.
    EXPECT_NE(live[1]->transform().LocalPosition(), leader->transform().LocalPosition());
}

TEST_F(SpawnTest, OneCodeGivesOneAdultOfItsSexWrongSizesAndUnknownCodesMakeNobody) {
    NPCManager& m = Start();
    const RowData* stand = AIActionTable::GetActionRow("5001");
    m.NewFormTheCompany(NewNPCType::tourist, nullptr, stand, NPCManager::GetRefreshNPCType("106"), false, true, "");
    ASSERT_EQ(Live().size(), 1u);
    NewNPCBase* woman = Live()[0];
    EXPECT_EQ(woman->npcProperty.CurNpcAge, "1");
    EXPECT_EQ(woman->npcProperty.CurNpcSex, "0");
    EXPECT_TRUE(woman->npcGameState.IsLeader);
    EXPECT_EQ(woman->npcData.PeopleNum, 1);

    // Groups have one to three people. Four codes are refused as a whole, not cut down to three.
    m.NewFormTheCompany(NewNPCType::tourist, nullptr, stand, NPCManager::GetRefreshNPCType("101&102&103&104"), false,
                        true, "");
    EXPECT_TRUE(world.Log().Contains("Error! roleTypeList.Count is wrong! roleTypeList.Count is: 4"));
    m.NewFormTheCompany(NewNPCType::tourist, nullptr, stand, NPCManager::GetRefreshNPCType("208"), false, true, "");
    EXPECT_TRUE(world.Log().Contains("Error! current rolytypestr not found rolytypestr : 208"));
    m.NewFormTheCompany(NewNPCType::tourist, nullptr, stand, {}, false, true, "");
    // Still just the woman from the first call: four codes, an unknown code and an empty list each
    // added nobody.
    EXPECT_EQ(Live().size(), 1u);
}

TEST_F(SpawnTest, RoleCodesMapToAgeAndSex) {
    // Each code gives age and then sex. "304" is known but sets neither, which reads "-1" twice,
    // while an unknown or empty code gives an empty list. Callers have to tell these two apart.
    const std::pair<const char*, std::vector<std::string>> codes[] = {
        {"101", {"1", "1"}}, {"102", {"1", "0"}}, {"103", {"0", "1"}}, {"104", {"0", "0"}},  {"105", {"1", "1"}},
        {"106", {"1", "0"}}, {"202", {"1", "1"}}, {"204", {"1", "0"}}, {"207", {"1", "1"}}, {"304", {"-1", "-1"}},
        {"209", {}},         {"", {}}};
    for (const auto& [code, pair] : codes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(NPCManager::GetNPCRoleType(code), pair);
    }
    // '#' alternatives are drawn uniformly.
    std::map<std::string, int> drawn;
    for (int i = 0; i < 400; ++i) {
        auto roles = NPCManager::GetRefreshNPCType("101&103#104");
        ASSERT_EQ(roles.size(), 2u);
        EXPECT_EQ(roles[0], (std::vector<std::string>{"1", "1"}));
        // Index 1 is the second person and the inner 1 the sex, so "1" means that 103 was drawn
        // and "0" that 104 was.
        ++drawn[roles[1][1]];
    }
    // About 200 of the 400 draws are expected for each alternative. The bound of 150 leaves room
    // for chance but catches a draw that favours one side.
    EXPECT_GT(drawn["1"], 150);
    EXPECT_GT(drawn["0"], 150);
}

// ---- Rooms filled at map load ----

// Pre-fill rows come in pairs per room capacity: the first whose condition holds.
void PrefillPairs(SpawnTest& t, const std::vector<std::string>& conditions) {
    // Rows 0 and 1 serve rooms for one, rows 2 and 3 rooms for two, rows 4 and 5 rooms for three.
    // The pair for a capacity c thus starts at 2 * (c - 1), which makes the order of the rows part
    // of the data's meaning.
    const char* roles[] = {"101", "102", "101&102", "101", "101&102&103", "101&102&104"};
    for (size_t i = 0; i < conditions.size(); ++i)
        t.Factory({.group = "2", .type = "resident", .roles = roles[i], .action = "5002", .condition = conditions[i]});
}

TEST_F(SpawnTest, HalfOfThreeReadyRoomsAreFilledByTheRowPairOfEachRoomsCapacity) {
    PrefillPairs(*this, {"never", "always", "always", "always", "never", "always"});
    Start();
    auto map = GlobalDataManater::Instance().GetCurMapData();
    EXPECT_EQ(map->GetReadyRoomNum(), 1);  // ceil(50% of 3)
    // Group size and the leader's sex for each room, if it is chosen. room_a skips its "never" row
    // and takes "102"; room_b takes the first row of its pair, "101&102"; room_c falls to its
    // second, "101&102&104".
    const std::map<std::string, std::pair<int, std::string>> want = {
        {"room_a", {1, "0"}},  // the second row of the pair: a woman
        {"room_b", {2, "1"}},
        {"room_c", {3, "1"}},
    };
    int filled = 0;
    for (const auto& [room, group] : want) {
        SCOPED_TRACE(room);
        std::vector<NewNPCBase*> in;
        for (NewNPCBase* npc : Live())
            if (npc->npcData.LiveRoomName == room) in.push_back(npc);
        // Two of the three rooms are filled, and which two is not fixed. An empty room must have
        // no guests, and the filled ones are counted and checked against the table.
        if (RegionOf(room)->IsEmpty) {
            EXPECT_TRUE(in.empty());
            continue;
        }
        ++filled;
        ASSERT_EQ(static_cast<int>(in.size()), group.first);
        EXPECT_EQ(in[0]->npcProperty.NewNpcType, NewNPCType::resident);
        EXPECT_EQ(in[0]->npcProperty.CurNpcSex, group.second);
        // At the room's luggage point, which is not held.
        engine::SceneObject* luggage = in[0]->npcData.StartPoint.Get();
        ASSERT_NE(luggage, nullptr);
        EXPECT_EQ(Record(luggage).regionName, room);
        EXPECT_FALSE(Record(luggage).useing);
        // Guests placed in a room have already arrived, so their group is in endCompany and not
        // walking behind its leader as a newly arrived one is.
        for (size_t i = 1; i < in.size(); ++i) EXPECT_EQ(in[i]->npcGameState.CurCompanyType, CompanyType::endCompany);
        if (in.size() > 1) {
            EXPECT_EQ(in[0]->npcGameState.CurCompanyType, CompanyType::endCompany);
        }
    }
    EXPECT_EQ(filled, 2);
    EXPECT_TRUE(Leaders().size() == 2u);
}

TEST_F(SpawnTest, ARoomWhosePairHoldsNeitherIsDroppedAndTheAttemptStillCounts) {
    deploy = "100";
    PrefillPairs(*this, {"always", "always", "always", "always", "never", "never"});
    // A room for four would need a pair starting at row 6, but the six rows end at 5. It has to be
    // skipped with an error and not read past the end.
    Region("room_d", "2", "", "4");
    Points("room_d", spawntest::kLuggage, {{40, 0, 0}});
    Start();
    // Every room is tried; a room of three beds has no holding row, one of four has no rows.
    EXPECT_FALSE(RegionOf("room_a")->IsEmpty);
    EXPECT_FALSE(RegionOf("room_b")->IsEmpty);
    EXPECT_TRUE(RegionOf("room_c")->IsEmpty);
    EXPECT_TRUE(RegionOf("room_d")->IsEmpty);
    EXPECT_TRUE(world.Log().Contains("Error! no room pre-fill row 6 for a room of 4"));
    // A failed room is not replaced by another, and all four are tried here, so just the rooms for
    // one and two get a group.
    EXPECT_EQ(Leaders().size(), 2u);
}

struct DeployCase {
    const char* deploy;
    int rooms;  // filled of 3
};
void PrintTo(const DeployCase& c, std::ostream* os) { *os << c.deploy; }
class PrefillShare : public SpawnTest, public ::testing::WithParamInterface<DeployCase> {};

TEST_P(PrefillShare, TheShareOfReadyRoomsIsRoundedUp) {
    deploy = GetParam().deploy;
    PrefillPairs(*this, {"always", "always", "always", "always", "always", "always"});
    Start();
    // The map reports the rooms still ready, so the filled ones are the difference from its three.
    EXPECT_EQ(3 - GlobalDataManater::Instance().GetCurMapData()->GetReadyRoomNum(), GetParam().rooms);
    // The error must appear exactly when the share comes to no room, and stay away otherwise.
    EXPECT_EQ(world.Log().Contains("Error! curRefreshRoomNum is zero!"), GetParam().rooms == 0);
}

INSTANTIATE_TEST_SUITE_P(Deploy, PrefillShare,
                         ::testing::Values(DeployCase{"50", 2}, DeployCase{"0", 0}, DeployCase{"10", 1},
                                           DeployCase{"100", 3}, DeployCase{"66.7", 3}, DeployCase{"none", 0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
