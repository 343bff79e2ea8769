/*
 * Checks the enum conversions, sign helper, interface test and small JSON writer of
 * CoreExtensions. The enum functions take names and descriptions from an EnumMembers
 * specialisation, so the test enum supplies one before any call.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "core/CoreExtensions.h"

namespace {
// The values have a gap, which gives the tests numbers such as 2 that belong to no member.
enum class Shift { daytime = 0, night = 1, overtime = 4 };

// The virtual destructor makes the type polymorphic, so the real type behind a Shape reference can
// be found at run time.
struct Shape {
    virtual ~Shape() = default;
};
struct Drawable {
    virtual ~Drawable() = default;
};
struct Square : Shape, Drawable {};
}  // namespace

// A specialisation cannot sit in the unnamed namespace above, and it must come before its first
// use. The list is deliberately out of value order, and daytime has no description.
template <>
struct EnumMembers<Shift> {
    static constexpr EnumMember<Shift> list[] = {
        {Shift::night, "night", "Night shift"}, {Shift::daytime, "daytime"}, {Shift::overtime, "overtime"}};
};

TEST(CoreExtensions, EnumerationsToNumbersNamesAndDescriptions) {
    EXPECT_EQ(CoreExtensions::EnumToInt(Shift::overtime), 4);
    EXPECT_EQ(CoreExtensions::EnumToString(Shift::night), "night");
    EXPECT_EQ(CoreExtensions::EnumToString(static_cast<Shift>(2)), "") << "no member";
    EXPECT_EQ(CoreExtensions::IntToEnum<Shift>(1), Shift::night);
    // A number without a member passes through unchanged; only unknown text throws.
    EXPECT_EQ(static_cast<int>(CoreExtensions::IntToEnum<Shift>(7)), 7);
    EXPECT_EQ(CoreExtensions::IntToEnum<Shift>("daytime"), Shift::daytime);
    EXPECT_EQ(CoreExtensions::IntToEnum<Shift>("4"), Shift::overtime);
    EXPECT_THROW(CoreExtensions::IntToEnum<Shift>("evening"), std::invalid_argument);
    EXPECT_EQ(CoreExtensions::StringToEnum<Shift>("night"), Shift::night);
    // Unlike IntToEnum, StringToEnum reports an unknown name as a runtime_error whose message
    // contains that name.
    try {
        CoreExtensions::StringToEnum<Shift>("evening");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument&) {
        ADD_FAILURE() << "the argument error is wrapped";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("evening"), std::string::npos);
    }

    EXPECT_EQ(CoreExtensions::GetDescription(Shift::night, false), "Night shift");
    // The flag allows the name to stand in for a missing description; a value with no member has
    // no name either and gives an empty string.
    EXPECT_EQ(CoreExtensions::GetDescription(Shift::daytime, true), "daytime");
    EXPECT_EQ(CoreExtensions::GetDescription(Shift::daytime, false), "");
    EXPECT_EQ(CoreExtensions::GetDescription(static_cast<Shift>(9), true), "");

    auto dict = CoreExtensions::EnumToDictionary<Shift>([](Shift s) { return CoreExtensions::EnumToString(s) + "!"; });
    EXPECT_EQ(dict, (std::map<int, std::string>{{0, "daytime!"}, {1, "night!"}, {4, "overtime!"}}));
}

TEST(CoreExtensions, SignsAndInterfaces) {
    EXPECT_EQ(CoreExtensions::Normalize(-12), -1);
    EXPECT_EQ(CoreExtensions::Normalize(0), 0);
    EXPECT_EQ(CoreExtensions::Normalize(3), 1);
    EXPECT_EQ(CoreExtensions::Normalize(-0.5f), -1.0f);
    EXPECT_EQ(CoreExtensions::Normalize(0.0f), 0.0f);
    // NaN is neither above nor below 0, so it gets no sign.
    EXPECT_EQ(CoreExtensions::Normalize(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    Square sq;
    const Shape& shape = sq;
    EXPECT_TRUE(CoreExtensions::IsRealizedInterface<Drawable>(shape));
    Shape plain;
    EXPECT_FALSE(CoreExtensions::IsRealizedInterface<Drawable>(plain));
}

TEST(CoreExtensions, ToJsonDataWritesOneLevelWithBlanksForEmptyValues) {
    EXPECT_EQ(CoreExtensions::ToJsonData({}), "{}");
    EXPECT_EQ(CoreExtensions::ToJsonData({{"a", "1"}, {"b", ""}, {"c", "x"}}), "{\"a\":\"1\",\"b\":\" \",\"c\":\"x\"}");
    // Backslashes written before a non-empty value turn to '/', later ones stay.
    EXPECT_EQ(CoreExtensions::ToJsonData({{"k\\1", "C:\\dir"}, {"k\\2", ""}}),
              "{\"k/1\":\"C:/dir\",\"k\\2\":\" \"}");
}
