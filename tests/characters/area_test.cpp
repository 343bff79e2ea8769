// The area registry: lines with their caps, turn-away and places, the time-out handler, head
// counts, staff lists, the cable-car list, weak entries and the reset between maps.
#include <gtest/gtest.h>

#include <memory>

#include "characters/Area.h"
#include "characters/NewNPCBase.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Prefs.h"
#include "engine/nav/NavAgent.h"
#include "support/BusRecorder.h"
#include "tests/characters/CharactersFixture.h"
#include "tests/engine/nav/NavFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

// A person whose next row is only counted.
class QueuePerson : public NewNPCBase {
public:
    // Action does not run the base version, so a test can read here exactly how often the registry
    // moved this person on to its next row.
    int actions = 0;
    // Every state asked for is kept in call order, repeats included, so a test can compare the
    // whole sequence.
    std::vector<std::string> anims;
    void Action() override { ++actions; }
    void SwitAnimState(const std::string& animName, AnimParentType) override { anims.push_back(animName); }
};

// The registry's lists outlive a single test, so this fixture resets them on both sides of each
// one. Tests that need regions call Map first; the cable-car list is used without it.
class AreaTest : public charactertest::CharactersTest {
protected:
    // The reset comes first, so nothing left by an earlier user of the registry is seen. The
    // subscription is what lets a message fired through the dispatcher reach the time-out handler.
    AreaTest() {
        Area::ResetForMapEnd();
        Area::GetInstance().SubscribeQueueMsg();
    }
    // Each subscription is paired with its removal, since the next test's constructor subscribes
    // the same single instance again.
    ~AreaTest() override {
        Area::GetInstance().UnSubscribeQueueMsg();
        Area::ResetForMapEnd();
    }

    // The current map holds these regions; "SceneArea" rows give the map's waiting places.
    void Map(const std::vector<std::pair<std::string, std::string>>& regionsAndPlaces, const std::string& map = "1") {
        // The id has to be set before the map data is asked for, because that call returns the
        // data of whichever map is current.
        GlobalDataManater::Instance().m_mapId = map;
        auto data = GlobalDataManater::Instance().GetCurMapData();
        // A second call for the same map must not pile its regions on top of the first call's.
        data->RegionDatas.clear();
        // Ids start at 100 times the map number: map "1" gives 101, 102 and so on, map "2" gives
        // 201. Two maps in one test therefore keep separate rows up to 99 regions. The map name
        // must be a number, or stoi throws.
        int id = 100 * std::stoi(map);
        for (const auto& [name, places] : regionsAndPlaces) {
            auto region = std::make_shared<RegionData>();
            region->RegionName = name;
            region->RegionId = std::to_string(++id);
            data->RegionDatas.push_back(region);
            // The places cell is written as the text it was given, so a test can pass an empty
            // cell or one that is no number.
            tables.Row("SceneArea", region->RegionId,
                       {{"id", region->RegionId}, {"scene_id", map}, {"area_id", name}, {"wait_per_num", places}});
        }
        // The region list and the tables are complete before the three Init calls, which set up
        // the lines, staff lists and head counts for the map.
        tables.Install();
        Area::InitAreaQueueList();
        Area::InitAreaEmployeeNumDic();
        Area::InitAreaPeopleDic();
    }
    // The scene object owns the component, so the returned reference holds only until that object
    // is destroyed. There is no NavAgent; tests that check places use Walker.
    QueuePerson& Person(const std::string& name, const std::string& inArea = "") {
        auto& p = engine::SceneObject::Create(name).AddComponent<QueuePerson>();
        p.npcData.CurInArea = inArea;
        return p;
    }
    // A way point facing along forward.
    engine::SceneObject& Point(const char* name, engine::Vector3 at, engine::Vector3 forward) {
        // The direction matters as much as the place, because a line extends backwards from its
        // point's forward.
        auto& o = engine::SceneObject::Create(name);
        o.transform().SetLocalPosition(at);
        o.transform().SetRotation(engine::Quaternion::LookRotation(forward));
        return o;
    }
    // Only for people made with Walker: the agent pointer is used without a check.
    static engine::Vector3 Dest(QueuePerson& p) { return p.GetComponent<engine::NavAgent>()->destination(); }

