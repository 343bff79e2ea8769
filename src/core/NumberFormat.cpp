/*
 * Formats numbers by working on strings of decimal digits. Both formatters have to_chars write the
 * absolute value in scientific form, then split that into its digits and the power of ten of the
 * first one. Rounding looks at the first dropped digit and carries through Increment, which may
 * lengthen the string by one. The sign is put back at the end. Custom lays the digits out by a
 * parsed pattern, while General picks fixed-point or exponent form from the size of the number.
 */
#include "core/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace {

constexpr int kSignificant = 15;

struct Pattern {
    int minInt = 0;    // '0's before the decimal mark
    bool group = false;
    int minFrac = 0;   // '0's after it
    int maxFrac = 0;   // '0's and '#'s after it
};

// Characters other than '0', '#', ',' and the first '.' have no effect. "0,0.##" gives minInt 2,
// group true, minFrac 0 and maxFrac 2.
Pattern Parse(std::string_view p) {
    Pattern out;
    const size_t dot = p.find('.');
    const std::string_view whole = p.substr(0, dot);
    const size_t firstDigit = whole.find_first_of("0#"), lastDigit = whole.find_last_of("0#");
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == '0') ++out.minInt;
        // A comma counts only between digit places.
        if (whole[i] == ',' && firstDigit != std::string_view::npos && i > firstDigit && i < lastDigit) out.group = true;
    }
    if (dot != std::string_view::npos)
        for (char c : p.substr(dot + 1)) {
            // A '0' also makes the places before it mandatory: ".#0" gives minFrac 2.
            if (c == '0') out.minFrac = ++out.maxFrac;
            if (c == '#') ++out.maxFrac;
        }
    return out;
}

// Adds one unit in the last place of a string of decimal digits.
void Increment(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached when every digit was 9, or when there were none: "99" becomes "100" and an empty
    // string becomes "1".
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string NumberFormat::Custom(double value, std::string_view pattern) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const Pattern pat = Parse(pattern);

    // d.dddddddddddddde±x: the significant digits and the power of ten of the first. to_chars
    // writes it the same under every locale.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                       kSignificant - 1);
    const char* end = written.ec == std::errc() ? written.ptr : buf;
    std::string digits;
    const char* c = buf;
    for (; c != end && *c != 'e'; ++c)
        if (*c != '.') digits += *c;
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is stepped over.
    if (c != end) std::from_chars(c + 1 + (c[1] == '+'), end, exponent);
    if (digits.empty()) digits = "0";

    std::string whole, frac;
    // 10.675 has exponent 1, so point is 2 and the digits split into "10" and "675" with trailing
    // zeros.
    const int point = exponent + 1;  // digits before the decimal mark
    if (point <= 0) {
        // 0.05 has exponent -2 and point -1, so one zero goes in front of its digits.
        frac = std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        // 1e20 needs 21 integer digits and has 15, so six zeros are added.
        whole = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    } else {
        whole = digits.substr(0, static_cast<size_t>(point));
        frac = digits.substr(static_cast<size_t>(point));
    }
    if (static_cast<int>(frac.size()) > pat.maxFrac) {
        const bool up = frac[static_cast<size_t>(pat.maxFrac)] >= '5';
        frac.resize(static_cast<size_t>(pat.maxFrac));
        if (up) {
            std::string all = whole + frac;
            const size_t before = all.size();
            Increment(all);
            // A carry out of the top digit belongs to the integer part. 9.99 under "0.#" goes from
            // "99" to "100", which splits into "10" and "0". 0.5 under "0" has no digits left and
            // becomes "1".
            const size_t wholeSize = whole.size() + (all.size() - before);
            whole = all.substr(0, wholeSize);
            frac = all.substr(wholeSize);
        }
    }
    while (static_cast<int>(frac.size()) > pat.minFrac && frac.back() == '0') frac.pop_back();
    while (static_cast<int>(frac.size()) < pat.minFrac) frac += '0';

    const size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? std::string() : whole.substr(firstNonZero);
    // Judged after rounding, so -0.04 under "0.#" prints "0" without a sign.
    const bool zero = whole.empty() && frac.find_first_not_of('0') == std::string::npos;
    // 5 under "0,0" is padded to "05"; zero under a pattern without an integer '0' keeps an empty
    // integer part.
    if (static_cast<int>(whole.size()) < pat.minInt) whole.insert(0, static_cast<size_t>(pat.minInt) - whole.size(), '0');

    std::string out = value < 0 && !zero ? "-" : "";
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 1234567 gets one before the 2
        // and one before the 5.
        if (pat.group && i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    if (!frac.empty()) out += "." + frac;
    return out;
}

std::string NumberFormat::General(float value) {
    constexpr int kFloatDigits = 7;
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal too and loses its sign here.
    if (value == 0) return "0";

    // Seventeen significant digits of the exact binary value: enough that a figure only
    // rounds up at the eighth digit when it is at or above the half.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<double>(value)),
                                       std::chars_format::scientific, 16);
    if (written.ec != std::errc()) return "0";
    std::string digits;
    const char* c = buf;
    for (; c != written.ptr && *c != 'e'; ++c)
        if (*c != '.') digits += *c;
    int exponent = 0;
    if (c != written.ptr) std::from_chars(c + 1 + (c[1] == '+'), written.ptr, exponent);

    if (digits.size() <= kFloatDigits) digits.append(kFloatDigits + 1 - digits.size(), '0');
    // The eighth digit decides. 0.01f is stored as 0.0099999997764..., so "9999999" is followed by
    // 7 and rounds up.
    const bool up = digits[kFloatDigits] >= '5';
    digits.resize(kFloatDigits);
    if (up) {
        Increment(digits);
        if (digits.size() > kFloatDigits) {  // 9999999 became 10000000
            digits.pop_back();
            // The extra digit moves the number up one power of ten: for 0.01f the exponent goes
            // from -3 to -2, and the result reads "0.01".
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent > -5 && exponent < kFloatDigits) {
        if (exponent < 0) {
            out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        } else if (count <= exponent + 1) {
            out += digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
        } else {
            out += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
        }
        return out;
    }
    // 16777215 rounds to the digits 1677722 with exponent 7 and reads "1.677722E+07".
    out += digits.substr(0, 1);
    if (count > 1) out += "." + digits.substr(1);
    const int power = exponent < 0 ? -exponent : exponent;
    out += exponent < 0 ? "E-" : "E+";
    if (power < 10) out += '0';
    out += std::to_string(power);
    return out;
}
