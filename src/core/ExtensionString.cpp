/*
 * Turns text into numbers, lists, vectors and filled-in patterns. Number reading runs through two
 * templates, ParseWhole and ParseDecimal, which trim, drop a plus, run from_chars and accept the
 * result only when the entire text was used up. The lenient To... readers turn a refusal into 0,
 * while the TryParse... forms pass it on to the caller. The splitters feed the vector readers,
 * which differ in strictness: one bad part fails a Vector3 or a quaternion, but only zeroes its
 * own place in ToVector. Nothing is shared between calls.
 */
#include "core/ExtensionString.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars takes no '+'; a '+' must be followed by the number itself.
bool StripPlus(std::string_view& t) {
    // Refusing an empty text here lets ParseDecimal look at t.front() afterwards.
    if (t.empty()) return false;
    if (t.front() == '+') {
        t.remove_prefix(1);
        // "+5" leaves "5". Without the sign test "+-5" would leave "-5", which from_chars accepts.
        if (t.empty() || t.front() == '-' || t.front() == '+') return false;
    }
    return true;
}

template <class I>
bool ParseWhole(std::string_view text, I& out) {
    std::string_view t = ExtensionString::Trim(text);
    if (!StripPlus(t)) return false;
    I value{};
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || ptr != t.data() + t.size()) return false;
    out = value;
    return true;
}

template <class F>
bool ParseDecimal(std::string_view text, F& out) {
    std::string_view t = ExtensionString::Trim(text);
    if (!StripPlus(t)) return false;
    // from_chars also reads "inf" and "nan"; neither is an amount.
    std::string_view digits = t.front() == '-' ? t.substr(1) : t;
    // ".5" and "-.5" pass; "-inf" and a lone "-" do not.
    if (digits.empty() || !(IsDigit(digits.front()) || digits.front() == '.')) return false;
    F value{};
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Length in UTF-16 code units, as the texts' length is counted where they come from.
size_t Utf16Length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character that was already counted.
        if ((c & 0xC0) == 0x80) continue;
        // A lead byte from 0xF0 up starts a four-byte character, which takes a surrogate pair in
        // UTF-16 and so counts as two.
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

// The text must not be empty: the size starts at 1 without a look at the first byte.
size_t FirstCodePointSize(std::string_view text) {
    size_t i = 1;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// The text must not be empty, or size() - 1 wraps around.
size_t LastCodePointStart(std::string_view text) {
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    return i;
}

bool ThreeFloats(std::string_view text, char separator, float (&v)[3]) {
    auto parts = ExtensionString::ToStrArray2(text, separator);
    // "1|2" has too few parts, and "1|2|3|" has four because of the empty last one. On failure v
    // may be partly filled, so callers use it only after true.
    if (parts.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!ExtensionString::TryParseFloat(parts[i], v[i])) return false;
    return true;
}

}  // namespace

std::string_view ExtensionString::Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool ExtensionString::TryParseInteger(std::string_view text, long long& value) { return ParseWhole(text, value); }
bool ExtensionString::TryParseFloat(std::string_view text, float& value) { return ParseDecimal(text, value); }
bool ExtensionString::TryParseDouble(std::string_view text, double& value) { return ParseDecimal(text, value); }

// The text is parsed at the width of int, so "3000000000" is refused and gives 0 instead of a
// cut-off value; ToLong reads it in full.
int ExtensionString::ToInt(std::string_view text) {
    int v = 0;
    return ParseWhole(text, v) ? v : 0;
}

int64_t ExtensionString::ToLong(std::string_view text) {
    int64_t v = 0;
    return ParseWhole(text, v) ? v : 0;
}

float ExtensionString::ToFloat(std::string_view text) {
    float v = 0;
    return ParseDecimal(text, v) ? v : 0.0f;
}

double ExtensionString::ToDouble(std::string_view text) {
    double v = 0;
    return ParseDecimal(text, v) ? v : 0.0;
}

bool ExtensionString::ToBoolTrueOrFalse(std::string_view text) { return Utf16Length(text) == 4; }

std::vector<std::string> ExtensionString::ToStrArray(std::string_view text, char separator) {
    // "[]" ends here with no parts; splitting its empty inside would give one empty part.
    if (Utf16Length(text) <= 2) return {};
    size_t begin = FirstCodePointSize(text);
    size_t end = LastCodePointStart(text);
    // Both positions are unsigned, so an end before begin must not reach the subtraction below.
    if (end < begin) return {};
    return ToStrArray2(text.substr(begin, end - begin), separator);
}

std::vector<std::string> ExtensionString::ToStrArray2(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t pos = text.find(separator, start);
        if (pos == std::string_view::npos) {
            // The rest after the last separator is a part even when empty: "a,,b," gives "a", "",
            // "b" and "". The result therefore has at least one part, also for an empty text.
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

engine::Vector3 ExtensionString::ToVector3Array(std::string_view text, char separator) {
    float v[3];
    if (!ThreeFloats(text, separator, v)) {
        engine::Log::Error("the vector3 is not meaning");
        return {};
    }
    return {v[0], v[1], v[2]};
}

engine::Quaternion ExtensionString::ToQuaternion(std::string_view text, char separator) {
    float v[3];
    if (!ThreeFloats(text, separator, v)) {
        engine::Log::Error("the vector3 is not meaning");
        return engine::Quaternion::Identity();
    }
    return {v[0], v[1], v[2], 1.0f};
}

std::string ExtensionString::FormatOne(std::string_view pattern, std::string_view arg) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        // Near the end fewer than three characters are compared, which cannot match. The inserted
        // argument is not scanned again, so a "{0}" inside it stays as it is.
        if (pattern.compare(i, 3, "{0}") == 0) {
            out += arg;
            i += 3;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

std::array<float, 4> ExtensionString::ToVector(std::string_view text) {
    auto parts = ToStrArray(text, ',');
    std::array<float, 4> v{0, 0, 0, 0};
    // The upper bound also keeps v[i] inside the array. "[1,2,3]" gives 1, 2, 3, 0.
    if (parts.size() < 2 || parts.size() > 4) return v;
    for (size_t i = 0; i < parts.size(); ++i) v[i] = ToFloat(parts[i]);
    return v;
}