    Area& area = Area::GetInstance();
};

// Height is not compared. The tolerance of 0.05 is small beside the 1.5 between two places, so a
// person in a neighbour's place still fails.
void ExpectAt(engine::Vector3 got, engine::Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 0.05f);
    EXPECT_NEAR(got.z, want.z, 0.05f);
}

TEST_F(AreaTest, ALineTakesItsPlacesAndTurnsTheNextAwayAngry) {
    Map({{"restaurant", "3"}});
    testsupport::BusRecorder bus({GameEvents::Msg_QueueOverTimeEvent});
    std::vector<QueuePerson*> people;
    for (const char* n : {"a", "b", "c", "d"}) people.push_back(&Person(n, "restaurant"));
    // Both flags are raised beforehand so that finding them false later proves that the turn-away
    // cleared them.
    people[3]->npcGameState.IsOpenCountDown = true;
    people[3]->npcGameState.QueueIsAction = true;
    for (auto* p : people) Area::pushAreaQueueList("restaurant", p);

    EXPECT_EQ(Area::GetAreaQueueCount("restaurant"), 3);
    EXPECT_TRUE(Area::IsFull("restaurant"));
    EXPECT_EQ(area.GetAreaQueueListByRegionName("restaurant").front(), people[0]);
    // Whoever gets a place is left alone: no next row and no mood.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(people[i]->actions, 0);
        EXPECT_TRUE(people[i]->npcData.BubbleList.empty());
    }
    // The fourth: cleared flags, the time-out mark, the angry mood for 3 s, its next row.
    QueuePerson& d = *people[3];
    // This one asserts, because the next line reads the first recorded entry and would run past
    // the end if there were none.
    ASSERT_EQ(bus.Count(GameEvents::Msg_QueueOverTimeEvent), 1u);
    // The area name is the second argument, after the character. any_cast needs the exact type, so
    // the name has to be sent as a std::string and not as a literal.
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[0].args[1]), "restaurant");
    EXPECT_FALSE(d.npcGameState.IsOpenCountDown);
    EXPECT_FALSE(d.npcGameState.QueueIsAction);
    EXPECT_EQ(d.npcData.QueueTime, 10000.f);
    EXPECT_EQ(d.npcData.BubbleList, (std::vector<std::vector<std::string>>{{"icon_shengqi", "3"}}));
    EXPECT_EQ(d.actions, 1);
}

// An empty cell and a cell with text both amount to zero places, and one place is filled by one
// person.
TEST_F(AreaTest, PlacesAndFullnessFollowTheWaitingPlacesCell) {
    Map({{"bar", ""}, {"spa", "x"}, {"pool", "1"}});
    // No number of places: every character is turned away.
    for (const char* region : {"bar", "spa"}) {
        SCOPED_TRACE(region);
        QueuePerson& p = Person(std::string("p") + region, region);
        Area::pushAreaQueueList(region, &p);
        EXPECT_EQ(Area::GetAreaQueueCount(region), 0);
        EXPECT_EQ(p.actions, 1);
        EXPECT_TRUE(Area::IsEmpty(region));
    }
    // An area without a line is full and not empty; joining makes its line.
    EXPECT_TRUE(Area::IsFull("nowhere"));
    // The two questions are not opposites. A name without a line answers true to IsFull and false
    // to IsEmpty, although its count is 0, so a count of 0 alone does not mean that IsEmpty holds.
    EXPECT_FALSE(Area::IsEmpty("nowhere"));
    EXPECT_EQ(Area::GetAreaQueueCount("nowhere"), 0);
    EXPECT_FALSE(Area::IsFull("pool"));
    Area::pushAreaQueueList("pool", &Person("q"));
    EXPECT_TRUE(Area::IsFull("pool"));
    EXPECT_FALSE(Area::IsEmpty("pool"));

    // A null character has to end in a log entry and not in a crash.
    Area::pushAreaQueueList("pool", nullptr);
    EXPECT_TRUE(world.Log().Contains("npc is null"));
}

