#pragma once
// Reading the behaviour tables: "HotelAIAction" (one row per step, shared by persons and
// vehicles) and "HotelAIProp" (hand-held props). Cells are text; these helpers give the
// formats their meaning in one place.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "characters/CompanyType.h"
#include "core/ExcelDataHelper.h"
#include "world/RegionEarnType.h"

class AIActionTable {
public:
    static constexpr char ActionTable[] = "HotelAIAction";
    static constexpr char PropTable[] = "HotelAIProp";

    // The step whose "action_id" is the id; the row id equals it, so either look-up gives the
    // same row. nullptr when there is none.
    static const RowData* GetActionRow(const std::string& actionId);
    static const RowData* GetPropRow(const std::string& propId);

    // One alternative of a "nextActionK" cell: a condition part ("0", one condition id, or
    // ids joined by '&') and the next step's id.
    struct NextAlternative {
        std::string condition;
        std::string actionId;
    };
    // The alternatives of a cell, in cell order. Alternatives are joined by '#'; one without
    // '_' names no step and is left out.
    static std::vector<NextAlternative> ParseNextAction(const std::string& cell);
    // Whether the alternative's condition part holds: "0" always does (also inside an '&'
    // list); every other id is asked of conditionHolds, stopping at the first that fails.
    static bool Holds(const NextAlternative& alternative,
                      const std::function<bool(const std::string& conditionId)>& conditionHolds);

    // The way-point types of a "targetPoint_type" cell: alternatives joined by '&' or a
    // going-round list joined by '_'; parts that are no number are left out.
    static std::vector<int> PointTypes(const std::string& cell);
    // One of the cell's types drawn uniformly with the engine's random source; 0 for an empty
    // cell.
    static int PickPointType(const std::string& cell);

    // The part of a cell before its first '#' (the whole cell without one).
    static std::string BeforeHash(const std::string& cell);
    // A "stay_time" of end type 1, a lift row or a going-round row: whole seconds of the part
    // before '#'; 0 when that is no whole number.
    static int StaySeconds(const std::string& cell);
    // A "stay_time" of end type 3: the awaited event kind, or with "0#1" the wake-up alarm and
    // with "0#2" the off-duty alarm.
    struct AwaitedEvent {
        int kind = 0;
        int alarm = 0;  // 0 none, 1 wake-up, 2 off duty
    };
    static AwaitedEvent ParseAwaitedEvent(const std::string& cell);
    // A decimal cell ("endDelay_time", "bubble_time", the part of "circle_time" before '#').
    static float Seconds(const std::string& cell);
    // The service bar's earn type: "1" Immediate, "2" None; nothing for other values.
    static std::optional<RegionEarnType> CircleEarnType(const std::string& circleType);

    // A "company" cell: "0" startCompany, "1" endCompany; a second part "2" after '#' also asks
    // to wait for the whole group. none for an empty or other cell.
    struct Company {
        CompanyType type = CompanyType::none;
        bool waitForGroup = false;
    };
    static Company ParseCompany(const std::string& cell);

    // The age and sex fit of a prop or role row: each of age and sex matches the character's
    // or is "2" (any).
    static bool Fits(const std::string& rowAge, const std::string& rowSex, const std::string& age,
                     const std::string& sex);
    // The "HotelAIProp" rows of a "prop_id" cell (ids joined by '#'), in cell order; with
    // several ids only those that fit the character. Ids without a row are left out.
    static std::vector<const RowData*> PropsFor(const std::string& propIdCell, const std::string& age,
                                                const std::string& sex);
};
