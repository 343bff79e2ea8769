// The packer refuses behaviour rows whose next-step cells name a condition or a step that does
// not exist.
#include <gtest/gtest.h>

#include "engine/assets/ContentPacker.h"
#include "support/TempDir.h"

namespace {

TEST(ActionContentCheck, NextStepCellsNameOnlyConditionsAndStepsThatExist) {
    const struct {
        const char* what;
        const char* cell;
        const char* error;  // empty: packs
    } cases[] = {
        {"always", "0_2", ""},
        {"conditions joined", "10001&0&10002_2#0_1", ""},
        {"an alternative without a step is skipped", "x#0_2", ""},
        {"a missing condition", "10001&10009_2",
         "Excel/ExcelAsset/HotelAIAction.csv: row '1', nextAction3 '10001&10009_2': the condition '10009' has no row in "
         "\"HotelAICondition\""},
        {"a missing step", "0_2#10001_7",
         "Excel/ExcelAsset/HotelAIAction.csv: row '1', nextAction3 '0_2#10001_7': no row has the action_id '7'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir content, out;
        // Conditions 10001 and 10002 and steps 1 and 2 exist; 10009 and 7 in the cases above do
        // not. The condition 0 needs no row.
        content.Write("Excel/ExcelAsset/HotelAICondition.csv", "id,condition_type,value1,value2\n10001,9,,\n10002,10,,\n");
        // The cell under test goes into nextAction3 of row 1, behind one good cell and one empty
        // one, so an error has to name the right column and not just the row. Row 2 has no next
        // steps at all, which is accepted.
        content.Write("Excel/ExcelAsset/HotelAIAction.csv",
                      std::string("id,action_id,nextAction1,nextAction2,nextAction3\n1,1,0_2,,\"") + c.cell +
                          "\"\n2,2,,,\n");
        auto report = engine::ContentPacker::Pack({content.Str(), out.Str(), out.Str() + "/builtin.bundle", "Android"});
        // The flag and the text go together: a good pack leaves the error empty, and a refused one
        // gives the exact message.
        EXPECT_EQ(report.ok, std::string(c.error).empty());
        EXPECT_EQ(report.error, c.error);
    }
}

}  // namespace