// The same person stands in two lines here, so leaving or clearing one must not touch the other.
TEST_F(AreaTest, LeavingAndClearingLines) {
    Map({{"restaurant", "5"}, {"bar", "5"}});
    QueuePerson& a = Person("a");
    QueuePerson& b = Person("b");
    QueuePerson& stranger = Person("s");
    Area::pushAreaQueueList("restaurant", &a);
    Area::pushAreaQueueList("restaurant", &b);
    Area::pushAreaQueueList("bar", &a);
    // Neither a person who is not in the line nor a name without a line may change anything, so
    // the count stays at 2.
    Area::PopAreaQueueList("restaurant", &stranger);
    Area::PopAreaQueueList("nowhere", &a);
    EXPECT_EQ(Area::GetAreaQueueCount("restaurant"), 2);
    // Taking out the head keeps the order of the rest, and the second in line becomes the new
    // head.
    Area::PopAreaQueueList("restaurant", &a);
    EXPECT_EQ(area.GetAreaQueueListByRegionName("restaurant").front(), &b);

    // Clearing empties the line but keeps it: IsEmpty would answer false if the name had gone.
    Area::ClearListByRegion("restaurant");
    EXPECT_TRUE(Area::IsEmpty("restaurant"));
    Area::ClearListByRegion("nowhere");
    EXPECT_TRUE(world.Log().Contains("Clear Failed! regionName is:nowhere"));
    // A look-up of a new name keeps that name.
    EXPECT_TRUE(area.GetAreaQueueListByRegionName("garden").empty());
    EXPECT_TRUE(Area::GetAreaQueueDic().contains("garden"));
    Area::pushAreaQueueList("restaurant", &b);
    // Both lines hold someone at this point: b has just rejoined the restaurant, and a has been in
    // the bar since the start.
    Area::QueueClearList();
    EXPECT_TRUE(Area::IsEmpty("restaurant"));
    EXPECT_TRUE(Area::IsEmpty("bar"));
}

TEST_F(AreaTest, TheFrontDeskTellsTheTutorialOnceWhenTwoWait) {
    Map({{"front_desk", "5"}});
    testsupport::BusRecorder bus({GameEvents::Msg_TutorialFrontDeskEmploy});
    Area::pushAreaQueueList("front_desk", &Person("a"));
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialFrontDeskEmploy), 0u);
    Area::pushAreaQueueList("front_desk", &Person("b"));
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialFrontDeskEmploy), 1u);
    // The message name also serves as the key of the saved mark.
    EXPECT_EQ(engine::Prefs::GetInt(GameEvents::Msg_TutorialFrontDeskEmploy), 1);
    // The line is emptied and filled to two again. A rule that looked only at the count would send
    // the message a second time.
    Area::ClearListByRegion("front_desk");
    Area::pushAreaQueueList("front_desk", &Person("c"));
    Area::pushAreaQueueList("front_desk", &Person("d"));
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialFrontDeskEmploy), 1u);
}

// Same area name, same two people, but on map "2": neither the message nor the saved mark may
// appear. HasKey is asked because it tells a mark never written from a stored 0.
TEST_F(AreaTest, TheFrontDeskOfAnotherMapSaysNothing) {
    Map({{"front_desk", "5"}}, "2");
    testsupport::BusRecorder bus({GameEvents::Msg_TutorialFrontDeskEmploy});
    Area::pushAreaQueueList("front_desk", &Person("a"));
    Area::pushAreaQueueList("front_desk", &Person("b"));
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialFrontDeskEmploy), 0u);
    EXPECT_FALSE(engine::Prefs::HasKey(GameEvents::Msg_TutorialFrontDeskEmploy));
}

