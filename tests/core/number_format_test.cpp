/*
 * Checks the text NumberFormat::General gives for a 32-bit figure, with a table of values and
 * expected texts. The single test walks the table, narrows each double to float and compares the
 * result with the row's text. The expected texts therefore describe the narrowed value: 16777217.0
 * becomes 16777216, and seven digits of that read 1.677722E+07.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/NumberFormat.h"

namespace {

struct GeneralCase {
    double value;  // handed over as the double a caller holds; the form takes it to 32 bits
    const char* shown;
    const char* why;
};

// A row that tests a tie must survive the narrowing. 1234566.5 does, since floats near it step by
// 0.125, so the exact half reaches the rounding. 9999999.6 does not, since floats there step by 1,
// so it ends up testing the exponent form.
const GeneralCase kGeneral[] = {
    {1234567.8, "1234568", "seven significant digits, the eighth rounds"},
    {1234567.0, "1234567", "a whole figure of seven digits stays fixed-point"},
    {1234566.5, "1234567", "an exact half rounds away from zero, not to even"},
    {-1234566.5, "-1234567", "and away from zero below it"},
    {12345678.0, "1.234568E+07", "eight integer digits go to the exponent form"},
    {10000000.0, "1E+07", "a power of ten past seven digits"},
    {9999999.6, "1E+07", "32 bits hold no 9999999.6: it is 10000000"},
    {9999.99951171875, "10000", "rounding seven nines up carries into a new digit"},
    {999999.94, "999999.9", "32 bits hold 999999.9375"},
    {1000000.0, "1000000", ""},
    {100.0, "100", "no trailing zeros after a whole figure"},
    {5.0, "5", ""},
    {1234.5, "1234.5", ""},
    {-1234.5678, "-1234.568", ""},
    {0.1, "0.1", "the 32-bit 0.1 is 0.100000001: seven digits read 0.1"},
    {123.456, "123.456", ""},
    {0.0001, "0.0001", "a power of ten of -4 is still fixed-point"},
    {0.00012345678, "0.0001234568", "seven significant digits after the leading zeros"},
    {0.00001, "1E-05", "a power of ten of -5 goes to the exponent form"},
    {16777217.0, "1.677722E+07", "32 bits hold 16777216"},
    {3.4028235e38, "3.402823E+38", "the largest 32-bit figure"},
    {1.4e-45, "1.401298E-45", "the smallest"},
    {0.0, "0", ""},
    {-0.0, "0", "zero has no sign"},
    {1e39, "Infinity", "past the 32-bit range"},
    {-1e39, "-Infinity", ""},
    {std::numeric_limits<double>::quiet_NaN(), "NaN", ""},
};

}  // namespace

TEST(NumberFormatGeneral, WritesA32BitFigureWithSevenSignificantDigits) {
    for (const GeneralCase& c : kGeneral) {
        // Some rows share a shown text, such as 1234567, so the trace adds the reason to tell them
        // apart.
        SCOPED_TRACE(std::string(c.shown) + " " + c.why);
        EXPECT_EQ(NumberFormat::General(static_cast<float>(c.value)), c.shown) << c.value;
    }
}
