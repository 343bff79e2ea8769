// The behaviour base: set-up, the fixed per-frame order, arrival within 0.01 reported once,
// the next-row choice over nextAction1..8, release of the held point, placing on a point and
// the daily alarm.
#include <gtest/gtest.h>

#include <map>

#include "characters/ActionBase.h"
#include "characters/PointManager.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavAgent.h"
#include "support/BusRecorder.h"
#include "tests/characters/CharactersFixture.h"
#include "tests/engine/nav/NavFixture.h"

namespace {

// Walker and AlarmListener write to the running test's record through this pointer. The fixture
// sets and clears it; while it is null, nothing is recorded.
std::vector<std::string>* g_order = nullptr;

// Records its slots as they run.
class Walker : public ActionBase {
public:
    int arrivals = 0;
    // The base's own work at arrival still runs, and the count goes up after it, so a test sees
    // both the changed state and how often it happened.
    void BreastTheYarn() override {
        ActionBase::BreastTheYarn();
        ++arrivals;
    }
    void Move() override {
        Note("Move");
        ActionBase::Move();
    }
    // These three slots just leave their mark and do not call the base, whereas Move does both,
    // since the arrival tests need the real walk.
    void QueueMove() override { Note("QueueMove"); }
    void EndDelayWait() override { Note("EndDelayWait"); }
    void StayWait() override { Note("StayWait"); }

private:
    // Entries look like a:Move, so two characters can be told apart in one record.
    void Note(const char* what) {
        if (g_order) g_order->push_back(gameObject().Name() + ":" + what);
    }
};

// Writes the alarms into the same record.
class AlarmListener : public IMsgReceiver {
public:
    AlarmListener() { MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_ArrivalTime, this); }
    // The dispatcher is a singleton and outlives a listener local to a test, so the listener must
    // sign off before it goes.
    ~AlarmListener() override { MsgDispatcher::GetInstance().UnSubscribe(this); }
    bool OnMsgHandler(const std::string&, const std::vector<std::any>& args) override {
        // The first argument is the alarm's name and the second its owner; the alarm wake of a is
        // recorded as a:alarm wake, in the same form as the slots.
        if (g_order)
            g_order->push_back(std::any_cast<std::string>(args[1]) + ":alarm " + std::any_cast<std::string>(args[0]));
        return false;
    }
};

class ActionBaseTest : public charactertest::CharactersTest {
public:
    ActionBaseTest() { g_order = &order; }
    ~ActionBaseTest() override { g_order = nullptr; }

    Walker& Person(const std::string& name, engine::Vector3 at = {}) {
        auto& o = engine::SceneObject::Create(name);
        o.transform().SetLocalPosition(at);
        return o.AddComponent<Walker>();
    }
    // An action row with all eight next cells.
    void Step(const std::string& id, std::vector<std::string> next, const std::string& type = "1",
              const std::string& area = "") {
        next.resize(8);
        worldtest::Cells cells = {{"action_id", id}, {"action_type", type}, {"area_id", area}};
        for (int k = 0; k < 8; ++k) cells.push_back({"nextAction" + std::to_string(k + 1), next[k]});
        tables.Row("HotelAIAction", id, cells);
    }
    void Cond(const std::string& id, const std::string& type, const std::string& v1 = "", const std::string& v2 = "") {
        tables.Row("HotelAICondition", id, {{"id", id}, {"condition_type", type}, {"value1", v1}, {"value2", v2}});
    }
    const RowData* Row(const std::string& id) { return Manager::ExcelDataHelper::Instance().GetRow("HotelAIAction", id); }

    std::vector<std::string> order;
};

TEST_F(ActionBaseTest, InitTakesTheBodySoundAndAgent) {
    Walker& npc = Person("npc");
    auto& body = engine::SceneObject::Create("Body", &npc.transform());
    engine::SceneObject::Create("Head", &npc.transform());
    npc.Init();
    EXPECT_EQ(npc.npcGameComponent.NpcParent.Get(), &npc.gameObject());
    EXPECT_EQ(npc.npcGameComponent.MoveTranBody.Get(), &body);
    // The object came with neither a sound source nor an agent, so Init has to add both and give
    // them these settings.
    auto* audio = npc.GetComponent<engine::AudioSource>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(npc.npcGameComponent.audioSource.Get(), audio);
    EXPECT_EQ(audio->maxDistance, 20);
    EXPECT_EQ(audio->spatialBlend, 1);
    EXPECT_FALSE(audio->playOnAwake);
    auto* agent = npc.GetComponent<engine::NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 2);
    EXPECT_EQ(agent->angularSpeed, 1000);
    EXPECT_EQ(agent->obstacleAvoidanceType, engine::ObstacleAvoidanceType::NoObstacleAvoidance);

    // Parts already there are used, not doubled.
    Walker& other = Person("other");
    auto& own = other.gameObject().AddComponent<engine::NavAgent>();
    other.Init();
    EXPECT_EQ(other.npcGameComponent.navMeshAgent.Get(), &own);
    EXPECT_EQ(other.gameObject().GetComponents<engine::NavAgent>().size(), 1u);
}

