// The population manager's staff: walking staff follow the hired counts (last in, first out,
// through the leave step), staged first steps, the manager and the general managers, the nudge
// to a queue's head, the way points added after a build with one debounced announcement, and
// the map start in which the scene driver's staff counts find the rows loaded.
#include <gtest/gtest.h>

#include "characters/AIActionTable.h"
#include "core/GameManager.h"
#include "support/BusRecorder.h"
#include "tests/characters/SpawnFixture.h"

namespace {

using spawntest::SpawnTest;

// Adds staff helpers to the spawn fixture. A test writes its factory rows, calls Start, then
// drives hiring by messages on the bus and reads the result from the region's staff list or the
// live NPCs.
class StaffTest : public SpawnTest {
public:
    // The tests call this before Start. The action text is either one step number or a staged list
    // such as "2001_3#2002_2"; the condition decides whether the row may be used at all.
    void BarRow(const std::string& action = "2001", const std::string& condition = "always") {
        Factory({.type = "bartender", .region = "bar", .roles = "206", .action = action, .condition = condition});
    }
    // The count is the total the region should have, not a number to add: Hire("bar", 3) followed
    // by Hire("bar", 1) leaves one employee.
    static void Hire(const std::string& region, int count) {
        Fire(GameEvents::Msg_updateEmployNum, {region, count, 0, 0});
    }
    // The first step of each listed employee, told by the point type it was placed on: the
    // steps 2001 and 2002 use staff and stand points.
    static std::vector<std::string> FirstStepsOf(const std::string& region) {
        std::vector<std::string> out;
        // The lookup can return null; the answer is then an empty vector. Otherwise the result
        // keeps the list's order, which is the order of hiring.
        if (Area::StaffList* list = Area::GetInstance().GetemployeeListByRegionName(region))
            for (const auto& s : *list) {
                engine::SceneObject* point = s.Get()->npcData.StartPoint.Get();
                // Type 0 stands for an employee that has no start point.
                const int type = point ? point->GetComponent<PointRecord>()->pointType : 0;
                out.push_back(type == spawntest::kStaff ? "2001" : type == spawntest::kStand ? "2002" : "?");
            }
        return out;
    }
};

// A waiting guest whose next step is only counted.
class WaitingGuest : public NewNPCBase {
public:
    int actions = 0;
    // Counts instead of acting, so the guest stays at the queue's head and its step rows can still
    // be read as the manager left them.
    void Action() override { ++actions; }
};

// ---- Staff count follows hiring ----

struct CountCase {
    const char* what;
    // shown is the count of the first hire and hired the count of the second, which the test
    // judges.
    int shown, hired;
    std::vector<int> kept;  // indexes of the first staff that stay
};
// GoogleTest finds this by argument-dependent lookup and prints the sentence in a failure instead
// of the raw bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.what; }
class StaffCount : public StaffTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(StaffCount, TheListFollowsTheHiredCountDismissingFromTheEnd) {
    const CountCase& c = GetParam();
    BarRow();
    Start();
    Hire("bar", c.shown);
    const auto before = Staff("bar");
    ASSERT_EQ(static_cast<int>(before.size()), c.shown);
    // Collected before the second hire, because dismissed employees drop out of the staff list
    // while their flags, step and start point still have to be checked.
    std::vector<NewNPCBase*> made = OfKind(NewNPCType::bartender);
    Hire("bar", c.hired);
    const auto after = Staff("bar");
    std::vector<std::string> kept;
    for (int i : c.kept) kept.push_back(before[static_cast<size_t>(i)]);
    // Growth must leave the earlier staff in place at the front: for 2 to 5 the list has five
    // names and its first two equal the old list. The kept indexes are not used on this path.
    if (c.hired > c.shown) {
        EXPECT_EQ(static_cast<int>(after.size()), c.hired);
        EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + c.shown), before);
        return;
    }
    // Names are compared in order, so a dismissal from the front or a reshuffle fails even when
    // the count is right.
    EXPECT_EQ(after, kept);
    // For 3 to 1 only index 0 is kept: that employee is not fired and still holds its point, while
    // the other two have IsFire set, are on step 1100 and have released their points. For 3 to 0
    // nobody is touched, so a count of zero dismisses no one.
    for (NewNPCBase* npc : made) {
        const bool stays = std::find(kept.begin(), kept.end(), npc->gameObject().Name()) != kept.end();
        SCOPED_TRACE(npc->gameObject().Name());
        EXPECT_EQ(npc->npcGameState.IsFire, !stays);
        EXPECT_EQ(Step(npc) == "1100", !stays);
        ASSERT_NE(npc->npcData.StartPoint.Get(), nullptr);
        // A dismissed employee still refers to its start point; what changes is that the point is
        // no longer marked as taken.
        EXPECT_EQ(Record(npc->npcData.StartPoint.Get()).useing, stays);
    }
}

