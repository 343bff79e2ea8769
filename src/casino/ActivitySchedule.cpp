/*
 * Turns activity rows into four instants each and decides from them which stage the activity is
 * in. BuildTimeTable makes the entries for the year of the given time, InitialStage places a fresh
 * scene anywhere in the cycle, and Advance moves it along: Null to YURE, YURE to OPEN or NOSCENE,
 * those to RANK, and RANK back to Null. Table and rows are paired by position, so both must keep
 * the same order, and activity numbers count from 1. The stage rules keep no state; the queries at
 * the end read the HUD's.
 */
#include "casino/ActivitySchedule.h"

#include <algorithm>
#include <chrono>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "engine/core/Log.h"

namespace {

using namespace std::chrono;
using DateTime = ActivitySchedule::DateTime;
using Stage = ActivitySchedule::Stage;

// A missing cell counts as 0. A row without a month or day is therefore rejected by
// BuildTimeTable, while a missing hour or minute passes as 0 and a missing duration gives a window
// without length.
int Cell(const RowData& row, const char* column) {
    const std::string* cell = row.GetValue(column);
    return cell ? ExtensionString::ToInt(*cell) : 0;
}

std::string Text(const RowData& row, const char* column) {
    const std::string* cell = row.GetValue(column);
    return cell ? *cell : std::string();
}

// Which of the row's windows holds now; an entry without instants has none.
bool InWarmUp(const std::vector<DateTime>& e, DateTime now) {
    // The size test comes first, so the empty entry of a left-out row is not indexed. The windows
    // share no instant: with an opening at 20:00 and a close at 22:00, both of those instants
    // count as open, and the show starts just after 22:00.
    return e.size() == 4 && e[ActivitySchedule::WarmStart] <= now && now < e[ActivitySchedule::Open];
}
bool InOpen(const std::vector<DateTime>& e, DateTime now) {
    return e.size() == 4 && e[ActivitySchedule::Open] <= now && now <= e[ActivitySchedule::Close];
}
bool InShow(const std::vector<DateTime>& e, DateTime now) {
    return e.size() == 4 && e[ActivitySchedule::Close] < now && now <= e[ActivitySchedule::ShowEnd];
}

Stage OpenStageFor(const RowData& row, const std::string& curMapId) {
    return Text(row, "open_scene") == curMapId ? Stage::OPEN : Stage::NOSCENE;
}

ActivitySchedule::Decision On(Stage stage, size_t position) {
    ActivitySchedule::Decision d;
    d.stage = stage;
    d.curActivity = static_cast<int>(position) + 1;
    d.entranceOn = true;
    return d;
}

}  // namespace

ActivitySchedule::TimeTable ActivitySchedule::BuildTimeTable(const std::vector<RowData>& rows, DateTime now) {
    const year thisYear = year_month_day{floor<days>(now)}.year();
    TimeTable table;
    table.reserve(rows.size());
    for (const RowData& row : rows) {
        const int month = Cell(row, "open_month_time"), day = Cell(row, "open_day_time");
        const int hour = Cell(row, "open_hour_time"), minute = Cell(row, "open_minute_time");
        const year_month_day date{thisYear, std::chrono::month(static_cast<unsigned>(month)),
                                  std::chrono::day(static_cast<unsigned>(day))};
        // The plain ints are tested besides date.ok(), because chrono's month and day hold only
        // small numbers and a cell such as 257 could turn into a valid one. ok() adds the
        // calendar: 30 February fails, and 29 February passes only in a leap year.
        if (month < 1 || month > 12 || day < 1 || day > 31 || !date.ok() || hour < 0 || hour > 23 || minute < 0 ||
            minute > 59) {
            engine::Log::Error("ActivitySchedule: the \"ActivityCasino\" row " + row.id + " gives no date in " +
                               std::to_string(static_cast<int>(thisYear)) + " (month " + std::to_string(month) +
                               ", day " + std::to_string(day) + ", " + std::to_string(hour) + ":" +
                               std::to_string(minute) + "); the activity is left out");
            // The empty entry holds the row's place, so that table[i] still belongs to rows[i] for
            // the rows after it.
            table.emplace_back();
            continue;
        }
        const DateTime open = DateTime(sys_days(date)) + hours(hour) + minutes(minute);
        const DateTime close = open + hours(Cell(row, "persistent_time"));
        // The order must match the Instant positions. An opening at 20:00 with 30 warm-up minutes,
        // 2 open hours and 60 show minutes gives 20:00, 19:30, 22:00, 23:00.
        table.push_back({open, open - minutes(Cell(row, "warming_times")), close,
                         close + minutes(Cell(row, "show_time"))});
    }
    return table;
}

