/*
 * Checks the strict readers that turn reply text into numbers, JSON, map ids, integer lists and
 * dates. Bad input is reported by the return value, false or an empty result, rather than by a
 * default number. The boundary cases sit on both sides of a limit, such as 64 and 65 nested
 * brackets.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/ReplyFields.h"

namespace {

TEST(ReplyFieldsTest, NumbersAreReadStrictly) {
    struct Case {
        const char* text;
        bool isInt, isDouble;
    } cases[] = {
        {"120", true, true},      {"-7", true, true},    {"+3", true, true}, {"12.5", false, true},
        {"1e3", false, true},     {"", false, false},    {"x", false, false}, {"12x", false, false},
        {"inf", false, false},    {"nan", false, false}, {"1e999", false, false},
        {"2147483648", false, true},  // beyond an int
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 42 is a marker no case contains, so a failed read that still wrote to its output would
        // show.
        int i = 42;
        double d = 42;
        EXPECT_EQ(ReplyFields::ReadInt(c.text, i), c.isInt);
        EXPECT_EQ(ReplyFields::ReadDouble(c.text, d), c.isDouble);
        if (!c.isInt) {
            EXPECT_EQ(i, 42);  // untouched
        }
    }
    int64_t l = 0;
    EXPECT_TRUE(ReplyFields::ReadLong("9000000000", l));
    EXPECT_EQ(l, 9000000000LL);
}

TEST(ReplyFieldsTest, JsonIsParsedInMemberOrderWithinItsLimits) {
    // "b" comes first in the text but would come second if members were sorted. The string value
    // holds a bracket and a brace that must not disturb the nesting count.
    auto v = ReplyFields::Parse(R"({"b":1,"a":{"c":"x, ] }"}})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->begin().key(), "b");
    EXPECT_FALSE(ReplyFields::Parse("{\"a\":"));
    EXPECT_FALSE(ReplyFields::Parse(""));
    EXPECT_TRUE(ReplyFields::Parse(std::string(64, '[') + std::string(64, ']')));
    EXPECT_FALSE(ReplyFields::Parse(std::string(65, '[') + std::string(65, ']')));
    // Brackets inside strings do not count.
    EXPECT_TRUE(ReplyFields::Parse("\"" + std::string(100, '[') + "\\\"\""));

    std::string wide = "{";
    // The <= makes one member more than the limit. The list below gets the same count and still
    // parses.
    for (size_t i = 0; i <= ReplyFields::kMaxObjectMembers; ++i) wide += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
    wide += "}";
    EXPECT_FALSE(ReplyFields::Parse(wide));
    std::string list = "[";
    for (size_t i = 0; i <= ReplyFields::kMaxObjectMembers; ++i) list += i ? ",0" : "0";
    EXPECT_TRUE(ReplyFields::Parse(list + "]"));  // lists are not limited
}

TEST(ReplyFieldsTest, MapIdsAreDigitsOnly) {
    for (const char* id : {"1", "101", "0042"}) EXPECT_TRUE(ReplyFields::IsMapId(id)) << id;
    for (const char* id : {"", "-1", "1.5", "../1", "1/2", "a1", " 1"}) EXPECT_FALSE(ReplyFields::IsMapId(id)) << id;
}

TEST(ReplyFieldsTest, BracketedIntegerLists) {
    EXPECT_EQ(ReplyFields::ReadIntList("[3,5]"), (std::vector<int>{3, 5}));
    EXPECT_EQ(ReplyFields::ReadIntList("[7]"), std::vector<int>{7});
    // An empty list is a successful read of nothing, unlike the refused texts below, which give no
    // list at all.
    EXPECT_EQ(ReplyFields::ReadIntList("[]"), std::vector<int>{});
    EXPECT_EQ(ReplyFields::ReadIntList(""), std::vector<int>{});
    EXPECT_FALSE(ReplyFields::ReadIntList("3,5"));
    EXPECT_FALSE(ReplyFields::ReadIntList("[3,x]"));
    EXPECT_FALSE(ReplyFields::ReadIntList("[3,,5]"));
}

TEST(ReplyFieldsTest, ServerDates) {
    // Stamps count seconds from the start of 2010. 500000000 is 5787 whole days and 3200 seconds,
    // hence 00:53:20.
    EXPECT_EQ(ReplyFields::DateText(0), "01/01/2010 00:00:00");
    EXPECT_EQ(ReplyFields::DateText(500000000), "11/05/2025 00:53:20");
    EXPECT_EQ(ReplyFields::DateText(-1), "12/31/2009 23:59:59");
    EXPECT_EQ(ReplyFields::DayOfMonth(0), 1);
    // January and February 2010 have 31 + 28 = 59 days, so day offset 59 is the 1st of March and
    // 58 the 28th of February.
    EXPECT_EQ(ReplyFields::DayOfMonth(86400 * 59), 1);  // the 1st of March 2010
    EXPECT_EQ(ReplyFields::DayOfMonth(86400 * 58), 28);
    // Absurd stamps give some day, never an overflow.
    EXPECT_GE(ReplyFields::DayOfMonth(INT64_MAX), 1);
    EXPECT_GE(ReplyFields::DayOfMonth(INT64_MIN), 1);
}

}  // namespace
