/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions. Encoding writes little-endian
 * units behind an FF FE mark, and decoding lets the mark choose the byte order, taking text
 * without one as UTF-8. Malformed input becomes U+FFFD, and a final round trip ties the two
 * directions together.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/TextCoding.h"

namespace {

std::string CodingBytes(std::initializer_list<int> bytes) {
    std::string out;
    // Takes ints because a braced 0xFF would be a narrowing error where char is signed; the cast
    // keeps the byte.
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

TEST(TextCoding, Utf16LittleEndianWithAMarkUnitByUnit) {
    struct Case {
        const char* what;
        // For U+1F600, subtracting 0x10000 leaves 0xF600. Its top ten bits, 0x3D, give the unit
        // D83D and its low ten, 0x200, give DE00, stored as 3D D8 00 DE.
        std::string utf8, bytes;
    };
    const Case cases[] = {
        {"empty", "", CodingBytes({0xFF, 0xFE})},
        {"ascii", "{\"x\":1.5}", CodingBytes({0xFF, 0xFE, '{', 0, '"', 0, 'x', 0, '"', 0, ':', 0, '1', 0, '.', 0, '5', 0, '}', 0})},
        {"two-byte", "\xC3\xA9", CodingBytes({0xFF, 0xFE, 0xE9, 0x00})},
        {"basic plane", "\xE6\x88\xBF", CodingBytes({0xFF, 0xFE, 0x3F, 0x62})},  // U+623F
        {"surrogate pair", "\xF0\x9F\x98\x80", CodingBytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE})},  // U+1F600
        {"broken byte", "a\xFF" "b", CodingBytes({0xFF, 0xFE, 'a', 0, 0xFD, 0xFF, 'b', 0})},
        {"cut sequence", "a\xE6\x88", CodingBytes({0xFF, 0xFE, 'a', 0, 0xFD, 0xFF, 0xFD, 0xFF})},
        {"NUL inside", std::string("a\0b", 3), CodingBytes({0xFF, 0xFE, 'a', 0, 0, 0, 'b', 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::TextCoding::EncodeUtf16Le(c.utf8), c.bytes);
    }
}

TEST(TextCoding, DecodesEitherByteOrderAndUtf8) {
    struct Case {
        const char* what;
        // An unpaired surrogate costs only itself, so the letter after it is kept. A single byte
        // left over at the end is dropped without a mark.
        std::string bytes, utf8;
    };
    const Case cases[] = {
        {"little-endian", CodingBytes({0xFF, 0xFE, 'o', 0, 0x3F, 0x62}), "o\xE6\x88\xBF"},
        {"big-endian", CodingBytes({0xFE, 0xFF, 0, 'o', 0x62, 0x3F}), "o\xE6\x88\xBF"},
        {"pair", CodingBytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80"},
        {"lone high surrogate at the end", CodingBytes({0xFF, 0xFE, 'a', 0, 0x3D, 0xD8}), "a\xEF\xBF\xBD"},
        {"high surrogate before a letter", CodingBytes({0xFF, 0xFE, 0x3D, 0xD8, 'a', 0}), "\xEF\xBF\xBD" "a"},
        {"lone low surrogate", CodingBytes({0xFF, 0xFE, 0x00, 0xDE, 'b', 0}), "\xEF\xBF\xBD" "b"},
        {"odd last byte", CodingBytes({0xFF, 0xFE, 'a', 0, 'b'}), "a"},
        {"utf-8 with a mark", CodingBytes({0xEF, 0xBB, 0xBF, 'h', 'i'}), "hi"},
        {"utf-8 without a mark", "h\xC3\xA9", "h\xC3\xA9"},
        {"one byte", "x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::TextCoding::Decode(c.bytes), c.utf8);
    }
    // Mixes characters of one, three and four UTF-8 bytes, so both single units and a surrogate
    // pair are covered.
    const std::string mixed = "{\"saveName\":\"房间1\",\"levelId\":\"\xF0\x9F\x98\x80\"}";
    EXPECT_EQ(engine::TextCoding::Decode(engine::TextCoding::EncodeUtf16Le(mixed)), mixed) << "reads back";
}

}  // namespace