TEST_F(ActionBaseTest, EachFrameRunsTheListInItsOrderWithTheAlarmAfterTheWaits) {
    AlarmListener alarms;
    Walker& a = Person("a");
    Walker& b = Person("b");
    GlobalDataManater::Instance().m_curHour = 7;
    GlobalDataManater::Instance().m_curMinute = 30;
    a.AddTimerListener("wake", "730", "a");
    world.Step();
    // a finishes its four slots before b begins its first: the frame goes character by character,
    // not slot by slot.
    EXPECT_EQ(order, (std::vector<std::string>{"a:Move", "a:QueueMove", "a:EndDelayWait", "a:StayWait", "b:Move",
                                               "b:QueueMove", "b:EndDelayWait", "b:StayWait"}));
    order.clear();
    // Frames 2 to 15. After them 15/32 s have passed, just under the half second, so the due alarm
    // is still silent.
    world.Step(14);
    EXPECT_EQ(std::count(order.begin(), order.end(), "a:alarm wake"), 0);
    order.clear();
    world.Step();  // 16 frames of 1/32 s: the half-second check
    // The alarm stands between a's StayWait and b's Move, so it is raised within a's own turn and
    // the listener is called at once, not after the frame.
    EXPECT_EQ(order, (std::vector<std::string>{"a:Move", "a:QueueMove", "a:EndDelayWait", "a:StayWait", "a:alarm wake",
                                               "b:Move", "b:QueueMove", "b:EndDelayWait", "b:StayWait"}));
    (void)b;
}

TEST_F(ActionBaseTest, AlarmsFireAtTheirMinuteEveryDayAndOnlyTheFirstIsKept) {
    testsupport::BusRecorder bus({GameEvents::Msg_ArrivalTime});
    Walker& a = Person("a");
    Walker& b = Person("b");
    a.AddTimerListener("wake", "730", "a");
    a.AddTimerListener("offduty", "1800", "a");  // a second alarm of the same owner is ignored
    b.AddTimerListener("wake", "0730", "b");     // never equals the clock's text
    EXPECT_EQ(a.npcData.TimeList, (std::vector<std::vector<std::string>>{{"wake", "730", "a"}}));
    auto& clock = GlobalDataManater::Instance();
    clock.m_curHour = 7;
    clock.m_curMinute = 29;
    // Sixteen frames of 1/32 s make one half-second check, so each clock setting here is looked at
    // once.
    world.Step(16);
    EXPECT_EQ(bus.Count(GameEvents::Msg_ArrivalTime), 0u);
    clock.m_curMinute = 30;
    world.Step(16);
    ASSERT_EQ(bus.Count(GameEvents::Msg_ArrivalTime), 1u);
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[0].args[0]), "wake");
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[0].args[1]), "a");
    clock.m_curHour = 18;
    clock.m_curMinute = 0;
    world.Step(16);
    EXPECT_EQ(bus.Count(GameEvents::Msg_ArrivalTime), 1u);
    // The next game day.
    clock.m_curHour = 7;
    clock.m_curMinute = 30;
    world.Step(16);
    // A fired alarm stays in TimeList, so the next time the clock reads 7:30 it is raised again.
    EXPECT_EQ(bus.Count(GameEvents::Msg_ArrivalTime), 2u);
}

class ArrivalTest : public ActionBaseTest {
public:
    ArrivalTest() {
        navtest::Floor();
        // One frame runs with the floor in place before a test puts an agent on it.
        world.Step();
    }
};

