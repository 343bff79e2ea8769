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

std::vector<std::u32string> TextMetrics::Lines(std::string_view utf8, int fontSize, bool richText, float wrapWidth) {
    std::u32string text = Visible(utf8, richText);
    std::vector<std::u32string> lines;
    if (text.empty()) return lines;
    float advance = Advance(fontSize);
    // Characters that fit on one line; at least one, so that every line makes progress.
    size_t perLine = std::u32string::npos;
    if (wrapWidth > 0 && advance > 0)
        perLine = std::max<size_t>(1, static_cast<size_t>(std::floor(wrapWidth / advance + 1e-4f)));
    size_t start = 0;
    while (true) {
        size_t nl = text.find(U'\n', start);
        std::u32string para = text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        // Greedy wrapping between words; a word longer than a line is cut.
        size_t at = 0;
        do {
            if (para.size() - at <= perLine) {
                lines.push_back(para.substr(at));
                break;
            }
            size_t cut = para.rfind(U' ', at + perLine);
            if (cut == std::u32string::npos || cut <= at) {
                lines.push_back(para.substr(at, perLine));
                at += perLine;
            } else {
                lines.push_back(para.substr(at, cut - at));
                at = cut + 1;
            }
        } while (at < para.size());
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

float TextMetrics::PreferredWidth(std::string_view utf8, int fontSize, bool richText) {
    size_t widest = 0;
    for (const auto& line : Lines(utf8, fontSize, richText, 0)) widest = std::max(widest, line.size());
    return static_cast<float>(widest) * Advance(fontSize);
}

float TextMetrics::PreferredHeight(std::string_view utf8, int fontSize, bool richText, float wrapWidth) {
    return static_cast<float>(Lines(utf8, fontSize, richText, wrapWidth).size()) * LineHeight(fontSize);
}

}  // namespace engine
