// The behaviour base's queue, wait and round mechanics: serving queue heads (with several in
// one frame, the front desk and characters that go), the queue time-out, the stay and
// end-delay waits, arrival at a queue place, going round, the step-start events and the
// service bar request.
#include <gtest/gtest.h>

#include <functional>

#include "characters/AIActionEventType.h"
#include "characters/ActionBase.h"
#include "characters/Area.h"
#include "characters/NewNPCBase.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/nav/NavAgent.h"
#include "support/BusRecorder.h"
#include "tests/characters/CharactersFixture.h"
#include "tests/engine/nav/NavFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"
#include "world/RegionEarnType.h"

namespace {

constexpr int kCheckIn = static_cast<int>(ActionBase::NPCPointType::CheckInPoint);
constexpr int kSkiStart = static_cast<int>(ActionBase::NPCPointType::SkiStartPoint);

// A person whose step machine only counts and, when asked, runs a given next step.
class Guest : public ActionBase {
public:
    int actions = 0;
    // Counts calls to MoveToEndPos. The arrival check repeats that call every frame while the
    // person watches, so this is arrivals plus frames stood, not the number of places reached.
    int queueArrivals = 0;
    int stayOvers = 0;
    int delayOvers = 0;
    // Starts at -1, which no queue time takes, so a test can tell "never acted" from "acted with a
    // queue time of 0".
    float queueTimeAtAction = -1;
    // Runs after the counter has gone up, so a hook can compare actions with 1 to tell the first
    // serving from later ones.
    std::function<void(Guest&)> onAction;
    std::function<void(Guest&)> onStayOver;

    // Replaces the base step and does not call it. A served guest therefore stays at the head of
    // its line unless onAction takes it out.
    void Action() override {
        ++actions;
        // Read before the hook runs, because the time-out mark in QueueTime is put back to 0 on
        // the next frame and could not be seen afterwards.
        queueTimeAtAction = npcData.QueueTime;
        if (onAction) onAction(*this);
    }
    // A person turns at its place and keeps watching.
    void MoveToEndPos() override { ++queueArrivals; }
    void StayWaitOver() override {
        // The base ends the wait first and the hook comes last, so that an end delay begun in the
        // hook is not touched by the clean-up of the stay.
        ActionBase::StayWaitOver();
        ++stayOvers;
        if (onStayOver) onStayOver(*this);
    }
    void EndDelayWaitOver() override {
        ActionBase::EndDelayWaitOver();
        ++delayOvers;
    }
};

// The leave-the-line step of a served guest: out of the line, count-down off, counted in.
void LeaveLineInto(Guest& g, const std::string& region) {
    Area::PopAreaQueueList(region, &g);
    g.npcGameState.IsOpenCountDown = false;
    // This raises the head count that the serving check reads, so each guest that leaves the line
    // this way uses up room for the next head.
    Area::AddNumByRegionName(region);
}

// Area keeps its lines, staff and head counts in static state that outlives a test. The fixture
// therefore clears it on both sides of each test and pairs the subscription with its removal.
class ActionQueuesTest : public charactertest::CharactersTest {
protected:
    ActionQueuesTest() {
        Area::ResetForMapEnd();
        Area::GetInstance().SubscribeQueueMsg();
    }
    ~ActionQueuesTest() override {
        Area::GetInstance().UnSubscribeQueueMsg();
        Area::ResetForMapEnd();
    }

