/*
 * Tests the two clocks kept by GlobalDataManater: server time, extrapolated from the last sync,
 * and the game's own time of day. The game clock starts from an origin plus the account's age,
 * moves a minute per tick, and can be set forward, which moves the stored origin so the next login
 * agrees. Ticks and resumes also update per-map data. The tests move the engine's wall clock by
 * hand, and the server time must be synced before anything derived from it is read.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Prefs.h"
#include "engine/core/WallClock.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

using namespace worldtest;
using namespace std::chrono;

class GameClockTest : public PlayerStateTest {
protected:
    // Writes the fields directly, so the origin stays where it is; SetGameTime would move it.
    void SetClock(int h, int m) {
        Player().m_curHour = h;
        Player().m_curMinute = m;
    }
    // Numbers are not padded, so nine o'clock reads "9:0".
    std::string Clock() const {
        auto& p = GlobalDataManater::Instance();
        return std::to_string(p.CurHour()) + ":" + std::to_string(p.CurMinute());
    }
};

// Half a second is added to the extrapolated time before it is rounded: 0.4 s after a sync at 1000
// gives 1000.9 and so 1001. An exact half goes to the even neighbour.
TEST_F(GameClockTest, ServerTimeStampExtrapolatesAndRoundsHalvesToEven) {
    Player().UpdateServerTime(1000);
    struct Case {
        double after;  // seconds of local time since the sync
        int64_t stamp;
    } cases[] = {
        {0, 1000},    // 1000.5 goes to the even 1000
        {0.4, 1001},  // 1000.9
        {1.0, 1002},  // 1001.5 goes to the even 1002
        {2.0, 1002},  // 1002.5 goes to 1002
        {2.4, 1003},
    };
    double elapsed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        // Cases count from the sync, while Advance adds to the clock, so the step is the
        // difference to the previous case.
        engine::WallClock::Advance(c.after - elapsed);
        elapsed = c.after;
        EXPECT_EQ(Player().GetCurServerTimeStamp(), c.stamp);
        EXPECT_EQ(Player().CurServerTime(), 1000);  // the last sync does not advance
    }
    // A new sync starts the extrapolation over; the 2.4 s that passed before no longer count.
    Player().UpdateServerTime(5000);
    EXPECT_EQ(Player().GetCurServerTimeStamp(), 5000);
}

TEST_F(GameClockTest, ServerDatesCountFrom2010) {
    EXPECT_EQ(GlobalDataManater::GetTimeStamp(GlobalDataManater::BASE_TIME), 1262304000);
    EXPECT_EQ(GlobalDataManater::GetTimeStamp(GlobalDataManater::GetSpecServerTime(86400)), 1262390400);
    // Converting a date rounds as well, halves to even, but adds no half second first: 1.5 and 2.5
    // both give 2.
    EXPECT_EQ(GlobalDataManater::GetTimeStamp(GlobalDataManater::DateTime{milliseconds{1500}}), 2);
    EXPECT_EQ(GlobalDataManater::GetTimeStamp(GlobalDataManater::DateTime{milliseconds{2500}}), 2);
    EXPECT_EQ(GlobalDataManater::GetTimeStamp(GlobalDataManater::DateTime{milliseconds{2501}}), 3);

    Player().UpdateServerTime(1000);
    engine::WallClock::Advance(0.25);
    const auto now = Player().GetCurrServerTime();
    // The date form keeps milliseconds: 1000 s and 250 ms after the 2010 base, with no rounding.
    EXPECT_EQ(duration_cast<milliseconds>(now - GlobalDataManater::BASE_TIME).count(), 1000250);

    // The run time is measured against this stored start, which has to be taken from the local
    // clock.
    Player().operaStartTime = GlobalDataManater::GetTimeStamp(GlobalDataManater::LocalNow());
    engine::WallClock::Advance(30);
    EXPECT_EQ(Player().GetRunTime(), 30);
}

TEST_F(GameClockTest, LocalTimeFollowsTheWallClockAndItsZone) {
    const int64_t utc = engine::WallClock::NowMillis();
    engine::WallClock::SetUtcOffsetSeconds(3600);
    EXPECT_EQ(GlobalDataManater::LocalNow().time_since_epoch().count(), utc + 3600000);
    // The offset is process-wide and would shift the local time of later tests.
    engine::WallClock::SetUtcOffsetSeconds(0);
}

// Two game minutes pass per server second of account age. An age of 1000 s makes 2000 minutes, or
// 33:20, and 9:00 plus that is 42:20, which wraps to 18:20. In the tutorial the age and the stored
// origin are left out, and the clock starts at the origin fields. A negative age counts as none.
TEST_F(GameClockTest, StartFromTheOriginAndTheAccountAge) {
    struct Case {
        const char* name;
        bool tutorial;
        const char* pref;  // nullptr: none stored
        int originH, originM;
        int64_t accountAge;  // server seconds since the account was created
        const char* clock;
    } cases[] = {
        {"9:00 plus 2000 game minutes", false, nullptr, 9, 0, 1000, "18:20"},
        {"stored origin 20_30 plus 180 minutes", false, "20_30", 9, 0, 90, "23:30"},
        {"tutorial ignores the stored origin", true, "20_30", 9, 0, 90, "9:0"},
        {"tutorial starts at a moved origin", true, nullptr, 17, 8, 5000, "17:8"},
        {"an origin that is no number reads 0", false, "x_y", 9, 0, 0, "0:0"},
        {"an origin without minute", false, "7", 9, 0, 30, "8:0"},
        // 16777217 s is 16777216 as a float: 33554432 minutes, 992 past a whole day.
        {"single-precision age", false, nullptr, 9, 0, 16777217, "1:32"},
        {"account created after the server time", false, nullptr, 9, 0, -500, "9:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a fresh instance, so all settings below must come after this line.
        GlobalDataManater::DestroyInstance();
        // The preference outlives the instance; a case without one would otherwise start from the
        // origin of an earlier case.
        engine::Prefs::DeleteKey("OriginTime");
        if (c.pref) engine::Prefs::SetString("OriginTime", c.pref);
        Tutorial::TutorialManager::IsTutorial = c.tutorial;
        Player().OriginHour = c.originH;
        Player().OriginMinute = c.originM;
        Player().m_createUserTime = 400000000;
        Player().UpdateServerTime(400000000 + c.accountAge);
        // Reads the origin, the creation time and the server time, so it has to follow all of
        // them.
        Player().InitTime();
        EXPECT_EQ(Clock(), c.clock);
    }
}

// One tick is one game minute. TotalMinutes counts from midnight: 10:00 gives 600, and the
// rollover brings it back to 0.
TEST_F(GameClockTest, TicksRollOverAtMidnight) {
    SetClock(23, 58);
    Player().UpdateTime();
    EXPECT_EQ(Clock(), "23:59");
    Player().UpdateTime();
    EXPECT_EQ(Clock(), "0:0");
    EXPECT_EQ(Player().TotalMinutes(), 0);
    SetClock(9, 59);
    Player().UpdateTime();
    EXPECT_EQ(Player().TotalMinutes(), 600);
}

// Hours and minutes are stepped apart. From 22:30 to 5:98, 5 - 22 wraps to 7 hours and 98 - 30 =
// 68 minutes; above 60, that turns into one more hour and 8 minutes. The origin 9:00 moves by 8:08
// and is stored as "17_8". The clock lands a minute before the target, and target minutes past 60
// become the next full hour, so 5:98 shows 6:0.
TEST_F(GameClockTest, SetGameTimeMovesTheOriginByTheSkip) {
    struct Case {
        const char* name;
        int fromH, fromM, originH, originM, h, m;
        const char* origin;
        const char* clock;
    } cases[] = {
        {"skip of the night at 22:30 to deploy 600", 22, 30, 9, 0, 5, 98, "17_8", "6:0"},
        {"a minute step of exactly 60 stays 60", 10, 0, 9, 0, 12, 60, "11_0", "12:59"},
        {"origin minutes wrap without carry", 10, 0, 9, 50, 10, 30, "9_20", "10:29"},
        {"to just before midnight rolls over", 22, 0, 9, 0, 23, 61, "11_1", "0:0"},
        {"to a full hour ends one minute before it", 22, 30, 9, 0, 6, 0, "17_30", "5:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClock(c.fromH, c.fromM);
        Player().OriginHour = c.originH;
        Player().OriginMinute = c.originM;
        Player().SetGameTime(c.h, c.m);
        EXPECT_EQ(engine::Prefs::GetString("OriginTime"), c.origin);
        EXPECT_EQ(Clock(), c.clock);
    }
    // Repeats the first case for its log lines, and also leaves "17_8" stored, on which the login
    // check below relies.
    SetClock(22, 30);
    Player().OriginHour = 9;
    Player().OriginMinute = 0;
    world.Log().Clear();
    Player().SetGameTime(5, 98);
    EXPECT_TRUE(world.Log().Contains("setTime1:8, skipM:8, originH:9, originM:0"));
    EXPECT_TRUE(world.Log().Contains("setTime2:17_8"));
    // The next login starts from the stored origin.
    Player().m_createUserTime = 0;
    // With creation and server time both 0 the age adds nothing, so the clock shows the bare
    // origin.
    Player().UpdateServerTime(0);
    // The fields go back to 9:00 to prove that the stored origin wins over them.
    Player().OriginHour = 9;
    Player().OriginMinute = 0;
    Player().InitTime();
    EXPECT_EQ(Clock(), "17:8");
}

TEST_F(GameClockTest, TickOfEveryMapAndOfflineSecondsOfTheOthers) {
    auto cur = std::make_shared<MapData>();
    auto other = std::make_shared<MapData>();
    // A negative start shows the lower bound: the first tick gives 0, and three more reach 3.
    other->OfflineSeconds = -3;
    Player().m_mapDataDic["1"] = cur;
    Player().m_mapDataDic["2"] = other;
    cur->ADDoubleBuffData = BuffData("1", 5.0f);
    other->ADDoubleBuffData = BuffData("1", 5.0f);
    for (int i = 0; i < 4; ++i) Player().UpdateTime();
    EXPECT_EQ(cur->OfflineSeconds, 0);
    EXPECT_EQ(other->OfflineSeconds, 3);  // 0 at the first tick (never below 0), then one per tick
    // Four ticks take 2 seconds off the buff, half a second each, matching two game minutes per
    // second. It runs down on the current map and on the others alike.
    EXPECT_FLOAT_EQ(cur->ADDoubleBuffData.Seconds, 3);
    EXPECT_FLOAT_EQ(other->ADDoubleBuffData.Seconds, 3);

    // No data exists for this map yet; the tick has to create the entry.
    Player().m_mapId = "5";
    Player().UpdateTime();
    EXPECT_TRUE(Player().m_mapDataDic.contains("5"));
}

TEST_F(GameClockTest, ResumeRecomputesRunningConstruction) {
    // The messages carry the area_id of a region's row, so both regions need one in the table.
    Tables()
        .Row("SceneArea", "100", {{"area_id", "bar"}})
        .Row("SceneArea", "200", {{"area_id", "pool"}})
        .Install();
    Player().UpdateServerTime(1000);
    auto cur = std::make_shared<MapData>();
    auto other = std::make_shared<MapData>();
    cur->RegionDatas.push_back(std::make_shared<RegionData>(RegionRecord("100", 0, 0, 1100), "100", LevelData()));
    cur->RegionDatas.push_back(std::make_shared<RegionData>(RegionRecord("200", 0, 0, 1500), "200", LevelData()));
    other->RegionDatas.push_back(std::make_shared<RegionData>(RegionRecord("100", 0, 0, 1100), "100", LevelData()));
    Player().m_mapDataDic["1"] = cur;
    Player().m_mapDataDic["2"] = other;
    // Must be listening before ResetTime runs, or the messages would be lost.
    BusRecorder bus{GameEvents::Msg_unlockRegionSuccess, GameEvents::Msg_BuildRegion};

    Player().UpdateServerTime(1200);  // the application was away for 200 s
    world.Log().Clear();
    Player().ResetTime(200);
    EXPECT_TRUE(world.Log().Contains("resetTime"));
    // The remaining time is the record's end minus the server time: 1100 - 1200 = -100 for the
    // finished region and 1500 - 1200 = 300 for the one still under construction.
    EXPECT_DOUBLE_EQ(cur->RegionDatas[0]->SurplusBuildTime, -100);
    EXPECT_DOUBLE_EQ(cur->RegionDatas[1]->SurplusBuildTime, 300);
    EXPECT_DOUBLE_EQ(other->RegionDatas[0]->SurplusBuildTime, -100);
    // The finished region sends both messages, the running one the first alone. The other map's
    // region is recomputed too, but sends nothing.
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"Msg_unlockRegionSuccess", "Msg_BuildRegion",
                                                     "Msg_unlockRegionSuccess"}));
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[0].args[0]), "bar");
    EXPECT_EQ(std::any_cast<std::string>(bus.entries[2].args[0]), "pool");
    // The second argument is the remaining time. The cast demands a double exactly and throws for
    // any other type.
    EXPECT_DOUBLE_EQ(std::any_cast<double>(bus.entries[2].args[1]), 300);
}

}  // namespace
