#pragma once
// The limited-time activity's calendar and stage machine. Each "ActivityCasino" row opens once
// a year on its date (read on the server clock, in UTC, in the year the scene started in),
// after a warm-up, stays open some hours and shows its ranking some minutes after the close.
// The main screen keeps the result on the HUD controller (EntranceShowStage, curActivity,
// activityTimeList); the activity pages read it back through the queries below.
#include <optional>
#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "hud/ServiceUpManage.h"

class RowData;

class ActivitySchedule {
public:
    using DateTime = GlobalDataManater::DateTime;
    using Stage = ServiceUpManage::ActivityStage;
    // One entry per "ActivityCasino" row, in table order, holding the four instants below; a
    // row whose cells make no valid date holds none and matches no window.
    using TimeTable = std::vector<std::vector<DateTime>>;

    // Positions of the instants in a row's entry.
    enum Instant : int { Open = 0, WarmStart = 1, Close = 2, ShowEnd = 3 };

    // What a stage decision sets: the stage and the activity number (row position plus 1).
    struct Decision {
        Stage stage = Stage::Null;
        int curActivity = -1;
        bool entranceOn = false;
        // The activity has just closed: the player goes back to the map they came from.
        bool returnToPrevMap = false;
    };

    // Days, hours (-23 to 23) and minutes (-59 to 59) of a span, each cut toward zero, so
    // every part is negative once the instant has passed.
    struct Span {
        int days = 0, hours = 0, minutes = 0;
        bool operator==(const Span&) const = default;
    };

    // ---- Pure rules (no scene needed) ----
    // The table for the rows in the year of `now`; invalid rows are logged and left empty.
    static TimeTable BuildTimeTable(const std::vector<RowData>& rows, DateTime now);
    // The stage at a scene start: the first row, in table order, whose warm-up, open or show
    // window holds now; none when no row's does. curMapId chooses OPEN over NOSCENE.
    static std::optional<Decision> InitialStage(const TimeTable& table, const std::vector<RowData>& rows,
                                                DateTime now, const std::string& curMapId);
    // One once-a-second advance from `from`; none while the stage stays as it is.
    static std::optional<Decision> Advance(Stage from, const TimeTable& table, const std::vector<RowData>& rows,
                                           DateTime now, const std::string& curMapId);
    // to minus from.
    static Span SpanOf(DateTime from, DateTime to);
    // The main screen's close countdown: "{0}d {1}h" while days or hours are 1 or more, else
    // "{0}h {1}m".
    static std::string EndTimeText(const Span& span);
    static const char* StageName(Stage stage);

    // ---- Queries on a running scene ----
    // The "ActivityCasino" row of an activity number (position plus 1); nullptr when none.
    static const RowData* ActivityRow(int curActivity);
    // The instant of the HUD's current activity; none while no activity is current or the
    // table has no entry for it.
    static std::optional<DateTime> CurrentInstant(const ServiceUpManage& hud, Instant which);
    // The span from now (the server clock) to that instant of the current activity.
    static std::optional<Span> TimeLeft(const ServiceUpManage& hud, Instant which);
};