    // Areas of map "1" with their guests per staff member; every line has ten places.
    void Map(const std::vector<std::pair<std::string, std::string>>& regionsAndCustomers) {
        // Regions are appended and earlier ones are not cleared here. Ids are counted from 101 in
        // the order given, on every call, so the first area is "101" and the second "102"; the
        // service bar test relies on that.
        auto data = GlobalDataManater::Instance().GetCurMapData();
        int id = 100;
        for (const auto& [name, customers] : regionsAndCustomers) {
            auto region = std::make_shared<RegionData>();
            region->RegionName = name;
            region->RegionId = std::to_string(++id);
            data->RegionDatas.push_back(region);
            tables.Row("SceneArea", region->RegionId,
                       {{"id", region->RegionId}, {"scene_id", "1"}, {"area_id", name}, {"wait_per_num", "10"}});
            tables.Row("SceneAreaNumber", region->RegionId, {{"id", region->RegionId}, {"customer_num", customers}});
        }
        // The rows have to be installed before the Init calls below, and those calls give the
        // areas their lines, staff counts and head counts. A test that leaves one Init out gets an
        // area without that data.
        tables.Install();
        Area::InitAreaQueueList();
        Area::InitAreaEmployeeNumDic();
        Area::InitAreaPeopleDic();
    }
    // The guest belongs to its scene object, so the reference is good only while that object
    // lives. Init is not called here; tests that need a walking person use Walker.
    Guest& Person(const std::string& name, engine::Vector3 at = {}) {
        auto& o = engine::SceneObject::Create(name);
        o.transform().SetLocalPosition(at);
        return o.AddComponent<Guest>();
    }
    // Guests joining the line with the count-down running and a long time-out.
    std::vector<Guest*> Line(const std::string& region, std::initializer_list<const char*> names) {
        // The order of the names is the order in the line, so the first one is the head. The 100 s
        // time-out is 3200 frames, far more than any test here steps, so only tests that set a
        // shorter one see a time-out.
        std::vector<Guest*> out;
        for (const char* n : names) {
            Guest& g = Person(n);
            g.npcData.CurInArea = region;
            g.npcData.QueueOverTime = 100;
            g.npcGameState.IsOpenCountDown = true;
            Area::pushAreaQueueList(region, &g);
            out.push_back(&g);
        }
        return out;
    }
    void Staff(const std::string& region, int count) {
        for (int i = 0; i < count; ++i)
            Area::GetInstance().AddEmployeeNum(
                region, &engine::SceneObject::Create(region + "_staff" + std::to_string(i)).AddComponent<NewNPCBase>());
    }
    void Guests(const std::string& region, int count) {
        // Only the head count rises; no guest objects are made. An area can thus be filled without
        // adding characters that would run the serving pass themselves.
        for (int i = 0; i < count; ++i) Area::AddNumByRegionName(region);
    }
    // An action row with the given cells; the row it returns is good until the next one is
    // added (Row finds it again).
    const RowData* Step(const std::string& id, worldtest::Cells cells) {
        // The id goes in front of the caller's cells, so they need not name it. A test that needs
        // several rows at once adds them all first and then fetches each with Row.
        cells.insert(cells.begin(), {"action_id", id});
        tables.Row("HotelAIAction", id, cells);
        tables.Install();
        return Row(id);
    }
    static const RowData* Row(const std::string& id) {
        return Manager::ExcelDataHelper::Instance().GetRow("HotelAIAction", id);
    }
};

// ---- Serving queue heads ----

TEST_F(ActionQueuesTest, TheHeadIsServedWhenItsAreaHasNoStaffAFreeDeskOrRoomForAGuest) {
    struct Case {
        const char* what;
        std::string region;
        // Guests are people already counted in the area, not those in the line. Desks matter only
        // for the front desk; the other areas go by the head count.
        int staff, guests, occupiedDesks;
        bool served;
    };
    // An area without staff serves at once. Otherwise the head count less the staff must be below
    // customer_num times the staff: with 7 guests and 2 staff, 7 - 2 = 5 is below 3 x 2 = 6. With
    // customer_num 0 the bar fails even at 1 - 1 = 0, as 0 is not below 0. The front desk compares
    // taken desks with staff instead.
    const Case cases[] = {
        {"nobody serves the area", "restaurant", 0, 9, 0, true},
        {"a staffed desk is free", "front_desk", 2, 0, 1, true},
        {"every staffed desk is taken", "front_desk", 2, 0, 2, false},
        {"an unstaffed desk", "front_desk", 0, 0, 2, true},
        {"4 - 1 is not below 3 x 1", "restaurant", 1, 4, 0, false},
        {"3 - 1 is below 3 x 1", "restaurant", 1, 3, 0, true},
        {"two staff serve six", "restaurant", 2, 7, 0, true},
        {"no guests per staff member", "bar", 1, 1, 0, false},
    };
    Open("front_desk");
    Points("front_desk", kCheckIn, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    const auto& desks = PointManager::AddMovePathPoints();
    ASSERT_EQ(desks.size(), 3u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Staff and Guests add to running counts, so without this reset each case would start with
        // the people of the cases before it.
        Area::ResetForMapEnd();
        Map({{"restaurant", "3"}, {"front_desk", "1"}, {"bar", "0"}});
        // Every desk is written, not just the taken ones, which also frees desks left taken by the
        // previous case. With occupiedDesks 1 the three desks become taken, free, free.
        for (size_t i = 0; i < desks.size(); ++i) Record(desks[i].Get()).useing = static_cast<int>(i) < c.occupiedDesks;
        Staff(c.region, c.staff);
        Guests(c.region, c.guests);
        Guest& head = *Line(c.region, {"head"})[0];
        world.Step();
        EXPECT_EQ(head.actions, c.served ? 1 : 0);
        EXPECT_EQ(head.npcGameState.QueueIsAction, c.served);
        // The guest has to be gone before the next case makes its own "head"; the extra frame lets
        // the destruction take effect.
        engine::SceneObject::Destroy(&head.gameObject());
        world.Step();
    }
}

TEST_F(ActionQueuesTest, OnlyAHeadWithItsCountDownRunningIsServedAndTheHeadOnly) {
    Map({{"restaurant", "3"}});
    // Both guests have their count-down running at first. Switching off only the first shows that
    // a head which is not ready holds up a ready guest behind it.
    auto line = Line("restaurant", {"a", "b"});
    line[0]->npcGameState.IsOpenCountDown = false;  // still walking to its place
    world.Step(3);
    EXPECT_EQ(line[0]->actions, 0);
    EXPECT_EQ(line[1]->actions, 0);  // not the head
    // The count-down starts before this frame's pass: served in the same frame.
    line[0]->npcGameState.IsOpenCountDown = true;
    world.Step();
    EXPECT_EQ(line[0]->actions, 1);
    EXPECT_EQ(line[1]->actions, 0);
}

TEST_F(ActionQueuesTest, SeveralHeadsOfOneLineAreServedInOneFrameWhileTheAreaHasRoom) {
    Map({{"restaurant", "2"}});
    Staff("restaurant", 1);
    auto line = Line("restaurant", {"a", "b", "c", "d"});
    // Leaving the line inside the step makes the next guest the head while the pass is still
    // running, and that is how several are served in one frame.
    for (Guest* g : line) g->onAction = [](Guest& self) { LeaveLineInto(self, "restaurant"); };
    world.Step();
    // Counts 0, 1 and 2 less the one staff member are below 2; at 3 the last one waits.
    EXPECT_EQ(line[0]->actions, 1);
    EXPECT_EQ(line[1]->actions, 1);
    EXPECT_EQ(line[2]->actions, 1);
    EXPECT_EQ(line[3]->actions, 0);
    EXPECT_EQ(Area::GetAreaPeopleNumByRegionName("restaurant"), 3);
    ASSERT_EQ(Area::GetAreaQueueCount("restaurant"), 1);
    world.Step(5);
    EXPECT_EQ(line[3]->actions, 0);
    // The count falls from 3 to 2, and 2 - 1 = 1 is below 2 x 1 again, so the waiting guest gets
    // its turn on the next frame.
    Area::ReduceNumByRegionName("restaurant");
    world.Step();
    EXPECT_EQ(line[3]->actions, 1);
}

TEST_F(ActionQueuesTest, AServedHeadThatStaysIsNotServedAgainUntilAStepFinishesTheAreasEvent) {
    Map({{"restaurant", "3"}});
    // The area has no staff, so room is never the obstacle here. Only the QueueIsAction mark keeps
    // the head from being served on each of the four frames.
    Guest& head = *Line("restaurant", {"head"})[0];
    world.Step(4);
    EXPECT_EQ(head.actions, 1);
    EXPECT_TRUE(head.npcGameState.QueueIsAction);

    // A step of another character that came from this area finishes its event.
    Guest& worker = Person("worker");
    Step("500", {{"area_id", "restaurant"}});
    Step("501", {{"item_animate", "20"}});
    Step("502", {{"area_id", ""}});
    Step("503", {{"area_id", "garden"}});
    // Fetched only after the last Step call, because adding a row ends the life of pointers got
    // earlier.
    const RowData* finish = Row("501");
    // The area whose event is finished comes from the previous row, not from the finishing row
    // 501, which has no area cell.
    worker.npcData.LastActionRowData = Row("500");
    worker.IsSceneAnimPlay(finish);
    EXPECT_FALSE(head.npcGameState.QueueIsAction);
    world.Step();
    EXPECT_EQ(head.actions, 2);

    // Without the previous row's area nothing is freed, and that is logged.
    worker.npcData.LastActionRowData = Row("502");
    worker.IsSceneAnimPlay(finish);
    EXPECT_TRUE(head.npcGameState.QueueIsAction);
    EXPECT_TRUE(world.Log().Contains("Error! Get LastActionRowData AreaID Failed!"));
    // Without a previous row, or for an area with an empty line, nothing happens.
    worker.npcData.LastActionRowData = nullptr;
    worker.IsSceneAnimPlay(finish);
    worker.npcData.LastActionRowData = Row("503");
    worker.IsSceneAnimPlay(finish);
    EXPECT_TRUE(head.npcGameState.QueueIsAction);
}

TEST_F(ActionQueuesTest, CharactersThatGoAndLinesThatGrowDuringThePassAreSafe) {
    Map({{"restaurant", "3"}, {"spa", "3"}});
    auto line = Line("restaurant", {"gone", "a", "b"});
    line[0]->npcGameState.IsOpenCountDown = false;
    engine::SceneObject::Destroy(&line[0]->gameObject());
    // The object goes during the next frame, so the pointer is cleared now instead of being left
    // to dangle.
    line[0] = nullptr;
    // a, once served, destroys b at once and opens many new lines, the last of which it joins
    // as its head; the pass walks on into them.
    Guest& a = *line[1];
    Guest* b = line[2];
    a.onAction = [&](Guest& self) {
        // The second serving happens inside the same pass and must do nothing more, or it would
        // destroy b a second time and queue itself again.
        if (self.actions > 1) return;
        LeaveLineInto(self, "restaurant");
        engine::SceneObject::DestroyImmediate(&b->gameObject());
        for (int i = 0; i < 40; ++i) Area::GetInstance().GetAreaQueueListByRegionName("new" + std::to_string(i));
        // Both flags have to be put back: LeaveLineInto switched the count-down off, and a guest
        // still marked as being served is passed over at the head of its new line.
        self.npcGameState.IsOpenCountDown = true;
        self.npcGameState.QueueIsAction = false;
        Area::GetAreaQueueDic()["new39"].emplace_back(&self);
    };
    world.Step();  // the destroyed head is gone by the end of this frame
    world.Step();
    EXPECT_EQ(a.actions, 2);  // served in the restaurant, then at the head of "new39"
    EXPECT_EQ(Area::GetAreaQueueCount("restaurant"), 0);
    world.Step(3);
    // The guest stays at the head of "new39" with its mark set, so further frames do not serve it
    // a third time.
    EXPECT_EQ(a.actions, 2);
}

// Every character runs the pass every frame: data that lack what it reads are logged once per
// area, and again only after they have been complete or lack something else.
TEST_F(ActionQueuesTest, MissingAreaDataAreLoggedOncePerAreaNotByEveryCharacterInEveryFrame) {
    // No guest per staff member: with its "SceneArea" row the line waits quietly.
    Map({{"garden", "0"}, {"spa", "0"}});
    for (const char* area : {"garden", "spa"}) {
        // One staff member and two guests give 2 - 1 = 1, which is not below 0 x 1, so both lines
        // stay blocked and the pass reads their data again on every frame.
        Staff(area, 1);
        Guests(area, 2);
    }
    auto line = Line("garden", {"a", "b", "c"});
    auto spa = Line("spa", {"d", "e"});
    const auto rows = [&] { return world.Log().Count("Error! rd is null"); };
    world.Step(40);
    EXPECT_EQ(rows(), 0u);
    // The map's rows are another map's now: once per area.
    GlobalDataManater::Instance().m_mapId = "2";
    // Five queued guests over 200 frames would write hundreds of lines if each failed read were
    // logged; the expected two are one for garden and one for spa.
    world.Step(200);
    EXPECT_EQ(rows(), 2u);
    // Complete again, then lacking again: once more each.
    GlobalDataManater::Instance().m_mapId = "1";
    // The frames with complete data are needed: they make the pass forget what it has already
    // reported, so that the next loss is logged again.
    world.Step(5);
    EXPECT_EQ(rows(), 2u);
    GlobalDataManater::Instance().m_mapId = "2";
    world.Step(200);
    EXPECT_EQ(rows(), 4u);
    // The same answer as the logging reads give: nobody was served (2 - 1 is not below 0 x 1).
    for (Guest* g : line) EXPECT_EQ(g->actions, 0);
    for (Guest* g : spa) EXPECT_EQ(g->actions, 0);

    // Head counts gone as well: the heads are served (0 - 1 is below 0 x 1), each head count
    // missing is told once, and new counts make it told anew.
    GlobalDataManater::Instance().m_mapId = "1";
    Area::ResetForMapEnd();
    Area::InitAreaQueueList();
    // InitAreaPeopleDic is left out on purpose of the case, so the area has a line and staff but
    // no head count, and the missing count is read as 0.
    Area::InitAreaEmployeeNumDic();
    Staff("garden", 1);
    auto again = Line("garden", {"f", "g", "h"});
    for (Guest* g : again) g->onAction = [](Guest& self) { LeaveLineInto(self, "garden"); };
    // Emptied so that the exact counts below cover only this last part and not the messages of the
    // map changes above.
    world.Log().Clear();
    world.Step(100);
    // All three are served although each one counts itself in. Had the missing count begun to
    // rise, 1 - 1 = 0 would not be below 0 and the second guest would still be waiting.
    for (Guest* g : again) EXPECT_EQ(g->actions, 1);
    EXPECT_EQ(world.Log().Count("Error! areaPeopleDic not ContainsKey:garden"), 1u);
    EXPECT_EQ(world.Log().Count("Error! rd is null"), 0u);
}

// ---- Queue time-out ----

TEST_F(ActionQueuesTest, AQueueWaitTimesOutOnceAndItsTimeIsZeroTheFrameAfter) {
    Map({{"restaurant", "3"}});
    Staff("restaurant", 1);
    Guests("restaurant", 9);  // full: nobody is served
    testsupport::BusRecorder bus({GameEvents::Msg_QueueOverTimeEvent});
    auto line = Line("restaurant", {"a", "b"});
    Guest& a = *line[0];
    // Set after Line, which gives every guest 100 s. Only the head gets 1 s, so the second guest
    // stays in the line when the first one times out.
    a.npcData.QueueOverTime = 1;
    // A frame is 1/32 s, so the time-out of 1 s falls on frame 32. After 31 frames the queue time
    // is still just below it.
    world.Step(31);
    EXPECT_EQ(bus.Count(GameEvents::Msg_QueueOverTimeEvent), 0u);
    EXPECT_FLOAT_EQ(a.npcData.QueueTime, 31 / 32.f);
    world.Step();
    ASSERT_EQ(bus.Count(GameEvents::Msg_QueueOverTimeEvent), 1u);
    // any_cast throws unless the type is exactly the one that was sent, so these lines also fix
    // the argument types of the message.
    EXPECT_EQ(std::any_cast<engine::Ref<ActionBase>>(bus.entries[0].args[0]).Get(), &a);
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[0].args[1]), "restaurant");
    // The registry took it out angry and started its next row, which saw the time-out mark.
    EXPECT_EQ(a.actions, 1);
    EXPECT_EQ(a.queueTimeAtAction, 10000.f);
    EXPECT_EQ(Area::GetAreaQueueCount("restaurant"), 1);
    EXPECT_EQ(a.npcData.BubbleList, (std::vector<std::vector<std::string>>{{"icon_shengqi", "3"}}));
    EXPECT_FALSE(a.npcGameState.IsOpenCountDown);
    EXPECT_TRUE(a.npcGameState.SendOverTimeEvent);
    world.Step();
    EXPECT_EQ(a.npcData.QueueTime, 0.f);
    EXPECT_FALSE(a.npcGameState.SendOverTimeEvent);
    // Just over three seconds, enough for three more time-outs if the count-down were still
    // running.
    world.Step(100);
    EXPECT_EQ(bus.Count(GameEvents::Msg_QueueOverTimeEvent), 1u);
    EXPECT_EQ(a.actions, 1);
}