std::optional<ActivitySchedule::Decision> ActivitySchedule::InitialStage(const TimeTable& table,
                                                                         const std::vector<RowData>& rows,
                                                                         DateTime now, const std::string& curMapId) {
    for (size_t i = 0; i < table.size() && i < rows.size(); ++i) {
        const auto& e = table[i];
        if (InWarmUp(e, now)) return On(Stage::YURE, i);
        if (InOpen(e, now)) return On(OpenStageFor(rows[i], curMapId), i);
        if (InShow(e, now)) return On(Stage::RANK, i);
    }
    return std::nullopt;
}

std::optional<ActivitySchedule::Decision> ActivitySchedule::Advance(Stage from, const TimeTable& table,
                                                                    const std::vector<RowData>& rows, DateTime now,
                                                                    const std::string& curMapId) {
    const size_t n = std::min(table.size(), rows.size());
    // From Null, YURE, NOSCENE and OPEN only the window of the following stage is looked for, in
    // whichever row has it, so the activity number can change with the stage. An activity already
    // open is not picked up from Null; InitialStage does that.
    switch (from) {
        case Stage::Null:
            for (size_t i = 0; i < n; ++i)
                if (InWarmUp(table[i], now)) return On(Stage::YURE, i);
            break;
        case Stage::YURE:
            for (size_t i = 0; i < n; ++i)
                if (InOpen(table[i], now)) return On(OpenStageFor(rows[i], curMapId), i);
            break;
        case Stage::NOSCENE:
        case Stage::OPEN:
            for (size_t i = 0; i < n; ++i)
                if (InShow(table[i], now)) {
                    Decision d = On(Stage::RANK, i);
                    // Set only on the way out of NOSCENE or OPEN. A scene that starts during the
                    // show gets RANK from InitialStage without it and stays on its map.
                    d.returnToPrevMap = true;
                    return d;
                }
            break;
        case Stage::RANK: {
            // RANK holds while any activity's window contains now, even a later one's.
            size_t outside = 0;
            for (const auto& e : table) outside += !InWarmUp(e, now) && !InOpen(e, now) && !InShow(e, now);
            // The default Decision is the idle state: Null, number -1, entrance off. An empty
            // table ends here too, since 0 equals 0.
            if (outside == table.size()) return Decision{};
            break;
        }
    }
    return std::nullopt;
}

ActivitySchedule::Span ActivitySchedule::SpanOf(DateTime from, DateTime to) {
    // 93,900,000 ms give 1 day, 26 % 24 = 2 hours and 1565 % 60 = 5 minutes; 90 minutes past the
    // instant give 0, -1 and -30.
    const int64_t ms = duration_cast<milliseconds>(to - from).count();
    Span s;
    s.days = static_cast<int>(ms / 86'400'000);
    s.hours = static_cast<int>(ms / 3'600'000 % 24);
    s.minutes = static_cast<int>(ms / 60'000 % 60);
    return s;
}

std::string ActivitySchedule::EndTimeText(const Span& span) {
    if (span.days >= 1 || span.hours >= 1) return std::to_string(span.days) + "d " + std::to_string(span.hours) + "h";
    return std::to_string(span.hours) + "h " + std::to_string(span.minutes) + "m";
}

const char* ActivitySchedule::StageName(Stage stage) {
    switch (stage) {
        case Stage::Null: return "NULL";
        case Stage::YURE: return "YURE";
        case Stage::NOSCENE: return "NOSCENE";
        case Stage::OPEN: return "OPEN";
        case Stage::RANK: return "RANK";
    }
    return "NULL";
}

const RowData* ActivitySchedule::ActivityRow(int curActivity) {
    const TableData* table = Manager::ExcelDataHelper::Instance().GetTable("ActivityCasino");
    // The lower bound is tested before the cast, since the idle number -1 would become a huge
    // index. The returned pointer leads into the table's own rowList, so the caller does not own
    // the row.
    if (!table || curActivity < 1 || static_cast<size_t>(curActivity) > table->rowList.size()) return nullptr;
    return &table->rowList[static_cast<size_t>(curActivity) - 1];
}

std::optional<ActivitySchedule::DateTime> ActivitySchedule::CurrentInstant(const ServiceUpManage& hud, Instant which) {
    if (hud.curActivity < 1 || !hud.activityTimeList) return std::nullopt;
    const TimeTable& table = *hud.activityTimeList;
    const size_t i = static_cast<size_t>(hud.curActivity) - 1;
    if (i >= table.size() || table[i].size() != 4) return std::nullopt;
    return table[i][static_cast<size_t>(which)];
}

std::optional<ActivitySchedule::Span> ActivitySchedule::TimeLeft(const ServiceUpManage& hud, Instant which) {
    const std::optional<DateTime> at = CurrentInstant(hud, which);
    if (!at) return std::nullopt;
    return SpanOf(GlobalDataManater::Instance().GetCurrServerTime(), *at);
}