// Adds a floor to walk on, for tests that read where the agents were sent. Floor and one world
// step come before any person is made.
class AreaPlacesTest : public AreaTest {
protected:
    AreaPlacesTest() {
        navtest::Floor();
        world.Step();
    }
    QueuePerson& Walker(const std::string& name, engine::Vector3 at) {
        QueuePerson& p = Person(name);
        // The position is set before the agent is added, so the agent is created where the person
        // stands.
        p.transform().SetLocalPosition(at);
        p.gameObject().AddComponent<engine::NavAgent>();
        return p;
    }
};

TEST_F(AreaPlacesTest, TheLineStandsBehindTheHeadOneAndAHalfApart) {
    Map({{"restaurant", "5"}});
    engine::SceneObject& head = Point("head", {0, 0, 2}, {0, 0, 1});
    std::vector<QueuePerson*> line;
    for (int i = 0; i < 4; ++i) {
        // The starts, at x -5 to -2 and z -6, lie away from every expected place, so a person who
        // was never sent cannot pass by chance.
        QueuePerson& p = Walker("p" + std::to_string(i), {float(i) - 5, 0, -6});
        // Only the head carries a point; the others get their places from it.
        if (i == 0) p.npcData.StartPoint = engine::Ref<engine::SceneObject>(head);
        Area::pushAreaQueueList("restaurant", &p);
        line.push_back(&p);
    }
    Area::UpdateQueuePosList("restaurant");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // With the head at z 2 facing +z, the four places are z 2, 0.5, -1 and -2.5.
        ExpectAt(Dest(*line[i]), {0, 0, 2 - 1.5f * i});
        EXPECT_TRUE(line[i]->npcGameState.StartMoveQueue);
        // The whole list is compared, so a missing walking call fails just as an extra one does.
        EXPECT_EQ(line[i]->anims, (std::vector<std::string>{"xingzou", "xingzou"}));
    }
    // An agent that is off gets no place but still watches its queue walk.
    QueuePerson& off = Walker("off", {5, 0, 5});
    // This person is the fifth for five places, so he joins and is not turned away. With the agent
    // off, the move flag is set but no walking state is played.
    off.GetComponent<engine::NavAgent>()->SetEnabled(false);
    Area::pushAreaQueueList("restaurant", &off);
    Area::UpdateQueuePosList("restaurant");
    EXPECT_TRUE(off.npcGameState.StartMoveQueue);
    EXPECT_TRUE(off.anims.empty());
}

// The head stands on its own StartPoint, while the second person's EndPoint gives the direction of
// the line.
TEST_F(AreaPlacesTest, TheFrontDeskLineRunsFromTheSecondsCheckInPoint) {
    Map({{"front_desk", "5"}});
    engine::SceneObject& head = Point("head", {0, 0, 0}, {0, 0, 1});
    engine::SceneObject& desk = Point("desk", {3, 0, 0}, {1, 0, 0});
    QueuePerson& a = Walker("a", {-5, 0, -5});
    QueuePerson& b = Walker("b", {-4, 0, -5});
    QueuePerson& c = Walker("c", {-3, 0, -5});
    a.npcData.StartPoint = engine::Ref<engine::SceneObject>(head);
    b.npcData.EndPoint = engine::Ref<engine::SceneObject>(desk);
    for (QueuePerson* p : {&a, &b, &c}) Area::pushAreaQueueList("front_desk", p);
    Area::UpdateQueuePosList("front_desk");
    ExpectAt(Dest(a), {0, 0, 0});
    // The desk point faces +x, so the line runs along -x: 0 - 1.5 = -1.5, then 0 - 3 = -3. Using
    // the head point's forward would put these two at z -1.5 and -3 instead, and one step behind
    // the desk itself would be x 1.5.
    ExpectAt(Dest(b), {-1.5f, 0, 0});
    ExpectAt(Dest(c), {-3, 0, 0});
}

