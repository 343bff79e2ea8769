/*
 * Converts whole files' bytes between UTF-16 and the program's UTF-8. Decoding picks the encoding
 * from the leading byte-order mark alone and treats unmarked bytes as UTF-8; encoding repairs its
 * input first, then writes 16-bit units low byte first.
 */
#include "engine/core/TextCoding.h"

#include <cstdint>

#include "engine/core/Strings.h"

namespace engine {
namespace {

std::string FromUtf16(std::string_view bytes, bool little) {
    std::string out;
    auto unit = [&](size_t i) {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<uint32_t>(little ? (a | b << 8) : (a << 8 | b));
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        // A high surrogate needs two more bytes after its own unit; without them it falls to the
        // branch below and is replaced.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step over i
                // consumes the low half.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                // The index stays put, so the unit after the unpaired surrogate is still decoded
                // on its own.
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, static_cast<char32_t>(c));
    }
    return out;
}

}  // namespace

std::string TextCoding::Decode(std::string_view bytes) {
    // Plain char may be signed, and then a byte such as 0xFF would never equal the constants
    // below.
    auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) return FromUtf16(bytes.substr(2), true);
    if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) return FromUtf16(bytes.substr(2), false);
    if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return std::string(bytes.substr(3));
    // Unmarked bytes pass through unchecked; malformed UTF-8 is not repaired here.
    return std::string(bytes);
}

std::string TextCoding::EncodeUtf16Le(std::string_view utf8) {
    std::string out = "\xFF\xFE";
    auto put = [&](uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    // Through the decoder, so that a broken sequence is one U+FFFD as everywhere else.
    const std::string clean = DecodeUtf8(utf8);
    for (size_t i = 0; i < clean.size();) {
        auto b = static_cast<unsigned char>(clean[i]);
        size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        if (i + len > clean.size()) len = clean.size() - i;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        uint32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
        for (size_t k = 1; k < len; ++k) c = c << 6 | (static_cast<unsigned char>(clean[i + k]) & 0x3F);
        i += len;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper and lower ten bits give D83D and DE00.
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

}  // namespace engine
