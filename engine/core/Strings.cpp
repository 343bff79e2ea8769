/*
 * Builds and scans UTF-8 byte strings without any locale: ASCII lowering, substring replacement,
 * encoding of code points, repair of malformed bytes and a search for numerals. The functions
 * share no state and take views, so results are fresh strings or are appended to the caller's. The
 * repair checks byte ranges by hand, while the numeral search leaves decoding and classification
 * to ICU.
 */
#include "engine/core/Strings.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace engine {

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position without moving start forward, so the loop below
    // would never end.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    // The search resumes in the source, past the match: "aaa" with "aa" replaced by "b" gives
    // "ba".
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start);
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC splits into 2, 2 and 0x2C, giving the bytes E2 82 AC. Surrogates are not filtered
        // here; FromUtf16 replaces unpaired ones before it calls.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string DecodeUtf8(std::string_view bytes) {
    const size_t n = bytes.size();
    auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    std::string out;
    out.reserve(n);
    size_t i = 0;
    // Tests the bound before reading, so a sequence cut off by the end of the text counts as
    // broken.
    auto cont = [&](size_t k) { return i + k < n && (at(i + k) & 0xC0) == 0x80; };
    while (i < n) {
        unsigned char c = at(i);
        size_t len = 0;
        if (c < 0x80) {
            len = 1;
        } else if (c >= 0xC2 && c <= 0xDF && cont(1)) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
            unsigned char c1 = at(i + 1);
            len = (c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) ? 0 : 3;  // overlong, surrogate
        } else if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
            unsigned char c1 = at(i + 1);
            len = (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F) ? 0 : 4;  // overlong, past U+10FFFF
        }
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            // Skips one byte only, so a good character after a bad lead byte survives: C3 41
            // becomes U+FFFD and 'A'.
            ++i;
        } else {
            out.append(bytes, i, len);
            i += len;
        }
    }
    return out;
}

bool ContainsNumeral(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT has already advanced i, and gives a negative c for an ill-formed sequence.
        if (c < 0) continue;
        switch (u_charType(c)) {
            case U_DECIMAL_DIGIT_NUMBER:
            case U_LETTER_NUMBER:
            case U_OTHER_NUMBER:
                return true;
            default:
                break;
        }
    }
    return false;
}

}  // namespace engine