// The members never join the line themselves; the update reaches them through their leader's
// member list.
TEST_F(AreaPlacesTest, AWalkingGroupsMembersStandBesideTheirLeader) {
    Map({{"restaurant", "5"}});
    engine::SceneObject& head = Point("head", {0, 0, 4}, {0, 0, 1});
    QueuePerson& first = Walker("first", {-5, 0, -5});
    QueuePerson& leader = Walker("leader", {-4, 0, -5});
    QueuePerson& m1 = Walker("m1", {-3, 0, -5});
    QueuePerson& m2 = Walker("m2", {-2, 0, -5});
    first.npcData.StartPoint = engine::Ref<engine::SceneObject>(head);
    first.npcData.EndPoint = engine::Ref<engine::SceneObject>(head);
    leader.npcGameState.IsLeader = true;
    // Being leader is not enough: the company type decides whether the members are placed, as the
    // second half shows by changing it alone.
    leader.npcGameState.CurCompanyType = CompanyType::startCompany;
    leader.npcData.memberList = {engine::Ref<ActionBase>(m1), engine::Ref<ActionBase>(m2)};
    Area::pushAreaQueueList("restaurant", &first);
    Area::pushAreaQueueList("restaurant", &leader);
    Area::UpdateQueuePosList("restaurant");
    // Behind the head along -z; right of +z is +x.
    ExpectAt(Dest(leader), {0, 0, 2.5f});
    // 1.4142135 is the square root of 2. The first member stands that far to the leader's right,
    // the second equally far right and as far back again, at z of about 1.09.
    ExpectAt(Dest(m1), {1.4142135f, 0, 2.5f});
    ExpectAt(Dest(m2), {1.4142135f, 0, 2.5f - 1.4142135f});
    // Members of a group that does not walk together keep their own way.
    leader.npcGameState.CurCompanyType = CompanyType::endCompany;
    // The first update raised this flag, so it is lowered here to show whether the second one
    // reaches the member.
    m1.npcGameState.StartMoveQueue = false;
    Area::UpdateQueuePosList("restaurant");
    EXPECT_FALSE(m1.npcGameState.StartMoveQueue);
}

// Every place is worked out from the head's point, so without one the update logs the fact and
// leaves the second person where they are.
TEST_F(AreaTest, AHeadWithoutAPointSendsNobody) {
    Map({{"restaurant", "5"}});
    QueuePerson& a = Person("a");
    QueuePerson& b = Person("b");
    Area::pushAreaQueueList("restaurant", &a);
    Area::pushAreaQueueList("restaurant", &b);
    Area::UpdateQueuePosList("restaurant");
    EXPECT_FALSE(b.npcGameState.StartMoveQueue);
    EXPECT_TRUE(world.Log().Contains("queue head has no StartPoint"));
    Area::UpdateQueuePosList("nowhere");  // no line: nothing
}

