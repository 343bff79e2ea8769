// The step machine of persons: the first and the later rows, the action types, the end rules,
// the alarms, the messages, and that every row starts once per character even when a step
// starts the next one from inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "characters/AIActionMessage.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "support/BusRecorder.h"
#include "tests/characters/NPCActionFixture.h"

namespace {

using npcactiontest::Person;
using testsupport::BusRecorder;

// Runs persons through small behaviour tables and checks the row, flags, held points, queues and
// messages each row leaves behind. A test writes its rows with Step, calls Map to put table and
// map in place, then makes persons and starts them with Enter. Where state must be preset, it
// calls Init, sets the row by hand and uses FirstAction to run that row, or Action to move on to
// the row named in nextAction1. Area lists, points and the message bus are shared by all persons
// of a test, so loops over cases reset them.
class StepTest : public npcactiontest::NPCActionTest {};

TEST_F(StepTest, EntranceSetsUpSubscribesAndStartsTheFirstRow) {
    // The part of the nextAction1 cell after the underscore is the id of the row to go to, so
    // "0_2" leads to row 2.
    Step("1", {{"action_type", "1"}, {"area_id", "front_desk"}, {"targetPoint_type", "22"}, {"end_type", "2"},
               {"nextAction1", "0_2"}});
    Step("2", {{"action_type", "11"}, {"area_id", "front_desk"}});
    Map();
    Person& guest = Make("resident1");
    Person& cleaner = Make("cleaner1", NewNPCType::cleaner);
    Person& nobody = Make("none1", NewNPCType::none);
    Person& window = Make("manager1", NewNPCType::manager);
    // The flag has to be set before Enter, because the entrance decides there whether the figure
    // subscribes and runs a row.
    window.npcGameState.IsUIWindowManager = true;
    for (Person* p : {&guest, &cleaner, &nobody, &window}) Enter(*p, "2");
    // Read as bits, 81 is 64+16+1 and 49 is 32+16+1: the two masks share two areas and differ in
    // one. A person without a kind is logged as an error but still gets the guest's mask.
    EXPECT_EQ(guest.npcGameComponent.navMeshAgent->areaMask, 81);
    EXPECT_EQ(cleaner.npcGameComponent.navMeshAgent->areaMask, 49);
    EXPECT_EQ(nobody.npcGameComponent.navMeshAgent->areaMask, 81);
    EXPECT_TRUE(world.Log().Contains("Error! curNpcType is null"));
    auto& bus = MsgDispatcher::GetInstance();
    for (const char* msg : {GameEvents::Msg_CanEnterOrLeaveVehicle, GameEvents::Msg_ClearFinish,
                            GameEvents::Msg_ArrivalTime, GameEvents::Msg_ChangePointEvent}) {
        EXPECT_TRUE(bus.Check(msg, &guest)) << msg;
        EXPECT_FALSE(bus.Check(msg, &window)) << msg;
    }
    // This message is not part of the entrance. A person subscribes to it when a row starts that
    // waits for an event, as the end rule tests show.
    EXPECT_FALSE(bus.Check(GameEvents::Msg_AIActionEvent, &guest));
    // A window figure runs no row.
    EXPECT_EQ(guest.starts, (std::vector<std::string>{"2"}));
    EXPECT_TRUE(window.starts.empty());

    // A walk to the first free check-in point; on arrival the next row. A first row gives back
    // the point its walk has just taken (so the tables start nobody on a walk to a held point).
    Person& walker = Make("resident9");
    Enter(walker, "1");
    // The target is the front entry of the list for type 22, which shows that free points are
    // taken in list order.
    EXPECT_EQ(walker.npcData.EndPoint.Get(), PointManager::GetAllMovePointTran("front_desk", 22)->front());
    EXPECT_EQ(Held("front_desk", 22), 0);
    // An end_type of 2 ends the row on arrival, and begin says that this rule is armed. Without it
    // the walker would reach the point and stay on row 1.
    EXPECT_TRUE(walker.npcGameState.begin);
    ASSERT_TRUE(Until([&] { return walker.Row() == "2"; }));
    EXPECT_EQ(walker.npcData.CurInArea, "front_desk");
    // On arrival the end point becomes the start point, and that must happen before row 2 runs,
    // since its action type 11 remembers the start point.
    EXPECT_EQ(walker.npcData.StartPoint, walker.npcData.EndPoint);
    EXPECT_EQ(walker.npcData.RecodePoint, walker.npcData.StartPoint);  // row 2 remembers the point
    EXPECT_EQ(walker.starts, (std::vector<std::string>{"1", "2"}));

    // Destroyed: no message reaches it.
    engine::SceneObject::Destroy(&walker.gameObject());
    // The step lets the destruction finish before the messages go out.
    world.Step();
    for (const char* msg : {GameEvents::Msg_ArrivalTime, GameEvents::Msg_ChangePointEvent}) MsgDispatcher::GetInstance().Fire(msg);
}

TEST_F(StepTest, MoveTargets) {
    // Each row picks its target in another way. Empty area and type cells mean the remembered
    // point, "12&16" is a choice of types, "room" stands for the guest's own room, and "room|1" is
    // the form the cleaner's row uses to look for a dirty one.
    Step("recode", {{"action_type", "11"}});
    Step("back", {{"action_type", "1"}});
    Step("either", {{"action_type", "1"}, {"area_id", "restaurant"}, {"targetPoint_type", "12&16"}});
    Step("line", {{"action_type", "1"}, {"area_id", "front_desk"}, {"targetPoint_type", "2"}});
    Step("room", {{"action_type", "1"}, {"area_id", "room"}, {"targetPoint_type", "10"}, {"in_region", "0"}});
    Step("clean", {{"action_type", "1"}, {"area_id", "room|1"}, {"targetPoint_type", "15"}});
    Step("nopoint", {{"action_type", "1"}, {"area_id", "front_desk"}, {"targetPoint_type", "9"}});
    Step("toclean", {{"nextAction1", "0_clean"}});
    Map();

    // Without a remembered point nothing walks; with one, the walk goes back to it.
    Person& a = Make("a");
    Enter(a, "back");
    EXPECT_TRUE(world.Log().Contains("Error! GetRecodePoint is null"));
    EXPECT_FALSE(a.npcData.EndPoint);
    // The start point is set by hand because this person has not walked anywhere. The "recode" row
    // copies it into the remembered point, and "back" then makes it the target, so start and end
    // come out equal.
    a.npcData.StartPoint = engine::Ref<engine::SceneObject>(PointManager::GetMovePointTran("front_desk", 16));
    a.npcData.CurActionRowData = ActionRow("recode");
    a.FirstAction();
    a.npcData.CurActionRowData = ActionRow("back");
    a.FirstAction();
    EXPECT_EQ(a.npcData.EndPoint, a.npcData.StartPoint);

    // '&' draws one of the types; both come up.
    std::map<int, int> drawn;
    // With 40 even draws each type is expected about 20 times, so asking for more than 5 leaves
    // ample room for chance.
    for (int i = 0; i < 40; ++i) {
        Person& p = Make("d" + std::to_string(i));
        Enter(p, "either");
        // A walk that finds no free point leaves the target empty, so it is tested before use.
        // Clearing the flag afterwards keeps the points from running out over the 40 draws.
        if (p.npcData.EndPoint) {
            ++drawn[p.npcData.EndPoint->GetComponent<PointRecord>()->pointType];
            p.npcData.EndPoint->GetComponent<PointRecord>()->useing = false;
        }
    }
    EXPECT_GT(drawn[12], 5);
    EXPECT_GT(drawn[16], 5);

    // A line-up point is shared: everyone gets the same one, nobody holds it.
    Person& l1 = Make("l1");
    Person& l2 = Make("l2");
    Enter(l1, "line");
    Enter(l2, "line");
    EXPECT_EQ(l1.npcData.EndPoint, l2.npcData.EndPoint);
    EXPECT_EQ(Held("front_desk", 2), 0);

    // The guest's room: checked in for the group, counted in, a bed of it taken.
    Person& g = Make("g");
    // The group size is what the room is chosen for. The head count further down is still 1,
    // because people are counted in one by one as each runs the row, not by the size of the group.
    g.npcData.PeopleNum = 3;
    Enter(g, "room");
    EXPECT_EQ(g.npcData.LiveRoomName, "triple_room_1");
    EXPECT_FALSE(Room("triple_room_1")->IsEmpty);
    EXPECT_EQ(Count("triple_room_1"), 1);
    EXPECT_TRUE(g.npcGameState.IsInRegion);
    EXPECT_EQ(Held("triple_room_1", 10), 1);
    // No room is ready for the next group.
    Person& h = Make("h");
    // The one room that was free has just been given to the group before, so the search comes back
    // empty and no room name is stored.
    Enter(h, "room");
    EXPECT_TRUE(world.Log().Contains("Error! curRoom is null"));
    EXPECT_TRUE(h.npcData.LiveRoomName.empty());

    // A dirty room on the floor is the cleaning target; a clean floor gives no walk.
    Person& c = Make("c", NewNPCType::cleaner);
    // The room is occupied by now but not dirty, and being occupied does not make it a cleaning
    // target.
    Enter(c, "clean");
    EXPECT_TRUE(c.npcData.CurCleaningRoomName.empty());
    EXPECT_FALSE(c.npcData.EndPoint);
    Room("triple_room_1")->CurRoomState = RoomCleanState::Dirty;
    Person& c2 = Make("c2", NewNPCType::cleaner);
    c2.Init();
    // The cleaning row is reached through Action here, as a later row and not the first one, and
    // the point its walk takes is still held when the step returns.
    c2.npcData.CurActionRowData = ActionRow("toclean");
    c2.Action();
    EXPECT_EQ(c2.npcData.CurCleaningRoomName, "triple_room_1");
    EXPECT_EQ(Held("triple_room_1", 15), 1);

    Person& n = Make("n");
    // The desk has no point of type 9. The row starts all the same, just without a target.
    Enter(n, "nopoint");
    EXPECT_FALSE(n.npcData.EndPoint);
}

// What starting each action type does, one case per type.
TEST_F(StepTest, ActionTypes) {
    // The loop calls prepare after Init and before the row starts, and check straight after the
    // start, with no world step in between. What check sees is therefore the work of the start
    // alone. A null prepare is skipped, while check must be set in every case.
    struct Case {
        const char* name;
        worldtest::Cells row;
        std::function<void(Person&)> prepare;
        std::function<void(Person&)> check;
    };
    // Target of the case in which a row passes control on at once.
    Step("after", {{"action_type", "11"}});
    const std::vector<Case> cases = {
        {"stay checks out at the desk",
         {{"action_type", "2"}, {"area_id", "front_desk"}, {"targetPoint_type", "22"}},
         [](Person& p) {
             // The room is really checked in first; otherwise finding it empty afterwards would
             // prove nothing. The next case runs the same action type in another area, which shows
             // that the desk is what triggers the check-out.
             p.npcData.LiveRoomName = "triple_room_1";
             GlobalDataManater::Instance().GetCurMapData()->CheckIn("triple_room_1");
         },
         [](Person& p) {
             EXPECT_TRUE(p.npcData.LiveRoomName.empty());
             EXPECT_TRUE(Room("triple_room_1")->IsEmpty);
         }},
        {"stay elsewhere keeps the room",
         {{"action_type", "2"}, {"area_id", "restaurant"}, {"targetPoint_type", "22"}},
         [](Person& p) { p.npcData.LiveRoomName = "triple_room_1"; },
         [](Person& p) { EXPECT_EQ(p.npcData.LiveRoomName, "triple_room_1"); }},
        {"enter the cable car",
         {{"action_type", "3"}},
         [](Person& p) {
             // All three queue flags are raised beforehand, so the check can show that waiting for
             // a car takes the person out of its queue state.
             p.npcGameState.IsOpenCountDown = true;
             p.npcGameState.QueueIsAction = true;
             p.npcGameState.StartMoveQueue = true;
         },
         [](Person& p) {
             EXPECT_TRUE(p.npcGameState.WaitCableCar);
             EXPECT_FALSE(p.npcGameState.IsOpenCountDown);
             EXPECT_FALSE(p.npcGameState.QueueIsAction);
             EXPECT_FALSE(p.npcGameState.StartMoveQueue);
         }},
        {"leave the cable car passes the row",
         {{"action_type", "4"}, {"end_type", "2"}, {"nextAction1", "0_after"}},
         nullptr,
         [](Person& p) {
             // The inner start of "after" has already replaced the row when control comes back to
             // the passed one. Its end_type of 2 must then stay unarmed, or it would act on the
             // new row.
             EXPECT_EQ(p.Row(), "after");
             EXPECT_FALSE(p.npcGameState.begin);  // the passed row's end rule is not armed
         }},
        {"into the lift",
         {{"action_type", "5"}, {"targetPoint_type", "22"}},
         nullptr,
         [](Person& p) {
             EXPECT_FALSE(p.npcGameComponent.MoveTranBody->ActiveSelf());
             EXPECT_FALSE(p.npcGameComponent.navMeshAgent->enabled());
         }},
        {"a lift cell must read 5 exactly",
         {{"action_type", "05"}},
         nullptr,
         [](Person& p) { EXPECT_TRUE(p.npcGameComponent.MoveTranBody->ActiveSelf()); }},
        {"out of the lift",
         {{"action_type", "6"}},
         [](Person& p) {
             // Hiding the body and switching the agent off puts the person in the state the lift
             // row leaves behind, so the check proves that this row undoes both.
             p.ActivityMoveTrans(false);
             p.npcGameComponent.navMeshAgent->SetEnabled(false);
         },
         [](Person& p) {
             EXPECT_TRUE(p.npcGameComponent.MoveTranBody->ActiveSelf());
             EXPECT_TRUE(p.npcGameComponent.navMeshAgent->enabled());
         }},
        {"going round without a room",
         {{"action_type", "7"}, {"targetPoint_type", "15_10"}, {"stay_time", "10"}},
         nullptr,
         [this](Person& p) {
             // The room to go round comes from CurCleaningRoomName. While it is empty the rounds
             // do not begin, and the failure shows up in the log.
             EXPECT_FALSE(p.npcGameState.BeginGoRounds);
             EXPECT_TRUE(world.Log().Contains("Error! curCleaningRoomName is null"));
         }},
        {"going round the room's points",
         {{"action_type", "7"}, {"targetPoint_type", "15_10_9"}, {"stay_time", "12.5#x"}},
         [](Person& p) { p.npcData.CurCleaningRoomName = "triple_room_1"; },
         [this](Person& p) {
             // The cell "15_10_9" becomes three entries in the order written, and a type without a
             // point keeps its place in the list, so code walking the list has to expect an empty
             // entry. Of "12.5#x" just the part before '#' is read, giving 12.5. Points on a round
             // are visited without being held.
             EXPECT_TRUE(p.npcGameState.BeginGoRounds);
             EXPECT_FALSE(p.npcGameState.StopRounds);
             ASSERT_EQ(p.npcData.GoRoundList.size(), 3u);
             EXPECT_EQ(p.npcData.GoRoundList[0]->GetComponent<PointRecord>()->pointType, 15);
             EXPECT_EQ(p.npcData.GoRoundList[1]->GetComponent<PointRecord>()->pointType, 10);
             EXPECT_FALSE(p.npcData.GoRoundList[2]);  // no such point: an empty entry
             EXPECT_TRUE(world.Log().Contains("Error! pointTran is null"));
             EXPECT_FLOAT_EQ(p.npcData.GoRoundsEndTime, 12.5f);
             EXPECT_EQ(Held(), 0);
         }},
        {"remember the point",
         {{"action_type", "11"}},
         [](Person& p) { p.npcData.StartPoint = engine::Ref<engine::SceneObject>(PointManager::GetMovePointTran("front_desk", 16)); },
         [](Person& p) { EXPECT_EQ(p.npcData.RecodePoint, p.npcData.StartPoint); }},
        {"on duty",
         {{"action_type", "13"}, {"area_id", "restaurant"}},
         nullptr,
         [](Person& p) {
             // The loop has already listed one other worker, so this person makes two and stands
             // at the back of the list.
             auto* list = Area::GetInstance().GetemployeeListByRegionName("restaurant");
             ASSERT_TRUE(list);
             ASSERT_EQ(list->size(), 2u);
             EXPECT_EQ(list->back().Get(), &p);
         }},
        {"off duty takes the last listed",
         {{"action_type", "12"}, {"area_id", "restaurant"}},
         nullptr,
         [](Person&) { EXPECT_EQ(Area::GetInstance().GetEmployeeNumByRegionName("restaurant"), 0); }},
        {"a manager area keeps its list",
         {{"action_type", "13"}, {"area_id", "manager_area"}},
         nullptr,
         [](Person&) { EXPECT_EQ(Area::GetInstance().GetEmployeeNumByRegionName("manager_area"), 0); }},
        {"an unknown type does nothing",
         {{"action_type", "9"}, {"end_type", "2"}},
         nullptr,
         [](Person& p) { EXPECT_TRUE(p.npcGameState.begin); }},
    };
    // Rows are named by index, t0, t1 and so on, which keeps spaces and punctuation in the case
    // names out of the row ids. They are all written before Map puts the table in place.
    for (size_t i = 0; i < cases.size(); ++i) Step("t" + std::to_string(i), cases[i].row);
    Map();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The area lists outlive a single case, so they are emptied and the employee lists built
        // again before each one. Otherwise the worker counts would add up over the cases.
        Area::ResetForMapEnd();
        Area::InitAreaEmployeeNumDic();
        // This colleague gives the restaurant a count of 1. Going on duty raises it to 2. Going
        // off duty brings it to 0 even though the person itself was not listed, because the last
        // entry is what gets removed.
        Person& other = Make("staff" + std::to_string(i), NewNPCType::waiter);
        Area::GetInstance().AddEmployeeNum("restaurant", &other);
        Person& p = Make("p" + std::to_string(i), NewNPCType::waiter, {0, 0, 3});
        p.Init();
        if (c.prepare) c.prepare(p);
        p.npcData.CurActionRowData = ActionRow("t" + std::to_string(i));
        // Enter would set up and start the row in one go. Calling Init and FirstAction apart
        // leaves room for prepare between them.
        p.FirstAction();
        c.check(p);
    }
}

