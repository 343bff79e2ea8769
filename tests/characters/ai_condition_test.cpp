// The condition evaluator: every condition type against the clock, the map state, the way
// points, the area registry and the asking character; '&' lists; the failures; and the
// second evaluator's three types with their different rules.
#include <gtest/gtest.h>

#include <memory>

#include "characters/AICondition.h"
#include "characters/AIConditionHelper.h"
#include "characters/AIFactory.h"
#include "characters/ActionBase.h"
#include "characters/Area.h"
#include "characters/NewNPCBase.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/characters/CharactersFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

// Writes condition rows, regions and clock values into a small test world and asks two evaluators
// whether the conditions hold. A test first adds its rows through Cond and Region, then calls
// Install, then sets up whatever the condition reads: the clock, region objects, way points,
// queues or the asking character. Holds puts one id to AICondition, while AIConditionHelper is
// called directly and reads the same rows by rules of its own. Much of the state is static or held
// in singletons, so the fixture resets the parts it touches around each test.
class ConditionTest : public charactertest::CharactersTest {
public:
    // The area registry, the vehicle queue counts and the tutorial flag are static and outlive a
    // test, so each test starts by clearing what an earlier one may have left.
    ConditionTest() {
        Area::ResetForMapEnd();
        AIFactory::QueueDic.clear();
        Tutorial::TutorialManager::IsTutorial = false;
    }
    // Runs before the base fixture is torn down, so the registry is cleared while the base part of
    // the fixture still exists.
    ~ConditionTest() override {
        Area::ResetForMapEnd();
        AIFactory::QueueDic.clear();
    }

    // Queues one condition row and returns the fixture so that calls can be chained. The row is
    // not installed yet; the test must call Install after its last Cond or Region.
    ConditionTest& Cond(const std::string& id, const std::string& type, const std::string& v1,
                        const std::string& v2 = "") {
        tables.Row("HotelAICondition", id, {{"id", id}, {"condition_type", type}, {"value1", v1}, {"value2", v2}});
        return *this;
    }
    // A region of the current map with its "SceneArea" row.
    RegionData& Region(const std::string& name, const std::string& id, worldtest::Cells cells = {}) {
        // The map shares ownership of the region, so the returned reference stays valid when later
        // calls make the list grow. Tests rely on this to change a region after Install.
        auto region = std::make_shared<RegionData>();
        region->RegionName = name;
        region->RegionId = id;
        region->IsBuilded = true;
        GlobalDataManater::Instance().GetCurMapData()->RegionDatas.push_back(region);
        // The id, scene and name go in front of the caller's own cells, so the row and the region
        // object agree on id and name.
        cells.insert(cells.begin(), {{"id", id}, {"scene_id", "1"}, {"area_id", name}});
        tables.Row("SceneArea", id, cells);
        return *region;
    }
    static void At(int hour, int minute) {
        GlobalDataManater::Instance().m_curHour = hour;
        GlobalDataManater::Instance().m_curMinute = minute;
    }
    ActionBase& Person(const std::string& name) { return engine::SceneObject::Create(name).AddComponent<NewNPCBase>(); }
    // Without a character the evaluator gets null, which several tests use on purpose to check the
    // conditions that need one.
    bool Holds(const std::string& id, ActionBase* ab = nullptr) {
        return AICondition::GetInstance().GetConditionResult(ab, id);
    }
};