TEST_F(ActionQueuesTest, WithATimeOutOfZeroAQueuedCharacterNotServedTimesOutInTheSameFrame) {
    Map({{"restaurant", "3"}, {"spa", "3"}});
    Staff("restaurant", 1);
    Guests("restaurant", 9);
    testsupport::BusRecorder bus({GameEvents::Msg_QueueOverTimeEvent});
    Guest& served = *Line("spa", {"served"})[0];
    // Once out of the line with its count-down off, this guest no longer times out, even with a
    // limit of 0. The single event expected below shows that serving comes before the time-out
    // check within a frame.
    served.onAction = [](Guest& self) {
        if (self.actions == 1) LeaveLineInto(self, "spa");
    };
    Guest& waiting = *Line("restaurant", {"waiting"})[0];
    served.npcData.QueueOverTime = 0;
    // The restaurant is full, as 9 - 1 = 8 is not below 3 x 1, so this guest cannot be served and
    // reaches its limit of 0 on the first frame.
    waiting.npcData.QueueOverTime = 0;
    world.Step();
    EXPECT_EQ(served.actions, 1);
    ASSERT_EQ(bus.Count(GameEvents::Msg_QueueOverTimeEvent), 1u);
    EXPECT_EQ(std::any_cast<engine::Ref<ActionBase>>(bus.entries[0].args[0]).Get(), &waiting);
    EXPECT_EQ(waiting.actions, 1);
}

