/*
 * Checks a region's arithmetic and its behaviour on the half-second game tick against numbers
 * worked out by hand. A test fills a set of table rows, installs them, and then builds regions
 * from server-style records, because a region reads its tables while it is constructed. The first
 * tests look at the region directly: rates, starting shift, parsed times, oxygen and staff. The
 * tick tests register a map with the player, set the game clock, let ticks run, and read the
 * outcome from the requests sent and the messages fired on the bus.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using namespace worldtest;

// End times in the records are absolute, so a test writes kServerTime + n to leave n seconds on
// the clock.
constexpr int64_t kServerTime = 500000000;

// Region "100" is the one under test: three facility slots, two earning (profit type 1) and
// one supplying oxygen (profit type 2). Regions "300" and "400" serve the guests that
// kind-3 regions count (offline types 4 and 5).
struct RegionTables {
    // The cells are kept as text, as the tables hold them, so that a case can also supply
    // something that is not a number, such as "abc" for the wage divisor.
    std::string earnType = "1";
    std::string offlineType = "1";
    std::string timeLimit = "360";
    std::string profitA = "10";
    std::string expenseCd = "7";
    // Times are hour_minute pairs joined by "|". This cell becomes the minutes of the day 570 (9 x
    // 60 + 30) and 1260 (21 x 60).
    std::string earnTime = "9_30|21_0";
    std::string payTime = "8_0|20_0";
    std::string openTime = "10_0|22_0";
    std::string name100 = "bar_area";

    // Building only collects rows and nothing takes effect before Install(). Change the fields
    // first, then build and install, and create regions last.
    Tables Build() const {
        Tables t;
        t.Row("SceneArea", "100", {{"area_id", name100}, {"earnTime", earnTime}, {"payTime", payTime},
                                   {"openTime", openTime}, {"area_type", "1"}, {"scene_id", "1"}})
            .Row("SceneArea", "300", {{"area_id", "casino_a"}, {"area_type", "1"}})
            .Row("SceneArea", "400", {{"area_id", "casino_b"}, {"area_type", "1"}})
            .Row("SceneAreaNumber", "100", {{"earn_type", earnType}, {"offlineType", offlineType}, {"customer_num", "2"},
                                           {"staff_expense_cd", expenseCd}, {"consume", "4"}, {"gambler_num", "12"}})
            .Row("SceneAreaNumber", "300", {{"offlineType", "4"}, {"customer_num", "2"}})
            .Row("SceneAreaNumber", "400", {{"offlineType", "5"}, {"customer_num", "3"}})
            .Row("SceneAreaFacility", "10001", {{"regionId", "100"}, {"index", "0"}, {"itemId", "item_a"}})
            .Row("SceneAreaFacility", "10002", {{"regionId", "100"}, {"index", "1"}, {"itemId", "item_b"}})
            .Row("SceneAreaFacility", "10003", {{"regionId", "100"}, {"index", "2"}, {"itemId", "item_o"}})
            .Row("SceneAreaItem", "item_a", {{"level_value", "ga"}, {"profit_type", "1"}})
            .Row("SceneAreaItem", "item_b", {{"level_value", "gb"}, {"profit_type", "1"}})
            .Row("SceneAreaItem", "item_o", {{"level_value", "go"}, {"profit_type", "2"}})
            .Row("SceneAreaItemLvNum", "1", {{"group", "ga"}, {"lv", "1"}, {"profit", profitA}, {"profit_2", "1.5"},
                                            {"consume_total", "2"}, {"prosperity_total", "5"}})
            .Row("SceneAreaItemLvNum", "2", {{"group", "ga"}, {"lv", "2"}, {"profit", "20"}, {"profit_2", "2.5"},
                                            {"consume_total", "3"}, {"prosperity_total", "8"}})
            .Row("SceneAreaItemLvNum", "3", {{"group", "gb"}, {"lv", "1"}, {"profit", "2.5"}, {"profit_2", "0.5"},
                                            {"consume_total", "1"}, {"prosperity_total", "1"}})
            .Row("SceneAreaItemLvNum", "4", {{"group", "go"}, {"lv", "1"}, {"profit", "9"}, {"profit_2", "0"},
                                            {"consume_total", "0"}, {"prosperity_total", "2"}})
            .Row("SceneAreaStaffSpecies", "1", {{"settlement_price", "1.5"}})
            .Row("SceneNumber", "1", {{"time_limit", timeLimit}})
            .Row("Cost", "801", {{"numValue", "3"}})
            .Row("Cost", "802", {{"numValue", "4"}})
            .Row("Cost", "803", {{"numValue", "5"}});
        return t;
    }
};

class RegionDataTest : public PlayerStateTest {
protected:
    // The server time has to be in place before a region is built, since remaining construction
    // and production time is the recorded end minus this value.
    RegionDataTest() { Player().UpdateServerTime(kServerTime); }

    // Registers map "1" with the three regions; region "100" has 3 day and 2 night staff and
    // its slots at level 1.
    std::shared_ptr<MapData> MakeMap(int64_t buildLeft = 0, const std::string& mapId = "1") {
        // An end time of 0 stands for a finished building. With buildLeft = 100 the record carries
        // kServerTime + 100, which the region turns back into 100 remaining seconds.
        const int64_t bt = buildLeft > 0 ? kServerTime + buildLeft : 0;
        // The staff counts 2 and 1 of the two guest regions feed the kind-3 formula: 2 x 2 + 1 x 3
        // = 7 guests. Changing them changes the expected incomes of that kind.
        Json regions = Json::array({RegionRecord("100", 3, 2, bt), RegionRecord("300", 2), RegionRecord("400", 1)});
        Json levels = {{"100", LevelData({"1", "1", "1"})}, {"300", LevelData()}, {"400", LevelData()}};
        auto map = std::make_shared<MapData>(MapRecord(mapId, regions), levels, Json());
        // Ticks reach the regions through this dictionary. A second call with the same id replaces
        // the earlier map, but a map under another id stays and would be ticked too, so tests that
        // change maps clear the dictionary first.
        Player().m_mapDataDic[mapId] = map;
        return map;
    }
    // Returns null for an unknown id. Most callers dereference the result at once, which holds
    // because MakeMap always puts region "100" on the map.
    std::shared_ptr<RegionData> Region(const std::shared_ptr<MapData>& map, const std::string& id) {
        for (auto& r : map->RegionDatas)
            if (r->RegionId == id) return r;
        return nullptr;
    }
};

// Rates per game day, worked out by hand. With slots at level 1: P = 10 + 2.5 = 12.5,
// Q = 1.5 + 0.5 = 2; N = 3 day staff x 2 = 6; A = 2 x 2 (region 300) + 1 x 3 (region
// 400) = 7; F = C - 3R; time limit 360, so x 720 / T is x 2. Wages: 720 div cd x 1.5 x
// (3 + 2) staff.
struct RateCase {
    const char* name;
    std::string earnType;
    std::string offlineType;
    // This is C and the next field is R in F = C - 3R: 20 and 2 give F = 14.
    int capacity;
    int rooms;
    std::string timeLimit;
    std::string profitA;
    // The divisor of the 720 minutes that a wage period is counted in. The division drops the
    // remainder: 7 gives 102, 720 gives 1, and 1000 gives 0. A divisor of 0 or text that is not a
    // number also ends in a wage of 0.
    std::string expenseCd;
    int64_t buildLeft;
    double income;
    double pay;
    // Among these cases the 9:30 minute counts for earn types 1 and 3, and not for 0, 2, 4, 5 and
    // 6.
    bool earnsAt930;
};

TEST_F(RegionDataTest, IncomeAndWageRatesFollowTheOfflineTypeAndStaffFormulas) {
    // The cases pin details that are easy to lose in a rewrite. The time limit divides without
    // rounding, so 720 / 7 yields 9000 where a whole 102 would yield 8925. F is not held at zero,
    // so 2 - 6 = -4 gives an income of -100. A kind that does not use the limit is unaffected when
    // the limit is 0.
    const RateCase cases[] = {
        {"kind 1 is P", "1", "1", 20, 2, "360", "10", "7", 0, 12.5, 102 * 1.5 * 5, true},
        {"kind 2: P x 2(F+R) x 2 = 12.5 x 32 x 2", "3", "2", 20, 2, "360", "10", "720", 0, 800, 7.5, true},
        {"kind 2 without rooms: 12.5 x 40 x 2", "1", "2", 20, 0, "360", "10", "7", 0, 1000, 765, true},
        {"kind 3: P x A x 2 = 12.5 x 7 x 2", "2", "3", 20, 2, "360", "10", "0", 0, 175, 0, false},
        {"kind 3, time limit 7: 12.5 x 7 x 720 / 7", "2", "3", 20, 2, "7", "10", "0", 0, 9000, 0, false},
        {"kind 4: P x (3 x 6) x 2", "4", "4", 20, 2, "360", "10", "1000", 0, 450, 0, false},
        {"kind 5: P + Q x (5 x 6) x 2 = 12.5 + 120", "0", "5", 20, 2, "360", "10", "1", 0, 132.5, 720 * 1.5 * 5, false},
        {"kind 6: P x (4 x 14) x 2", "5", "6", 20, 2, "360", "10", "abc", 0, 1400, 0, false},
        {"kind 7: P x 14 x 2", "6", "7", 20, 2, "360", "10", "7", 0, 350, 765, false},
        {"kind 7 with more rooms than capacity: F = 2 - 6", "1", "7", 2, 2, "360", "10", "7", 0, -100, 765, true},
        {"unknown kind 9 is P", "1", "9", 20, 2, "360", "10", "7", 0, 12.5, 765, true},
        {"kind 6 with time limit 0 counts 0", "1", "6", 20, 2, "0", "10", "7", 0, 0, 765, true},
        {"kind 1 does not divide by the time limit", "1", "1", 20, 2, "0", "10", "7", 0, 12.5, 765, true},
        {"under construction earns and pays nothing", "1", "2", 20, 2, "360", "10", "7", 100, 0, 0, true},
        // 16777217 is not a float: it reads as 16777216, and 16777216 + 2.5 rounds to 16777218.
        {"single precision sums", "1", "1", 20, 2, "360", "16777217", "7", 0, 16777218, 765, true},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.name);
        RegionTables t;
        t.earnType = c.earnType;
        t.offlineType = c.offlineType;
        t.timeLimit = c.timeLimit;
        t.profitA = c.profitA;
        t.expenseCd = c.expenseCd;
        // The tables are replaced for each case before the map is made, otherwise the region would
        // keep the formulas of the case before.
        t.Build().Install();
        Player().m_mapDataDic.clear();
        auto map = MakeMap(c.buildLeft);
        // Capacity and rooms are written after construction, and the income still follows them, so
        // the rate is worked out when it is asked for and not stored by the constructor.
        map->CurrentCapacity = c.capacity;
        map->CurrentRoomNum = c.rooms;
        auto region = Region(map, "100");
        ASSERT_TRUE(region);
        EXPECT_DOUBLE_EQ(region->TotalIncome(), c.income);
        EXPECT_DOUBLE_EQ(region->TotalPay(), c.pay);
        // This holds even in the case that is still under construction. CalEarn looks at the
        // minute and the earn type only; the tick is what withholds the request from an unfinished
        // region.
        EXPECT_EQ(region->CalEarn(570), c.earnsAt930);
        // The minute must match exactly. One minute later there is nothing to collect, so a tick
        // that skipped 9:30 would lose that income.
        EXPECT_FALSE(region->CalEarn(571));
    }
}

TEST_F(RegionDataTest, ZeroTimeLimitIsLogged) {
    RegionTables t;
    t.offlineType = "2";
    t.timeLimit = "0";
    t.Build().Install();
    auto map = MakeMap();
    // Clearing the log after the map is made ensures that the entry found below was written by
    // TotalIncome itself.
    world.Log().Clear();
    EXPECT_EQ(Region(map, "100")->TotalIncome(), 0);
    EXPECT_TRUE(world.Log().Contains("time_limit"));
}

TEST_F(RegionDataTest, ConstructionReadsRecordLevelsAndTables) {
    RegionTables{}.Build().Install();
    // Production ends are absolute times as well. The first entry has 30 seconds left; an end of
    // "0" lies far in the past and must read as 0 seconds left, not as a negative number.
    Json produce = Json::array({Json{{"r", "501"}, {"t", std::to_string(kServerTime + 30)}}, Json{{"r", "502"}, {"t", "0"}}});
    Json record = RegionRecord("100", 3, 2, 0, 1);
    record["q"] = "4";
    // Levels are listed by slot, so "2", "0", "1" means slot 0 at level 2, slot 1 empty and slot 2
    // at level 1. The waiting list mixes a string and a number on purpose; both come out as
    // strings.
    RegionData r(record, "100", LevelData({"2", "0", "1"}, produce, Json::array({"601", 602})));
    EXPECT_TRUE(r.IsBuilded);
    EXPECT_TRUE(r.IsEmpty);
    EXPECT_EQ(r.CurRoomState, RoomCleanState::Clean);
    EXPECT_EQ(r.RegionName, "bar_area");
    EXPECT_EQ(r.m_earnType, RegionEarnType::FixTime);
    EXPECT_EQ(r.m_earnTimeList, (std::vector<int>{570, 1260}));
    EXPECT_EQ(r.m_shiftTimeList, (std::vector<int>{480, 1200}));
    EXPECT_EQ(r.m_employeeType, 1);
    EXPECT_EQ(r.CurEmployNum(WorkType::daytime), 3);
    EXPECT_EQ(r.CurEmployNum(WorkType::night), 2);
    // Three day staff times customer_num 2. The two night staff are not part of it.
    EXPECT_EQ(r.CurAccepNum(), 6);
    EXPECT_EQ(r.BuyedProduceNum, 4);
    EXPECT_EQ(r.TotalCapacity(), 12);
    ASSERT_EQ(r.ItemDatas.size(), 2u);  // slot 1 is at level 0
    EXPECT_EQ(r.ItemDatas[0].Id, "10001");
    EXPECT_EQ(r.ItemDatas[0].ItemId, "item_a");
    EXPECT_EQ(r.ItemDatas[0].Level, 2);
    // The list is closed up over the empty slot, so a position in ItemDatas is not a slot index:
    // entry 1 is the facility of slot 2.
    EXPECT_EQ(r.ItemDatas[1].Id, "10003");
    // Oxygen: 4 of the region + 3 (item_a level 2) + 0 (item_o); supply 9; prosperity 8 + 2.
    EXPECT_EQ(r.ConsumeOxygen, 7);
    // For profit type 2 the profit cell is oxygen supplied, so the 9 of item_o lands here and not
    // in the income.
    EXPECT_EQ(r.SupplyOxygen, 9);
    EXPECT_EQ(r.Prosperity, 10);
    ASSERT_EQ(r.ProduceDatas.size(), 2u);
    EXPECT_EQ(r.ProduceDatas[0].RecipeId, "501");
    EXPECT_FLOAT_EQ(r.ProduceDatas[0].SurplusTime, 30);
    EXPECT_FLOAT_EQ(r.ProduceDatas[1].SurplusTime, 0);
    // An entry counts as finished once no time is left, which here is true of "502" only.
    EXPECT_EQ(r.ProduceFinishNum(), 1);
    EXPECT_EQ(r.ProduceWaitDatas, (std::vector<std::string>{"601", "602"}));
}

TEST_F(RegionDataTest, StartingShiftComesFromTheClock) {
    struct Case {
        const char* payTime;
        int hour;
        WorkType expected;
    } cases[] = {
        {"0_0|18_0", 10, WorkType::daytime},
        {"0_0|18_0", 19, WorkType::night},
        {"8_0|20_0", 3, WorkType::daytime},  // the first time is not compared
        {"8_0|20_0", 21, WorkType::night},
        {"8_0|12_0|20_0", 14, WorkType::night},  // before the third time: index 2 is even
        {"8_0", 21, WorkType::daytime},          // fewer than two times
    };
    // The shift follows from the first pay time after index 0 that is still ahead of the clock: an
    // odd index means day, an even one night. With "8_0|20_0" at 3:00 that is index 1, so day. At
    // 21:00 both times have passed and the result is night.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.payTime) + " at " + std::to_string(c.hour));
        RegionTables t;
        t.payTime = c.payTime;
        t.Build().Install();
        // The clock is set before the constructor runs, because the starting shift is chosen
        // there.
        Player().m_curHour = c.hour;
        Player().m_curMinute = 0;
        RegionData r(RegionRecord("100"), "100", LevelData());
        EXPECT_EQ(r.CurWorkType(), c.expected);
    }
}

TEST_F(RegionDataTest, TimeListCells) {
    EXPECT_EQ(RegionData::ParseTimeList("9_30|21_0"), (std::vector<int>{570, 1260}));
    EXPECT_EQ(RegionData::ParseTimeList("9_30|21|22_0"), (std::vector<int>{570, 1320}));  // no "_": skipped
    // An entry needs exactly two parts. "1_2_3" has three and is dropped, while "9_x" has two and
    // survives as 9 x 60 + 0 = 540.
    EXPECT_EQ(RegionData::ParseTimeList("9_x|1_2_3"), (std::vector<int>{540}));          // minute not a number: 0
    EXPECT_EQ(RegionData::ParseTimeList(""), (std::vector<int>{}));
}

TEST_F(RegionDataTest, MalformedLevelDataIsLoggedOrRefused) {
    RegionTables{}.Build().Install();
    {
        world.Log().Clear();
        // Levels and production that are present but not arrays are tolerated: each is logged and
        // leaves its list empty. A missing key or a record of the wrong shape, as in the cases
        // that follow, throws instead.
        RegionData r(RegionRecord("100"), "100", Json{{"L", "1"}, {"P", "x"}, {"W", Json::array()}});
        EXPECT_TRUE(r.ItemDatas.empty());
        EXPECT_TRUE(r.ProduceDatas.empty());
        EXPECT_TRUE(world.Log().Contains("parse regionLvData error!!!"));
        EXPECT_TRUE(world.Log().Contains("parse regionProduceData error!!!"));
    }
    EXPECT_THROW(RegionData(RegionRecord("100"), "100", Json::array()), ServerRecordError);
    EXPECT_THROW(RegionData(RegionRecord("100"), "100", Json{{"L", Json::array()}, {"P", Json::array()}}),
                 ServerRecordError);
    // Slot 3 has no facility row.
    EXPECT_THROW(RegionData(RegionRecord("100"), "100", LevelData({"0", "0", "0", "1"})), ServerRecordError);
    // The staff key is required. Without it construction fails instead of going on with zero
    // staff.
    Json noStaff = RegionRecord("100");
    noStaff.erase("dc");
    EXPECT_THROW(RegionData(noStaff, "100", LevelData()), ServerRecordError);
}

TEST_F(RegionDataTest, AddItemReplacesByIdAndRecountsLevels) {
    RegionTables{}.Build().Install();
    RegionData r(RegionRecord("100"), "100", LevelData({"1"}));
    EXPECT_EQ(r.ConsumeOxygen, 6);
    // The result tells whether the facility is new: false when an entry with the same id was
    // replaced, true when one was appended.
    EXPECT_FALSE(r.AddItem(ItemData("10001", 2)));
    ASSERT_EQ(r.ItemDatas.size(), 1u);
    EXPECT_EQ(r.ItemDatas[0].Level, 2);
    // Oxygen is counted again from the whole list. The region's own 4 plus 3 for level 2 makes 7;
    // adding the level-2 value on top of the old 6 would make 9.
    EXPECT_EQ(r.ConsumeOxygen, 7);
    EXPECT_TRUE(r.AddItem(ItemData("10002", 1)));
    EXPECT_EQ(r.ItemDatas.size(), 2u);
    EXPECT_EQ(r.ConsumeOxygen, 8);
}

TEST_F(RegionDataTest, StaffUpdates) {
    RegionTables{}.Build().Install();
    RegionData r(RegionRecord("100", 1, 1), "100", LevelData());
    BusRecorder bus{GameEvents::Msg_updateEmployNum};
    // This call adds to the current staff, 1 + 2 = 3 by day and 1 + 3 = 4 by night, and stays
    // silent on the bus.
    r.UpdateEmployNum(2, 3);
    EXPECT_EQ(bus.entries.size(), 0u);
    EXPECT_EQ(r.GetDayEmployeeNum(), 3);
    EXPECT_EQ(r.CurEmployNum(WorkType::night), 4);
    // Unlike the call above, this one fires the staff message, and the message carries 5 and 6 as
    // passed, not added to the 3 and 4 already employed.
    r.UpdateEmloy(5, 6);
    ASSERT_EQ(bus.entries.size(), 1u);
    const auto& a = bus.entries[0].args;
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(std::any_cast<std::string>(a[0]), "bar_area");
    EXPECT_EQ(std::any_cast<int>(a[1]), 5);
    EXPECT_EQ(std::any_cast<int>(a[2]), 6);
    // The shift travels as a plain int. any_cast requires the exact stored type, so sending the
    // enum itself would throw here.
    EXPECT_EQ(std::any_cast<int>(a[3]), static_cast<int>(r.CurWorkType()));
}

TEST_F(RegionDataTest, WageFactorIsWholeDivision) {
    RegionTables t;
    t.expenseCd = "7";
    t.Build().Install();
    // A single day worker keeps the rounding visible: dividing without dropping the remainder
    // would give about 154.29.
    RegionData r(RegionRecord("100", 1, 0), "100", LevelData());
    // 720 div 7 = 102, x 1.5 x 1 staff.
    EXPECT_DOUBLE_EQ(r.TotalPay(), 153);
}

// ---- the half-second tick ----

class RegionTickTest : public RegionDataTest {
protected:
    // Runs the game clock as the map scene driver does: a tick every 0.5 s of frame time.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            // Time moves on before the player's update, so the update sees the half second as
            // already elapsed. One tick is one game minute.
            world.Seconds(0.5);
            Player().UpdateTime();
        }
    }
    void SetClock(int h, int m) {
        // Writing the clock directly runs no minutes in between, so earn and pay times that are
        // jumped over send nothing. Tests therefore stop one minute short of the time they want to
        // reach.
        Player().m_curHour = h;
        Player().m_curMinute = m;
    }
};

TEST_F(RegionTickTest, OneGameDaySendsIncomeAtEarnMinutesAndShiftChangesAtPayMinutes) {
    RegionTables{}.Build().Install();
    SetClock(0, 0);
    auto map = MakeMap();
    BusRecorder bus{GameEvents::Msg_RegionOpenState};
    auto region = Region(map, "100");
    ASSERT_EQ(region->CurWorkType(), WorkType::daytime);

    std::vector<int> earnMinutes, payMinutes;
    size_t earnSeen = 0, paySeen = 0;
    // 1440 ticks are 24 x 60 game minutes, a full day, which is why the clock is back at 0
    // afterwards.
    for (int i = 0; i < 1440; ++i) {
        Ticks(1);
        // A request is attributed to a minute by comparing the number sent before and after the
        // tick. The minute recorded is the one the clock shows after that tick.
        if (Sent("7024").size() != earnSeen) earnMinutes.push_back(Player().TotalMinutes()), earnSeen = Sent("7024").size();
        if (Sent("7028").size() != paySeen) payMinutes.push_back(Player().TotalMinutes()), paySeen = Sent("7028").size();
    }
    EXPECT_EQ(earnMinutes, (std::vector<int>{570, 1260}));
    EXPECT_EQ(payMinutes, (std::vector<int>{480, 1200}));
    EXPECT_EQ(Sent("7024").front(), (std::vector<std::string>{"7024", "100"}));
    EXPECT_EQ(Sent("7028").front(), (std::vector<std::string>{"7028", "100"}));
    // Regions 300 and 400 have no earn or pay times.
    EXPECT_EQ(Sent("7024").size(), 2u);
    EXPECT_EQ(Player().TotalMinutes(), 0);
    EXPECT_EQ(region->CurWorkType(), WorkType::daytime);  // flipped twice

    // The opening hours 10:00 and 22:00 produce one message each, first open, then closed. The
    // other two regions have no opening hours and add none.
    ASSERT_EQ(bus.entries.size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[0].args[0]), "bar_area");
    EXPECT_TRUE(std::any_cast<bool>(bus.entries[0].args[1]));
    EXPECT_FALSE(std::any_cast<bool>(bus.entries[1].args[1]));
}

TEST_F(RegionTickTest, IncomeOnlyOnTheCurrentMapAndWhenBuilt) {
    RegionTables t;
    t.payTime = "";
    t.Build().Install();
    SetClock(9, 29);
    MakeMap(100);  // under construction for 100 s
    Ticks(1);
    EXPECT_TRUE(Sent("7024").empty());

    Player().m_mapDataDic.clear();
    // The player is still on map "1", so reaching 9:30 on map "2" must not send the request.
    MakeMap(0, "2");  // another map
    SetClock(9, 29);
    Ticks(1);
    EXPECT_TRUE(Sent("7024").empty());

    Player().m_mapDataDic.clear();
    MakeMap();
    SetClock(9, 29);
    Ticks(1);
    EXPECT_EQ(Sent("7024").size(), 1u);
    // The tick to 9:31 adds no second request.
    Ticks(1);
    EXPECT_EQ(Sent("7024").size(), 1u);
}

TEST_F(RegionTickTest, ActivityMapSendsItsOwnRequestsWithTheActivityId) {
    RegionTables{}.Build().Install();
    // The current map id has to match the map made next, because income is requested only for the
    // map the player is on.
    Player().m_mapId = "101";
    auto map = MakeMap(0, "101");
    map->IsActivityScene = true;
    map->ActivityID = 42;
    SetClock(7, 59);
    Ticks(1);
    // An activity map uses 7067 for the shift change and 7064 for income, in place of 7028 and
    // 7024, and puts the activity id ahead of the region id.
    EXPECT_EQ(Sent("7067"), (std::vector<std::vector<std::string>>{{"7067", "42", "100"}}));
    SetClock(9, 29);
    Ticks(1);
    EXPECT_EQ(Sent("7064"), (std::vector<std::vector<std::string>>{{"7064", "42", "100"}}));
    EXPECT_TRUE(Sent("7024").empty());
    EXPECT_TRUE(Sent("7028").empty());
}

TEST_F(RegionTickTest, ShiftChangesOfOneRegionAtMostOnceInTenSeconds) {
    struct Case {
        const char* payTime;
        size_t requests;
        WorkType after;
    } cases[] = {
        {"8_0|8_1", 1, WorkType::night},     // 0.5 s apart: the second flip is lost
        {"8_0|8_19", 1, WorkType::night},    // 9.5 s apart
        {"8_0|8_20", 2, WorkType::daytime},  // exactly 10 s apart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payTime);
        socket->ClearSentRequests();
        Player().m_mapDataDic.clear();
        RegionTables t;
        t.payTime = c.payTime;
        t.Build().Install();
        SetClock(7, 59);
        auto map = MakeMap();
        auto region = Region(map, "100");
        region->m_curWorkType = WorkType::daytime;
        // From 7:59 these ticks reach 8:24, which is 12 seconds after the first change. A refused
        // change would have had time to catch up by then, so ending on the night shift shows that
        // it is dropped and not postponed.
        Ticks(25);
        EXPECT_EQ(Sent("7028").size(), c.requests);
        EXPECT_EQ(region->CurWorkType(), c.after);
    }
}

TEST_F(RegionTickTest, TheWaitBetweenShiftChangesIsRealTime) {
    RegionTables t;
    t.payTime = "8_0|8_20";
    t.Build().Install();
    SetClock(7, 59);
    auto map = MakeMap();
    engine::Time::SetTimeScale(0.5f);  // 20 ticks 0.5 s of real time apart: 10 s real, 5 s scaled
    // The first tick reaches 8:00 and the other 20 reach 8:20. Measured in scaled time the second
    // change would come after 5 seconds and be refused.
    Ticks(21);
    EXPECT_EQ(Sent("7028").size(), 2u);
}

TEST_F(RegionTickTest, NoShiftChangeDuringTheTutorial) {
    RegionTables{}.Build().Install();
    SetClock(7, 59);
    auto map = MakeMap();
    auto region = Region(map, "100");
    region->m_curWorkType = WorkType::daytime;
    Tutorial::TutorialManager::IsTutorial = true;
    Ticks(1);
    EXPECT_TRUE(Sent("7028").empty());
    EXPECT_EQ(region->CurWorkType(), WorkType::daytime);
    // The mark for the ten-second wait stays at 0, so a change suppressed by the tutorial does not
    // hold up a later one.
    EXPECT_EQ(region->shiftTimeCheck, 0);
    SetClock(9, 29);
    Ticks(1);
    EXPECT_EQ(Sent("7024").size(), 1u);  // income is not held back
}

TEST_F(RegionTickTest, ShiftChangeOfTheRestAreaAnnouncesDirtyRooms) {
    RegionTables t;
    t.name100 = "rest_area";
    Tables tables = t.Build();
    tables.Row("SceneArea", "200", {{"area_id", "guest_room_1"}, {"area_type", "2"}, {"room_capacity", "2"}})
        .Row("SceneAreaNumber", "200", {});
    tables.Install();
    SetClock(7, 59);
    auto map = MakeMap();
    map->AddRegion(std::make_shared<RegionData>(RegionRecord("200"), "200", LevelData()));
    BusRecorder bus{GameEvents::Msg_ShowCleanEvent};

    Ticks(1);  // 8:00 with every room clean
    EXPECT_EQ(Sent("7028").size(), 1u);
    EXPECT_EQ(bus.entries.size(), 0u);

    // The room is addressed by its area name, not by its region id "200".
    map->DirtyRoom("guest_room_1");
    world.Seconds(10);  // past the wait between two shift changes
    SetClock(19, 59);
    Ticks(1);
    EXPECT_EQ(Sent("7028").size(), 2u);
    ASSERT_EQ(bus.entries.size(), 1u);
    EXPECT_TRUE(std::any_cast<bool>(bus.entries[0].args[0]));
}

TEST_F(RegionTickTest, ConstructionEndsOnTheCurrentMapWithItsAnnouncements) {
    RegionTables{}.Build().Install();
    auto map = MakeMap(1);  // one second of construction left
    auto region = Region(map, "100");
    ASSERT_DOUBLE_EQ(region->SurplusBuildTime, 1);
    BusRecorder bus{GameEvents::Msg_UpdateTotalRoomNum, GameEvents::Msg_unlockRegionSuccess, GameEvents::Msg_BuildRegion,
                    GameEvents::Msg_UpdateTask, GameEvents::Msg_updateEmployNum};
    // One tick leaves half a second of construction, so nothing may be announced yet. The second
    // tick uses it up.
    Ticks(1);
    EXPECT_TRUE(bus.entries.empty());
    Ticks(1);
    // The order is part of the check. The task message comes three times, once for each facility
    // the region starts with.
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"Msg_UpdateTotalRoomNum", "Msg_unlockRegionSuccess", "Msg_BuildRegion",
                                                     "Msg_UpdateTask", "Msg_UpdateTask", "Msg_UpdateTask",
                                                     "Msg_updateEmployNum"}));
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[1].args[0]), "bar_area");
    EXPECT_DOUBLE_EQ(std::any_cast<double>(bus.entries[1].args[1]), 0);
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[2].args[0]), "100");
    EXPECT_EQ(std::any_cast<int>(bus.entries[2].args[1]), 1);
    EXPECT_EQ(std::any_cast<int>(bus.entries[3].args[0]), 2);  // ConditionType.ItemAmount
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[3].args[1]), "item_a");
    EXPECT_EQ(std::any_cast<int>(bus.entries[3].args[2]), 1);
    // Further ticks after the end must not announce the building again.
    Ticks(4);
    EXPECT_EQ(bus.Count("Msg_BuildRegion"), 1u);
}

TEST_F(RegionTickTest, ConstructionEndingOnAnotherMapIsAnnouncedOnlyByACheck) {
    RegionTables{}.Build().Install();
    Player().m_mapId = "2";
    auto map = MakeMap(1, "1");
    auto region = Region(map, "100");
    BusRecorder bus{GameEvents::Msg_BuildRegion, GameEvents::Msg_unlockRegionSuccess};
    Ticks(3);
    // The countdown runs on maps the player is not looking at; only the announcement is withheld.
    EXPECT_LE(region->SurplusBuildTime, 0);
    EXPECT_TRUE(bus.entries.empty());
    Player().m_mapId = "1";
    Ticks(2);
    EXPECT_TRUE(bus.entries.empty());
    // Returning to the map and ticking is not enough, as the checks above show. The explicit check
    // with unlock set is what delivers the message.
    region->CheckBuildTime(true);
    EXPECT_EQ(bus.Count("Msg_BuildRegion"), 1u);
}

TEST_F(RegionTickTest, RunningConstructionIsAnnouncedOnlyWithUnlock) {
    RegionTables{}.Build().Install();
    auto map = MakeMap(50);
    auto region = Region(map, "100");
    BusRecorder bus{GameEvents::Msg_unlockRegionSuccess, GameEvents::Msg_BuildRegion};
    region->CheckBuildTime(false);
    EXPECT_TRUE(bus.entries.empty());
    region->CheckBuildTime(true);
    ASSERT_EQ(bus.entries.size(), 1u);
    EXPECT_DOUBLE_EQ(std::any_cast<double>(bus.entries[0].args[1]), 50);
}

TEST_F(RegionTickTest, ProductionCountsDownOnEveryMap) {
    RegionTables{}.Build().Install();
    Player().m_mapId = "2";
    Json produce = Json::array({Json{{"r", "501"}, {"t", std::to_string(kServerTime + 1)}}});
    Json levels = {{"100", LevelData({}, produce)}};
    // The map is put together by hand because MakeMap has no way to pass production entries.
    auto map = std::make_shared<MapData>(MapRecord("1", Json::array({RegionRecord("100")})), levels, Json());
    Player().m_mapDataDic["1"] = map;
    auto region = map->RegionDatas.front();
    EXPECT_EQ(region->ProduceFinishNum(), 0);
    Ticks(2);
    EXPECT_EQ(region->ProduceFinishNum(), 1);
    EXPECT_FLOAT_EQ(region->ProduceDatas[0].SurplusTime, 0);
    // A tick after the end must leave the remaining time at 0 and not let it run below.
    Ticks(1);
    EXPECT_FLOAT_EQ(region->ProduceDatas[0].SurplusTime, 0);
}

TEST_F(RegionTickTest, ServerTimeListenerRecomputesTheBuildTimeOnce) {
    RegionTables{}.Build().Install();
    auto map = MakeMap(100);
    auto region = Region(map, "100");
    region->AddServerTimeListener();
    // The new time is stored before the message is fired, since the listener reads it: 100 - 40 =
    // 60.
    Player().UpdateServerTime(kServerTime + 40);
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_UpdateServerTime);
    EXPECT_DOUBLE_EQ(region->SurplusBuildTime, 60);
    Player().UpdateServerTime(kServerTime + 90);
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_UpdateServerTime);
    // A listener still registered would now compute 100 - 90 = 10. The value staying at 60 shows
    // that it answers the message once.
    EXPECT_DOUBLE_EQ(region->SurplusBuildTime, 60);
}

}  // namespace