TEST_F(AreaTest, ATimeOutTakesTheCharacterOutAngryAndTheOthersCloseUp) {
    Map({{"restaurant", "5"}});
    engine::SceneObject& head = Point("head", {0, 0, 0}, {0, 0, 1});
    QueuePerson& a = Person("a", "restaurant");
    QueuePerson& b = Person("b", "restaurant");
    a.npcData.StartPoint = engine::Ref<engine::SceneObject>(head);
    // Once a has left, b is the head. Without a point of its own, the update would stop at the
    // missing StartPoint and b would not be sent.
    b.npcData.StartPoint = engine::Ref<engine::SceneObject>(head);
    Area::pushAreaQueueList("restaurant", &a);
    Area::pushAreaQueueList("restaurant", &b);
    // The arguments are the character and then the area name, in the types the handler is also
    // given when it is called directly below.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_QueueOverTimeEvent,
                                      {engine::Ref<ActionBase>(&a), std::string("restaurant")});
    EXPECT_EQ(Area::GetAreaQueueCount("restaurant"), 1);
    EXPECT_TRUE(b.npcGameState.StartMoveQueue);  // the new head was sent to its place
    EXPECT_EQ(a.npcData.QueueTime, 10000.f);
    EXPECT_EQ(a.npcData.BubbleList.size(), 1u);
    EXPECT_EQ(a.actions, 1);

    // No longer in the line: still closes up, shows the mood and takes the next row.
    b.npcGameState.StartMoveQueue = false;
    // Lowered first, so that finding it raised again proves the second time-out also sent the line
    // to its places.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_QueueOverTimeEvent,
                                      {engine::Ref<ActionBase>(&a), std::string("restaurant")});
    EXPECT_EQ(Area::GetAreaQueueCount("restaurant"), 1);
    EXPECT_TRUE(b.npcGameState.StartMoveQueue);
    // The mood is appended and does not replace the one before, so a repeated time-out leaves two
    // entries.
    EXPECT_EQ(a.npcData.BubbleList.size(), 2u);
    EXPECT_EQ(a.actions, 2);
    // Another message is not its business, and none is consumed.
    EXPECT_FALSE(area.OnMsgHandler("Msg_Other", {}));
    EXPECT_FALSE(area.OnMsgHandler(GameEvents::Msg_QueueOverTimeEvent,
                                   {engine::Ref<ActionBase>(&a), std::string("restaurant")}));
}

TEST_F(AreaTest, HeadCountsNeverGoBelowZeroAndTheExitIsNeverCounted) {
    // The exit and the room have 0 waiting places. That does not stop head counts, since room_1
    // reaches 1 below.
    Map({{"restaurant", "5"}, {"leave_area", "0"}, {"room_1", "0"}});
    using T = Area::UpdateRegionNPCNumType;
    // Two in and one out leave 1. Two more out would make -1, but the count stops at 0.
    Area::UpdateNumByRegionName(T::Add, "restaurant");
    Area::UpdateNumByRegionName(T::Add, "restaurant");
    Area::UpdateNumByRegionName(T::Reduce, "restaurant");
    EXPECT_EQ(Area::GetAreaPeopleNumByRegionName("restaurant"), 1);
    Area::UpdateNumByRegionName(T::Reduce, "restaurant");
    Area::UpdateNumByRegionName(T::Reduce, "restaurant");
    EXPECT_EQ(Area::GetAreaPeopleNumByRegionName("restaurant"), 0);
    // Three in and one out would leave 2 if the exit were counted.
    for (int i = 0; i < 3; ++i) Area::UpdateNumByRegionName(T::Add, "leave_area");
    Area::UpdateNumByRegionName(T::Reduce, "leave_area");
    EXPECT_EQ(Area::GetAreaPeopleNumByRegionName("leave_area"), 0);
    Area::UpdateNumByRegionName(static_cast<T>(7), "restaurant");
    EXPECT_EQ(Area::GetAreaPeopleNumByRegionName("restaurant"), 0);

    // A name with '|' counts under its part after the first '|'.
    Area::AddNumByRegionName("clean|room_1|x");
    // "clean|room_1|x" counts for room_1 and the third part is dropped. Reading cuts the name the
    // same way, so "a|room_1" finds the same count whatever stands in front.
    EXPECT_EQ(Area::GetAreaPeopleNumByRegionName("room_1"), 1);
    EXPECT_EQ(Area::GetAreaPeopleNumByRegionName("a|room_1"), 1);

    // Names the map has no count for are ignored on the way in and logged on the way out.
    Area::AddNumByRegionName("garden");
    // This check must stay ahead of the Reduce call, because the log keeps growing and that call
    // writes an entry.
    EXPECT_FALSE(world.Log().Contains("Error!"));
    Area::ReduceNumByRegionName("garden");
    EXPECT_TRUE(world.Log().Contains("Reduce Failed! areaPeopleDic not ContainsKey:   garden"));
    EXPECT_EQ(Area::GetAreaPeopleNumByRegionName("garden"), 0);
    EXPECT_TRUE(world.Log().Contains("garden"));
    // "room|" has nothing after its bar, so it is handled like an empty name: nothing is counted
    // and the answer is 0.
    for (const char* empty : {"", "room|"}) {
        Area::AddNumByRegionName(empty);
        EXPECT_EQ(Area::GetAreaPeopleNumByRegionName(empty), 0);
    }
    EXPECT_TRUE(world.Log().Contains("Error! curRegionName is null regionName is:room|"));

    Area::AddNumByRegionName("restaurant");
    Area::ClearAreaPeopleDic();
    EXPECT_EQ(Area::GetAreaPeopleNumByRegionName("restaurant"), 0);
}