// The end rules: what arms, and what moves the character on.
TEST_F(StepTest, EndRulesAndAwaitedEvents) {
    Step("next", {{"action_type", "11"}});
    struct Case {
        const char* name;
        NewNPCType kind;
        // The meaning of stayTime depends on endType. With end type 3 it selects an event or, in
        // the form "0#n", an alarm; with an empty or zero end type the same "4" arms nothing.
        std::string endType, stayTime;
        std::vector<AIActionEventType> awaited;
        bool waitsForAlarm;
        std::string alarm;  // the registered alarm name, if any
    } cases[] = {
        {"none", NewNPCType::resident, "", "4", {}, false, ""},
        {"zero", NewNPCType::resident, "0", "4", {}, false, ""},
        {"sponsor leaves", NewNPCType::sponsor, "3", "4", {AIActionEventType::SponsorLeave}, false, ""},
        {"a kind handled by the step", NewNPCType::resident, "3", "16", {}, false, ""},
        {"the bar kind", NewNPCType::resident, "3", "200", {}, false, ""},
        {"wake up", NewNPCType::resident, "3", "0#1", {}, true, "WakeUp"},
        {"off duty", NewNPCType::waiter, "3", "0#2", {}, true, "WaiterOffDuty"},
        {"off duty of a kind without alarm", NewNPCType::sales, "3", "0#2", {}, false, ""},
        {"no alarm code", NewNPCType::waiter, "3", "0", {}, false, ""},
        {"another alarm code", NewNPCType::waiter, "3", "0#7", {}, false, ""},
    };
    // Each case becomes its own row, all leading to "next", so a person that moves on can be told
    // from one that waits.
    for (const auto& c : cases)
        Step(c.name, {{"area_id", "restaurant"}, {"end_type", c.endType}, {"stay_time", c.stayTime},
                      {"nextAction1", "0_next"}});
    Map();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Person& p = Make(std::string("p_") + c.name, c.kind);
        Enter(p, c.name);
        // addedEventType is an optional that stays unset until a row waits for an event, so unset
        // and empty are treated as the same answer here. The bus subscription has to agree with
        // it.
        EXPECT_EQ(p.addedEventType.value_or(std::vector<AIActionEventType>{}), c.awaited);
        EXPECT_EQ(MsgDispatcher::GetInstance().Check(GameEvents::Msg_AIActionEvent, &p), !c.awaited.empty());
        EXPECT_EQ(p.isWaitTime, c.waitsForAlarm);
        if (c.alarm.empty()) {
            EXPECT_TRUE(p.npcData.TimeList.empty());
        } else {
            ASSERT_EQ(p.npcData.TimeList.size(), 1u);
            EXPECT_EQ(p.npcData.TimeList[0][0], c.alarm);
            // Alarm times are written as hour times 100 plus minute: 700 is 7:00, and 21 * 100 +
            // 30 gives 2130 for 21:30.
            EXPECT_EQ(p.npcData.TimeList[0][1], c.alarm == "WakeUp" ? "700" : "2130");
            // The object's name travels with the alarm, and it is how a person later recognises
            // its own alarm among everyone's.
            EXPECT_EQ(p.npcData.TimeList[0][2], p.gameObject().Name());
        }
    }
    // A kind without an off-duty alarm is reported and then waits for nothing, so such a row has
    // no alarm to end it.
    EXPECT_TRUE(world.Log().Contains("Error! type is null,curNpcType is: sales"));

    // The awaited kind moves it on, other kinds do not.
    Person& sponsor = Make("sponsor1", NewNPCType::sponsor);
    Enter(sponsor, "sponsor leaves");
    // The message reaches the sponsor, since it is subscribed, but the event kind is not in its
    // awaited list, so the row stays.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::Event(AIActionEventType::CallVIP));
    EXPECT_EQ(sponsor.Row(), "sponsor leaves");
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent,
                                      AIActionMessage::Event(AIActionEventType::SponsorLeave));
    EXPECT_EQ(sponsor.Row(), "next");
    // The awaited list is emptied once the event has come, so a second SponsorLeave would find
    // nothing to match.
    EXPECT_TRUE(sponsor.addedEventType->empty());
}