TEST_F(ArrivalTest, AWalkArrivesOnceAtItsEndPoint) {
    Walker& npc = Person("npc", {-5, 0, -5});
    npc.Init();
    auto& end = engine::SceneObject::Create("end");
    end.transform().SetLocalPosition({4, 0, 3});
    npc.npcData.EndPoint = engine::Ref<engine::SceneObject>(end);
    npc.SetNavEndPoint();
    npc.Begin();
    // The straight way from (-5, -5) to (4, 3) is about 12 long, some 6 s or 193 frames at speed
    // 2; the bound of 640 frames, 20 s, ends the loop if the walk does not arrive.
    for (int f = 0; f < 32 * 20 && npc.arrivals == 0; ++f) world.Step();
    ASSERT_EQ(npc.arrivals, 1);
    // Arrival clears the begin flag; that is what keeps the following 32 frames at the end point
    // from counting again.
    EXPECT_FALSE(npc.npcGameState.begin);
    EXPECT_LE(engine::Vector3::Distance(npc.transform().LocalPosition(), {4, 0, 3}), 0.01f);
    world.Step(32);
    EXPECT_EQ(npc.arrivals, 1);  // a second arrival needs a new Begin
    npc.Begin();
    world.Step();
    EXPECT_EQ(npc.arrivals, 2);  // already there: the next frame
}

TEST_F(ArrivalTest, ArrivalIsWithinOneHundredth) {
    struct Case {
        float offset;
        bool arrived;
    } cases[] = {{0.f, true}, {0.009f, true}, {0.011f, false}, {0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Walker& npc = Person("npc");
        npc.Init();
        engine::NavAgent& agent = *npc.npcGameComponent.navMeshAgent;
        ASSERT_TRUE(agent.Warp({1, 0, 1}));
        ASSERT_TRUE(agent.SetDestination({1, 0, 1}));
        agent.SetEnabled(false);  // held still; its destination stays
        // The character is moved off its destination along x alone, so the distance equals the
        // offset: 0.009 counts as arrived, 0.011 does not.
        npc.transform().SetLocalPosition({1 + c.offset, 0, 1});
        npc.Begin();
        // Called directly instead of through a frame, so nothing else runs between the placing and
        // the check.
        npc.Move();
        EXPECT_EQ(npc.arrivals == 1, c.arrived);
        engine::SceneObject::Destroy(&npc.gameObject());
        world.Step();
    }
}

TEST_F(ActionBaseTest, TheNextRowIsTheFirstColumnWithAHoldingAlternative) {
    // In this test on holds and off fails; car follows the character's ResourceInCar flag.
    Cond("on", "1", "0", "2359");
    Cond("off", "9");
    Cond("car", "19");
    for (const char* id : {"2001", "2002", "1058"}) Step(id, {"0_2001"});
    // Cells are tried from nextAction1 on, and an empty one is passed over. A cell is a list of
    // alternatives split by #, each with its conditions joined by & before the underscore and the
    // step after it; the condition 0 holds by itself. The first cell with a holding alternative
    // gives the step. If none holds, an empty cell somewhere in the eight leads to row 1058, while
    // eight filled cells leave no row: off_2001, an empty cell and off_2002 give 1058.
    struct Case {
        const char* name;
        std::vector<std::string> cells;
        const char* want;  // "" for no row
    } cases[] = {
        {"always", {"0_2001", "0_2002"}, "2001"},
        {"empty first", {"", "on_2002"}, "2002"},
        {"failing first", {"off_2001", "on_2002"}, "2002"},
        {"all of a list", {"on&off_2001", "on&0_2002"}, "2002"},
        {"zeros", {"0&0_2001"}, "2001"},
        {"guarded and free", {"off_2001#0_2002"}, "2002"},
        {"no underscore skipped", {"x2001#0_2002"}, "2002"},
        {"later empty cells", {"off_2001", "", "off_2002"}, "1058"},
        {"none holds, some empty", {"off_2001"}, "1058"},
        {"none holds, all filled",
         {"off_2001", "off_2001", "off_2001", "off_2001", "off_2001", "off_2001", "off_2001", "off_2001"}, ""},
        {"the character's own flag", {"car_2001", "0_2002"}, "2002"},
    };
    for (const Case& c : cases) Step(std::string("r_") + c.name, c.cells);
    tables.Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walker& npc = Person("npc");
        // A known current row, so that the check below shows it handed on to LastActionRowData
        // even when no next row is found.
        npc.npcData.CurActionRowData = Row("2001");
        npc.JudgeNextAction(Row(std::string("r_") + c.name));
        EXPECT_EQ(npc.npcData.LastActionRowData, Row("2001"));
        if (*c.want) {
            ASSERT_NE(npc.npcData.CurActionRowData, nullptr);
            EXPECT_EQ(npc.npcData.CurActionRowData->id, c.want);
        } else {
            EXPECT_EQ(npc.npcData.CurActionRowData, nullptr);
        }
    }
    // The case with eight filled cells is the one that ends without a row and logs the error.
    EXPECT_EQ(world.Log().Count("Error! curActionRowData is null,ActionID is"), 1u);

    Walker& byCar = Person("byCar");
    byCar.npcGameState.ResourceInCar = true;
    // The same row gave 2002 in the loop; with the flag set its first cell holds.
    byCar.JudgeNextAction(Row("r_the character's own flag"));
    EXPECT_EQ(byCar.npcData.CurActionRowData->id, "2001");
    // An id without a row, and no row at all.
    Step("r_missing", {"0_2009"});
    tables.Install();
    byCar.JudgeNextAction(Row("r_missing"));
    EXPECT_TRUE(world.Log().Contains("Error! curActionRowData is null,ActionID is2009"));
    byCar.npcData.CurActionRowData = Row("2002");
    // Given no row, the call leaves the current one alone, unlike a failed choice, which clears
    // it.
    byCar.JudgeNextAction(nullptr);
    EXPECT_TRUE(world.Log().Contains("Error! rowData is null"));
    EXPECT_EQ(byCar.npcData.CurActionRowData, Row("2002"));
}

