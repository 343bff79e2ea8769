#include "engine/ui/RichText.h"

#include "engine/core/Strings.h"

namespace engine {

namespace {

bool IsColourTag(std::string_view tag) {
    const std::string lower = AsciiLower(tag);
    if (lower == "</color>") return true;
    // "<color=" followed by a value and the closing '>'.
    return lower.size() > 8 && lower.rfind("<color=", 0) == 0;
}

}  // namespace

std::string RichText::KeepColourTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            out += text[i++];
            continue;
        }
        const size_t close = text.find('>', i + 1);
        const size_t nextOpen = text.find('<', i + 1);
        const char first = i + 1 < text.size() ? text[i + 1] : ' ';
        const bool named = first == '/' || (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
        // No tag: a '<' not followed by a name, or with another '<' before any '>', is plain text.
        if (!named || close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            out += text[i++];
            continue;
        }
        const std::string_view tag = text.substr(i, close - i + 1);
        if (IsColourTag(tag)) out += tag;
        i = close + 1;
    }
    return out;
}

}  // namespace engine
