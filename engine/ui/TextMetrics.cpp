/*
 * Sizes text by counting characters and lines. Visible decodes the UTF-8 and drops tags, EachLine
 * splits the result into spans, and the two Preferred methods multiply the longest span or the
 * number of spans by a fixed size. No state is kept between calls.
 */
#include "engine/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Decodes UTF-8; a byte that starts no valid sequence stands for itself, so that any text
// measures.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The leading bits tell how many bytes follow: 0xC3 starts with 110, so one does; 0x80
        // fits no pattern and gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= s.size()) {
                ok = false;
                break;
            }
            auto n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) ok = false;
            // Six bits come from each following byte: 0xC3 0xA9 gives (3 << 6) | 0x29, which is
            // U+00E9.
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(b);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The name, up to '=' or '>', must match exactly, so "<b>" and "</color>" pass while "<bold>"
// stays visible. On success close is the index of '>', from which the caller goes on.
bool IsTag(const std::u32string& s, size_t open, size_t& close) {
    close = s.find(U'>', open);
    if (close == std::u32string::npos) return false;
    size_t p = open + 1;
    if (p < close && s[p] == U'/') ++p;
    size_t end = p;
    while (end < close && s[end] != U'=') ++end;
    std::u32string name = s.substr(p, end - p);
    if (name != U"b" && name != U"i" && name != U"color" && name != U"size") return false;
    // An end tag has no value.
    return !(s[open + 1] == U'/' && end != close);
}

}  // namespace

std::u32string TextMetrics::Visible(std::string_view utf8, bool richText) {
    std::u32string all = Decode(utf8);
    if (!richText) return all;
    std::u32string out;
    out.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        size_t close;
        if (all[i] == U'<' && IsTag(all, i, close)) {
            i = close;
            continue;
        }
        out.push_back(all[i]);
    }
    return out;
}

namespace {

// Calls fn(start, length) for each line of the visible text: broken at '\n' and after at most
// perLine characters, between words where a line holds a space.
template <class Fn>
void EachLine(const std::u32string& text, size_t perLine, Fn fn) {
    if (text.empty()) return;
    size_t start = 0;
    while (true) {
        size_t nl = text.find(U'\n', start);
        size_t end = nl == std::u32string::npos ? text.size() : nl;
        size_t at = start;
        // The body runs at least once, so an empty line still counts: "a\n\nb" has three lines.
        do {
            if (end - at <= perLine) {
                fn(at, end - at);
                break;
            }
            // The search starts one past the last character that fits, so "abc def" at three a
            // line breaks into "abc" and "def"; the space belongs to neither.
            size_t cut = text.rfind(U' ', at + perLine);
            if (cut == std::u32string::npos || cut <= at) {
                fn(at, perLine);
                at += perLine;
            } else {
                fn(at, cut - at);
                at = cut + 1;
            }
        } while (at < end);
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
}

// Size 14 advances 7, so a width of 70 holds ten characters; the small addition keeps float error
// from making that nine. Without a width, npos means no wrapping.
size_t PerLine(int fontSize, float wrapWidth) {
    float advance = TextMetrics::Advance(fontSize);
    // At least one character a line, so that every line makes progress.
    if (wrapWidth > 0 && advance > 0)
        return std::max<size_t>(1, static_cast<size_t>(std::floor(wrapWidth / advance + 1e-4f)));
    return std::u32string::npos;
}

}  // namespace

float TextMetrics::PreferredWidth(std::string_view utf8, int fontSize, bool richText) {
    size_t widest = 0;
    EachLine(Visible(utf8, richText), std::u32string::npos, [&](size_t, size_t n) { widest = std::max(widest, n); });
    return static_cast<float>(widest) * Advance(fontSize);
}

float TextMetrics::PreferredHeight(std::string_view utf8, int fontSize, bool richText, float wrapWidth) {
    size_t lines = 0;
    EachLine(Visible(utf8, richText), PerLine(fontSize, wrapWidth), [&](size_t, size_t) { ++lines; });
    return static_cast<float>(lines) * LineHeight(fontSize);
}

}  // namespace engine