TEST_F(ActionBaseTest, HoldingAlternativesOfACellAreDrawnEvenly) {
    Cond("off", "9");
    Step("2001", {"0_2001"});
    Step("2002", {"0_2001"});
    // off_2003 drops out before the draw, so it does no harm that 2003 has no row.
    Step("pick", {"0_2001#off_2003#0_2002"});
    tables.Install();
    Walker& npc = Person("npc");
    std::map<std::string, int> counts;
    for (int i = 0; i < 2000; ++i) {
        npc.JudgeNextAction(Row("pick"));
        ++counts[npc.npcData.CurActionRowData->id];
        // The list of holding steps is built anew on each call; were it added to, it would grow
        // over the 2000 draws.
        EXPECT_EQ(npc.npcData.FinalConditionList, (std::vector<std::string>{"2001", "2002"}));
    }
    EXPECT_EQ(counts.size(), 2u);
    // An even draw spreads by about 22 around 1000 (the root of 2000 x 0.5 x 0.5), so 100 leaves
    // more than four times that.
    EXPECT_NEAR(counts["2001"], 1000, 100);
}

TEST_F(ActionBaseTest, AMoveRowGivesBackTheHeldPointButABedStaysInItsArea) {
    Open("room_1");
    Points("room_1", 10, {{0, 0, 0}});
    Points("room_1", 8, {{2, 0, 0}});
    PointManager::AddMovePathPoints();
    Step("moveRoom", {"0_x"}, "1", "room_1");
    Step("moveRoom2", {"0_x"}, "1", "room_1");
    Step("moveBar", {"0_x"}, "1", "bar");
    Step("stay", {"0_x"}, "2", "room_1");
    tables.Install();
    // Fetched with true, the points count as taken, which is the state UnuseLastEndPoint has to
    // undo.
    auto* bed = PointManager::GetMovePointTran("room_1", 10, true);
    auto* sofa = PointManager::GetMovePointTran("room_1", 8, true);
    ASSERT_TRUE(bed && sofa);
    Walker& guest = Person("guest");

    guest.npcData.StartPoint = engine::Ref<engine::SceneObject>(sofa);
    guest.UnuseLastEndPoint(Row("stay"));  // not a move row
    EXPECT_TRUE(Record(sofa).useing);
    guest.UnuseLastEndPoint(Row("moveRoom"));  // no end point: the start point
    EXPECT_FALSE(Record(sofa).useing);

    // A bed, point type 10, is freed just when the step before was in another area: room_1 to
    // room_1 keeps it, bar to room_1 gives it back. Without a previous row it is kept too, though
    // the sofa was freed in that state.
    guest.npcData.EndPoint = engine::Ref<engine::SceneObject>(bed);
    guest.npcData.CurActionRowData = Row("moveRoom");
    guest.UnuseLastEndPoint(Row("moveRoom"));  // no previous row
    EXPECT_TRUE(Record(bed).useing);
    guest.npcData.LastActionRowData = Row("moveRoom2");
    guest.UnuseLastEndPoint(Row("moveRoom"));  // same area
    EXPECT_TRUE(Record(bed).useing);
    guest.npcData.LastActionRowData = Row("moveBar");
    guest.UnuseLastEndPoint(Row("moveRoom"));
    EXPECT_FALSE(Record(bed).useing);

    // Without a point, or a point without its record, nothing happens.
    Walker& lost = Person("lost");
    // These three calls are followed by no check; it is enough that they return.
    lost.UnuseLastEndPoint(Row("moveRoom"));
    lost.npcData.EndPoint = engine::Ref<engine::SceneObject>(engine::SceneObject::Create("bare"));
    lost.UnuseLastEndPoint(Row("moveRoom"));
    lost.UnuseLastEndPoint(nullptr);
}

