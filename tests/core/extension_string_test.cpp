/*
 * Pins how table cells, which arrive as text, turn into numbers, flags, lists, vectors and
 * enumeration values. Most conversions answer unreadable text with a default, such as zero or an
 * empty list, so a caller cannot tell it from a real zero; enumerations throw instead. The vector
 * tests also need a CoreWorld, whose log shows which failures are reported.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ExtensionString.h"
#include "tests/core/CoreWorld.h"

namespace {
// The gap between 1 and 5 leaves numbers such as 3 that no member has.
enum class Kind { Car = 0, Human = 1, Item = 5 };
}  // namespace

// Supplies the names that StringToEnum looks up. The specialization has to stand before the first
// use of StringToEnum with this type.
template <>
struct EnumMembers<Kind> {
    static constexpr EnumMember<Kind> list[] = {{Kind::Car, "Car"}, {Kind::Human, "Human"}, {Kind::Item, "Item"}};
};

// Blanks around the number and one sign are accepted, then digits up to the end. A value outside
// the int range gives 0 and is not clamped to the limit.
TEST(ExtensionString, ToIntReadsWholeNumbersAndZeroForAnythingElse) {
    struct Case {
        const char* text;
        int expected;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus is applied. The last entry is a digit outside ASCII, which does not count as one.
    const std::vector<Case> cases{
        {"", 0},          {"12a", 0},         {"1.5", 0},          {"3000000000", 0}, {" 42 ", 42},
        {"\t42\r\n", 42}, {"-7", -7},         {"+7", 7},           {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"2147483648", 0}, {"+-7", 0}, {"--7", 0}, {"- 7", 0},
        {"+", 0},         {"-", 0},           {"0x10", 0},         {"1 2", 0},        {"007", 7},
        {"1e3", 0},       {"٣", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(ExtensionString::ToInt(c.text), c.expected);
    }
}

TEST(ExtensionString, ToLongReachesSixtyFourBits) {
    EXPECT_EQ(ExtensionString::ToLong("3000000000"), 3000000000LL);
    EXPECT_EQ(ExtensionString::ToLong(" -9223372036854775808 "), INT64_MIN);
    // One past the largest 64-bit value: zero again, no saturation.
    EXPECT_EQ(ExtensionString::ToLong("9223372036854775808"), 0);
    EXPECT_EQ(ExtensionString::ToLong("1.0"), 0);
    EXPECT_EQ(ExtensionString::ToLong("536457600"), 536457600);
}

TEST(ExtensionString, DecimalsParseWithADotWhateverTheLocaleAndRejectWhatIsNoNumber) {
    // A comma-decimal locale for the process must not change how cells read.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied, because a later setlocale call may overwrite the string the pointer refers to.
    std::string saved = old ? old : "C";
    // If the system lacks this locale the call fails and changes nothing; the cases then run under
    // the locale already set.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Case {
        const char* text;
        double expected;
    };
    // Digits may be missing on one side of the dot but not on both. Words for infinity and NaN,
    // hexadecimal and values beyond a double's range, such as 1e999, all read as 0.
    const std::vector<Case> cases{
        {"1.5", 1.5},   {" -2.25 ", -2.25}, {"+3", 3},      {".5", 0.5},     {"5.", 5},
        {"1e3", 1000},  {"2.5E-1", 0.25},   {"", 0},        {"abc", 0},      {"1,5", 0},
        {"1.5x", 0},    {"inf", 0},         {"NaN", 0},     {"-infinity", 0}, {"1e", 0},
        {".", 0},       {"-", 0},           {"0x1p3", 0},   {"1e999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_FLOAT_EQ(ExtensionString::ToFloat(c.text), static_cast<float>(c.expected));
        EXPECT_DOUBLE_EQ(ExtensionString::ToDouble(c.text), c.expected);
    }
    // A failed EXPECT does not leave the test, so the locale is put back even when a case above
    // went wrong.
    std::setlocale(LC_ALL, saved.c_str());
    // Amounts past 16 million keep their units only as doubles.
    EXPECT_EQ(ExtensionString::ToDouble("16777217"), 16777217.0);
    // A float has 24 significant bits, so past 2^24 = 16777216 odd whole numbers fall between two
    // floats; this one goes to the even neighbour.
    EXPECT_EQ(ExtensionString::ToFloat("16777217"), 16777216.0f);
    EXPECT_DOUBLE_EQ(ExtensionString::ToDouble("1e300"), 1e300);
    EXPECT_EQ(ExtensionString::ToFloat("1e300"), 0.0f) << "out of a float's range";
}

TEST(ExtensionString, Flags) {
    EXPECT_TRUE(ExtensionString::ToBool01("1"));
    EXPECT_TRUE(ExtensionString::ToBool01(" 1 "));
    EXPECT_FALSE(ExtensionString::ToBool01("2"));
    EXPECT_FALSE(ExtensionString::ToBool01("true"));
    // By length alone.
    EXPECT_TRUE(ExtensionString::ToBoolTrueOrFalse("True"));
    // Five characters read as false, whatever the case of the letters.
    EXPECT_FALSE(ExtensionString::ToBoolTrueOrFalse("FALSE"));
    EXPECT_TRUE(ExtensionString::ToBoolTrueOrFalse("abcd"));
    // Four characters that take twelve bytes in UTF-8 still read as true, so the text need not be
    // four bytes long.
    EXPECT_TRUE(ExtensionString::ToBoolTrueOrFalse("是是是是"));
    // Compares with the exact text "0" and parses no number, which makes an empty cell and "00"
    // count as not zero.
    EXPECT_TRUE(ExtensionString::ToBoolNotZero(""));
    EXPECT_TRUE(ExtensionString::ToBoolNotZero("00"));
    EXPECT_FALSE(ExtensionString::ToBoolNotZero("0"));
}

TEST(ExtensionString, ListCellsDropTheBracketsAndKeepEmptyParts) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        V expected;
    };
    // The first and last characters go, whatever they are, and the rest is split. "[,]" leaves ","
    // and so two empty parts, while "ab" leaves nothing and gives an empty list. Characters are
    // meant, not bytes, as the two-byte quotation marks show. Blanks inside parts stay.
    const std::vector<Case> cases{
        {"[a,b]", {"a", "b"}}, {"[]", {}},         {"ab", {}},          {"[a,,b]", {"a", "", "b"}},
        {"", {}},              {"[x]", {"x"}},     {"[,]", {"", ""}},   {"[ a , b ]", {" a ", " b "}},
        {"«a,b»", {"a", "b"}}, {"[é]", {"é"}},     {"é", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExtensionString::ToStrArray(c.text, ','), c.expected);
    }
    // This form drops no ends: three separators make four parts, and an empty text is one empty
    // part, where ToStrArray gives none.
    EXPECT_EQ(ExtensionString::ToStrArray2("a|b||", '|'), (V{"a", "b", "", ""}));
    EXPECT_EQ(ExtensionString::ToStrArray2("", '|'), (V{""}));
}

TEST(ExtensionString, VectorsAndRotationsFromText) {
    coretest::CoreWorld w;
    EXPECT_EQ(ExtensionString::ToVector3Array("1|2.5|-3", '|'), (engine::Vector3{1, 2.5f, -3}));
    EXPECT_TRUE(w.Log().Entries().empty());
    // A wrong number of parts and a part that is no number are treated alike: the whole value
    // falls back, to the zero vector or to the identity rotation.
    for (const char* bad : {"1|2", "1|2|3|4", "1|x|3", "", "1||3"}) {
        SCOPED_TRACE(bad);
        w.Log().Clear();
        EXPECT_EQ(ExtensionString::ToVector3Array(bad, '|'), (engine::Vector3{}));
        EXPECT_EQ(ExtensionString::ToQuaternion(bad, '|'), engine::Quaternion::Identity());
        // Each of the two calls logs once, which is why the log is cleared for every text.
        EXPECT_EQ(w.Log().Count("the vector3 is not meaning"), 2u);
        EXPECT_EQ(w.Log().Count(engine::LogLevel::Error), 2u);
    }
    // The three numbers go into x, y and z as they are, with w set to 1; they are not converted
    // from angles, nor is the result normalised.
    EXPECT_EQ(ExtensionString::ToQuaternion("0.5,0,90", ','), (engine::Quaternion{0.5f, 0, 90, 1}));

    using A = std::array<float, 4>;
    // Two to four parts fill the array from the front and the rest stays 0; any other number of
    // parts gives all zeros. Unlike ToVector3Array, one unreadable part becomes 0 without spoiling
    // the others, as in "[1,x]".
    EXPECT_EQ(ExtensionString::ToVector("[1,2]"), (A{1, 2, 0, 0}));
    EXPECT_EQ(ExtensionString::ToVector("[1,2,3]"), (A{1, 2, 3, 0}));
    EXPECT_EQ(ExtensionString::ToVector("[1,2,3,4]"), (A{1, 2, 3, 4}));
    EXPECT_EQ(ExtensionString::ToVector("[1]"), (A{0, 0, 0, 0}));
    EXPECT_EQ(ExtensionString::ToVector("[1,2,3,4,5]"), (A{0, 0, 0, 0}));
    EXPECT_EQ(ExtensionString::ToVector("[1,x]"), (A{1, 0, 0, 0}));
}

TEST(ExtensionString, EnumerationsByNameOrNumber) {
    // Names must match in case, but blanks around them are ignored.
    EXPECT_EQ(ExtensionString::StringToEnum<Kind>("Human"), Kind::Human);
    EXPECT_EQ(ExtensionString::StringToEnum<Kind>(" Item "), Kind::Item);
    EXPECT_EQ(ExtensionString::StringToEnum<Kind>("5"), Kind::Item);
    // A number is taken as it stands, even when no member has it, so callers may receive a value
    // outside the enumeration.
    EXPECT_EQ(static_cast<int>(ExtensionString::StringToEnum<Kind>("3")), 3);
    EXPECT_THROW(ExtensionString::StringToEnum<Kind>("human"), std::invalid_argument);
    EXPECT_THROW(ExtensionString::StringToEnum<Kind>(""), std::invalid_argument);
    // Too large for an int: this throws, where ToInt would give 0.
    EXPECT_THROW(ExtensionString::StringToEnum<Kind>("99999999999"), std::invalid_argument);

    std::vector<int> list;
    ExtensionString::AddClone(list, 4);
    EXPECT_EQ(list, std::vector<int>{4});
}

TEST(ExtensionString, OnePlaceholderTakesTheArgumentEverywhereItStands) {
    // The exact text {0} is what gets replaced; other indices and an unclosed brace pass through
    // unchanged.
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"Needs {0} stars", "Needs 6 stars"},
        {"{0}/{0}", "6/6"},
        {"no placeholder", "no placeholder"},
        {"{1} and {0", "{1} and {0"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtensionString::FormatOne(c.pattern, "6"), c.expected) << c.pattern;
}
