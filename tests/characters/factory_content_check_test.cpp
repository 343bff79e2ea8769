// The packer refuses population rows that name a step, condition, role code, staff kind, staff
// area or look the content lacks, and staffed areas whose hired staff would never walk.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ContentPacker.h"
#include "support/TempDir.h"

namespace {

// Rows in the cases are matched to these columns by position, so an empty field still needs its
// comma: in ",,10001" style gaps a missing comma would shift the later values into the wrong
// columns.
constexpr char kHeader[] = "id,scene_id,group_type,npc_type,regionname,role_type,action_id,condition_id,time_interval,"
                           "refresh_rate\n";

// Writes the smallest content the rows can refer to. It has no staff_check column and no
// HotelAIRole table, yet bartender rows pack and the desk needs no staff row, so the checks of
// staffed areas and looks stay out of the first test.
void Write(testsupport::TempDir& content, const std::string& rows) {
    content.Write("Excel/ExcelAsset/HotelAIFactory.csv", std::string(kHeader) + rows);
    content.Write("Excel/ExcelAsset/HotelAIAction.csv",
                  "id,action_id,area_id\n1001,1001,front_desk\n2001,2001,bar\n2002,2002,bar\n2003,2003,lobby\n"
                  "2040,2040,manager_area\n");
    content.Write("Excel/ExcelAsset/HotelAICondition.csv", "id,condition_type\n10001,1\n10002,2\n");
    content.Write("Excel/ExcelAsset/SceneArea.csv",
                  "id,scene_id,area_id,staff_type\n101,1,front_desk,receptionist\n102,1,bar,bartender\n"
                  "103,1,manager_area,manager\n104,1,lobby,bartender\n");
}

// One row is packed per case. In role_type '&' joins members and '#' separates alternatives, so
// "101&102&103#104" is a group of three or a single one and passes, while four joined members
// fail. In a staff row's action_id '#' separates stages of action and count, such as
// "2001_3#2002_2".
TEST(FactoryContentCheck, RowsNamingWhatTheContentLacksStopThePack) {
    const std::string where = "Excel/ExcelAsset/HotelAIFactory.csv: line 2 (row 1): ";
    const struct {
        const char* what;
        // A staff row must agree with the area twice: its kind with the area's staff type, and its
        // steps with the area they start in. That is why a bartender passes in the lobby with step
        // 2003 but not in the bar with a stage of 1001, which starts at the front desk. The key
        // manager_area1 passes with a step of manager_area.
        const char* row;
        // Compared as a whole, so a failing row should break a single rule; a second fault could
        // change which message comes out.
        std::string error;  // empty: packs
    } cases[] = {
        {"a resident row", "1,1,1,resident,,101&102&103#104,1001,10001,20,100\n", ""},
        {"a tourist row with '&' conditions", "1,1,0,tourist,,105&106,1001,10001&10002,15,\n", ""},
        {"a staged staff row", "1,1,0,bartender,bar,206,2001_3#2002_2,10001,,\n", ""},
        {"a general manager's key", "1,1,0,buildmanager,manager_area1,202,2040,10001,,\n", ""},
        {"an unknown step", "1,1,1,resident,,101,1999,10001,20,100\n",
         where + "action_id '1999' names no row of HotelAIAction"},
        {"an unknown condition", "1,1,2,resident,,101,1001,10009,,\n",
         where + "condition_id '10009' names no row of HotelAICondition"},
        {"one unknown alternative", "1,1,0,tourist,,105,1001,10001&10009,15,\n",
         where + "condition_id '10009' names no row of HotelAICondition"},
        {"a resident row without a condition", "1,1,1,resident,,101,1001,,20,100\n", where + "no condition_id"},
        {"an unknown role code", "1,1,1,resident,,101&103#208,1001,10001,20,100\n",
         where + "role_type '101&103#208' holds the unknown role code '208'"},
        {"four members", "1,1,1,resident,,101&102&103&104,1001,10001,20,100\n",
         where + "role_type '101&102&103&104' must name one to three members"},
        {"a rate above 100", "1,1,1,resident,,101,1001,10001,20,130\n",
         where + "refresh_rate '130' is not a whole percentage"},
        {"a resident interval that is no whole number", "1,1,1,resident,,101,1001,10001,2.5,100\n",
         where + "time_interval '2.5' of a resident row is no whole number of seconds"},
        {"a tourist row without an interval", "1,1,0,tourist,,105,1001,10001,,\n",
         where + "time_interval '' of a tourist row is no number of seconds above 0"},
        {"a general kind nobody spawns", "1,1,0,porter,,101,1001,10001,,\n", where + "npc_type 'porter' is spawned by nobody"},
        {"a staff kind that does not exist", "1,1,0,receptionist,front_desk,203,1001,10001,,\n",
         where + "npc_type 'receptionist' is no staff or manager kind"},
        {"a second area of a staff kind", "1,1,0,bartender,lobby,206,2003,10001,,\n", ""},
        {"a staff row for an area of another staff type", "1,1,0,bartender,front_desk,206,1001,10001,,\n",
         where + "the staff type of the area front_desk is 'receptionist', not 'bartender'"},
        {"a staff step in another area", "1,1,0,bartender,bar,206,2001_1#1001_1,10001,,\n",
         where + "action 1001 starts the staff of bar in 'front_desk'"},
        {"a stage without a count", "1,1,0,bartender,bar,206,2001_3#2002,10001,,\n",
         where + "action_id '2001_3#2002': the stage '2002' is not an action id and a staff count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh directories for each case keep files of an earlier pack from affecting the next
        // one.
        testsupport::TempDir content, out;
        Write(content, c.row);
        auto report = engine::ContentPacker::Pack({content.Str(), out.Str(), out.Str() + "/builtin.bundle", "Android"});
        // Both fields are checked, since a pack that succeeds must also leave the error text
        // empty.
        EXPECT_EQ(report.ok, c.error.empty());
        EXPECT_EQ(report.error, c.error);
    }
}

// Map 1's staffed areas and staff looks, cut down: a staffed area needs a staff kind and a staff
// row, and a staff row's kind a look for the age and sex of its first role.
TEST(FactoryContentCheck, StaffedAreasWhoseHiredStaffWouldNeverWalkStopThePack) {
    const std::string areaLine = "Excel/ExcelAsset/SceneArea.csv: line 3 (row 102): the staffed area ";
    const std::string rowLine = "Excel/ExcelAsset/HotelAIFactory.csv: line 3 (row 2): ";
    const struct {
        const char* what;
        // The last field is staff_check: with 1 the area needs a staff kind and a staff row, with
        // 0 the same receptionist desk packs.
        const char* desk;   // SceneArea row 102
        // Joined straight onto the row before it, so a row given here has to end in a newline; an
        // empty string adds nothing.
        const char* rows;   // staff rows after the bar's
        // The order is id, model_ident, sex, age, so "2,6,0,1" is a look of sex 0 and age 1. It
        // does not serve the waiter of role 203, who needs sex 1. The manager case shows that a
        // look is required even where staff_check is 0.
        const char* looks;  // HotelAIRole rows after the bartender's
        std::string error;  // empty: packs
    } cases[] = {
        {"the desk staffed by waiters", "102,1,front_desk,waiter,1\n", "2,1,0,waiter,front_desk,203,1001,10001,,\n",
         "2,6,1,1\n", ""},
        {"an unstaffed area needs no kind", "102,1,front_desk,receptionist,0\n", "", "", ""},
        {"a staff type that is no kind", "102,1,front_desk,receptionist,1\n", "", "",
         areaLine + "front_desk has the staff type 'receptionist', which is no staff kind: its hired staff would "
                    "never walk"},
        {"a staffed area without a staff row", "102,1,front_desk,waiter,1\n", "", "",
         areaLine + "front_desk has no staff row in Excel/ExcelAsset/HotelAIFactory.csv: its hired staff would never "
                    "walk"},
        {"a kind without a look of the role's sex", "102,1,front_desk,waiter,1\n",
         "2,1,0,waiter,front_desk,203,1001,10001,,\n", "2,6,0,1\n",
         rowLine + "no HotelAIRole look (model_ident 6) for a waiter of age 1 and sex 1: it would keep the pooled "
                   "body's look"},
        {"a manager without a man's look", "102,1,front_desk,waiter,0\n", "2,1,0,manager,manager_area,202,2040,10001,,\n",
         "2,5,0,1\n",
         rowLine + "no HotelAIRole look (model_ident 5) for a manager of age 1 and sex 1: it would keep the pooled "
                   "body's look"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir content, out;
        // The bar's row is complete in itself, so an error must come from the desk or the added
        // row. Its action_id 2001 carries no count, which is accepted for a single step.
        Write(content, std::string("1,1,0,bartender,bar,206,2001,10001,,\n") + c.rows);
        // Replaces the SceneArea table that Write has just put down, this time with staff_check.
        // Row 104 is marked as staffed on scene 2 but has no staff row, and the first case still
        // packs: areas of that scene are not held to the rule.
        content.Write("Excel/ExcelAsset/SceneArea.csv",
                      std::string("id,scene_id,area_id,staff_type,staff_check\n101,1,bar,bartender,1\n") + c.desk +
                          "103,1,manager_area,manager,0\n104,2,spa,masseur,1\n");
        // The bartender's look is present in each case, so the bar's row passes the look check and
        // a failure points at the desk's or the manager's row.
        content.Write("Excel/ExcelAsset/HotelAIRole.csv",
                      std::string("id,model_ident,sex,age\n1,3,1,1\n") + c.looks);
        auto report = engine::ContentPacker::Pack({content.Str(), out.Str(), out.Str() + "/builtin.bundle", "Android"});
        EXPECT_EQ(report.ok, c.error.empty());
        EXPECT_EQ(report.error, c.error);
    }
}

}  // namespace