// Times are compared as hour * 100 + minute, and a start later than the end wraps: 2200 to 600
// holds at 23:59 and at 6:00 but not at 6:01. The two evaluators differ at the edges. AICondition
// includes both ends; the helper takes 8:00 but not 17:00 for the day window, and refuses 22:00,
// 0:00 and 6:00 for the night one.
TEST_F(ConditionTest, ClockWindowsIncludeTheirEndsAndWrapAtMidnight) {
    Cond("day", "1", "800", "1700").Cond("night", "1", "2200", "600").Cond("noon", "1", "1200", "1200");
    tables.Install();
    struct Case {
        const char* id;
        int hour, minute;
        bool holds, helperHolds;
    } cases[] = {
        {"day", 8, 0, true, true},      {"day", 17, 0, true, false},     {"day", 7, 59, false, false},
        {"day", 17, 1, false, false},   {"day", 12, 0, true, true},      {"night", 22, 0, true, false},
        {"night", 23, 59, true, true},  {"night", 0, 0, true, false},    {"night", 6, 0, true, false},
        {"night", 6, 1, false, false},  {"night", 21, 59, false, false}, {"night", 22, 1, true, true},
        {"night", 5, 59, true, true},   {"noon", 12, 0, true, false},    {"noon", 12, 1, false, false},
        {"noon", 11, 59, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
        At(c.hour, c.minute);
        EXPECT_EQ(Holds(c.id), c.holds);
        EXPECT_EQ(AIConditionHelper::Instance().CheckOne(c.id), c.helperHolds);
    }
}

// The text has no leading zeros: 0:09 is "9" and 7:05 is "705". It has to be compared as a number,
// since as text "705" would sort after "1700".
TEST_F(ConditionTest, TheVirtualTimeIsHoursTimesAHundredPlusMinutes) {
    const std::tuple<int, int, const char*> cases[] = {{7, 5, "705"}, {0, 0, "0"}, {0, 9, "9"}, {23, 59, "2359"}};
    for (const auto& [h, m, text] : cases) {
        At(h, m);
        EXPECT_EQ(AICondition::GetVirtualTime(), text);
    }
}

// Type 2 needs a region that is not built and has build time left, so "pool" with 0 left does not
// count as under construction. A name the map lacks does count. Type 20 gives the opposite answer
// for all four names.
TEST_F(ConditionTest, ConstructionStateOfARegionByName) {
    RegionData& spa = Region("spa", "11");
    spa.IsBuilded = false;
    spa.SurplusBuildTime = 100;
    RegionData& pool = Region("pool", "12");
    pool.IsBuilded = false;
    pool.SurplusBuildTime = 0;
    Region("bar", "13");
    for (const char* name : {"spa", "pool", "bar", "nowhere"}) {
        Cond(std::string("u_") + name, "2", name);
        Cond(std::string("b_") + name, "20", name);
    }
    tables.Install();
    const std::pair<const char*, bool> underConstruction[] = {
        {"spa", true}, {"pool", false}, {"bar", false}, {"nowhere", true}};
    for (const auto& [name, building] : underConstruction) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Holds(std::string("u_") + name), building);
        EXPECT_EQ(Holds(std::string("b_") + name), !building);
    }
}

// Types 3, 14 and 15 ask about floors 1, 2 and 3. A region counts only if its area_type is "2",
// which is why the dirty bar on floor 3 changes nothing.
TEST_F(ConditionTest, DirtyRoomsByFloor) {
    Cond("f1", "3", "").Cond("f2", "14", "").Cond("f3", "15", "");
    RegionData& r1 = Region("room_1", "21", {{"area_type", "2"}, {"room_floor", "1"}});
    Region("room_2", "22", {{"area_type", "2"}, {"room_floor", "2"}}).CurRoomState = RoomCleanState::Dirty;
    Region("bar", "23", {{"area_type", "1"}, {"room_floor", "3"}}).CurRoomState = RoomCleanState::Dirty;
    tables.Install();
    EXPECT_FALSE(Holds("f1"));
    EXPECT_TRUE(Holds("f2"));
    EXPECT_FALSE(Holds("f3"));  // not a guest room
    r1.CurRoomState = RoomCleanState::Dirty;
    EXPECT_TRUE(Holds("f1"));
}

TEST_F(ConditionTest, QueueTimeOutOfTheCharacter) {
    Cond("late", "4", "");
    tables.Install();
    ActionBase& npc = Person("npc");
    // The condition holds once the waited time reaches the limit, so 10 of 10 is late. A time of 0
    // is not late even with a limit of 0, whereas 1 with a limit of 0 is.
    const std::tuple<float, float, bool> cases[] = {{0, 0, false}, {5, 10, false}, {10, 10, true},
                                                    {10000, 30, true}, {0, 30, false}, {1, 0, true}};
    for (const auto& [time, limit, late] : cases) {
        SCOPED_TRACE(std::to_string(time) + "/" + std::to_string(limit));
        npc.npcData.QueueTime = time;
        npc.npcData.QueueOverTime = limit;
        EXPECT_EQ(Holds("late", &npc), late);
        EXPECT_FALSE(Holds("late"));  // no character: nothing to test
    }
}