// Each row that waits for an event subscribes the person again: the bus keeps it once (one
// delivery, one step) and logs the repeat once per such row, at information level.
TEST_F(StepTest, EachEventRowSubscribesAgainAndTheBusLogsTheRepeat) {
    Step("done", {{"action_type", "11"}});
    // With end type 3, a stay time of 4 waits for SponsorLeave and 8 waits for CallVIP. The chain
    // alternates between them, so each step needs a different event from the one before.
    Step("wait sponsor", {{"area_id", "restaurant"}, {"end_type", "3"}, {"stay_time", "4"}, {"nextAction1", "0_wait vip"}});
    Step("wait vip", {{"area_id", "restaurant"}, {"end_type", "3"}, {"stay_time", "8"}, {"nextAction1", "0_wait again"}});
    Step("wait again", {{"area_id", "restaurant"}, {"end_type", "3"}, {"stay_time", "4"}, {"nextAction1", "0_done"}});
    Map();
    // The text is matched exactly as the bus writes it, spelling included, and the receiver's name
    // follows the last '='.
    const std::string repeat = "SubscribeMsg: recevier has been subscribed ,msg=Msg_AIActionEvent,recevier=";
    Person& p = Make("waiter_of_events", NewNPCType::sponsor);
    Enter(p, "wait sponsor");
    EXPECT_EQ(world.Log().Count(repeat), 0u);  // the first subscription is no repeat

    // The repeats column is a running total, not a count per step. It goes 0, 1, 2, 2, 2: entering
    // the second and third waiting rows adds one each, and "done" waits for nothing, so it adds
    // none.
    const struct {
        AIActionEventType fired;
        const char* row;
        size_t repeats;
    } steps[] = {
        {AIActionEventType::CallVIP, "wait sponsor", 0},       // not awaited: nothing moves
        {AIActionEventType::SponsorLeave, "wait vip", 1},      // the next event row subscribes again
        {AIActionEventType::CallVIP, "wait again", 2},
        {AIActionEventType::SponsorLeave, "done", 2},          // a row without an event adds none
        {AIActionEventType::SponsorLeave, "done", 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.row);
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent, AIActionMessage::Event(s.fired));
        EXPECT_EQ(p.Row(), s.row);
        // A message delivered twice would run the row's start twice, so a count of 1 is the proof
        // of single delivery.
        EXPECT_EQ(p.Starts(s.row), 1);  // one delivery per message however often it subscribed
        EXPECT_EQ(world.Log().Count(repeat), s.repeats);
    }
    const auto lines = world.Log().Entries();
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text.find(repeat) == 0; });
    // The iterator is used on the next lines, so the test has to stop here if the line was not
    // found.
    ASSERT_NE(line, lines.end());
    EXPECT_EQ(line->level, engine::LogLevel::Info);
    EXPECT_NE(line->text.find("waiter_of_events"), std::string::npos);
}