// The names are built from the index because GoogleTest accepts only letters, digits and
// underscores there, which the sentences in the cases would break.
INSTANTIATE_TEST_SUITE_P(Counts, StaffCount,
                         ::testing::Values(CountCase{"3 to 1 sends away the third and the second", 3, 1, {0}},
                                           CountCase{"3 to 0 keeps all three", 3, 0, {0, 1, 2}},
                                           CountCase{"3 to 3 changes nothing", 3, 3, {0, 1, 2}},
                                           CountCase{"2 to 5 adds three", 2, 5, {}},
                                           CountCase{"1 to 0 keeps the one", 1, 0, {0}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(StaffTest, NewStaffStandOnTheFirstFreeStaffPointsWhichTheyHold) {
    BarRow();
    Start();
    Hire("bar", 3);
    const auto staff = OfKind(NewNPCType::bartender);
    ASSERT_EQ(staff.size(), 3u);
    for (size_t i = 0; i < staff.size(); ++i) {
        SCOPED_TRACE(i);
        engine::SceneObject* point = staff[i]->npcData.StartPoint.Get();
        ASSERT_NE(point, nullptr);
        // The points must be handed out in their stored order: employee 0 stands at x 1, employee
        // 1 at x 2 and employee 2 at x 3.
        EXPECT_FLOAT_EQ(point->transform().LocalPosition().x, static_cast<float>(i + 1));
        EXPECT_TRUE(Record(point).useing);
        EXPECT_EQ(staff[i]->npcProperty.CurNpcAge, "1");
        EXPECT_EQ(staff[i]->npcProperty.CurNpcSex, "1");
        EXPECT_EQ(staff[i]->npcData.PeopleNum, 1);
        EXPECT_TRUE(staff[i]->npcGameState.IsLeader);
    }
}

TEST_F(StaffTest, ADismissedEmployeeGivesBackItsStartPointAndThePointItWalkedTo) {
    BarRow();
    Start();
    Hire("bar", 2);
    const auto staff = OfKind(NewNPCType::bartender);
    ASSERT_EQ(staff.size(), 2u);
    // Each has walked on to a point of its own.
    std::vector<engine::SceneObject*> walkedTo;
    for (NewNPCBase* npc : staff) {
        // Takes a further free staff point and marks it as used, just as a walking employee would
        // hold its destination.
        engine::SceneObject* to = PointManager::GetMovePointTran("bar", spawntest::kStaff, true, false);
        ASSERT_NE(to, nullptr);
        // Set by hand in place of a real walk. A dismissal has to release this point as well as
        // StartPoint, or the region would slowly run out of free points.
        npc->npcData.EndPoint = to;
        walkedTo.push_back(to);
    }
    Hire("bar", 1);
    EXPECT_TRUE(Record(staff[0]->npcData.StartPoint.Get()).useing);
    EXPECT_TRUE(Record(walkedTo[0]).useing);
    EXPECT_FALSE(Record(staff[1]->npcData.StartPoint.Get()).useing);
    EXPECT_FALSE(Record(walkedTo[1]).useing);
    // Four points were held, two start points and two destinations. Sending the second employee
    // away frees two, which leaves the first one's pair.
    EXPECT_EQ(PointManager::GetOccupiedPointNum("bar", spawntest::kStaff), 2);
}

TEST_F(StaffTest, StaffOnASharedPointTypeShareItWithoutHoldingIt) {
    Factory({.type = "waiter", .region = "lobby", .roles = "204", .action = "2101"});
    Start();
    Hire("lobby", 2);
    const auto staff = OfKind(NewNPCType::waiter);
    ASSERT_EQ(staff.size(), 2u);
    // Both employees get the very same point, and it stays unmarked, so one waiter does not block
    // the next.
    EXPECT_EQ(staff[0]->npcData.StartPoint.Get(), staff[1]->npcData.StartPoint.Get());
    EXPECT_FALSE(Record(staff[0]->npcData.StartPoint.Get()).useing);
    EXPECT_EQ(staff[0]->npcProperty.CurNpcSex, "0");
}

struct RefusalCase {
    const char* what;
    // Runs on the test object before Start, so each case can set up the rows and regions that are
    // in force when the map loads.
    std::function<void(StaffTest&)> arrange;
    const char* log;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }
class StaffRefusal : public StaffTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(StaffRefusal, NobodyIsAddedAndTheRefusalIsLogged) {
    GetParam().arrange(*this);
    Start();
    Hire("bar", 3);
    // The list and the live NPCs are both checked, since a refused employee could otherwise be
    // created without being listed.
    EXPECT_TRUE(Staff("bar").empty());
    EXPECT_TRUE(Live().empty());
    EXPECT_TRUE(world.Log().Contains(GetParam().log)) << GetParam().log;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, StaffRefusal,
    ::testing::Values(
        RefusalCase{"an empty condition finds no condition row", [](StaffTest& t) { t.BarRow("2001", ""); },
                    "Error! rowData is null ConditionID is : "},
        RefusalCase{"the condition does not hold", [](StaffTest& t) { t.BarRow("2001", "never"); },
                    "does not hold"},
        RefusalCase{"the step names no row", [](StaffTest& t) { t.BarRow("9999"); }, "names no action row 9999"},
        RefusalCase{"a kind the map has no region for",
                    [](StaffTest& t) {
                        // The row is for the bar, but its kind is skicoach, and no region on this
                        // map has that staff type. The region is therefore looked up by kind too.
                        t.Factory({.type = "skicoach", .region = "bar", .roles = "207", .action = "2001"});
                    },
                    "no region on this map for the staff kind skicoach"},
        RefusalCase{"a region whose staff type is no kind",
                    [](StaffTest& t) {
                        // The extra region has staff type porter, so the search for a region
                        // succeeds and the refusal comes from the later step that turns the type
                        // into an NPC kind.
                        t.Region("desk", "1", "porter");
                        t.Factory({.type = "porter", .region = "bar", .roles = "206", .action = "2001"});
                    },
                    "Error! npcType is none!"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(StaffTest, APointTakenForStaffThatCannotBeMadeIsGivenBack) {
    Factory({.type = "bartender", .region = "bar", .roles = "302", .action = "2001"});  // no body fits
    Start();
    Hire("bar", 2);
    EXPECT_TRUE(Staff("bar").empty());
    EXPECT_TRUE(world.Log().Contains("Error! npcName is null"));
    // The point is picked before the body is found to be missing. A count of 0 after two requested
    // hires shows it was released on that failure path.
    EXPECT_EQ(PointManager::GetOccupiedPointNum("bar", spawntest::kStaff), 0);
}

TEST_F(StaffTest, AnUnbuiltRegionGetsNoStaff) {
    BarRow();
    Start();
    RegionOf("bar")->IsBuilded = false;
    Hire("bar", 2);
    EXPECT_TRUE(Staff("bar").empty());
    RegionOf("bar")->IsBuilded = true;
    // The same count works the second time because it is compared with the staff actually listed,
    // still none, and not with the last count received.
    Hire("bar", 2);
    EXPECT_EQ(Staff("bar").size(), 2u);
}

TEST_F(StaffTest, AreasSharingAStaffKindEachHireAgainstTheirOwnBuild) {
    // The lobby is the first area of staff type "waiter"; the desk's waiters are hired for the
    // desk, whatever the lobby's state.
    Region("desk", "1", "waiter");
    // The desk needs points and a step of its own, so that its waiters do not depend on anything
    // belonging to the lobby.
    Points("desk", spawntest::kStaff, {{40, 0, 0}, {41, 0, 0}});
    Stand("2102", "desk", spawntest::kStaff);
    Factory({.type = "waiter", .region = "lobby", .roles = "203", .action = "2101"});
    Factory({.type = "waiter", .region = "desk", .roles = "203", .action = "2102"});
    Start();
    RegionOf("lobby")->IsBuilded = false;
    // The lobby is unbuilt and the desk built. If the built check went by the first region of kind
    // waiter, these two would be refused.
    Hire("desk", 2);
    EXPECT_EQ(Staff("desk").size(), 2u);
    Hire("lobby", 1);
    EXPECT_TRUE(Staff("lobby").empty());
    EXPECT_TRUE(world.Log().Contains("lobby is not built"));
    RegionOf("lobby")->IsBuilded = true;
    RegionOf("desk")->IsBuilded = false;
    Hire("lobby", 1);
    // The states are now swapped: the lobby gets its one waiter, and the desk stays at two instead
    // of growing to three.
    Hire("desk", 3);
    EXPECT_EQ(Staff("lobby").size(), 1u);
    EXPECT_EQ(Staff("desk").size(), 2u);
    EXPECT_TRUE(world.Log().Contains("desk is not built"));
}

TEST_F(StaffTest, AStagedFirstStepGoesByTheNumberOfStaffAlreadyListed) {
    BarRow("2001_3#2002_2");
    Start();
    Hire("bar", 5);
    // With 0, 1 or 2 already listed the step is 2001; with 3 or 4 it is 2002. The number is read
    // again for each employee, so one message can cross from one stage to the next.
    EXPECT_EQ(FirstStepsOf("bar"), (std::vector<std::string>{"2001", "2001", "2001", "2002", "2002"}));
}

TEST_F(StaffTest, AStageWhoseThresholdEqualsTheOneBeforeNeverApplies) {
    BarRow("2001_2#2002_2#2003_2");
    Start();
    Hire("bar", 6);
    // Six are asked for, but only four arrive: two on 2001 and two on 2002. With four listed no
    // stage fits any more, 2003 is never reached, and the shortfall is logged.
    EXPECT_EQ(FirstStepsOf("bar"), (std::vector<std::string>{"2001", "2001", "2002", "2002"}));
    EXPECT_TRUE(world.Log().Contains("no stage of staff row"));
    // Sending some away and hiring again restarts from the stage the list is at.
    Hire("bar", 3);
    // Three are left, on 2001, 2001 and 2002. The one hired back is again the fourth, so it gets
    // 2002.
    Hire("bar", 4);
    EXPECT_EQ(FirstStepsOf("bar"), (std::vector<std::string>{"2001", "2001", "2002", "2002"}));
}

TEST_F(StaffTest, TheHeadOfTheRegionsQueueActsAgainAfterEveryChangeExceptOnTheSkiSlope) {
    BarRow();
    Region("ski_resort", "1", "skicoach");
    Points("ski_resort", spawntest::kStaff, {{50, 0, 0}});
    Stand("2201", "ski_resort", spawntest::kStaff);
    Factory({.type = "skicoach", .region = "ski_resort", .roles = "207", .action = "2201"});
    Start();
    const RowData* waiting = AIActionTable::GetActionRow("5001");
    const RowData* before = AIActionTable::GetActionRow("5002");
    auto& guest = engine::SceneObject::Create("guest").AddComponent<WaitingGuest>();
    // The guest is on step 5001 and came from 5002. The nudge has to put the earlier row back as
    // the current one before calling Action, so that the guest goes through its choice again.
    guest.npcData.CurActionRowData = waiting;
    guest.npcData.LastActionRowData = before;
    auto& skier = engine::SceneObject::Create("skier").AddComponent<WaitingGuest>();
    Area::GetInstance().GetAreaQueueListByRegionName("bar").emplace_back(&guest);
    Area::GetInstance().GetAreaQueueListByRegionName("ski_resort").emplace_back(&skier);
    // Two employees are added by one message, yet the guest acts once: the nudge goes with the
    // message, not with each employee.
    Hire("bar", 2);
    EXPECT_EQ(guest.actions, 1);
    EXPECT_EQ(guest.npcData.CurActionRowData, before);
    Hire("bar", 1);
    EXPECT_EQ(guest.actions, 2);
    // The list already has one employee, so nothing changes and the head of the queue is left
    // alone.
    Hire("bar", 1);  // no change
    EXPECT_EQ(guest.actions, 2);
    Hire("ski_resort", 1);
    EXPECT_EQ(Staff("ski_resort").size(), 1u);
    // The coach was hired, so the missing nudge comes from the exception for this region and not
    // from a refused hire.
    EXPECT_EQ(skier.actions, 0);
}

TEST_F(StaffTest, ACountOfTheWrongTypeIsLoggedAndTheMessageStillReachesLaterReceivers) {
    BarRow();
    Start();
    // Subscribed after the manager, so it sees a message only if the manager lets it pass on, even
    // when the arguments were rejected.
    testsupport::BusRecorder later({GameEvents::Msg_updateEmployNum});
    // The region is wrapped as std::string because a bare literal would be stored in std::any as a
    // char pointer. That leaves the count, a double instead of an int, as the wrong part.
    Fire(GameEvents::Msg_updateEmployNum, {std::string("bar"), 2.0});
    Fire(GameEvents::Msg_updateEmployNum, {std::string("bar")});
    EXPECT_EQ(later.Count(GameEvents::Msg_updateEmployNum), 2u);
    // A wrong type and a missing count give the same log line, hence two entries.
    EXPECT_EQ(world.Log().Count("Msg_updateEmployNum needs a region name and a staff count"), 2u);
    EXPECT_TRUE(Staff("bar").empty());
    Hire("", 2);
    EXPECT_TRUE(Live().empty());
}

// ---- The manager and the general managers ----

TEST_F(StaffTest, EachSpecialStaffMessageMakesOneManagerOnTheNextFreePoint) {
    Factory({.type = "manager", .region = "manager_area", .roles = "202", .action = "2040"});
    Factory({.type = "buildmanager", .region = "manager_area1", .roles = "202", .action = "2040"});
    Start();
    Fire(GameEvents::Msg_SpecialEmploy, {std::string("manager_area")});
    // A repeated message is not treated as a duplicate: it makes a second manager.
    Fire(GameEvents::Msg_SpecialEmploy, {std::string("manager_area")});
    Fire(GameEvents::Msg_SpecialEmploy, {std::string("manager_area1")});
    ASSERT_EQ(OfKind(NewNPCType::manager).size(), 2u);
    ASSERT_EQ(OfKind(NewNPCType::buildmanager).size(), 1u);
    // The staff of "manager_area1" are listed under "manager_area" as well: two managers and one
    // build manager make three.
    EXPECT_EQ(Staff("manager_area").size(), 3u);
    const auto managers = OfKind(NewNPCType::manager);
    // The first free point is at z 9 and the next at z 8, so each manager takes a point the one
    // before it does not hold.
    EXPECT_FLOAT_EQ(managers[0]->npcData.StartPoint.Get()->transform().LocalPosition().z, 9);
    EXPECT_FLOAT_EQ(managers[1]->npcData.StartPoint.Get()->transform().LocalPosition().z, 8);
    // No free point is left: the third starts at the origin of "NPCParent".
    EXPECT_EQ(OfKind(NewNPCType::buildmanager)[0]->npcData.StartPoint.Get(), nullptr);
    for (NewNPCBase* npc : Live()) EXPECT_EQ(npc->npcProperty.CurNpcSex, "1");
}

TEST_F(StaffTest, SpecialStaffRefusalsAreLogged) {
    Factory({.type = "porter", .region = "storeroom", .roles = "202", .action = "2040"});
    Factory({.type = "manager", .region = "manager_area", .roles = "202", .action = "9999"});
    Start();
    const std::pair<std::vector<std::any>, const char*> cases[] = {
        {{std::string("")}, "Error! regionName is null"},
        {{}, "Error! regionName is null"},
        {{std::string("manager_area9")}, "Error! factoryRowData is null"},
        {{std::string("storeroom")}, "Error! npcType is none!"},
        {{std::string("manager_area")}, "names no action row 9999"},
    };
    for (const auto& [args, log] : cases) {
        SCOPED_TRACE(log);
        // Cleared for each case because the first two expect the same text; without this the
        // second would pass on the first one's entry.
        world.Log().Clear();
        Fire(GameEvents::Msg_SpecialEmploy, args);
        EXPECT_TRUE(world.Log().Contains(log));
    }
    EXPECT_TRUE(Live().empty());
}

TEST_F(StaffTest, AGeneralManagerRowMakesTheManagerAndEachOwnedGeneralManagerOnEveryTick) {
    // Its condition never holds, so this row makes nobody and the live NPCs counted below are all
    // managers.
    Factory({.group = "1", .type = "resident", .condition = "never", .rate = "100"});
    Factory({.type = "manager", .roles = "202", .action = "2040"});
    // Ids 1 and 3 are owned and 2 is not, so one tick makes three NPCs: the manager and two
    // general managers.
    GlobalDataManater::Instance().m_dicManagerData = std::map<int, bool>{{1, true}, {2, false}, {3, true}};
    Start();
    Ticks(1);
    std::vector<NewNPCType> kinds;
    for (NewNPCBase* npc : Live()) kinds.push_back(npc->npcProperty.NewNpcType);
    EXPECT_EQ(kinds, (std::vector<NewNPCType>{NewNPCType::manager, NewNPCType::buildmanager,
                                              NewNPCType::earningsmanager}));
    for (NewNPCBase* npc : Live()) EXPECT_EQ(npc->npcData.StartPoint.Get()->GetComponent<PointRecord>()->regionName,
                                             "manager_area");
    // Not entered in any staff list, and made again on the next tick: the rows keep them off.
    EXPECT_TRUE(Staff("manager_area").empty());
    Ticks(1);
    // Three from the first tick and three from the second; nothing limits the repeat except the
    // row's own condition.
    EXPECT_EQ(Live().size(), 6u);
}

TEST_F(StaffTest, AGeneralStaffRowBringsTheRegionsDayCountOneASecond) {
    Factory({.group = "1", .type = "resident", .condition = "never", .rate = "100"});
    Factory({.type = "bartender", .roles = "206", .action = "2001", .condition = "switch"});
    Start();
    RegionOf("bar")->m_dayEmployeeNum = 3;
    Ticks(1);
    // The condition is switched off after one tick, so later ticks do not start the row again,
    // while the arrivals already under way continue.
    Switch(false);
    // One bartender is there after 0.25 seconds, two after 1.25 and three after 2.25. The further
    // three seconds show that the routine stops at the day count.
    world.Seconds(0.25);
    EXPECT_EQ(OfKind(NewNPCType::bartender).size(), 1u);
    world.Seconds(1.0);
    EXPECT_EQ(OfKind(NewNPCType::bartender).size(), 2u);
    world.Seconds(1.0);
    EXPECT_EQ(OfKind(NewNPCType::bartender).size(), 3u);
    world.Seconds(3.0);
    EXPECT_EQ(OfKind(NewNPCType::bartender).size(), 3u);
    EXPECT_TRUE(Staff("bar").empty());
    // At random free points of the step's type, which they do not hold.
    for (NewNPCBase* npc : OfKind(NewNPCType::bartender)) EXPECT_FALSE(Record(npc->npcData.StartPoint.Get()).useing);
}

// ---- Way points after a build ----

TEST_F(StaffTest, BuildMessagesAddWayPointsAndAnnounceOnlyTheLastRegionAfterAWait) {
    Start();
    testsupport::BusRecorder bus({GameEvents::Msg_UpdateParkNum, GameEvents::Msg_ChangePointEvent});
    Open("garden");
    // Added once the manager has started, so the new point is unknown to PointManager until the
    // build message is handled.
    Points("garden", spawntest::kStaff, {{70, 0, 0}});
    Fire(GameEvents::Msg_BuildRegion, {std::string("120"), 1, std::string("garden")});
    // The second message arrives before the wait is over and starts it afresh, so at 0.125 seconds
    // nothing has been sent. The times are sums of powers of two and add up without rounding.
    world.Seconds(0.0625);
    Fire(GameEvents::Msg_BuildRegion, {std::string("121"), 1, std::string("bar")});
    world.Seconds(0.0625);
    EXPECT_TRUE(bus.entries.empty());
    EXPECT_EQ(PointManager::GetRoomTransformMovePoints("garden"), nullptr);
    world.Seconds(0.0625);
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{GameEvents::Msg_UpdateParkNum, GameEvents::Msg_ChangePointEvent}));
    // Only the last region is named in the announcement, yet the garden's point was added too: the
    // regions are collected while the announcements are merged.
    EXPECT_EQ(std::any_cast<std::string>(bus.Last(GameEvents::Msg_ChangePointEvent)->args.at(0)), "bar");
    ASSERT_NE(PointManager::GetRoomTransformMovePoints("garden"), nullptr);
    EXPECT_EQ(PointManager::GetRoomTransformMovePoints("garden")->size(), 1u);
    // A longer wait brings no second pair of messages, so the merged announcement is sent once.
    world.Seconds(1);
    EXPECT_EQ(bus.entries.size(), 2u);
}

TEST_F(StaffTest, OnlyABuildOrAFacilityAtLevelZeroOrOneCounts) {
    Start();
    testsupport::BusRecorder bus({GameEvents::Msg_ChangePointEvent});
    // Six messages in turn: level 2 is too high, the next lacks its region, and 5 is refused for a
    // build. Levels 1 and 0 with a region count. The 1.0 is a double, so it is logged and ignored.
    const std::pair<const char*, std::vector<std::any>> cases[] = {
        {GameEvents::Msg_ModelUpgrade, {std::string("9"), 2, std::string("bar")}},
        {GameEvents::Msg_ModelUpgrade, {std::string("9"), 1}},
        {GameEvents::Msg_BuildRegion, {std::string("9"), 5, std::string("bar")}},
        {GameEvents::Msg_ModelUpgrade, {std::string("9"), 1, std::string("bar")}},
        {GameEvents::Msg_ModelUpgrade, {std::string("9"), 0, std::string("lobby")}},
        {GameEvents::Msg_ModelUpgrade, {std::string("9"), 1.0, std::string("lobby")}},
    };
    std::vector<size_t> counts;
    for (const auto& [msg, args] : cases) {
        Fire(msg, args);
        // Longer than the debounce wait, so each case has made its announcement, if it makes one,
        // before the next message is sent.
        world.Seconds(0.25);
        counts.push_back(bus.entries.size());
    }
    // Running totals: the fourth and fifth messages add one each, and the last adds none.
    EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 0, 1, 2, 2}));
    EXPECT_TRUE(world.Log().Contains("a build message needs a whole number and a region name"));
}

TEST_F(StaffTest, TheWayPointAndArrivalRoutinesEndWithTheManager) {
    Factory({.group = "1", .type = "resident", .condition = "never", .rate = "100"});
    Factory({.type = "bartender", .roles = "206", .action = "2001", .condition = "switch"});
    NPCManager& m = Start();
    RegionOf("bar")->m_dayEmployeeNum = 3;
    testsupport::BusRecorder bus({GameEvents::Msg_ChangePointEvent});
    Ticks(1);
    Switch(false);
    Fire(GameEvents::Msg_BuildRegion, {std::string("121"), 1, std::string("bar")});
    // Short enough that the announcement is still pending and only one of the three bartenders has
    // arrived, so both routines are cut off midway.
    world.Seconds(0.03125);
    const size_t made = Live().size();
    engine::SceneObject::Destroy(&m.gameObject());
    world.Seconds(3);
    EXPECT_TRUE(bus.entries.empty());
    EXPECT_EQ(made, 1u);
    int bartenders = 0;
    // Runs at most once: the loop form serves as a null check, and the step expression ends it.
    // The NPCs are counted in the scene because the manager is gone by then.
    for (engine::SceneObject* parent = engine::SceneObject::Find("NPCParent"); parent; parent = nullptr)
        for (const auto& child : parent->Children()) bartenders += child->GetComponent<NewNPCBase>() != nullptr;
    // Three seconds would have been enough for the other two bartenders, so an equal count shows
    // that the arrivals stopped with the manager.
    EXPECT_EQ(static_cast<size_t>(bartenders), made);
}

// ---- Subscriptions and the map start ----

TEST_F(StaffTest, TheManagerListensToItsSixteenMessagesFromCreationUntilDestroyedAndConsumesNone) {
    // The argument false leaves out the map start, so the subscriptions must come from creating
    // the manager and not from loading a map.
    NPCManager& m = Start(false);
    auto& bus = MsgDispatcher::GetInstance();
    EXPECT_EQ(NPCManager::SubscribedMessages().size(), 16u);
    for (const std::string& msg : NPCManager::SubscribedMessages()) EXPECT_TRUE(bus.Check(msg, &m)) << msg;
    EXPECT_TRUE(bus.Check(GameEvents::Msg_QueueOverTimeEvent, &Area::GetInstance()));
    // Registered after the manager, so its two entries show that the manager passes both messages
    // on.
    testsupport::BusRecorder after({GameEvents::Msg_SpecialEmploy, GameEvents::Msg_TutorialFinish});
    Fire(GameEvents::Msg_SpecialEmploy, {std::string("manager_area")});
    Fire(GameEvents::Msg_TutorialFinish);
    EXPECT_EQ(after.entries.size(), 2u);
    engine::SceneObject::Destroy(&m.gameObject());
    world.Step(1);
    for (const std::string& msg : NPCManager::SubscribedMessages()) EXPECT_FALSE(bus.Check(msg, &m)) << msg;
    // Area's own subscription is tied to the manager's lifetime and has to end with it.
    EXPECT_FALSE(bus.Check(GameEvents::Msg_QueueOverTimeEvent, &Area::GetInstance()));
}

TEST_F(StaffTest, AtMapStartTheSceneDriversStaffCountsFindTheRowsLoaded) {
    BarRow();
    Factory({.type = "manager", .region = "manager_area", .roles = "202", .action = "2040"});
    // The scene driver is made first but subscribes only on its first frame; the manager
    // subscribes when it is made.
    engine::SceneObject::Create("GameManager").AddComponent<GameManager>();
    Start(false);
    // Gives the scene driver its first frame, in which it subscribes. The manager is then ahead of
    // it on the bus and loads its rows before the driver reacts to the same message.
    world.Step(1);
    RegionOf("bar")->m_dayEmployeeNum = 2;
    Fire(GameEvents::Msg_LoadingMapFinish, {std::string("1")});
    world.Step(1);
    // The test sends no staff count itself: the two bartenders come from the day count through the
    // scene driver, and so does the request for the manager. If the rows were loaded later, both
    // lists would stay empty.
    EXPECT_EQ(Staff("bar").size(), 2u);
    EXPECT_EQ(OfKind(NewNPCType::manager).size(), 1u);
}

}  // namespace