// The first question starts the delay and answers false; later ones compare the time passed since
// then. The delay is kept per character, so asking for b must not disturb a's.
TEST_F(ConditionTest, ARealTimeDelayPerCharacterStartsAgainOnceItHeld) {
    Cond("wait3", "5", "3");
    tables.Install();
    ActionBase& a = Person("a");
    ActionBase& b = Person("b");
    EXPECT_FALSE(Holds("wait3", &a));
    // 48 steps make 1.5 s, so one step is 1/32 s. b is first asked here and runs 1.5 s behind a.
    world.Step(48);  // 1.5 s
    EXPECT_FALSE(Holds("wait3", &b));
    world.Step(48);  // 3 s for a: not more than 3
    EXPECT_FALSE(Holds("wait3", &a));
    // One step more makes 97 steps, about 3.03 s, the first time that is over 3.
    world.Step(1);
    EXPECT_TRUE(Holds("wait3", &a));
    EXPECT_FALSE(Holds("wait3", &a));  // a new delay began
    EXPECT_FALSE(Holds("wait3", &b));  // b's own delay: 1.53 s
    // b has now waited 49 + 48 = 97 steps and is over the limit as well. a's second delay has only
    // reached 48 steps.
    world.Step(48);
    EXPECT_TRUE(Holds("wait3", &b));
    world.Step(96);
    EXPECT_TRUE(Holds("wait3", &a));
    // The game clock plays no part.
    At(23, 0);
    EXPECT_FALSE(Holds("wait3", &a));
    EXPECT_FALSE(Holds("wait3"));
}

TEST_F(ConditionTest, NotFirstInABusyQueue) {
    Cond("behind", "6", "front_desk").Cond("noname", "6", "");
    Region("front_desk", "31", {{"wait_per_num", "3"}});
    tables.Install();
    // The queues are set up from the installed rows, so this has to come after Install and before
    // the first push.
    Area::InitAreaQueueList();
    ActionBase& a = Person("a");
    ActionBase& b = Person("b");
    Area::pushAreaQueueList("front_desk", &a);
    EXPECT_FALSE(Holds("behind", &b));  // one in line is not busy
    Area::pushAreaQueueList("front_desk", &b);
    // Two in line make the queue busy, and only the one who is not at its head is told so: b
    // holds, a does not.
    EXPECT_TRUE(Holds("behind", &b));
    EXPECT_FALSE(Holds("behind", &a));
    EXPECT_FALSE(Holds("noname", &b));
    EXPECT_TRUE(world.Log().Contains("excelAreaName is null,excelAreaName is:"));
}

// Type 7 asks whether none of the listed kinds has a free point, type 12 whether at least one has.
// With 18 used up and 19 still free, type 7 is false and type 12 true; they swap once 19 is taken
// too.
TEST_F(ConditionTest, FreeWayPointsOfTheListedKinds) {
    Open("parking_area");
    Open("room_1");
    Points("parking_area", 18, {{0, 0, 0}});
    Points("parking_area", 19, {{2, 0, 0}});
    Points("room_1", 10, {{0, 0, 5}});
    PointManager::AddMovePathPoints();
    Cond("noFree", "7", "parking_area", "18&19").Cond("someFree", "12", "parking_area", "18&19");
    Cond("noBed", "7", "room", "10").Cond("aBed", "12", "room", "10");
    tables.Install();
    // Marks all points of one kind as in use. The fatal assertion needs a function returning void,
    // and it leaves only this lambda, not the whole test.
    auto held = [](const char* region, int type) {
        const auto points = PointManager::GetAllMovePointTran(region, type);
        ASSERT_TRUE(points.has_value());
        for (auto* p : *points) p->GetComponent<PointRecord>()->useing = true;
    };
    EXPECT_FALSE(Holds("noFree"));
    EXPECT_TRUE(Holds("someFree"));
    held("parking_area", 18);
    EXPECT_FALSE(Holds("noFree"));  // 19 still has one
    EXPECT_TRUE(Holds("someFree"));
    held("parking_area", 19);
    EXPECT_TRUE(Holds("noFree"));
    EXPECT_FALSE(Holds("someFree"));
    // Nothing was taken by asking.
    EXPECT_EQ(PointManager::GetOccupiedPointNum("room_1", 10), 0);

    // "room" is the asking guest's own room.
    ActionBase& guest = Person("guest");
    guest.npcData.LiveRoomName = "room_1";
    EXPECT_FALSE(Holds("noBed", &guest));
    EXPECT_TRUE(Holds("aBed", &guest));
    held("room_1", 10);
    EXPECT_TRUE(Holds("noBed", &guest));
    EXPECT_FALSE(Holds("aBed", &guest));
    // Without a guest "room" cannot be resolved, and both types answer false. They are therefore
    // not plain opposites, and one cannot be replaced by negating the other.
    EXPECT_FALSE(Holds("noBed"));
    EXPECT_FALSE(Holds("aBed"));
}

