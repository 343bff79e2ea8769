/*
 * Fixes the short notation for large amounts: the number is cut down in steps of a thousand, and
 * the count of steps selects the unit. ToUnitString does the cutting, while GetUnit maps a step
 * count to K, M, B and T and then to letter pairs, with a separate function for each of the two
 * series.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/FormulaHelper.h"

// Thousands are cut off without rounding until at most five digits remain. 99999999 stops at
// 99999K, but 100000000 would be 100000K, six digits, and goes on to 100M. Negative amounts are
// written in full.
TEST(FormulaHelper, AmountsShowAtMostFiveDigitsWithTheirUnit) {
    struct Case {
        int64_t number;
        const char* text;
    };
    const std::vector<Case> cases{
        {0, "0"},
        {99999, "99999"},
        {100000, "100K"},
        {123456, "123K"},
        {99999999, "99999K"},
        {100000000, "100M"},
        {123456789012, "123B"},
        {100000000000000, "100T"},
        {100000000000000000, "100AA"},
        {std::numeric_limits<int64_t>::max(), "9223AA"},
        {-5000000, "-5000000"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(FormulaHelper::ToUnitString(c.number), c.text);
        // Amounts that fit an int also go through the int overload, which must agree.
        if (c.number >= INT32_MIN && c.number <= INT32_MAX) {
            EXPECT_EQ(FormulaHelper::ToUnitString(static_cast<int>(c.number)), c.text);
        }
    }
    EXPECT_EQ(FormulaHelper::ToUnitString(std::numeric_limits<int>::max()), "2147M");
    EXPECT_EQ(&FormulaHelper::Instance(), &FormulaHelper::GetInstance());
}

TEST(FormulaHelper, UnitsByStepCount) {
    struct Case {
        int steps;
        const char* unit;
    };
    // From step 5 the index is steps - 5, with index / 26 picking the first letter and index % 26
    // the second: 31 gives 26, hence BA. Past ZZ the first letter stays at Z, so 681 gives ZA and
    // names repeat.
    const std::vector<Case> units{{0, ""}, {1, "K"}, {2, "M"}, {3, "B"}, {4, "T"}, {5, "AA"}, {6, "AB"},
                                  {30, "AZ"}, {31, "BA"}, {680, "ZZ"}, {681, "ZA"}, {-1, ""}};
    for (const auto& c : units) {
        SCOPED_TRACE(c.steps);
        EXPECT_EQ(FormulaHelper::GetUnit(c.steps), c.unit);
    }
    EXPECT_EQ(FormulaHelper::GetUnitWithKmb(0), "K");
    // The separate series count from 0, and an index beyond the last of the four units stays at T.
    EXPECT_EQ(FormulaHelper::GetUnitWithKmb(9), "T");
    EXPECT_EQ(FormulaHelper::GetUnitWithAazz(0), "AA");
    EXPECT_EQ(FormulaHelper::GetUnitWithAazz(25), "AZ");
    EXPECT_EQ(FormulaHelper::GetUnitWithAazz(26), "BA");
    EXPECT_EQ(FormulaHelper::GetUnitWithAazz(675), "ZZ");
    EXPECT_EQ(FormulaHelper::GetUnitWithAazz(677), "ZB");
}