// ---- Waits ----

TEST_F(ActionQueuesTest, StayAndEndDelayTimesReadTheirCells) {
    struct Case {
        const char* stay;
        float staySeconds;
        const char* endDelay;
        float endDelaySeconds;
    };
    // The stay time is the whole number before the '#', so "5#abc" gives 5 while "2.5" gives 0.
    // The end delay takes decimals, so "1.5" gives 1.5. Empty cells and words give 0 for both.
    const Case cases[] = {
        {"5#abc", 5, "", 0}, {"2.5", 0, "0", 0}, {"", 0, "1.5", 1.5f}, {"x", 0, "abc", 0}, {"12", 12, "3", 3},
    };
    Guest& g = Person("g");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stay);
        const RowData* row = Step(std::to_string(600 + n++), {{"stay_time", c.stay}, {"endDelay_time", c.endDelay}});
        EXPECT_EQ(g.GetStayTime(row), c.staySeconds);
        EXPECT_EQ(g.GetEndDelayTime(row), c.endDelaySeconds);
    }
    EXPECT_FALSE(world.Log().Contains("Error! rowData is null"));
    // A null row gives -1, which differs from the 0 of an unreadable cell, and it is logged. The
    // check above shows that unreadable cells alone do not cause that message.
    EXPECT_EQ(g.GetEndDelayTime(nullptr), -1.f);
    EXPECT_TRUE(world.Log().Contains("Error! rowData is null"));
}

