/*
 * Checks the text helpers with tables of inputs and exact results: ASCII lowering, replacement,
 * UTF-8 repair and the search for numerals. The inputs are raw bytes written as escapes, because
 * the interesting cases are malformed sequences, embedded NULs and characters just outside a
 * range. Broken input is expected to give a defined result, not a failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Strings.h"

TEST(Strings, AsciiLowerChangesOnlyAsciiCapitals) {
    EXPECT_EQ(engine::AsciiLower("703A Net_LoginSdkDone"), "703a net_loginsdkdone");
    EXPECT_EQ(engine::AsciiLower(""), "");
    // Setting bit 0x20 without a range check would turn '@' into '`' and '[' into '{'.
    EXPECT_EQ(engine::AsciiLower("@[`{Z"), "@[`{z");  // the neighbours of 'A'-'Z' and 'a'-'z'
    // Bytes of UTF-8 text are not letters here, so multi-byte characters come through whole.
    EXPECT_EQ(engine::AsciiLower("\xC3\x84pfel/\xE8\xBF\x9E"), "\xC3\x84pfel/\xE8\xBF\x9E");
    // The explicit length carries the text past the NUL; a plain literal would end after "A".
    EXPECT_EQ(engine::AsciiLower(std::string("A\0B", 3)), std::string("a\0b", 3));
}

TEST(Strings, ReplaceAllReplacesEveryOccurrenceOnce) {
    struct Case {
        const char* text;
        // May be empty. An empty pattern matches at every position, so it has to return the text
        // unchanged.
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

TEST(Strings, DecodeUtf8KeepsWellFormedTextAndReplacesEachBrokenByte) {
    // U+FFFD in UTF-8. One stands for each bad byte, not for each bad sequence: a three-byte
    // character cut after two bytes gives two marks.
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        // Literals are split where a hex digit follows an escape, since "\x80b" would be read as
        // one escape.
        std::string bytes;
        std::string text;
    } cases[] = {
        {"ascii with NULs", std::string("a\0b\0", 4), std::string("a\0b\0", 4)},
        {"two, three and four bytes", "\xC3\xA9\xE8\xBF\x9E\xF0\x9F\x98\x80", "\xC3\xA9\xE8\xBF\x9E\xF0\x9F\x98\x80"},
        {"stray continuation", "a\x80" "b", "a" + fffd + "b"},
        {"cut at the end", "x\xE8\xBF", "x" + fffd + fffd},
        {"overlong", "\xC0\xAF\xE0\x80\xAF", fffd + fffd + fffd + fffd + fffd},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"invalid lead", "\xFF\xFE", fffd + fffd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(engine::DecodeUtf8(c.bytes) == c.text);
    }
}

TEST(Strings, ContainsNumeralFindsNumeralsOfEveryScriptAndNothingElse) {
    struct Case {
        const char* name;
        // In the last case the lead byte E2 announces three bytes but only 85 follows it; a
        // decoder that skipped three would swallow the '5' and miss the numeral.
        std::string text;
        bool numeral;
    } cases[] = {
        {"empty", "", false},
        {"ascii digit inside a name", "guest_room_3", true},
        {"letters and signs", "bar_area-+.,", false},
        {"Arabic-Indic three", "room_\xD9\xA3", true},
        {"fullwidth seven", "\xEF\xBC\x97", true},
        {"Roman numeral twelve", "hall_\xE2\x85\xAB", true},
        {"vulgar one half", "\xC2\xBD", true},
        {"superscript two", "m\xC2\xB2", true},
        {"circled one", "\xE2\x91\xA0", true},
        {"CJK ideograph one is a letter", "\xE4\xB8\x80", false},
        {"letter O and Latin letter l", "Ol", false},
        {"broken bytes", "\xFF\xD9", false},
        {"a digit after broken bytes", "\xE2\x85" "5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::ContainsNumeral(c.text), c.numeral);
    }
}