TEST_F(AreaTest, StaffListsAddOnceAndRemoveTheLastWithoutACharacter) {
    Map({{"restaurant", "5"}});
    QueuePerson& a = Person("a");
    QueuePerson& b = Person("b");
    area.AddEmployeeNum("restaurant", &a);
    // The second add of the same character is ignored, so two people are listed after the four
    // calls.
    area.AddEmployeeNum("restaurant", &a);
    area.AddEmployeeNum("restaurant", &b);
    area.AddEmployeeNum("", &a);
    EXPECT_EQ(area.GetEmployeeNumByRegionName("restaurant"), 2);
    // Without a character, the last one listed goes, here b. That a is still at the front shows it
    // was not the first.
    area.RemoveEmployee("restaurant", nullptr);
    ASSERT_NE(area.GetemployeeListByRegionName("restaurant"), nullptr);
    EXPECT_EQ(area.GetemployeeListByRegionName("restaurant")->front(), &a);
    EXPECT_EQ(area.GetEmployeeNumByRegionName("restaurant"), 1);
    area.RemoveEmployee("restaurant", &b);  // not listed
    area.RemoveEmployee("restaurant", &a);
    area.RemoveEmployee("restaurant", nullptr);  // empty: nothing
    area.RemoveEmployee("nowhere", &a);
    EXPECT_EQ(area.GetEmployeeNumByRegionName("restaurant"), 0);

    // A new name is made on asking its number; an empty name counts as one.
    EXPECT_EQ(area.GetemployeeListByRegionName("bar"), nullptr);
    // The order of these look-ups matters. Asking for the list of a new name gives null and makes
    // nothing, while asking for its number makes an empty list, which the next look-up then finds.
    EXPECT_TRUE(world.Log().Contains("Error! areaEmployeeNumDic not ContainsKey key is:bar"));
    EXPECT_EQ(area.GetEmployeeNumByRegionName("bar"), 0);
    EXPECT_NE(area.GetemployeeListByRegionName("bar"), nullptr);
    EXPECT_EQ(area.GetEmployeeNumByRegionName(""), 1);
    EXPECT_EQ(area.GetemployeeListByRegionName(""), nullptr);
    // Three calls in this test pass an empty name, the add and the two look-ups, but only two
    // entries may be logged.
    EXPECT_EQ(world.Log().Count("Error! regionName is null"), 2u);
    // A character added to a new name makes its list.
    area.AddEmployeeNum("spa", &b);
    EXPECT_EQ(area.GetEmployeeNumByRegionName("spa"), 1);
}