TEST_F(ActionQueuesTest, AWaitEndsWhenItsCounterReachesItsLengthAndOfZeroOnTheNextFrame) {
    Guest& g = Person("g");
    g.SetStayWaitEndTime(5);
    g.BeginStayWait();
    world.Step(159);
    EXPECT_EQ(g.stayOvers, 0);
    EXPECT_TRUE(g.npcData.BeginStayWaitSwit);
    world.Step();  // 160 frames of 1/32 s
    EXPECT_EQ(g.stayOvers, 1);
    EXPECT_FALSE(g.npcData.BeginStayWaitSwit);
    // Counter and length both return to 0 when a wait ends, so the next wait does not start with
    // time left over from this one.
    EXPECT_EQ(g.npcData.StayWaitStartTime, 0.f);
    EXPECT_EQ(g.npcData.StayWaitEndTime, 0.f);
    world.Step(10);
    EXPECT_EQ(g.stayOvers, 1);

    g.SetEndDelayWaitEndTime(0);
    g.BeginEndDelayWait();
    world.Step();
    EXPECT_EQ(g.delayOvers, 1);
    EXPECT_FALSE(g.npcData.BeginEndDelayWaitSwit);
}

TEST_F(ActionQueuesTest, AnEndDelayBegunWhenTheStayEndsCountsFromTheNextFrame) {
    Guest& g = Person("g");
    g.onStayOver = [](Guest& self) {
        // A delay of 0 would end at once if it were checked later in the same frame, so this value
        // shows most sharply from which frame the count runs.
        self.SetEndDelayWaitEndTime(0);
        self.BeginEndDelayWait();
    };
    g.SetStayWaitEndTime(0);
    g.BeginStayWait();
    world.Step();
    EXPECT_EQ(g.stayOvers, 1);
    EXPECT_EQ(g.delayOvers, 0);
    EXPECT_TRUE(g.npcData.BeginEndDelayWaitSwit);
    world.Step();
    EXPECT_EQ(g.delayOvers, 1);
}

// ---- Walking: queue places and going round ----

class ActionQueuesWalkTest : public ActionQueuesTest {
protected:
    ActionQueuesWalkTest() {
        navtest::Floor();
        world.Step();
    }
    Guest& Walker(const std::string& name, engine::Vector3 at) {
        Guest& g = Person(name, at);
        g.Init();
        return g;
    }
    // The agent is dereferenced without a check, so pass only a person that has one, such as those
    // made by Walker.
    engine::NavAgent& Agent(Guest& g) { return *g.GetComponent<engine::NavAgent>(); }
};