// The room sleeps two: a group of 2 has a room ready, a group of 3 has none. A dirty room is not
// ready even for one guest.
TEST_F(ConditionTest, NoReadyRoomForTheGroup) {
    Cond("noRoom", "8", "");
    RegionData& room = Region("double_room_1", "41", {{"area_type", "2"}, {"room_capacity", "2"}});
    tables.Install();
    ActionBase& guest = Person("guest");
    guest.npcData.PeopleNum = 2;
    EXPECT_FALSE(Holds("noRoom", &guest));
    EXPECT_TRUE(room.IsEmpty);  // asked, not reserved
    guest.npcData.PeopleNum = 3;
    EXPECT_TRUE(Holds("noRoom", &guest));
    guest.npcData.PeopleNum = 1;
    room.CurRoomState = RoomCleanState::Dirty;
    EXPECT_TRUE(Holds("noRoom", &guest));
}

TEST_F(ConditionTest, AnAreaAtWhatItsStaffCanServe) {
    Cond("busy", "11", "restaurant").Cond("gone", "11", "garden");
    Region("restaurant", "51");
    tables.Row("SceneAreaNumber", "51", {{"id", "51"}, {"customer_num", "2"}});
    Region("bar", "52");
    // This row belongs to scene 3 and no region object is made for it, so "garden" has a table row
    // but is not on the current map.
    tables.Row("SceneArea", "99", {{"id", "99"}, {"scene_id", "3"}, {"area_id", "garden"}});
    tables.Install();
    Area::InitAreaQueueList();
    Area::InitAreaPeopleDic();
    auto& staff = engine::SceneObject::Create("chef").AddComponent<NewNPCBase>();
    Area::GetInstance().AddEmployeeNum("restaurant", &staff);

    ActionBase& guest = Person("guest");
    RowData row;
    row.Add("area_id", "restaurant");
    // The character holds only a pointer to this local row, so the change to its cell further down
    // is seen by the next question without setting the pointer again.
    guest.npcData.CurActionRowData = &row;
    // s0 = 1 staff where the guest's row is; (people - 1) >= 1 staff * 2 customers.
    for (int people = 0; people <= 3; ++people) {
        SCOPED_TRACE(people);
        // Checked before the next person is added, so the count equals the loop variable. With one
        // employee serving 2, the limit is reached at 3 people: 3 - 1 >= 2.
        EXPECT_EQ(Holds("busy", &guest), people - 1 >= 2);
        Area::AddNumByRegionName("restaurant");
    }
    // No staff where the row is: false.
    row.valueList[0] = "bar";
    EXPECT_FALSE(Holds("busy", &guest));
    // A region the map lacks: logged, true.
    EXPECT_TRUE(Holds("gone", &guest));
    EXPECT_TRUE(world.Log().Contains("Error! curRegionData not Found! Excel regionName: garden"));
}

TEST_F(ConditionTest, RoomInAVehicleQueueAndArrivalByCar) {
    Cond("room", "13", "parking_area").Cond("car", "19", "").Cond("n9", "9", "").Cond("n10", "10", "");
    Region("parking_area", "61", {{"wait_per_num", "2"}});
    tables.Install();
    // A region with no entry in the queue counts has room. With wait_per_num 2, one waiting
    // vehicle still leaves room and two do not.
    EXPECT_TRUE(Holds("room"));
    AIFactory::QueueDic["parking_area"] = 1;
    EXPECT_TRUE(Holds("room"));
    AIFactory::QueueDic["parking_area"] = 2;
    EXPECT_FALSE(Holds("room"));

    ActionBase& guest = Person("guest");
    EXPECT_FALSE(Holds("car", &guest));
    guest.npcGameState.ResourceInCar = true;
    EXPECT_TRUE(Holds("car", &guest));
    EXPECT_FALSE(Holds("car"));
    EXPECT_FALSE(Holds("n9", &guest));
    EXPECT_FALSE(Holds("n10", &guest));
}

