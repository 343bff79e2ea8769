/*
 * Checks how a map object is built from a login record and how it answers queries and reacts to
 * changes. The fixture fixes the server time and installs the lookup tables first, since a
 * record's absolute times become remaining seconds and its region ids pick table rows. Most tests
 * then build a map from one shared record, often with a field altered, and register it with the
 * player, because room operations reach rooms through the player's current map. Side effects are
 * observed through a recorder on the message bus, created after the set-up whose messages should
 * not count.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/core/Prefs.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using namespace worldtest;

// The times in the records below are chosen around this value, so expected seconds are differences
// from it: a truck arriving at 500000030 has 30 s left, and one at 499999995 has already arrived.
constexpr int64_t kServerTime = 500000000;

// A rest area, three guest rooms on two floors, and two plain regions with staff.
Tables MapTables() {
    // Region ids tie the rows together: region 301 has facility 30101, which holds it1, whose
    // level_value g1 selects the level rows. At level 2 that gives profit 60, consumption 2 and
    // prosperity 25. Changing a number here shifts the expected totals in several tests.
    Tables t;
    t.Row("SceneArea", "101", {{"area_id", "rest_area"}, {"area_type", "1"}, {"showCount", "1"}})
        .Row("SceneArea", "201", {{"area_id", "guest_room_1"}, {"area_type", "2"}, {"room_capacity", "2"}, {"room_floor", "1"}})
        .Row("SceneArea", "202", {{"area_id", "guest_room_2"}, {"area_type", "2"}, {"room_capacity", "4"}, {"room_floor", "2"}})
        .Row("SceneArea", "203", {{"area_id", "guest_room_3"}, {"area_type", "2"}, {"room_capacity", "4"}, {"room_floor", "2"}})
        .Row("SceneArea", "301", {{"area_id", "bar"}, {"area_type", "1"}, {"showCount", "2"}})
        .Row("SceneArea", "302", {{"area_id", "pool"}, {"area_type", "1"}, {"showCount", "2"}})
        .Row("SceneAreaNumber", "301", {{"consume", "3"}, {"offlineType", "1"}})
        .Row("SceneAreaNumber", "302", {{"consume", "4"}, {"offlineType", "1"}})
        .Row("SceneAreaFacility", "30101", {{"regionId", "301"}, {"index", "0"}, {"itemId", "it1"}})
        .Row("SceneAreaFacility", "30201", {{"regionId", "302"}, {"index", "0"}, {"itemId", "it2"}})
        .Row("SceneAreaItem", "it1", {{"level_value", "g1"}, {"profit_type", "1"}})
        .Row("SceneAreaItem", "it2", {{"level_value", "g2"}, {"profit_type", "2"}})
        .Row("SceneAreaItemLvNum", "1", {{"group", "g1"}, {"lv", "1"}, {"profit", "40"}, {"consume_total", "1"}, {"prosperity_total", "10"}})
        .Row("SceneAreaItemLvNum", "2", {{"group", "g1"}, {"lv", "2"}, {"profit", "60"}, {"consume_total", "2"}, {"prosperity_total", "25"}})
        .Row("SceneAreaItemLvNum", "3", {{"group", "g2"}, {"lv", "1"}, {"profit", "20"}, {"consume_total", "0"}, {"prosperity_total", "5"}})
        .Row("AchievementGroup", "11", {{"scene_id", "1"}, {"reward", "1_100"}, {"task_list", "901#902"}})
        .Row("AchievementGroup", "12", {{"scene_id", "1"}, {"reward", "3_50"}, {"task_list", "903"}})
        .Row("AchievementGroup", "21", {{"scene_id", "2"}, {"task_list", "903"}})
        .Row("Achievement", "901", {{"target_type", "5"}, {"target_value", "10"}, {"reward_type", "1"}, {"reward_value", "7"}})
        .Row("Achievement", "902", {{"target_type", "6"}, {"target_value", "3"}, {"reward_type", "2"}, {"reward_value", "1"}})
        .Row("Achievement", "903", {{"target_type", "5"}, {"target_value", "20"}, {"reward_type", "3"}, {"reward_value", "2"}});
    return t;
}

// The regions of map "1" as the login snapshot sends them.
const char* kMapRecord = R"({"i":"1","g":"12345.5","s":"3","sr":["1","2"],"t":"499999000",
  "B":{"1":"500000100","2":"500000900"},"tf":["1001","1002"],
  "A":[{"i":"101","s":"1","dc":"1","nc":"0","bt":"0","q":"0"},
       {"i":"201","s":"1","dc":"0","nc":"0","bt":"0","q":"0"},
       {"i":"202","s":"1","dc":"0","nc":"0","bt":"0","q":"0"},
       {"i":"203","s":"1","dc":"0","nc":"0","bt":"500000600","q":"0"},
       {"i":"301","s":"1","dc":"3","nc":"4","bt":"0","q":"0"},
       {"i":"302","s":"1","dc":"2","nc":"1","bt":"0","q":"0"}],
  "O":{"R":[{"o":"3001","v":"0"},{"o":"3002","v":"500000060"}],
       "T":{"1":{"o":"0","t":"500000030"},"2":{"o":"1","t":"499999995"},"3":{"o":"2","t":"0"}}}})";

// The "L" entry gives the level of the region's item, so the bar's item is at level 2 and the
// pool's at level 1. Region 401 has level data but no entry in the record, which is accepted; the
// reverse is refused.
const char* kLevelData = R"({"101":{"L":[],"P":[],"W":[]},"201":{"L":[],"P":[],"W":[]},
  "202":{"L":[],"P":[],"W":[]},"203":{"L":[],"P":[],"W":[]},
  "301":{"L":["2"],"P":[],"W":[]},"302":{"L":["1"],"P":[],"W":[]},"401":{"L":[],"P":[],"W":[]}})";

// Materials are grouped by map id, so map "1" gets m7 and m2 but not m9. One amount is a number
// and the other a string, as both forms must be read.
const char* kMaterialData = R"({"1":{"C":{"m7":5,"m2":"8"}},"2":{"C":{"m9":1}}})";

class MapDataTest : public PlayerStateTest {
protected:
    // This must run before a map is built: construction turns expiry times into remaining seconds
    // against the server time and reads the tables for names, oxygen and prosperity.
    MapDataTest() {
        Player().UpdateServerTime(kServerTime);
        MapTables().Install();
    }
    // Stores the map under its own id, so a second record with the same id replaces the first in
    // the player's dictionary. Tests that use room operations need this step, because those act on
    // the player's current map.
    std::shared_ptr<MapData> Register(const Json& record, const Json& materials = Json()) {
        auto map = std::make_shared<MapData>(record, Json::parse(kLevelData), materials);
        Player().m_mapDataDic[map->MapId] = map;
        return map;
    }
    std::shared_ptr<MapData> Map1() { return Register(Json::parse(kMapRecord), Json::parse(kMaterialData)); }
    // Searches by id and gives nullptr when the region is absent. The tests dereference the result
    // directly, so they must ask for an id that is in the record.
    std::shared_ptr<RegionData> Region(const std::shared_ptr<MapData>& map, const std::string& id) {
        for (auto& r : map->RegionDatas)
            if (r->RegionId == id) return r;
        return nullptr;
    }
};

TEST_F(MapDataTest, BuiltFromTheServerRecord) {
    auto map = Map1();
    EXPECT_TRUE(map->IsUnLock);
    EXPECT_FALSE(map->IsActivityScene);
    EXPECT_EQ(map->MapId, "1");
    EXPECT_DOUBLE_EQ(map->CashNum, 12345.5);
    EXPECT_EQ(map->StarNum, 3);
    EXPECT_EQ(map->FinishedStarRewards, (std::vector<int>{1, 2}));
    // The record's "t" is 499999000, and 500000000 - 499999000 = 1000.
    EXPECT_EQ(map->OfflineSeconds, 1000);
    // Both buffs in "B" are still running, with 100 s and 900 s left; the one with id "1" is
    // expected here.
    EXPECT_EQ(map->ADDoubleBuffData.Id, "1");
    EXPECT_FLOAT_EQ(map->ADDoubleBuffData.Seconds, 100);
    EXPECT_EQ(map->FinishTasks, Json::parse(R"(["1001","1002"])"));
    ASSERT_EQ(map->RegionDatas.size(), 6u);
    EXPECT_EQ(map->RegionDatas[4]->RegionName, "bar");
    // Oxygen: bar 3 + 2, pool 4 + 0; supply: the pool's item 20; prosperity 25 + 5.
    EXPECT_EQ(map->OxygenNum, 9);
    EXPECT_EQ(map->MaxOxygenNum, 20);
    EXPECT_DOUBLE_EQ(map->ProsperityNum, 30);
    EXPECT_DOUBLE_EQ(map->ProsperityAddNum, 30);
    // Rates are left to the registry.
    EXPECT_EQ(map->TotalIncome, 0);
    // Only the two materials under map "1" are taken. The order checked next is that of the text,
    // m7 before m2, not alphabetical.
    ASSERT_EQ(map->MaterialDic.size(), 2u);
    EXPECT_EQ(map->MaterialDic.begin()->first, "m7");
    EXPECT_EQ(*map->MaterialDic.get("m7"), "0|5");
    EXPECT_EQ(*map->MaterialDic.get("m2"), "0|8");
}

// A slot's sendId is its position in the "R" list, and an expiry of "0" means no time remaining
// rather than a negative number. Of the three trips in the shared record only the first still lies
// ahead, so one entry is kept.
TEST_F(MapDataTest, OrderSlotsAndTruckTrips) {
    auto map = Map1();
    ASSERT_EQ(map->orderData.size(), 2u);
    EXPECT_EQ(map->orderData[0].sendId, "0");
    EXPECT_EQ(map->orderData[0].orderId, "3001");
    EXPECT_EQ(map->orderData[0].carriageId, "0");
    EXPECT_DOUBLE_EQ(map->orderData[0].timeRemaining, 0);
    EXPECT_EQ(map->orderData[1].sendId, "1");
    EXPECT_EQ(map->orderData[1].effectiveTime, "500000060");
    EXPECT_DOUBLE_EQ(map->orderData[1].timeRemaining, 60);

    struct Case {
        const char* name;
        Json arrival;
        bool kept;
        float finish;
    } cases[] = {
        {"arrives in 30 s", "500000030", true, 30},
        {"as a number", 500000045, true, 45},
        {"already arrived", "499999995", false, 0},
        {"arrives now", "500000000", false, 0},
        {"no trip", "0", false, 0},
        {"not a number", "soon", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json record = Json::parse(kMapRecord);
        // Replaces the whole trip table, so the record holds exactly one trip and the list size
        // alone tells whether it was kept.
        record["O"]["T"] = Json{{"4", Json{{"o", "1"}, {"t", c.arrival}}}};
        MapData m(record, Json::parse(kLevelData), Json());
        // An assertion that ends the test, because the checks below index element 0. A trip is
        // kept only when its arrival is later than the server time: 500000045 gives 45 s, while
        // 500000000 itself is dropped.
        ASSERT_EQ(m.orderTransportDataLs.size(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        EXPECT_EQ(m.orderTransportDataLs[0].transportId, "4");
        EXPECT_EQ(m.orderTransportDataLs[0].sendId, "1");
        EXPECT_FLOAT_EQ(m.orderTransportDataLs[0].finishTime, c.finish);
        EXPECT_TRUE(m.orderTransportDataLs[0].isInTransit);
    }
    OrderTransportData fresh;
    EXPECT_TRUE(fresh.transportId.empty());
    EXPECT_EQ(fresh.finishTime, 0);
    EXPECT_FALSE(fresh.isInTransit);
}

// The "a" field turns the record into an activity scene. StarNum then stays 0 although the record
// still says 3, and the activity values land on the player, not just on the map.
TEST_F(MapDataTest, ActivityRecordIgnoresStarsAndFillsTheActivityFields) {
    Json record = Json::parse(kMapRecord);
    record["i"] = "101";
    record["a"] = "7";
    record["ut"] = "400000000";
    record["ot"] = "400000500";
    // Larger than a signed 32-bit integer can hold (2147483647), so the total must be carried in a
    // wider type.
    record["te"] = "3000000000";
    record["br"] = Json::array({"1", "3"});
    // With the list gone, construction still succeeds, which shows that an activity record does
    // not need it.
    record.erase("sr");
    auto map = Register(record);
    EXPECT_TRUE(map->IsActivityScene);
    EXPECT_EQ(map->ActivityID, 7);
    EXPECT_EQ(map->StarNum, 0);
    EXPECT_TRUE(map->FinishedStarRewards.empty());
    EXPECT_EQ(Player().ActivityId, 7);
    EXPECT_EQ(Player().ActivityUnlockTime, 400000000);
    EXPECT_EQ(Player().ActivityOpenTime, 400000500);
    EXPECT_EQ(Player().ActivityTotalIncome, 3000000000LL);
    EXPECT_EQ(Player().ActivityFinishedChests, (std::vector<int>{1, 3}));
}

// Each case spoils one part of an otherwise valid record. The constructor must throw before it
// writes to the player, so that a refused record leaves no half-applied state behind.
TEST_F(MapDataTest, MalformedRecordsAreRefusedWhole) {
    struct Case {
        const char* name;
        void (*spoil)(Json&);
    } cases[] = {
        {"no orders", [](Json& r) { r.erase("O"); }},
        {"no order slots", [](Json& r) { r["O"].erase("R"); }},
        {"no trucks", [](Json& r) { r["O"].erase("T"); }},
        {"star rewards not a list", [](Json& r) { r["sr"] = "1,2"; }},
        {"a region without level data", [](Json& r) { r["A"].push_back(Json::parse(R"({"i":"999","s":"1","dc":"0","nc":"0","bt":"0","q":"0"})")); }},
        {"no map id", [](Json& r) { r.erase("i"); }},
        {"an order slot without expiry", [](Json& r) { r["O"]["R"][0].erase("v"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed afresh for each case, so that the damage done by one does not carry over to the
        // next.
        Json record = Json::parse(kMapRecord);
        c.spoil(record);
        // As an activity record too (which reads no star rewards), so that the activity
        // fields show whether anything was stored.
        Json activity = record;
        activity["a"] = "9";
        activity["ut"] = activity["ot"] = activity["te"] = "1";
        // This case is left out because an activity record skips the star list and would therefore
        // be accepted.
        if (std::string(c.name) != "star rewards not a list") {
            EXPECT_THROW(MapData(activity, Json::parse(kLevelData), Json()), ServerRecordError);
        }
        EXPECT_THROW(MapData(record, Json::parse(kLevelData), Json()), ServerRecordError);
        EXPECT_EQ(Player().ActivityId, 0);  // nothing of the record was stored
    }
    Json record = Json::parse(kMapRecord);
    EXPECT_THROW(MapData(record, Json(), Json()), ServerRecordError);  // regions but no level data
    // A material entry for this map must have its "C" object; without it the whole record is
    // refused, even though the record itself is valid.
    Json badMaterials = Json::parse(R"({"1":{"X":{}}})");
    EXPECT_THROW(MapData(record, Json::parse(kLevelData), badMaterials), ServerRecordError);
}

// Unlike the malformed parts above, an "A" of the wrong kind does not throw: the map is built
// without regions and the problem is logged. Null level data is then acceptable, since no region
// needs it.
TEST_F(MapDataTest, RegionListThatIsNotAListIsLogged) {
    Json record = Json::parse(kMapRecord);
    record["A"] = Json::object();
    // Emptied first so that the message found below can only come from this construction.
    world.Log().Clear();
    MapData m(record, Json(), Json());
    EXPECT_TRUE(m.RegionDatas.empty());
    EXPECT_TRUE(world.Log().Contains("Socket----:parse login regions data error!!!"));
}

TEST_F(MapDataTest, EmptyRecordAndQueries) {
    MapData empty;
    EXPECT_FALSE(empty.IsUnLock);
    EXPECT_EQ(empty.MapId, "1");
    EXPECT_TRUE(empty.RegionDatas.empty());
    EXPECT_TRUE(empty.FinishTasks.is_null());

    auto map = Map1();
    EXPECT_TRUE(map->ContrainRegion("301", true));
    EXPECT_TRUE(map->ContrainRegion("301", false));
    EXPECT_FALSE(map->ContrainRegion("999", true));
    EXPECT_EQ(map->CurEmployNum("bar", WorkType::night), 4);
    // An unknown region name counts as zero staff instead of failing.
    EXPECT_EQ(map->CurEmployNum("nowhere", WorkType::daytime), 0);
    // Day staff 1 + 3 + 2 doubled; the night staff are not read.
    EXPECT_EQ(map->TotalEmployNum(), 12);
}

// With only the bar and the pool in the record, the day shift is 3 + 2 = 5, and doubling it gives
// 10.
TEST_F(MapDataTest, TotalStaffIsTwiceTheDayShift) {
    Json record = Json::parse(kMapRecord);
    record["A"] = Json::parse(R"([{"i":"301","s":"1","dc":"3","nc":"4","bt":"0","q":"0"},
                                  {"i":"302","s":"1","dc":"2","nc":"1","bt":"0","q":"0"}])");
    MapData m(record, Json::parse(kLevelData), Json());
    EXPECT_EQ(m.TotalEmployNum(), 10);
}

TEST_F(MapDataTest, IncomeByTableColumn) {
    auto map = Map1();
    // bar: item at level 2 earns 60 (kind 1); pool's item supplies oxygen.
    EXPECT_DOUBLE_EQ(map->GetIncomeByType("showCount", 2), 60);
    // The rest area is the one region with showCount 1, and it has no facility that could earn.
    EXPECT_DOUBLE_EQ(map->GetIncomeByType("showCount", 1), 0);
    BusRecorder bus{GameEvents::Msg_UpdateProfitRate};
    map->UpdateIncomeAndPay();
    EXPECT_DOUBLE_EQ(map->TotalIncome, 60);
    EXPECT_EQ(bus.entries.size(), 1u);
}

// A room is ready when it is built, empty and clean, and it fits when its capacity is at least the
// party size. Rooms are tried in record order, so a party of three skips room 1 (capacity 2) and
// gets room 2. With room 2 unavailable the answer is an empty name, because room 3 is still being
// built.
TEST_F(MapDataTest, ReadyRoomChoice) {
    struct Case {
        const char* name;
        int people;
        void (*prepare)(MapData&);
        std::string expected;
    } cases[] = {
        {"the first room that fits", 3, [](MapData&) {}, "guest_room_2"},
        {"a party of two takes the small room", 2, [](MapData&) {}, "guest_room_1"},
        {"the first fitting room is dirty", 3, [](MapData& m) { m.DirtyRoom("guest_room_2"); }, ""},
        {"the first fitting room is occupied", 3, [](MapData& m) { m.CheckIn("guest_room_2"); }, ""},
        {"the first fitting room is being cleaned", 4, [](MapData& m) { m.ClearRoom("guest_room_2"); }, ""},
        {"too large for every room", 5, [](MapData&) {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the map of the previous case before a new one is registered, so that its room
        // states cannot affect this one.
        Player().m_mapDataDic.clear();
        auto map = Map1();  // guest_room_3 is under construction
        c.prepare(*map);
        // With false the room is only looked up; with true, as further down, it is also taken.
        EXPECT_EQ(map->GetReadyRoomName(c.people, false), c.expected);
    }
    Player().m_mapDataDic.clear();
    auto map = Map1();
    EXPECT_EQ(map->GetReadyRoomNum(), 2);
    auto rooms = map->GetReadyRoomDatas();
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0]->RegionName, "guest_room_1");
    BusRecorder bus{GameEvents::Msg_UpdateUsedRoomNum};
    // Passing true occupies the room and announces how many ready rooms remain: two before, one
    // after. The same request repeated below therefore moves on to room 2, which is larger than
    // needed but free.
    EXPECT_EQ(map->GetReadyRoomName(2, true), "guest_room_1");
    EXPECT_FALSE(Region(map, "201")->IsEmpty);
    ASSERT_EQ(bus.entries.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args[0]), 1);
    EXPECT_EQ(map->GetReadyRoomName(2, true), "guest_room_2");
}

// A build time of "0" makes guest_room_3 available as well. Rooms 2 and 3 both hold four, so the
// tie goes to the earlier record entry until that room becomes dirty.
TEST_F(MapDataTest, BothCapacityFourRoomsGiveTheFirst) {
    Json record = Json::parse(kMapRecord);
    record["A"][3]["bt"] = "0";  // guest_room_3 built
    auto map = Register(record);
    map->CheckIn("guest_room_1");
    EXPECT_EQ(map->GetReadyRoomName(3, false), "guest_room_2");
    map->DirtyRoom("guest_room_2");
    EXPECT_EQ(map->GetReadyRoomName(3, false), "guest_room_3");
}

TEST_F(MapDataTest, DirtyRoomsByFloor) {
    Json record = Json::parse(kMapRecord);
    record["A"][3]["bt"] = "0";
    auto map = Register(record);
    map->DirtyRoom("guest_room_1");
    map->DirtyRoom("guest_room_2");
    // A room being cleaned no longer counts as dirty, so floor 2 yields an empty name although its
    // room is not clean yet.
    map->ClearRoom("guest_room_2");
    EXPECT_EQ(map->GetDirtyRoomNameByFloorName(2), "");
    EXPECT_EQ(map->GetDirtyRoomName(), "guest_room_1");
    map->DirtyRoom("guest_room_3");
    EXPECT_EQ(map->GetDirtyRoomNameByFloorName(2), "guest_room_3");
    EXPECT_EQ(map->GetDirtyRoomNameByFloorName(1), "guest_room_1");
}

// Follows the ready count through a full cycle. Msg_UpdateUsedRoomNum carries the number of ready
// rooms, here out of two built ones. Check-in, check-out and finished cleaning send it, while
// dirtying a room and starting to clean it do not.
TEST_F(MapDataTest, RoomOperationsAndTheirMessages) {
    auto map = Map1();
    BusRecorder bus{GameEvents::Msg_UpdateUsedRoomNum, GameEvents::Msg_ShowCleanEvent};
    auto room1 = Region(map, "201");
    auto room2 = Region(map, "202");

    map->CheckIn("guest_room_1");
    EXPECT_FALSE(room1->IsEmpty);
    ASSERT_EQ(bus.entries.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args[0]), 1);

    map->DirtyRoom("guest_room_1");
    map->DirtyRoom("guest_room_2");
    EXPECT_EQ(room1->CurRoomState, RoomCleanState::Dirty);
    EXPECT_EQ(bus.entries.size(), 1u);  // no message for dirt

    // The guest leaves but the count is 0, not 1: an empty room is not ready while it is dirty.
    map->CheckOut("guest_room_1");
    EXPECT_TRUE(room1->IsEmpty);
    EXPECT_EQ(std::any_cast<int>(bus.entries.back().args[0]), 0);  // both rooms dirty

    map->ClearRoom("guest_room_1");
    EXPECT_EQ(room1->CurRoomState, RoomCleanState::Cleaning);

    bus.entries.clear();
    // Room 1 becomes ready, so the count is 1. The clean event stays silent because another room
    // is still dirty.
    map->ClearRoomFinish("guest_room_1");  // guest_room_2 still dirty
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"Msg_UpdateUsedRoomNum"}));
    EXPECT_EQ(std::any_cast<int>(bus.entries[0].args[0]), 1);

    bus.entries.clear();
    // Finishing works directly from the dirty state, without ClearRoom first. No dirty room is
    // left, so the clean event with false goes out before the new count of 2.
    map->ClearRoomFinish("guest_room_2");  // the last dirty room
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"Msg_ShowCleanEvent", "Msg_UpdateUsedRoomNum"}));
    EXPECT_FALSE(std::any_cast<bool>(bus.entries[0].args[0]));
    EXPECT_EQ(std::any_cast<int>(bus.entries[1].args[0]), 2);
    EXPECT_EQ(room2->CurRoomState, RoomCleanState::Clean);

    bus.entries.clear();
    // An unknown room name is ignored by each of the five operations: nothing is thrown and
    // nothing is announced.
    for (const char* op : {"in", "out", "dirty", "clear", "finish"}) {
        const std::string name = "no_such_room";
        if (op == std::string("in")) map->CheckIn(name);
        if (op == std::string("out")) map->CheckOut(name);
        if (op == std::string("dirty")) map->DirtyRoom(name);
        if (op == std::string("clear")) map->ClearRoom(name);
        if (op == std::string("finish")) map->ClearRoomFinish(name);
    }
    EXPECT_TRUE(bus.entries.empty());
}

// Both maps contain rooms of the same names, which makes the target visible: the call is made on
// map2, yet the room that changes belongs to map1.
TEST_F(MapDataTest, RoomOperationsActOnTheCurrentMap) {
    auto map1 = Map1();
    Json record = Json::parse(kMapRecord);
    record["i"] = "2";
    auto map2 = Register(record);
    map2->DirtyRoom("guest_room_1");  // the current map is "1"
    EXPECT_EQ(Region(map1, "201")->CurRoomState, RoomCleanState::Dirty);
    EXPECT_EQ(Region(map2, "201")->CurRoomState, RoomCleanState::Clean);
}

// Clears both a dirty room and one already being cleaned. Cleaning does not end a stay, so the
// occupied room 1 becomes clean but remains unavailable.
TEST_F(MapDataTest, ClearAllRooms) {
    auto map = Map1();
    map->DirtyRoom("guest_room_1");
    map->DirtyRoom("guest_room_2");
    map->ClearRoom("guest_room_2");
    map->CheckIn("guest_room_1");
    BusRecorder bus{GameEvents::Msg_UpdateUsedRoomNum, GameEvents::Msg_ShowCleanEvent};
    map->ClearAllRoom();
    EXPECT_EQ(Region(map, "201")->CurRoomState, RoomCleanState::Clean);
    EXPECT_EQ(Region(map, "202")->CurRoomState, RoomCleanState::Clean);
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"Msg_ShowCleanEvent", "Msg_UpdateUsedRoomNum"}));
    EXPECT_EQ(std::any_cast<int>(bus.entries[1].args[0]), 1);  // guest_room_1 is still occupied
    bus.entries.clear();
    map->ClearAllRoom();  // nothing dirty: still announced
    EXPECT_EQ(bus.entries.size(), 2u);
}

// The outer characters are dropped and the rest is split at commas; a piece that is not a number
// becomes 0. That is why "[]" yields a single 0 and not an empty list.
TEST_F(MapDataTest, StarRewardTexts) {
    MapData m;
    struct Case {
        const char* text;
        std::vector<int> expected;
    } cases[] = {
        {"[1,2,3]", {1, 2, 3}},
        {"[]", {0}},
        {"[4,x,6]", {4, 0, 6}},
        {"[7]", {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m.UpdateStarRewards(c.text);
        EXPECT_EQ(m.FinishedStarRewards, c.expected);
    }
    // The list still holds the result of the last case in the table, so that case must stay last
    // or the expectation below must change with it.
    m.UpdateStarRewards("[");  // too short: logged, kept
    EXPECT_EQ(m.FinishedStarRewards, (std::vector<int>{7}));
    // The JSON form takes strings and numbers alike, and again turns an unreadable entry into 0.
    m.UpdateStarRewards(Json::parse(R"(["5", 6, "y"])"));
    EXPECT_EQ(m.FinishedStarRewards, (std::vector<int>{5, 6, 0}));
}

TEST_F(MapDataTest, AddingAndReplacingRegions) {
    auto map = Map1();
    // Construction leaves the income at 0, so it is computed here to obtain a real baseline of 60.
    // The recorder is created afterwards and does not see this message.
    map->UpdateIncomeAndPay();
    const double income = map->TotalIncome;
    const int oxygen = map->OxygenNum;
    BusRecorder bus{GameEvents::Msg_UpdateProfitRate, GameEvents::Msg_TutorialBuildTwice};

    // The bar again, now at level 1: replaced in place and nothing recomputed.
    auto bar = std::make_shared<RegionData>(RegionRecord("301", 3, 4), "301", LevelData({"1"}));
    // A region whose id is already present takes over the old slot. The totals stay as they were,
    // although the bar's item would now earn 40 instead of 60.
    map->AddRegion(bar);
    EXPECT_EQ(map->RegionDatas.size(), 6u);
    EXPECT_EQ(map->RegionDatas[4], bar);
    EXPECT_DOUBLE_EQ(map->TotalIncome, income);
    EXPECT_EQ(map->OxygenNum, oxygen);
    EXPECT_TRUE(bus.entries.empty());

    // A seventh region on map "1" is the tutorial's cue.
    map->AddRegion(std::make_shared<RegionData>(RegionRecord("401"), "401", LevelData()));
    EXPECT_EQ(map->RegionDatas.size(), 7u);
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"Msg_UpdateProfitRate", "Msg_TutorialBuildTwice"}));
    // Adding a new region recomputes the totals, which now also pick up the earlier replacement:
    // the bar earns 40, and oxygen use is bar 3 + 1 plus pool 4 + 0 = 8.
    EXPECT_DOUBLE_EQ(map->TotalIncome, 40);
    EXPECT_EQ(map->OxygenNum, 8);
}

// Each successful change ends with a new profit rate message, while an unknown region id changes
// nothing and sends nothing.
TEST_F(MapDataTest, ItemAndStaffChangesRecompute) {
    auto map = Map1();
    BusRecorder bus{GameEvents::Msg_UpdateProfitRate, GameEvents::Msg_updateEmployNum};
    map->AddItem("302", ItemData("30201", 1));
    map->AddItem("999", ItemData("30201", 1));
    EXPECT_EQ(bus.Count("Msg_UpdateProfitRate"), 1u);
    map->UpdateEmploy("301", 5, 6);
    EXPECT_EQ(map->CurEmployNum("bar", WorkType::daytime), 5);
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"Msg_UpdateProfitRate", "Msg_updateEmployNum", "Msg_UpdateProfitRate"}));
    // Unlike UpdateEmploy, which sets the numbers, this adds to them: the night shift goes from 6
    // to 5.
    map->UpdateEmployNum("301", 1, -1);
    EXPECT_EQ(map->CurEmployNum("bar", WorkType::night), 5);
    map->UpdateEmploy("999", 1, 1);
    map->UpdateEmployNum("999", 1, 1);
    // One message each from AddItem, UpdateEmploy and UpdateEmployNum; the three calls with id
    // "999" add none.
    EXPECT_EQ(bus.Count("Msg_UpdateProfitRate"), 3u);
}

// The cue needs use above supply, no running tutorial, a single ordinary map and no stored
// "UpgradeOxygen" mark. The later steps remove one of these conditions at a time.
TEST_F(MapDataTest, OxygenTutorialCueOncePerInstallation) {
    BusRecorder bus{GameEvents::Msg_TutorialStartOxygen};
    auto map = Map1();  // supply 20, use 9: plenty
    EXPECT_EQ(bus.entries.size(), 0u);
    // Use above supply (a negative margin) on the only map.
    map->AddRegion(std::make_shared<RegionData>(RegionRecord("401"), "401", LevelData()));
    // Set directly on the added region to push use past the supply of 20. The map notices only
    // when its base values are recomputed.
    map->RegionDatas.back()->ConsumeOxygen = 40;
    map->UpdateBaseMapValue();
    EXPECT_EQ(bus.entries.size(), 1u);
    EXPECT_EQ(engine::Prefs::GetInt("UpgradeOxygen"), 1);
    map->UpdateBaseMapValue();
    EXPECT_EQ(bus.entries.size(), 1u);

    // Without deleting the mark, the checks below would stay silent because of it and prove
    // nothing about the tutorial flag or the second map.
    engine::Prefs::DeleteKey("UpgradeOxygen");
    Tutorial::TutorialManager::IsTutorial = true;
    map->UpdateBaseMapValue();
    EXPECT_EQ(bus.entries.size(), 1u);
    // The flag is static and outlives the map. It is reset so that the second map alone explains
    // the silence in the last check.
    Tutorial::TutorialManager::IsTutorial = false;
    Json record = Json::parse(kMapRecord);
    record["i"] = "2";
    Register(record);  // a second ordinary map
    map->UpdateBaseMapValue();
    EXPECT_EQ(bus.entries.size(), 1u);
}

// Map "1" owns groups 11 and 12. Counters are kept per target type on the map, not per group, so
// progress made under group 11 carries over to group 12.
TEST_F(MapDataTest, AchievementGroupChoiceAndProgress) {
    auto map = Map1();
    // First use without progress: the map's first group, no counters.
    auto first = map->CurAchieveGroup();
    EXPECT_EQ(first->GroupId, 11);
    EXPECT_EQ(first->AchieveDatas[0].CurValue, 0);

    // Counters arrive under "v", followed by the finished groups and the finished achievements.
    // With 902 listed as finished, the group starts at a FinishedNum of 1.
    map->InitAchieveGroup(Json::parse(R"({"v":{"5":"8","6":"1"}})"), {}, {902});
    auto g = map->CurAchieveGroup();
    EXPECT_EQ(g->GroupId, 11);
    EXPECT_EQ(g->AchieveDatas[0].CurValue, 8);
    EXPECT_EQ(g->FinishedNum, 1);

    BusRecorder bus{GameEvents::Msg_FinishSubAchieve, GameEvents::Msg_UpdateAchieveData, GameEvents::Msg_FinishAchieveGroup,
                    GameEvents::Msg_FinishSubAchieveReward};
    // The new value replaces the counter of 8 and does not add to it. At 10 it reaches the target
    // of 901, which is therefore reported as finished.
    map->UpdateAchieveData("5", 10);
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"Msg_FinishSubAchieve", "Msg_UpdateAchieveData"}));
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[0].args[0]), "901");
    EXPECT_EQ(map->AchieveDataDic["5"], 10);

    bus.entries.clear();
    map->UpdateFinishSubAchieve({901, 902});
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"Msg_FinishSubAchieveReward"}));
    EXPECT_EQ(g->FinishedNum, 2);

    bus.entries.clear();
    Player().FinishSubAchieves = std::vector<int>{901, 902};
    map->UpdateAchieveGroups({11});
    EXPECT_EQ(map->CurAchieveGroup()->GroupId, 12);
    EXPECT_FALSE(map->CurAchieveGroup()->IsFinished);
    EXPECT_EQ(map->CurAchieveGroup()->AchieveDatas[0].CurValue, 10);  // counter of type 5
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"Msg_FinishAchieveGroup"}));

    // With no group left, the last one stays current and is marked finished, so there is still a
    // group to show.
    map->UpdateAchieveGroups({11, 12});
    EXPECT_EQ(map->CurAchieveGroup()->GroupId, 12);
    EXPECT_TRUE(map->CurAchieveGroup()->IsFinished);

    map->UpdateAchieveData(Json::parse(R"({"v":{"5":"25"}})"));
    EXPECT_EQ(map->CurAchieveGroup()->AchieveDatas[0].CurValue, 25);
}

// The tables have no group for map "3", so a placeholder group with id 1 stands in. Initialising
// from null progress must still leave an object of counters and an empty, finished group.
TEST_F(MapDataTest, AchievementsOfAMapWithoutGroups) {
    Json record = Json::parse(kMapRecord);
    record["i"] = "3";
    auto map = Register(record);
    EXPECT_EQ(map->CurAchieveGroup()->GroupId, 1);
    map->InitAchieveGroup(Json(), {}, {});
    EXPECT_EQ(map->CurAchieveGroup()->GroupId, 1);
    EXPECT_TRUE(map->CurAchieveGroup()->IsFinished);
    EXPECT_TRUE(map->AchieveDataDic.is_object());
    EXPECT_EQ(map->CurAchieveGroup()->TotalNum, 0);
}

TEST_F(MapDataTest, TickRunsDownBuffOrdersTrucksAndMarket) {
    auto map = Map1();
    Player().curAlpsMallData = std::vector<AlpsMallData>(2);
    (*Player().curAlpsMallData)[0].refreshTime = 1.2f;
    (*Player().curAlpsMallData)[1].refreshTime = 0;
    for (int i = 0; i < 3; ++i) map->UpdateMapTime();
    EXPECT_FLOAT_EQ(map->ADDoubleBuffData.Seconds, 98.5f);
    EXPECT_DOUBLE_EQ(map->orderData[1].timeRemaining, 58.5);
    EXPECT_DOUBLE_EQ(map->orderData[0].timeRemaining, 0);
    EXPECT_FLOAT_EQ(map->orderTransportDataLs[0].finishTime, 28.5f);
    EXPECT_FLOAT_EQ((*Player().curAlpsMallData)[0].refreshTime, 0);
    EXPECT_FLOAT_EQ((*Player().curAlpsMallData)[1].refreshTime, 0);
    // Together with the three ticks above this makes 60, or 30 s, exactly the truck's travel time.
    for (int i = 0; i < 57; ++i) map->UpdateMapTime();
    EXPECT_FLOAT_EQ(map->orderTransportDataLs[0].finishTime, 0);
    EXPECT_FALSE(map->orderTransportDataLs[0].isInTransit);
    EXPECT_EQ(map->orderTransportDataLs.size(), 1u);  // the trip stays listed

    // With two maps the clock ticks the market twice per game minute.
    Json record = Json::parse(kMapRecord);
    record["i"] = "2";
    Register(record);
    (*Player().curAlpsMallData)[0].refreshTime = 10;
    // The market timers belong to the player but are run down by each map's tick, so two maps take
    // 2 × 0.5 s and 10 becomes 9.
    Player().UpdateTime();
    EXPECT_FLOAT_EQ((*Player().curAlpsMallData)[0].refreshTime, 9);
}

}  // namespace