TEST_F(ActionQueuesWalkTest, AtItsQueuePlaceThePersonTurnsEveryFrameWhileItWatches) {
    Guest& g = Walker("g", {0, 0, 0});
    world.Step(3);
    EXPECT_EQ(g.queueArrivals, 0);  // not walking to a place
    g.SetEndPosByQueue({3, 0, 0});
    int frames = 0;
    // The limit of 400 frames, 12.5 s, ends the loop if the person never arrives; the assertion
    // after it then fails instead of the test hanging.
    while (g.queueArrivals == 0 && frames < 400) {
        world.Step();
        ++frames;
    }
    ASSERT_EQ(g.queueArrivals, 1);
    // The walk takes about 1.5 s, or 48 frames. The bound of 32 is loose and only rules out a
    // person that jumps to its place.
    EXPECT_GT(frames, 32);  // 3 m at 2 m/s
    EXPECT_NEAR(g.transform().LocalPosition().x, 3, 0.01f);
    world.Step(4);
    // One call on arrival and one for each of the four further frames. StopTranMoveQueue ends the
    // watching, after which the count stands still.
    EXPECT_EQ(g.queueArrivals, 5);
    g.StopTranMoveQueue();
    world.Step(4);
    EXPECT_EQ(g.queueArrivals, 5);
}

TEST_F(ActionQueuesWalkTest, GoingRoundVisitsTheNextPointsInTurnAndFiresClearFinishOnce) {
    testsupport::BusRecorder bus({GameEvents::Msg_ClearFinish});
    std::vector<engine::Vector3> at = {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}};
    // The cleaner starts on the first point, so the first target is the second one.
    Guest& g = Walker("cleaner", at[0]);
    for (size_t i = 0; i < at.size(); ++i) {
        auto& p = engine::SceneObject::Create("round" + std::to_string(i));
        p.transform().SetPosition(at[i]);
        g.npcData.GoRoundList.emplace_back(p);
    }
    g.SetGoRoundsEndTime(10);
    g.npcGameState.StopRounds = false;
    g.npcGameState.BeginGoRounds = true;

    std::vector<int> visits;  // 1-based point numbers, in the order they became targets
    int fireFrame = -1;
    // 360 frames are 11.25 s, 40 frames past the end of the round, which leaves time for a wrongly
    // repeated message to show up.
    for (int f = 1; f <= 360; ++f) {
        world.Step();
        const engine::Vector3 d = Agent(g).destination();
        // The destination counts only while the agent has a path or is waiting for one; otherwise
        // a leftover target could be taken for a visit.
        const bool walking = Agent(g).hasPath() || Agent(g).pathPending();
        for (int i = 0; walking && i < 3; ++i)
            if (navtest::Flat(d, at[i]) < 0.05f && (visits.empty() || visits.back() != i + 1)) visits.push_back(i + 1);
        if (fireFrame < 0 && bus.Count(GameEvents::Msg_ClearFinish) > 0) fireFrame = f;
    }
    // Four visits are needed to see the list wrap round: 2, 3, 1 and then 2 again.
    ASSERT_GE(visits.size(), 4u);
    // The expected point is (k + 1) % 3 + 1, so k = 0 gives 2, k = 1 gives 3, k = 2 gives 1 and k
    // = 3 gives 2 again.
    for (size_t k = 0; k < visits.size(); ++k) EXPECT_EQ(visits[k], static_cast<int>((k + 1) % 3) + 1) << k;
    EXPECT_EQ(fireFrame, 320);  // 10 s of 1/32 s frames
    ASSERT_EQ(bus.Count(GameEvents::Msg_ClearFinish), 1u);
    EXPECT_EQ(std::any_cast<engine::Ref<ActionBase>>(bus.entries[0].args[0]).Get(), &g);
    EXPECT_FALSE(g.npcGameState.BeginGoRounds);
    EXPECT_TRUE(g.npcGameState.StopRounds);
    EXPECT_EQ(g.npcData.CurGoRoundTime, 0.f);
}

TEST_F(ActionQueuesWalkTest, GoingRoundWithoutPointsStandsAndStillEnds) {
    testsupport::BusRecorder bus({GameEvents::Msg_ClearFinish});
    Guest& g = Walker("cleaner", {1, 0, 1});
    g.SetGoRoundsEndTime(1);
    g.npcGameState.BeginGoRounds = true;
    // 40 frames are 1.25 s, just past the 1 s limit. The round is ended by its time, so an empty
    // point list does not keep it going.
    world.Step(40);
    EXPECT_FALSE(Agent(g).hasPath());
    EXPECT_EQ(g.npcData.RoundsIndex, 0);
    EXPECT_EQ(bus.Count(GameEvents::Msg_ClearFinish), 1u);
}

// ---- Step-start events ----

