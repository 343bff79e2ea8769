/*
 * Pins down how a number is narrowed to a smaller type: fractions are cut toward zero, values
 * beyond the target's range clamp to its nearest end, and NaN becomes 0. A clamp is logged once
 * per site name, and that memory outlives a single test. Tests that count log lines therefore call
 * ResetForTests first, while those that share the site "s" check values only.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/CheckedNarrow.h"
#include "engine/core/Log.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

TEST(CheckedNarrow, FloatingValuesIntoIntClampAtTheEndsAndCutFractions) {
    struct Case {
        double value;
        int expected;
        // Tells whether a line is expected: cutting a fraction is silent, so 2147483647.9 logs
        // nothing, while 2147483648.0 does.
        bool logged;
    };
    const std::vector<Case> cases{
        {0, 0, false},
        {-0.0, 0, false},
        {1799.75, 1799, false},
        {-1799.75, -1799, false},
        {2147483647.0, INT32_MAX, false},
        {2147483647.9, INT32_MAX, false},
        {2147483648.0, INT32_MAX, true},
        {-2147483648.0, INT32_MIN, false},
        {-2147483648.9, INT32_MIN, false},  // cut toward zero it still fits
        {-2147483649.0, INT32_MIN, true},
        {99999999999.0, INT32_MAX, true},
        {9.0e18, INT32_MAX, true},
        {-1.0e300, INT32_MIN, true},
        {kInf, INT32_MAX, true},
        {-kInf, INT32_MIN, true},
        {kNaN, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        // All cases use one site name, so without this reset only the first clamped case would
        // log.
        CheckedNarrow::ResetForTests();
        engine::LogCapture log;
        EXPECT_EQ(CheckedNarrow::To<int>(c.value, "test site"), c.expected);
        EXPECT_EQ(log.Count("number out of range at test site"), c.logged ? 1u : 0u);
    }
}

TEST(CheckedNarrow, SixtyFourBitTargetsAndSourcesMeetAtTheirExactEnds) {
    // 2^63 is the first double that does not fit an int64; the one below it does.
    EXPECT_EQ(CheckedNarrow::To<int64_t>(9223372036854775808.0, "s"), INT64_MAX);
    // Doubles just below 2^63 are 1024 apart, so the neighbour is 2^63 - 1024.
    EXPECT_EQ(CheckedNarrow::To<int64_t>(std::nextafter(9223372036854775808.0, 0.0), "s"),
              int64_t{9223372036854774784});
    EXPECT_EQ(CheckedNarrow::To<int64_t>(-9223372036854775808.0, "s"), INT64_MIN);
    EXPECT_EQ(CheckedNarrow::To<int64_t>(-1.0e19, "s"), INT64_MIN);
    EXPECT_EQ(CheckedNarrow::To<int>(int64_t{9000000000000000000}, "s"), INT32_MAX);
    EXPECT_EQ(CheckedNarrow::To<int>(INT64_MIN, "s"), INT32_MIN);
    EXPECT_EQ(CheckedNarrow::To<int>(int64_t{-5}, "s"), -5);
    // 2^40 has no bits set in its low 32, so plain truncation would give 0 instead of the upper
    // end.
    EXPECT_EQ(CheckedNarrow::To<int>(uint64_t{1} << 40, "s"), INT32_MAX);
    EXPECT_EQ(CheckedNarrow::To<uint32_t>(-1, "s"), 0u);
    EXPECT_EQ(CheckedNarrow::To<uint32_t>(-0.5, "s"), 0u);
    EXPECT_EQ(CheckedNarrow::To<uint32_t>(-1.0, "s"), 0u);
    EXPECT_EQ(CheckedNarrow::To<uint8_t>(300, "s"), 255);
}

TEST(CheckedNarrow, DoublesIntoFloatStayFinite) {
    EXPECT_EQ(CheckedNarrow::To<float>(1.0e300, "s"), std::numeric_limits<float>::max());
    // lowest() is the most negative float; min() would be the smallest positive normal one.
    EXPECT_EQ(CheckedNarrow::To<float>(-1.0e300, "s"), std::numeric_limits<float>::lowest());
    EXPECT_EQ(CheckedNarrow::To<float>(kNaN, "s"), 0.0f);
    EXPECT_EQ(CheckedNarrow::To<float>(98.5, "s"), 98.5f);
    EXPECT_EQ(CheckedNarrow::To<float>(int64_t{9000000000000000000}, "s"), 9.0e18f);
}

TEST(CheckedNarrow, EachSiteLogsItsFirstClampOnly) {
    CheckedNarrow::ResetForTests();
    engine::LogCapture log;
    for (int i = 0; i < 1000; ++i) CheckedNarrow::To<int>(1.0e12 + i, "buff seconds");
    CheckedNarrow::To<int>(5.0, "cash");  // in range: nothing to say
    // The in-range 5.0 did not use up the site's single line, so NaN is the one reported and the
    // clamp after it stays silent.
    CheckedNarrow::To<int>(kNaN, "cash");
    CheckedNarrow::To<int>(-1.0e12, "cash");
    EXPECT_EQ(log.Count("number out of range at"), 2u);
    EXPECT_EQ(log.Count("number out of range at buff seconds: 1000000000000 read as 2147483647"), 1u);
    EXPECT_EQ(log.Count("number out of range at cash: NaN read as 0"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}
