// The activity calendar and stage machine as rules: the yearly time table, the stage a scene
// starts in, the once-a-second advance, and the countdown parts and texts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "casino/ActivitySchedule.h"
#include "core/ExcelDataHelper.h"
#include "engine/core/Log.h"
#include "support/World.h"

namespace {

using ActStage = ServiceUpManage::ActivityStage;
using ActTime = ActivitySchedule::DateTime;
using namespace std::chrono_literals;

// Builds the instant from a calendar date plus a time of day that is simply added on, so hours may
// run past the day: ActAt(2031, 8, 17, 24) is 18 August 00:00. Without a time it gives midnight.
ActTime ActAt(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    using namespace std::chrono;
    return ActTime(sys_days(year{y} / month{m} / day{d})) + hours(h) + minutes(min) + seconds(s);
}

// Makes one schedule row with every number stored as text. The units differ: warm and show are
// minutes, openHours is hours. The order of the Add calls matters, because the bad-date test
// overwrites the month through valueList[1], the second value added.
RowData ActRow(const std::string& id, int month, int day, int hour, int minute, int warm, int openHours, int show,
               const std::string& scene = "101") {
    RowData r;
    r.id = id;
    r.fileName = "ActivityCasino";
    r.Add("id", id);
    r.Add("open_month_time", std::to_string(month));
    r.Add("open_day_time", std::to_string(day));
    r.Add("open_hour_time", std::to_string(hour));
    r.Add("open_minute_time", std::to_string(minute));
    r.Add("warming_times", std::to_string(warm));
    r.Add("persistent_time", std::to_string(openHours));
    r.Add("show_time", std::to_string(show));
    r.Add("open_scene", scene);
    return r;
}

// Activity 1: 20 March 12:00, one day's warm-up, open 72 h, ranking 24 h; activity 2: 10 August
// 12:00 with no warm-up, open 168 h, ranking 12 h.
std::vector<RowData> ActTwoRows() {
    // The second row closes on 17 August 12:00 (10 August plus 168 hours) and its 720 minutes of
    // ranking end on 18 August 00:00. The gap between the two activities leaves months in which
    // nothing is current.
    return {ActRow("1", 3, 20, 12, 0, 1440, 72, 1440), ActRow("2", 8, 10, 12, 0, 0, 168, 720)};
}

// Stages are compared through their names, so a failed expectation prints a readable word instead
// of a raw enum value.
const char* Name(ActStage s) { return ActivitySchedule::StageName(s); }

}  // namespace

TEST(ActivityTimeTable, FourInstantsPerRowInTheYearOfTheServerClock) {
    const auto rows = ActTwoRows();
    // The clock stands on the last second of 2031, when both activities are long over. The
    // instants must still fall in 2031: only the year is taken from the clock, and past dates do
    // not roll on to the next year.
    const auto table = ActivitySchedule::BuildTimeTable(rows, ActAt(2031, 12, 31, 23, 59, 59));
    ASSERT_EQ(table.size(), 2u);
    ASSERT_EQ(table[0].size(), 4u);
    EXPECT_EQ(table[0][ActivitySchedule::Open], ActAt(2031, 3, 20, 12));
    EXPECT_EQ(table[0][ActivitySchedule::WarmStart], ActAt(2031, 3, 19, 12));
    EXPECT_EQ(table[0][ActivitySchedule::Close], ActAt(2031, 3, 23, 12));
    // Each instant builds on the one before: the opening on 20 March 12:00 plus 72 hours is the
    // close on 23 March 12:00, and 1440 minutes more give the show end on 24 March 12:00.
    EXPECT_EQ(table[0][ActivitySchedule::ShowEnd], ActAt(2031, 3, 24, 12));
    // A warm-up of 0 minutes makes the warm-up start and the opening the same instant, which
    // leaves no warm-up window. The stage tests below build on this.
    EXPECT_EQ(table[1][ActivitySchedule::WarmStart], table[1][ActivitySchedule::Open]);
    EXPECT_EQ(table[1][ActivitySchedule::ShowEnd], ActAt(2031, 8, 17, 24));
}