// The messages a person answers, each for itself only.
TEST_F(StepTest, Messages) {
    Step("next", {{"action_type", "11"}});
    // The row has no end type, so time and arrival cannot end it. If the person gets to "next",
    // the message did it.
    Step("wait", {{"area_id", "restaurant"}, {"nextAction1", "0_next"}});
    Map();
    auto& bus = MsgDispatcher::GetInstance();
    // The person is handed to fire because most of these messages carry its name or a reference to
    // it, and a person answers just those meant for itself. movesOn says whether the row should
    // change from "wait" to "next".
    struct Case {
        const char* name;
        std::function<void(Person&)> prepare;
        std::function<void(Person&)> fire;
        bool movesOn;
        std::function<void(Person&)> check;
    };
    // The first argument tells what may happen: 0 lets a rider board and 1 lets it off. The middle
    // one is a string here and a number in the ride test, and persons answer both.
    const auto vehicle = [&](int what, const std::string& who) {
        bus.Fire(GameEvents::Msg_CanEnterOrLeaveVehicle, {std::any(what), std::any(std::string("3001")), std::any(who)});
    };
    const std::vector<Case> cases = {
        {"off the cable car",
         [](Person& p) {
             // Both flags and the hidden body are set, because getting off has to clear all three
             // and not just the riding flag.
             p.npcGameState.InCableCar = true;
             p.npcGameState.WaitCableCar = true;
             p.ActivityMoveTrans(false);
         },
         [&](Person& p) { vehicle(1, p.gameObject().Name()); }, true,
         [](Person& p) {
             EXPECT_FALSE(p.npcGameState.InCableCar);
             EXPECT_FALSE(p.npcGameState.WaitCableCar);
             EXPECT_TRUE(p.npcGameComponent.MoveTranBody->ActiveSelf());
         }},
        {"off the cable car, another rider", [](Person& p) { p.npcGameState.InCableCar = true; },
         [&](Person&) { vehicle(1, "someone"); }, false, nullptr},
        {"a car is ready, and it waits in the list",
         [](Person& p) {
             // Boarding needs two things, the waiting flag and a place in the shared waiting list.
             // The next two cases take away one each, and neither person moves.
             p.npcGameState.WaitCableCar = true;
             Area::PushPeopleByWaitClabeCarPeopleList(&p);
         },
         [&](Person& p) { vehicle(0, p.gameObject().Name()); }, true, nullptr},
        {"a car is ready, but it is not in the list", [](Person& p) { p.npcGameState.WaitCableCar = true; },
         [&](Person& p) { vehicle(0, p.gameObject().Name()); }, false, nullptr},
        {"a car is ready, but it does not wait",
         [](Person& p) { Area::PushPeopleByWaitClabeCarPeopleList(&p); },
         [&](Person& p) { vehicle(0, p.gameObject().Name()); }, false, nullptr},
        {"cleaning over",
         [](Person& p) {
             // The room is put in the Cleaning state so that the change to Clean can be seen. The
             // room name is cleared as well, which leaves the cleaner free for another room.
             p.npcData.CurCleaningRoomName = "triple_room_1";
             Room("triple_room_1")->CurRoomState = RoomCleanState::Cleaning;
         },
         [&](Person& p) { bus.Fire(GameEvents::Msg_ClearFinish, {std::any(engine::Ref<ActionBase>(p))}); }, true,
         [](Person& p) {
             EXPECT_TRUE(p.npcData.CurCleaningRoomName.empty());
             EXPECT_EQ(Room("triple_room_1")->CurRoomState, RoomCleanState::Clean);
         }},
        {"someone else's cleaning", nullptr,
         [&](Person&) { bus.Fire(GameEvents::Msg_ClearFinish, {std::any(engine::Ref<ActionBase>())}); }, false,
         nullptr},
        {"wake up dirties the room",
         [](Person& p) {
             // An alarm counts just while isWaitTime is set. The next case fires the same alarm at
             // a person without the flag, and nothing happens.
             p.isWaitTime = true;
             p.npcData.LiveRoomName = "triple_room_1";
         },
         [&](Person& p) {
             bus.Fire(GameEvents::Msg_ArrivalTime, {std::string("WakeUp"), p.gameObject().Name()});
         },
         true,
         [](Person& p) {
             EXPECT_FALSE(p.isWaitTime);
             EXPECT_EQ(Room("triple_room_1")->CurRoomState, RoomCleanState::Dirty);
         }},
        {"wake up without waiting", nullptr,
         [&](Person& p) {
             bus.Fire(GameEvents::Msg_ArrivalTime, {std::string("WakeUp"), p.gameObject().Name()});
         },
         false, nullptr},
        {"someone else's alarm", [](Person& p) { p.isWaitTime = true; },
         [&](Person&) { bus.Fire(GameEvents::Msg_ArrivalTime, {std::string("WakeUp"), std::string("x")}); }, false,
         nullptr},
        {"off duty", [](Person& p) { p.isWaitTime = true; },
         [&](Person& p) {
             // An off-duty alarm ends the wait as the wake-up does. An alarm name nobody knows
             // leaves isWaitTime set, so the person goes on waiting.
             bus.Fire(GameEvents::Msg_ArrivalTime, {std::string("ChefOffDuty"), p.gameObject().Name()});
         },
         true, [](Person& p) { EXPECT_FALSE(p.isWaitTime); }},
        {"an unknown alarm name", [](Person& p) { p.isWaitTime = true; },
         [&](Person& p) {
             bus.Fire(GameEvents::Msg_ArrivalTime, {std::string("LunchTime"), p.gameObject().Name()});
         },
         false, [](Person& p) { EXPECT_TRUE(p.isWaitTime); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The waiting list and the room state are shared, so what one case put there would decide
        // the outcome of the next.
        Area::ClearWaitClabeCarPeopleList();
        Room("triple_room_1")->CurRoomState = RoomCleanState::Clean;
        Person& p = Make("m" + std::to_string(i));
        Enter(p, "wait");
        if (c.prepare) c.prepare(p);
        c.fire(p);
        EXPECT_EQ(p.Row(), c.movesOn ? "next" : "wait");
        if (c.check) c.check(p);
        // Each person is removed before the next case, so that it no longer hears the messages
        // fired there.
        engine::SceneObject::Destroy(&p.gameObject());
        world.Step();
    }
}

TEST_F(StepTest, AChangeOfPointsReleasesTheHeadOfEveryQueue) {
    // Ids hold no '_': it separates the parts of a next-step cell.
    for (const std::string area : {"front_desk", "restaurant"}) {
        // The first letter of the area keeps the ids apart, giving "standf" and "waitf" for the
        // desk and "standr" and "waitr" for the restaurant.
        Step("stand" + area.substr(0, 1), {{"area_id", area}, {"nextAction1", "0_wait" + area.substr(0, 1)}});
        Step("wait" + area.substr(0, 1), {{"area_id", area}, {"queue", "0"}, {"nextAction1", "0_served"}});
    }
    Step("served", {{"action_type", "11"}, {"queue", "1"}});
    Map();
    std::vector<Person*> queued;
    for (int i = 0; i < 3; ++i) {
        const std::string area = i < 2 ? "front_desk" : "restaurant";
        Person& p = Make("q" + std::to_string(i));
        // The person is placed as if it had already walked to the line: an earlier row, an area
        // and a start point. Action then carries it from the standing row to the queue row.
        p.npcData.LastActionRowData = ActionRow("stand" + area.substr(0, 1));
        p.npcData.CurActionRowData = ActionRow("stand" + area.substr(0, 1));
        p.npcData.CurInArea = area;
        p.npcData.StartPoint = engine::Ref<engine::SceneObject>(PointManager::GetMovePointTran("front_desk", 2));
        p.Init();
        p.Action();
        ASSERT_TRUE(p.npcGameState.IsOpenCountDown);
        queued.push_back(&p);
    }
    ASSERT_EQ(Area::GetAreaQueueCount("front_desk"), 2);
    ASSERT_EQ(Area::GetAreaQueueCount("restaurant"), 1);
    // The message names an area in which nobody queues, yet both queues react. Whoever is at the
    // head checks its own place and does not compare the area.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ChangePointEvent, {std::string("bar")});
    // The second in line is the head by the time the message reaches it.
    for (Person* p : queued) {
        // In the desk queue q0 is the head and leaves first, which moves q1 up. The same message
        // then reaches q1 as the new head, so one message empties a queue of two.
        EXPECT_EQ(p->Row(), "served");
        EXPECT_FALSE(p->npcGameState.IsOpenCountDown);
    }
    EXPECT_EQ(Area::GetAreaQueueCount("front_desk"), 0);
    EXPECT_EQ(Area::GetAreaQueueCount("restaurant"), 0);
    // Nobody at a head: nothing moves.
    Person& idle = Make("idle");
    Enter(idle, "served");
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ChangePointEvent, {std::string("bar")});
    // A count of 1 means the row from Enter was not started a second time by the message.
    EXPECT_EQ(idle.Starts("served"), 1);
}

TEST_F(StepTest, AFullQueueTurnsAwayAndTheJoiningRowEndsThere) {
    Step("wait", {{"queue", "0"}, {"circle_time", "3"}, {"circle_type", "1"}, {"nextAction1", "0_angry"}});
    Step("angry", {{"action_type", "1"}, {"area_id", "front_desk"}, {"targetPoint_type", "16"}, {"end_type", "2"}});
    Map();
    std::vector<Person*> people;
    for (int i = 0; i < 3; ++i) {
        Person& p = Make("f" + std::to_string(i));
        p.npcData.StartPoint = engine::Ref<engine::SceneObject>(PointManager::GetMovePointTran("front_desk", 2));
        p.npcData.CurInArea = "restaurant";
        // An earlier row is filled in so that the queue row is met as part of a run and not as an
        // entrance, which would join no queue.
        p.npcData.LastActionRowData = ActionRow("angry");
        p.npcData.CurActionRowData = ActionRow("wait");
        p.Init();
        p.FirstAction();
        people.push_back(&p);
    }
    // Two places: the third is turned away and starts its next row once.
    EXPECT_EQ(Area::GetAreaQueueCount("restaurant"), 2);
    Person& third = *people[2];
    EXPECT_EQ(third.Row(), "angry");
    // Being turned away starts the next row from inside the start of the joining row. The outer
    // start has to stop after that; if it went on, it would apply the rest of the wrong row to a
    // person already on "angry".
    EXPECT_EQ(third.Starts("angry"), 1);
    EXPECT_EQ(third.Starts("wait"), 0);  // the joining row never got as far as its looks
    EXPECT_EQ(Held("front_desk", 16), 1);
    EXPECT_TRUE(third.npcGameState.begin);
    EXPECT_EQ(third.npcData.BubbleList.size(), 1u);
}

// Each row of an inner start is started once, with one held point and one service bar.
TEST_F(StepTest, EachRowStartsOncePerCharacter) {
    // The passing row is given a walk target, a service bar and a stay of its own on purpose. If
    // its start went on after handing over, a second held point or an armed stay would give it
    // away.
    Step("cable", {{"action_type", "4"}, {"area_id", "front_desk"}, {"targetPoint_type", "22"},
                   {"circle_time", "2"}, {"circle_type", "1"}, {"end_type", "1"}, {"stay_time", "1"},
                   {"nextAction1", "0_desk"}});
    Step("desk", {{"action_type", "1"}, {"area_id", "front_desk"}, {"targetPoint_type", "22"}, {"circle_time", "2"},
                  {"circle_type", "1"}, {"end_type", "2"}, {"nextAction1", "0_desk2"}});
    Step("desk2", {{"action_type", "11"}});
    Step("before", {{"nextAction1", "0_cable"}});
    // A company cell of "0#2" makes a group gather. A single person is complete at once, so the
    // row hands over from inside its own start, just as the cable-car row does.
    Step("gather", {{"action_type", "1"}, {"area_id", "front_desk"}, {"targetPoint_type", "22"},
                    {"company", "0#2"}, {"end_type", "2"}, {"nextAction1", "0_desk"}});
    Step("before2", {{"nextAction1", "0_gather"}});
    Map();
    BusRecorder bars{GameEvents::Msg_CreateEventProgressBar};
    struct Case {
        const char* name;
        const char* from;
    } cases[] = {{"passing the cable-car row", "before"}, {"a single guest at a gathering row", "before2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Person& p = Make(std::string("s_") + c.name);
        p.Init();
        p.npcData.CurActionRowData = ActionRow(c.from);
        p.Action();
        EXPECT_EQ(p.Row(), "desk");
        EXPECT_EQ(p.Starts("desk"), 1);
        // The sum works for both cases, since each path goes through one of the two rows and
        // leaves the other at zero.
        EXPECT_EQ(p.Starts("cable") + p.Starts("gather"), 1);
        EXPECT_EQ(Held("front_desk", 22), 1);
        // begin belongs to "desk", whose rule is arrival. The stay switch checked next would come
        // from the end type 1 of "cable", so the two together show which row's rule is armed.
        EXPECT_TRUE(p.npcGameState.begin);
        EXPECT_FALSE(p.npcData.BeginStayWaitSwit);  // the passed row's end rule is not armed
        ASSERT_TRUE(Until([&] { return p.Row() == "desk2"; }));
        EXPECT_EQ(p.Starts("desk2"), 1);
        // The person of the first case still exists and may hold a point. Every flag is cleared so
        // that the second case starts with the full choice and its count of 1 means its own point.
        for (const auto& [name, list] : PointManager::GetMovePointsTransList())
            for (const auto& point : list) point->GetComponent<PointRecord>()->useing = false;
    }
}

TEST_F(StepTest, OnAndOffDutyWithTheDailyAlarm) {
    // The waiter first walks to its place, goes on duty there, and waits for the off-duty alarm,
    // which "0#2" sets to 21:30 for this kind.
    Step("post", {{"action_type", "1"}, {"area_id", "restaurant"}, {"targetPoint_type", "16"}, {"end_type", "2"},
                  {"nextAction1", "0_on"}});
    Step("on", {{"action_type", "13"}, {"area_id", "restaurant"}, {"end_type", "3"}, {"stay_time", "0#2"},
                {"nextAction1", "0_off"}});
    Step("off", {{"action_type", "12"}, {"area_id", "restaurant"}, {"nextAction1", "0_1100"}});
    Map();
    Person& waiter = Make("waiter1", NewNPCType::waiter, {-6, 0, 5});
    // The clock is set half an hour before the alarm, so going on duty does not run straight into
    // it.
    At(21, 0);
    Enter(waiter, "post");
    ASSERT_TRUE(Until([&] { return waiter.Row() == "on"; }));
    EXPECT_EQ(Area::GetInstance().GetEmployeeNumByRegionName("restaurant"), 1);
    EXPECT_TRUE(waiter.isWaitTime);
    // At 32 steps a second this is two seconds. It shows that duty lasts until the alarm and does
    // not end by waiting.
    world.Step(64);
    EXPECT_EQ(waiter.Row(), "on");
    At(21, 30);
    // Alarms are checked every half second, which is 16 steps, so one check falls within this
    // stretch.
    world.Step(16);
    EXPECT_EQ(waiter.Row(), "off");
    EXPECT_EQ(Area::GetInstance().GetEmployeeNumByRegionName("restaurant"), 0);
}

TEST_F(StepTest, ADismissedWorkerLeavesOnlyThroughItsLeaveRow) {
    Step("wait", {{"action_type", "1"}, {"area_id", "restaurant"}, {"targetPoint_type", "16"}, {"end_type", "2"},
                  {"nextAction1", "0_serve"}});
    Step("serve", {{"end_type", "1"}, {"stay_time", "2"}, {"nextAction1", "0_wait"}});
    Step("1100", {{"action_type", "1"}, {"area_id", "leave_area"}, {"targetPoint_type", "28"}, {"end_type", "2"},
                  {"nextAction1", "0_1101"}});
    Step("1101", {{"action_type", "10"}});
    Map();
    BusRecorder leave{GameEvents::Msg_LeaveSceneEvent};
    Person& waiter = Make("waiter1", NewNPCType::waiter, {-6, 0, 5});
    Enter(waiter, "serve");
    // Dismissed in the middle of its stay: the wait ends without a next row.
    waiter.npcGameState.IsFire = true;
    // 96 steps are three seconds, longer than the stay of two. The stay has run out by then, and
    // the flag is what keeps the next row from starting.
    world.Step(32 * 3);
    EXPECT_EQ(waiter.Row(), "serve");
    EXPECT_FALSE(waiter.npcData.BeginStayWaitSwit);
    EXPECT_FALSE(waiter.npcData.BeginEndDelayWaitSwit);
    // An arrival of another row is ignored.
    waiter.npcData.CurActionRowData = ActionRow("wait");
    // This is the call that handles an arrival. For a dismissed worker on an ordinary row it does
    // nothing, so "wait" does not go on to "serve".
    waiter.BreastTheYarn();
    EXPECT_EQ(waiter.Row(), "wait");
    // Its leave row walks it out.
    waiter.npcData.CurActionRowData = ActionRow("1100");
    // The flag is still set, but arriving on row 1100 does lead on to its next row. A dismissed
    // worker can thus reach the exit and report its leave.
    waiter.FirstAction();
    ASSERT_TRUE(Until([&] { return waiter.Row() == "1101"; }));
    ASSERT_EQ(leave.Count(GameEvents::Msg_LeaveSceneEvent), 1u);
    EXPECT_EQ(std::any_cast<int>(leave.entries[0].args[0]), waiter.npcProperty.NewID);
}

TEST_F(StepTest, AQueueRowAsTheFirstRowJoinsNoQueue) {
    // The row names itself as the next one, so if the person were moved on, it would show as a
    // second start.
    Step("line", {{"area_id", "front_desk"}, {"queue", "0"}, {"nextAction1", "0_line"}});
    Map();
    Person& p = Make("first");
    p.npcData.CurInArea = "front_desk";
    // Entering directly means there is no earlier row, and the person stays out of the line even
    // though its area is already set.
    Enter(p, "line");
    EXPECT_FALSE(p.npcGameState.IsOpenCountDown);
    EXPECT_EQ(Area::GetAreaQueueCount("front_desk"), 0);
    EXPECT_EQ(p.Starts("line"), 1);
}

TEST_F(StepTest, TheNightTakesAGuestOutOfTheQueueItLeaves) {
    Step("line", {{"area_id", "front_desk"}, {"queue", "0"}, {"nextAction1", "0_away"}});
    Step("away", {{"action_type", "11"}, {"area_id", "restaurant"}});
    Map();
    // The same steps are run at 23:00 and at noon, so the hour is the one thing that can make the
    // results differ.
    for (const auto& [hour, leaves] : {std::pair{23, true}, std::pair{12, false}}) {
        SCOPED_TRACE(hour);
        // The noon guest must not find the other guest's queue, so the line is emptied before each
        // run.
        Area::ClearListByRegion("front_desk");
        At(hour, 0);
        Person& p = Make("n" + std::to_string(hour));
        p.Init();
        p.npcData.CurInArea = "front_desk";
        p.npcData.StartPoint = engine::Ref<engine::SceneObject>(PointManager::GetMovePointTran("front_desk", 2));
        p.npcData.LastActionRowData = ActionRow("away");
        p.npcData.CurActionRowData = ActionRow("line");
        p.FirstAction();
        ASSERT_EQ(Area::GetAreaQueueCount("front_desk"), 1);
        // The guest goes on to a row of another area. At night it is taken out of the line and its
        // countdown is closed; at noon both stay as they were, although the row has changed.
        p.Action();
        EXPECT_EQ(Area::GetAreaQueueCount("front_desk"), leaves ? 0 : 1);
        EXPECT_EQ(p.npcGameState.IsOpenCountDown, !leaves);
    }
}

TEST_F(StepTest, HeadCountsAndCostumes) {
    tables.Row("HotelAIRole", "r1", {{"model_id", "m1"}, {"age", "1"}, {"sex", "1"}, {"role_pic", "boy_suit"},
                                     {"role_head", "boy_hat"}});
    // For costumes a 2 in age or sex fits anybody, unlike in the base look, where the columns must
    // match exactly.
    tables.Row("HotelAIRole", "r2", {{"model_id", "m2"}, {"age", "2"}, {"sex", "2"}, {"role_pic", "any_suit"},
                                     {"role_head", "any_hat"}});
    // The listed costumes are tried from the left. For a girl, m1 fails because its sex is 1, m2
    // fits with 2, and m3, which has no row, is not needed.
    Step("in", {{"area_id", "restaurant"}, {"in_region", "0"}, {"model_id", "m1#m2#m3"}, {"nextAction1", "0_in2"}});
    Step("in2", {{"area_id", "triple_room_1"}, {"in_region", "0"}, {"model_id", "m2"}, {"nextAction1", "0_out"}});
    Step("out", {{"area_id", "leave_area"}, {"in_region", "1"}, {"nextAction1", "0_in"}});
    Step("start", {{"nextAction1", "0_in"}});
    Map();
    Person& girl = Make("girl");
    girl.npcProperty.CurNpcSex = "0";
    girl.Init();
    girl.npcData.CurActionRowData = ActionRow("start");
    // Moves from "start" to "in", so the row that counts her in is not her first.
    girl.Action();
    EXPECT_EQ(Count("restaurant"), 1);
    EXPECT_TRUE(girl.npcGameState.IsSpecialStage);
    // The first costume is for boys; the second fits anyone: its head is asked of the pool.
    EXPECT_TRUE(world.Log().Contains("any_hat"));
    EXPECT_FALSE(world.Log().Contains("boy_hat"));
    // A person is counted in one area at a time. The flag from the restaurant is still up, so the
    // room's row is refused and logged, and neither count changes.
    girl.Action();  // counted in elsewhere while still in: nothing changes
    EXPECT_TRUE(world.Log().Contains("Error! IsInRegion is true"));
    EXPECT_EQ(Count("restaurant"), 1);
    EXPECT_EQ(Count("triple_room_1"), 0);
    EXPECT_TRUE(girl.npcGameState.IsSpecialStage);
    // Counting out uses the area of the row before, which is the room. Its count is already 0 and
    // does not drop lower, and the person's own flag is cleared all the same.
    girl.Action();  // out of the area of the previous row
    EXPECT_EQ(Count("restaurant"), 1);  // the previous row was the room's: the restaurant keeps its count
    EXPECT_EQ(Count("triple_room_1"), 0);
    EXPECT_FALSE(girl.npcGameState.IsInRegion);
    EXPECT_FALSE(girl.npcGameState.IsSpecialStage);
}

TEST_F(StepTest, AGroupOfThreeRunsAVisitAndGivesBackEveryPoint) {
    // Over the thirteen rows the company cell steers the group: "0" keeps it together, "1" in g6
    // splits it, and "0#2" in g9 gathers it again. Queue "0" joins the line and "1" leaves it;
    // in_region "0" counts a person in and "1" counts it out.
    Step("g1", {{"action_type", "1"}, {"area_id", "front_desk"}, {"targetPoint_type", "2"}, {"end_type", "2"},
                {"company", "0"}, {"nextAction1", "0_g2"}});
    Step("g2", {{"area_id", "front_desk"}, {"queue", "0"}, {"company", "0"}, {"nextAction1", "0_g3"}});
    Step("g3", {{"action_type", "1"}, {"area_id", "front_desk"}, {"targetPoint_type", "22"}, {"end_type", "2"},
                {"queue", "1"}, {"company", "0"}, {"nextAction1", "0_g4"}});
    Step("g4", {{"area_id", "front_desk"}, {"end_type", "1"}, {"stay_time", "3"}, {"circle_time", "3"},
                {"circle_type", "1"}, {"company", "0"}, {"nextAction1", "0_g5"}});
    Step("g5", {{"action_type", "1"}, {"area_id", "room"}, {"targetPoint_type", "3"}, {"end_type", "2"},
                {"company", "0"}, {"nextAction1", "0_g6"}});
    Step("g6", {{"area_id", "room"}, {"in_region", "0"}, {"company", "1"}, {"end_type", "1"}, {"stay_time", "1"},
                {"nextAction1", "0_g7"}});
    Step("g7", {{"action_type", "1"}, {"area_id", "room"}, {"targetPoint_type", "10"}, {"end_type", "2"},
                {"nextAction1", "0_g8"}});
    // End type 3 with "0#1" is the wake-up alarm, so from here the clock decides when each of the
    // three goes on.
    Step("g8", {{"area_id", "room"}, {"end_type", "3"}, {"stay_time", "0#1"}, {"nextAction1", "0_g9"}});
    Step("g9", {{"action_type", "1"}, {"area_id", "front_desk"}, {"targetPoint_type", "2"}, {"in_region", "1"},
                {"company", "0#2"}, {"nextAction1", "0_g10"}});
    Step("g10", {{"action_type", "1"}, {"area_id", "front_desk"}, {"targetPoint_type", "22"}, {"end_type", "2"},
                 {"company", "0"}, {"nextAction1", "0_g11"}});
    Step("g11", {{"action_type", "2"}, {"area_id", "front_desk"}, {"targetPoint_type", "22"}, {"end_type", "1"},
                 {"stay_time", "2"}, {"company", "0"}, {"nextAction1", "0_g12"}});
    Step("g12", {{"action_type", "1"}, {"area_id", "leave_area"}, {"targetPoint_type", "28"}, {"end_type", "2"},
                 {"company", "0"}, {"nextAction1", "0_g13"}});
    Step("g13", {{"action_type", "10"}, {"area_id", "leave_area"}, {"company", "0"}});
    Map();
    BusRecorder bus{GameEvents::Msg_CreateEventProgressBar, GameEvents::Msg_LeaveSceneEvent};
    std::vector<Person*> group = Group(3);
    Person& leader = *group[0];
    // The members enter first, so they are set up by the time the leader's row deals with them.
    for (Person* member : {group[1], group[2]}) Enter(*member, "g1");
    Enter(leader, "g1");

    // The leader queues alone; the members stand beside it. The desk has no staff: served.
    ASSERT_TRUE(Until([&] { return leader.Row() == "g4"; }));
    // The leader is already on g4. Walking rows are handed on to the members, while g4 has no
    // walk, so they stay on g3. One held point and one service bar stand for the whole group.
    EXPECT_EQ(group[1]->Row(), "g3");  // members carry the leader's rows
    EXPECT_EQ(Area::GetAreaQueueCount("front_desk"), 0);
    EXPECT_EQ(Held("front_desk", 22), 1);
    EXPECT_EQ(bus.Count(GameEvents::Msg_CreateEventProgressBar), 1u);

    // Checked in for three; the group splits in the room, every one counted in and on a bed.
    ASSERT_TRUE(Until([&] {
        return std::all_of(group.begin(), group.end(), [](Person* p) { return p->Row() == "g8"; });
    }));
    EXPECT_EQ(leader.npcData.LiveRoomName, "triple_room_1");
    for (Person* p : group) EXPECT_EQ(p->npcData.LiveRoomName, "triple_room_1");
    EXPECT_FALSE(Room("triple_room_1")->IsEmpty);
    EXPECT_EQ(Count("triple_room_1"), 3);
    EXPECT_EQ(Held("triple_room_1", 10), 3);
    // The total equals the three beds, so the desk point of the leader was given back on the way.
    EXPECT_EQ(Held(), 3);

    // Wake up at seven: the room is dirty, they gather, check out and leave together.
    At(7, 0);
    ASSERT_TRUE(Until([&] { return bus.Count(GameEvents::Msg_LeaveSceneEvent) == 1; }, 60));
    EXPECT_EQ(Room("triple_room_1")->CurRoomState, RoomCleanState::Dirty);
    // Dirty and empty are separate states. The wake-up alarm makes the room dirty, and the
    // check-out at the desk in g11 makes it empty.
    EXPECT_TRUE(Room("triple_room_1")->IsEmpty);
    EXPECT_TRUE(leader.npcData.LiveRoomName.empty());
    EXPECT_EQ(Count("triple_room_1"), 0);
    EXPECT_EQ(Held(), 0);
    // One leave message is sent for the three of them, and it carries the leader's id.
    EXPECT_EQ(std::any_cast<int>(bus.Last(GameEvents::Msg_LeaveSceneEvent)->args[0]), leader.npcProperty.NewID);
    for (Person* p : group) {
        SCOPED_TRACE(p->gameObject().Name());
        EXPECT_EQ(p->npcGameState.CurCompanyType, CompanyType::startCompany);
        // At most one start is asked for, because a member can carry a row handed on by the leader
        // without having started it itself.
        for (const char* row : {"g1", "g7", "g8", "g9"}) EXPECT_LE(p->Starts(row), 1) << row;
    }
    EXPECT_EQ(leader.Starts("g10"), 1);
    EXPECT_EQ(leader.Starts("g13"), 1);
    EXPECT_TRUE(leader.isWaitFinish);
}

// The clock and the alarm check count their half seconds apart: a minute between two checks
// still fires its alarms at the next check.
TEST_F(StepTest, AnAlarmOfAMinuteBetweenTwoChecksStillFires) {
    Map();
    BusRecorder alarms{GameEvents::Msg_ArrivalTime};
    Person& p = Make("p");
    p.AddTimerListener("WakeUp", "700", "p");
    At(6, 58);
    // The first check has to run at 6:58, as it fixes the minute from which the next check counts.
    // The check at 7:01 then covers the time since 6:58 and finds 7:00 in it.
    world.Step(16);
    At(7, 1);  // 6:59 and 7:00 went by between the checks
    world.Step(16);
    EXPECT_EQ(alarms.Count(GameEvents::Msg_ArrivalTime), 1u);
    // The clock has not moved, so another check covers no new minutes and the alarm does not
    // repeat.
    world.Step(16);
    EXPECT_EQ(alarms.Count(GameEvents::Msg_ArrivalTime), 1u);
    // A clock set back, or moved on by half a day or more, is not time that passed.
    At(6, 0);
    world.Step(16);
    // From 6:00 to 19:00 is 13 hours, more than half a day. It counts as a jump of the clock, so
    // the 7:00 in between is not made up for.
    At(19, 0);
    world.Step(16);
    EXPECT_EQ(alarms.Count(GameEvents::Msg_ArrivalTime), 1u);
    // The next day, at its own minute.
    At(7, 0);
    world.Step(16);
    EXPECT_EQ(alarms.Count(GameEvents::Msg_ArrivalTime), 2u);
    // Across midnight.
    p.npcData.TimeList = {{"WakeUp", "0", "p"}};
    At(23, 59);
    world.Step(16);
    At(0, 1);
    world.Step(16);
    EXPECT_EQ(alarms.Count(GameEvents::Msg_ArrivalTime), 3u);
}

}  // namespace

namespace {

// Covers persons tied together by Group, which returns the leader first and its members after it.
// They share the leader's place, rows and count of people ready.
class GroupTest : public npcactiontest::NPCActionTest {};

TEST_F(GroupTest, OnlyTheLeaderQueuesAndItsMembersStandBesideIt) {
    Step("walk", {{"action_type", "1"}, {"area_id", "front_desk"}, {"targetPoint_type", "2"}, {"end_type", "2"},
                  {"company", "0"}, {"nextAction1", "0_line"}});
    Step("line", {{"area_id", "front_desk"}, {"queue", "0"}, {"company", "0"}});
    Map();
    std::vector<Person*> group = Group(3);
    for (Person* member : {group[1], group[2]}) Enter(*member, "walk");
    Enter(*group[0], "walk");
    // The leader's place in line is the signal that the walk is over, so the checks on the members
    // come after it.
    ASSERT_TRUE(Until([&] { return group[0]->npcGameState.IsOpenCountDown; }));
    EXPECT_EQ(Area::GetAreaQueueCount("front_desk"), 1);
    for (Person* member : {group[1], group[2]}) {
        EXPECT_EQ(member->Row(), "walk");  // members carry the leader's walking row and skip the line row
        EXPECT_EQ(member->Starts("line"), 0);
        EXPECT_FALSE(member->npcGameState.IsOpenCountDown);
        EXPECT_TRUE(member->npcGameState.StartMoveQueue);  // sent to their places beside it
    }
    // Standing in line, the leader turns its members the way it faces.
    group[0]->transform().SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    group[0]->MoveToEndPos();
    for (Person* member : {group[1], group[2]})
        EXPECT_EQ(member->transform().LocalRotation(), group[0]->transform().LocalRotation());
    EXPECT_TRUE(group[0]->npcGameState.StartMoveQueue);
}

TEST_F(GroupTest, ASplitAtTheLineStartsTheMemberFromTheLeadersPreviousRow) {
    Step("before", {{"area_id", "front_desk"}, {"company", "0"}, {"nextAction1", "0_split"}});
    Step("split", {{"area_id", "front_desk"}, {"company", "1"}, {"queue", "0"}, {"nextAction1", "0_after"}});
    Step("after", {{"action_type", "11"}, {"area_id", "front_desk"}});
    Map();
    std::vector<Person*> group = Group(2);
    Person& leader = *group[0];
    Person& member = *group[1];
    for (Person* p : group) p->Init();
    // Room, area and start point are set on the leader alone. What the member has of them in the
    // end was copied over when the group split.
    leader.npcData.LiveRoomName = "triple_room_1";
    leader.npcData.CurInArea = "front_desk";
    leader.npcData.StartPoint = engine::Ref<engine::SceneObject>(PointManager::GetMovePointTran("front_desk", 2));
    leader.npcData.CurActionRowData = ActionRow("before");
    // This one call goes through the split: the leader reaches "split", the group ends, and the
    // member is set to "before" and moved on by itself. It runs "split" as a lone person and joins
    // the line, which makes two in the queue.
    leader.Action();
    EXPECT_EQ(leader.npcGameState.CurCompanyType, CompanyType::endCompany);
    EXPECT_EQ(member.npcGameState.CurCompanyType, CompanyType::endCompany);
    // The member went on from "before": its own next row is the split row, where it joins the line.
    EXPECT_EQ(member.Row(), "split");
    EXPECT_EQ(member.npcData.LiveRoomName, "triple_room_1");
    EXPECT_EQ(member.npcData.CurInArea, "front_desk");
    EXPECT_EQ(Area::GetAreaQueueCount("front_desk"), 2);
}

TEST_F(GroupTest, TheGroupGathersOnceAndWalksOnTogether) {
    Step("gather", {{"area_id", "front_desk"}, {"action_type", "11"}, {"company", "0#2"}, {"nextAction1", "0_on"}});
    Step("on", {{"action_type", "1"}, {"area_id", "front_desk"}, {"targetPoint_type", "16"}, {"company", "0"},
                {"nextAction1", "0_gather"}});
    Step("alone", {{"nextAction1", "0_gather"}});
    Map();
    std::vector<Person*> group = Group(3);
    for (Person* p : group) {
        p->Init();
        // The group is put in the state it has after a split, since gathering applies to people
        // who go their own ways.
        p->npcGameState.CurCompanyType = CompanyType::endCompany;
        p->npcData.CurActionRowData = ActionRow("alone");
    }
    Person& leader = *group[0];
    // The first member waits at the gathering row: no action type, no release.
    group[1]->Action();
    // An arriving member reports to the leader, who keeps the count. Its own remembered point
    // stays empty, which shows that action type 11 of the row was held back.
    EXPECT_TRUE(group[1]->npcGameState.ReadyCheckOut);
    EXPECT_FALSE(group[1]->npcData.RecodePoint);
    EXPECT_EQ(leader.npcData.readyCheckOutPeopleNum, 1);
    // The leader arrives second and runs its gathering row while it waits.
    leader.Action();
    EXPECT_EQ(leader.Row(), "gather");
    EXPECT_EQ(leader.Starts("gather"), 1);
    // The last member completes the group: the leader starts the next row for everyone, once.
    group[2]->Action();
    EXPECT_EQ(leader.Row(), "on");
    EXPECT_EQ(leader.Starts("on"), 1);
    EXPECT_TRUE(leader.isWaitFinish);
    for (Person* p : group) {
        EXPECT_EQ(p->npcGameState.CurCompanyType, CompanyType::startCompany);
        EXPECT_EQ(p->Row(), "on");
    }
    EXPECT_EQ(Held("front_desk", 16), 1);  // the leader's point only; members walk beside it
    // A group gathers once: the next gathering row does not release it again.
    leader.Action();
    // The leader went from "on" back to "gather" by its own next cell. It stays there, because
    // isWaitFinish is still set from the first gathering.
    EXPECT_EQ(leader.Row(), "gather");
    EXPECT_EQ(leader.Starts("on"), 1);
}

}  // namespace

namespace {

// Takes one skier through a cable car and a lift. There is no real car here: the test plays its
// part by firing the vehicle messages that the skier waits for.
class RideTest : public npcactiontest::NPCActionTest {};

TEST_F(RideTest, ACableCarRideAndALiftRide) {
    // The base map has neither area, so both and their points are added before Map builds it.
    Region("ski_resort", "109", {{"area_type", "3"}});
    Region("lift_area", "122", {{"area_type", "0"}});
    Points("ski_resort", 24, {{6, 0, -6}});
    Points("ski_resort", 25, {{8, 0, -8}});
    Points("lift_area", 26, {{-3, 0, 5}, {-2, 0, 5}});
    // An extra row in front lets "board" start as a later row, so its walk is not that of an
    // entrance.
    Step("pre", {{"nextAction1", "0_board"}});
    Step("board", {{"action_type", "1"}, {"area_id", "ski_resort"}, {"targetPoint_type", "24"}, {"end_type", "2"},
                   {"item_animate", "22"}, {"nextAction1", "0_wait"}});
    Step("wait", {{"action_type", "3"}, {"area_id", "ski_resort"}, {"item_animate", "15"}, {"nextAction1", "0_ride"}});
    // The ride has no end type, so it lasts until the car reports that the rider may get off.
    Step("ride", {{"area_id", "ski_resort"}, {"item_animate", "16"}, {"nextAction1", "0_off"}});
    Step("off", {{"action_type", "4"}, {"area_id", "ski_resort"}, {"nextAction1", "0_ski"}});
    Step("ski", {{"action_type", "1"}, {"area_id", "ski_resort"}, {"targetPoint_type", "25"}, {"end_type", "2"},
                 {"item_animate", "23"}, {"nextAction1", "0_lift"}});
    Step("lift", {{"action_type", "5"}, {"area_id", "lift_area"}, {"targetPoint_type", "26"}, {"stay_time", "2"},
                  {"nextAction1", "0_out"}});
    Step("out", {{"action_type", "6"}, {"area_id", "lift_area"}, {"stay_time", "1"}, {"nextAction1", "0_done"}});
    Step("done", {{"action_type", "11"}});
    Map();
    BusRecorder bus{GameEvents::Msg_MoveToVehicle, GameEvents::Msg_MakeVehicleWorking};
    Person& skier = Make("tourist1", NewNPCType::tourist, {4, 0, -4});
    skier.Init();
    skier.npcData.CurActionRowData = ActionRow("pre");
    skier.Action();
    ASSERT_TRUE(Until([&] { return skier.Row() == "wait"; }));
    EXPECT_TRUE(Area::ContainNpcByWaitClabeCarPeopleList(&skier));
    EXPECT_TRUE(skier.npcGameState.WaitCableCar);
    // Reaching the waiting row asks for a car by the skier's name. The same name comes back in the
    // answer, which is how the skier knows that it is meant.
    ASSERT_EQ(bus.Count(GameEvents::Msg_MoveToVehicle), 1u);
    EXPECT_EQ(std::any_cast<std::string>(bus.First(GameEvents::Msg_MoveToVehicle)->args[0]), "tourist1");

    // The car is ready for it: it boards, hidden, and the car starts.
    auto& dispatcher = MsgDispatcher::GetInstance();
    // A 0 lets the skier board. That works because the waiting row has set the flag and put the
    // skier in the waiting list.
    dispatcher.Fire(GameEvents::Msg_CanEnterOrLeaveVehicle, {std::any(0), std::any(10901), std::any(std::string("tourist1"))});
    EXPECT_EQ(skier.Row(), "ride");
    EXPECT_TRUE(skier.npcGameState.InCableCar);
    EXPECT_FALSE(skier.npcGameState.WaitCableCar);
    EXPECT_FALSE(skier.npcGameComponent.MoveTranBody->ActiveSelf());
    EXPECT_EQ(bus.Count(GameEvents::Msg_MakeVehicleWorking), 1u);
    // A full second of steps goes by to show that time does not end the ride.
    world.Step(32);
    EXPECT_EQ(skier.Row(), "ride");

    // At the top it gets off, passes the getting-off row and skis down, off the waiting list.
    dispatcher.Fire(GameEvents::Msg_CanEnterOrLeaveVehicle, {std::any(1), std::any(10901), std::any(std::string("tourist1"))});
    EXPECT_EQ(skier.Row(), "ski");
    EXPECT_EQ(skier.Starts("off"), 1);
    EXPECT_EQ(skier.Starts("ski"), 1);
    EXPECT_FALSE(skier.npcGameState.InCableCar);
    EXPECT_TRUE(skier.npcGameComponent.MoveTranBody->ActiveSelf());
    EXPECT_TRUE(skier.npcGameComponent.navMeshAgent->enabled());
    EXPECT_FALSE(Area::ContainNpcByWaitClabeCarPeopleList(&skier));

    // Down the slope and into the lift: hidden for its two seconds, then out for one.
    ASSERT_TRUE(Until([&] { return skier.Row() == "lift"; }));
    EXPECT_FALSE(skier.npcGameComponent.MoveTranBody->ActiveSelf());
    EXPECT_FALSE(skier.npcGameComponent.navMeshAgent->enabled());
    // Two seconds are 64 steps. After 63 the skier must still be hidden, and the short wait that
    // follows allows for the last step.
    world.Step(2 * 32 - 1);
    EXPECT_EQ(skier.Row(), "lift");
    ASSERT_TRUE(Until([&] { return skier.Row() == "out"; }, 1));
    EXPECT_TRUE(skier.npcGameComponent.MoveTranBody->ActiveSelf());
    EXPECT_TRUE(skier.npcGameComponent.navMeshAgent->enabled());
    ASSERT_TRUE(Until([&] { return skier.Row() == "done"; }, 2));
    // The count has not changed since boarding, so neither getting off nor the lift starts a car
    // again.
    EXPECT_EQ(bus.Count(GameEvents::Msg_MakeVehicleWorking), 1u);
}

}  // namespace