TEST_F(ActionQueuesWalkTest, EachStepStartEventDoesWhatItsKindSays) {
    GlobalDataManater::Instance().GetCurMapData()->RegionDatas.clear();
    auto room = std::make_shared<RegionData>();
    room->RegionName = "room_3";
    GlobalDataManater::Instance().GetCurMapData()->RegionDatas.push_back(room);
    Open("ski_resort");
    // The only start point lies away from the origin where every guest is made, so the check for
    // "16" can tell that the person was moved there.
    Points("ski_resort", kSkiStart, {{6, 0, 6}});
    PointManager::AddMovePathPoints();
    auto& endPoint = engine::SceneObject::Create("end");
    endPoint.AddComponent<PointRecord>().relationID = "77";
    auto& startPoint = engine::SceneObject::Create("start");
    startPoint.AddComponent<PointRecord>();
    auto& recode = engine::SceneObject::Create("recode");

    using Set = std::function<void(Guest&)>;
    using Check = std::function<void(Guest&, const testsupport::BusRecorder::Entry*)>;
    const auto self = [](Guest& g) { return &g.gameObject(); };
    struct Case {
        const char* item;
        Set set;
        const char* message;  // nullptr: no message at all
        Check check;
    };
    // The order matters for the two "19" rows, which share one room. "1" prefers the end point,
    // falls back to the start point and sends nothing without either; "6" likewise sends nothing
    // without its point, but logs that.
    const Case cases[] = {
        {"", nullptr, nullptr, nullptr},
        {"0", nullptr, nullptr, nullptr},
        {"3", nullptr, nullptr, nullptr},
        {"1", [&](Guest& g) { g.npcData.EndPoint = engine::Ref<engine::SceneObject>(endPoint); g.npcData.StartPoint = engine::Ref<engine::SceneObject>(startPoint); },
         GameEvents::Msg_InteractWithModel,
         [&](Guest&, const auto* e) {
             EXPECT_EQ(std::any_cast<engine::Ref<PointRecord>>(e->args[0]).Get(), endPoint.GetComponent<PointRecord>());
             EXPECT_EQ(std::any_cast<engine::Ref<engine::SceneObject>>(e->args[1]).Get(), &endPoint);
             // The step's stay_time cell is "5#x", and the message carries the part before the '#'
             // as text.
             EXPECT_EQ(std::any_cast<std::string>(e->args[2]), "5");
         }},
        {"1", [&](Guest& g) { g.npcData.StartPoint = engine::Ref<engine::SceneObject>(startPoint); }, GameEvents::Msg_InteractWithModel,
         [&](Guest&, const auto* e) {
             EXPECT_EQ(std::any_cast<engine::Ref<engine::SceneObject>>(e->args[1]).Get(), &startPoint);
         }},
        {"1", nullptr, nullptr, nullptr},
        {"6", [&](Guest& g) { g.npcData.RecodePoint = engine::Ref<engine::SceneObject>(recode); }, GameEvents::Msg_AIActionEvent,
         [&](Guest& g, const auto* e) {
             ASSERT_EQ(e->args.size(), 3u);
             EXPECT_EQ(std::any_cast<int>(e->args[0]), 6);
             EXPECT_EQ(std::any_cast<engine::Ref<engine::SceneObject>>(e->args[1]).Get(), self(g));
             EXPECT_EQ(std::any_cast<engine::Ref<engine::SceneObject>>(e->args[2]).Get(), &recode);
         }},
        {"6", nullptr, nullptr,
         [&](Guest&, const auto*) { EXPECT_TRUE(world.Log().Contains("Error! GetRecodePoint() is null")); }},
        {"15", nullptr, GameEvents::Msg_MoveToVehicle,
         [&](Guest& g, const auto* e) { EXPECT_EQ(std::any_cast<std::string>(e->args[0]), g.gameObject().Name()); }},
        {"16", [&](Guest& g) { g.npcGameState.WaitCableCar = true; }, GameEvents::Msg_MakeVehicleWorking,
         [&](Guest& g, const auto* e) {
             EXPECT_EQ(std::any_cast<std::string>(e->args[0]), g.gameObject().Name());
             EXPECT_FALSE(g.npcGameState.WaitCableCar);
             EXPECT_TRUE(g.npcGameState.InCableCar);
             // In the cable car the person is hidden and its agent is off, while its own transform
             // stands at the ski start point.
             EXPECT_FALSE(g.npcGameComponent.MoveTranBody->ActiveSelf());
             EXPECT_FALSE(g.GetComponent<engine::NavAgent>()->enabled());
             EXPECT_LT(navtest::Flat(g.transform().Position(), {6, 0, 6}), 0.1f);
         }},
        {"19", [](Guest& g) { g.npcData.CurCleaningRoomName = "room_3"; }, nullptr,
         [&](Guest&, const auto*) {
             EXPECT_EQ(room->CurRoomState, RoomCleanState::Cleaning);
             // Put back to Dirty so that the next row, which names no room, can show that the
             // state is left alone.
             room->CurRoomState = RoomCleanState::Dirty;
         }},
        {"19", nullptr, nullptr, [&](Guest&, const auto*) { EXPECT_EQ(room->CurRoomState, RoomCleanState::Dirty); }},
        {"22", nullptr, nullptr,
         [](Guest& g, const auto*) { EXPECT_TRUE(Area::ContainNpcByWaitClabeCarPeopleList(&g)); }},
        {"23", [](Guest& g) { Area::PushPeopleByWaitClabeCarPeopleList(&g); }, nullptr,
         [](Guest& g, const auto*) { EXPECT_FALSE(Area::ContainNpcByWaitClabeCarPeopleList(&g)); }},
        {"10", nullptr, GameEvents::Msg_AIActionEvent,
         [&](Guest& g, const auto* e) {
             ASSERT_EQ(e->args.size(), 2u);
             EXPECT_EQ(std::any_cast<int>(e->args[0]), 10);
             EXPECT_EQ(std::any_cast<engine::Ref<engine::SceneObject>>(e->args[1]).Get(), self(g));
         }},
        {"2", nullptr, GameEvents::Msg_AIActionEvent,
         [](Guest&, const auto* e) { EXPECT_EQ(std::any_cast<int>(e->args[0]), 2); }},
        {"57", nullptr, GameEvents::Msg_AIActionEvent,
         [](Guest&, const auto* e) { EXPECT_EQ(std::any_cast<int>(e->args[0]), 57); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("item_animate ") + c.item + " case " + std::to_string(n));
        const RowData* row = Step(std::to_string(700 + n), {{"item_animate", c.item}, {"stay_time", "5#x"}});
        Guest& g = Walker("g" + std::to_string(n++), {0, 0, 0});
        // Walker has already run Init, but before this child existed. It runs again below so that
        // the person is set up with its body, which the "16" check looks at through MoveTranBody.
        engine::SceneObject::Create("Body", &g.transform());
        g.Init();
        // A Case field given as nullptr makes an empty std::function, and calling one throws, so
        // both hooks are tested before use.
        if (c.set) c.set(g);
        // Made after Init and the preparation, so that it records only what IsSceneAnimPlay sends.
        // Being local to the loop, it starts empty for each case.
        testsupport::BusRecorder bus({GameEvents::Msg_InteractWithModel, GameEvents::Msg_AIActionEvent,
                                      GameEvents::Msg_MoveToVehicle, GameEvents::Msg_MakeVehicleWorking});
        g.IsSceneAnimPlay(row);
        if (c.message) {
            ASSERT_EQ(bus.entries.size(), 1u);
            EXPECT_EQ(bus.entries[0].name, c.message);
        } else {
            EXPECT_TRUE(bus.entries.empty());
        }
        // Rows that expect no message get a null entry, so their checks must not read it and look
        // at the guest, the room, the area or the log instead.
        if (c.check) c.check(g, bus.entries.empty() ? nullptr : &bus.entries[0]);
    }
}

// ---- Service bar ----

TEST_F(ActionQueuesTest, TheServiceBarAsksWithTheAreasIdTheSecondsAndTheEarnType) {
    Map({{"restaurant", "3"}, {"room_2", "1"}});
    struct Case {
        const char* what;
        const char* circleTime;
        const char* circleType;
        const char* inArea;
        const char* sceneAreaId;  // nullptr: no bar
        float seconds;
        RegionEarnType earn;
        const char* log;
    };
    // The seconds are the number before the '#', and decimals are kept, unlike the stay time:
    // "3#x" gives 3 and "2.5" gives 2.5. Type 1 earns at once, 2 earns nothing, and an unknown
    // type is logged but still shows a bar that earns nothing.
    const Case cases[] = {
        {"no bar time", "", "1", "restaurant", nullptr, 0, RegionEarnType::None, nullptr},
        {"immediate", "3#x", "1", "restaurant", "101", 3, RegionEarnType::Immediate, nullptr},
        {"earns nothing", "2.5", "2", "restaurant", "101", 2.5f, RegionEarnType::None, nullptr},
        {"unknown earn type", "4", "7", "restaurant", "101", 4, RegionEarnType::None,
         "Error! rowData.GetValue(circle_type) not found! rowData.GetValue(circle_type) is: 7"},
        {"a cleaning target", "1", "1", "room|2", "102", 1, RegionEarnType::Immediate, nullptr},
        {"an area without a row", "1", "1", "garden", nullptr, 0, RegionEarnType::None, "garden"},
        {"no area", "1", "1", "", nullptr, 0, RegionEarnType::None, nullptr},
    };
    Guest& g = Person("g");
    g.Init();
    // Set for every case, yet only the area "room|2" uses it and gets the id of room_2, which is
    // 102. The restaurant cases still report 101, so the room does not override an ordinary area.
    g.npcData.CurCleaningRoomName = "room_2";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RowData* row =
            Step(std::to_string(800 + n++), {{"circle_time", c.circleTime}, {"circle_type", c.circleType}});
        g.npcData.CurInArea = c.inArea;
        testsupport::BusRecorder bus({GameEvents::Msg_CreateEventProgressBar});
        g.SetCircleTime(row);
        if (c.log) {
            EXPECT_TRUE(world.Log().Contains(c.log));
        }
        if (!c.sceneAreaId) {
            EXPECT_TRUE(bus.entries.empty());
            // With no bar expected there are no arguments to look at, so the checks below are
            // passed over.
            continue;
        }
        ASSERT_EQ(bus.entries.size(), 1u);
        const auto& args = bus.entries[0].args;
        ASSERT_EQ(args.size(), 5u);
        EXPECT_EQ(std::any_cast<engine::Ref<engine::SceneObject>>(args[0]).Get(), &g.gameObject());
        // The seconds travel as a double and the earn type as an int; a cast to float or to the
        // enum would throw.
        EXPECT_FLOAT_EQ(static_cast<float>(std::any_cast<double>(args[1])), c.seconds);
        EXPECT_EQ(std::any_cast<int>(args[2]), static_cast<int>(c.earn));
        EXPECT_EQ(std::any_cast<std::string>(args[3]), c.sceneAreaId);
        EXPECT_EQ(std::any_cast<int>(args[4]), -1);
    }
}

}  // namespace
