#include <gtest/gtest.h>

#include <string>

#include "engine/core/Strings.h"

TEST(Strings, AsciiLowerChangesOnlyAsciiCapitals) {
    EXPECT_EQ(engine::AsciiLower("703A Net_LoginSdkDone"), "703a net_loginsdkdone");
    EXPECT_EQ(engine::AsciiLower(""), "");
    EXPECT_EQ(engine::AsciiLower("@[`{Z"), "@[`{z");  // the neighbours of 'A'-'Z' and 'a'-'z'
    // Bytes of UTF-8 text are not letters here, so multi-byte characters come through whole.
    EXPECT_EQ(engine::AsciiLower("\xC3\x84pfel/\xE8\xBF\x9E"), "\xC3\x84pfel/\xE8\xBF\x9E");
    EXPECT_EQ(engine::AsciiLower(std::string("A\0B", 3)), std::string("a\0b", 3));
}

TEST(Strings, ReplaceAllReplacesEveryOccurrenceOnce) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    } cases[] = {
        {"a|b|c", "|", "--", "a--b--c"},
        {"Assets/Res/x/Assets/Res/y", "Assets/Res", "Export", "Export/x/Export/y"},
        {"aaaa", "aa", "a", "aa"},           // not overlapping, left to right
        {"ab", "a", "aa", "aab"},            // a replacement is not searched again
        {"xyz", "q", "r", "xyz"},
        {"xyz", "", "r", "xyz"},             // nothing to look for
        {"", "a", "b", ""},
        {"|", "|", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.from);
        EXPECT_EQ(engine::ReplaceAll(c.text, c.from, c.to), c.result);
    }
}