TEST(ActivityTimeTable, ARowThatMakesNoDateIsLoggedAndMatchesNoWindow) {
    testsupport::World world;
    struct Case {
        const char* what;
        RowData row;
    };
    const Case cases[] = {
        {"month 13", ActRow("1", 13, 1, 0, 0, 0, 1, 0)},
        {"month 0 (text)", [] {
             // The helper only takes numbers, so this case starts from a valid row and then
             // replaces the month's text with a word that is no number.
             RowData r = ActRow("1", 1, 1, 0, 0, 0, 1, 0);
             r.valueList[1] = "March";
             return r;
         }()},
        {"30 February", ActRow("1", 2, 30, 0, 0, 0, 1, 0)},
        {"29 February of a common year", ActRow("1", 2, 29, 0, 0, 0, 1, 0)},
        {"hour 24", ActRow("1", 5, 5, 24, 0, 0, 1, 0)},
        {"minute 60", ActRow("1", 5, 5, 1, 60, 0, 1, 0)},
        {"day 0", ActRow("1", 5, 0, 1, 0, 0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is emptied for each case, so that the error count below belongs to this row
        // alone.
        world.Log().Clear();
        const std::vector<RowData> rows{c.row, ActRow("2", 2, 28, 0, 0, 60, 24, 60)};
        const auto table = ActivitySchedule::BuildTimeTable(rows, ActAt(2031, 2, 27));
        ASSERT_EQ(table.size(), 2u);
        // The bad row keeps its place as an empty entry. Dropping it would shift the later entries
        // away from their rows, since the table and the rows are handed on side by side.
        EXPECT_TRUE(table[0].empty());
        EXPECT_EQ(table[1].size(), 4u);
        size_t errors = 0;
        for (const auto& e : world.Log().Entries()) errors += e.level == engine::LogLevel::Error;
        EXPECT_EQ(errors, 1u);
        // The later, valid row still runs.
        const auto d = ActivitySchedule::InitialStage(table, rows, ActAt(2031, 2, 28, 5), "1");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->curActivity, 2);
        EXPECT_EQ(d->stage, ActStage::NOSCENE);
    }
    // In a leap year, 29 February is a date.
    const auto leap = ActivitySchedule::BuildTimeTable({ActRow("1", 2, 29, 0, 0, 0, 1, 0)}, ActAt(2032, 1, 1));
    EXPECT_EQ(leap[0].size(), 4u);
}

TEST(ActivityStages, TheStageAtASceneStartOverTheSchedule) {
    const auto rows = ActTwoRows();
    const auto table = ActivitySchedule::BuildTimeTable(rows, ActAt(2031, 1, 1));
    struct Case {
        ActTime now;
        std::string map;
        bool found;
        ActStage stage;
        int activity;
    };
    // The cases walk along the edges of the windows a second at a time. An instant shared by two
    // windows goes to one stage only: 20 March 12:00 is already open, while 23 March 12:00 is
    // still open and ranking starts a second later. The map matters only in the open window, where
    // "101" gives OPEN and another map NOSCENE.
    const Case cases[] = {
        {ActAt(2031, 3, 19, 11, 59, 59), "1", false, ActStage::Null, -1},
        {ActAt(2031, 3, 19, 12), "1", true, ActStage::YURE, 1},  // warm-up start included
        {ActAt(2031, 3, 20, 11, 59, 59), "101", true, ActStage::YURE, 1},
        {ActAt(2031, 3, 20, 12), "1", true, ActStage::NOSCENE, 1},  // open included
        {ActAt(2031, 3, 20, 12), "101", true, ActStage::OPEN, 1},
        {ActAt(2031, 3, 23, 12), "101", true, ActStage::OPEN, 1},  // close included in the open window
        {ActAt(2031, 3, 23, 12, 0, 1), "101", true, ActStage::RANK, 1},
        {ActAt(2031, 3, 24, 12), "1", true, ActStage::RANK, 1},  // show end included
        {ActAt(2031, 3, 24, 12, 0, 1), "1", false, ActStage::Null, -1},
        // No warm-up: only a scene start finds the second activity, already open.
        {ActAt(2031, 8, 10, 12), "4", true, ActStage::NOSCENE, 2},
        {ActAt(2031, 8, 17, 12, 30), "4", true, ActStage::RANK, 2},
        {ActAt(2031, 8, 18, 0, 0, 1), "4", false, ActStage::Null, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now.time_since_epoch().count() << " on map " << c.map);
        const auto d = ActivitySchedule::InitialStage(table, rows, c.now, c.map);
        ASSERT_EQ(d.has_value(), c.found);
        if (!d) continue;
        EXPECT_STREQ(Name(d->stage), Name(c.stage));
        EXPECT_EQ(d->curActivity, c.activity);
        // A stage found at a scene start shows the entrance and never sends the player back, not
        // even in RANK. Going back belongs to the move into RANK that Advance makes.
        EXPECT_TRUE(d->entranceOn);
        EXPECT_FALSE(d->returnToPrevMap);
    }
}

TEST(ActivityStages, TheOnceASecondAdvanceFromEachStage) {
    const auto rows = ActTwoRows();
    const auto table = ActivitySchedule::BuildTimeTable(rows, ActAt(2031, 1, 1));
    // The fields to, activity and back are read only when moves is true; in the other rows they
    // are fillers.
    struct Case {
        const char* what;
        ActStage from;
        ActTime now;
        std::string map;
        bool moves;
        ActStage to;
        int activity;
        bool back;
    };
    // Advance knows the current stage but is not told which activity it belongs to. So RANK ends
    // only when no activity at all is current: on 11 August the second activity is open and RANK
    // stays, and a second after its show end the stage falls to Null with activity -1. From Null
    // the only way on is a warm-up window.
    const Case cases[] = {
        {"NULL stays before the warm-up", ActStage::Null, ActAt(2031, 3, 19, 11), "1", false, ActStage::Null, 0, false},
        {"NULL to YURE in the warm-up", ActStage::Null, ActAt(2031, 3, 19, 12), "1", true, ActStage::YURE, 1, false},
        {"NULL never enters an open window", ActStage::Null, ActAt(2031, 3, 21), "101", false, ActStage::Null, 0, false},
        {"no warm-up: NULL never moves", ActStage::Null, ActAt(2031, 8, 10, 12), "1", false, ActStage::Null, 0, false},
        {"YURE stays in the warm-up", ActStage::YURE, ActAt(2031, 3, 20, 11, 59, 59), "1", false, ActStage::Null, 0,
         false},
        {"YURE to NOSCENE at the opening", ActStage::YURE, ActAt(2031, 3, 20, 12), "1", true, ActStage::NOSCENE, 1,
         false},
        {"YURE to OPEN on the activity map", ActStage::YURE, ActAt(2031, 3, 20, 12), "101", true, ActStage::OPEN, 1,
         false},
        {"OPEN stays up to the close", ActStage::OPEN, ActAt(2031, 3, 23, 12), "101", false, ActStage::Null, 0, false},
        {"OPEN to RANK after the close", ActStage::OPEN, ActAt(2031, 3, 23, 12, 0, 1), "101", true, ActStage::RANK, 1,
         true},
        {"NOSCENE to RANK, going back too", ActStage::NOSCENE, ActAt(2031, 3, 23, 13), "3", true, ActStage::RANK, 1,
         true},
        {"RANK holds up to the show end", ActStage::RANK, ActAt(2031, 3, 24, 12), "1", false, ActStage::Null, 0, false},
        {"RANK to NULL after the show end", ActStage::RANK, ActAt(2031, 3, 24, 12, 0, 1), "1", true, ActStage::Null, -1,
         false},
        {"RANK holds while a later activity is open", ActStage::RANK, ActAt(2031, 8, 11), "1", false, ActStage::Null, 0,
         false},
        {"RANK to NULL once nothing is current", ActStage::RANK, ActAt(2031, 8, 18, 0, 0, 1), "1", true,
         ActStage::Null, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto d = ActivitySchedule::Advance(c.from, table, rows, c.now, c.map);
        ASSERT_EQ(d.has_value(), c.moves);
        if (!d) continue;
        EXPECT_STREQ(Name(d->stage), Name(c.to));
        EXPECT_EQ(d->curActivity, c.activity);
        // The entrance stays on for each move except the one back to Null.
        EXPECT_EQ(d->entranceOn, c.to != ActStage::Null);
        EXPECT_EQ(d->returnToPrevMap, c.back);
    }
}

TEST(ActivityStages, RankHoldsTheOldActivityWhileALaterOneWarmsUp) {
    // The second activity's warm-up begins within the first one's ranking.
    const std::vector<RowData> rows{ActRow("1", 3, 20, 12, 0, 0, 24, 600), ActRow("2", 3, 21, 20, 0, 600, 24, 0)};
    const auto table = ActivitySchedule::BuildTimeTable(rows, ActAt(2031, 1, 1));
    const ActTime inBoth = ActAt(2031, 3, 21, 15);
    EXPECT_FALSE(ActivitySchedule::Advance(ActStage::RANK, table, rows, inBoth, "1"));
    // A new scene start finds the later activity directly.
    const auto fresh = ActivitySchedule::InitialStage(table, rows, ActAt(2031, 3, 21, 22, 30), "1");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->curActivity, 2);
}

TEST(ActivityCountdown, SpanPartsAndTheEntranceText) {
    const ActTime close = ActAt(2031, 3, 23, 12);
    struct Case {
        ActTime now;
        ActivitySchedule::Span span;
        const char* text;
    };
    // The text has two forms. With a positive day or hour part it shows days and hours, so five
    // hours read "0d 5h"; otherwise it shows hours and minutes. After the close the parts turn
    // negative, cut towards zero, and 1 h 5 min late gives {0, -1, -5}, which takes the second
    // form.
    const Case cases[] = {
        {close - 2h * 24 - 3h - 40min, {2, 3, 40}, "2d 3h"},
        {close - 5h - 10min, {0, 5, 10}, "0d 5h"},
        {close - 40min, {0, 0, 40}, "0h 40m"},
        {close - 40min - 59s, {0, 0, 40}, "0h 40m"},  // parts are cut, never rounded
        {close - 24h, {1, 0, 0}, "1d 0h"},
        {close, {0, 0, 0}, "0h 0m"},
        {close + 1h + 5min, {0, -1, -5}, "-1h -5m"},
    };
    for (const Case& c : cases) {
        const auto span = ActivitySchedule::SpanOf(c.now, close);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(span, c.span);
        EXPECT_EQ(ActivitySchedule::EndTimeText(span), c.text);
    }
}