TEST_F(ArrivalTest, PlacingOnAPointAndJumpingToOne) {
    Open("lobby");
    Points("lobby", 17, {{3, 0, 2}});
    PointManager::AddMovePathPoints();
    Walker& npc = Person("npc", {0, 0.25f, 0});
    npc.Init();
    auto& end = engine::SceneObject::Create("end");
    end.transform().SetLocalPosition({2, 5, -1});
    end.transform().SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    npc.SetNPCPosRot();  // no end point yet
    EXPECT_EQ(npc.transform().LocalPosition(), (engine::Vector3{0, 0.25f, 0}));
    npc.npcData.EndPoint = engine::Ref<engine::SceneObject>(end);
    npc.SetNPCPosRot();
    // x and z come from the end point and the height stays the character's own: (2, 5, -1) and
    // 0.25 give (2, 0.25, -1).
    EXPECT_EQ(npc.transform().LocalPosition(), (engine::Vector3{2, 0.25f, -1}));
    EXPECT_EQ(npc.transform().LocalRotation(), end.transform().LocalRotation());

    npc.JumpToTargetPoint("lobby", "17");
    EXPECT_NEAR(npc.transform().Position().x, 3, 0.05f);
    EXPECT_NEAR(npc.transform().Position().z, 2, 0.05f);
    // The jump goes to the point without holding it.
    EXPECT_EQ(PointManager::GetOccupiedPointNum("lobby", 17), 0);
    npc.JumpToTargetPoint("lobby", "9");  // no such point: stays
    EXPECT_NEAR(npc.transform().Position().x, 3, 0.05f);
}

TEST_F(ActionBaseTest, HidingTheCharacterHidesEveryPart) {
    Walker& npc = Person("npc");
    auto& body = engine::SceneObject::Create("Body", &npc.transform());
    auto& head = engine::SceneObject::Create("Head", &npc.transform());
    auto& shadow = engine::SceneObject::Create("Shadow", &npc.transform());
    auto& prop = engine::SceneObject::Create("Prop", &npc.transform());
    npc.Init();
    npc.npcGameComponent.MoveTranHead = engine::Ref<engine::SceneObject>(head);
    npc.npcGameComponent.ShadowTran = engine::Ref<engine::SceneObject>(shadow);
    npc.npcGameComponent.curItemList = {engine::Ref<engine::SceneObject>(prop)};
    npc.ActivityMoveTrans(false);
    for (auto* o : {&body, &head, &shadow, &prop}) EXPECT_FALSE(o->ActiveSelf()) << o->Name();
    // The behaviour sits on the root object, which stays active; just the parts below it are
    // switched.
    EXPECT_TRUE(npc.gameObject().ActiveSelf());
    npc.ActivityMoveTrans(true);
    for (auto* o : {&body, &head, &shadow, &prop}) EXPECT_TRUE(o->ActiveSelf()) << o->Name();
}

TEST_F(ActionBaseTest, BeginPauseResumeAndTheQueueWalkFlag) {
    Walker& npc = Person("npc");
    npc.Begin();
    EXPECT_TRUE(npc.npcGameState.begin);
    npc.Pause();
    EXPECT_FALSE(npc.npcGameState.begin);
    // Begin, Pause and Resume work on the one begin flag, the same that arrival clears.
    npc.Resume();
    EXPECT_TRUE(npc.npcGameState.begin);
    npc.BeginTranMoveQueue();
    // MoveToEndPos leaves the queue-walk flag down, here right after BeginTranMoveQueue.
    npc.MoveToEndPos();
    EXPECT_FALSE(npc.npcGameState.StartMoveQueue);
}

}  // namespace