// The type cell is matched as exact text: "01" and " 1" are not type 1, and are logged as unknown
// with the cell quoted as it stands.
TEST_F(ConditionTest, MissingRowsAndUnknownTypesAreLoggedAndFalse) {
    Cond("t16", "16", "").Cond("t01", "01", "").Cond("tsp", " 1", "").Cond("tnone", "", "");
    tables.Install();
    EXPECT_FALSE(Holds("nope"));
    EXPECT_TRUE(world.Log().Contains("Error! rowData is null ConditionID is : nope"));
    for (const char* id : {"t16", "t01", "tsp", "tnone"}) EXPECT_FALSE(Holds(id)) << id;
    EXPECT_TRUE(world.Log().Contains("Error! Unknow ConditionType: 16"));
    EXPECT_TRUE(world.Log().Contains("Error! Unknow ConditionType: 01"));
    EXPECT_TRUE(world.Log().Contains("Error! Unknow ConditionType:  1"));
}

TEST_F(ConditionTest, ListsNeedEveryIdAndStopAtTheFirstFalse) {
    Cond("day", "1", "800", "1700").Cond("bar", "20", "bar");
    Region("bar", "71");
    tables.Install();
    auto& eval = AICondition::GetInstance();
    At(12, 0);
    for (const char* list : {"0", "0&0", "", "day", "day&0", "0&day", "day&bar"}) EXPECT_TRUE(eval.Check(list)) << list;
    At(20, 0);
    // "0" holds inside a list, but it cannot rescue one: at 20:00 "day" fails and so does the
    // list.
    EXPECT_FALSE(eval.Check("day&0"));
    EXPECT_FALSE(eval.Check("day&unknown"));
    // This check has to come before the noon question below, which does reach the unknown id and
    // logs it.
    EXPECT_FALSE(world.Log().Contains("unknown"));  // not evaluated after the first false
    At(12, 0);
    EXPECT_FALSE(eval.Check("day&unknown"));
    EXPECT_TRUE(world.Log().Contains("Error! rowData is null ConditionID is : unknown"));
    // The trailing '&' leaves an empty id behind it, which fails, while a wholly empty list holds.
    EXPECT_FALSE(eval.Check("day&"));
}

// The helper gives the type numbers meanings of its own: 2 lists region ids, all of which must be
// built, and 4 compares the tutorial flag with value1. The same row can thus get different answers
// from the two evaluators.
TEST_F(ConditionTest, TheHelperKnowsThreeTypesAndRemembersBuiltRegions) {
    Cond("built", "2", "81&82").Cond("tut", "4", "1").Cond("notTut", "4", "0").Cond("dirty", "3", "");
    RegionData& a = Region("bar", "81");
    RegionData& b = Region("spa", "82");
    b.IsBuilded = false;
    tables.Install();
    auto& helper = AIConditionHelper::Instance();
    EXPECT_FALSE(helper.CheckOne("built"));
    b.IsBuilded = true;
    EXPECT_TRUE(helper.CheckOne("built"));
    a.IsBuilded = false;
    // Region 81 is no longer built, yet the answer stays true, because a condition of this type is
    // not worked out again after it has held. Code that undoes a building cannot expect the helper
    // to notice.
    EXPECT_TRUE(helper.CheckOne("built"));  // once held, remembered

    EXPECT_FALSE(helper.CheckOne("tut"));
    EXPECT_TRUE(helper.CheckOne("notTut"));
    Tutorial::TutorialManager::IsTutorial = true;
    EXPECT_TRUE(helper.CheckOne("tut"));
    EXPECT_FALSE(helper.CheckOne("notTut"));

    EXPECT_FALSE(helper.CheckOne("dirty"));  // not one of its types
    EXPECT_FALSE(helper.CheckOne("nope"));
    // AICondition lets "0" through without a row; the helper looks it up like other ids and fails.
    EXPECT_FALSE(helper.Check("0"));  // "0" has no row here
    // The first part rests on the remembered result, since region 81 is still marked as not built
    // at this point.
    EXPECT_TRUE(helper.Check("built&tut"));
    EXPECT_FALSE(helper.Check("built&notTut"));
    EXPECT_TRUE(helper.CheckFreeArea(nullptr));
}

}  // namespace