TEST_F(AreaTest, TheCableCarListKeepsEachCharacterOnce) {
    QueuePerson& a = Person("a");
    QueuePerson& b = Person("b");
    Area::PopPeopleByWaitClabeCarPeopleList(&a);
    EXPECT_TRUE(world.Log().Contains("Error! WaitClabeCarPeopleList Count is zero"));
    Area::PushPeopleByWaitClabeCarPeopleList(&a);
    Area::PushPeopleByWaitClabeCarPeopleList(&a);
    EXPECT_TRUE(world.Log().Contains("Error! WaitClabeCarPeopleList contains npc"));
    Area::PushPeopleByWaitClabeCarPeopleList(&b);
    EXPECT_TRUE(Area::ContainNpcByWaitClabeCarPeopleList(&a));
    // One removal is enough to make a disappear, which shows that the repeated push was not
    // stored.
    Area::PopPeopleByWaitClabeCarPeopleList(&a);
    EXPECT_FALSE(Area::ContainNpcByWaitClabeCarPeopleList(&a));
    EXPECT_TRUE(Area::ContainNpcByWaitClabeCarPeopleList(&b));
    Area::ClearWaitClabeCarPeopleList();
    EXPECT_FALSE(Area::ContainNpcByWaitClabeCarPeopleList(&b));
}

TEST_F(AreaTest, CharactersThatAreGoneDropOutOfEveryList) {
    Map({{"restaurant", "2"}});
    QueuePerson& a = Person("a");
    QueuePerson& b = Person("b");
    Area::pushAreaQueueList("restaurant", &a);
    Area::pushAreaQueueList("restaurant", &b);
    area.AddEmployeeNum("restaurant", &a);
    Area::PushPeopleByWaitClabeCarPeopleList(&a);
    // The lists do not keep a character alive. From the step on, a refers to an object that is
    // gone, so only b is used below.
    engine::SceneObject::Destroy(&a.gameObject());
    world.Step();
    EXPECT_EQ(Area::GetAreaQueueCount("restaurant"), 1);
    // One of two places is taken, since the dead entry does not count against the cap.
    EXPECT_FALSE(Area::IsFull("restaurant"));  // the place is free again
    EXPECT_EQ(area.GetEmployeeNumByRegionName("restaurant"), 0);
    Area::PushPeopleByWaitClabeCarPeopleList(&b);
    // b is in the list when it is taken out, so the entry about an empty list must not be logged.
    Area::PopPeopleByWaitClabeCarPeopleList(&b);
    EXPECT_FALSE(world.Log().Contains("Count is zero"));
    EXPECT_FALSE(Area::ContainNpcByWaitClabeCarPeopleList(&b));
}

TEST_F(AreaTest, ANewMapStartsWithEmptyLinesStaffAndCounts) {
    Map({{"restaurant", "5"}, {"bar", "5"}});
    QueuePerson& a = Person("a");
    Area::pushAreaQueueList("restaurant", &a);
    area.AddEmployeeNum("restaurant", &a);
    Area::AddNumByRegionName("restaurant");
    Area::pushAreaQueueList("garden", &a);  // a name the next map does not use

    // The same names on a second map in the same process start empty.
    Map({{"restaurant", "5"}}, "2");
    // Map does not call the end-of-map reset, so the Init calls themselves have to empty names
    // that both maps use. The true answer also shows that the line exists.
    EXPECT_TRUE(Area::IsEmpty("restaurant"));
    EXPECT_EQ(area.GetEmployeeNumByRegionName("restaurant"), 0);
    EXPECT_EQ(Area::GetAreaPeopleNumByRegionName("restaurant"), 0);

    // The end of a map scene empties everything, other names and the cable-car list too.
    Area::PushPeopleByWaitClabeCarPeopleList(&a);
    Area::ResetForMapEnd();
    EXPECT_FALSE(Area::GetAreaQueueDic().contains("garden"));
    EXPECT_FALSE(Area::ContainNpcByWaitClabeCarPeopleList(&a));
    // The staff list itself is gone, not just emptied. Asking for the number first would make the
    // list again and spoil this check.
    EXPECT_EQ(area.GetemployeeListByRegionName("restaurant"), nullptr);
}

}  // namespace
